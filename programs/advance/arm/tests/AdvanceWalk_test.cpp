// advance walked through its menus and windows on the demo rows, as a clerk would.
#include "AdvanceMainForm.h"
#include "AdvanceProgram.h"
#include "AmbApplication.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "RspArm.h"

#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite: whatever the windows allow him, the
// server lets him do.
TEST(AdvanceWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  SetAdvanceOptions();
  InstallAdvanceProgram();
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options = walk.Options();
  // What the reports, their documents and cards, the balances and the cash orders write.
  options.Tables = {QStringLiteral("RspMission"), QStringLiteral("RSPDOC"),    QStringLiteral("RSPCARD"),
                    QStringLiteral("KassCBC"),    QStringLiteral("KassOst"),   QStringLiteral("KASSORDER"),
                    QStringLiteral("BUHPROV"),    QStringLiteral("RspTmpVedHdr"), QStringLiteral("RspTmpVedCol")};
  // A copied balance repeats its employee, КБК and date, which the list holds once.
  options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8("Остаток для такого сотрудника и КБК и даты уже")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
