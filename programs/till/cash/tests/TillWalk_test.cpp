// till walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "Budget.h"
#include "FormBudSel.h"
#include "KassaArm.h"
#include "MainForm.h"
#include "TillProgram.h"
#include "GuiTest.h"
#include "MenuWalk.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(TillWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk;
  ASSERT_TRUE(walk.Ready());
  SetTillOptions();
  InstallTillProgram();
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);
  // The cashier chooses the budget first: new orders are made in it.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormBudSel*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    form->EBudCode->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  main.NBudCode->trigger();
  QApplication::processEvents();
  ASSERT_EQ(CurrentBudCode(), 1);

  amb::test::WalkOptions options = walk.Options();
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
