// The invoice workstation's sections: the places and defaults of "Bil" from the settings file,
// the exchange settings of "Invoice" from the settings table, the rights of "Инвойсы", and the
// objects the workstation registers.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FltDef.h"
#include "FormBilCfg.h"
#include "FldCheckBox.h"
#include "GuiTest.h"
#include "ReferenceCaches.h"
#include "InvoiceArm.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TableRec.h"
#include "UsrRights.h"
#include "WindowActions.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it stays in the global namespace
// where QString lives. Inside the unnamed namespace below it would not be found, and a failed
// comparison would not show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives each case an empty AmbIniFile table, an open settings store and a current workstation.
// Cases add the sections they need through Bil() and Sql(), and both hand the section the same Db.
class InvoiceSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Runs before the store is opened, so rows left by an earlier case cannot stand in for a
    // default that a case expects.
    Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile;"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    Arm = std::make_unique<TInvoiceArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
  }
  void TearDown() override {
    // The workstation goes first, while the store and the database are still there, because its
    // sections were given the Db pointer. The rest is undone in the reverse order of SetUp.
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The cast relies on AddSection creating the class it is passed. The fixture keeps only a raw
  // pointer and never deletes the section.
  TInvoiceSection* Bil() {
    auto* s = static_cast<TInvoiceSection*>(Arm->AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    s->SetDatabase(Db);
    return s;
  }
  // Unlike Bil(), this also opens the section. Loading is left to the case, which can put its rows
  // into the table first.
  TInvoiceSqlSection* Sql() {
    auto* s = static_cast<TInvoiceSqlSection*>(Arm->AddSection(ArmSectionClass<TInvoiceSqlSection>(), QStringLiteral("Invoice")));
    s->SetDatabase(Db);
    s->Open();
    return s;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TInvoiceArm> Arm;
  TCouSection* Cou = nullptr;
};

// Stored places lose one leading and one trailing quote; a missing bill or pay place gives one
// message with a line each and a failed load, the other settings read all the same.
TEST_F(InvoiceSettingsTest, PlacesAndTheirMessage) {
  // Loaded is PlaceBill, a space and PlacePay; a null Message means the load succeeds. In the last
  // row two blanks, the joining space and an empty pay place give three spaces: a blank place
  // counts as missing, yet it is kept as stored.
  const struct {
    const char *Bill, *Pay;
    const char* Loaded;
    const char* Message;
  } rows[] = {
      {"'А1'", "'П1'", "А1 П1", nullptr},
      {"'А1", "П1'", "А1 П1", nullptr},
      {"", "П1", " П1", "Не определено рабочее место по счетам."},
      {"  ", "", "   ", "Не определено рабочее место по счетам.\r\nНе определено рабочее место по платежам."},
  };
  TInvoiceSection* bil = Bil();
  for (const auto& r : rows) {
    // A new prompter for each row starts with no texts, so the list compared below holds this
    // row's messages alone. An answer is queued only where a message is due.
    amb::test::ScriptedPrompter prompter;
    if (r.Message) prompter.Answer(IDOK);
    SettingsStore()->WriteString(QStringLiteral("Place"), QStringLiteral("PlaceBill"), U(r.Bill));
    SettingsStore()->WriteString(QStringLiteral("Place"), QStringLiteral("PlacePay"), U(r.Pay));
    SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("TaxPayRate"), QStringLiteral("2.5"));
    SettingsStore()->WriteString(QStringLiteral("Boot"), QStringLiteral("OKPD"), QStringLiteral("80.10"));
    // Cleared so that 2.5 and 80.10 can only come from this load, including in the rows where it
    // returns false.
    bil->TaxPayRate = 0;
    bil->OKPD.clear();
    EXPECT_EQ(bil->LoadSettings(), r.Message == nullptr) << r.Bill;
    EXPECT_EQ(bil->PlaceBill + QLatin1Char(' ') + bil->PlacePay, U(r.Loaded)) << r.Bill;
    EXPECT_EQ(prompter.Texts(), r.Message ? QStringList{U(r.Message)} : QStringList()) << r.Bill;
    EXPECT_DOUBLE_EQ(bil->TaxPayRate, 2.5) << r.Bill;
    EXPECT_EQ(bil->OKPD, QStringLiteral("80.10")) << r.Bill;
  }
}

// Saving writes places quoted, drops a default payment kind and zero rates, and loads back.
TEST_F(InvoiceSettingsTest, SaveAndLoadBack) {
  TInvoiceSection* bil = Bil();
  bil->PlaceBill = U("А1");
  bil->PlacePay = U("П1");
  bil->FltPlaceBill = U("А1");
  bil->FlgDirBill = 1;
  bil->DefPost = U("ПОЧТОЙ");
  bil->TaxPayRate = 0;
  bil->TaxPayRateP = 1.125;
  // 3 is the default kind: saving it leaves no key behind, and the load further down turns the 0
  // set in memory back into 3.
  bil->DefPayCodeType = 3;
  bil->SaveSettings();
  TAmbSqlIniFile* s = SettingsStore();
  EXPECT_EQ(s->ReadString(QStringLiteral("Place"), QStringLiteral("PlaceBill"), QString()), U("'А1'"));
  EXPECT_FALSE(s->ValueExists(QStringLiteral("Boot"), U("Вид платежа")));
  EXPECT_FALSE(s->ValueExists(QStringLiteral("Boot"), QStringLiteral("TaxPayRate")));
  EXPECT_EQ(s->ReadString(QStringLiteral("Boot"), QStringLiteral("TaxPayRateP"), QString()), QStringLiteral("1.125"));
  // Memory is changed after saving, so the 1 expected below has to come from the store.
  bil->FlgDirBill = 0;
  bil->DefPayCodeType = 0;
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(bil->LoadSettings());
  EXPECT_EQ(bil->FlgDirBill, 1);
  EXPECT_EQ(bil->DefPayCodeType, 3);
  EXPECT_DOUBLE_EQ(bil->TaxPayRateP, 1.125);
  // The text was set in capitals and comes back in lower case after the round trip.
  EXPECT_EQ(bil->DefPost, U("почтой"));
}

// TimeOut 0 reads 50000 without the row being rewritten; an income code row kept blank stays
// blank, a missing one takes the default; the source defaults to "18".
TEST_F(InvoiceSettingsTest, SqlSectionDefaults) {
  // KodDohName has a blank row here and IstDohName has none, which separates a value kept blank
  // from a missing one.
  Admin->Exec(U("INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Invoice','TimeOut','0'), ('Invoice','KodDohName',''),"
                " ('Invoice','Branch','7'), ('Invoice','CentralBase','1')"));
  TInvoiceSqlSection* sql = Sql();
  ASSERT_TRUE(sql->LoadSettings());
  EXPECT_EQ(sql->Int("TimeOut"), 50000);
  EXPECT_EQ(sql->Text("KodDohName"), QString());
  EXPECT_EQ(sql->Text("IstDohName"), QStringLiteral("18"));
  EXPECT_TRUE(sql->CentralBase);
  EXPECT_EQ(BranchNumber(), 7);
  // Replacing the stored 0 with 50000 does not mark the section as modified, and the row still
  // reads 0 after the workstation saves its sections.
  EXPECT_FALSE(sql->Modified());
  Arm->SaveSectionSettings();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value FROM AmbIniFile WHERE Section='Invoice' AND Name='TimeOut'")), QStringLiteral("0"));

  // The row is removed while the section is open, so the second load must read the table again to
  // arrive at the default.
  Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile WHERE Name='KodDohName'"));
  ASSERT_TRUE(sql->LoadSettings());
  EXPECT_EQ(sql->Text("KodDohName"), QString::fromLatin1(kDefaultKodDohName));
  EXPECT_EQ(sql->Text("KodDohName").size(), 20);
}

// "Конфигурация АРМа": the current legal entity's head shows in place of the workstation's, cannot be
// edited and is saved under "Boot"; the other fields go back to their sections; without budgets
// there is no source-of-finance box.
TEST_F(InvoiceSettingsTest, ConfigurationDialogTakesTheFirmsHeadAndSavesEveryField) {
  Admin->Exec(U("DELETE FROM Firm WHERE code=9101; INSERT INTO Firm (code, name, FIO) VALUES (9101, 'Охрана', 'Петров П.П.')"));
  // Drops cached reference rows, so the head's name is read from the Firm row just inserted.
  amb::test::ResetReferenceCaches();
  SetCurrentFirmCode(9101);
  TInvoiceSection* bil = Bil();
  TInvoiceSqlSection* sql = Sql();
  bil->PlaceBill = U("А1");
  bil->PlacePay = U("П1");
  bil->OKPD = QStringLiteral("80.10");
  Arm->HeadName = U("Старый");
  Arm->ChiefAccName = U("Иванова");
  // BilBudgetsInUse is a replaceable global function. It is put back once the dialog has closed,
  // as is the current firm code, so later cases do not inherit either.
  const auto saved = BilBudgetsInUse;
  BilBudgetsInUse = [] { return false; };
  bool bossLocked = false, srcFinShown = true;
  QString boss, okpd;
  // Set up before Configure(), which does not return until the dialog closes. The lambda runs
  // while the dialog is open and copies what it shows into locals that are checked afterwards.
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormBilCfg*>(w);
    ASSERT_NE(f, nullptr);
    boss = f->EBoss->text();
    bossLocked = !f->EBoss->isEnabled();
    okpd = f->EOKPD->text();
    // isVisibleTo asks whether the box would show along with the form, so the answer does not
    // depend on the form being on screen.
    srcFinShown = f->EPaySrcFinRequired->isVisibleTo(f);
    // A programmatic click() does not move the focus, so OK is pressed with this field still
    // focused and its text must be saved all the same.
    f->EAnswer->setFocus();
    f->EAnswer->setText(U("Сидоров"));
    f->EOperEDOName->setText(U("Оператор"));
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/invoice-workstation-configuration.png")));
    f->BtnOk->click();
  });
  EXPECT_TRUE(bil->Configure());
  BilBudgetsInUse = saved;
  SetCurrentFirmCode(0);
  EXPECT_EQ(boss, U("Петров П.П."));
  EXPECT_TRUE(bossLocked);
  EXPECT_FALSE(srcFinShown);
  EXPECT_EQ(okpd, QStringLiteral("80.10"));
  // The firm's head replaces "Старый" in the store, while the chief accountant keeps the
  // workstation's own name.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Boot"), QStringLiteral("Boss"), QString()), U("Петров П.П."));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Boot"), QStringLiteral("GlBuh"), QString()), U("Иванова"));
  EXPECT_EQ(bil->Answer, U("Сидоров"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Boot"), QStringLiteral("Answer"), QString()), U("Сидоров"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Place"), QStringLiteral("PlaceBill"), QString()), U("'А1'"));
  // The operator's name belongs to the other section, so it is checked there, together with the
  // modified mark.
  EXPECT_EQ(sql->Text("OperEDOName"), U("Оператор"));
  EXPECT_TRUE(sql->Modified());
}

// The rights of the group "Инвойсы" reach the section when the rights load.
TEST_F(InvoiceSettingsTest, RightsOfTheGroup) {
  TInvoiceSection* bil = Bil();
  // No rights are loaded into this object, so the case shows the outcome without any grants:
  // adding invoices is allowed, the GIS import is not. BillRights is indexed by the action's
  // number.
  TUsrRights rights;
  bil->ApplyRights(rights);
  EXPECT_TRUE(bil->BillRights.test(size_t(actAdd)));
  EXPECT_FALSE(bil->GisImportRight);
}

// The start registers the three sections, the two call points and the common filter
// definitions, each once.
TEST_F(InvoiceSettingsTest, ProgramObjects) {
  RegisterInvoiceSections();
  RegisterInvoiceSections();
  QStringList names;
  for (const TRegSection& s : RegSections()) names << s.Name + QLatin1Char('=') + s.Caption;
  EXPECT_TRUE(names.contains(U("Бухгалтерия=Бухгалтерия")));
  EXPECT_TRUE(names.contains(U("Bil=Платежи")));
  EXPECT_TRUE(names.contains(U("Invoice=Настройка импорта")));
  RegisterInvoiceProgramObjects();
  RegisterInvoiceProgramObjects();
  EXPECT_NE(XLReportPoints()->FindPoint(QStringLiteral("MainMenuPoint")), nullptr);
  TXLReportPointItem* book = XLReportPoints()->FindPoint(QStringLiteral("BilBookPoint"));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->ParamDefs.Count(), 3);
  QStringList defs;
  for (int i = 0; i < FltDefList().Count(); ++i)
    if (FltDefList().Item(i)->Group() == U("Общие справочники"))
      defs << FltDefList().Item(i)->GetTitle() + QLatin1Char(':') + FltDefList().Item(i)->Name();
  // The whole joined text is compared, so the order counts and a definition registered twice would
  // show up as a repeated entry. Other groups in the shared list are skipped above.
  EXPECT_EQ(defs.join(QLatin1Char(' ')), U("Юр.лица:Code Физ.лица:Code Работники:EmpCode Раб.места:Place Номенклатура:NomCode ЦОУ:Reg"));
}

}  // namespace
