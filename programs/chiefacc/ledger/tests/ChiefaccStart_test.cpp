// chiefacc starts as its own program on the first show of its main window: the options, the
// session with its sections, the rights object, the current legal entity; closing stops the
// workstation without a question.
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "ChiefaccArm.h"
#include "CouSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "HeadRight.h"
#include "MenuMainBuh.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ResetProcess() {
  amb::test::ResetStartState();
  ProgramId.clear();
  SetCurrentFirmCode(0);
}

TEST(ChiefaccStart, FirstShowStartsTheWorkstationAndClosingStopsIt) {
  ResetProcess();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM ClrRegion;"
               "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
               "INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
               "DELETE FROM Firm WHERE code = 701;"
               "INSERT INTO Firm (code, shifr, name) VALUES (701, 'S', 'Школа № 5');"));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n[boot]\nCurFirmCode=701\n[GlbVar]\nGlbMainAskOnExit=1\n"));

  SetChiefaccOptions();
  // The version check and the program log need the version tables of a real installation.
  CheckVersionOnStart = false;
  EXPECT_EQ(ProgramId, QStringLiteral("chiefacc"));
  EXPECT_TRUE(GlbGridMultiSelect);
  EXPECT_TRUE(GlbGridCellTips);
  bool zak = false;
  ChiefaccHooks::RegisterZakSection = [&zak] { zak = true; };
  amb::test::ScriptedPrompter prompter;
  {
    TmenuMainBuh menu;
    ASSERT_EQ(TAmbApplication::MainForm(), &menu);
    EXPECT_EQ(HeadRights, menu.Arm->Rights());
    menu.show();
    QApplication::processEvents();
    ASSERT_TRUE(menu.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(zak);
    EXPECT_NE(menu.Arm->FindSection(U("Бухгалтерия")), nullptr);
    EXPECT_EQ(OwnCouNo(), 20);
    EXPECT_EQ(CurrentFirmCode(), 701);
    EXPECT_FALSE(VarFltSynchroDates);
    EXPECT_EQ(menu.windowTitle(), U("АРМ \"Итогар\""));
    EXPECT_TRUE(menu.nDocs->isVisible());
    // Closing asks nothing, even with the exit question switched on.
    EXPECT_TRUE(GlbMainAskOnExit);
    menu.close();
    QApplication::processEvents();
    EXPECT_FALSE(menu.Arm->Started);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ChiefaccHooks::RegisterZakSection = nullptr;
  ResetProcess();
}

}  // namespace
