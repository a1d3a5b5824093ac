// advance walked through its menus and windows on the demo rows, as a clerk would.
#include "AdvanceMainForm.h"
#include "AdvanceProgram.h"
#include "AmbApplication.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "RspArm.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(AdvanceWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetAdvanceOptions();
  CheckVersionOnStart = false;
  InstallAdvanceProgram();
  TMainForm main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options;
  options.ConnInfo = conninfo;
  options.Skips = amb::test::CommonWalkSkips();
  options.EmptyLists = {
      // common references: rows come with the shared demo
      QStringLiteral("Справочники → Сотрудники"),
  };
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
}

}  // namespace
