// A box that no case answers fails the case at once with what it says, instead of waiting for a
// person until the test run's limit.
#include "GuiTest.h"
#include "Prompter.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

void AskOnAThrowAwayWindow() {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Окно"));
  window.show();
  AskYesNo(QStringLiteral("Этот вопрос никто не ждет"), QStringLiteral("Проверка"), true);
}

void ChooseAFileNobodyAnswers() {
  QString file;
  SelectFileName(file, QStringLiteral("Выбор файла, которого никто не ждет"), QString(), QStringLiteral("txt"),
                 QStringLiteral("Текст|*.txt"), true);
}

struct TUnansweredCase {
  const char* Name;
  void (*Show)();
  const char* Expected;  // what the failure must quote
};

TEST(UnexpectedModalTest, AWindowNoCaseAnswersFailsTheCaseWithItsTextWithinSeconds) {
  const TUnansweredCase cases[] = {
      {"question box", &AskOnAThrowAwayWindow, "Этот вопрос никто не ждет"},
      {"file chooser", &ChooseAFileNobodyAnswers, "Выбор файла, которого никто не ждет"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QElapsedTimer clock;
    clock.start();
    EXPECT_NONFATAL_FAILURE(c.Show(), c.Expected);
    EXPECT_LT(clock.elapsed(), 10000);
  }
}

}  // namespace
