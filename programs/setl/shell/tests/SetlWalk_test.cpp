// setl walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "Firm.h"
#include "FormMain.h"
#include "MenuWalk.h"
#include "SetlArm.h"
#include "SetlProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(SetlWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk;
  ASSERT_TRUE(walk.Ready());
  SetSetlOptions();
  InstallSetlProgram();
  TFormMain main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = walk.Options();
  options.EmptyLists = {
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Конфигурация → Просмотр отчетов"),
  };
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
  SetCurrentFirmCode(0);
  FreeAgrRights();
}

}  // namespace
