// Popups, the message monitor and the composer, driven as the clerk uses them.
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSpy.h"
#include "AmbSqlIniFile.h"
#include "FormMessageMon.h"
#include "FormPopupMessage.h"
#include "GuiTest.h"
#include "MesSection.h"
#include "MessageThread.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Only visible top-level windows are collected, so a hidden popup is left out, and so is one
// embedded in an MDI area. The list is a copy, which lets callers delete popups while they loop
// over it.
QList<TFormPopupMessage*> Popups() {
  QList<TFormPopupMessage*> list;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TFormPopupMessage*>(w); p && p->isVisible()) list << p;
  return list;
}

class PopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both settings files are opened before Ini() empties the two sections that hold the show
    // mode, the remembered subjects and the remembered texts; leftovers there would change the
    // lists the tests expect.
    ASSERT_TRUE(OpenSettingsStore(FDir.path()));
    OpenUserSettingsFile();
    Ini()->EraseSection(QStringLiteral("PopupMessage"));
    Ini()->EraseSection(QStringLiteral("FormPopupMessage_EMess"));
    MessageList()->Clear();
    MessageList()->CanSkipPopups = false;
    TMessageThread::Deliver = DeliverInstantMessage;
  }
  // The windows go before the list they show, because the monitor's CurrentItem points into
  // MessageList(). MonitorOpen is reset by hand: left true, it would send the next test's message
  // to the monitor instead of a popup.
  void TearDown() override {
    for (TFormPopupMessage* p : Popups()) delete p;
    delete MessageMonitor();
    MonitorOpen = false;
    TMessageThread::Deliver = nullptr;
    MessageList()->Clear();
    FreeSettingsStore();
  }
  static TAmbIniFile* Ini() { return UserSettingsFile(); }
  static TMessageItem* Add(const QString& Subject, const QString& Text, TDateTime Date) {
    MessageList()->AddMessage(QStringLiteral("Иванов"), QStringLiteral("Бухгалтерия"), Date, Subject, Text);
    return MessageList()->GetItem(MessageList()->Count() - 1);
  }
  // A composer as the users window opens it, shown, with subject and text typed in.
  static std::unique_ptr<TFormPopupMessage> Compose(const QString& Subject, const QString& Text) {
    // The caller owns the window. As a local of the test body it is gone before TearDown deletes
    // what Popups() still finds, so no composer is deleted twice.
    auto c = std::make_unique<TFormPopupMessage>();
    c->BtnSave->show();
    c->BtnLoad->show();
    c->show();
    // The subject last sent is kept in the settings, so the field is emptied first; typed keys
    // would otherwise mix with any text already there.
    c->eSubj->setEditText(QString());
    amb::test::typeText(c->eSubj->lineEdit(), Subject);
    c->eMess->clear();
    amb::test::typeText(c->eMess, Text);
    return c;
  }
  QTemporaryDir FDir;
};

// Two workstations: a message sent by one pops up at the other.
TEST_F(PopupTest, AMessageFromAnotherWorkstationPopsUp) {
  auto a = amb::test::ConnectOnTest(QStringLiteral("PopA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("PopB"), QStringLiteral("amb_t_user1"));
  TMesSection sb;
  sb.SetDatabase(b.get());
  ASSERT_TRUE(sb.Open());
  ASSERT_NE(sb.Listener(), nullptr);
  TAmbQuery q;
  q.SetDatabaseName(a->DatabaseName);
  // The message text holds a colon in "17:00"; parameter checking is off so that ":00" is not
  // taken for a query parameter.
  q.SetParamCheck(false);
  q.SQL().Assign({QStringLiteral("SELECT AmbSendMessage(") + SqlStrLiteral(sb.Listener()->WaitID()) +
                  QStringLiteral(", ") + QString::number(a->GetUserCode()) + QStringLiteral(", 'Бухгалтерия', 'Закрытие месяца', 'Прошу закончить проводки до 17:00.')")});
  q.Open();
  q.Close();
  // The message arrives asynchronously, so events are pumped until a popup shows or 5 seconds have
  // passed. The size check after the loop stops the test on a timeout, before front() touches an
  // empty list.
  QElapsedTimer t;
  t.start();
  while (Popups().isEmpty() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(Popups().size(), 1);
  TFormPopupMessage* popup = Popups().front();
  EXPECT_EQ(popup->lSubj->text(), QStringLiteral("Закрытие месяца"));
  EXPECT_EQ(popup->LArm->text(), QStringLiteral("Бухгалтерия"));
  EXPECT_EQ(popup->eMess->toPlainText(), QStringLiteral("Прошу закончить проводки до 17:00."));
  EXPECT_TRUE(popup->eMess->isReadOnly());
  EXPECT_FALSE(popup->BtnOk->isVisible());
  // Showing the popup is enough to mark the message read; no click is needed.
  EXPECT_TRUE(MessageList()->GetItem(0)->Read);
  amb::test::grabPng(popup, amb::test::screensFolder() + QStringLiteral("/FormPopupMessage.png"));
  QTest::mouseClick(popup->BtnCancel, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(Popups().isEmpty());
  sb.Close();
}

// Mode 2 belongs to users with the right to skip popups; without it the message pops up.
TEST_F(PopupTest, StoredModeTwoWithoutTheRightPopsUpAsUsual) {
  Ini()->WriteString(QStringLiteral("PopupMessage"), QStringLiteral("ShowType"), QStringLiteral("2"));
  // Without the right, stored mode 2 is read back as 0, one popup opens and it offers two show
  // modes. With the right, mode 2 holds, nothing pops up and the monitor offers nShowNone.
  struct Case {
    bool Right;
    int Mode, Popups, Choices;
    bool NoneOffered;
  } cases[] = {{false, 0, 1, 2, false}, {true, 2, 0, 3, true}};
  for (const Case& c : cases) {
    MessageList()->CanSkipPopups = c.Right;
    EXPECT_EQ(GetPopupShowType(), c.Mode) << c.Right;
    DeliverInstantMessage(QStringLiteral("Иванов"), QStringLiteral("Бух"), QStringLiteral("Тема"), TDateTime::Now(), QStringLiteral("Текст"));
    QApplication::processEvents();
    EXPECT_EQ(Popups().size(), c.Popups) << c.Right;
    if (!c.Right) {
      EXPECT_EQ(Popups().front()->eShowType->count(), c.Choices);
    }
    // The tray lights for the unread message while popups are off.
    EXPECT_EQ(MessageMonitor()->TrayActive(), c.Right) << c.Right;
    MessageMonitor()->show();
    EXPECT_EQ(MessageMonitor()->nShowNone->isVisible(), c.NoneOffered) << c.Right;
    MessageMonitor()->hide();
    // The popup of the first case must be gone before the second case expects to count zero.
    for (TFormPopupMessage* p : Popups()) delete p;
  }
}

TEST_F(PopupTest, MonitorListsTheMessagesAndSavesThemAsWindows1251Text) {
  const TDateTime d1 = TDateTime::Combine(TDateTime::EncodeDate(2026, 3, 5), TDateTime::EncodeTime(9, 15, 0, 0));
  const TDateTime d2 = TDateTime::Combine(TDateTime::EncodeDate(2026, 3, 5), TDateTime::EncodeTime(14, 2, 7, 0));
  Add(QStringLiteral("Закрытие месяца"), QStringLiteral("Прошу закончить проводки до 17:00."), d1);
  Add(QStringLiteral("Касса"), QStringLiteral("Остаток сверен, замечаний нет."), d2);
  ToggleMessageMonitor();
  TFormMessageMon* mon = MessageMonitor();
  ASSERT_TRUE(MonitorOpen);
  ASSERT_EQ(mon->lView->topLevelItemCount(), 2);
  // Column 0 is a number counted from 1, so the second row shows 2; column 5 is the time with
  // seconds.
  EXPECT_EQ(mon->lView->topLevelItem(1)->text(0), QStringLiteral("2"));
  EXPECT_EQ(mon->lView->topLevelItem(1)->text(5), QStringLiteral("14:02:07"));
  EXPECT_EQ(mon->CurrentItem, MessageList()->GetItem(1));
  // A message that arrives while the monitor is open goes to it, with no popup.
  DeliverInstantMessage(QStringLiteral("Петров"), QStringLiteral("Касса"), QStringLiteral("Третье"), d2, QStringLiteral("Ещё"));
  EXPECT_EQ(mon->lView->topLevelItemCount(), 3);
  EXPECT_TRUE(Popups().isEmpty());
  amb::test::grabPng(mon, amb::test::screensFolder() + QStringLiteral("/FormMessageMon.png"));
  // takeTopLevelItem hands the row over to the caller, hence the delete. With the third row gone,
  // the saved file is expected to hold just the first two messages.
  delete mon->lView->takeTopLevelItem(2);

  amb::test::ScriptedPrompter prompter;
  const QString file = FDir.filePath(QStringLiteral("all.txt"));
  prompter.AnswerFile(file);
  mon->nSaveAll->trigger();
  EXPECT_EQ(prompter.Asked().value(0).Text, QStringLiteral("Сохранение сообщений"));
  QFile got(file), golden(QStringLiteral(AMB_SOURCE_DIR "/programs/chiefacc/messaging/tests/golden/MessagesAll.txt"));
  // Neither file is opened with the Text flag, so line ends are not translated and the comparison
  // covers the encoding and the CR LF pairs as well as the words.
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray bytes = got.readAll();
  EXPECT_EQ(bytes, golden.readAll());
  // Two messages of eight lines, each after an empty line.
  EXPECT_EQ(bytes.count("\r\n"), 18);
  EXPECT_EQ(mon->SaveDir, FDir.path());
}

TEST_F(PopupTest, TheThirtyThirdSubjectPushesTheOldestOut) {
  // Each pass uses a new composer, so the subject list has to travel from one to the next through
  // the settings. Pass 32 fills it; pass 33 puts "Тема 33" in front and drops "Тема 1", leaving
  // "Тема 2" last.
  for (int i = 1; i <= 33; ++i) {
    auto c = Compose(QStringLiteral("Тема ") + QString::number(i), QStringLiteral("Текст"));
    QTest::mouseClick(c->BtnOk, Qt::LeftButton);
    EXPECT_EQ(c->ModalResult(), mrOk) << i;
  }
  const QStringList subjects = Ini()->ReadString(QStringLiteral("PopupMessage"), QStringLiteral("Subjects"), QString()).split(QLatin1Char(';'));
  ASSERT_EQ(subjects.size(), 32);
  EXPECT_EQ(subjects.first(), QStringLiteral("Тема 33"));
  EXPECT_EQ(subjects.last(), QStringLiteral("Тема 2"));
  EXPECT_EQ(Ini()->ReadString(QStringLiteral("PopupMessage"), QStringLiteral("Subject"), QString()), QStringLiteral("Тема 33"));
  // Sent again, a subject moves to the top instead of coming twice.
  auto c = Compose(QStringLiteral("Тема 10"), QStringLiteral("Текст"));
  QTest::mouseClick(c->BtnOk, Qt::LeftButton);
  const QStringList again = Ini()->ReadString(QStringLiteral("PopupMessage"), QStringLiteral("Subjects"), QString()).split(QLatin1Char(';'));
  EXPECT_EQ(again.size(), 32);
  EXPECT_EQ(again.first(), QStringLiteral("Тема 10"));
  EXPECT_EQ(again.count(QStringLiteral("Тема 10")), 1);
}

TEST_F(PopupTest, ComposerRefusesTooLongAndAsksAboutIncompleteMessages) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The text is one character over the limit of 2000. The queued IDOK only acknowledges the
  // notice, and the message stays unsent.
  auto c = Compose(QStringLiteral("Тема"), QString(2001, QLatin1Char('x')));
  QTest::mouseClick(c->BtnOk, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Текст не должен превышать 2000 символов")});
  EXPECT_NE(c->ModalResult(), mrOk);
  // Clear() forgets the first notice, so Texts() below holds only the question about the empty
  // text.
  prompter.Clear();
  prompter.AnswerNo();
  auto empty = Compose(QStringLiteral("Тема"), QString());
  QTest::mouseClick(empty->BtnOk, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сообщение заполненно не полностью. Отправить как есть?")});
  EXPECT_NE(empty->ModalResult(), mrOk);
}

TEST_F(PopupTest, ARememberedTextSavedAgainInOtherCaseMovesToKeyZero) {
  // The third text equals the first except for case. It gets no entry of its own: the new spelling
  // replaces the old one at key 0 and the second text stands at key 1.
  for (const char* text : {"Первый текст", "Второй текст", "ПЕРВЫЙ ТЕКСТ"}) {
    auto c = Compose(QStringLiteral("Тема"), QString::fromUtf8(text));
    QTest::mouseClick(c->BtnSave, Qt::LeftButton);
  }
  QStringList lines;
  Ini()->ReadSectionValues(QStringLiteral("FormPopupMessage_EMess"), lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("0=ПЕРВЫЙ ТЕКСТ"), QStringLiteral("1=Второй текст")}));
  // The picker offers them in that order; the chosen one goes into the text.
  auto c = Compose(QStringLiteral("Тема"), QString());
  // The handler is set before the click, because BtnLoad opens the picker modally and the click
  // returns only once it has closed. A failed ASSERT inside leaves the lambda, not the test.
  amb::test::onModal([](QWidget* Window) {
    auto* picker = qobject_cast<TFormPopupMessage_GridMess*>(Window);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->List->count(), 2);
    picker->List->setCurrentRow(1);
    QTest::mouseClick(picker->BtnSelect, Qt::LeftButton);
  });
  QTest::mouseClick(c->BtnLoad, Qt::LeftButton);
  EXPECT_EQ(c->eMess->toPlainText(), QStringLiteral("Второй текст"));
}

// A long remembered text shows cut to 255 characters and is written back cut once the list changed.
TEST_F(PopupTest, ALongRememberedTextIsCutInThePicker) {
  // Cyrillic letters show that the cut at 255 counts characters: in UTF-8 these 300 would take 600
  // bytes.
  const QString longText(300, QChar(0x0416));
  Ini()->WriteString(QStringLiteral("FormPopupMessage_EMess"), QStringLiteral("0"), longText);
  // This second entry is there to be deleted in the picker, which is the change that makes the
  // list, with the cut text, go back to the settings.
  Ini()->WriteString(QStringLiteral("FormPopupMessage_EMess"), QStringLiteral("1"), QStringLiteral("Удалить меня"));
  auto c = Compose(QStringLiteral("Тема"), QString());
  amb::test::onModal([](QWidget* Window) {
    auto* picker = qobject_cast<TFormPopupMessage_GridMess*>(Window);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->List->item(0)->text().size(), 255);
    picker->List->setCurrentRow(1);
    QTest::mouseClick(picker->BtnDelete, Qt::LeftButton);
    picker->List->setCurrentRow(0);
    QTest::mouseClick(picker->BtnSelect, Qt::LeftButton);
  });
  QTest::mouseClick(c->BtnLoad, Qt::LeftButton);
  EXPECT_EQ(c->eMess->toPlainText().size(), 255);
  QStringList lines;
  Ini()->ReadSectionValues(QStringLiteral("FormPopupMessage_EMess"), lines);
  EXPECT_EQ(lines, QStringList{QStringLiteral("0=") + longText.left(255)});
}

// Mode 0 under a main window with an MDI area: the popup is one of its children.
TEST_F(PopupTest, AnMdiMainWindowTakesThePopupAsAChild) {
  QWidget main;
  auto* area = new QMdiArea(&main);
  QWidget* previous = TAmbApplication::MainForm();
  TAmbApplication::SetMainForm(&main);
  main.show();
  DeliverInstantMessage(QStringLiteral("Иванов"), QStringLiteral("Бух"), QStringLiteral("Тема"), TDateTime::Now(), QStringLiteral("Текст"));
  // Restored right after the delivery, before an ASSERT can leave the test; otherwise the
  // application would keep a pointer to the local main after its destruction.
  TAmbApplication::SetMainForm(previous);
  ASSERT_EQ(area->subWindowList().size(), 1);
  // Inside an MDI area the form is wrapped in a QMdiSubWindow, so it is reached through the area;
  // Popups() sees only top-level windows.
  auto* popup = qobject_cast<TFormPopupMessage*>(area->subWindowList().front()->widget());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsMdiChild());
  EXPECT_TRUE(area->subWindowList().front()->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Alt+C offers "Message Monitor" among the object inspectors; choosing it shows the monitor.
TEST_F(PopupTest, AltCOffersTheMessageMonitor) {
  // The second call must not add a second entry, which the check for exactly one entry under the C
  // key proves.
  RegisterMonitorInspector();
  RegisterMonitorInspector();
  QList<TSpyEntry> entries;
  TAmbSpy* found = nullptr;
  for (TAmbSpy* spy : SpyList()->Spies())
    if (spy->Keys.count(Qt::Key_C)) {
      QList<TSpyEntry> list;
      spy->GetEntries(Qt::Key_C, list);
      for (const TSpyEntry& e : list)
        if (e.Caption == QStringLiteral("Message Monitor")) found = spy;
      entries << list;
    }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(entries.size(), 1);
  found->ShowEntry(nullptr);
  EXPECT_TRUE(MonitorOpen);
  EXPECT_TRUE(MessageMonitor()->isVisible());
}

}  // namespace
