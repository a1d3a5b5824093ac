#pragma once
#include "SyncProtocol.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QTcpServer;
class QTcpSocket;
class QTimer;

// The synchronisation client of one window: sends a request to the server, reads its reply and
// keeps a listener open for the server's call-back, polling what arrived every 500 ms. All of it
// runs on the main thread: the listener reads each call-back connection as its bytes come, so
// there are no threads and no lock. A call-back is bounded in line length, in the count of log
// lines (per connection and for the window's whole log) and in the number of connections open at
// once; a connection that breaks a bound is closed and what arrived before stays.
class TSyncClient : public QObject {
  Q_OBJECT
public:
  static constexpr int kMaxLineLength = 4096;
  static constexpr int kMaxLogLines = 10000;
  // The window's log over all its call-backs.
  static constexpr int kMaxLogTotal = 100000;
  static constexpr int kMaxCallBacks = 4;
  static constexpr int kPollInterval = 500;

  explicit TSyncClient(QObject* Parent = nullptr);
  ~TSyncClient() override;

  // Shown before the socket's error text when connecting fails; each program keeps its own.
  QString ConnectFailText = QStringLiteral("Не удалось соединиться с сервером синхронизации.");
  // Where the request's computer name and GUID come from (tests put fixed ones).
  std::function<QString()> ComputerName;
  std::function<QUuid()> NewGuid;
  // The window's bar (0..100 by 10) and what it does once the result is shown ("Лог" appears).
  QPointer<QProgressBar> Progress;
  std::function<void()> OnResultShown;

  // What the call-backs delivered.
  QString Result;
  // -1 before the first request, 0 after a request was sent or an empty result line, 1 after a
  // non-empty one.
  int ResultState = -1;
  bool Closed = false;
  QStringList Log;

  // The request leg: connect, write the request, read the reply and disconnect; the listener is
  // opened first when CallBackPort is above 0 and polling starts when the status is above 0.
  // A failed connect is shown and ends the request; a listener that cannot open, a reply that
  // does not come within Timeout or a connection lost on the way raise.
  void SendRequest(const QString& Host, int Port, int Timeout, int CallBackPort, qint32 Kind, qint32 Direction,
                   qint32 RegionCode, const QString& Parameter);
  void Poll();
  // The log in the viewer "Протокол"; nothing for an empty log.
  void ShowLog();

  bool PollingActive() const;
  bool ListenerActive() const;
  quint16 ListenerPort() const;
  int OpenCallBacks() const { return int(FCallBacks.size()); }
  // Closes the listener and every open call-back connection.
  void StopListener();

private:
  struct TCallBack;
  void StartListener(int Port);
  void AcceptCallBacks();
  void ReadCallBack(TCallBack* CallBack);
  void CallBackClosed(TCallBack* CallBack);

  QTimer* FTimer;
  QTcpServer* FListener = nullptr;
  std::vector<std::unique_ptr<TCallBack>> FCallBacks;
};
