// The invoice window driven as a clerk drives it, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FeeRef.h"
#include "FldRec.h"
#include "FormBilBlc.h"
#include "ModalEdit.h"
#include "GridBilList.h"
#include "GridBilLsp.h"
#include "Nomenclature.h"
#include "Tax.h"
#include "FormBill.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
using billtest::Type;

class FormBillTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Invoice 50 (incoming, centre 7) with two entries, one of them in the closed period; the
    // books are closed at 31.12.2023.
    Admin->Exec(U("TRUNCATE buhplan, buhost, BUHPROV, bill, listblc, listpay, pay, TblToTbl;"
                  "DELETE FROM reference WHERE code=3; INSERT INTO reference (code, type, shifr, name) VALUES (3, 'счета', 'СФ', 'Услуги');"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0);"
                  "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
                  "INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, NumTrb, DateTrb, PMonth, PYear, SprRec, CodeRec, SprPay, CodePay,"
                  " SumPrc, SumPay, SumStr, Place, CodeType) VALUES"
                  " (50, 1, 7, '5', '2024-03-15', 'T1', '2024-03-01', 3, 2024, 1, 11, 1, 12, 300, 0, 0, 'P1', 3);"
                  "INSERT INTO BUHPROV (KeyProv, Plan_Id, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, NumDoc) VALUES"
                  " (101, 'P1', '2024-03-15', '101', '201', 300, 'bill', 50, '5'),"
                  " (102, 'P1', '2023-12-20', '101', '201', 1, 'bill', 50, '5');"));
    TAmbDatabase* db = billtest::OpenWindowsOnTest();
    Arm = billtest::CentreArm(7, &Cou);
    billtest::AddBuhSection(*Arm, db);
    Bil = billtest::AddBilSection(*Arm);
    Cor = static_cast<TBilCorSection*>(Arm->AddSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill")));
    Cor->SetDatabase(db);
    Cor->SetFirmCode(900);
    Cor->SetFlatCode(901);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    Form.reset();
    Rec.reset();
    BillSelectContractHook = nullptr;
    ResetBillLineRefs();
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  TFormBill* Open(int Key, int Mode = actChange) { return billtest::OpenOnRecord(Form, Rec, Key, Mode); }
  QString Field(const char* Name) { return Rec->FieldByName(QLatin1String(Name))->GetAsString(); }
  QString Entries() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyProv||' '||COALESCE(NumDoc,'')||' '||DateReg::date, '; ' ORDER BY KeyProv) FROM BUHPROV"));
  }
  void Close(TFormBill* F) { billtest::CloseWithOk(F); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TBilCustomSection* Bil = nullptr;
  TBilCorSection* Cor = nullptr;
  std::unique_ptr<TBilRec> Rec;
  std::unique_ptr<TFormBill> Form;
};

TEST_F(FormBillTest, CaptionsAndSidesFollowTheDirection) {
  TFormBill* f = Open(50);
  EXPECT_EQ(f->windowTitle(), U("Входящий счет-фактура (Изменение)"));
  EXPECT_EQ(f->LMP->text(), U("Получатель"));
  EXPECT_EQ(f->EMP->FieldName(), QStringLiteral("CodeRec"));
  EXPECT_EQ(f->EMO->FieldName(), QStringLiteral("CodePay"));
  EXPECT_EQ(f->EOst->text(), QStringLiteral("300"));
  EXPECT_FALSE(f->Pages->isTabVisible(TFormBill::tsPays));
  Admin->Exec(QStringLiteral("UPDATE bill SET FlgDir=0"));
  f = Open(50);
  EXPECT_EQ(f->windowTitle(), U("Исходящий счет-фактура (Изменение)"));
  EXPECT_EQ(f->LMP->text(), U("Плательщик"));
  EXPECT_EQ(f->EMP->FieldName(), QStringLiteral("CodePay"));
}

// Each correspondent editor shows the name of the firm its code stands for, on the upper panel
// and on "Прочее"; a changed payer brings its own name.
TEST_F(FormBillTest, CorrespondentsShowTheirNames) {
  Admin->Exec(U("DELETE FROM Firm WHERE code IN (11, 12, 13);"
                "INSERT INTO Firm (code, shifr, name) VALUES (11, 'ШК5', 'МАОУ \"Средняя школа № 5\"'), (12, 'ВК', 'ООО Водоканал'),"
                " (13, 'ГР', 'ООО Гранит');"
                "UPDATE bill SET SprSrc=1, CodeSrc=12, SprDst=1, CodeDst=11 WHERE keybill=50"));
  TFormBill* f = Open(50);
  const auto name = [](TAmbFldRefLookup* E) {
    QWidget* l = E->DisplayControl();
    return l && l->isVisibleTo(l->window()) ? l->property("text").toString().trimmed() : QStringLiteral("<none>");
  };
  EXPECT_EQ(name(f->EMP), U("МАОУ \"Средняя школа № 5\""));
  EXPECT_EQ(name(f->EAP), U("ООО Водоканал"));
  ASSERT_NE(f->EMP->DisplayControl(), nullptr);
  EXPECT_GT(f->EMP->DisplayControl()->width(), 200);
  f->EMP->setFocus();
  f->EMP->selectAll();
  amb::test::typeText(f->EMP, U("ГР"));
  QTest::keyClick(f->EMP, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(name(f->EMP), U("ООО Гранит"));
  EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/bill_correspondents.png")));
  f->Pages->setCurrentIndex(TFormBill::PgOther);
  QApplication::processEvents();
  EXPECT_EQ(name(f->EMO), U("ООО Водоканал"));
  EXPECT_EQ(name(f->EAO), U("МАОУ \"Средняя школа № 5\""));
}

// The next registration number: the newest digits-only number of the direction and centre,
// the invoice itself skipped; a number past the integers is refused.
TEST_F(FormBillTest, NextRegistrationNumber) {
  struct Case {
    const char* Rows;
    const char* Expected;
    const char* Message;
  };
  const Case cases[] = {
      {"", "1", ""},
      {"(30, 1, 7, '12'), (31, 1, 7, '12a'), (32, 0, 7, '77'), (33, 1, 8, '88')", "13", ""},
      {"(30, 1, 7, '12'), (31, 1, 7, ' 20 ')", "21", ""},
      {"(30, 1, 7, '99999999999')", "5", "Максимальный номер в базе строковый!"},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM bill WHERE keybill<>50"));
    if (*c.Rows) Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Reg, NumReg) VALUES ") + QLatin1String(c.Rows));
    TFormBill* f = Open(50);
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    f->ENumReg->Button()->click();
    EXPECT_EQ(Field("NumReg").trimmed(), QLatin1String(c.Expected)) << c.Rows;
    EXPECT_EQ(prompter.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Rows;
    EXPECT_EQ(f->HeaderChanged(), QLatin1String(c.Expected) != QLatin1String("5")) << c.Rows;
  }
}

// A new date in another month moves the period only when the period was the old date's month.
TEST_F(FormBillTest, RegistrationDateMovesThePeriod) {
  struct Case {
    int Month;
    const char* Date;
    int ExpectedMonth;
  };
  const Case cases[] = {{3, "02.04.2024", 4}, {5, "02.04.2024", 5}, {3, "20.03.2024", 3}, {3, "02.03.2025", 3}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE bill SET DateReg='2024-03-15', PMonth=") + QString::number(c.Month));
    TFormBill* f = Open(50);
    Type(f->EDateReg, QLatin1String(c.Date));
    EXPECT_EQ(Rec->FieldByName(QStringLiteral("PMonth"))->GetAsInteger(), c.ExpectedMonth) << c.Month << ' ' << c.Date;
    EXPECT_EQ(f->EMY->MonthEdit->currentIndex(), c.ExpectedMonth) << c.Month << ' ' << c.Date;
  }
}

// Only the period changes, yet the fitted date moves: the entries outside the closed period
// take the new date when the invoice is saved.
TEST_F(FormBillTest, PeriodAloneRedatesTheEntries) {
  TFormBill* f = Open(50);
  f->EMY->MonthEdit->setCurrentIndex(2);
  EXPECT_TRUE(f->HeaderChanged());
  Close(f);
  EXPECT_FALSE(f->HeaderChanged());
  EXPECT_EQ(Entries(), QStringLiteral("101 5 2024-02-29; 102 5 2023-12-20"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PMonth FROM bill")), QStringLiteral("2"));
}

// A save that fails leaves the entries as they were and the flags set for the next try.
TEST_F(FormBillTest, EntriesFollowOnlyASuccessfulSave) {
  TFormBill* f = Open(50);
  f->Pages->setCurrentIndex(TFormBill::PgNom);
  Type(f->ENumReg, QStringLiteral("77"));
  ASSERT_TRUE(f->HeaderChanged());
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE UPDATE ON bill FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    try {
      f->BringEntriesInStep();
    } catch (const std::exception&) {
    }
  }
  EXPECT_TRUE(f->HeaderChanged());
  EXPECT_EQ(Entries(), QStringLiteral("101 5 2024-03-15; 102 5 2023-12-20"));
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON bill; DROP FUNCTION t_refuse();"));
  f->BringEntriesInStep();
  EXPECT_FALSE(f->HeaderChanged());
  EXPECT_EQ(Entries(), QStringLiteral("101 77 2024-03-15; 102 77 2023-12-20"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM bill")), QStringLiteral("77"));
}

// The payer is fixed once something is paid; the centre changes only at the head centre.
TEST_F(FormBillTest, PayerAndCentreLocks) {
  struct Case {
    const char* Paid;
    int CouNo;
    bool Payer, Centre;
  };
  const Case cases[] = {{"0", 7, true, false}, {"0.009", 20, true, true}, {"100", 20, false, false}, {"-0.01", 7, false, false}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE bill SET SumPay=") + QLatin1String(c.Paid));
    Cou->CouNo = c.CouNo;
    TFormBill* f = Open(50);
    EXPECT_EQ(f->EMP->isEnabled(), c.Payer) << c.Paid;
    EXPECT_EQ(f->RMP->isEnabled(), c.Payer) << c.Paid;
    EXPECT_EQ(f->ERegCode->isEnabled(), c.Centre) << c.Paid << ' ' << c.CouNo;
  }
  TFormBill* f = Open(50, actView);
  EXPECT_FALSE(f->EMP->isEnabled());
}

// An undefined payer hides the payments and the entries and falls back to the contents.
TEST_F(FormBillTest, UndefinedPayerHidesTwoPages) {
  TFormBill* f = Open(50);
  EXPECT_TRUE(f->Pages->isTabVisible(TFormBill::PgLsp));
  EXPECT_TRUE(f->Pages->isTabVisible(TFormBill::PgProv));
  f->Pages->setCurrentIndex(TFormBill::PgLsp);
  f->ActivateCurrentPage();
  for (int code : {900, 901}) {
    Rec->FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(code);
    f->EMPUpdateRecord();
    EXPECT_FALSE(f->Pages->isTabVisible(TFormBill::PgLsp)) << code;
    EXPECT_FALSE(f->Pages->isTabVisible(TFormBill::PgProv)) << code;
    EXPECT_EQ(f->Pages->currentIndex(), int(TFormBill::PgNom)) << code;
  }
  Rec->FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(11);
  f->EMPUpdateRecord();
  EXPECT_TRUE(f->Pages->isTabVisible(TFormBill::PgLsp));
}

// Notices of the invoice whose sum differs by a kopeck ask once per close; Yes keeps the
// window; equal sums or no notices close silently.
TEST_F(FormBillTest, NoticeSumsCheckedOnClose) {
  Admin->Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AmbNotice (ID INT PRIMARY KEY, Doc_Id INT, Table_Id VARCHAR(30), SumAll NUMERIC(19,4))"));
  Admin->Exec(QStringLiteral("DELETE FROM AmbNotice; INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, SumAll) VALUES (1, 50, 'bill', 200), (2, 50, 'bill', 100.01)"));
  TFormBill* f = Open(50);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    Close(f);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма СФ и извещений не совпадает! Будете править?")});
    EXPECT_TRUE(f->isVisible());
  }
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    Close(f);
    EXPECT_EQ(prompter.Texts().size(), 1);
    EXPECT_FALSE(f->isVisible());
  }
  Admin->Exec(QStringLiteral("UPDATE AmbNotice SET SumAll=100 WHERE ID=2"));
  f = Open(50);
  amb::test::ScriptedPrompter prompter;
  Close(f);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_FALSE(f->isVisible());
}

// The advance invoice item needs a payment dated between the invoice and its registration and
// a positive block sum.
TEST_F(FormBillTest, AdvanceInvoiceItem) {
  ASSERT_NE(RepCfgList().FindCfg(QStringLiteral("AvSchFac")), nullptr);
  struct Case {
    const char* PayDate;
    const char* BlockSum;
    bool Enabled;
  };
  const Case cases[] = {{"2024-03-10", "300", true}, {"2024-02-20", "300", false}, {"2024-03-10", "0", false}, {"", "300", false}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM pay; DELETE FROM listpay; DELETE FROM listblc;"
                               "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (1, 50, ") +
                QLatin1String(c.BlockSum) + QStringLiteral(");"));
    if (*c.PayDate)
      Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, DateReg) VALUES (7, '") + QLatin1String(c.PayDate) +
                  QStringLiteral("'); INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay) VALUES (1, 50, 7, 10);"));
    TFormBill* f = Open(50);
    ASSERT_NE(f->AvSchFacItem, nullptr);
    EXPECT_NE(f->MenuPrint->findChild<QMenu*>(QStringLiteral("nPrnSchFac")), nullptr);
    f->MenuPrintPopup();
    EXPECT_EQ(f->AvSchFacItem->isEnabled(), c.Enabled) << c.PayDate << ' ' << c.BlockSum;
  }
  // The acts of work and of works and services print from the same menu.
  TFormBill* f = Open(50);
  for (const char* name : {"nPrnActVR", "nPrnActWS"})
    EXPECT_NE(f->MenuPrint->findChild<QMenu*>(QString::fromLatin1(name)), nullptr) << name;
}

// A VAT invoice of an invoice without its "Получатель" is not printed with empty seller lines:
// the window names the field and stands on it.
TEST_F(FormBillTest, VatInvoiceAsksForTheRecipient) {
  Admin->Exec(QStringLiteral("UPDATE bill SET FlgDir=0, CodeRec=0 WHERE keybill=50"));
  TFormBill* f = Open(50);
  QMenu* menu = f->MenuPrint->findChild<QMenu*>(QStringLiteral("nPrnSchFac"));
  ASSERT_NE(menu, nullptr);
  QAction* print = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().contains(U("Печать"))) print = a;
  ASSERT_NE(print, nullptr);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  print->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательный ввод!\r\nПолучатель")});
  EXPECT_EQ(f->Pages->currentIndex(), int(TFormBill::PgOther));
}

// The contract comes from the program's choice; a typed number or date drops the link.
TEST_F(FormBillTest, ContractChoice) {
  BillSelectContractHook = [](int& Key, QString& Number, TDateTime& Date, int CorRef, int CorCode) {
    EXPECT_EQ(CorRef, 1);
    EXPECT_EQ(CorCode, 11);
    Key = 44;
    Number = QStringLiteral("Д-1");
    Date = TDateTime::EncodeDate(2024, 1, 9);
    return true;
  };
  TFormBill* f = Open(50);
  EXPECT_EQ(Field("SprCnt"), QStringLiteral("600"));
  EXPECT_FALSE(f->ESprCnt->isEnabled());
  f->eNumDem->Button()->click();
  EXPECT_EQ(Field("keycnt"), QStringLiteral("44"));
  EXPECT_EQ(f->eNumDem->text(), QStringLiteral("Д-1"));
  ASSERT_TRUE(f->CheckBeforeSave());
  EXPECT_EQ(Field("keycnt"), QStringLiteral("44"));
  Type(f->eNumDem, U("Д-2"));
  ASSERT_TRUE(f->CheckBeforeSave());
  EXPECT_EQ(Field("keycnt"), QStringLiteral("0"));
  // Without a choice the number stays typed.
  BillSelectContractHook = nullptr;
  EXPECT_FALSE(f->eNumDemCheck(true));
  f->eNumDem->setText(QString());
  f->eNumDem->PostToField();
  EXPECT_TRUE(Field("NumDem").isEmpty());
  EXPECT_TRUE(Rec->FieldByName(QStringLiteral("DateDem"))->GetAsDateTime().IsZero());
}

// A new invoice becomes its own group when it is saved, its kind given, and gets its first block
// then; an advance invoice keeps its place.
TEST_F(FormBillTest, NewInvoiceAndAdvancePlace) {
  Rec = std::make_unique<TBilRec>();
  Rec->ClearValues();
  Rec->FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
  Rec->FieldByName(QStringLiteral("Place"))->SetAsString(U("АВАНС"));
  Form = std::make_unique<TFormBill>();
  const QString bills = Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill"));
  Form->SetModeAndRecord(actAdd, Rec.get());
  Form->ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill")), bills) << "nothing is written before Сохранить";
  EXPECT_FALSE(Form->EPlace->isEnabled());
  {
    // The kind is asked for before anything is stored.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    Form->BtnOk->click();
    QApplication::processEvents();
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!")));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill")), bills);
  }
  Form->ECodeType->SetKeyValue(Variant(3));
  Form->ECodeType->PostToField();
  ASSERT_EQ(Field("CodeType"), QStringLiteral("3"));
  // The first block waits for the invoice's key: no block of no invoice.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listblc")), QStringLiteral("0"));
  {
    // An invoice is registered and printed under its number: none, nothing is stored.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    Form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательный ввод!\r\nРег.№")});
    EXPECT_TRUE(Form->ENumReg->hasFocus());
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill")), bills);
  }
  Type(Form->ENumReg, QStringLiteral("12"));
  Form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(Form->isVisible());
  const QString key = Field("keybill");
  EXPECT_NE(key, QStringLiteral("0"));
  EXPECT_EQ(Field("keygroup"), key);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT keygroup FROM bill WHERE keybill=") + key), key);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyBill||' '||CodeType||' '||Name, '; ') FROM listblc")), key + U(" 3 Услуги"));
  // An existing advance invoice is locked once a payment links to it.
  Form.reset();
  Admin->Exec(U("UPDATE bill SET Place='АВАНС' WHERE keybill=50"));
  TFormBill* f = Open(50);
  EXPECT_TRUE(f->EPlace->isEnabled());
  Admin->Exec(QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES ('pay', 7, 'bill', 50, 3)"));
  f = Open(50);
  EXPECT_FALSE(f->EPlace->isEnabled());
}

TEST_F(FormBillTest, EditByKeyOfAMissingInvoice) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormBill f;
  EXPECT_FALSE(f.EditByKey(999, true));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Невозможно прочитать запись!")});
}

// The older window has no entries page and never touches the entries.
TEST_F(FormBillTest, OlderWindowLeavesTheEntries) {
  TFormBill::WithEntries = false;
  TFormBill* f = Open(50);
  TFormBill::WithEntries = true;
  EXPECT_FALSE(f->Pages->isTabVisible(TFormBill::PgProv));
  EXPECT_TRUE(f->Pages->isTabVisible(TFormBill::PgLsp));
  Type(f->ENumReg, QStringLiteral("77"));
  EXPECT_FALSE(f->HeaderChanged());
  Close(f);
  EXPECT_EQ(Entries(), QStringLiteral("101 5 2024-03-15; 102 5 2023-12-20"));
}

// "Добавить блок" on a new invoice stores the invoice for the clerk's block: that block is the
// invoice's first and only one, the list shows it, and "Нет" takes the invoice and its block back.
TEST_F(FormBillTest, ABlockAddedToANewInvoiceIsItsFirstAndGoesWithNo) {
  Rec = std::make_unique<TBilRec>();
  Rec->ClearValues();
  Rec->FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
  Form = std::make_unique<TFormBill>();
  const QString state = QStringLiteral("SELECT (SELECT count(*) FROM bill)||'/'||(SELECT count(*) FROM listblc)");
  const QString before = Scalar(state);
  Form->SetModeAndRecord(actAdd, Rec.get());
  Form->ShowPlain();
  QApplication::processEvents();
  Form->ECodeType->SetKeyValue(Variant(3));
  Form->ECodeType->PostToField();
  Type(Form->ENumReg, QStringLiteral("12"));
  auto* list = qobject_cast<TGridBilList*>(Form->GetPageForm(TFormBill::PgNom));
  ASSERT_NE(list, nullptr);
  QString whileOpen;
  EXPECT_TRUE(amb::test::editInModal<TFormBilBlc>(
      [&] {
        list->BtnAddBlc->trigger();
        QApplication::processEvents();
      },
      [&](TFormBilBlc& f) {
        whileOpen = Scalar(QStringLiteral("SELECT count(*) FROM listblc"));
        f.GetRecord()->FieldByName(QStringLiteral("CodeType"))->SetAsInteger(3);
        f.ECodeType->ShowFieldValue();
        f.ECodeTypeUpdateRecord();
      }));
  EXPECT_EQ(whileOpen, QStringLiteral("0")) << "no block of its own beside the clerk's";
  const QString key = Field("keybill");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyBill||' '||CodeType, '; ') FROM listblc")), key + QStringLiteral(" 3"));
  EXPECT_EQ(list->GetRecordCount(), 1);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  Form->BtnCancel->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Scalar(state), before);
}

// A kind chosen on a stored invoice without blocks brings its first block, named after the kind,
// with "Сохранить" and nothing before it: "Нет" leaves the invoice as it was, and without the
// option no block is made; a kind chosen again later adds no second block.
TEST_F(FormBillTest, TheFirstBlockOfAChosenKindComesWithTheSave) {
  const auto state = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT CodeType FROM bill WHERE keybill=50)||'/'||"
                                 "COALESCE((SELECT string_agg(KeyBill||' '||CodeType||' '||Name, '; ') FROM listblc), '')"));
  };
  const struct {
    const char* Name;
    bool Option;
    bool Save;
    const char* After;
  } cases[] = {{"Нет", true, false, "0/"}, {"Сохранить", true, true, "3/50 3 Услуги"}, {"without the option", false, true, "3/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("UPDATE bill SET CodeType=0; DELETE FROM listblc"));
    Bil->BilAutoAddBlc = c.Option;
    TFormBill* f = Open(50);
    f->ECodeType->SetKeyValue(Variant(3));
    f->ECodeType->PostToField();
    EXPECT_EQ(state(), QStringLiteral("0/")) << "nothing before Сохранить";
    if (c.Save) {
      Close(f);
    } else {
      amb::test::ScriptedPrompter prompter;
      if (f->MustAskSave()) prompter.AnswerNo();
      f->BtnCancel->click();
      QApplication::processEvents();
    }
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(state(), U(c.After));
  }
  Bil->BilAutoAddBlc = true;
  Admin->Exec(QStringLiteral("UPDATE bill SET CodeType=0; DELETE FROM listblc;"
                             "INSERT INTO listblc (KeyBill, CodeType, Name) VALUES (50, 4, 'Своя')"));
  TFormBill* f = Open(50);
  f->ECodeType->SetKeyValue(Variant(3));
  f->ECodeType->PostToField();
  Close(f);
  EXPECT_EQ(state(), U("3/50 4 Своя"));
}

// A change on the contents page recomputes the invoice, shows its sums and marks the lines for
// the next step; the payments page only refreshes the sums.
TEST_F(FormBillTest, PageChangesRefreshTheSums) {
  TFormBill* f = Open(50);
  auto* contents = qobject_cast<TGridBilList*>(f->GetOrCreatePageForm(TFormBill::PgNom));
  ASSERT_NE(contents, nullptr);
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, SumPrc) VALUES (7, 40); INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay) VALUES (1, 50, 7, 40);"
                             "UPDATE bill SET SumPay=40"));
  f->PageDataChanged(f->GetOrCreatePageForm(TFormBill::PgLsp));
  EXPECT_EQ(f->ESumPay->text(), QStringLiteral("40,00"));
  EXPECT_EQ(f->EOst->text(), QStringLiteral("260"));
  EXPECT_FALSE(f->EMP->isEnabled());
  EXPECT_FALSE(f->LinesChanged());
  f->PageDataChanged(contents);
  EXPECT_TRUE(f->LinesChanged());
  EXPECT_FALSE(f->EMP->isEnabled());
}

// A page that needs the stored invoice's key writes nothing of an invoice the clerk did not
// change: leaving it by "Выход" then asks nothing and leaves its row as it was.
TEST_F(FormBillTest, APaymentLookLeavesAnUnchangedInvoiceAlone) {
  // A payment of the invoice's side with its whole sum unallocated.
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, FlgDir, Place, SprRec, CodeRec, SprPay, CodePay, Reg, DateReg, NumReg, SumPrc, SumPay, SumStr)"
                             " VALUES (7, 1, 'P1', 1, 11, 1, 12, 7, '2024-03-10', '3', 100, 0, 0)"));
  const QString row = QStringLiteral("SELECT row_to_json(b)::text FROM bill b WHERE keybill=50");
  const QString before = Scalar(row);
  TFormBill* f = Open(50);
  amb::test::ScriptedPrompter prompter;
  QTest::mouseClick(f->Pages->tabBar(), Qt::LeftButton, {}, f->Pages->tabBar()->tabRect(TFormBill::PgLsp).center());
  QApplication::processEvents();
  auto* payments = qobject_cast<TGridBilLsp*>(f->GetOrCreatePageForm(TFormBill::PgLsp));
  ASSERT_NE(payments, nullptr);
  int shown = 0;
  amb::test::onModal([&](QWidget* Window) {
    ++shown;
    Window->close();
  });
  payments->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown, 1) << "the unpaid payments to choose from";
  EXPECT_EQ(Scalar(row).toStdString(), before.toStdString());
  QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Scalar(row), before);
}

TEST_F(FormBillTest, Picture) {
  Admin->Exec(U("TRUNCATE Tax, Fee, Nomenclature, listnom, listfee, listtax;"
                "DELETE FROM reference WHERE code=7; INSERT INTO reference (code, type, shifr, name, del) VALUES (7, 'ед.изм.', 'шт', 'Штука', 0);"
                "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost) VALUES (1, 'N1', 'Бумага', 0, '\\', ' ', 'пачка', 7, 25);"
                "INSERT INTO Fee (keyFee, shifr, name, del, path, flggrp, Operation, Argument) VALUES (1, 'F1', 'Доставка', 0, '\\', ' ', '=', 50);"
                "INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument) VALUES (5, 'T5', 'НДС 20', 0, '\\', ' ', '%', 20);"
                "INSERT INTO listblc (keyBlc, KeyBill, Name, CodeType, SumBase, SumAll) VALUES (10, 50, 'Услуги', 3, 150, 180);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Descr, Quantity, Cost, SumAll, EdIzm) VALUES (1, 50, 10, 1, 'A4', 4, 25, 100, 7);"
                "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall) VALUES (1, 50, 10, 1, '=', 50, 50);"
                "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES (1, 50, 10, 5, '%', 20, 30);"
                "UPDATE bill SET SumPrc=180, SumPay=80, Comm='Канцтовары'"));
  TFormBill* f = Open(50);
  QApplication::processEvents();
  auto* contents = qobject_cast<TGridBilList*>(f->GetPageForm(TFormBill::PgNom));
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->GetRecordCount(), 4);
  EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/bill_invoice.png")));
}

}  // namespace
