// The walk's caption check on a window of its own: a word of Latin and Cyrillic letters in a
// menu item fails the walk by the item's path.
#include "GuiTest.h"
#include "MenuWalk.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

TEST(WalkCaptions, MixedScriptWords) {
  const struct {
    const char* Text;
    const char* Word;
  } cases[] = {{"ОКAТО", "ОКAТО"},  // the third letter Latin
               {"ОКАТО", ""},
               {"Excel отчеты", ""},
               {"Печать (Ctrl+P)", ""},
               {"Счет № 12 от 31.12.2013г.", ""},
               {"ИНН/КПП 7702000002", ""},
               {"Справка по форме 0504833 и Сведения по фoрме", "фoрме"},  // a Latin o
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(amb::test::MixedScriptWord(U(c.Text)), U(c.Word)) << c.Text;
}

TEST(WalkCaptions, AMenuItemOfMixedLettersFailsTheWalk) {
  QMainWindow main;
  QMenu* menu = main.menuBar()->addMenu(U("Отчеты"));
  QAction* item = menu->addAction(U("Код ОКAТО"));
  item->setObjectName(QStringLiteral("nOkato"));
  QObject::connect(item, &QAction::triggered, &main, [&main] { main.statusBar(); });
  amb::test::WalkOptions options;
  options.Silent << amb::test::WalkSkip{U("Отчеты → Код ОКAТО"), U("проверка подписи")};
  main.show();
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  // The item also says nothing, which is a failure of its own; the caption's is the one looked for.
  const QStringList mixed = result.Failures.filter(U("«ОКAТО» mixes Latin and Cyrillic letters"));
  ASSERT_EQ(mixed.size(), 1) << result.Failures.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(mixed[0].startsWith(U("Отчеты → Код ОКAТО"))) << mixed[0].toStdString();
}

}  // namespace
