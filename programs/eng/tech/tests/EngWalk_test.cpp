// eng walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "EngMainForm.h"
#include "EngProgram.h"
#include "EngRights.h"
#include "Firm.h"
#include "GrdArm.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(EngWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetEngOptions();
  CheckVersionOnStart = false;
  InstallEngProgram();
  TFormMain main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = amb::test::DemoWalkOptions(conninfo);
  options.EmptyLists = {
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Утилиты → Просмотр отчетов"),
  };
  amb::test::ExpectWalkPasses(&main, options);
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  FreeAgrRights();
  FreeEngRights();
}

}  // namespace
