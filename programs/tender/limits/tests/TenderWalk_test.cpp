// tender walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "MenuWalk.h"
#include "ReferenceCaches.h"
#include "ScriptedPrompter.h"
#include "TenderMainForm.h"
#include "TenderProgram.h"
#include "ZakArm.h"

#include <gtest/gtest.h>

namespace {

TEST(TenderWalk, EveryMenuItemAndWindow) {
  amb::test::ResetReferenceCaches();
  // The program's label, as the executable "tender" has it: its report definitions are found by it.
  // Walked by the demo clerk buh1, a plain user of the suite, at the centre of the demo procurements.
  amb::test::DemoWalk walk("\n[boot]\nCurArmLabel=tender\n", QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  SetTenderOptions();
  InstallTenderProgram();
  amb::test::ScriptedPrompter prompter;
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();

  amb::test::WalkOptions options = walk.Options();
  // What the purchases with their lines and claims, the plans, the limits with their distribution and
  // the analysis settings write.
  options.Tables = {QStringLiteral("ZakHdr"), QStringLiteral("ZakLst"), QStringLiteral("ZakClaim"),
                    QStringLiteral("ZakClaimLst"), QStringLiteral("ZakDopHdr"), QStringLiteral("ZakByCont"),
                    QStringLiteral("ZakPlanHdr"), QStringLiteral("ZakLimit"), QStringLiteral("ZakLimDistr"),
                    QStringLiteral("ZakAnLimCfg"), QStringLiteral("ZakAnLimCfgLst"), QStringLiteral("ZakCbcNoZak")};
  // tender has no settings dialog of its own: the item saves the sections' settings and says so.
  options.Messages << amb::test::WalkMessage{QString(), QStringLiteral("Настройки программы сохранены.")};
  // Moving the marked КБК and КОСГУ into or out of the purchases asks first.
  for (const char* text : {"Убрать отмеченные КБК,КОСГУ из закупки?", "Добавить отмеченные КБК,КОСГУ в закупки?"})
    options.Messages << amb::test::WalkMessage{QString(), QString::fromUtf8(text)};
  // A new purchase takes its lines once its head names its kind: the clerk chooses the demo one.
  options.Answers << amb::test::WalkAnswer{QStringLiteral("Закупки → Добавить"), [](QWidget* Window) {
                       if (auto* type = Window->findChild<TAmbFldRefLookup*>(QStringLiteral("ETypeCode")); type && type->isVisible())
                         type->SetKeyValue(Variant(2));
                     }};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
  amb::test::ResetReferenceCaches();
}

}  // namespace
