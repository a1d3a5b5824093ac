// setl walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "Firm.h"
#include "FormMain.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "SetlArm.h"
#include "SetlProgram.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(SetlWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetSetlOptions();
  CheckVersionOnStart = false;
  InstallSetlProgram();
  TFormMain main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = amb::test::DemoWalkOptions(conninfo);
  options.EmptyLists = {
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Конфигурация → Просмотр отчетов"),
  };
  amb::test::ExpectWalkPasses(&main, options);
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  FreeAgrRights();
}

}  // namespace
