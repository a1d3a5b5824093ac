// The line window "Разноска" opened from "Разноска ЦОП" on the real test cluster: the district
// as three digits with its name, the receive log, a payment added on "Платежи" that takes the
// line's number, date, payer and sum and is linked in its own write, "Отсоединить" that cuts the
// link alone, and a deleted line whose payer and payments stay as they are.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormClrPay.h"
#include "FormPay.h"
#include "GridClrPay.h"
#include "GridPayClr.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* kRows =
    "TRUNCATE ClrPay, pay, listpay, BUHPROV, AmbTablesLink, AmbTablesLog, ClrPayReceive;"
    "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (5, 'Центральный');"
    "DELETE FROM Firm WHERE code BETWEEN 900 AND 999;"
    "INSERT INTO Firm (code, name, Inn, Account, del) VALUES (901, 'ООО Альфа', '7701', '40701', 0);"
    "INSERT INTO ClrPay (ID, RegionCode, KorName, KorINN, KorAccount, SumAll, SprPay, CodePay, NotPay, OnControl, DocNum, DocDate) VALUES"
    " ('00000000-0000-0000-0000-000000000001', 5, 'Альфа', '7701', '40701', 150, 1, '901', 0, 0, '77', date_trunc('day', LOCALTIMESTAMP)),"
    " ('00000000-0000-0000-0000-000000000002', 5, 'Бета', '7702', '40702', 20, 1, '901', 0, 0, '78', date_trunc('day', LOCALTIMESTAMP));"
    "INSERT INTO ClrPayReceive (PayCode, RegDate, Packet) VALUES"
    " ('00000000-0000-0000-0000-000000000001', '2024-03-01 10:00', 'P-1'), ('00000000-0000-0000-0000-000000000001', '2024-03-02 10:00', 'P-2');"
    "INSERT INTO AmbTablesLog (TblID, CodeGUID, CodeINT, Kind) VALUES ('ClrPay', '00000000-0000-0000-0000-000000000002', 0, 3);"
    "DELETE FROM reference WHERE code=4; INSERT INTO reference (code, type, shifr, name) VALUES (4, 'оплаты', 'ПП', 'Платежное поручение');"
    "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 100);";

class FormClrPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    // These states belong to the process, not to the fixture, so they are cleared here as well as
    // in TearDown; otherwise a test would start with what an earlier one left.
    ResetBuhState();
    ResetBilSectionState();
    TGridPay::ResetProcessState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    TAmbDatabase* db = amb::test::OpenTestWorkstation({.SettingsStore = true, .UserSettings = true});
    ASSERT_TRUE(db);
    InstallLibMainHooks();
    CurArmLabel = QStringLiteral("setl");
    Arm = amb::test::NewCurrentArm();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
    static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(db);
    auto* bil = static_cast<TBilCustomSection*>(Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
    bil->SetDatabase(db);
    bil->PlacePay = QStringLiteral("P1");
    bil->PayRights = RecordActionSet();
    SetCurrentPlanId(QStringLiteral("P1"));
    // The function is replaced for the whole process, so the former one is kept here and put back
    // in TearDown.
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
  }
  void TearDown() override {
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    // Open clicks "Все" and the list remembers that choice in this section. It is erased while the
    // settings store is still open, or the next list would start with this filter instead of its
    // default.
    if (TAmbIniFile* ini = UserSettingsFile()) ini->EraseSection(QStringLiteral("GridClrPay"));
    CurArmLabel.clear();
    ResetBuhState();
    ResetBilSectionState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The seeded lines have neither a link nor the NotPay flag, so the default filter "Есть платежи"
  // would hide them; "Все" has to be chosen before a line can be located.
  std::unique_ptr<TGridClrPay> Open() {
    auto w = std::make_unique<TGridClrPay>();
    w->Branch = 5;
    // Code 4 is the "оплаты" row seeded into reference; the payment made on the line page is
    // expected to carry it as CodeType.
    w->Defaults.PayType = 4;
    w->show();
    w->Execute();
    w->RbAll->click();
    QApplication::processEvents();
    return w;
  }
  // Opens the line's window by the list's change command and runs Body in it.
  void InLineWindow(TGridClrPay* W, const char* Id, const std::function<void(TFormClrPay*)>& Body) {
    // The ID field reads as a GUID in braces, so the bare Id is wrapped before it is located and
    // compared.
    const QString key = QLatin1Char('{') + QString::fromLatin1(Id) + QLatin1Char('}');
    W->LocateKey(Variant(key));
    W->Reopen();
    ASSERT_EQ(W->GetDataSet()->FieldByName(QStringLiteral("ID"))->AsString(), key);
    // Body runs only inside the modal handler, so without this flag a window that never opened
    // would let the test pass with nothing checked.
    bool seen = false;
    // The handler must be in place before the change command is triggered, because the window is
    // modal and has to be driven and closed from within.
    amb::test::onModal([&](QWidget* Window) {
      auto* f = dynamic_cast<TFormClrPay*>(Window);
      if (!f) {
        Window->close();
        return;
      }
      seen = true;
      // A failed ASSERT in Body returns from Body alone, so the window is still closed below.
      Body(f);
      // Once a page has written, the window is kept by OK.
      if (f->MustAskSave()) f->BtnOk->click();
      else f->BtnCancelClick();
    });
    qobject_cast<QAction*>(W->FindActionControl(actChange))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
  }
  // Switches the page by a real mouse click in the middle of the tab, the way a clerk does, and
  // lets the pending events run before the page is used.
  static void ClickTab(TFormClrPay* F, int Index) {
    QTabBar* bar = F->Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  // The tab is clicked before its form is asked for. The answer is null when the page holds
  // another kind of form, so callers assert it first.
  static TGridPayClr* PaysPage(TFormClrPay* F) {
    ClickTab(F, TFormClrPay::PgPays);
    return qobject_cast<TGridPayClr*>(F->GetPageForm(TFormClrPay::PgPays));
  }
  // Reads through the fixture's own connection, so a check sees what the window has committed, not
  // what it merely shows.
  std::string Scalar(const QString& Sql) { return Admin->Scalar(Sql).toStdString(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::function<bool()> SavedBudgets;
};

TEST_F(FormClrPayTest, PaymentMadeOnTheLinePageAndDisconnected) {
  auto w = Open();
  InLineWindow(w.get(), "00000000-0000-0000-0000-000000000001", [&](TFormClrPay* f) {
    EXPECT_EQ(f->ERegion->text().toStdString(), "005");
    EXPECT_EQ(f->LRegionName->text(), U("Центральный"));
    EXPECT_EQ(f->EPayer->text(), U("ООО Альфа"));
    EXPECT_TRUE(f->EKorName->isReadOnly());
    EXPECT_TRUE(f->BtnPayer->isEnabled());

    ClickTab(f, TFormClrPay::PgReceive);
    auto* receive = qobject_cast<TGridClrPayReceive*>(f->GetPageForm(TFormClrPay::PgReceive));
    ASSERT_NE(receive, nullptr);
    TDataSet* rds = receive->GetDataSet();
    rds->First();
    // P-2 was received on 2 March and P-1 on 1 March, so the first row shows that the log runs
    // from the newest down.
    EXPECT_EQ(rds->FieldByName(QStringLiteral("Packet"))->AsString().trimmed().toStdString(), "P-2");

    TGridPayClr* pays = PaysPage(f);
    ASSERT_NE(pays, nullptr);
    EXPECT_FALSE(pays->HasRecords());
    // Filled inside the payment window and compared after it has closed, when its record can no
    // longer be relied on.
    std::string number, sum, payer, type;
    amb::test::onModal([&](QWidget* Window) {
      auto* p = dynamic_cast<TFormPay*>(Window);
      if (!p) {
        // An unexpected window, such as an error message, is reported by class and title and then
        // closed, so that the run does not hang on it.
        ADD_FAILURE() << Window->metaObject()->className() << " " << Window->windowTitle().toStdString();
        Window->close();
        return;
      }
      number = p->GetRecord()->FieldByName(QStringLiteral("NumReg"))->GetAsString().trimmed().toStdString();
      sum = p->GetRecord()->FieldByName(QStringLiteral("SumPrc"))->GetAsString().toStdString();
      payer = p->GetRecord()->FieldByName(QStringLiteral("CodePay"))->GetAsString().toStdString();
      type = p->GetRecord()->FieldByName(QStringLiteral("CodeType"))->GetAsString().toStdString();
      p->BtnOk->click();
    });
    pays->BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(number, "77");
    EXPECT_EQ(sum, "150");
    EXPECT_EQ(payer, "901");
    EXPECT_EQ(type, "4");
    // string_agg would append a second link after "; ", so equality also proves there is exactly
    // one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SrcTBL||' '||SrcID||' '||DstTBL||' '||DstCode, '; ') FROM AmbTablesLink")),
              "ClrPay 00000000-0000-0000-0000-000000000001 pay 101");
    // KeyGroup equals the payment's own key, 101: a single payment forms its own group.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg||' '||SumPrc::numeric(10,0)||' '||CodePay||' '||KeyGroup FROM pay")), "77 150 901 101");
    EXPECT_EQ(pays->GetRecordCount(), 1);
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/setl_clrpay_line.png")));

    // Answers the question "Отсоединить" asks; it must exist before the command is triggered.
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    pays->BtnDisconnect->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(pays->HasRecords());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbTablesLink")), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), "1");
  });
}

// A line the centre deleted keeps its payer and offers no new payment.
TEST_F(FormClrPayTest, DeletedLineIsReadOnly) {
  auto w = Open();
  InLineWindow(w.get(), "00000000-0000-0000-0000-000000000002", [&](TFormClrPay* f) {
    // The ClrPay row itself looks like an ordinary paid-by-901 line; the deletion is read from the
    // log.
    EXPECT_TRUE(f->LineDeleted());
    EXPECT_FALSE(f->BtnPayer->isEnabled());
    TGridPayClr* pays = PaysPage(f);
    ASSERT_NE(pays, nullptr);
    // Either a hidden or a disabled button will do; only one that can be clicked fails.
    EXPECT_FALSE(pays->BtnAdd->isVisible() && pays->BtnAdd->isEnabled());
  });
}

}  // namespace
