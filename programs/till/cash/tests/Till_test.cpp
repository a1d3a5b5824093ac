// till's workstation, main window and cash settings window on the real test cluster.
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "ArmDB.h"
#include "BuhRights.h"
#include "FldCheckBox.h"
#include "FldRec.h"
#include "FormIni.h"
#include "GridJO0511802.h"
#include "GridKasOrd.h"
#include "GuiTest.h"
#include "IniRec.h"
#include "ScriptedPrompter.h"
#include "KasSection.h"
#include "KassaArm.h"
#include "MainForm.h"
#include "SessionSettings.h"
#include "EntryPagesFixture.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using entrytest::U;

namespace {

// Runs the till's main window, its journals and the cash settings window against the test
// database, driving them through settings, rights and menu actions and then reading widgets and
// settings back. A test calls OpenMain for a window with its own sections, or OpenKas for the cash
// section alone; both leave the section in Kas, where the test changes settings or rights before
// it acts. List windows are met by a hook and modal ones by a handler, so either must be installed
// before the call that opens the window.
class TTestMainForm : public TMainForm {
public:
  // Reports success without starting anything, which leaves OpenMain to add the sections itself.
  bool StartWorkstation() override { return true; }
};

class TillTest : public entrytest::SettingsStoreTest {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp would end only that function; the wrapper makes this one
    // return as well.
    ASSERT_NO_FATAL_FAILURE(SettingsStoreTest::SetUp());
    // Later checks rely on P1: the status texts, the Plan_Id of the inserted BUHZHO rows and the
    // place that a cancelled settings window must keep.
    SetCurrentPlace(QStringLiteral("P1"));
  }
  void TearDown() override {
    // The window goes first, while the rights and the database its sections were given still
    // exist; the base teardown comes last.
    Form.reset();
    FreeBuhRights();
    SettingsStoreTest::TearDown();
  }
  // The main window on its own workstation, with the sections the rules read.
  TMainForm* OpenMain() {
    Form = std::make_unique<TTestMainForm>();
    // The cast holds because AddSection is given the class of this very section; change both
    // together.
    static_cast<TCouSection*>(Form->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
    Form->Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"))->SetDatabase(Db);
    Kas = static_cast<TKasSection*>(Form->Arm->AddSection(KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA")));
    Kas->SetDatabase(Db);
    // EXPECT, not ASSERT: the fatal form needs a void function, and this one returns the window.
    EXPECT_TRUE(Kas->Open());
    EnsureBuhRights().EntryRights = MakeActionSet({actView});
    return Form.get();
  }
  TKasSection* OpenKas() {
    Kas = static_cast<TKasSection*>(Arm->AddSection(KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA")));
    Kas->SetDatabase(Db);
    EXPECT_TRUE(Kas->Open());
    return Kas;
  }
  // Not owned here; null until OpenMain or OpenKas sets it, and the later call wins.
  TKasSection* Kas = nullptr;
  std::unique_ptr<TMainForm> Form;
};

// The items follow the rights of the state new orders get; "Фондовые ордера" always stays.
TEST_F(TillTest, MainMenuByRights) {
  TMainForm* m = OpenMain();
  // AddStat chooses which rights count: 0 reads Posted, 1 reads Unposted. In the second row
  // Unposted allows viewing, yet AddStat is 0 and Posted holds only actAdd, so the order items are
  // hidden.
  struct Case {
    const char* Name;
    int AddStat;
    TActionSet Posted, Unposted;
    bool Orders;
  } cases[] = {
      {"posted orders viewed", 0, MakeActionSet({actView}), TActionSet(), true},
      {"posted orders not viewed", 0, MakeActionSet({actAdd}), MakeActionSet({actView}), false},
      {"new orders preliminary", 1, TActionSet(), MakeActionSet({actView}), true},
  };
  for (const Case& c : cases) {
    Kas->Settings()->FieldByName(QStringLiteral("KOAddStat"))->SetAsInteger(c.AddStat);
    Kas->OrdersRights = c.Posted;
    Kas->UnpostedRights = c.Unposted;
    // Rights and settings are assigned directly, so the menu has to be recalculated before it is
    // checked.
    m->ApplyVisibility();
    EXPECT_EQ(m->NKord->isVisible(), c.Orders) << c.Name;
    EXPECT_EQ(m->NGridKODay->isVisible(), c.Orders) << c.Name;
    // A QMenu is itself visible only while popped up; its menuAction tells whether the item is
    // offered.
    EXPECT_EQ(m->nReports->menuAction()->isVisible(), c.Orders) << c.Name;
    EXPECT_TRUE(m->nFond->isVisible()) << c.Name;
    EXPECT_TRUE(m->nBuhs->isVisible()) << c.Name;
  }
  Kas->GeneralSettings = false;
  m->ApplyVisibility();
  EXPECT_FALSE(m->nDefault->isVisible());
  EXPECT_FALSE(m->nPlace->isVisible());
  // Every report item has its window, the journal of operations too.
  Kas->OrdersRights = MakeActionSet({actView});
  // The loop's last row left KOAddStat at 1 with viewing allowed for unposted orders, so the order
  // items stay visible here.
  m->ApplyVisibility();
  EXPECT_TRUE(m->NGridJO0511802ByZho->isVisible());
  EXPECT_TRUE(m->NGridKODay->isVisible());
  EXPECT_TRUE(m->NKord->isVisible());
  m->UpdateStatus();
  EXPECT_EQ(m->EPlace->text(), U("Раб.место: P1"));
  EXPECT_EQ(m->PPlan->text(), U(" План счетов: P1"));
  QList<int> refs;
  m->ListMenuRefs(nullptr, refs);
  EXPECT_TRUE(refs.contains(104) && refs.contains(3) && refs.contains(308));
}

// The journal opened from the main window takes the state of new orders and the fund mode.
TEST_F(TillTest, JournalsFromMainWindow) {
  TMainForm* m = OpenMain();
  // Set before the journal opens, since GetStateMode is expected to return this value.
  Kas->Settings()->FieldByName(QStringLiteral("KOAddStat"))->SetAsInteger(1);
  amb::test::ScriptedPrompter prompter;
  MainFormHooks::ExecuteListWindow = [](QWidget*, int& Result) {
    Result = 0;
    return true;
  };
  TGridKasOrd* orders = m->OpenJournal(0);
  TGridKasOrd* fond = m->OpenJournal(1);
  TGridKasOrd* again = m->OpenJournal(0);
  // The hook is static and outlives the test, so it is cleared before any check.
  MainFormHooks::ExecuteListWindow = nullptr;
  EXPECT_NE(orders, fond);
  EXPECT_EQ(orders->GetStateMode(), 1);
  EXPECT_EQ(orders->FondMode, 0);
  EXPECT_EQ(fond->FondMode, 1);
  EXPECT_TRUE(fond->windowTitle().startsWith(U("Фондовые ордера (Непроведенные)"))) << fond->windowTitle().toStdString();
  EXPECT_EQ(again, orders) << "the open window is reused";
}

// "Отчеты → Журнал операций" opens the journal of operations fixed to the cash desk's journal.
TEST_F(TillTest, JournalOfOperationsOfTheCashDesk) {
  // Three rows of different Kind give the window a real choice; only 9101 with path 201.34 may be
  // picked.
  Admin->Exec(U("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name, Kind, Path, Acc) VALUES (9101, 'P1', '1', 'Касса', 1, '201.34', '201.34'),"
                " (9102, 'P1', '2', 'Банк', 2, '201.11', '201.11'), (9103, 'P1', '3', 'Подотчет', 3, '208', '208')"));
  TMainForm* m = OpenMain();
  QWidget* shown = nullptr;
  // Captures a local by reference, so the hook must be removed before this test returns, even
  // through a failed ASSERT.
  MainFormHooks::ExecuteListWindow = [&shown](QWidget* Form, int& Result) {
    shown = Form;
    Result = 0;
    return true;
  };
  m->NGridJO0511802ByZho->trigger();
  MainFormHooks::ExecuteListWindow = nullptr;
  auto* journal = qobject_cast<TGridJO0511802ByKas*>(shown);
  // Also catches a hook that was never called: shown stays null, and qobject_cast of null gives
  // null.
  ASSERT_NE(journal, nullptr);
  EXPECT_TRUE(journal->BankMode);
  EXPECT_EQ(journal->ZhoPath, QStringLiteral("201.34"));
  EXPECT_EQ(journal->ChosenZhoCode(), 9101);
}

// Without a base account the cash account is used; till's settings list it as the cash account.
TEST_F(TillTest, BaseAccountAndDatabases) {
  BuhState().CurBaseAcc.clear();
  ApplyTillBaseAccount();
  EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("201.04"));
  BuhState().CurBaseAcc = QStringLiteral("201.34");
  ApplyTillBaseAccount();
  EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("201.34"));
  EXPECT_EQ(OpenKas()->SettingText(QStringLiteral("KOAccounts")), QStringLiteral("201.04"));
  TAmbDBList list;
  list.Add(Db->DatabaseName);
  list.Add(QStringLiteral("nowhere"));
  list.ConnectAll();
  EXPECT_EQ(list.Item(0).Database, Db);
  EXPECT_EQ(list.Item(0).AliasName, Db->AliasName());
  // An unknown name keeps its place in the list with a null Database, so users of the list must
  // check for it.
  EXPECT_EQ(list.Item(1).Database, nullptr);
}

// The three options exclude one another; the workplace joins a non-empty filter only; a
// picked code already listed changes nothing; cancel leaves the settings as they were.
TEST_F(TillTest, CashSettingsWindow) {
  TKasSection* kas = OpenKas();
  EXPECT_EQ(TformIni::AppendCode(QStringLiteral("201.04,201.34"), QStringLiteral("201.34")), QStringLiteral("201.04,201.34"));
  EXPECT_EQ(TformIni::AppendCode(QStringLiteral("201.04"), QStringLiteral("201.11")), QStringLiteral("201.04,201.11"));
  TFldsRec* s = kas->Settings();
  // This starting state matters: the handler below expects EKOSumByProv checked and EGenPrvByType
  // disabled when the window opens.
  s->FieldByName(QStringLiteral("KOSumByProv"))->SetAsInteger(1);
  s->FieldByName(QStringLiteral("GenPrvByType"))->SetAsInteger(0);
  s->FieldByName(QStringLiteral("FltPlaceKord"))->SetAsString(QStringLiteral("P2"));
  struct Run {
    bool Ok;
    const char* Place;
  };
  auto run = [&](const Run& R) {
    // R is copied because the handler runs later, once OpenCashSettings shows its window.
    amb::test::onModal([R](QWidget* W) {
      auto* form = qobject_cast<TformIni*>(W);
      ASSERT_TRUE(form);
      EXPECT_TRUE(form->EKOSumByProv->isChecked());
      EXPECT_FALSE(form->EGenPrvByType->isEnabled());
      form->EGenPrvByCBC->click();
      EXPECT_FALSE(form->EKOSumByProv->isChecked());
      EXPECT_FALSE(form->EGenPrvByType->isChecked());
      EXPECT_TRUE(form->EGenPrvByType->isEnabled());
      form->EPlace->setText(QLatin1String(R.Place));
      if (R.Ok) form->BtnOk->click();
      else form->BtnCancel->click();
    });
    return OpenCashSettings();
  };
  // Cancel runs first: it must leave the starting state intact for the OK run, whose handler makes
  // the same opening checks.
  EXPECT_FALSE(run({false, "P3"}));
  EXPECT_EQ(s->FieldByName(QStringLiteral("KOSumByProv"))->GetAsInteger(), 1) << "cancel keeps the settings";
  EXPECT_EQ(CurrentPlace(), QStringLiteral("P1"));
  EXPECT_TRUE(run({true, "P3"}));
  EXPECT_EQ(s->FieldByName(QStringLiteral("KOSumByProv"))->GetAsInteger(), 0);
  EXPECT_EQ(s->FieldByName(QStringLiteral("GenPrvByCBC"))->GetAsInteger(), 1);
  // The filter held P2, so the new place P3 is appended after a comma.
  EXPECT_EQ(s->FieldByName(QStringLiteral("FltPlaceKord"))->GetAsString(), QStringLiteral("P2,P3"));
  EXPECT_EQ(CurrentPlace(), QStringLiteral("P3"));
  // OK must reach the settings store too, not just the record in memory.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("KASSA"), QStringLiteral("FltPlaceKord"), QString()), QStringLiteral("P2,P3"));
  // With an empty filter the workplace is not added.
  s->FieldByName(QStringLiteral("FltPlaceKord"))->SetAsString(QString());
  // The OK run swapped these two options; they are put back so the handler's opening checks hold
  // again.
  s->FieldByName(QStringLiteral("KOSumByProv"))->SetAsInteger(1);
  s->FieldByName(QStringLiteral("GenPrvByCBC"))->SetAsInteger(0);
  EXPECT_TRUE(run({true, "P4"}));
  EXPECT_EQ(s->FieldByName(QStringLiteral("FltPlaceKord"))->GetAsString(), QString());
}

}  // namespace
