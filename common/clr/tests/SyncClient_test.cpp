// The synchronisation client against a stand-in server: the request leg with its failures, the
// listener's call-backs in their forms, bounds and breaks, and the polling that shows the result.
#include "AmbError.h"
#include "FakeSyncServer.h"
#include "ScriptedPrompter.h"
#include "SyncClient.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QtEndian>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

using amb::test::callBackGroup;
using amb::test::FakeSyncServer;

const QString kConnectFail = QStringLiteral("Не удалось соединиться с сервером синхронизации.\r\n");
const QString kDashes = QStringLiteral("------------------------------");

// Runs the event loop of this thread in slices of up to 10 ms until Done holds, because sockets
// living here make no progress while a test merely waits. Done is tested before the clock and
// before events run, so a condition that already holds returns true at once. A timeout gives false
// and leaves the failure to the caller.
bool Pump(const std::function<bool()>& Done, int TimeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!Done()) {
    if (t.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The group's line count as it travels in a call-back: four bytes, high byte first, so 3 becomes
// 00 00 00 03. The numbers in the request go the other way round, low byte first.
QByteArray Count(qint32 N) {
  char b[4];
  qToBigEndian(N, b);
  return QByteArray(b, 4);
}

class SyncClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    Client.ConnectFailText = kConnectFail;
    Client.ComputerName = [] { return QStringLiteral("desk"); };
    Client.Progress = &Bar;
    Bar.setRange(0, 100);
    CallBackPort = amb::test::freeTcpPort();
    // Port 0 would mean a request without a listener, as NoCallBackPortNoListener shows, so the
    // other tests would quietly check something else.
    ASSERT_NE(CallBackPort, 0);
  }
  void Send(int Timeout = 3000) {
    Client.SendRequest(QStringLiteral("127.0.0.1"), Server.port(), Timeout, CallBackPort, skPaymentsAuto, sdHandOver, 7,
                       QStringLiteral("12"));
  }
  // Sends, then waits for the call-back to be read and closed.
  void SendAndWaitClosed() {
    Send();
    // A fatal assertion leaves this helper and not the calling test, which goes on to its own
    // checks. Pump looks at Closed before it runs events, so repeated use depends on each Send
    // starting with Closed false.
    ASSERT_TRUE(Pump([this] { return Client.Closed; })) << "no call-back closed";
  }

  amb::test::ScriptedPrompter Prompter;
  FakeSyncServer Server;
  TSyncClient Client;
  QProgressBar Bar;
  quint16 CallBackPort = 0;
};

TEST_F(SyncClientTest, StatusZeroEndsTheExchangeWithOrWithoutItsMessage) {
  struct Case {
    const char* Name;
    QByteArray Message;
    QStringList Shown;
  };
  // The message bytes are the windows-1251 form of the text expected in Shown, so the case also
  // checks the decoding.
  const Case cases[] = {{"no message", QByteArray(), {}},
                        {"a message", QByteArray("\xcd\xe5\xf2 \xe4\xe0\xed\xed\xfb\xf5"), {QStringLiteral("Нет данных")}}};
  for (const Case& c : cases) {
    Prompter.Clear();
    // An answer is queued just for the case that should show a message; the other case must get
    // through without a prompt.
    if (!c.Shown.isEmpty()) Prompter.Answer(IDOK);
    Server.setReply(0, c.Message);
    Send();
    EXPECT_EQ(Prompter.Texts(), c.Shown) << c.Name;
    EXPECT_FALSE(Client.PollingActive()) << c.Name;
    EXPECT_EQ(Client.ResultState, 0) << c.Name;
  }
  // The request went out whole, with the listener's port at 62, and the listener stays open.
  ASSERT_EQ(Server.requests().size(), 2);
  EXPECT_EQ(qFromLittleEndian<qint32>(Server.requests().at(0).constData() + 62), CallBackPort);
  // The computer name starts at offset 10. The explicit length 5 brings the terminating zero into
  // the comparison, which a plain literal would drop.
  EXPECT_EQ(Server.requests().at(0).mid(10, 5), QByteArray("desk\0", 5));
  EXPECT_TRUE(Client.ListenerActive());
  EXPECT_EQ(Client.ListenerPort(), CallBackPort);
  EXPECT_TRUE(Server.waitClosedConnections(2, 3000)) << "the client always disconnects";
}

// Two groups on one connection, the second one's result replaces the first; a second request
// adds its log to the first one's. Polling shows the result once the connection closed.
TEST_F(SyncClientTest, GroupsReplaceTheResultAndTheLogGrows) {
  // Status 1 with no message starts the polling without a prompt, so the first text the prompter
  // gets is the result itself.
  Server.setReply(1, QByteArray());
  Server.setCallBack({callBackGroup("First", {"a", "b"}) + callBackGroup("\xc3\xee\xf2\xee\xe2\xee", {"c"})});
  bool shown = false;
  Client.OnResultShown = [&] { shown = true; };
  SendAndWaitClosed();
  // Closing the call-back does not end the polling. The result is held until Poll shows it, which
  // the test calls directly instead of waiting for a timer.
  EXPECT_TRUE(Client.PollingActive());
  EXPECT_EQ(Client.Result, QStringLiteral("Готово"));
  EXPECT_EQ(Client.ResultState, 1);
  // Each finished group is followed by a dashed line: two lines and dashes, then one line and
  // dashes, five entries in all.
  EXPECT_EQ(Client.Log, (QStringList{"a", "b", kDashes, "c", kDashes}));
  Prompter.Answer(IDOK);
  Client.Poll();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Client.PollingActive());
  EXPECT_EQ(Bar.value(), 100);
  EXPECT_EQ(Prompter.Texts(), QStringList{QStringLiteral("Готово")});

  Server.setCallBack({callBackGroup("Again", {"d"})});
  SendAndWaitClosed();
  EXPECT_EQ(Client.Result, QStringLiteral("Again"));
  EXPECT_EQ(Client.Log, (QStringList{"a", "b", kDashes, "c", kDashes, "d", kDashes}));
  EXPECT_EQ(Client.OpenCallBacks(), 0);
}

TEST_F(SyncClientTest, CallBackForms) {
  struct Case {
    const char* Name;
    QList<QByteArray> Chunks;
    int PauseMs;
    QString Result;
    int ResultState;
    QStringList Log;
  };
  // One byte per chunk splits the result line, the four-byte count and the log lines across reads,
  // so the client has to keep partial input between them.
  QList<QByteArray> oneByOne;
  for (char ch : callBackGroup("Slow", {"x1", "x2"})) oneByOne << QByteArray(1, ch);
  // A group ends with dashes when all its announced lines have come. Count 0 therefore logs
  // nothing. In the cut group, three lines are announced, "l1" is complete, "l2" has no line end
  // when the connection closes, and just "l1" stays. In the over-long case "fine" was already
  // logged, while "last" comes after the break and is not read. An empty result line leaves
  // ResultState at 0 although its log line is kept.
  const Case cases[] = {
      {"count 0", {QByteArray("Nothing\n") + Count(0)}, 0, "Nothing", 1, {}},
      {"bytes one at a time", oneByOne, 2, "Slow", 1, {"x1", "x2", kDashes}},
      {"group cut short, then closed", {QByteArray("Cut\n") + Count(3) + "l1\nl2"}, 0, "Cut", 1, {"l1"}},
      {"empty result line", {callBackGroup("", {"y"})}, 0, "", 0, {"y", kDashes}},
      {"over-long line closes the connection",
       {QByteArray("Long\n") + Count(2) + "fine\n" + QByteArray(TSyncClient::kMaxLineLength + 1, 'z') + "\nlast\n"},
       0,
       "Long",
       1,
       {"fine"}},
  };
  for (const Case& c : cases) {
    // A client and a port of its own for each case, so that no log, result or open connection
    // carries over from the one before.
    TSyncClient client;
    client.Progress = &Bar;
    Server.setReply(1, QByteArray());
    Server.setCallBack(c.Chunks, c.PauseMs);
    const quint16 port = amb::test::freeTcpPort();
    client.SendRequest(QStringLiteral("127.0.0.1"), Server.port(), 3000, port, skContractsManual, sdFetch, 3, QString());
    ASSERT_TRUE(Pump([&] { return client.Closed; })) << c.Name;
    EXPECT_EQ(client.Result, c.Result) << c.Name;
    EXPECT_EQ(client.ResultState, c.ResultState) << c.Name;
    EXPECT_EQ(client.Log, c.Log) << c.Name;
    EXPECT_EQ(client.OpenCallBacks(), 0) << c.Name;
    if (c.ResultState > 0) Prompter.Answer(IDOK);
    client.Poll();
    // With an empty result the bar keeps cycling until the window closes.
    EXPECT_EQ(client.PollingActive(), c.ResultState == 0) << c.Name;
  }
}

TEST_F(SyncClientTest, RefusedConnectIsShownAndNothingListens) {
  // A port that was just found free and that nobody listens on, so the connection is refused
  // instead of timing out.
  const quint16 closed = amb::test::freeTcpPort();
  Prompter.Answer(IDOK);
  Client.SendRequest(QStringLiteral("127.0.0.1"), closed, 3000, CallBackPort, skPaymentsAuto, sdHandOver, 7, QStringLiteral("12"));
  ASSERT_EQ(Prompter.Texts().size(), 1);
  EXPECT_TRUE(Prompter.Texts().at(0).startsWith(kConnectFail)) << Prompter.Texts().at(0).toStdString();
  // Text must follow the configured prefix, so the user sees more than the general failure line.
  EXPECT_GT(Prompter.Texts().at(0).size(), kConnectFail.size());
  EXPECT_FALSE(Client.ListenerActive());
  EXPECT_FALSE(Client.PollingActive());
}

TEST_F(SyncClientTest, SilentServerTimesOutAndTheSocketCloses) {
  Server.setSilent(true);
  QElapsedTimer t;
  t.start();
  EXPECT_THROW(Send(300), EAmbError);
  // The limit is far above the 300 ms passed to Send, to allow for a slow machine, yet shows that
  // the wait is bounded.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_FALSE(Client.PollingActive());
  EXPECT_TRUE(Server.waitClosedConnections(1, 3000));
  // The request did arrive, so it is the wait for the reply that ran out.
  EXPECT_EQ(Server.requests().size(), 1);
}

TEST_F(SyncClientTest, TakenCallBackPortRaisesBeforeAnythingIsWritten) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, CallBackPort));
  EXPECT_THROW(Send(), EAmbError);
  EXPECT_FALSE(Client.ListenerActive());
  // The server saw a connection that closed without a request. This fixes the order inside
  // SendRequest: connect, open the listener, then write.
  EXPECT_TRUE(Server.waitClosedConnections(1, 3000));
  EXPECT_TRUE(Server.requests().isEmpty());
}

// No listener without a call-back port: a positive status keeps the bar cycling.
TEST_F(SyncClientTest, NoCallBackPortNoListener) {
  Server.setReply(1, QByteArray());
  Client.SendRequest(QStringLiteral("127.0.0.1"), Server.port(), 3000, 0, skPaymentsAuto, sdHandOver, 7, QStringLiteral("12"));
  EXPECT_FALSE(Client.ListenerActive());
  EXPECT_TRUE(Client.PollingActive());
  for (int i = 0; i < 11; ++i) Client.Poll();
  // The bar stands at 10 and not at the 100 that a shown result leaves, and the polling goes on.
  EXPECT_EQ(Bar.value(), 10);
  EXPECT_TRUE(Client.PollingActive());
}

// A peer that opens connection after connection gets no more than the bound at once.
TEST_F(SyncClientTest, OpenCallBacksAreBounded) {
  // Status 0 ends the exchange but leaves the listener open, which is what the peers below connect
  // to.
  Server.setReply(0, QByteArray());
  Send();
  QList<QTcpSocket*> peers;
  for (int i = 0; i < TSyncClient::kMaxCallBacks + 3; ++i) {
    auto* s = new QTcpSocket;
    s->connectToHost(QHostAddress::LocalHost, CallBackPort);
    peers << s;
  }
  // The result of the wait is ignored because the exact comparison below decides. The further
  // rounds of events give the three surplus connections time to arrive, so the count proves that
  // they were not taken in.
  Pump([&] { return Client.OpenCallBacks() >= TSyncClient::kMaxCallBacks; }, 2000);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(Client.OpenCallBacks(), TSyncClient::kMaxCallBacks);
  // The peers are still alive here, so the drop to zero comes from StopListener and not from their
  // closing.
  Client.StopListener();
  EXPECT_EQ(Client.OpenCallBacks(), 0);
  qDeleteAll(peers);
}

// A server that calls back again and again fills the window's log only up to its bound: the
// call-back that passes it is closed and its remaining lines are dropped.
TEST_F(SyncClientTest, WindowLogIsBounded) {
  QList<QByteArray> lines;
  for (int i = 0; i < TSyncClient::kMaxLogLines; ++i) lines << QByteArray("x");
  Server.setReply(1, QByteArray());
  Server.setCallBack({callBackGroup("part", lines)});
  // Each whole call-back adds its lines and one dashed entry, so this many requests overrun the
  // total. With bounds of 10 lines and 50 entries, for illustration, four call-backs give 44
  // entries and the fifth is cut after six lines.
  const int requests = TSyncClient::kMaxLogTotal / TSyncClient::kMaxLogLines;
  for (int i = 0; i < requests; ++i) SendAndWaitClosed();
  EXPECT_EQ(Client.Log.size(), TSyncClient::kMaxLogTotal) << "the last call-back was cut";
  // The last entry is a log line, not dashes, because the cut falls inside a group.
  EXPECT_NE(Client.Log.last(), kDashes);
  SendAndWaitClosed();
  EXPECT_EQ(Client.Log.size(), TSyncClient::kMaxLogTotal) << "nothing more is kept";
  EXPECT_EQ(Client.Result, QStringLiteral("part"));
  EXPECT_EQ(Client.OpenCallBacks(), 0);
}

}  // namespace
