// clr walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "BnkSection.h"
#include "FormIniBord.h"
#include "PgConnection.h"
#include "ClrArm.h"
#include "ClrMainForm.h"
#include "ClrProgram.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite who is the settlement centre's chief
// operator: whatever the windows allow him, the server lets him do.
TEST(ClrWalk, EveryMenuItemAndWindow) {
  // The clerk's workstation keeps the settlement account chosen at its first start (the
  // question itself: ClrStart.BankAccountAskedUntilSaved).
  amb::test::DemoWalk walk("[bankorder]\r\nCurBordAccCode=1\r\ncurBordacc=40204810800000000123\r\n", QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  // The settlement centre spreads its statement lines over every district: its operator's centre
  // rights cover them all.
  amb::pg::PgConnection(walk.ConnInfo()).Exec(QStringLiteral("INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (3, 2)"));
  SetClrOptions();
  InstallClrProgram();
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);
  // No report is bound to the main menu's call point in the demo: "Отчеты" would open nothing.
  EXPECT_FALSE(main.nXLReports->menuAction()->isVisible());

  amb::test::WalkOptions options = walk.Options();
  // What the statements with their lines, the distribution, the payments, the agreements' history and the transfer registries write.
  options.Tables = {QStringLiteral("BANKHORDER"), QStringLiteral("BANKDORDER"), QStringLiteral("ClrPay"), QStringLiteral("ClrAgrHst"), QStringLiteral("ClrRegion"),
                    QStringLiteral("flCbTpHdr"), QStringLiteral("flCbTpLst"), QStringLiteral("BUHPROV")};
  // The demo statement's first line is cancelled already, and a split takes one line.
  options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8("Разноска уже анулированна")}
                   << amb::test::WalkMessage{QString(), QString::fromUtf8("Множественный выбор не поддерживается")};
  // The marked lines become, or stop being, unexplained at once.
  for (const char* item : {"Проставить \"Невыясненные\"", "Убрать \"Невыясненные\""})
    options.Writes << amb::test::WalkSkip{QStringLiteral("Выписки → Утилиты → ") + QString::fromUtf8(item), QStringLiteral("marks the lines at once")};
  // Their mark shows in the list's column; only when no line is left to change do they say so.
  for (const char* item : {"Проставить \"Невыясненные\"", "Убрать \"Невыясненные\""})
    options.Silent << amb::test::WalkSkip{QStringLiteral("Выписки → Утилиты → ") + QString::fromUtf8(item), QStringLiteral("the column shows the new mark")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

// Without a settlement account the start asks for it in the bank settings; once saved there,
// the next start asks nothing.
TEST(ClrStart, BankAccountAskedUntilSaved) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  amb::pg::PgConnection(conninfo).Exec(QStringLiteral("DELETE FROM AmbSqlIniFile WHERE lower(Section) = 'bankorder'"));
  SetClrOptions();
  CheckVersionOnStart = false;
  InstallClrProgram();
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    QString asked;
    amb::test::onModal([&asked](QWidget* Window) {
      asked = QString::fromLatin1(Window->metaObject()->className());
      if (auto* form = qobject_cast<TFormIniBord*>(Window)) {
        form->EAccount->SetKeyValue(Variant(1));
        form->BtnOk->click();
      } else {
        Window->close();
      }
    });
    {
      TMainForm main;
      main.show();
      QApplication::processEvents();
      EXPECT_TRUE(main.Arm->Started);
      EXPECT_EQ(asked, start == 1 ? QStringLiteral("TFormIniBord") : QString());
      EXPECT_EQ(BnkSection()->CurrentAccountValue().ToString(), QStringLiteral("1"));
      main.close();
      QApplication::processEvents();
    }
    // Nothing asked: the watch still waits; a modal window of no meaning ends it.
    if (asked.isEmpty()) {
      QWidget probe;
      probe.setWindowModality(Qt::ApplicationModal);
      probe.show();
      QTest::qWait(30);
    }
    amb::test::ResetStartState();
    SetClrOptions();
    CheckVersionOnStart = false;
  }
}

}  // namespace
