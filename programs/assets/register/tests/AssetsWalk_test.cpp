// assets walked through its menus and windows on the demo rows, as a clerk would.
#include "AssetsArm.h"
#include "AssetsProgram.h"
#include "AssetsSettings.h"
#include "AmbFldRefLookup.h"
#include "Budget.h"
#include "FormBudSel.h"
#include "FormMain.h"
#include "GuiTest.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(AssetsWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  // The program's label, as the executable "assets" has it: its report definitions are found by it.
  const QString conninfo = amb::test::PrepareDemoStart("\n[boot]\nCurArmLabel=assets\n");
  ASSERT_FALSE(conninfo.isEmpty());
  SetAssetsOptions();
  CheckVersionOnStart = false;
  InstallAssetsProgram();
  // The first start asks for the workplace: the demo one of the asset register.
  ChooseWorkplaceHook = [](QString& Place) {
    Place = QStringLiteral("04");
    return true;
  };
  TFormMain main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);
  // A new clerk chooses the budget he works in first: new cards are made in it.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormBudSel*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EBudCode->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  main.nBudget->trigger();
  QApplication::processEvents();
  ASSERT_EQ(CurrentBudCode(), 1);

  amb::test::WalkOptions options = amb::test::DemoWalkOptions(conninfo);
  amb::test::ExpectWalkPasses(&main, options);
  main.close();
  QApplication::processEvents();
  ChooseWorkplaceHook = nullptr;
  amb::test::ResetStartState();
}

}  // namespace
