/*
 * Sends one request over a short blocking connection and then collects the server's answer through
 * a listener driven by the event loop. SendRequest resets ResultState and Closed, and a positive
 * reply status starts the timer. Each accepted connection feeds its own parser, whose callbacks
 * fill the shared Result, ResultState and Log, and the end of a connection sets Closed. Poll waits
 * for both a non-empty result and a closed connection before it shows anything. Log is not cleared
 * between requests, so it grows over the life of the client.
 */
#include "SyncClient.h"

#include "AmbError.h"
#include "AmbUtils.h"
#include "FormEditStrings.h"
#include "Prompter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QProgressBar>
#include <algorithm>

namespace {

// The bar runs 0, 10 ... 90 and back to 0 while waiting, so a full 100 is seen only when a result
// has come.
constexpr int kProgressStep = 10;
constexpr int kProgressMax = 100;

// Closes the socket whatever way the request leg ends.
struct TSocketCloser {
  // Needed for the paths that throw between connecting and the end of the reply; after the
  // explicit abort on the normal path it has nothing left to do.
  QTcpSocket& Socket;
  ~TSocketCloser() { Socket.abort(); }
};

}  // namespace

struct TSyncClient::TCallBack {
  TCallBack() : Parser(kMaxLineLength, kMaxLogLines) {}
  QTcpSocket* Socket = nullptr;
  TSyncCallBackParser Parser;
  // Set when the log of the whole client is full, unlike the parser's own failure, which concerns
  // this connection alone.
  bool Overflow = false;
};

TSyncClient::TSyncClient(QObject* Parent) : QObject(Parent), FTimer(new QTimer(this)) {
  ComputerName = [] { return LocalComputerName(); };
  NewGuid = [] { return QUuid::createUuid(); };
  FTimer->setInterval(kPollInterval);
  connect(FTimer, &QTimer::timeout, this, &TSyncClient::Poll);
}

TSyncClient::~TSyncClient() { StopListener(); }

bool TSyncClient::PollingActive() const { return FTimer->isActive(); }
bool TSyncClient::ListenerActive() const { return FListener && FListener->isListening(); }
quint16 TSyncClient::ListenerPort() const { return ListenerActive() ? FListener->serverPort() : 0; }

void TSyncClient::SendRequest(const QString& Host, int Port, int Timeout, int CallBackPort, qint32 Kind, qint32 Direction,
                              qint32 RegionCode, const QString& Parameter) {
  ResultState = 0;
  if (Progress) Progress->setValue(0);
  // Polling for an earlier request ends here, so a connect that fails below leaves no timer
  // running.
  FTimer->stop();
  Closed = false;

  QTcpSocket socket;
  TSocketCloser closer{socket};
  socket.connectToHost(Host, quint16(Port));
  if (!socket.waitForConnected(Timeout)) {
    const QString error = socket.errorString();
    socket.abort();
    ShowMessage(ConnectFailText + error);
    return;
  }
  // Opened before the request is written, so that the port already listens when the server calls
  // back. A listener from an earlier request is reused, and a failed connect above opens none.
  if (!ListenerActive() && CallBackPort > 0) StartListener(CallBackPort);

  TSyncRequest request;
  request.ComputerName = ComputerName ? ComputerName() : QString();
  request.Host = Host;
  request.Kind = Kind;
  request.Direction = Direction;
  request.RegionCode = RegionCode;
  request.CallBackPort = CallBackPort;
  request.Guid = NewGuid ? NewGuid() : QUuid::createUuid();
  request.Parameter = Parameter;
  const QByteArray bytes = EncodeSyncRequest(request);
  // Writing and reading share this one deadline, while connecting had its own. With a Timeout of
  // 5000, a write that takes 1000 ms leaves 4000 ms for the reply, and the whole call may last
  // nearly 10000 ms.
  const QDeadlineTimer deadline(Timeout);
  if (socket.write(bytes) != bytes.size()) throw EAmbError(socket.errorString());
  // write() only queues the bytes, and no event loop runs here to send them.
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 0)))) throw EAmbError(socket.errorString());

  QByteArray reply;
  // TCP may split the 204 bytes anywhere, so pieces are gathered until the reply is complete. Each
  // read is capped at what is still lacking.
  while (reply.size() < kSyncReplySize) {
    if (socket.bytesAvailable() == 0) {
      if (socket.state() != QAbstractSocket::ConnectedState) throw EAmbError(socket.errorString());
      const qint64 left = deadline.remainingTime();
      // With no time left the wait is not entered and the socket holds no time-out error of its
      // own, which is why the text for that case is supplied below.
      if (left == 0 || !socket.waitForReadyRead(int(left))) {
        // A dropped connection may still have left its last bytes behind.
        if (socket.bytesAvailable() == 0)
          throw EAmbError(socket.error() == QAbstractSocket::SocketTimeoutError || left == 0
                              ? QCoreApplication::translate("QAbstractSocket", "Socket operation timed out")
                              : socket.errorString());
      }
    }
    reply.append(socket.read(kSyncReplySize - reply.size()));
  }
  socket.abort();
  const TSyncReply decoded = DecodeSyncReply(reply);
  if (!decoded.Message.isEmpty()) ShowMessage(decoded.Message);
  // A status of 0 or less means no polling, though a listener opened above stays open.
  if (decoded.Status > 0) FTimer->start();
}

void TSyncClient::Poll() {
  if (Progress) {
    int value = Progress->value() + kProgressStep;
    if (value >= kProgressMax) value = 0;
    Progress->setValue(value);
  }
  if (ResultState > 0 && Closed) {
    if (Progress) Progress->setValue(kProgressMax);
    // Stopped before the message is shown: if the message box runs an event loop, further ticks
    // would show the same result again.
    FTimer->stop();
    if (OnResultShown) OnResultShown();
    ShowMessage(Result);
  }
}

void TSyncClient::ShowLog() {
  // The global qualifier is needed because the member of the same name hides the free function.
  if (!Log.isEmpty()) ::ShowLog(QStringLiteral("Протокол"), Log);
}

void TSyncClient::StartListener(int Port) {
  auto* listener = new QTcpServer(this);
  // FListener is assigned only after listen() succeeds, so a failure leaves ListenerActive false
  // and the next request tries again. The exception leaves SendRequest before the request has been
  // written.
  if (!listener->listen(QHostAddress::AnyIPv4, quint16(Port))) {
    const QString error = listener->errorString();
    delete listener;
    throw EAmbError(error);
  }
  listener->setMaxPendingConnections(kMaxCallBacks);
  connect(listener, &QTcpServer::newConnection, this, &TSyncClient::AcceptCallBacks);
  FListener = listener;
}

void TSyncClient::StopListener() {
  if (FListener) {
    FListener->close();
    delete FListener;
    FListener = nullptr;
  }
  for (auto& c : FCallBacks) {
    c->Socket->disconnect(this);
    c->Socket->abort();
    c->Socket->deleteLater();
  }
  FCallBacks.clear();
}

void TSyncClient::AcceptCallBacks() {
  // One newConnection signal may stand for several waiting connections, so the queue is emptied.
  // With four call-backs open, a fifth is aborted at once.
  while (FListener && FListener->hasPendingConnections()) {
    QTcpSocket* socket = FListener->nextPendingConnection();
    if (int(FCallBacks.size()) >= kMaxCallBacks) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Held by unique_ptr so that its address stays the same when the vector grows; the lambdas
    // below keep the raw pointer.
    auto callBack = std::make_unique<TCallBack>();
    TCallBack* c = callBack.get();
    c->Socket = socket;
    c->Parser.OnResult = [this](const QString& Text) {
      Result = Text;
      // A later result line replaces an earlier one, and an empty one puts the state back to 0, so
      // Poll does not show it.
      ResultState = Text.isEmpty() ? 0 : 1;
    };
    // Past the window's bound nothing more is kept and the connection goes.
    c->Parser.OnLogLine = [this, c](const QString& Line) {
      if (Log.size() < kMaxLogTotal)
        Log << Line;
      else
        c->Overflow = true;
    };
    c->Parser.OnGroupEnd = [this, c] {
      if (!c->Overflow) Log << kSyncLogSeparator;
    };
    // Stored before the first read, because CallBackClosed finds the call-back by searching
    // FCallBacks.
    FCallBacks.push_back(std::move(callBack));
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { ReadCallBack(c); });
    connect(socket, &QTcpSocket::disconnected, this, [this, c] { CallBackClosed(c); });
    // Bytes and even the close may have come before the connection was taken.
    ReadCallBack(c);
    // The read above may already have removed c, so the state is asked of the local socket
    // pointer, which deleteLater keeps valid until control returns to the event loop.
    if (socket->state() != QAbstractSocket::ConnectedState) CallBackClosed(c);
  }
}

void TSyncClient::ReadCallBack(TCallBack* CallBack) {
  const QByteArray bytes = CallBack->Socket->readAll();
  if (bytes.isEmpty() || CallBack->Parser.Failed() || CallBack->Overflow) return;
  // Feed may succeed while a log line it delivered hit the window's bound, so both conditions are
  // checked.
  if (CallBack->Parser.Feed(bytes) && !CallBack->Overflow) return;
  // abort() can emit disconnected at once, and that handler already removes the call-back. The
  // explicit call covers a socket that emits nothing.
  CallBack->Socket->abort();
  CallBackClosed(CallBack);
}

void TSyncClient::CallBackClosed(TCallBack* CallBack) {
  // The pointer may belong to a call-back that is already freed, so it is only compared and not
  // dereferenced until the search has found it.
  auto it = std::find_if(FCallBacks.begin(), FCallBacks.end(), [CallBack](const auto& c) { return c.get() == CallBack; });
  if (it == FCallBacks.end()) return;
  QTcpSocket* socket = CallBack->Socket;
  // What came with the close is read first.
  if (!CallBack->Parser.Failed() && socket->bytesAvailable() > 0) ReadCallBack(CallBack);
  socket->disconnect(this);
  socket->deleteLater();
  FCallBacks.erase(it);
  Closed = true;
}
