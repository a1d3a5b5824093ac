// The invoice program starts as its own workstation on the first show of its main window: the
// database named "DatabaseBill", its sections with their settings, the status items; closing
// stops it.
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "Firm.h"
#include "FormMain.h"
#include "GridOptions.h"
#include "InvoiceArm.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ResetProcess() {
  amb::test::ResetStartState();
  ProgramId.clear();
  SetCurrentFirmCode(0);
}

TEST(InvoiceStart, FirstShowStartsTheWorkstation) {
  ResetProcess();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM ClrRegion;"
               "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
               "INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
               "DELETE FROM AmbIniFile; INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Invoice', 'Branch', '3');"));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n[Place]\nPlaceBill='01'\nPlacePay='03'\nFlgDirBill=2\n"));

  SetInvoiceOptions();
  // The version check and the program log need the version tables of a real installation.
  CheckVersionOnStart = false;
  EXPECT_EQ(ProgramId, QStringLiteral("invoice"));
  EXPECT_TRUE(GlbGridMultiSelect);
  amb::test::ScriptedPrompter prompter;
  {
    TFormMain main;
    main.show();
    QApplication::processEvents();
    ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(main.windowTitle(), U("Книги покупок и продаж"));
    EXPECT_EQ(main.Arm->GetArmLabel(), QStringLiteral("INVOICE"));
    EXPECT_EQ(CurrentDatabase()->DatabaseName, QStringLiteral("DatabaseBill"));
    EXPECT_NE(main.Arm->FindSection(U("Бухгалтерия")), nullptr);
    EXPECT_EQ(InvoiceSection()->PlaceBill, QStringLiteral("01"));
    EXPECT_EQ(InvoiceSection()->FlgDirBill, 2);
    EXPECT_EQ(BranchNumber(), 3);
    EXPECT_EQ(InvoiceSqlSection()->Int("TimeOut"), 50000);
    EXPECT_EQ(main.EBilPlace->text(), U("Место счета: 01"));
    EXPECT_EQ(main.EPayPlace->text(), U("Место платежа: 03"));
    EXPECT_EQ(main.EShuser->text(), U("Пользователь: amb_t_admin"));
    EXPECT_TRUE(main.nBill->isVisible());
    // The reconciliation is in the menu but off on this workstation.
    EXPECT_TRUE(main.nSverCor->isVisible());
    EXPECT_FALSE(main.nSverCor->isEnabled());
    // The correspondent card is in the menu and on.
    EXPECT_TRUE(main.nCorCard->isVisible());
    EXPECT_TRUE(main.nCorCard->isEnabled());
    // Items without an action are not offered.
    EXPECT_FALSE(main.nSvodPerc->isVisible());
    EXPECT_FALSE(main.nCopyNach->isVisible());
    main.close();
    QApplication::processEvents();
    EXPECT_FALSE(main.Arm->Started);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ResetProcess();
}

// The switch "MDI" in any of its spellings opens the lists as modeless windows with the status
// line shown.
TEST(InvoiceStart, SwitchMdiOpensTheListsModeless) {
  ResetProcess();
  SetInvoiceOptions();
  const QStringList saved = TAmbApplication::RawArguments();
  struct TRow {
    QStringList Arguments;
    bool Mdi;
  };
  const TRow rows[] = {{{QStringLiteral("invoice")}, false},
                       {{QStringLiteral("invoice"), QStringLiteral("/MDI")}, true},
                       {{QStringLiteral("invoice"), QStringLiteral(" - mdi ")}, true},
                       {{QStringLiteral("invoice"), QStringLiteral("MDIX")}, false}};
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Arguments.join(QLatin1Char(' ')).toStdString());
    TAmbApplication::SetRawArguments(r.Arguments);
    TFormMain main;
    EXPECT_EQ(main.ModelessWindows, r.Mdi);
    EXPECT_EQ(main.statusBar()->isVisibleTo(&main), r.Mdi);
  }
  TAmbApplication::SetRawArguments(saved);
  ResetProcess();
}

}  // namespace
