// The bill sections: new-document defaults, numbering, column probes, the report call point,
// the default correspondents.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "FormXLBuild.h"
#include "PSFStdForm.h"
#include "BilRecords.h"
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FormBilCor.h"
#include "AmbFldRefLookup.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "XLReportPoints.h"

#include <QtCore/QDate>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// It has to stand outside the anonymous namespace: gtest finds PrintTo by argument-dependent
// lookup in QString's own namespace, the global one. With it, a failed comparison shows readable
// text instead of a dump of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Needed for the Cyrillic literals, whose UTF-8 bytes fromLatin1 would turn into one wrong
// character each.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BilSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The numbering and the firm code outlive a test, so both are reset here and again in
    // TearDown, and no test depends on the order in which they run.
    ResetBilSectionState();
    ResetFirmState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Section = billtest::AddBilSection(*Arm, Db);
  }
  void TearDown() override {
    // The workplace goes first, while the database its section was given is still open;
    // FreeCurrentDatabase comes last.
    Arm.reset();
    ResetBilSectionState();
    ResetFirmState();
    FreeCurrentDatabase();
  }
  QString Text(const TFldsRec& Rec, const char* Name) { return Rec.FieldByName(QString::fromLatin1(Name))->GetAsString(); }
  // The four sides as "kind:code" pairs: payer, recipient, consignor, consignee.
  QString Sides(const TFldsRec& Rec) {
    QStringList parts;
    // Each side yields two field names, so "Pay" reads SprPay and CodePay. The temporary byte
    // arrays live until the end of the full expression, which keeps the constData pointers valid
    // while Text runs.
    for (const char* side : {"Pay", "Rec", "Src", "Dst"})
      parts << Text(Rec, QStringLiteral("Spr%1").arg(QString::fromLatin1(side)).toLatin1().constData()) + QLatin1Char(':') +
                   Text(Rec, QStringLiteral("Code%1").arg(QString::fromLatin1(side)).toLatin1().constData());
    return parts.join(QLatin1Char(' '));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Section = nullptr;
};

TEST_F(BilSectionTest, SectionIsFoundByName) {
  // Checked before the second section is added under the name "Bill", so the lookup has only the
  // fixture's section to find.
  EXPECT_EQ(BilSection(), Section);
  Arm->AddSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("Bill"));
  EXPECT_THROW(BilCorSection(), EAmbError);  // a section of another class
}

// Consecutive new invoices of one run are numbered on from the last saved one.
TEST_F(BilSectionTest, NumberingOfNewInvoices) {
  // A null SavedNumReg means that nothing has been saved yet, and the loop then skips
  // AfterNewDocument.
  struct Step {
    const char* SavedNumReg;  // what the previous invoice was saved with
    const char* SavedNumTrb;
    const char* NumReg;  // what the next one gets
    const char* NumTrb;
  };
  // The rows build on each other, because one Section carries its numbering through the loop. In
  // the third, "41/А" leaves the next registration number empty while 8 gives 9. In the fourth, 43
  // gives 44, and "x" leaves the last integer at 8, so 9 is offered again.
  const Step steps[] = {
      {nullptr, nullptr, "", ""},  // the first of the run
      {"41", "7", "42", "8"},
      {"41/А", "8", "", "9"},      // a registration number that is no integer stops
      {"43", "x", "44", "9"},      // the invoice number stays at the last integer seen
  };
  for (const Step& s : steps) {
    if (s.SavedNumReg) {
      TBilRec saved;
      saved.ClearValues();
      saved.FieldByName(QStringLiteral("NumReg"))->SetAsString(U(s.SavedNumReg));
      saved.FieldByName(QStringLiteral("NumTrb"))->SetAsString(U(s.SavedNumTrb));
      // A period in the past tells the two sources apart: the first invoice must take today's
      // month and year, the later ones the 11 and 2023 of the saved record.
      saved.FieldByName(QStringLiteral("PMonth"))->SetAsInteger(11);
      saved.FieldByName(QStringLiteral("PYear"))->SetAsInteger(2023);
      Section->AfterNewDocument(&saved);
    }
    TBilRec rec;
    rec.ClearValues();
    Section->InitNewDocument(&rec, 0, QStringLiteral("СЧЕТ"));
    EXPECT_EQ(Text(rec, "NumReg"), U(s.NumReg)) << (s.SavedNumReg ? s.SavedNumReg : "first");
    EXPECT_EQ(Text(rec, "NumTrb"), U(s.NumTrb)) << (s.SavedNumReg ? s.SavedNumReg : "first");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(rec.FieldByName(QStringLiteral("PMonth"))->GetAsInteger(), s.SavedNumReg ? 11 : today.month());
    EXPECT_EQ(rec.FieldByName(QStringLiteral("PYear"))->GetAsInteger(), s.SavedNumReg ? 2023 : today.year());
  }
}

TEST_F(BilSectionTest, NewInvoiceDefaults) {
  // The rate is set on the section before the call, since InitNewDocument copies it from there
  // into the record.
  Section->TaxPayRate = 1.5;
  TBilRec rec;
  rec.ClearValues();
  Section->InitNewDocument(&rec, 1, QStringLiteral("СЧЕТ"));
  // A date with no time part; the three date fields compare equal only if they are filled without
  // a time as well.
  const TDateTime today = TDateTime::FromDate(QDate::currentDate());
  EXPECT_EQ(rec.FieldByName(QStringLiteral("FlgDir"))->GetAsInteger(), 1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("flgcmp"))->GetAsInteger(), 1);
  for (const char* date : {"DateReg", "DateRec", "DateTrb"}) EXPECT_EQ(rec.FieldByName(QString::fromLatin1(date))->GetAsDateTime(), today) << date;
  EXPECT_EQ(Text(rec, "Post"), U("почтой"));
  EXPECT_EQ(Text(rec, "Place"), U("СЧЕТ"));
  EXPECT_DOUBLE_EQ(rec.FieldByName(QStringLiteral("TaxPayRate"))->GetAsFloat(), 1.5);
  EXPECT_EQ(Text(rec, "TaxPaySum"), QStringLiteral("0"));
  // The insert shows that the defaults alone make a row the bill table accepts.
  ASSERT_TRUE(rec.Insert());
}

// The own legal entity takes the own sides of the direction; without one no code is set.
TEST_F(BilSectionTest, SidesByDirection) {
  struct Case {
    int Firm, Direction;
    const char* Sides;  // payer, recipient, consignor, consignee
  };
  // Each pair is kind:code, and the kind is 1 even where no code is set. With firm 9, direction 0
  // puts 9 on the recipient and consignor, giving "1:0 1:9 1:9 1:0"; direction 1 puts it on the
  // payer and consignee. Firm 0 leaves the four codes at 0 in both directions.
  const Case cases[] = {
      {0, 0, "1:0 1:0 1:0 1:0"},
      {0, 1, "1:0 1:0 1:0 1:0"},
      {9, 0, "1:0 1:9 1:9 1:0"},
      {9, 1, "1:9 1:0 1:0 1:9"},
  };
  for (const Case& c : cases) {
    // Set before the records are initialised, because the sides are filled from the current firm
    // at that moment.
    SetCurrentFirmCode(c.Firm);
    TBilRec bill;
    bill.ClearValues();
    Section->InitNewDocument(&bill, c.Direction, QStringLiteral("P"));
    EXPECT_EQ(Sides(bill), QString::fromLatin1(c.Sides)) << "invoice " << c.Firm << "/" << c.Direction;
    TPayRec pay;
    pay.ClearValues();
    Section->InitNewPayment(&pay, c.Direction, QStringLiteral("P"));
    EXPECT_EQ(Sides(pay), QString::fromLatin1(c.Sides)) << "payment " << c.Firm << "/" << c.Direction;
  }
}

TEST_F(BilSectionTest, AnEmptyPlaceIsRefused) {
  TBilRec bill;
  TPayRec pay;
  // The two lambdas have different types, so they are wrapped in std::function to fit one list.
  // One loop then checks that invoice and payment refuse with the same message.
  for (auto run : {std::function<void()>([&] { Section->InitNewDocument(&bill, 0, QString()); }),
                   std::function<void()>([&] { Section->InitNewPayment(&pay, 0, QString()); })}) {
    try {
      run();
      // Reached only when nothing was thrown. It does not end the test, so the other call is still
      // checked.
      ADD_FAILURE() << "no error";
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U("Не определено рабочее место"));
    }
  }
}

TEST_F(BilSectionTest, NewPaymentDefaults) {
  // The two rates differ on purpose: the 3 expected below can come only from TaxPayRateP, not from
  // the invoice rate.
  Section->TaxPayRateP = 3;
  Section->TaxPayRate = 1;
  Section->DefPayCodeType = 12;
  TPayRec rec;
  rec.ClearValues();
  Section->InitNewPayment(&rec, 1, QStringLiteral("ПЛ"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("FlgDir"))->GetAsInteger(), 1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("CodeType"))->GetAsInteger(), 12);
  EXPECT_DOUBLE_EQ(rec.FieldByName(QStringLiteral("TaxPayRate"))->GetAsFloat(), 3);
  EXPECT_EQ(Text(rec, "Place"), U("ПЛ"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), TDateTime::FromDate(QDate::currentDate()));
}

// A database whose invoices lack the sales-tax pair gives no sales-tax default; the payment
// follows its own table.
TEST_F(BilSectionTest, ColumnsAreProbed) {
  // The columns go before the first probe and before any record is built, so the probes and the
  // field list of TBilRec both meet the reduced table.
  Admin->Exec(QStringLiteral("ALTER TABLE bill DROP COLUMN TaxPayRate; ALTER TABLE bill DROP COLUMN CodVidOper"));
  EXPECT_FALSE(Section->HasTaxPay());
  EXPECT_FALSE(Section->HasCodVidOper());
  EXPECT_TRUE(Section->HasSprCnt());
  EXPECT_TRUE(Section->HasCorNames());
  EXPECT_TRUE(Section->HasPltNumDate());
  EXPECT_TRUE(Section->HasDateSdActSpr());
  EXPECT_TRUE(Section->HasPayCorNames());
  EXPECT_TRUE(Section->HasPaySrcFin());
  Section->TaxPayRate = 2;
  Section->TaxPayRateP = 4;
  TBilRec bill;
  bill.ClearValues();
  EXPECT_EQ(bill.FindField(QStringLiteral("TaxPayRate")), nullptr);
  // A marker value. TaxPaySum still exists, but without its rate column InitNewDocument must leave
  // it alone, so 5 survives where NewInvoiceDefaults expects 0.
  bill.FieldByName(QStringLiteral("TaxPaySum"))->SetAsInteger(5);
  Section->InitNewDocument(&bill, 0, QStringLiteral("P"));
  EXPECT_EQ(bill.FieldByName(QStringLiteral("TaxPaySum"))->GetAsInteger(), 5);
  TPayRec pay;
  pay.ClearValues();
  Section->InitNewPayment(&pay, 0, QStringLiteral("P"));
  // The payment table kept its own TaxPayRate, so the payment still receives 4 from TaxPayRateP.
  EXPECT_DOUBLE_EQ(pay.FieldByName(QStringLiteral("TaxPayRate"))->GetAsFloat(), 4);

  // Without budgets the source of finance is not asked for.
  ResetBilSectionState();
  // The hook is global, so it is put back at the end. The pay table has not changed since
  // HasPaySrcFin answered true above, so the false comes from the hook alone; the state is reset
  // first so that the question is asked afresh.
  auto saved = BilBudgetsInUse;
  BilBudgetsInUse = [] { return false; };
  EXPECT_FALSE(Section->HasPaySrcFin());
  BilBudgetsInUse = saved;
}

TEST_F(BilSectionTest, OpenRegistersTheReportPoint) {
  ASSERT_TRUE(Section->Open());
  TXLReportPointItem* point = XLReportPoints()->FindPoint(QStringLiteral("BillPoint"));
  // Fatal, because the pointer is dereferenced below; the count check guards Param(2) in the same
  // way.
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->Direct);
  ASSERT_EQ(point->ParamDefs.Count(), 3);
  EXPECT_EQ(point->ParamDefs.Param(0)->Name, U("Документ"));
  EXPECT_EQ(point->ParamDefs.Param(0)->Kind, int(TXLPointParamItem::pkRecord));
  EXPECT_EQ(point->ParamDefs.Param(2)->Kind, int(TXLPointParamItem::pkValue));
  EXPECT_EQ(point->ParamDefs.Param(0)->Comment, U("Запись из таблицы счетов-фактур"));
  EXPECT_EQ(point->Comment.join(QStringLiteral("\r\n")),
            U("Данная точка вызова может использоватся отчетами\r\nкоторым необходима запись из таблицы счетов."));
  QString caption;
  Section->GetNomCodeCaption(0, caption);
  EXPECT_EQ(caption, U("Номенклатурный код:"));
  EXPECT_FALSE(Section->EditSettings());  // no dialog class
  // The library registers its VAT invoice when it loads; the section hands out that form.
  const TPrTitleFormClass schFac = Section->SchFacFormClass();
  ASSERT_TRUE(schFac);
  // The class is a factory: calling it builds a form, which the temporary owner destroys at the
  // end of this statement. The cast checks the form's real type.
  EXPECT_TRUE(dynamic_cast<TPSFStdForm*>(schFac().get()));
}

// The default correspondents live in the settings table only.
TEST_F(BilSectionTest, DefaultCorrespondents) {
  ASSERT_TRUE(OpenSettingsStore());
  // Leftover rows would show up in the aggregated string below.
  Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile WHERE Section='Bill'"));
  auto* cor = static_cast<TBilCorSection*>(Arm->AddSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill")));
  cor->SetDatabase(Db);
  ASSERT_TRUE(cor->Open());
  // Succeeds here because the section named "Bill" is a TBilCorSection; SectionIsFoundByName
  // covers the one that is not.
  EXPECT_EQ(BilCorSection(), cor);
  cor->SetFirmCode(5);
  cor->SetFlatCode(6);
  cor->SaveSettings();
  // ORDER BY inside the aggregate fixes the order of the pairs, so the text can be compared whole.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Name || '=' || Value, ',' ORDER BY Name) FROM AmbIniFile WHERE Section='Bill'")),
            QStringLiteral("FirmCode=5,FlatCode=6"));
  // "-" is only the default passed in. Getting it back shows that the settings store does not find
  // the key although its row is in AmbIniFile.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Bill"), QStringLiteral("FirmCode"), QStringLiteral("-")), QStringLiteral("-"));
  // Changes the value in memory only, so the 5 expected next must have been read back by
  // LoadSettings.
  cor->SetFirmCode(0);
  ASSERT_TRUE(cor->LoadSettings());
  EXPECT_EQ(cor->FirmCode(), 5);
  EXPECT_EQ(cor->FlatCode(), 6);
  FreeSettingsStore();
}

// A program's settings dialog opens in change mode; OK confirms, Cancel does not.
TEST_F(BilSectionTest, SettingsDialogOfTheProgram) {
  int modes = 0;
  Section->SettingsFormClass = [&](TBilCustomSection* Owner) {
    EXPECT_EQ(Owner, Section);
    auto form = std::make_unique<TChildFormAvto>();
    form->WritesRecord = false;
    return form;
  };
  for (const bool ok : {true, false}) {
    // Armed before EditSettings, which does not return until the modal dialog is closed; the
    // callback is what closes it.
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TChildFormAvto*>(Window);
      // A fatal assertion leaves only the lambda, not the test.
      ASSERT_NE(form, nullptr);
      modes = form->Mode;
      if (ok)
        form->BtnOk->click();
      else
        form->BtnCancel->click();
    });
    EXPECT_EQ(Section->EditSettings(), ok);
    EXPECT_EQ(modes, 2);
  }
}

// The dialog edits a copy and gives it back to the section on OK only.
TEST_F(BilSectionTest, DefaultCorrespondentsDialog) {
  ASSERT_TRUE(OpenSettingsStore());
  InstallPrompterHooks();
  // The lookup field needs real rows to choose from: firm 1 is the starting value and firm 2 the
  // one picked in the dialog.
  Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES"
                " (1, 'A', 'Альфа', 0, '\\', ' '), (2, 'B', 'Бета', 0, '\\', ' ')"));
  auto* cor = static_cast<TBilCorSection*>(Arm->AddSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill")));
  cor->SetDatabase(Db);
  ASSERT_TRUE(cor->Open());
  cor->SetFirmCode(1);
  // SetFirmCode above may count as a change, so the flag is cleared; a true value after Cancel
  // would then come from the dialog.
  cor->SetModified(false);
  QString caption, labels;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilCor*>(Window);
    ASSERT_NE(form, nullptr);
    // The texts are copied out while the form exists and compared after EditSettings has returned.
    caption = form->windowTitle();
    labels = form->LFirmCode->text() + QLatin1Char('/') + form->LFlatCode->text();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/bill-correspondents.png"));
    // A different firm is chosen before Cancel; the section must still hold 1 afterwards.
    form->EFirmCode->SetKeyValue(Variant(2));
    form->BtnCancel->click();
  });
  EXPECT_FALSE(cor->EditSettings());
  EXPECT_TRUE(caption.startsWith(U("Настройка  \"неопределенных\" корреспондентов"))) << caption.toStdString();
  EXPECT_EQ(labels, U("Юр.лицо/Физ.лицо"));
  EXPECT_EQ(cor->FirmCode(), 1);
  EXPECT_FALSE(cor->Modified());

  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilCor*>(Window);
    ASSERT_NE(form, nullptr);
    form->EFirmCode->SetKeyValue(Variant(2));
    form->BtnOk->click();
  });
  // Configure goes further than the edit: the test never calls SaveSettings, yet the new code 2 is
  // expected in AmbIniFile.
  EXPECT_TRUE(cor->Configure());
  EXPECT_EQ(cor->FirmCode(), 2);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value FROM AmbIniFile WHERE Section='Bill' AND Name='FirmCode'")), QStringLiteral("2"));
  FreeSettingsStore();
}

// The definition editor of Excel reports names the user who changed a definition.
TEST_F(BilSectionTest, ExcelDefinitionsNameTheirUser) {
  // Deleting first lets the insert succeed even if an interrupted run left user 4711 behind.
  Admin->Exec(QStringLiteral("DELETE FROM UsrList WHERE UsrCode = 4711;"
                             "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (4711, 'petrova', 'petrova', 'Петрова А. А.')"));
  ASSERT_TRUE(XLDateAndUserTextHook);
  const QString text = XLDateAndUserTextHook(4711, TDateTime::EncodeDate(2026, 3, 5));
  EXPECT_TRUE(text.startsWith(QStringLiteral("05.03.2026"))) << text.toStdString();
  // Either the login or the full name from Comm will do; the test does not fix which one the hook
  // prints.
  EXPECT_TRUE(text.contains(QStringLiteral("petrova")) || text.contains(QString::fromUtf8("Петрова"))) << text.toStdString();
  // The checks on the text are non-fatal, so this clean-up runs even when they fail.
  Admin->Exec(QStringLiteral("DELETE FROM UsrList WHERE UsrCode = 4711"));
}

}  // namespace
