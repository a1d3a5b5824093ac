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

// Walked by the demo clerk buh1, a plain user of the suite (not one of its administrators), his
// group moved to the centre of the demo documents so that his lists are not empty: whatever the
// windows allow him, the server lets him do.
TEST(TillWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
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
  // What the cash orders with their budget lines and entries, and the balances by code write.
  options.Tables = {QStringLiteral("KASSORDER"), QStringLiteral("KassCBC"), QStringLiteral("KassCbcOper"), QStringLiteral("KassOst"), QStringLiteral("BUHPROV")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

}  // namespace
