/*
 * Plays the server's side of a request and call-back exchange on a separate thread, whose event
 * loop drives all the sockets. The test's thread and the socket handlers meet only in State:
 * setters change the script under Lock, and each complete request takes a copy of it. Handlers
 * bump the counters and wake Changed, which the wait methods sleep on. A request runs from Serve
 * through CallBack to WriteChunks.
 */
#include "FakeSyncServer.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace amb::test {

namespace {
constexpr int kRequestSize = 282;
constexpr int kReplySize = 204;
constexpr int kPortOffset = 62;
}  // namespace

struct FakeSyncServer::State {
  mutable QMutex Lock;
  QWaitCondition Changed;
  qint32 Status = 0;
  QByteArray Message;
  bool Silent = false;
  QList<QByteArray> Chunks;
  int PauseMs = 0;
  bool Close = true;
  QList<QByteArray> Requests;
  int Closed = 0;
  int CallBacks = 0;
};

namespace {

// Writes the chunks one by one, letting each go out before the next.
void WriteChunks(QTcpSocket* Socket, QList<QByteArray> Chunks, int PauseMs, bool Close, FakeSyncServer::State* S) {
  // The empty list ends the recursion, and only here is the call-back counted. The pause also
  // follows the last chunk: three chunks at 50 ms are counted about 150 ms after the first write.
  if (Chunks.isEmpty()) {
    Socket->flush();
    if (Close) {
      Socket->disconnectFromHost();
      QObject::connect(Socket, &QTcpSocket::disconnected, Socket, &QObject::deleteLater);
    }
    QMutexLocker lock(&S->Lock);
    ++S->CallBacks;
    S->Changed.wakeAll();
    return;
  }
  const QByteArray chunk = Chunks.takeFirst();
  Socket->write(chunk);
  Socket->flush();
  // Returning to the event loop between chunks lets the client see them as separate arrivals.
  // Socket as the timer's context cancels the next step if the socket is destroyed first.
  QTimer::singleShot(PauseMs, Socket, [=] { WriteChunks(Socket, Chunks, PauseMs, Close, S); });
}

void CallBack(quint16 Port, const QList<QByteArray>& Chunks, int PauseMs, bool Close, FakeSyncServer::State* S) {
  auto* socket = new QTcpSocket;
  QObject::connect(socket, &QTcpSocket::connected, socket, [=] { WriteChunks(socket, Chunks, PauseMs, Close, S); });
  // A refused connection ends here without reaching WriteChunks, so it is not counted and
  // waitCallBacks runs to its timeout.
  QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [=](QAbstractSocket::SocketError) {
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
  });
  socket->connectToHost(QHostAddress::LocalHost, Port);
}

void Serve(QTcpSocket* Socket, FakeSyncServer::State* S) {
  // The buffer outlives this call because the readyRead handler keeps appending to it; it is freed
  // together with the socket.
  auto* received = new QByteArray;
  QObject::connect(Socket, &QObject::destroyed, [received] { delete received; });
  QObject::connect(Socket, &QTcpSocket::disconnected, Socket, [=] {
    {
      QMutexLocker lock(&S->Lock);
      ++S->Closed;
      S->Changed.wakeAll();
    }
    Socket->deleteLater();
  });
  QObject::connect(Socket, &QTcpSocket::readyRead, Socket, [=] {
    received->append(Socket->readAll());
    // TCP may split a request: after 200 bytes nothing happens, and the next 82 complete it.
    if (received->size() < kRequestSize) return;
    const QByteArray request = received->left(kRequestSize);
    received->remove(0, kRequestSize);
    qint32 status;
    QByteArray message;
    bool silent;
    QList<QByteArray> chunks;
    int pause;
    bool close;
    {
      // The script is copied so that no socket work runs under the lock, and a later setter
      // affects only later requests. The request is recorded even when the server is silent.
      QMutexLocker lock(&S->Lock);
      S->Requests << request;
      status = S->Status;
      message = S->Message;
      silent = S->Silent;
      chunks = S->Chunks;
      pause = S->PauseMs;
      close = S->Close;
      S->Changed.wakeAll();
    }
    if (silent) return;
    QByteArray reply(kReplySize, '\0');
    qToLittleEndian(status, reply.data());
    // Status fills bytes 0 to 3 and the message the rest. A 250-byte message is cut to 200; a
    // 5-byte one leaves 195 zeros, so the reply stays 204 bytes long.
    reply.replace(4, std::min<qsizetype>(message.size(), kReplySize - 4), message.left(kReplySize - 4));
    Socket->write(reply);
    Socket->flush();
    // The port is read low byte first: 0x90 0x1F at offsets 62 and 63 give 0x1F90, port 8080.
    if (!chunks.isEmpty()) CallBack(qFromLittleEndian<quint16>(request.constData() + kPortOffset), chunks, pause, close, S);
  });
}

}  // namespace

quint16 freeTcpPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  // The probe's destructor releases the port on return so that the caller can bind it; 0 means
  // that listening failed.
  return probe.serverPort();
}

QByteArray callBackGroup(const QByteArray& Result, const QList<QByteArray>& Lines) {
  QByteArray bytes = Result + "\r\n";
  char count[4];
  qToBigEndian(qint32(Lines.size()), count);
  // The length is explicit because the count holds zero bytes. Result "OK" with lines "a" and "b"
  // gives 4 + 4 + 6 = 14 bytes.
  bytes.append(count, 4);
  for (const QByteArray& line : Lines) bytes += line + "\r\n";
  return bytes;
}

FakeSyncServer::FakeSyncServer() : FState(std::make_unique<State>()) {
  FThread = new QThread;
  FThread->start();
  auto* server = new QTcpServer;
  server->moveToThread(FThread);
  State* s = FState.get();
  // The server must listen from the thread it lives on. The blocking call makes the constructor
  // wait, so FPort is set before port() can be read; it stays 0 if listening fails.
  QMetaObject::invokeMethod(
      server,
      [this, server, s] {
        QObject::connect(FThread, &QThread::finished, server, &QObject::deleteLater);
        QObject::connect(server, &QTcpServer::newConnection, server, [server, s] {
          while (server->hasPendingConnections()) Serve(server->nextPendingConnection(), s);
        });
        if (server->listen(QHostAddress::LocalHost, 0)) FPort = server->serverPort();
      },
      Qt::BlockingQueuedConnection);
}

FakeSyncServer::~FakeSyncServer() {
  FThread->quit();
  // The handlers hold a raw pointer to State, so the thread must have ended before FState is
  // destroyed, which happens after this body.
  FThread->wait();
  delete FThread;
}

void FakeSyncServer::setReply(qint32 Status, const QByteArray& Message) {
  QMutexLocker lock(&FState->Lock);
  FState->Status = Status;
  FState->Message = Message;
}

void FakeSyncServer::setSilent(bool Silent) {
  QMutexLocker lock(&FState->Lock);
  FState->Silent = Silent;
}

void FakeSyncServer::setCallBack(const QList<QByteArray>& Chunks, int PauseMs, bool Close) {
  QMutexLocker lock(&FState->Lock);
  FState->Chunks = Chunks;
  FState->PauseMs = PauseMs;
  FState->Close = Close;
}

QList<QByteArray> FakeSyncServer::requests() const {
  QMutexLocker lock(&FState->Lock);
  return FState->Requests;
}

int FakeSyncServer::closedConnections() const {
  QMutexLocker lock(&FState->Lock);
  return FState->Closed;
}

int FakeSyncServer::callBacksDone() const {
  QMutexLocker lock(&FState->Lock);
  return FState->CallBacks;
}

bool FakeSyncServer::waitCallBacks(int Count, int TimeoutMs) {
  QDeadlineTimer deadline(TimeoutMs);
  QMutexLocker lock(&FState->Lock);
  // Changed is also woken by requests and closed connections, so the count is checked again after
  // each wake-up. The deadline covers the whole wait, and Count is a total since construction, not
  // an increase.
  while (FState->CallBacks < Count)
    if (!FState->Changed.wait(&FState->Lock, deadline)) return FState->CallBacks >= Count;
  return true;
}

bool FakeSyncServer::waitClosedConnections(int Count, int TimeoutMs) {
  QDeadlineTimer deadline(TimeoutMs);
  QMutexLocker lock(&FState->Lock);
  // The count rises when a request socket reports its disconnection, as the server does not close
  // that socket itself after replying.
  while (FState->Closed < Count)
    if (!FState->Changed.wait(&FState->Lock, deadline)) return FState->Closed >= Count;
  return true;
}

}  // namespace amb::test
