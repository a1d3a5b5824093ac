#include "MessageForm.h"

#include "AmbApplication.h"
#include "GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

struct ProgressWindow {
  explicit ProgressWindow(int max) { ShowProgressForm(max); }
  ~ProgressWindow() { CloseProgressForm(); }
};

}  // namespace

// Long loops wrap the bar round: the position is the minimum plus |Value| modulo the range.
TEST(MessageForm, ProgressWrapsByModulo) {
  struct Row {
    int Min;
    int Max;
    int Value;
    int Position;
  };
  const Row rows[] = {{0, 100, 250, 50}, {0, 100, 99, 99}, {0, 100, 100, 0}, {0, 100, -250, 50},
                      {10, 20, 25, 15},  {5, 5, 5, 5},     {0, 100, 0, 0}};
  ProgressWindow window(100);
  ASSERT_NE(MessageForm, nullptr);
  for (const Row& row : rows) {
    MessageForm->Gauge->setRange(row.Min, row.Max);
    MessageForm->SetProgress(row.Value);
    EXPECT_EQ(MessageForm->Gauge->value(), row.Position) << row.Min << ".." << row.Max << " at " << row.Value;
    EXPECT_EQ(MessageForm->Steps, row.Value);
  }
}

// "Отмена", Enter on it and Alt+F4 hide the window and set Broken; without CanBreak the window
// stays; showing it again clears Broken.
TEST(MessageForm, CancelSetsBroken) {
  struct Row {
    const char* Name;
    std::function<void(TMessageForm*)> Cancel;
  };
  const Row rows[] = {
      {"button", [](TMessageForm* f) { f->BtnBreak->click(); }},
      {"Enter", [](TMessageForm* f) { QTest::keyClick(f->BtnBreak, Qt::Key_Return); }},
      {"Alt+F4", [](TMessageForm* f) { QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier); }},
  };
  for (const Row& row : rows) {
    ProgressWindow window(10);
    TMessageForm* form = MessageForm;
    form->CanBreak = false;
    row.Cancel(form);
    EXPECT_TRUE(form->isVisible()) << row.Name;
    EXPECT_FALSE(form->Broken) << row.Name;
    form->CanBreak = true;
    row.Cancel(form);
    EXPECT_FALSE(form->isVisible()) << row.Name;
    EXPECT_TRUE(form->Broken) << row.Name;
    form->show();
    EXPECT_FALSE(form->Broken) << row.Name;
  }
}

// The window carries the main window's caption and the labels' texts; the wait cursor lasts
// until the window is closed; closing twice does no harm. A grab is kept for a person to see.
TEST(MessageForm, ShowAndClose) {
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("Платежные документы"));
  TAmbApplication::SetMainForm(&main);
  {
    ProgressWindow window(100);
    TMessageForm* form = MessageForm;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Платежные документы"));
    EXPECT_EQ(form->LProcess->text(), QStringLiteral("Идет процесс обработки данных"));
    EXPECT_EQ(form->LBreak->text(), QStringLiteral("(Для отмены - нажмите Enter или Alt+F4)"));
    EXPECT_EQ(form->BtnBreak->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(form->Gauge->maximum(), 100);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    const int margin = form->width() / 50;
    EXPECT_EQ(form->Gauge->x(), margin);
    EXPECT_EQ(form->Gauge->width(), form->width() - 2 * margin);
    EXPECT_EQ(form->BtnBreak->x() + form->BtnBreak->width() / 2, form->width() / 2);
    form->SetProgress(250);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/progress-window.png")));
  }
  TAmbApplication::SetMainForm(nullptr);
  EXPECT_EQ(MessageForm, nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  CloseProgressForm();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MessageForm, GaugeValues) {
  TAmbGauge gauge;
  SetGaugeValue(&gauge, 0, 10);
  SetGaugeValue(&gauge, 1, 90);
  SetGaugeValue(&gauge, 7, 40);
  EXPECT_EQ(GetGaugeValue(&gauge, 0), 10);
  EXPECT_EQ(GetGaugeValue(&gauge, 1), 90);
  EXPECT_EQ(GetGaugeValue(&gauge, 2), 40);
}
