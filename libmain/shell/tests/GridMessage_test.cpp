#include "GridMessage.h"

#include "AmbError.h"
#include "GuiTest.h"
#include "ShellTestFiles.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

int OpenLogWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TGridMessage*>(w)) ++n;
  return n;
}

class GridMessageTest : public ShellFilesTest {
protected:
  void TearDown() override {
    TGridMessage::FreeLog();
    ShellFilesTest::TearDown();
  }
};

}  // namespace

// Lines come newest first; each earlier line carries the time it took; a grab of a log with
// three lines is kept for a person to see.
TEST_F(GridMessageTest, LinesNewestFirstWithTimes) {
  TGridMessage* log = TGridMessage::Start(QStringLiteral("Загрузка выписки"), true, false, false);
  EXPECT_EQ(log, GridMessage);
  EXPECT_EQ(log->windowTitle(), QStringLiteral("Загрузка выписки"));
  TGridMessage::AddLine(QStringLiteral("Чтение файла выписки"));
  TGridMessage::AddLine(QStringLiteral("Проверка счетов получателей"));
  TGridMessage::AddLine(QStringLiteral("Запись платежных документов: 128"));
  const QStringList lines = log->EMess->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Запись платежных документов: 128"));
  const QRegularExpression timed(QStringLiteral("^\\d+:\\d\\d:\\d\\d (.*)$"));
  EXPECT_EQ(timed.match(lines[1]).captured(1), QStringLiteral("Проверка счетов получателей"));
  EXPECT_EQ(timed.match(lines[2]).captured(1), QStringLiteral("Чтение файла выписки"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0:00:00 ")));
  EXPECT_TRUE(log->PBtn->isVisible());
  EXPECT_EQ(log->EClose->text(), QStringLiteral("По завершении закрывать"));
  EXPECT_TRUE(amb::test::grabPng(log, amb::test::screensFolder() + QStringLiteral("/grid-message.png")));
}

// AddLine without a log starts one; after "Отмена" the next AddLine raises "Процесс прерван"
// and no log window is left; the check box was stored on the way.
TEST_F(GridMessageTest, CancelRaisesOnNextLine) {
  TGridMessage::AddLine(QStringLiteral("Первая строка"));
  ASSERT_NE(GridMessage, nullptr);
  EXPECT_TRUE(GridMessage->isVisible());
  EXPECT_TRUE(GridMessage->windowFlags() & Qt::WindowStaysOnTopHint);
  GridMessage->EClose->setChecked(false);
  GridMessage->BtnBreak->click();
  EXPECT_FALSE(GridMessage->isVisible());
  try {
    TGridMessage::AddLine(QStringLiteral("Вторая строка"));
    ADD_FAILURE() << "no exception";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Процесс прерван"));
  }
  EXPECT_EQ(GridMessage, nullptr);
  EXPECT_EQ(OpenLogWindows(), 0);
  EXPECT_EQ(Store->ReadString(QStringLiteral("TGridMessage"), QStringLiteral("Close"), QString()), QStringLiteral("0"));
  // The stored choice is the next log's default.
  TGridMessage::Start(QString(), true, true, false);
  EXPECT_FALSE(GridMessage->EClose->isChecked());
}

// A log that cannot be broken refuses to close and hides its button panel.
TEST_F(GridMessageTest, WithoutBreakTheLogStays) {
  TGridMessage* log = TGridMessage::Start(QString(), false, true, false);
  EXPECT_FALSE(log->PBtn->isVisible());
  EXPECT_FALSE(log->LBreak->isVisible());
  log->close();
  EXPECT_TRUE(log->isVisible());
  EXPECT_FALSE(log->Broken);
}

// Finish: with "По завершении закрывать" the log goes at once; without it the log waits in a
// modal window whose button reads "Закрыть", and goes when that is pressed.
TEST_F(GridMessageTest, Finish) {
  TGridMessage::Start(QString(), true, true, false);
  GridMessage->EClose->setChecked(true);
  TGridMessage::Finish();
  EXPECT_EQ(GridMessage, nullptr);
  EXPECT_EQ(OpenLogWindows(), 0);

  TGridMessage::Start(QString(), false, false, true);
  TGridMessage::AddLine(QStringLiteral("Готово"));
  QString buttonText;
  bool modal = false;
  amb::test::onModal([&](QWidget*) {
    buttonText = GridMessage->BtnBreak->text();
    modal = GridMessage->InModal() && GridMessage->PBtn->isVisible();
    GridMessage->BtnBreak->click();
  });
  TGridMessage::Finish();
  EXPECT_EQ(buttonText, QStringLiteral("Закрыть"));
  EXPECT_TRUE(modal);
  EXPECT_EQ(GridMessage, nullptr);
  EXPECT_EQ(OpenLogWindows(), 0);
  TGridMessage::Finish();  // no log: nothing
}

// TimePerLine measures each line from the one before it.
TEST_F(GridMessageTest, TimePerLine) {
  TGridMessage* log = TGridMessage::Start(QString(), true, true, false);
  log->TimePerLine = true;
  TGridMessage::AddLine(QStringLiteral("a"));
  QThread::msleep(1100);
  TGridMessage::AddLine(QStringLiteral("b"));
  TGridMessage::AddLine(QStringLiteral("c"));
  const QStringList lines = log->EMess->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1], QStringLiteral("0:00:00 b"));
  EXPECT_EQ(lines[2], QStringLiteral("0:00:01 a"));
}
