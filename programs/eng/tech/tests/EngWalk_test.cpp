// eng walked through its menus and windows on the demo rows, as a clerk would.
#include "AgrRights.h"
#include "AmbApplication.h"
#include "EngMainForm.h"
#include "EngProgram.h"
#include "EngRights.h"
#include "Firm.h"
#include "GrdArm.h"
#include "MenuWalk.h"
#include "SessionSettings.h"
#include "StartTest.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(EngWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetEngOptions();
  CheckVersionOnStart = false;
  InstallEngProgram();
  TFormMain main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started);

  amb::test::WalkOptions options;
  options.ConnInfo = conninfo;
  options.Skips = amb::test::CommonWalkSkips();
  options.EmptyLists = {
      // common references: rows come with the shared demo
      QStringLiteral("Справочники → Сотрудники"),
      QStringLiteral("Конфигурация → Настройка Excel отчетов"),
      // The viewer shows a saved report once the clerk loads one; a first start has none saved.
      QStringLiteral("Утилиты → Просмотр отчетов"),
  };
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  FreeAgrRights();
  FreeEngRights();
}

}  // namespace
