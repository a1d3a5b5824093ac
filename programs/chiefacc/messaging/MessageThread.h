#pragma once
#include "AmbDateTime.h"
#include "TableRec.h"

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TAmbDatabase;
typedef struct pg_conn PGconn;

// A stored instant message (AmbMessages), as the history of system messages reads it.
class TMessageRec : public TTableRec {
public:
  explicit TMessageRec(const QString& DatabaseName = QString());
};

// One received instant message; its index in the list plus 1 is the number it is shown under.
class TMessageItem {
public:
  QString ARM;
  QString Sender;
  TDateTime RegDate;
  QString Subject;
  QString Message;
  bool Read = false;
};

// The messages received since the program started. The listener's deliveries reach it in the
// main thread; the lock keeps a filter and an append together all the same.
class TMessageList {
public:
  using TFilter = std::function<bool(const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject,
                                     const QString& Message)>;
  bool CanSkipPopups = false;
  TFilter OnFilter;

  // True when an item was added: not consumed by OnFilter and not empty.
  bool AddMessage(const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject, const QString& Message);
  int Count() const;
  // Null out of range.
  TMessageItem* GetItem(int Index) const;
  // The unread item with the highest index, or null.
  TMessageItem* LastUnread() const;
  int IndexOf(const TMessageItem* Item) const;
  void Clear();

private:
  mutable QMutex FLock;
  std::vector<std::unique_ptr<TMessageItem>> FItems;
};

TMessageList* MessageList();

// The popup display mode of the user: 0 as usual, 1 always on top, 2 not shown (only with the
// right to skip popups; else 0).
int GetPopupShowType();

// True while no listener object exists.
extern bool ThreadDestroyed;

// The listener of instant messages. Its own connection (the main one's parameters, in memory
// only) runs LISTEN on the channel of a new key and then writes the one registration of its
// life, both before the thread starts, so a message sent at any moment after Open is heard.
// The thread waits on the connection's socket and on a stop event, reads each message with
// AmbReadMessage and hands it to the main thread by a queued call. Stopping is the main
// thread's: Finit sets the event, joins the thread and removes the registration.
class TMessageThread : public QThread {
  Q_OBJECT
public:
  explicit TMessageThread(QObject* Owner = nullptr);
  ~TMessageThread() override;

  // Main thread: connects, listens, registers and starts the thread. False (with ErrorText)
  // when the own connection or the registration fails; nothing then runs.
  bool Open(const QString& ArmLabel);
  // Main thread: the stop sequence; does nothing when not running or already stopped.
  void Finit();

  bool Active() const { return FActive.load(); }
  QString WaitID() const { return FWaitID; }
  int OwnSpid() const { return FOwnSpid; }
  QString ErrorText() const { return FErrorText; }
  bool HasParentColumns() const { return FHasParentColumns; }

  // How long Finit waits for the thread to end.
  static constexpr int kJoinTimeoutMs = 5000;

  // Where a delivery goes in the main thread; DeliverInstantMessage unless replaced.
  static std::function<void(const QString& Sender, const QString& ARM, const QString& Subject, TDateTime RegDate,
                            const QString& Message)>
      Deliver;
  // Where an error goes in the main thread; a message box unless replaced.
  static std::function<void(const QString& Text)> ShowError;

protected:
  void run() override;
  // Main thread.
  virtual void DoDeliver(const QString& Sender, const QString& ARM, const QString& Subject, TDateTime RegDate, const QString& Message);
  virtual void DoShowError(const QString& Text);
  virtual void AfterDeliver() {}

private:
  // Listener thread: reads and hands over the message of a notification's payload.
  bool ReadAndDeliver(const QByteArray& Payload);
  void PostError(const QString& Text);
  void Trace(const QString& Key);
  void CloseConnection();
  QString FMainDatabase;
  PGconn* FConn = nullptr;
  int FStopFd = -1;
  std::atomic<bool> FActive{false};
  bool FRunning = false;
  QString FWaitID;
  int FOwnSpid = 0;
  QString FErrorText;
  bool FHasParentColumns = false;
  // The main connection's rebuilt-session callback that points the registration at its new
  // session (0: none).
  int FRebuiltId = 0;
};
