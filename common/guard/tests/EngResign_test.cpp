// The dialog of the re-signing keeps its answers for the next use in the same run.
#include "DateEdit.h"
#include "EngResign.h"
#include "GuiTest.h"
#include "SelectPanel.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs the re-signing dialog twice on one TResignAnswers: the first run enters a date and a
// comment and confirms, the second must open with them and is cancelled. The answers live outside
// both forms, so they outlast the first form's scope.
TEST(EngResignDialog, RemembersItsAnswers) {
  TResignAnswers answers;
  {
    TFormFltTcoHst form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Переподписать по причине"));
    EXPECT_EQ(form.BtnOk->text(), QStringLiteral("Выполнить"));
    // The handler has to be in place before Execute, which returns only once the click inside the
    // handler has ended the dialog.
    amb::test::onModal([&](QWidget*) {
      EXPECT_EQ(form.eHstDate->Date(), TDateTime::Today());
      form.eHstDate->SetDate(TDateTime::EncodeDate(2024, 5, 6));
      amb::test::typeText(form.eComm, QStringLiteral("Новые нормы УУ"));
      form.BtnOk->click();
    });
    ASSERT_TRUE(form.Execute(answers));
  }
  EXPECT_EQ(answers.Date, TDateTime::EncodeDate(2024, 5, 6));
  EXPECT_EQ(answers.Comm, QStringLiteral("Новые нормы УУ"));

  TFormFltTcoHst again;
  amb::test::onModal([&](QWidget*) {
    EXPECT_EQ(again.eHstDate->Date(), TDateTime::EncodeDate(2024, 5, 6));
    EXPECT_EQ(again.eComm->text(), QStringLiteral("Новые нормы УУ"));
    amb::test::grabPng(&again, amb::test::screensFolder() + QStringLiteral("/FormFltTcoHst.png"));
    again.BtnCancel->click();
  });
  // Cancel makes Execute return false and leaves the earlier comment in the answers.
  EXPECT_FALSE(again.Execute(answers));
  EXPECT_EQ(answers.Comm, QStringLiteral("Новые нормы УУ"));
}

}  // namespace
