// payxchg walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "PayxchgArm.h"
#include "PayxchgProgram.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(PayxchgWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  CheckVersionOnStart = false;
  InstallPayxchgProgram();
  TMain main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = amb::test::DemoWalkOptions(conninfo);
  amb::test::ExpectWalkPasses(&main, options);
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
}

}  // namespace
