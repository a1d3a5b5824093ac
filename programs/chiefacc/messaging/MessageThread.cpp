/*
 * Receives instant messages over a PostgreSQL connection of its own and keeps them in one list for
 * the whole program. Open connects, listens on a channel made from a fresh key, registers that key
 * and starts the thread. From then on run waits for notifications, ReadAndDeliver fetches the
 * message, and a queued call carries it to the thread the listener object lives in, where it goes
 * to Deliver or, without one, to the list. Errors travel the same queued way, and their handler
 * runs Finit. While the thread runs, FConn is its alone; Finit touches the connection only after a
 * successful join.
 */
#include "MessageThread.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UsrRights.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTime>
#include <QtCore/QUuid>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

const QString kTraceSection = QStringLiteral("MessageThread");

QString ConnError(PGconn* Conn) { return QString::fromUtf8(PQerrorMessage(Conn)).trimmed(); }

// One statement with text parameters on the own connection; the error text when it failed.
QString Exec(PGconn* Conn, const char* Sql, const std::vector<QByteArray>& Params, std::vector<QStringList>* Rows = nullptr) {
  // The array holds pointers into Params, so Params must outlive the call. A null QByteArray is
  // sent as SQL NULL, while an empty one is sent as an empty string.
  std::vector<const char*> values;
  for (const QByteArray& p : Params) values.push_back(p.isNull() ? nullptr : p.constData());
  PGresult* res = PQexecParams(Conn, Sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
  const ExecStatusType st = PQresultStatus(res);
  QString error;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    // PQexecParams may return no result at all, for example when the connection is lost. libpq
    // then reports a fatal status with an empty result message, so the text is taken from the
    // connection instead.
    error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    if (error.isEmpty()) error = ConnError(Conn);
  } else if (Rows) {
    for (int r = 0; r < PQntuples(res); ++r) {
      QStringList row;
      // SQL NULL becomes a null QString, so callers see NULL and empty text alike through isEmpty.
      for (int c = 0; c < PQnfields(res); ++c) row << (PQgetisnull(res, r, c) ? QString() : QString::fromUtf8(PQgetvalue(res, r, c)));
      Rows->push_back(row);
    }
  }
  PQclear(res);
  return error;
}

// Reads a timestamp in ISO text form, cutting the fraction to milliseconds: "2024-03-05
// 14:07:09.123456" is read from its first 23 characters, up to ".123". Text without a fraction,
// such as "2024-03-05 14:07:09", fails the first pattern and is read by the second. Empty or
// unreadable text gives a default TDateTime.
TDateTime ServerTime(const QString& Text) {
  if (Text.isEmpty()) return TDateTime();
  QDateTime dt = QDateTime::fromString(Text.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!dt.isValid()) dt = QDateTime::fromString(Text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return dt.isValid() ? TDateTime::FromDateTime(dt) : TDateTime();
}

}  // namespace

// ==== TMessageRec ====

TMessageRec::TMessageRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("AmbMessages"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
}

// ==== TMessageList ====

bool TMessageList::AddMessage(const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject,
                              const QString& Message) {
  // The lock is held while OnFilter runs and QMutex is not recursive, so a filter must not call
  // back into this list: even Count would deadlock.
  QMutexLocker lock(&FLock);
  if (OnFilter && OnFilter(Sender, ARM, RegDate, Subject, Message)) return false;
  if (RegDate.IsZero() && Sender.isEmpty() && Message.isEmpty()) return false;
  auto item = std::make_unique<TMessageItem>();
  item->ARM = ARM;
  item->Sender = Sender;
  item->RegDate = RegDate;
  item->Subject = Subject;
  item->Message = Message;
  FItems.push_back(std::move(item));
  return true;
}

int TMessageList::Count() const {
  QMutexLocker lock(&FLock);
  return int(FItems.size());
}

// The lock covers only the lookup. Items are held by unique_ptr, so a returned pointer survives
// later appends that move the vector's storage, but not a Clear.
TMessageItem* TMessageList::GetItem(int Index) const {
  QMutexLocker lock(&FLock);
  return Index >= 0 && Index < int(FItems.size()) ? FItems.at(size_t(Index)).get() : nullptr;
}

TMessageItem* TMessageList::LastUnread() const {
  QMutexLocker lock(&FLock);
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (!(*it)->Read) return it->get();
  return nullptr;
}

int TMessageList::IndexOf(const TMessageItem* Item) const {
  QMutexLocker lock(&FLock);
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return int(i);
  return -1;
}

void TMessageList::Clear() {
  QMutexLocker lock(&FLock);
  FItems.clear();
}

TMessageList* MessageList() {
  static TMessageList list;
  return &list;
}

// Settings text that is no number counts as 0, and so does a number other than 1 or 2. Mode 2
// depends on CanSkipPopups, which TMessageThread::Open fills, so before a listener has opened it
// falls back to 0.
int GetPopupShowType() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return 0;
  const int mode = ini->ReadString(QStringLiteral("PopupMessage"), QStringLiteral("ShowType"), QStringLiteral("0")).toInt();
  if (mode == 2) return MessageList()->CanSkipPopups ? 2 : 0;
  return mode == 1 ? 1 : 0;
}

bool ThreadDestroyed = true;

// ==== TMessageThread ====

std::function<void(const QString&, const QString&, const QString&, TDateTime, const QString&)> TMessageThread::Deliver;
std::function<void(const QString&)> TMessageThread::ShowError;

TMessageThread::TMessageThread(QObject* Owner) : QThread(Owner) { ThreadDestroyed = false; }

TMessageThread::~TMessageThread() {
  Finit();
  // A thread still inside a statement keeps its connection; the process end closes it.
  if (!isRunning()) CloseConnection();
  if (FStopFd >= 0) ::close(FStopFd);
  ThreadDestroyed = true;
}

bool TMessageThread::Open(const QString& ArmLabel) {
  TAmbDatabase* main = CurrentDatabase();
  FMainDatabase = main->DatabaseName;
  // The main connection's parameters, user and password included, stay in memory.
  const QByteArray conninfo = (main->ConnInfo() + QStringLiteral(" application_name='") + ProgramBaseName().left(40) +
                               QStringLiteral("-listener'"))
                                  .toUtf8();
  // PQconnectdb blocks until the connection succeeds or fails. It hands back an object in both
  // cases, which is why the failure path still goes through CloseConnection.
  FConn = PQconnectdb(conninfo.constData());
  if (PQstatus(FConn) != CONNECTION_OK) {
    FErrorText = ConnError(FConn);
    CloseConnection();
    return false;
  }
  FStopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  FHasParentColumns = ColumnExists(FMainDatabase, QStringLiteral("AmbMessageWait"), QStringLiteral("ParentSPID")) &&
                      ColumnExists(FMainDatabase, QStringLiteral("AmbMessageWait"), QStringLiteral("ParentLoginTime"));
  // One key serves twice: AmbMessageChannel turns it into the channel name, and it is the ID of
  // the registration row. Written without braces, it can be passed as uuid text.
  const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::vector<QStringList> rows;
  // The wait has no time-out; the session settings of the suite otherwise.
  QString error = Exec(FConn,
                       "SELECT set_config('statement_timeout','0',false), set_config('DateStyle','ISO, MDY',false), "
                       "set_config('client_encoding','UTF8',false), pg_backend_pid(), AmbMessageChannel($1)",
                       {key.toUtf8()}, &rows);
  if (error.isEmpty() && !rows.empty()) {
    // Columns 0 to 2 are the results of set_config; the backend's process number is column 3 and
    // the channel name column 4.
    FOwnSpid = rows[0].at(3).toInt();
    const QByteArray channel = rows[0].at(4).toUtf8();
    // LISTEN takes an identifier, which cannot be passed as a parameter, so the channel name is
    // quoted into the statement. The quoted text is libpq's memory and goes back through
    // PQfreemem.
    char* quoted = PQescapeIdentifier(FConn, channel.constData(), size_t(channel.size()));
    error = Exec(FConn, (QByteArray("LISTEN ") + quoted).constData(), {});
    PQfreemem(quoted);
  }
  if (error.isEmpty()) {
    const QByteArray user = QByteArray::number(main->GetUserCode());
    const QByteArray arm = ArmLabel.left(100).toUtf8();
    // The row takes the pid and start time of this very connection from pg_stat_activity. With the
    // parent columns it also names the main session; an empty login time is stored as NULL, since
    // an empty string is no valid timestamptz.
    if (FHasParentColumns)
      error = Exec(FConn,
                   "INSERT INTO AmbMessageWait (ID, SPID, LoginTime, ParentSPID, ParentLoginTime, ARM, UserID) "
                   "SELECT $1::uuid, a.pid, a.backend_start, $2::int, NULLIF($3,'')::timestamptz, $4, $5::int "
                   "FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()",
                   {key.toUtf8(), QByteArray::number(main->Spid), main->LoginTimeText.toUtf8(), arm, user});
    else
      error = Exec(FConn,
                   "INSERT INTO AmbMessageWait (ID, SPID, LoginTime, ARM, UserID) "
                   "SELECT $1::uuid, a.pid, a.backend_start, $2, $3::int FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()",
                   {key.toUtf8(), arm, user});
  }
  // On this path FRunning is still false, so a later Finit returns at once and does not look for a
  // registration.
  if (!error.isEmpty()) {
    FErrorText = error;
    CloseConnection();
    return false;
  }
  FWaitID = key;
  if (FHasParentColumns)
    // A reconnect gives the program a new main session; the registration follows it, so the
    // users window and the senders keep finding this listener alive.
    FRebuiltId = main->AddSessionRebuilt([key](TAmbVirtualDatabase& Db) {
      // The callback captures only the key, by value, and works on the connection it is given. It
      // therefore touches neither this object nor FConn, which the listener thread is using by
      // then.
      const QByteArray k = key.toUtf8();
      Exec(Db.Handle(),
           "UPDATE AmbMessageWait SET ParentSPID = a.pid, ParentLoginTime = a.backend_start FROM pg_stat_activity a "
           "WHERE a.pid = pg_backend_pid() AND AmbMessageWait.ID = $1::uuid",
           {k});
    });
  // Read while still in the main thread: the rights belong to the main connection.
  const TUsrRight* skip = main->Rights().Active() ? main->Rights().FindRight(ArmLabel, QStringLiteral("Пропускать всплывающие сообщения")) : nullptr;
  MessageList()->CanSkipPopups = skip && skip->GetAsBoolean();
  // Both flags are set before start, because run tests FActive at once and would end immediately
  // if it were still false.
  FActive = true;
  FRunning = true;
  start();
  return true;
}

void TMessageThread::run() {
  const int sock = PQsocket(FConn);
  while (FActive.load()) {
    pollfd fds[2] = {{sock, POLLIN, 0}, {FStopFd, POLLIN, 0}};
    // Notifications read along with an earlier statement's result wait in libpq already.
    PGnotify* pending = PQnotifies(FConn);
    if (!pending) {
      const int n = ::poll(fds, 2, -1);
      if (n < 0) {
        // A signal may interrupt poll without anything having arrived; the loop then simply waits
        // again.
        if (errno == EINTR) continue;
        PostError(QStringLiteral("Ошибка ожидания сообщений: ") + QString::fromLocal8Bit(strerror(errno)));
        return;
      }
      // The stop event is looked at before the socket, so a stop wins over notifications that
      // arrived together with it. The event's counter is not read back, so it stays signalled.
      if (fds[1].revents & POLLIN) return;
      if (!PQconsumeInput(FConn) || PQstatus(FConn) != CONNECTION_OK) {
        PostError(ConnError(FConn));
        return;
      }
      // Input on the socket need not be a complete notification. The result may be null here; the
      // loop below then does nothing and the thread goes back to poll.
      pending = PQnotifies(FConn);
    }
    // One read can bring several notifications. All of them are taken before the next poll,
    // because the socket would not become readable again for what libpq already holds.
    for (PGnotify* note = pending; note; note = PQnotifies(FConn)) {
      // The payload lies inside the block that PQfreemem releases, so it is copied first.
      const QByteArray payload(note->extra);
      PQfreemem(note);
      if (!FActive.load()) return;
      if (!ReadAndDeliver(payload)) return;
    }
  }
}

bool TMessageThread::ReadAndDeliver(const QByteArray& Payload) {
  // A raised event without a message only wakes the listener.
  if (Payload.isEmpty()) return true;
  bool ok = false;
  // The payload is the message's number as text: "42" asks for message 42, and anything that is
  // not an integer is passed as 0.
  const int number = Payload.toInt(&ok);
  std::vector<QStringList> rows;
  const QString error = Exec(FConn, "SELECT RegDate, Sender, ARM, Subject, Message FROM AmbReadMessage($1::int, 0)",
                             {QByteArray::number(ok ? number : 0)}, &rows);
  if (!error.isEmpty()) {
    PostError(error);
    // A statement's error leaves the connection usable; a lost connection ends the listener.
    return PQstatus(FConn) == CONNECTION_OK;
  }
  if (rows.empty()) return true;
  const QStringList r = rows.front();
  const TDateTime regDate = ServerTime(r.at(0));
  // The listener may be destroyed before the queued call runs, so the lambda checks a guarded
  // pointer. The row is captured by value, as the locals are gone by then.
  QPointer<TMessageThread> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, r, regDate] {
        if (!self) return;
        self->DoDeliver(r.at(1), r.at(2), r.at(3), regDate, r.at(4));
        self->AfterDeliver();
      },
      Qt::QueuedConnection);
  return true;
}

void TMessageThread::PostError(const QString& Text) {
  QPointer<TMessageThread> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, Text] {
        if (!self) return;
        self->FErrorText = Text;
        // The listener has ended: its registration goes before the clerk reads why.
        self->Finit();
        if (self) self->DoShowError(Text);
      },
      Qt::QueuedConnection);
}

void TMessageThread::DoDeliver(const QString& Sender, const QString& ARM, const QString& Subject, TDateTime RegDate,
                               const QString& Message) {
  // Deliver takes the subject before the date, AddMessage the date before the subject.
  if (Deliver) Deliver(Sender, ARM, Subject, RegDate, Message);
  else MessageList()->AddMessage(Sender, ARM, RegDate, Subject, Message);
}

void TMessageThread::DoShowError(const QString& Text) {
  if (ShowError) ShowError(Text);
  else ShowMessage(Text);
}

void TMessageThread::Trace(const QString& Key) {
  if (TAmbSqlIniFile* store = SettingsStore())
    store->WriteString(kTraceSection, Key, QTime::currentTime().toString(QStringLiteral("hh:mm:ss,zzz")));
}

void TMessageThread::CloseConnection() {
  if (FConn) PQfinish(FConn);
  FConn = nullptr;
}

void TMessageThread::Finit() {
  // Clearing FRunning first makes the stop happen once: after a lost connection PostError's
  // handler runs it, and the destructor's later call returns here.
  if (!FRunning) return;
  FRunning = false;
  FActive = false;
  Trace(QStringLiteral("Finit: Enter"));
  if (FRebuiltId)
    if (TAmbDatabase* main = FindAmbDatabase(FMainDatabase)) main->RemoveSessionRebuilt(FRebuiltId);
  FRebuiltId = 0;
  // An eventfd accepts only 8-byte writes, hence quint64. Adding 1 makes it readable and wakes the
  // poll that otherwise has no time limit.
  const quint64 one = 1;
  if (FStopFd >= 0 && ::write(FStopFd, &one, sizeof one) < 0) Trace(QStringLiteral("Finit: SetEvent failed"));
  // A PGconn must not be used by two threads at once, so the result decides what follows: only
  // after a join may this thread run the DELETE on FConn or close it. After a time-out the main
  // connection removes the row and FConn stays open.
  const bool joined = wait(kJoinTimeoutMs);
  Trace(QStringLiteral("Finit: not ThreadDestroyed"));
  const QByteArray key = FWaitID.toUtf8();
  bool removed = false;
  if (joined && FConn && PQstatus(FConn) == CONNECTION_OK)
    removed = Exec(FConn, "DELETE FROM AmbMessageWait WHERE ID = $1::uuid", {key}).isEmpty();
  if (!removed) {
    // The own connection is gone (or still busy): the main one removes the row.
    try {
      std::unique_ptr<TAmbQuery> q(new TAmbQuery());
      q->SetDatabaseName(FMainDatabase);
      q->SetParamCheck(false);
      q->SQL().Assign({QStringLiteral("DELETE FROM AmbMessageWait WHERE ID = ") + SqlStrLiteral(FWaitID) + QStringLiteral("::uuid")});
      q->ExecSQL();
    } catch (const std::exception&) {
      // The main connection is down as well; the row's dead session marks it for "Почистить".
    }
  }
  Trace(QStringLiteral("Finit: SqlExec"));
  if (joined) {
    CloseConnection();
    Trace(QStringLiteral("Finit: FCon.Connected"));
  }
  Trace(QStringLiteral("Finit: End"));
}
