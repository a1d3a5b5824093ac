// payxchg walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "PayxchgArm.h"
#include "PayxchgProgram.h"
#include "GuiTest.h"
#include "MenuWalk.h"

#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite: whatever the windows allow him, the
// server lets him do.
TEST(PayxchgWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  InstallPayxchgProgram();
  TMain main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = walk.Options();
  // What the registries with their lines and the transfer registries with theirs write.
  options.Tables = {QStringLiteral("flSaldoSmsHdr"), QStringLiteral("flSaldoSmsLst"), QStringLiteral("flCbTpHdr"), QStringLiteral("flCbTpLst")};
  // The demo configuration names no export folder.
  options.Messages << amb::test::WalkMessage{QString(), QStringLiteral("В конфигурации не определена \"Папка экспорта в Сбербанк\"")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
