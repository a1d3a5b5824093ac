// The mailbox on the test database, driven as a clerk: folders and their counts, the folder
// lists with their markers and rules, the message window's answers, receipts and print.
#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormMessageList.h"
#include "FormPlMessage.h"
#include "GridPlMessage.h"
#include "GuiTest.h"
#include "MesSection.h"
#include "MessageThread.h"
#include "PgConnection.h"
#include "PlMessageRec.h"
#include "RecArmSection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The correspondent in these tests, the user Петров whom SetUp puts in the list. Messages from him
// on the computer "far" are incoming ones for the test login.
const int kOther = 911;

// Admin writes rows and reads results by plain SQL, while the mailbox works through the current
// database, so a test can change data without the window knowing. The session, the section and
// usually the mailbox window live through the whole suite; the messages, the read log and the
// static switches are set afresh for each case. A case that changes a filter of the shared window
// must therefore put it back itself.
class MailWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::KeepDatabaseThroughSuite();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The test's own login is a user of the list, as a clerk's is.
    Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (911,'Петров','П'), (912,'Иванов','И'),"
                               " (910,'amb_t_admin','Админ') ON CONFLICT DO NOTHING"));
    // Both tables start empty because the tests compare whole folder counts and whole-table
    // totals.
    Admin->Exec(QStringLiteral("DELETE FROM PlMessagesLog; DELETE FROM PlMessages"));
    TMessageThread::Deliver = nullptr;
    // One session for the suite: the mailbox and the section live from its first case to its end.
    if (!Arm) {
      // Runs for the first case only; later ones find Arm set and use the same open section.
      amb::test::OpenCurrentOnTest();
      Arm = new TCustomArm();
      Arm->SetAsCurrent();
      Section = static_cast<TMesSection*>(Arm->AddSection(ArmSectionClass<TMesSection>(), QStringLiteral("MesSection")));
      Section->SetDatabase(CurrentDatabase());
      ASSERT_TRUE(Section->Open());
    }
    // Read from the session and not taken to be 910: the insert above is skipped when it conflicts
    // with a user already in the list.
    Me = CurrentUserCode();
    // These are statics, and the notification test turns asking on; without the reset the cases
    // after it would be prompted.
    TMesSection::AskBeforeShowing = false;
    TMesSection::AutoShowUnread = true;
    // The section reaches the mailbox window through these two hooks, so a notification handled by
    // it opens the real window.
    TMesSection::OpenMessageList = [](const QString& Q) { return ::OpenMessageList(Q); };
    TMesSection::ShowNewMessages = [] { return ::ShowNewMessages(); };
  }
  void TearDown() override {
    // The hook set by a test captures that test's local variables by reference and must not be
    // called after the test has returned.
    TGridPlMessage::ViewHook = nullptr;
    // Instance(false) gives the existing window or null and makes none. The window is hidden and
    // not deleted, so its filters stay for the next case.
    if (TFormMessageList* w = TFormMessageList::Instance(false)) w->hide();
    QApplication::processEvents();
  }
  // The session ends with the suite: its listener would hear the database renewed away under it
  // and report the lost connection in a later suite's window.
  static void TearDownTestSuite() {
    // The window goes before the session it shows. It may be absent, as after the MDI test, and
    // deleting null does nothing. Section is only forgotten, since it was added through Arm.
    delete TFormMessageList::Instance(false);
    delete Arm;
    Arm = nullptr;
    Section = nullptr;
    QApplication::processEvents();
  }
  // A message from Src on SrcComp to Dst; its key.
  QString Message(int Status, int Src, const QString& SrcComp, int Dst, const QString& Subject = QStringLiteral("Тема"), int FlgRead = 0,
                  const QString& Confirms = QString(), int MinutesAgo = 0) {
    // The key is made once in FROM and used twice, so each message is a group of its own; two
    // calls in the select list would give two different keys. NULLIF turns an empty Confirms into
    // NULL, because an empty string cannot be cast to uuid. MinutesAgo moves RegDate back and so
    // fixes the order of messages in a list.
    return Admin->Scalar(QStringLiteral("INSERT INTO PlMessages (ID, GrpCode, RegDate, SrcUsrCode, SrcUsrName, SrcCompName, SrcProgID, DstUsrCode,"
                                        " DstUsrName, Status, FlgRead, CodeReciept, Subject, Body) SELECT k, k, LOCALTIMESTAMP - make_interval(mins => $8::int),"
                                        " $1::int, (SELECT UsrName FROM UsrList WHERE UsrCode = $1::int), $2, 'chiefacc', $3::int,"
                                        " (SELECT UsrName FROM UsrList WHERE UsrCode = $3::int), $4::int, $5::int, NULLIF($6,'')::uuid, $7, 'Текст'"
                                        " FROM gen_random_uuid() k RETURNING ID"),
                         {QString::number(Src), SrcComp, QString::number(Dst), QString::number(Status), QString::number(FlgRead), Confirms, Subject,
                          QString::number(MinutesAgo)});
  }
  // Walks the list's own dataset, so the selected row moves with it; it is left on the first row,
  // which the checks after it rely on.
  static QStringList Subjects(TGridPlMessage* L) {
    QStringList out;
    TDataSet* ds = L->qSelect;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("Subject"))->AsString();
    ds->First();
    return out;
  }
  // Leaves the dataset on the first row with this subject, and the buttons then act on that row.
  // Without a match the test is marked as failed, but only this helper is left.
  static void GoTo(TGridPlMessage* L, const QString& Subject) {
    TDataSet* ds = L->qSelect;
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Subject"))->AsString() == Subject) return;
    FAIL() << "no row " << Subject.toStdString();
  }
  // A control that is missing or is no QAction also gives false, so a false here does not prove
  // that the button exists.
  static bool Enabled(TGridPlMessage* L, int Action) {
    auto* a = qobject_cast<QAction*>(L->FindActionControl(Action));
    return a && a->isEnabled();
  }
  TFormMessageList* OpenMailbox() {
    // The function returns a pointer, so it can only note a failure and go on; callers that need
    // the window check it for null.
    EXPECT_TRUE(::OpenMessageList());
    QApplication::processEvents();
    return TFormMessageList::Instance(false);
  }
  // The iterator goes depth first, each root followed by its children. The folder numbers in the
  // first test count in the same order.
  QStringList FolderTexts(TFormMessageList* W) {
    QStringList out;
    for (QTreeWidgetItemIterator it(W->FolderTree); *it; ++it) out << (*it)->text(0);
    return out;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  amb::test::ScriptedPrompter prompter;
  int Me = 0;
  // Static because gtest builds a new fixture object for every test, while the session has to
  // outlast them.
  static TCustomArm* Arm;
  static TMesSection* Section;
};

TCustomArm* MailWindowsTest::Arm = nullptr;
TMesSection* MailWindowsTest::Section = nullptr;

TEST_F(MailWindowsTest, FoldersFollowTheCountsAndTheWindowIsKept) {
  const QString here = CurrentComputerName();
  const QString incoming = Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Входящее"), 1);
  Message(1, Me, here, kOther, QStringLiteral("Исходящее"));
  Message(0, Me, here, kOther, QStringLiteral("Черновик"));
  TFormMessageList* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список сообщений"));
  // The incoming message is counted in both numbers of its folder and again among the unread ones.
  // The sent message raises only the first number of its folder, and the draft stands only under
  // "Предварительные".
  EXPECT_EQ(FolderTexts(w), (QStringList{QStringLiteral("Общий список"), QStringLiteral("Bходящие (1 / 1)"), QStringLiteral("Исходящие (1 / 0)"),
                                         QStringLiteral("Непрочитанные (1)"), QStringLiteral("Предварительные (1)"),
                                         QStringLiteral("Требующие ответа (0 / 0)"), QStringLiteral("Bходящие (0 / 0)"),
                                         QStringLiteral("Исходящие (0 / 0)")}));
  EXPECT_EQ(Subjects(w->List), QStringList{QStringLiteral("Входящее")});
  EXPECT_FALSE(w->List->isWindow());
  amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/FormMessageList.png"));
  // Read meanwhile (a preview of this program): a click on its unread mark re-reads the list.
  {
    TAmbDBGrid* grid = w->List->Grid;
    // The column is found by its field name, so the test does not depend on the order of the
    // columns; -1 stays if there is none.
    int column = -1;
    for (int i = 0; i < grid->GridModel()->columnCount(); ++i)
      if (TColumn* c = grid->GridModel()->Column(i); c && c->FieldName().compare(QLatin1String("UnReadStr"), Qt::CaseInsensitive) == 0) column = i;
    ASSERT_GE(column, 0);
    // Written past the window: the database now has the message as read, while the open list still
    // holds it as unread. The check before the click proves that the list is stale, the one after
    // it that the click has read it again.
    Admin->Exec(QStringLiteral("INSERT INTO PlMessagesLog (MessageID, UsrCode, ViewDate, CompName, ProgID) VALUES ('%1', %2, LOCALTIMESTAMP, '%3', '%4')")
                    .arg(incoming)
                    .arg(Me)
                    .arg(here, CurrentProgramId()));
    EXPECT_TRUE(w->List->IsUnreadIncoming());
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    QApplication::setActiveWindow(w);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    EXPECT_FALSE(w->List->IsUnreadIncoming());
    // Makes the message unread again and brings the list back in step for the checks that follow.
    Admin->Exec(QStringLiteral("DELETE FROM PlMessagesLog"));
    w->List->Reopen();
  }
  // Both roots show the incoming folder; a child its own.
  struct Case {
    // Position in the depth-first walk of the tree: 0 and 5 are the roots, 2 and 4 are children of
    // the first. The list starts on the incoming folder, so going to 4 first means that the rows
    // for 0 come from the change of folder and were not simply left there.
    int Node;
    QStringList Rows;
  } cases[] = {{4, {QStringLiteral("Черновик")}}, {0, {QStringLiteral("Входящее")}}, {2, {QStringLiteral("Исходящее")}}, {5, {QStringLiteral("Входящее")}}};
  for (const Case& c : cases) {
    QTreeWidgetItemIterator it(w->FolderTree);
    for (int i = 0; i < c.Node; ++i) ++it;
    w->FolderTree->setCurrentItem(*it);
    QApplication::processEvents();
    EXPECT_EQ(Subjects(w->List), c.Rows) << c.Node;
  }
  // Invalid counters: no folders at all.
  Section->CountersValid = false;
  w->BuildFolderTree();
  EXPECT_EQ(w->FolderTree->topLevelItemCount(), 0);
  // The section is shared, so it is counted again here and does not pass invalid counters on to
  // the next cases.
  Section->CountMessages();
  // Closed and opened again from the menu: the same window with its filter.
  w->List->FltDays->SetIsOn(true);
  // The days filter serves as a mark: a window made anew would have another address and would not
  // carry the setting. It is switched off at the end because the window lives on.
  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(OpenMailbox(), w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->List->FltDays->GetIsOn());
  w->List->FltDays->SetIsOn(false);
}

// Under a main window with an MDI area the mailbox is one of its children, kept when closed.
TEST_F(MailWindowsTest, AnMdiMainWindowKeepsTheMailboxAmongItsChildren) {
  // An existing mailbox would simply be returned, outside the MDI area. It has to go first so that
  // a new one is made under the main form set below.
  if (TFormMessageList* old = TFormMessageList::Instance(false)) delete old;
  QWidget main;
  auto* area = new QMdiArea(&main);
  QWidget* previous = TAmbApplication::MainForm();
  TAmbApplication::SetMainForm(&main);
  main.show();
  TFormMessageList* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsMdiChild());
  ASSERT_EQ(area->subWindowList().size(), 1);
  EXPECT_EQ(area->subWindowList().front()->widget(), w);
  w->List->FltDays->SetIsOn(true);
  // Closes the frame as a user does with its close button, not the mailbox inside it. Afterwards
  // both have to be visible again, since a shown widget in a hidden frame cannot be seen.
  area->subWindowList().front()->close();
  QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(OpenMailbox(), w);
  EXPECT_TRUE(w->isVisible() && w->MdiSubWindow()->isVisible());
  EXPECT_TRUE(w->List->FltDays->GetIsOn());
  w->List->FltDays->SetIsOn(false);
  // The main form is a local object here, so the application must not keep its pointer after the
  // test.
  TAmbApplication::SetMainForm(previous);
  // The next case makes its own mailbox.
  delete w;
}

// Twelve unread messages wait, and the notification names a key that none of them has, so what is
// shown comes from the unread messages and not from the one named. The ten newest are shown one by
// one, and the two oldest are entered in the read log without being shown.
TEST_F(MailWindowsTest, ANotificationOpensTheHiddenMailboxOnTheUnreadOnesNewestFirst) {
  TFormMessageList* w = TFormMessageList::Instance(true);
  w->hide();
  // Counted while there are no messages; the twelve arrive only after that, with the mailbox
  // hidden.
  Section->CountMessages();
  // Н00 is 100 minutes old and Н11 is 89, so the highest number is the newest. The two-digit
  // padding keeps the subjects in the same order when sorted as text.
  for (int i = 0; i < 12; ++i) Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Н%1").arg(i, 2, 10, QLatin1Char('0')), 0, QString(), 100 - i);
  QStringList shown;
  // Called with the key of each message to be shown. It notes the subject and logs the reading as
  // the message window would; the real sender and computer are passed, so the view is not taken
  // for the sender's own and left out of the log.
  TGridPlMessage::ViewHook = [&](TGridPlMessage*, const QString& Key) {
    shown << Scalar(QStringLiteral("SELECT Subject FROM PlMessages WHERE ID = '%1'").arg(Key));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    WriteReadLog(&q, Key, kOther, QStringLiteral("far"));
  };
  // What the listener hands over for a mail-like message.
  ASSERT_TRUE(Section->FilterNotification(QStringLiteral("x"), QStringLiteral("x"), TDateTime::Now(), QStringLiteral("User Message"),
                                          QStringLiteral("GUID: {00000000-0000-4000-8000-000000000001}")));
  QApplication::processEvents();
  EXPECT_TRUE(w->isVisible());
  ASSERT_NE(w->FolderTree->currentItem(), nullptr);
  EXPECT_TRUE(w->FolderTree->currentItem()->text(0).startsWith(QStringLiteral("Непрочитанные")));
  QStringList newest;
  // From 11 down to 2 is ten subjects, newest first; Н01 and Н00 are looked for in the log
  // instead.
  for (int i = 11; i >= 2; --i) newest << QStringLiteral("Н%1").arg(i, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(shown, newest);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(m.Subject, ',' ORDER BY m.Subject) FROM PlMessagesLog l JOIN PlMessages m ON m.ID = l.MessageID"
                                  " WHERE m.Subject IN ('Н00','Н01')")),
            QStringLiteral("Н00,Н01"));
  // Ten shown and two only logged make 12. DISTINCT counts messages, not readings.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT MessageID) FROM PlMessagesLog")), QStringLiteral("12"));
  // In ask mode with the mailbox active, nothing is asked.
  prompter.Clear();
  // The earlier prompts are cleared first, so an empty list afterwards speaks for this one call.
  // The text passed would be the question if the mailbox were not the active window.
  TMesSection::AskBeforeShowing = true;
  w->activateWindow();
  QApplication::setActiveWindow(w);
  EXPECT_TRUE(::OpenMessageList(QStringLiteral("Есть новые сообщения! Посмотрим?")));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(MailWindowsTest, FolderListsHideReceiptsAndKeepSentMessages) {
  const QString here = CurrentComputerName();
  const QString read = Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Прочитанное"), 0, QString(), 30);
  Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Новое"), 0, QString(), 20);
  // The key of the read message goes into CodeReciept, and that is what makes this row a receipt.
  // The ages of 30, 20 and 10 minutes give the order expected below, newest first.
  Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Подтверждение"), 0, read, 10);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  WriteReadLog(&q, read, kOther, QStringLiteral("far"));
  TFormMessageList* w = OpenMailbox();
  TGridPlMessage* l = w->List;
  struct Case {
    // Folder 1 is the incoming one and 21 the unread. Rec 1 hides receipts, 2 shows nothing else
    // and 0 shows both: folder 1 gives two rows with 1, one row with 2 and all three with 0.
    // Folder 21 with Rec 1 loses the logged message as well, and only "Новое" remains.
    int Folder;
    int Rec;
    QStringList Rows;
  } cases[] = {{1, 1, {QStringLiteral("Новое"), QStringLiteral("Прочитанное")}},
               {21, 1, {QStringLiteral("Новое")}},
               {1, 2, {QStringLiteral("Подтверждение")}},
               {1, 0, {QStringLiteral("Подтверждение"), QStringLiteral("Новое"), QStringLiteral("Прочитанное")}}};
  for (const Case& c : cases) {
    l->FltRec->Value = Variant(c.Rec);
    l->SetFolder(c.Folder);
    l->Reopen();
    QStringList rows = Subjects(l);
    EXPECT_EQ(rows, c.Rows) << c.Folder << " " << c.Rec;
  }
  l->FltRec->Value = Variant(1);
  // A sent message is neither changed nor deleted; a marked delete takes the drafts only.
  Message(1, Me, here, kOther, QStringLiteral("Отправленное"));
  Message(0, Me, here, kOther, QStringLiteral("Черновик 1"));
  Message(0, Me, here, kOther, QStringLiteral("Черновик 2"));
  // Folder 2 holds the sent messages and 3 the drafts, so changing and deleting are allowed in 3
  // alone.
  for (int folder : {2, 3}) {
    l->SetFolder(folder);
    l->Reopen();
    l->qSelect->First();
    EXPECT_EQ(Enabled(l, actChange), folder == 3) << folder;
    EXPECT_EQ(Enabled(l, actDelete), folder == 3) << folder;
  }
  // The sent message is made a draft just long enough for the list of drafts to load it, then it
  // is sent again behind the list's back. The list now has three rows to mark, one of them out of
  // date, so the deletion has to go by the status in the table and not by what the list shows.
  Admin->Exec(QStringLiteral("UPDATE PlMessages SET Status = 0 WHERE Subject = 'Отправленное'"));
  l->SetFolder(3);
  l->Reopen();
  Admin->Exec(QStringLiteral("UPDATE PlMessages SET Status = 1 WHERE Subject = 'Отправленное'"));
  l->Grid->MarkAll();
  // Queued before the call, because DeleteMarked puts its question while it runs.
  prompter.AnswerYes();
  EXPECT_TRUE(l->DeleteMarked(l->qSelect));
  // The question counts the marked rows, the stale one included: 3, though only two of them are
  // deleted.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Отмечено записей: 3.\rУдалить их все?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Subject, ',') FROM PlMessages WHERE SrcUsrCode = %1").arg(Me)), QStringLiteral("Отправленное"));
}

TEST_F(MailWindowsTest, AnswersFromTheListTakeOneReAndTheirRecipients) {
  const QString key = Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Отчёт"));
  // Message writes "chiefacc" as the program; another one is set here so that an answer's program
  // can be seen to come from the row itself.
  Admin->Exec(QStringLiteral("UPDATE PlMessages SET DstNames = 'Иванов', SrcProgID = 'setl' WHERE ID = '%1'").arg(key));
  TFormMessageList* w = OpenMailbox();
  TGridPlMessage* l = w->List;
  l->SetFolder(1);
  l->Reopen();
  GoTo(l, QStringLiteral("Отчёт"));
  // The row shows its companions: program and computer, subject and body, recipient and copies.
  TDataSet* ds = l->qSelect;
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Subject"))->DisplayText(), QStringLiteral("Отчёт: Текст"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SrcProgID"))->DisplayText(), QStringLiteral("setl far"));
  const QString mine = Scalar(QStringLiteral("SELECT UsrName FROM UsrList WHERE UsrCode = %1").arg(Me));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("DstUsrName"))->DisplayText(), mine + QStringLiteral(", Иванов"));
  // The sender's choices are those of the folder, read when the list drops down.
  TFltField* sender = nullptr;
  // The filter field is looked up by its object name among the fields of the list's filter.
  for (int i = 0; i < EnsureDBFlt(l)->GetFieldCount(); ++i)
    if (EnsureDBFlt(l)->GetField(i)->objectName() == QLatin1String("FltSrcUsrName")) sender = EnsureDBFlt(l)->GetField(i);
  ASSERT_NE(sender, nullptr);
  EXPECT_TRUE(sender->ButtonAlways);
  // The choices are filled by this call and not when the list opens. The folder has one message,
  // so its sender is the only choice.
  sender->DoBeforeDropDown();
  EXPECT_EQ(sender->ChoiceList, QStringList{QStringLiteral("Петров")});

  // All three take "RE:" and the key of the message as their parent, but differ in recipients. A
  // reply goes to the sender, his program and computer ("setl" and "far" joined as "setlfar") and
  // drops the copies; forwarding leaves the recipient open and keeps the copies; copying keeps
  // both.
  struct Case {
    QAction* Button;
    QString Dst;
    QString DstComp;
    QString DstNames;
  } cases[] = {{l->BtnReply, QStringLiteral("Петров"), QStringLiteral("setlfar"), QString()},
               {l->BtnForward, QString(), QString(), QStringLiteral("Иванов")},
               {qobject_cast<QAction*>(l->FindActionControl(actCopy)), mine, QString(), QStringLiteral("Иванов")}};
  for (const Case& c : cases) {
    ASSERT_NE(c.Button, nullptr);
    // The button is clicked on the toolbar itself. An action that is not on the bar has no widget,
    // and the result is null.
    QWidget* button = l->ButtonBar->widgetForAction(c.Button);
    ASSERT_NE(button, nullptr) << c.Button->text().toStdString();
    ASSERT_TRUE(c.Button->isEnabled()) << c.Button->text().toStdString();
    QStringList seen;
    // Set up before the click, because the click does not return until the modal window is closed,
    // and it is this handler that closes it.
    amb::test::onModal([&](QWidget* Answer) {
      auto* form = qobject_cast<TFormPlMessage*>(Answer);
      ASSERT_NE(form, nullptr);
      TPlMessageRec* m = form->Message();
      // The key is brought to one form, lower case without braces, since the text of a UUID may
      // come either way.
      seen << m->Str("Subject") << m->Str("DstUsrName") << m->Str("DstProgID") + m->Str("DstCompName") << m->Str("DstNames") << QUuid::fromString(m->Str("ParentCode")).toString(QUuid::WithoutBraces);
      form->BtnCancel->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // If no window came up, seen is empty and the comparison fails, so a button that does nothing
    // is noticed too.
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              (QStringList{QStringLiteral("RE:Отчёт"), c.Dst, c.DstComp, c.DstNames, key.toLower()}).join(QLatin1Char('|')).toStdString());
  }
  // Nothing written by the cancelled answers.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PlMessages WHERE ParentCode = '%1'").arg(key)), QStringLiteral("0"));
}

}  // namespace

namespace {

// Only the key is set before Read, which fetches the rest of the message. The window is shown
// without a modal loop, so the test goes on and clicks in it. Folder tells the window where it was
// opened from: 1 for the incoming list, -1 where the test names no folder.
std::unique_ptr<TFormPlMessage> OpenMessage(const QString& Key, int Folder) {
  auto rec = new TPlMessageRec();
  rec->FieldByName(QStringLiteral("ID"))->SetAsString(Key);
  EXPECT_TRUE(rec->Read());
  auto form = std::make_unique<TFormPlMessage>(nullptr);
  form->Folder = Folder;
  form->SetModeAndRecord(actChange, rec);
  form->show();
  QApplication::processEvents();
  return form;
}

TEST_F(MailWindowsTest, AReceiptHoldsTheWindowAndAnswersLeaveNothingWhenCancelled) {
  // Everything below rests on the login being the recipient; with code 0 the later failures would
  // hide the real cause.
  ASSERT_NE(Me, 0) << "the test login has no user row";
  // FlgRead 1 asks for a receipt. Until it is given, both buttons that close the window are
  // disabled and the warning stays.
  const QString wanted = Message(1, kOther, QStringLiteral("far"), Me, QStringLiteral("Приказ"), 1);
  auto w = OpenMessage(wanted, 1);
  EXPECT_TRUE(w->lWarning->isVisible());
  EXPECT_FALSE(w->BtnCancel->isEnabled());
  EXPECT_FALSE(w->BtnOk->isEnabled());
  EXPECT_TRUE(w->nReciept->isEnabled());
  amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/FormPlMessage.png"));
  QTest::mouseClick(w->nReciept, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(w->lWarning->isVisible());
  EXPECT_TRUE(w->BtnCancel->isEnabled());
  // One string checks the whole receipt: sent at once (Status 1), titled as an answer, addressed
  // to 911 and opening with the fixed text. In LIKE the doubled percent sign matches the same as a
  // single one.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Status || ' ' || Subject || ' ' || DstUsrCode || ' ' || (Body LIKE 'Это сообщение является подтверждением%%')::text"
                                  " FROM PlMessages WHERE CodeReciept = '%1'")
                       .arg(wanted)),
            QStringLiteral("1 RE:Приказ %1 true").arg(kOther));
  // Opened from a folder by its recipient: one read-log row per opening.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PlMessagesLog WHERE MessageID = '%1'").arg(wanted)), QStringLiteral("1"));

  // "Ответить" cancelled: no answer remains.
  amb::test::onModal([](QWidget* Answer) {
    auto* form = qobject_cast<TFormPlMessage*>(Answer);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Message()->Str("Subject"), QStringLiteral("RE:Приказ"));
    form->BtnCancel->click();
  });
  QTest::mouseClick(w->nMessage, Qt::LeftButton);
  QApplication::processEvents();
  // The receipt sent before is an answer of its own kind; the condition on CodeReciept keeps it
  // out of the count.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PlMessages WHERE ParentCode = '%1' AND CodeReciept IS NULL").arg(wanted)), QStringLiteral("0"));
  w->close();

  // Someone else's message: the receipt is refused in the system's words.
  const QString others = Message(1, kOther, QStringLiteral("far"), 912, QStringLiteral("Чужое"));
  // The message is addressed to 912, so the login is neither its sender nor its recipient.
  auto o = OpenMessage(others, -1);
  // Queued before the click, since the refusal is shown while the click is being handled.
  prompter.Answer(IDOK);
  QTest::mouseClick(o->nReciept, Qt::LeftButton);
  EXPECT_TRUE(prompter.Texts().contains(QStringLiteral("Вы не являетесь получателем письма! Исходящее сообщение не будет сформированно.")));
  // Nobody has read it: the print says so.
  QTemporaryDir dir;
  // Sends the print to a file. The setting is static and is cleared right after the click, so that
  // later prints do not go to a folder that is removed with this test.
  TPrMess::OutputFile = dir.filePath(QStringLiteral("m.pdf"));
  QTest::mouseClick(o->nPrint, Qt::LeftButton);
  TPrMess::OutputFile.clear();
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("m.pdf")), QStringLiteral("-")});
  // Needs pdftotext on the machine: if it cannot be started, or takes over 20 seconds, the wait
  // returns false and the test stops here. The "-" sends the text to standard output, where it is
  // read next.
  ASSERT_TRUE(text.waitForFinished(20000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("не прочитано")));
  o->close();
}

}  // namespace
