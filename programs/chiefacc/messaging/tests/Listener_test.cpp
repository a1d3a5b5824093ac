// The listener and the section on two workstations of the test database: delivery, the moment
// of registration, stop, a killed backend, notifications and the availability of messaging.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "MesSection.h"
#include "MessageThread.h"
#include "PgConnection.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Runs this thread's event loop in slices of up to 20 ms until Done holds. Done is tested before
// the clock, so a condition met during the last slice still counts as success; false means that
// more than Ms passed without it.
bool PumpUntil(const std::function<bool()>& Done, int Ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!Done()) {
    if (t.elapsed() > Ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// Workstation A as the administrator, B as a plain user; each with its messaging section.
class ListenerTest : public ::testing::Test {
protected:
  // The message list and the listener's two hooks are global, so each test starts with an empty
  // list and its own hooks. ShowError captures this fixture, which is why TearDown has to take it
  // away again.
  void SetUp() override {
    FAdmin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    A = amb::test::ConnectOnTest(QStringLiteral("MesA"));
    B = amb::test::ConnectOnTest(QStringLiteral("MesB"), QStringLiteral("amb_t_user1"));
    MessageList()->Clear();
    TMessageThread::Deliver = nullptr;
    TMessageThread::ShowError = [this](const QString& Text) { Errors << Text; };
  }
  // The sections go first, while their databases and the error hook still exist. Clearing
  // ShowError earlier would lose errors reported during their closing; leaving it set would keep a
  // pointer to a destroyed fixture.
  void TearDown() override {
    SA.reset();
    SB.reset();
    TMessageThread::ShowError = nullptr;
    MessageList()->Clear();
    MessageList()->OnFilter = nullptr;
  }
  // The result of Open is checked with EXPECT because ASSERT needs a function returning void. The
  // section is returned even when Open failed, so callers check Listener() themselves.
  std::unique_ptr<TMesSection> OpenSection(TAmbDatabase* Db) {
    auto s = std::make_unique<TMesSection>();
    s->SetDatabase(Db);
    EXPECT_TRUE(s->Open());
    return s;
  }
  // Sends by selecting the server function, with all values written in as literals and no
  // parameters to bind. A refusal by the server comes out as an exception, which the stop test
  // relies on.
  void Send(TAmbDatabase* From, const QString& Key, const QString& Subject, const QString& Text) {
    TAmbQuery q;
    q.SetDatabaseName(From->DatabaseName);
    q.SetParamCheck(false);
    q.SQL().Assign({QStringLiteral("SELECT AmbSendMessage(") + SqlStrLiteral(Key) + QStringLiteral(",") + SqlIntLiteral(From->GetUserCode()) +
                    QStringLiteral(",'ARM A',") + SqlStrLiteral(Subject) + QStringLiteral(",") + SqlStrLiteral(Text) + QStringLiteral(")")});
    q.Open();
    q.Close();
  }
  // Counts through the separate administrator connection, so the answer doesn't depend on either
  // workstation's session.
  int Rows(const QString& Key) {
    return FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbMessageWait WHERE ID = $1::uuid"), {Key}).toInt();
  }
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
  // Declared before SA and SB: members are destroyed in reverse order, so a section never outlives
  // the database pointer it was given.
  std::unique_ptr<TAmbDatabase> A, B;
  std::unique_ptr<TMesSection> SA, SB;
  QStringList Errors;
};

TEST_F(ListenerTest, MessageFromOneWorkstationArrivesAtTheOther) {
  SA = OpenSection(A.get());
  SB = OpenSection(B.get());
  ASSERT_TRUE(SB->InstantAvailable);
  ASSERT_NE(SB->Listener(), nullptr) << SB->ListenerError.toStdString();
  const QString key = SB->Listener()->WaitID();
  // The registration names the listener's session and, as its parent, B's main session.
  const auto reg = FAdmin->Rows(QStringLiteral("SELECT SPID, ParentSPID, UserID FROM AmbMessageWait WHERE ID = $1::uuid"), {key});
  ASSERT_EQ(reg.size(), 1u);
  EXPECT_EQ(reg[0][0].toInt(), SB->Listener()->OwnSpid());
  EXPECT_EQ(reg[0][1].toInt(), B->Spid);
  EXPECT_EQ(reg[0][2].toInt(), B->GetUserCode());

  // At once after the registration, before the thread has waited; the key in braces as well.
  Send(A.get(), QLatin1Char('{') + key + QLatin1Char('}'), QStringLiteral("Тема 1"), QStringLiteral("Первое"));
  Send(A.get(), key, QStringLiteral("Тема 2"), QStringLiteral("Второе"));
  // Delivery needs this thread's event loop, so the test pumps it instead of just sleeping. The
  // order of the two sends is checked below by index.
  ASSERT_TRUE(PumpUntil([] { return MessageList()->Count() == 2; })) << MessageList()->Count();
  const TMessageItem* first = MessageList()->GetItem(0);
  EXPECT_EQ(first->Subject, QStringLiteral("Тема 1"));
  EXPECT_EQ(first->Message, QStringLiteral("Первое"));
  EXPECT_EQ(first->ARM, QStringLiteral("ARM A"));
  EXPECT_EQ(first->Sender, QStringLiteral("amb_t_admin"));
  EXPECT_FALSE(first->RegDate.IsZero());
  EXPECT_EQ(MessageList()->GetItem(1)->Subject, QStringLiteral("Тема 2"));
  // One registration for the listener's whole life, and read messages are marked.
  EXPECT_EQ(Rows(key), 1);
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbMessages WHERE WaitID = $1::uuid AND ReadDate IS NOT NULL"), {key}),
            QStringLiteral("2"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListenerTest, StopEndsAWaitingListenerAndRemovesItsRow) {
  // The settings store is opened before the stop, because Finit writes the times of its steps
  // there.
  QTemporaryDir dir;
  ASSERT_TRUE(OpenSettingsStore(dir.path()));
  SB = OpenSection(B.get());
  ASSERT_NE(SB->Listener(), nullptr);
  TMessageThread* listener = SB->Listener();
  const QString key = listener->WaitID();
  // Gives the thread time to begin waiting, so that Finit is tried on a waiting listener and not
  // on one just starting.
  QThread::msleep(50);
  ASSERT_TRUE(listener->isRunning());
  QElapsedTimer t;
  t.start();
  listener->Finit();
  // Finit has to wake the waiting thread within a second and return only after it has ended, as
  // the next check shows.
  EXPECT_LT(t.elapsed(), 1000);
  EXPECT_TRUE(listener->isFinished());
  EXPECT_EQ(Rows(key), 0);
  // The stop leaves its steps' times in the settings.
  for (const char* step : {"Finit: Enter", "Finit: SqlExec", "Finit: End"})
    EXPECT_FALSE(SettingsStore()->ReadString(QStringLiteral("MessageThread"), QLatin1String(step), QString()).isEmpty()) << step;
  // A second stop does nothing; the section's own close after it neither.
  listener->Finit();
  SB->Close();
  EXPECT_TRUE(Errors.isEmpty());
  // Nothing sent to the removed key is lost silently: the sender is told.
  EXPECT_THROW(Send(A.get(), key, QStringLiteral("x"), QStringLiteral("y")), std::exception);
  // Closed before dir goes out of scope and deletes the folder the store is in.
  FreeSettingsStore();
}

TEST_F(ListenerTest, AReconnectOfTheMainConnectionKeepsTheRegistrationAlive) {
  SB = OpenSection(B.get());
  ASSERT_NE(SB->Listener(), nullptr);
  const QString key = SB->Listener()->WaitID();
  const int before = B->Spid;
  B->Reconnect();
  // Without a new session number the checks below would pass even if the registration had not
  // followed the reconnect.
  ASSERT_NE(B->Spid, before);
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT AmbSessionAlive(ParentSPID, ParentLoginTime) FROM AmbMessageWait WHERE ID = $1::uuid"), {key}),
            QStringLiteral("t"));
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT ParentSPID FROM AmbMessageWait WHERE ID = $1::uuid"), {key}).toInt(), B->Spid);
}

TEST_F(ListenerTest, KilledBackendShowsOneErrorAndLeavesNoRow) {
  SB = OpenSection(B.get());
  ASSERT_NE(SB->Listener(), nullptr);
  const QString key = SB->Listener()->WaitID();
  // Ends only the listener's own session; B's main connection stays up.
  FAdmin->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(SB->Listener()->OwnSpid()));
  ASSERT_TRUE(PumpUntil([this] { return !Errors.isEmpty(); }));
  // The condition never holds, so this pumps for the full 300 ms and its false result is ignored.
  // A second error report would show up in that time.
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(Errors.size(), 1) << Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(SB->Listener()->isFinished());
  EXPECT_EQ(Rows(key), 0);
  SB->Close();
  EXPECT_EQ(Errors.size(), 1);
}

TEST_F(ListenerTest, NotificationOfAMailMessageRaisesTheUpdateEventInsteadOfAPopup) {
  SA = OpenSection(A.get());
  SB = OpenSection(B.get());
  ASSERT_NE(SB->Listener(), nullptr);
  // The spy records only what is raised after it is attached, so it comes before the sends.
  QSignalSpy raised(SB->UpdateEvent.get(), &TMesUpdateEvent::Raised);
  const QString guid = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
  Send(A.get(), SB->Listener()->WaitID(), QStringLiteral("User Message"), QStringLiteral("GUID: ") + guid);
  // A text that only looks like one is an ordinary message.
  Send(A.get(), SB->Listener()->WaitID(), QStringLiteral("User Message"), QStringLiteral("GUID: {not a key}"));
  // Only the second text reaches the list. It was sent last, so once it is there the real
  // notification has been handled too.
  ASSERT_TRUE(PumpUntil([] { return MessageList()->Count() == 1; }));
  EXPECT_EQ(MessageList()->GetItem(0)->Message, QStringLiteral("GUID: {not a key}"));
  ASSERT_EQ(raised.count(), 1);
  EXPECT_EQ(raised.at(0).at(0).toString(), guid);
}

TEST(MessageList, EmptyMessagesAreNotListed) {
  TMessageList list;
  struct Case {
    const char* Name;
    TDateTime Date;
    const char* Sender;
    const char* Text;
    bool Listed;
  } cases[] = {{"all empty", TDateTime(), "", "", false},
               {"with a date", TDateTime::EncodeDate(2026, 1, 2), "", "", true},
               {"with a sender", TDateTime(), "user", "", true},
               {"with a text", TDateTime(), "", "text", true}};
  for (const Case& c : cases)
    EXPECT_EQ(list.AddMessage(QString::fromUtf8(c.Sender), QString(), c.Date, QString(), QString::fromUtf8(c.Text)), c.Listed) << c.Name;
  EXPECT_EQ(list.Count(), 3);
  // The three listed items have indexes 0 to 2. With the last one read, the search for the last
  // unread falls back to index 1, the one with only a sender.
  list.GetItem(2)->Read = true;
  EXPECT_EQ(list.LastUnread(), list.GetItem(1));
  // An index just past the end gives null.
  EXPECT_EQ(list.GetItem(3), nullptr);
}

// What the section finds in the database decides which kinds of messages it offers.
TEST_F(ListenerTest, AvailabilityFollowsTheTablesAndTheProcedure) {
  // The changes add up, since none is undone between rows: the third row runs with CompName
  // already dropped, so Mail stays false from the second row on. Reordering the rows would change
  // the expected values.
  struct Case {
    const char* Name;
    const char* Change;
    bool Instant, Mail;
  } cases[] = {
      {"everything", "", true, true},
      {"no read log computer", "ALTER TABLE PlMessagesLog DROP COLUMN CompName", true, false},
      {"no read procedure", "DROP FUNCTION AmbReadMessage(INTEGER, INTEGER)", false, false},
      {"no registration table", "DROP TABLE AmbMessageWait CASCADE", false, false},
  };
  for (const Case& c : cases) {
    if (*c.Change) FAdmin->Exec(QString::fromUtf8(c.Change));
    // A new section for each row, because availability is found out when a section opens.
    auto s = OpenSection(A.get());
    EXPECT_EQ(s->InstantAvailable, c.Instant) << c.Name;
    EXPECT_EQ(s->MailAvailable, c.Mail) << c.Name;
    EXPECT_EQ(s->Listener() != nullptr, c.Instant) << c.Name;
  }
}

}  // namespace
