// fund walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "FundProgram.h"
#include "GuiTest.h"
#include "FundArm.h"
#include "MenuWalk.h"

#include <gtest/gtest.h>

namespace {

TEST(FundWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk;
  ASSERT_TRUE(walk.Ready());
  InstallFundProgram();
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = walk.Options();
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
