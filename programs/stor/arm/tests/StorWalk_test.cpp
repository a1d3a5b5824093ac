// stor walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "Budget.h"
#include "FormBudSel.h"
#include "GuiTest.h"
#include "FormStorMain.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"
#include "StorArm.h"
#include "StorProgram.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(StorWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetStorOptions();
  CheckVersionOnStart = false;
  InstallStorProgram();
  // The first start asks for the workplace: the demo warehouse.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormStorInit*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EPlace->SetKeyValue(Variant(QStringLiteral("36")));
    form->BtnOk->click();
  });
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

  amb::test::WalkOptions options;
  options.ConnInfo = conninfo;
  options.Skips = amb::test::CommonWalkSkips();
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
}

}  // namespace
