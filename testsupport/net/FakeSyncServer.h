#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>
#include <memory>

class QThread;

namespace amb::test {

// A port on 127.0.0.1 that was free when asked (a listener bound to port 0, then closed).
quint16 freeTcpPort();

// One call-back group: the result line, the big-endian count and the log lines, each line ended
// by CR LF.
QByteArray callBackGroup(const QByteArray& Result, const QList<QByteArray>& Lines);

// The synchronisation server as its client sees it, on a thread of its own so that the client's
// blocking request leg can talk to it: listens on 127.0.0.1 at a port of the system's choice,
// reads 282 bytes of each connection, answers 204 bytes and closes; then, when a call-back is
// scripted, connects to 127.0.0.1 at the port of the request's offset 62 and writes the chunks,
// one at a time with a pause between them, and closes.
class FakeSyncServer {
public:
  FakeSyncServer();
  ~FakeSyncServer();
  FakeSyncServer(const FakeSyncServer&) = delete;
  FakeSyncServer& operator=(const FakeSyncServer&) = delete;

  quint16 port() const { return FPort; }

  // The reply to every request from now on.
  void setReply(qint32 Status, const QByteArray& Message);
  // Accepts and reads, but never answers.
  void setSilent(bool Silent);
  // The call-back after every answered request; no chunks: none. Close false keeps it open.
  void setCallBack(const QList<QByteArray>& Chunks, int PauseMs = 0, bool Close = true);

  // The bytes each request connection sent, in order of arrival.
  QList<QByteArray> requests() const;
  // Request connections that the client has closed.
  int closedConnections() const;
  int callBacksDone() const;
  // Waits (without an event loop of the caller's) until Count call-backs were written and closed.
  bool waitCallBacks(int Count, int TimeoutMs);
  bool waitClosedConnections(int Count, int TimeoutMs);

  struct State;

private:
  std::unique_ptr<State> FState;
  QThread* FThread = nullptr;
  quint16 FPort = 0;
};

}  // namespace amb::test
