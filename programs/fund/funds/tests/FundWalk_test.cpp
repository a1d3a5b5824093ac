// fund walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "FundProgram.h"
#include "GuiTest.h"
#include "FundArm.h"
#include "MenuWalk.h"
#include "Prompter.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

// Walked by the demo clerk buh1, a plain user of the suite, at the centre of the demo documents.
TEST(FundWalk, EveryMenuItemAndWindow) {
  amb::test::DemoWalk walk({}, QStringLiteral("buh1"));
  ASSERT_TRUE(walk.Ready());
  InstallFundProgram();
  TMainForm main;
  walk.Start(&main);
  ASSERT_TRUE(main.Arm->Started);

  // The demo documents name their author as a saved edit does: by the user's full name, the
  // demo administrator's, who made them.
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(DISTINCT d.UserName, ',') = MAX(u.Comm) FROM AmbDisp d"),
                             QStringLiteral("CROSS JOIN UsrList u WHERE u.UsrName = 'admin'")});
    EXPECT_TRUE(q.Fields(0)->AsBoolean());
    q.Close();
  }

  // The window menu of the frame holds its window commands.
  emit main.NMFWindows->aboutToShow();
  QStringList commands;
  for (QAction* a : main.NMFWindows->actions())
    if (a->objectName().startsWith(QLatin1String("NMdi"))) commands << a->text();
  EXPECT_EQ(commands, (QStringList{QStringLiteral("Каскадом"), QStringLiteral("Мозаика горизонтально"), QStringLiteral("Мозаика вертикально"),
                                   QStringLiteral("Свернуть все"), QStringLiteral("Закрыть текущее")}));

  amb::test::WalkOptions options = walk.Options();
  // What the expense documents with their distribution lines write.
  options.Tables = {QStringLiteral("AmbDisp"), QStringLiteral("AmbDispLst"), QStringLiteral("BUHPROV")};
  // A copied expense item keeps its original's code until the clerk gives it its own: its
  // analytics page, which needs the item stored, names the field first.
  options.Messages << amb::test::WalkMessage{QStringLiteral("Справочники → Статьи расходов → Копия → Аналитика"),
                                             QStringLiteral("Дублирование поля \"Шифр\"!")};
  amb::test::ExpectWalkPasses(&main, options);
  walk.Finish(&main);
}

// An item of the main menu that does nothing fails even when it is listed as silent; a listed
// open fault is reported apart and fails nothing; one no longer found is named mended.
TEST(FundWalk, MainMenuItemsAreNeverSilentAndOpenFaultsAreReported) {
  QMainWindow main;
  QMenu* menu = main.menuBar()->addMenu(QStringLiteral("Сервис"));
  for (const char* item : {"Пусто", "Тихо"}) menu->addAction(QString::fromUtf8(item));
  menu->addAction(QStringLiteral("Без слов"))->setObjectName(QStringLiteral("NQuiet"));
  QObject::connect(menu->addAction(QStringLiteral("Сказано")), &QAction::triggered, [] { ShowMessage(QStringLiteral("Готово")); });
  main.show();
  amb::test::WalkOptions options;
  options.Silent = {{QStringLiteral("Сервис → Тихо"), QStringLiteral("works without a word")}};
  options.Messages = {{QString(), QStringLiteral("Готово")}};
  options.OpenFaults = {{QStringLiteral("Сервис → Пусто"), QStringLiteral("opens nothing")},
                        {QStringLiteral("NQuiet"), QStringLiteral("opens nothing")},
                        {QStringLiteral("Сервис → Сказано"), QStringLiteral("opens nothing")}};
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  EXPECT_EQ(result.Failures, QStringList{QStringLiteral("Сервис → Тихо: opens nothing and says nothing")});
  EXPECT_EQ(result.OpenFaults, (QStringList{QStringLiteral("Сервис → Пусто: opens nothing and says nothing"),
                                             QStringLiteral("Сервис → Без слов: opens nothing and says nothing")}));
  EXPECT_EQ(result.Mended, QStringList{QStringLiteral("Сервис → Сказано: opens nothing")});
  EXPECT_TRUE(result.Summary().contains(QStringLiteral("mended, take it off the list: Сервис → Сказано")));
}

}  // namespace
