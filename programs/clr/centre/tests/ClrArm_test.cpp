// clr's workstation: the start with its sections and rights, the operator flags, the operator
// codes for the lookups, the section "Clr" in the settings table and its dialog.
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "ClrArm.h"
#include "ClrMainForm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltDef.h"
#include "Firm.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"
#include "UsrRights.h"
#include "XLReportPoints.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the workstation at two depths. The first test runs the whole start through TMainForm,
// with the rights and settings rows written to the database beforehand, and reads the outcome from
// the window and its Arm. The others use the ClrArmTest fixture, which makes a TClrArm without a
// window and lets a test add the "Clr" section or hand over rights directly. Sections, firm and
// budget codes are shared by the whole process, so ResetProcess runs on both sides of a test.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Anything left here would reach the next test in the same process, such as a budget code or a
// registered section.
void ResetProcess() {
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  SetCurrentBudCode(0);
  ClearArmSections();
}

// Right 471 is a list right inside group 470, with "Нет" as its default. UsrRights is left empty,
// so a test that needs granted rights adds its own rows after this script.
const char* kRights =
    "DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights;"
    "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm'), (6, 'amb_t_user1', 'u1'),"
    " (7, 'amb_t_user2', 'u2');"
    "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
    " (470, 'Расчетный центр', '', 0, NULL, NULL, 1),"
    " (471, 'Оператор', 'Расчетный центр', 2, 'Нет;Да;Главный оператор', 'Нет', 0);";

// The program starts as a user starts it: the sections are made, "Clr" among them, the main
// operator's flags come from the rights, and the statement items stay hidden while their windows
// are not built.
TEST(ClrStart, SectionsRightsAndMenu) {
  ResetProcess();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // The stored time-out of 0 is deliberate input: the section must replace it with 50000, as
  // checked below.
  admin.Exec(U(kRights) + U("INSERT INTO UsrRights (usr, defcode, value) VALUES (5, 471, 'Главный оператор');"
                            "DELETE FROM AmbIniFile;"
                            "INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Clr', 'Host', 'sync.local'), ('Clr', 'TimeOut', '0');"));
  // The bank section has its settlement account, so the start asks for none.
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n[bankorder]\nCurBordAccCode=1\ncurBordacc=40204810800000000123\n"));
  SetClrOptions();
  EXPECT_EQ(ProgramId, QStringLiteral("clr"));
  // The version check and the program log need the version tables of a real installation.
  CheckVersionOnStart = false;
  // No answers are queued, since the start should ask nothing; if it fails, the texts collected
  // here explain why.
  amb::test::ScriptedPrompter prompter;
  {
    // The block destroys the window, and its workstation with it, before ResetProcess clears the
    // state they were built on.
    TMainForm main;
    main.show();
    QApplication::processEvents();
    ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    for (const char* s : {"Бухгалтерия", "BANK", "Pay", "Clr"}) EXPECT_NE(main.Arm->FindSection(U(s)), nullptr) << s;
    EXPECT_TRUE(main.Arm->IsOperator());
    EXPECT_TRUE(main.Arm->IsMainOperator());
    EXPECT_EQ(ClrSection()->Host(), QStringLiteral("sync.local"));
    EXPECT_EQ(ClrSection()->TimeOut(), 50000);
    EXPECT_EQ(main.windowTitle(), ClrTitle);
    // A main operator is an operator: the statement lines are his.
    EXPECT_TRUE(main.nBnk->isVisible());
    // Unlike the statement lines, the parts do not depend on the operator right; this item stays
    // visible without it.
    EXPECT_TRUE(main.nClrPay->isVisible());
    EXPECT_TRUE(main.nAgrs->isVisible());
    EXPECT_NE(main.FindRefMenuItem(1434), nullptr);
    EXPECT_EQ(main.EShuser->text().left(14), U("Пользователь: "));
    // ResetProcess set the budget code to 0 and nothing here chooses one.
    EXPECT_EQ(main.EBudget->text(), U("Бюджет: Не определен"));
    EXPECT_FALSE(main.ButtonBar->isEnabled());
    EXPECT_NE(XLReportPoints()->FindPoint(QStringLiteral("MainMenuPoint")), nullptr);
    main.close();
    QApplication::processEvents();
  }
  ResetProcess();
}

class ClrArmTest : public ::testing::Test {
protected:
  // The reset comes first because a failed ASSERT in an earlier test can leave before its own
  // reset. The tables are filled before the database is opened, so whatever reads them from then
  // on finds this test's rows. If the settings store does not open, the test body is skipped but
  // TearDown still runs, and resetting an empty Arm is harmless.
  void SetUp() override {
    ResetProcess();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRights) + U("DELETE FROM AmbIniFile;"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    Arm = std::make_unique<TClrArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    ResetProcess();
  }
  // Opening the section does not stand for loading it: a test calls LoadSettings itself once its
  // rows are in place. The cast holds because the class passed to AddSection is TClrSection.
  TClrSection* Section() {
    auto* s = static_cast<TClrSection*>(Arm->AddSection(ArmSectionClass<TClrSection>(), kClrSectionName));
    s->SetDatabase(Db);
    s->Open();
    return s;
  }
  // The operator right as the rights load makes it, in the program's own group.
  TUsrRight* AddOperatorRight(TUsrRights& Rights, int Kind, const char* Value) {
    TUsrRight* group = Rights.AddKind(0);
    group->LoadFromRow(ClrTitle, true, 470, QString(), QString(), QString());
    TUsrRight* r = group->SubRights().AddKind(Kind);
    // Kind 2 gets the list of choices; with another kind the list is empty, so "Да" is then just a
    // text.
    r->LoadFromRow(U("Оператор"), false, 471, Kind == 2 ? U("Нет;Да;Главный оператор") : QString(), U(Value), QString());
    return r;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not owned by the fixture, which never deletes it; Admin is a separate connection for preparing
  // and checking rows.
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TClrArm> Arm;
};

TEST_F(ClrArmTest, OperatorFlagsFromTheRight) {
  struct Case {
    const char* Name;
    int Kind;
    const char* Value;
    bool Operator, Main;
  };
  // Kind -1 adds no right at all. The last case has the value "Да" but the wrong kind, so the
  // value alone must not make an operator.
  const Case cases[] = {
      {"no right", -1, "", false, false},
      {"Нет", 2, "Нет", false, false},
      {"Да", 2, "Да", true, false},
      {"Главный оператор", 2, "Главный оператор", true, true},
      {"no group right", 1, "Да", false, false},
  };
  for (const Case& c : cases) {
    TUsrRights rights;
    if (c.Kind >= 0) AddOperatorRight(rights, c.Kind, c.Value);
    // A stale flag is set on purpose: loading the rights must clear the old flags, not only add
    // new ones. The count below would show it, as it must be 0 for "Нет", 1 for "Да" and 2 for the
    // main operator.
    Arm->OperatorFlags.set(7);
    Arm->OnRightsLoaded(rights);
    EXPECT_EQ(Arm->IsOperator(), c.Operator) << c.Name;
    EXPECT_EQ(Arm->IsMainOperator(), c.Main) << c.Name;
    EXPECT_EQ(Arm->OperatorFlags.count(), size_t(c.Operator) + size_t(c.Main)) << c.Name;
  }
}

TEST_F(ClrArmTest, OperatorUserCodes) {
  Admin->Exec(U("INSERT INTO UsrRights (usr, defcode, value) VALUES (5, 471, 'Главный оператор'), (6, 471, 'Нет'),"
                " (7, 471, 'Да');"));
  // This is the database's own rights object, changed in place, so OperatorUserCodes sees each
  // change without a reload.
  TUsrRights& rights = Db->Rights();
  QString list;
  rights.Clear();
  AddOperatorRight(rights, 1, "Да");
  Arm->OperatorUserCodes(list);
  // NULL keeps an SQL IN (...) valid while matching no row, where an empty list would be a syntax
  // error. The granted rows are the same in both calls; only the kind of the loaded right differs.
  EXPECT_EQ(list, QStringLiteral("NULL")) << "no group right";
  rights.Clear();
  AddOperatorRight(rights, 2, "Да");
  Arm->OperatorUserCodes(list);
  // User 6 is left out because his value is "Нет". The same string is passed again, so the call
  // must replace the earlier NULL, not append to it.
  EXPECT_EQ(list, QStringLiteral("5,7"));
}

TEST_F(ClrArmTest, SectionReadsItsRowsWithTheTimeOutDefault) {
  struct Case {
    const char* Name;
    const char* TimeOut;  // nullptr: no row
    int Expected;
  };
  const Case cases[] = {{"zero", "0", 50000}, {"negative", "-5", 50000}, {"no row", nullptr, 50000}, {"set", "7000", 7000}};
  for (const Case& c : cases) {
    // The row of section "Other" has a time-out of 9, which must not be taken for this section's
    // value, least of all when "Clr" has no such row.
    Admin->Exec(U("DELETE FROM AmbIniFile; INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Clr', 'Host', 'srv'),"
                  " ('Clr', 'Port', '5001'), ('Clr', 'CallBackPort', '5002'), ('Other', 'TimeOut', '9')") +
                (c.TimeOut ? U(", ('Clr', 'TimeOut', '") + U(c.TimeOut) + U("')") : QString()));
    // A new workstation for each case keeps values of the previous case out. The new one is built
    // before the old one is destroyed, so it is made current only after the assignment.
    Arm = std::make_unique<TClrArm>();
    Arm->SetAsCurrent();
    TClrSection* s = Section();
    ASSERT_TRUE(s->LoadSettings()) << c.Name;
    EXPECT_EQ(s->TimeOut(), c.Expected) << c.Name;
    // The default must be in the field itself, not just in what TimeOut() returns, because the
    // dialog shows 50000 too.
    EXPECT_EQ(s->FieldByName(QStringLiteral("Timeout"))->GetAsInteger(), c.Expected) << c.Name;
    EXPECT_EQ(s->Host(), QStringLiteral("srv")) << c.Name;
    EXPECT_EQ(s->Port(), 5001) << c.Name;
    EXPECT_EQ(s->CallBackPort(), 5002) << c.Name;
    // Putting in the default does not count as a change by the user.
    EXPECT_FALSE(s->Modified()) << c.Name;
  }
}

// Without the settings table nothing is read and the defaults hold.
TEST_F(ClrArmTest, SectionWithoutTheTable) {
  // The table goes after SetUp has opened the settings store, so LoadSettings itself has to cope,
  // and it still reports success.
  Admin->Exec(QStringLiteral("DROP TABLE AmbIniFile"));
  TClrSection* s = Section();
  ASSERT_TRUE(s->LoadSettings());
  EXPECT_EQ(s->Host(), QString());
  EXPECT_EQ(s->Port(), 0);
  EXPECT_EQ(s->CallBackPort(), 0);
  EXPECT_EQ(s->TimeOut(), 50000);
}

// The dialog shows the section's values; saved, they go back to the section, which writes its
// rows when it is configured.
TEST_F(ClrArmTest, ConfigurationDialog) {
  Admin->Exec(U("INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Clr', 'Host', 'old'), ('Clr', 'Port', '1')"));
  TClrSection* s = Section();
  ASSERT_TRUE(s->LoadSettings());
  // The handler must be set before Configure, which does not return until the dialog is closed.
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormClrCfg*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Конфигурация  АРМа"));
    EXPECT_EQ(form->EHost->text(), QStringLiteral("old"));
    EXPECT_EQ(form->ETimeOut->text(), QStringLiteral("50000"));
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_config.png"));
    form->EHost->setText(QStringLiteral("sync.centre"));
    form->ECallBackPort->setText(QStringLiteral("6100"));
    form->BtnOk->click();
  });
  ASSERT_TRUE(s->Configure());
  EXPECT_EQ(s->Host(), QStringLiteral("sync.centre"));
  EXPECT_EQ(s->CallBackPort(), 6100);
  // Host had a row and CallBackPort had none, so the two checks cover both replacing a value and
  // adding one.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value FROM AmbIniFile WHERE Section='Clr' AND Name='Host'")),
            QStringLiteral("sync.centre"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value FROM AmbIniFile WHERE Section='Clr' AND Name='CallBackPort'")),
            QStringLiteral("6100"));
}

TEST_F(ClrArmTest, SessionObjectsOnce) {
  // The second call must change nothing: the section is counted below and may appear once.
  RegisterClrSessionObjects();
  RegisterClrSessionObjects();
  QStringList sections;
  for (const TRegSection& r : RegSections()) sections << r.Name + QLatin1Char('=') + r.Caption;
  EXPECT_EQ(sections.count(U("Clr=Настройка экспорта")), 1);
  TFltDefList& defs = FltDefList();
  QStringList items;
  for (int i = 0; i < defs.Count(); ++i)
    if (defs.Item(i)->Group() == U("Общие справочники")) items << defs.Item(i)->GetTitle() + QLatin1Char('/') + defs.Item(i)->Name();
  EXPECT_TRUE(items.contains(U("Сотрудники/ManCode"))) << items.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(items.contains(U("Операторы/OperCode")));
  // The group must not stay current, or definitions made later could fall into it.
  EXPECT_EQ(defs.CurrentGroup, QString());
}

}  // namespace
