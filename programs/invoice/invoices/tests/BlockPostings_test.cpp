// The postings of invoice blocks and the auto-posting settings on the real test cluster: posting
// dates, the entries filter, "Генерация" against the server's rebuild, closed periods and a
// failure in the middle of a block.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BillPosting.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormOrCfg.h"
#include "GridPrvBlc.h"
#include "GridJO0511802ByBil.h"
#include "AmbPreviewBox.h"
#include "InvoiceRowsFixture.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "Firm.h"
#include "FltFlags.h"
#include "GridBilProv.h"
#include "PrvFilters.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MenuBuhBill.h"
#include "PgConnection.h"
#include "PostingRules.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class BlockPostingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetTaxState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Invoice 50: March 2024 registered 2 April, blocks of types 3, 4 and 8 (8 has no rule);
    // 51: November 2024 registered 3 December; 52: no period; 53: in the closed year 2023;
    // 60: the other direction. The books are closed at 31.12.2023.
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, buhoperref, Tax, bill, listblc, listfee, listtax;"
        "DELETE FROM reference WHERE code IN (3,4,8,9);"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (3,'BILTYPE','Т3','Охрана',0), (4,'BILTYPE','Т4','Связь',0),"
        " (8,'BILTYPE','Т8','Прочее',0), (9,'BILTYPE','Т9','Счет',0);"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0), ('P1','401','401',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
        "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','by B'), (2,'P1','by A');"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 1, '101', '201', '', 0, 'b'), (2, 2, '401', '201', '%', 10, 'a');"
        "INSERT INTO Tax (keyTax, path, shifr, flggrp) VALUES (100, '', 'A', '*'), (101, 'A\\', 'B', '*'), (5, 'A\\B\\', 'T5', ''), (6, 'A\\', 'T6', '');"
        "INSERT INTO bill (keybill, FlgDir, CodeType, NumReg, DateReg, PMonth, PYear, Reg, SumPay) VALUES"
        " (50, 1, 9, 'N50', '2024-04-02', 3, 2024, 7, 0), (51, 1, 9, 'N51', '2024-12-03', 11, 2024, 7, 0),"
        " (52, 1, 9, 'N52', '2024-06-05', 0, 2024, 7, 0), (53, 1, 9, 'N53', '2023-11-05', 11, 2023, 7, 0),"
        " (60, 0, 9, 'N60', '2024-04-02', 3, 2024, 7, 0);"
        "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 3, 1000), (11, 50, 4, 500), (12, 50, 8, 70),"
        " (13, 51, 3, 300), (14, 52, 3, 200), (15, 53, 3, 400), (16, 60, 3, 900);"
        "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, sumall) VALUES (20, 50, 10, 1, 50);"
        "INSERT INTO listtax (keylst, keybill, keyblc, codetax, sumall) VALUES (30, 50, 10, 5, 200), (31, 50, 11, 6, 100), (32, 50, 12, 6, 10);"));
    ASSERT_NO_FATAL_FAILURE(invoicetest::OpenForWindows(Db));
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 7;
    Bil = static_cast<TBilCustomSection*>(Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
    Bil->AutoProvBill = true;
    Bil->FlgDirBill = 1;
    SetCurrentPlanId(QStringLiteral("P1"));
    Rule("billListBlc", 3, 0, 1);
    Rule("billListBlc", 4, 0, 2);
    Rule("billListBlc", 9, 0, 1);
    Rule("BillTax", 101, 3, 1);
    Rule("BillTax", 100, 4, 2);
    Rule("BillTax", 100, 8, 2);
    Rule("BillFee", 1, 3, 2);
  }
  void TearDown() override {
    PostingEntryFormHook = nullptr;
    Arm.reset();
    ResetBuhState();
    ResetTaxState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  void Rule(const char* Kind, int Ref, int BlockType, int Code) {
    tORrec r;
    r.set_table_id(QLatin1String(Kind));
    r.set_ref_id(Ref);
    r.set_flgdir(1);
    if (BlockType != 0) {
      r.set_dtable_id(QStringLiteral("billListBlc"));
      r.set_dref_id(BlockType);
    }
    r.StoreCode(Code);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Every entry but its key and change stamp, by piece.
  QString Snapshot(const char* Where = "TRUE") {
    return Scalar(QStringLiteral(
                      "SELECT COALESCE(string_agg(concat_ws('|', Table_Id, Doc_Id, HTable_Id, HDoc_Id, Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre,"
                      " SumPrv, Comm, Sign, Value, ZhoCode, BudCode, Reg, DebReg, CreReg), E'\\n' ORDER BY Table_Id, Doc_Id, Deb), '') FROM BUHPROV WHERE %1")
                      .arg(QLatin1String(Where)));
  }
  std::unique_ptr<TGridPrvBlc> Open(bool DateFilter = false, int From = 0, int To = 0) {
    auto w = std::make_unique<TGridPrvBlc>();
    w->AskFilter = false;
    w->NonModal = true;
    w->FltDateReg->SetIsOn(DateFilter);
    if (DateFilter) {
      w->FltDateReg->SetMinValue(TDateTime::FromDate(QDate(From / 10000, From / 100 % 100, From % 100)).Value());
      w->FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(To / 10000, To / 100 % 100, To % 100)).Value());
    }
    w->FltPrvExist->SetIsOn(false);
    w->show();
    w->Reopen();
    QApplication::processEvents();
    return w;
  }
  // "no keyblc date sum deb>cre" of each row in list order.
  static QStringList Rows(TGridPrvBlc& W) {
    QStringList out;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const auto t = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
      out << t("no") + QLatin1Char(' ') + t("keyblc") + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("datereg"))->AsDateTime().ToDate().toString(Qt::ISODate) +
                 QLatin1Char(' ') + QString::number(ds->FieldByName(QStringLiteral("sumall"))->AsCurrency().ToDouble()) + QLatin1Char(' ') + t("deb") +
                 QLatin1Char('>') + t("cre");
    }
    return out;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
};

TEST_F(BlockPostingsTest, SettingsAreWrittenAtOnce) {
  struct Case {
    int Item;
    bool Pay;
    int AutoProvBill, ProvByDocType, AutoProvPay;
  } cases[] = {{2, false, 1, 1, 0}, {1, true, 1, 0, 1}, {0, false, 0, 0, 0}};
  for (const Case& c : cases) {
    TFormOrCfg form;
    EXPECT_EQ(form.windowTitle(), U("Настройка на проводки"));
    form.findChild<QRadioButton*>(QStringLiteral("EAutoProvBill%1").arg(c.Item))->click();
    if (form.eAutoProvPay->isChecked() != c.Pay) form.eAutoProvPay->click();
    form.BtnOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const auto stored = [](const char* Key) { return SettingsStore()->ReadInteger(QStringLiteral("Buh"), QLatin1String(Key), -1); };
    EXPECT_EQ(stored("AutoProvBill"), c.AutoProvBill) << c.Item;
    EXPECT_EQ(stored("ProvByDocType"), c.ProvByDocType) << c.Item;
    EXPECT_EQ(stored("AutoProvPay"), c.AutoProvPay) << c.Item;
    EXPECT_EQ(Bil->AutoProvBill, c.AutoProvBill == 1);
    EXPECT_EQ(Bil->ProvByDocType, c.ProvByDocType == 1);
    // A new window shows what was saved.
    TFormOrCfg again;
    EXPECT_EQ(again.ItemIndex(), c.Item);
    EXPECT_EQ(again.eAutoProvPay->isChecked(), c.Pay);
  }
  // "В ы х о д" keeps everything.
  TFormOrCfg form;
  form.findChild<QRadioButton*>(QStringLiteral("EAutoProvBill2"))->click();
  form.BtnCancel->click();
  EXPECT_EQ(SettingsStore()->ReadInteger(QStringLiteral("Buh"), QStringLiteral("AutoProvBill"), -1), 0);
  EXPECT_FALSE(Bil->AutoProvBill);
}

// The posting date of a block: its invoice's registration date when the invoice has no period or
// the date lies in it, else the period's last day; only this direction's blocks.
TEST_F(BlockPostingsTest, PostingDatesAndTheEntriesFilter) {
  Admin->Exec(U("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg) VALUES ('listblc', 13, '101', '201', 300, '2024-11-30'),"
                " ('listtax', 30, '401', '201', 20, '2024-03-31'), ('listfee', 20, '401', '201', 5, '2024-03-31')"));
  auto w = Open();
  EXPECT_EQ(Rows(*w), (QStringList{U("0 15 2023-11-05 400 >"), U("0 10 2024-03-31 1000 >"), U("1 10 2024-03-31 20 401>201"), U("0 11 2024-03-31 500 >"),
                                   U("0 12 2024-03-31 70 >"), U("0 14 2024-06-05 200 >"), U("0 13 2024-11-30 300 >"), U("1 13 2024-11-30 300 101>201")}));
  EXPECT_EQ(w->eBlcNum->text(), QStringLiteral("6"));
  EXPECT_EQ(w->eSumPrv->text(), QStringLiteral("320"));
  EXPECT_EQ(w->windowTitle().trimmed(), U("Проводки по входящим счетам"));

  struct Case {
    bool Value;
    QStringList Rows;
  } cases[] = {{false, {U("0 15 2023-11-05 400 >"), U("0 11 2024-03-31 500 >"), U("0 12 2024-03-31 70 >"), U("0 14 2024-06-05 200 >")}},
               {true, {U("0 10 2024-03-31 1000 >"), U("1 10 2024-03-31 20 401>201"), U("0 13 2024-11-30 300 >"), U("1 13 2024-11-30 300 101>201")}}};
  for (const Case& c : cases) {
    w->FltPrvExist->Value = c.Value;
    w->FltPrvExist->IsNull = false;
    w->FltPrvExist->SetIsOn(true);
    w->Reopen();
    EXPECT_EQ(Rows(*w), c.Rows) << c.Value;
  }
}

// "Генерация" over the blocks of April's invoices writes what the server's rebuild writes for the
// invoice (the block without a rule keeps none, its tax still posts; the fee is posted but not
// listed) and leaves the other invoices' blocks alone; a block in the closed period keeps its
// entries and is named.
TEST_F(BlockPostingsTest, GenerationOfTheListedBlocks) {
  EXPECT_TRUE(GenerateBillEntries(50));
  const QString server = Snapshot("Doc_Id < 40");
  ASSERT_FALSE(server.isEmpty());
  Admin->Exec(U("TRUNCATE BUHPROV;"
                "INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg) VALUES ('listblc', 12, '101', '201', 70, '2024-03-01'),"
                " ('listblc', 14, '101', '201', 1, '2024-06-05'), ('listblc', 15, '101', '201', 400, '2023-12-20')"));
  auto w = Open(true, 20230101, 20240430);
  ASSERT_TRUE(w->NProvStart->isVisible() || !w->isVisible());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  w->NProvStart->trigger();
  EXPECT_EQ(Snapshot("Doc_Id < 40 AND Table_Id <> 'listblc' OR Table_Id = 'listblc' AND Doc_Id IN (10, 11, 12)"), server);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Table_Id='listblc' AND Doc_Id=12")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Table_Id='listtax' AND Doc_Id=32")), QStringLiteral("1"));
  // Outside the list: untouched; in the closed year: kept and named.
  EXPECT_EQ(Snapshot("Table_Id='listblc' AND Doc_Id IN (14, 15)"),
            U("listblc|14|2024-06-05 00:00:00|101|201|1.0000\nlistblc|15|2023-12-20 00:00:00|101|201|400.0000"));
  EXPECT_EQ(w->Refused, QStringList{U("Счет № N53 от 05.11.2023, блок Т3")});
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('\n')).contains(U("Счет № N53 от 05.11.2023, блок Т3"))) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  // The list shows the new entries, the fee's not among them.
  const QStringList rows = Rows(*w);
  EXPECT_TRUE(rows.contains(U("1 10 2024-03-31 1000 101>201"))) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(rows.contains(U("1 10 2024-03-31 5 401>201"))) << rows.join(QLatin1Char('\n')).toStdString();
  w->resize(900, 420);
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/invoice_block_postings.png")));

  // Without automatic postings nothing is generated.
  Bil->AutoProvBill = false;
  Admin->Exec(U("TRUNCATE BUHPROV"));
  w->Generate();
  EXPECT_EQ(Snapshot(), QString());
}

// A failure after the block's entries were deleted, or a refused template, leaves them as they
// were.
TEST_F(BlockPostingsTest, AFailureKeepsTheOldEntries) {
  Admin->Exec(U("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg) VALUES ('listblc', 11, '101', '201', 9, '2024-03-02'),"
                " ('listtax', 31, '101', '201', 8, '2024-03-02');"
                "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (3, 2, 'ДБ', '201', '', 0, 'asked')"));
  const QString before = Snapshot();
  tORrec rule;
  PostingEntryFormHook = [](TProvRec&) -> bool { throw EAmbError(QStringLiteral("injected")); };
  EXPECT_THROW(PostBlockEntries(nullptr, nullptr, rule, 0, 4, 1, Currency::FromRaw(5000000), TDateTime::FromDate(QDate(2024, 3, 31)),
                                TDateTime::FromDate(QDate(2024, 4, 2)), QStringLiteral("N50"), 11),
               EAmbError);
  EXPECT_EQ(Snapshot(), before);
  // The clerk cancels the entry window: the template is refused, the block kept.
  PostingEntryFormHook = [](TProvRec&) { return false; };
  bool refused = false;
  EXPECT_FALSE(PostBlockEntries(nullptr, nullptr, rule, 0, 4, 1, Currency::FromRaw(5000000), TDateTime::FromDate(QDate(2024, 3, 31)),
                                TDateTime::FromDate(QDate(2024, 4, 2)), QStringLiteral("N50"), 11, &refused));
  EXPECT_TRUE(refused);
  EXPECT_EQ(Snapshot(), before);
}

// The template items follow AutoProvBill (the fees item stays), the type-to-account items
// AutoProvPay, again after the settings are saved from the menu.
TEST_F(BlockPostingsTest, MenuItemsFollowTheSwitches) {
  Bil->AutoProvBill = false;
  Bil->AutoProvPay = true;
  TmenuBuhBill menu;
  const auto enabled = [&menu] {
    QStringList on;
    for (QAction* a : {menu.ngBlcProv, menu.ngORbill, menu.ngORtax, menu.ngORfee, menu.ngORbillAcc, menu.ngORPayAcc, menu.nfORcfg})
      if (a->isEnabled()) on << a->objectName();
    return on.join(QLatin1Char(' '));
  };
  EXPECT_EQ(enabled(), QStringLiteral("ngBlcProv ngORfee ngORbillAcc ngORPayAcc nfORcfg"));
  amb::test::onModal([](QWidget* W) {
    W->findChild<QRadioButton*>(QStringLiteral("EAutoProvBill1"))->click();
    W->findChild<QCheckBox*>(QStringLiteral("eAutoProvPay"))->setChecked(false);
    W->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  menu.nfORcfg->trigger();
  EXPECT_EQ(enabled(), QStringLiteral("ngBlcProv ngORbill ngORtax ngORfee nfORcfg"));
}

// "Проводки по счетам": each invoice, then the entries of the invoice, its blocks and tax lines
// summed by pair, user and journal (fee entries not among them); an invoice without entries
// stands alone; an entry filter drops invoices without a matching entry; the total counts entry
// rows only.
TEST_F(BlockPostingsTest, InvoicePostings) {
  Admin->Exec(U("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg, Shuser) VALUES"
                " ('bill', 50, '101', '201', 5, '2024-03-31', 'u1'), ('listblc', 10, '101', '201', 7, '2024-03-31', 'u1'),"
                " ('listtax', 30, '401', '201', 2, '2024-03-31', 'u1'), ('listfee', 20, '401', '201', 9, '2024-03-31', 'u1'),"
                " ('listblc', 13, '401', '201', 4, '2024-11-30', 'u2')"));
  TGridBilProv w;
  w.AskFilter = false;
  w.NonModal = true;
  w.FltDateReg->SetIsOn(false);
  // Both directions: unfiltered; this workstation's: its direction.
  Bil->FlgDirBill = 2;
  w.ApplySectionFilters(true);
  EXPECT_FALSE(w.FltDir->GetIsOn());
  Bil->FlgDirBill = 1;
  w.ApplySectionFilters(true);
  EXPECT_TRUE(w.FltDir->GetIsOn());
  w.show();
  const auto rows = [&w] {
    QStringList out;
    TDataSet* ds = w.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const auto t = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
      out << t("FlgDirStr") + QLatin1Char('|') + t("NumDocShow") + QLatin1Char('|') + t("deb") + QLatin1Char('>') + t("cre") + QLatin1Char('|') +
                 QString::number(ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToDouble()) + QLatin1Char('|') + t("Shuser");
    }
    return out;
  };
  w.Reopen();
  EXPECT_EQ(rows(), (QStringList{U("Вход.|N53|>|0|"), U("Вход.|N50|>|0|"), U("||101>201|12|u1"), U("||401>201|2|u1"), U("Вход.|N52|>|0|"),
                                 U("Вход.|N51|>|0|"), U("||401>201|4|u2")}));
  EXPECT_EQ(w.eSumPrv->text(), QStringLiteral("18"));
  // Only invoices with an entry on the debit of 401.
  w.FltDeb->SetValueByShifr(QStringLiteral("401"));
  w.FltDeb->SetIsOn(true);
  w.Reopen();
  EXPECT_EQ(rows(), (QStringList{U("Вход.|N50|>|0|"), U("||401>201|2|u1"), U("Вход.|N51|>|0|"), U("||401>201|4|u2")}));
  EXPECT_EQ(w.eSumPrv->text(), QStringLiteral("6"));
}

// "Журнал операций по СФ": the entries whose header is an invoice, with its correspondent; an
// account hidden from reports leaves its entries out; the total ignores the subtotals; the
// printed form carries "0511802" and the firm's OKPO.
TEST_F(BlockPostingsTest, JournalByInvoices) {
  Admin->Exec(U("UPDATE buhplan SET RptDel=1 WHERE Path='401';"
                "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','205','205',0);"
                "DELETE FROM Firm WHERE code=703; INSERT INTO Firm (code, shifr, name, OKPO) VALUES (703, 'К', 'Клиент', '7788');"
                "UPDATE bill SET SprRec=1, CodeRec=703 WHERE keybill=50;"
                "INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, DateDoc, NumDoc) VALUES"
                " ('P1', 'listblc', 10, 'bill', 50, '205', '201', 30, '2024-03-31', '2024-04-02', 'N50'),"
                " ('P1', 'listtax', 30, 'bill', 50, '205', '101', 6, '2024-03-31', '2024-04-02', 'N50'),"
                " ('P1', 'listblc', 11, 'bill', 50, '401', '201', 9, '2024-03-31', '2024-04-02', 'N50'),"
                " ('P1', 'listblc', 16, 'bill', 60, '205', '201', 8, '2024-03-31', '2024-04-02', 'N60'),"
                " ('P1', 'listpay', 1, 'pay', 50, '205', '201', 100, '2024-03-31', '2024-04-02', 'P')"));
  SetCurrentFirmCode(703);
  // The chart's hidden accounts are known through the accounting section.
  static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(Db);
  QTemporaryDir temp;
  SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
  amb::test::ScriptedPrompter prompter;
  InstallPrintHooks();
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  QString text;
  {
    TGridJO0511802ByBil w;
    w.AskFilter = false;
    w.NonModal = true;
    w.FltDateReg->SetIsOn(false);
    w.FltAllByAcc->Value = true;
    w.FltAllByAcc->IsNull = false;
    w.FltAllByAcc->SetIsOn(true);
    w.ApplySectionFilters();
    EXPECT_TRUE(w.FltDir->GetIsOn());
    // Both directions: unfiltered.
    Bil->FlgDirBill = 2;
    w.ApplySectionFilters();
    EXPECT_FALSE(w.FltDir->GetIsOn());
    Bil->FlgDirBill = 1;
    w.ApplySectionFilters();
    w.show();
    w.Reopen();
    QStringList rows;
    TDataSet* ds = w.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("NN"))->AsString() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Ind"))->AsString().trimmed() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("Deb"))->Text() + QLatin1Char('>') + ds->FieldByName(QStringLiteral("Cre"))->Text() + QLatin1Char('|') +
                  QString::number(ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToDouble());
    EXPECT_EQ(rows, (QStringList{U("0|Клиент|205>101|6"), U("0|Клиент|205>201|30"), U("1|Итого по счетам|205>101|6"), U("1|Итого по счетам|205>201|30"),
                                 U("2||>Итого|36")}));
    box.Printer()->PdfFileName = temp.filePath(QStringLiteral("journal.pdf"));
    w.BtnPrint->trigger();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), box.Printer()->PdfFileName, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    text = QString::fromUtf8(p.readAllStandardOutput());
  }
  ReplacePreviewPrinter(previous);
  SetCurrentFirmCode(0);
  for (const char* word : {"Журнал операций", "0511802", "7788", "383", "Документ", "Номер счета", "Итого", "36"})
    EXPECT_TRUE(text.contains(U(word))) << word << "\n" << text.toStdString();
}

}  // namespace
