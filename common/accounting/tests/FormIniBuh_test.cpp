// "Настройка на план счетов" driven as a user would: choose a chart, a workplace, a base account
// and a code, confirm or cancel.
#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FormIniBuh.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class FormIniBuhTest : public BuhSectionTest {
protected:
  void SetUp() override {
    // Both charts have a journal numbered 7, Id 1 in P1 and Id 2 in P2, which lets a test see the
    // journal follow the chart. Account 201.04 is seeded in P2 only.
    Seed(U("TRUNCATE buhplan, buhost, BUHZHO, wrkplace;"
           "INSERT INTO buhplan (Plan_Id, Path, Name) VALUES ('P1', '201.01', 'Касса P1'),"
           " ('P2', '201.01', 'Банк P2'), ('P2', '201.04', 'Касса P2');"
           "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('01', 'Бухгалтерия', 'СЧЕТА'),"
           " ('02', 'Касса', 'СЧЕТА');"
           "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1, 'P1', '7', 'Ж7'), (2, 'P2', '7', 'Ж7 P2');"));
    ASSERT_TRUE(OpenSettingsStore());
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    StartSection();
    SetCurrentPlace(QStringLiteral("01"));
    BuhState().CurBaseAcc = QStringLiteral("201.01");
    BuhState().CurZhoCode = 1;
  }
  void TearDown() override {
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // A missing setting reads as an empty string, so a value that was never stored fails the
  // comparison.
  QString Setting(const char* Name) { return SettingsStore()->ReadString(QStringLiteral("buh"), QLatin1String(Name), QString()); }
};

TEST_F(FormIniBuhTest, ConfirmTakesAndStoresTheChoice) {
  // The start values are the opposite of what is expected, so the checks fail if the callback
  // never runs.
  bool openWhileShown = false, planEnabled = false;
  QString caption, label;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBuh*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    label = form->LAcc->text();
    openWhileShown = BuhState().BuhSettingsOpen;
    planEnabled = form->EPlan->isEnabled();
    EXPECT_EQ(form->EPlan->text(), QStringLiteral("P1"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/accounting-settings.png")));
    form->EPlan->SetKeyValue(Variant(QStringLiteral("P2")));
    form->EPlace->SetKeyValue(Variant(QStringLiteral("02")));
    form->EAcc->setFocus();
    QApplication::processEvents();
    // Entering the account makes the chosen chart current, so the list is that chart's.
    EXPECT_EQ(CurrentPlanId(), QStringLiteral("P2"));
    form->EAcc->SetKeyValue(Variant(QStringLiteral("201.04")));
    form->ECBC->setText(QStringLiteral("07020000000000000111"));
    form->BtnOk->click();
  });
  EXPECT_TRUE(ShowBuhSettingsDialog());
  EXPECT_TRUE(caption.startsWith(U("Настройка на план счетов"))) << caption.toStdString();
  EXPECT_EQ(label, U("Баз.счет"));
  EXPECT_TRUE(openWhileShown);
  EXPECT_TRUE(planEnabled);
  // Raised while the window is up, the flag must be down again after OK; the cancel test checks
  // the same.
  EXPECT_FALSE(BuhState().BuhSettingsOpen);
  EXPECT_EQ(CurrentPlanId(), QStringLiteral("P2"));
  EXPECT_EQ(CurrentPlace(), QStringLiteral("02"));
  EXPECT_EQ(BuhPlace(), QStringLiteral("02"));
  EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("201.04"));
  EXPECT_EQ(BuhState().CurCBC, QStringLiteral("07020000000000000111"));
  // The journal with the same number in the new chart.
  EXPECT_EQ(BuhState().CurZhoCode, 2);
  EXPECT_EQ(Setting("plan"), QStringLiteral("P2"));
  EXPECT_EQ(Setting("curbaseacc"), QStringLiteral("201.04"));
  EXPECT_EQ(Setting("CurCBC"), QStringLiteral("07020000000000000111"));
  // The workplace is kept in the boot section, apart from the chart, account and code in buh.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("boot"), QStringLiteral("place"), QString()), QStringLiteral("02"));
}

TEST_F(FormIniBuhTest, CancelKeepsTheChartAndRightsLockTheChoices) {
  // EnsureBuhRights comes first because the next line goes through the BuhRights pointer, so the
  // object must exist by then.
  EnsureBuhRights().ChangePlan = false;
  BuhRights()->ChangePlace = false;
  bool planEnabled = true, placeEnabled = true;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBuh*>(Window);
    ASSERT_NE(form, nullptr);
    planEnabled = form->EPlan->isEnabled();
    placeEnabled = form->EPlace->isEnabled();
    // Disabling a control stops the user, not code, so the locked chart can still be set here.
    form->EPlan->SetKeyValue(Variant(QStringLiteral("P2")));
    // In the confirm test this move into the account makes the chosen chart current; here Cancel
    // follows it and has to end on P1.
    form->EAcc->setFocus();
    QApplication::processEvents();
    form->BtnCancel->click();
  });
  EXPECT_FALSE(ShowBuhSettingsDialog());
  EXPECT_FALSE(planEnabled);
  EXPECT_FALSE(placeEnabled);
  EXPECT_EQ(CurrentPlanId(), QStringLiteral("P1"));
  EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("201.01"));
  EXPECT_FALSE(BuhState().BuhSettingsOpen);
}

}  // namespace
