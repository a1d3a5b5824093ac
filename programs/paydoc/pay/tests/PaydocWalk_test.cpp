// paydoc walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbFldRefLookup.h"
#include "BankArm.h"
#include "FormIniBord.h"
#include "GuiTest.h"
#include "MainForm.h"
#include "MenuWalk.h"
#include "PaydocProgram.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(PaydocWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  InstallPaydocProgram();
  // The first start asks for the settings of the bank section: the demo settlement account.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBord*>(Window);
    ASSERT_NE(form, nullptr) << Window->windowTitle().toStdString();
    form->EAccount->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  TMainForm main;
  CheckVersionOnStart = false;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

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
