/*
 * Runs PostgreSQL sessions through libpq: alias text becomes Params, ConnInfo turns them into a
 * connection string, and OpenRaw makes the main connection and applies the session settings. A
 * second connection for lists is begun in the background, completed at first use by ListsHandle,
 * and given up in favour of the main one when it cannot be had. Results still owed by a pipeline
 * must be read before a connection takes another query, which the pending flags track.
 * TAmbDatabase adds server facts, process registration, the user and the rights on top, in that
 * order. The databases register themselves in one locked list, and one of them may be the current
 * database.
 */
#include "AmbDatabase.h"
#include "LiveRights.h"
#include "AliasFile.h"
#include "AmbHooks.h"
#include "IniData.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "UsrRights.h"
#include <algorithm>
#include <atomic>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <libpq-fe.h>
#include <poll.h>
#include <memory>
#include <utility>

namespace {

// Lets Result free a PGresult on every way out, the throw in ConnectQuery included.
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// arg is the database given to PQsetNoticeReceiver, for the main and the lists' connection alike,
// so the object must outlive both. The result belongs to libpq and is not cleared here.
void NoticeReceiver(void* arg, const PGresult* res) {
  auto* db = static_cast<TAmbVirtualDatabase*>(arg);
  if (AmbHooks::MonitorNotice) AmbHooks::MonitorNotice(db, QString::fromUtf8(PQresultErrorMessage(res)).trimmed());
}

// OLE DB keywords of the alias file and their libpq counterparts.
struct KeyMap {
  const char* oledb;
  const char* libpq;
};
// Left-hand names must be lower case, since ConnInfo lowers the alias key before comparing. The
// user and password entries are not written out at once: ConnInfo holds their values back until it
// knows which login wins.
constexpr KeyMap kKeyMap[] = {
    {"initial catalog", "dbname"},     {"database", "dbname"},
    {"user id", "user"},               {"uid", "user"},
    {"password", "password"},          {"pwd", "password"},
    {"application name", "application_name"},
    {"connect timeout", "connect_timeout"},
};

// libpq's own keywords pass through as they are.
bool IsLibpqKeyword(const QString& key) {
  // Asked of libpq once and kept for the life of the process. PQconndefaults may return null when
  // memory runs out, hence the test of the pointer in the loop.
  static const QStringList keys = [] {
    QStringList k;
    PQconninfoOption* opts = PQconndefaults();
    for (PQconninfoOption* o = opts; o && o->keyword; ++o) k << QString::fromLatin1(o->keyword);
    PQconninfoFree(opts);
    return k;
  }();
  return keys.contains(key);
}

QString ConnValue(const QString& v) { return amb::pg::ConnInfoValue(v); }

// Returns the slot itself by reference, so callers can replace or clear the current database and
// not only read it.
TAmbDatabase*& CurrentDb() {
  static TAmbDatabase* db = nullptr;
  return db;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TAmbVirtualDatabase

TAmbVirtualDatabase::TAmbVirtualDatabase() { DatabaseList().Add(this); }

// Frees the connections itself, because a virtual DoDisconnect called from here would no longer
// reach a descendant. The entry in the list and the current slot are cleared too, so neither keeps
// a pointer to a dead object.
TAmbVirtualDatabase::~TAmbVirtualDatabase() {
  CloseLists();
  if (FConn) {
    PQfinish(FConn);
    FConn = nullptr;
  }
  DatabaseList().Remove(this);
  if (CurrentDb() == this) CurrentDb() = nullptr;
}

// Asks Connected and not FConn: after a lost connection the login settings may be changed before
// the next attempt.
void TAmbVirtualDatabase::CheckClosed() const {
  if (Connected()) throw EDatabaseError(QStringLiteral("Невозможно сменить состояние при открытой базе"));
}

void TAmbVirtualDatabase::SetLoginName(const QString& value) { CheckClosed(); FLoginName = value; }
void TAmbVirtualDatabase::SetPassword(const QString& value) { CheckClosed(); FPassword = value; }
void TAmbVirtualDatabase::SetWithRights(bool value) { CheckClosed(); FWithRights = value; }

// Nothing is stored until the alias has been read and checked, so an exception from those steps
// leaves the former alias in force. Only then are the connection string and timeouts set, the
// parameters parsed and the login filled in.
void TAmbVirtualDatabase::SetAliasName(const QString& value) {
  CheckClosed();
  QStringList params;
  ReadAliasParams(value, params);
  CheckAliasParams(value, params);
  ConnectionString = AliasParamsToConnStr(params);
  CommandTimeout = GetAliasCommandTimeout(params);
  ConnectionTimeout = GetAliasConnectionTimeout(params);
  FAliasName = value;
  ParseConnectionParams();
  // A FILE NAME= string only points to a file that is read again at each connect, so it is kept as
  // it is.
  if (!ConnectionString.startsWith(QLatin1String("FILE NAME="), Qt::CaseInsensitive)) {
    // An empty application name becomes the program's name (it shows in pg_stat_activity).
    bool found = false;
    for (QString& line : Params) {
      const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
      if (key.compare(QLatin1String("Application Name"), Qt::CaseInsensitive) == 0) {
        found = true;
        if (line.section(QLatin1Char('='), 1).trimmed().isEmpty()) line = key + QLatin1Char('=') + ProgramBaseName();
      }
    }
    if (!found) Params << QStringLiteral("Application Name=") + ProgramBaseName();
    QStringList parts;
    for (const QString& line : Params) {
      const QString key = line.section(QLatin1Char('='), 0, 0);
      const QString val = line.section(QLatin1Char('='), 1);
      // An item without a value gets explicit quotes: "Password=" is written back as "Password=
      // ''".
      parts << (val.isEmpty() ? key + QStringLiteral("= ''") : line);
    }
    // The string must be rebuilt, since OpenRaw parses it into Params afresh; an application name
    // added to Params alone would be lost there.
    ConnectionString = parts.join(QLatin1Char(';'));
  }
  // Only empty fields are filled, so a login set before the alias wins over the alias's own.
  if (FLoginName.isEmpty()) FLoginName = ParamValue(QStringLiteral("User ID"));
  if (FPassword.isEmpty()) FPassword = ParamValue(QStringLiteral("Password"));
}

// Called when the alias is set and again at each connect, so a changed file takes effect at the
// next connect. An unreadable file gives empty text and so no parameters from it.
void TAmbVirtualDatabase::ParseConnectionParams() {
  Params.clear();
  QString text = ConnectionString;
  // The prefix is ten characters long; the path is what follows, up to 260 characters.
  if (text.left(10).compare(QLatin1String("FILE NAME="), Qt::CaseInsensitive) == 0)
    text = ReadUdlFile(text.mid(10, 260).trimmed());
  Params = SplitConnectionString(text);
  for (QString& p : Params) p = p.trimmed();
  Params.removeAll(QString());
}

// The first line with the name wins, ignoring case; an absent name gives a null string.
QString TAmbVirtualDatabase::ParamValue(const QString& name) const {
  for (const QString& line : Params)
    if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return ConnectionItemValue(line);
  return {};
}

bool TAmbVirtualDatabase::IsIntegratedSecurity() const {
  return ParamValue(QStringLiteral("Integrated Security")).compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0;
}

// Translates Params line by line. User and password are collected on the way and written after the
// loop, because the login fields may replace them and integrated security drops both.
QString TAmbVirtualDatabase::ConnInfo() const {
  QStringList out;
  QString user, password;
  bool network = false, sslmode = false;
  for (const QString& line : Params) {
    const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
    QString val = ConnectionItemValue(line);
    const QString lower = key.toLower();
    if (lower == QLatin1String("data source") || lower == QLatin1String("server")) {
      // host, host:port or host,port; a socket folder is a host too
      QString host = val, port;
      // The last colon or comma counts, and only when a number follows: "db1,5433" gives host db1
      // and port 5433, while "db1:main" stays a host name as a whole.
      const qsizetype sep = std::max(val.lastIndexOf(QLatin1Char(':')), val.lastIndexOf(QLatin1Char(',')));
      if (sep > 0) {
        bool ok = false;
        val.mid(sep + 1).toInt(&ok);
        if (ok) {
          host = val.left(sep);
          port = val.mid(sep + 1);
        }
      }
      // "(local)" and "." write no host at all, which leaves libpq to its default local
      // connection.
      if (!host.isEmpty() && host != QLatin1String("(local)") && host != QLatin1String(".")) {
        out << QStringLiteral("host=") + ConnValue(host);
        // A leading slash means a socket folder, where TLS plays no part. A plain "localhost" does
        // count as network.
        if (!host.startsWith(QLatin1Char('/'))) network = true;
      }
      if (!port.isEmpty()) out << QStringLiteral("port=") + ConnValue(port);
      continue;
    }
    bool mapped = false;
    for (const KeyMap& m : kKeyMap) {
      if (lower == QLatin1String(m.oledb)) {
        mapped = true;
        if (qstrcmp(m.libpq, "user") == 0) user = val;
        else if (qstrcmp(m.libpq, "password") == 0) password = val;
        else if (!val.isEmpty()) out << QLatin1String(m.libpq) + QLatin1Char('=') + ConnValue(val);
      }
    }
    if (lower == QLatin1String("sslmode")) sslmode = true;
    // An address given this way means TCP even when no host is named.
    if (lower == QLatin1String("hostaddr") && !val.isEmpty()) network = true;
    // libpq's keywords are lower case; an alias file written by hand may say SSLMode.
    if (!mapped && IsLibpqKeyword(lower) && lower != QLatin1String("user") && lower != QLatin1String("password"))
      out << lower + QLatin1Char('=') + ConnValue(val);
    else if (!mapped && lower == QLatin1String("user")) user = val;
    else if (!mapped && lower == QLatin1String("password")) password = val;
  }
  // The login fields beat whatever the alias says.
  if (!FLoginName.isEmpty()) user = FLoginName;
  if (!FPassword.isEmpty()) password = FPassword;
  // Integrated security: the operating-system user over the socket, no password.
  if (IsIntegratedSecurity()) password.clear();
  else if (!user.isEmpty()) out << QStringLiteral("user=") + ConnValue(user);
  if (!password.isEmpty()) out << QStringLiteral("password=") + ConnValue(password);
  // Over the network the password goes only to a server whose certificate names the host; an
  // alias that wants less says so itself (and the login dialog tells the user).
  if (network && !sslmode) out << QStringLiteral("sslmode=verify-full");
  // Written last, because libpq keeps the last of a repeated keyword: the property wins over a
  // timeout in the alias.
  if (ConnectionTimeout > 0) out << QStringLiteral("connect_timeout=%1").arg(ConnectionTimeout);
  return out.join(QLatin1Char(' '));
}

// Reports what libpq knows from its last traffic; nothing is sent, so a server gone since then is
// noticed only by the next query.
bool TAmbVirtualDatabase::Connected() const { return FConn && PQstatus(FConn) == CONNECTION_OK; }

// Returns at once for any existing handle, a broken one included; a lost session needs Close
// first, as Reconnect does.
void TAmbVirtualDatabase::Open() {
  if (FConn) return;
  DoConnect();
}

// Goes through the virtual DoDisconnect, so a descendant can release what depends on the session
// first.
void TAmbVirtualDatabase::Close() {
  if (!FConn) return;
  DoDisconnect();
}

// What was pending dies with the connection, so the flag is dropped rather than the results read.
void TAmbVirtualDatabase::DoDisconnect() {
  CloseLists();
  FPending = false;
  PQfinish(FConn);
  FConn = nullptr;
}

void TAmbVirtualDatabase::OpenRaw() {
  ParseConnectionParams();
  PGconn* conn = PQconnectdb(ConnInfo().toUtf8().constData());
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message must be copied first: PQfinish frees the text along with the connection. FConn
    // is still null here, so a later Open tries again.
    const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    throw EQueryException(msg, DatabaseName, QString(), {});
  }
  FConn = conn;
  // A new main session gives the lists' connection another chance after an earlier refusal.
  FListsFailed = false;
  // Unique in the process, not per connection object: caches keyed by the session (column
  // domains, structures) never take a new connection's first session for an old one's.
  static std::atomic<int> sessions{0};
  FSessionNumber = ++sessions;
  // Set before the settings run, so notices from those statements reach the monitor as well.
  PQsetNoticeReceiver(FConn, NoticeReceiver, this);
  // Literals double quotes only: backslashes must stay plain characters.
  if (qstrcmp(PQparameterStatus(FConn, "standard_conforming_strings"), "on") != 0) {
    PQfinish(FConn);
    FConn = nullptr;
    throw EDatabaseError(QStringLiteral("Сервер должен работать с standard_conforming_strings = on"));
  }
  RunSessionSettings();
  StartLists();
}

void TAmbVirtualDatabase::DoConnect() { OpenRaw(); }

// Replaces the session while descendants keep the user's state: TAmbDatabase reads Reconnecting in
// DoConnect and DoDisconnect. The flag must fall on both paths, or the next ordinary Close would
// leave the rights active. ConnectionLost is cleared only after success.
void TAmbVirtualDatabase::Reconnect() {
  Reconnecting = true;
  try {
    Close();
    Open();
  } catch (...) {
    Reconnecting = false;
    throw;
  }
  Reconnecting = false;
  ConnectionLost = false;
  // A copy, so a callback may add or remove registrations without upsetting the loop. One removed
  // meanwhile is still called this time.
  const auto callbacks = FRebuilt;
  for (const auto& [id, cb] : callbacks) cb(*this);
}

void TAmbVirtualDatabase::RunSessionSettings() {
  QStringList lines;
  AddSessionSettings(lines);
  // CommandTimeout is in seconds, the server wants milliseconds: 30 becomes 30000. The product is
  // taken in 64 bits, as an int would overflow above 2147483 seconds. A 0 means no limit to the
  // server.
  lines << QStringLiteral("SET statement_timeout = %1").arg(qint64(CommandTimeout) * 1000);
  // Reports and lists build their rows in temporary tables: a quarter's book or a year's
  // statement outgrows the default 8 MB and goes to disk and back. The buffers are taken only
  // as the tables fill, and only before the session's first temporary table can they be set.
  lines << QStringLiteral("SET temp_buffers = '64MB'");
  for (const QString& sql : lines) ConnectQuery(sql);
}

// Runs one statement on the main connection and returns its rows as text. A null QString goes out
// as SQL NULL and an empty one as an empty string; NULL comes back as a null QString. Any failure
// raises EQueryException with the SQLSTATE, if there is one, and the statement's lines.
std::vector<QStringList> TAmbVirtualDatabase::ConnectQuery(const QString& sql, const QStringList& params) {
  FinishPending();
  std::vector<QByteArray> values;
  std::vector<const char*> ptrs;
  for (const QString& p : params) {
    values.push_back(p.toUtf8());
    // The pointers stay good while the vector grows: a QByteArray that moves keeps its heap
    // buffer.
    ptrs.push_back(p.isNull() ? nullptr : values.back().constData());
  }
  Result r(PQexecParams(FConn, sql.toUtf8().constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0));
  // A null result, as when the statement could not be sent, is treated as a fatal error; the
  // message then comes from the connection.
  const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    QString msg = r ? QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed() : QString();
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(FConn)).trimmed();
    EQueryException e(msg, DatabaseName, r ? QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QString(),
                      sql.split(QLatin1Char('\n')));
    // Tells the catcher whether the session itself is gone or only this statement failed.
    e.SetConnectionLost(PQstatus(FConn) == CONNECTION_BAD);
    throw e;
  }
  std::vector<QStringList> rows;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    QStringList row;
    for (int j = 0; j < PQnfields(r.get()); ++j)
      row << (PQgetisnull(r.get(), i, j) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), i, j)));
    rows.push_back(row);
  }
  return rows;
}

namespace {
// Reads what a pipeline still owes (the COMMIT and the sync), then leaves pipeline mode.
void DrainPipeline(PGconn* conn) {
  // In pipeline mode a null ends the results of one statement only, so reading goes on until the
  // sync result. Outside that mode, or on a dead connection, null is the end. Errors among the
  // results are dropped unseen, and PQgetResult may block.
  for (;;) {
    PGresult* r = PQgetResult(conn);
    if (!r) {
      if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF || PQstatus(conn) == CONNECTION_BAD) break;
      continue;
    }
    const auto st = PQresultStatus(r);
    PQclear(r);
    if (st == PGRES_PIPELINE_SYNC) break;
  }
  // Possible only now: libpq refuses to leave pipeline mode while results are unread.
  if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn);
}
}  // namespace

// Lets a caller leave the closing results unread and puts the wait on the next query. The flag
// falls first, so a second call does nothing.
void TAmbVirtualDatabase::FinishPending() {
  if (!FPending || !FConn) return;
  FPending = false;
  DrainPipeline(FConn);
}

// Prepares a finished connection for lists. It neither throws nor frees: on false the caller still
// owns Conn and must finish it. A null Conn counts as not connected.
bool TAmbVirtualDatabase::SetUpLists(PGconn* Conn) {
  if (PQstatus(Conn) != CONNECTION_OK || qstrcmp(PQparameterStatus(Conn, "standard_conforming_strings"), "on") != 0) return false;
  PQsetNoticeReceiver(Conn, NoticeReceiver, this);
  // The same settings as the session's own, so a list reads the same rows in the same form.
  QStringList lines;
  AddSessionSettings(lines);
  lines << QStringLiteral("SET statement_timeout = %1").arg(qint64(CommandTimeout) * 1000);
  // One round trip: the first list waits for it.
  Result r(PQexec(Conn, lines.join(QStringLiteral("; ")).toUtf8().constData()));
  // PQexec stops at the first failing statement and returns its error, so one refused setting
  // rejects the whole connection.
  return r && PQresultStatus(r.get()) == PGRES_COMMAND_OK;
}

// Begins the second connection without waiting for the server. It does nothing when one exists, is
// on its way, or has already failed during this main session.
void TAmbVirtualDatabase::StartLists() {
  if (FListsConn || FListsStarting || FListsFailed || !FConn) return;
  PGconn* conn = PQconnectStart(ConnInfo().toUtf8().constData());
  if (!conn || PQstatus(conn) == CONNECTION_BAD) {
    // Made the usual way at first use, if at all.
    PQfinish(conn);
    return;
  }
  FListsStarting = conn;
  // libpq asks that a fresh PQconnectStart be treated as waiting to write.
  FListsStartWait = POLLOUT;
  // As far as it goes without waiting: the start-up packet is out and the server is at work.
  AdvanceLists(0);
}

// Drives the background connect and hands the finished connection over to the caller. Null has two
// meanings, told apart by FListsStarting: still set, the server has not answered in time; cleared,
// the attempt failed. TimeoutMs applies to each wait, not to the whole connect, and 0 takes only
// the steps that are ready.
PGconn* TAmbVirtualDatabase::AdvanceLists(int TimeoutMs) {
  while (FListsStarting) {
    pollfd pfd{PQsocket(FListsStarting), short(FListsStartWait), 0};
    // A connection without a socket and a failing poll both end the attempt through the same path
    // as a libpq failure.
    const int ready = pfd.fd < 0 ? -1 : poll(&pfd, 1, TimeoutMs);
    if (ready == 0) return nullptr;
    PostgresPollingStatusType st = ready < 0 ? PGRES_POLLING_FAILED : PQconnectPoll(FListsStarting);
    if (st == PGRES_POLLING_READING || st == PGRES_POLLING_WRITING) {
      FListsStartWait = st == PGRES_POLLING_READING ? POLLIN : POLLOUT;
      continue;
    }
    // The member is emptied before the outcome is looked at, so it never points to a connection
    // that was handed over or freed.
    PGconn* conn = std::exchange(FListsStarting, nullptr);
    if (st == PGRES_POLLING_OK) return conn;
    PQfinish(conn);
  }
  return nullptr;
}

// Returns the lists' connection, completing or making it if needed; this may block. Null tells the
// caller to use the main session. After a timeout or a refusal FListsFailed keeps later calls from
// waiting again until the main session is opened anew.
PGconn* TAmbVirtualDatabase::ListsHandle() {
  // A dead connection is dropped here, and the same call goes on to make its successor.
  if (FListsConn && PQstatus(FListsConn) != CONNECTION_OK) CloseLists();
  if (FListsConn || FListsFailed || !Connected()) return FListsConn;
  PGconn* conn = nullptr;
  // ConnectionTimeout in milliseconds, with at least one second: 15 gives 15000, 0 gives 1000.
  if (FListsStarting) conn = AdvanceLists(std::max(ConnectionTimeout, 1) * 1000);
  if (FListsStarting) {
    // No answer in time: the lists stay on the session's own.
    PQfinish(std::exchange(FListsStarting, nullptr));
    FListsFailed = true;
    return nullptr;
  }
  // Reached with no connection when none was begun or the background attempt failed; this one
  // blocks until it is settled.
  if (!conn) conn = PQconnectdb(ConnInfo().toUtf8().constData());
  if (!SetUpLists(conn)) {
    // The server may refuse more connections: the lists stay on the session's own.
    PQfinish(conn);
    FListsFailed = true;
    return nullptr;
  }
  static std::atomic<int> listsSessions{0};
  FListsConn = conn;
  // A new number for each lists' connection lets ListsHandleOf recognise work that belongs to an
  // earlier one.
  FListsSession = ++listsSessions;
  return FListsConn;
}

// Neither opens nor closes anything. Work begun under session 3 gets null once the connection has
// been remade as session 4, since its cursors went with the old one.
PGconn* TAmbVirtualDatabase::ListsHandleOf(int session) const {
  return FListsConn && session == FListsSession && PQstatus(FListsConn) == CONNECTION_OK ? FListsConn : nullptr;
}

// The blocking counterpart of ListsBusy: waits for the owed results, then drops the connection if
// it broke meanwhile.
void TAmbVirtualDatabase::FinishListsPending() {
  if (!FListsPending || !FListsConn) return;
  FListsPending = false;
  DrainPipeline(FListsConn);
  if (PQstatus(FListsConn) != CONNECTION_OK) CloseLists();
}

// Tells whether the lists' connection still owes results, without waiting for them. It is no mere
// query: it reads and discards what has arrived, leaves pipeline mode once all is in, and closes a
// broken connection, which then counts as not busy.
bool TAmbVirtualDatabase::ListsBusy() {
  if (!FListsPending || !FListsConn) return false;
  if (!PQconsumeInput(FListsConn)) {
    CloseLists();
    return false;
  }
  // Only results that have arrived: PQgetResult does not block while PQisBusy says no.
  int nulls = 0;
  bool done = false;
  while (!done && !PQisBusy(FListsConn)) {
    PGresult* r = PQgetResult(FListsConn);
    if (!r) {
      if (PQstatus(FListsConn) == CONNECTION_BAD) {
        CloseLists();
        return false;
      }
      // Two ends in a row: nothing is owed any more.
      if (++nulls > 1) done = true;
      continue;
    }
    nulls = 0;
    const auto st = PQresultStatus(r);
    PQclear(r);
    if (st == PGRES_PIPELINE_SYNC) done = true;
  }
  // The loop stopped because PQisBusy would have to wait, so more is still to come.
  if (!done) return true;
  FListsPending = false;
  if (PQpipelineStatus(FListsConn) != PQ_PIPELINE_OFF) PQexitPipelineMode(FListsConn);
  return false;
}

// May be called at any time, also with nothing open or while the connect is still under way. It
// leaves FListsFailed alone, so after a mere break ListsHandle may connect again.
void TAmbVirtualDatabase::CloseLists() {
  FListsPending = false;
  if (FListsStarting) PQfinish(std::exchange(FListsStarting, nullptr));
  if (!FListsConn) return;
  PQfinish(FListsConn);
  FListsConn = nullptr;
}

QByteArray TAmbVirtualDatabase::NewCursorName() { return "amb_c" + QByteArray::number(++FCursorCounter); }

// The returned id is what RemoveSessionRebuilt needs. It comes from a counter and not from the
// position, so removing one callback does not change the ids of the others.
int TAmbVirtualDatabase::AddSessionRebuilt(std::function<void(TAmbVirtualDatabase&)> callback) {
  FRebuilt.emplace_back(++FRebuiltCounter, std::move(callback));
  return FRebuiltCounter;
}

// An unknown id removes nothing.
void TAmbVirtualDatabase::RemoveSessionRebuilt(int id) {
  std::erase_if(FRebuilt, [id](const auto& p) { return p.first == id; });
}

// ---------------------------------------------------------------------------------------------
// TAmbDatabase

TAmbDatabase::TAmbDatabase()
    : FRefList(std::make_unique<TRefListClass>(this)), FRights(std::make_unique<TUsrRights>()) {}
// References save their settings and leave the rights while the database is still whole.
TAmbDatabase::~TAmbDatabase() { FRefList->Clear(); }

// Created at first request and owned by the database; the reference is good only as long as the
// database lives.
TIniData& TAmbDatabase::GetIniData() {
  if (!FIniData) FIniData = std::make_unique<TIniData>();
  return *FIniData;
}

// Run before a fresh login, so a failed or different login shows nothing of the former user.
// UsrExist is left out because it carries the caller's wish into ReadServerInfo.
void TAmbDatabase::ClearUserFields() {
  SqlUserId = 0;
  SqlUserName.clear();
  UsrCode = 0;
  ShrName.clear();
  UsrComm.clear();
  GId = 0;
  GName.clear();
  IsGrp = false;
  GrpCode = 0;
  GrpName.clear();
  IsAdmin = false;
  EmpCode = Variant();
  EmpCodeIsGuid = false;
  RightsExist = EmpExist = EmpCodeExist = ShrNameExist = IsGrpExist = CommExist = false;
  Spid = 0;
  LoginTime = TDateTime();
  LoginTimeText.clear();
}

// The order matters: ReadServerInfo finds out which tables and columns exist, ReadUserInfo builds
// its query from that, and the rights need the user and group it found.
void TAmbDatabase::DoConnect() {
  if (Reconnecting) {
    // A new session for the same user: settings again and a new process registration, so
    // other workstations see this session alive and keep its locks.
    OpenRaw();
    // The new backend has its own process id and start time, so these are read again; the user
    // fields and the rights stay as they were.
    ReadServerInfo();
    RegisterProcessInfo();
    return;
  }
  ClearUserFields();
  OpenRaw();
  try {
    ReadServerInfo();
    RegisterProcessInfo();
    ReadUserInfo();
    // A code of 0 means ReadUserInfo found no matching user row.
    if (UsrCode == 0 && ErrOnNoUsr)
      throw EDatabaseError(QStringLiteral("Пользователь %1 не зарегистрирован").arg(GetUserName()));
    if (WithRights() && RightsExist) {
      // Switched off first and on last, so the rights become active only with database, user and
      // group all in place.
      FRights->SetActive(false);
      FRights->SetDatabaseName(DatabaseName);
      FRights->SetUserRegistered(UsrExist);
      FRights->SetUser(GetUserCode());
      FRights->SetUserIsGroup(IsGrp);
      FRights->SetGroup(GrpCode);
      FRights->SetActive(true);
    }
    GetIniData().SetDatabaseName(DatabaseName);
  } catch (...) {
    // Clears FConn again: otherwise the next Open would see a handle and return at once with a
    // session that was never fully set up.
    TAmbVirtualDatabase::DoDisconnect();
    throw;
  }
}

// Rights are switched off while the connection is still open, but a reconnect keeps them active
// for the same user.
void TAmbDatabase::DoDisconnect() {
  if (!Reconnecting) FRights->SetActive(false);
  TAmbVirtualDatabase::DoDisconnect();
}

// Reads everything about the session and the schema in one round trip. The fifteen columns are
// taken by position below, so a change to the SELECT list must be matched in the indexes r[0] to
// r[14].
void TAmbDatabase::ReadServerInfo() {
  // UsrExist comes in as the caller's wish to use the user table and goes out true only if the
  // table is there as well.
  const bool usrWanted = UsrExist;
  const auto rows = ConnectQuery(QStringLiteral(
      "SELECT pg_backend_pid(), a.backend_start, to_char(a.backend_start AT TIME ZONE current_setting('TimeZone'), "
      "'YYYY-MM-DD HH24:MI:SS.MS'), "
      "(SELECT oid::bigint FROM pg_roles WHERE rolname = session_user), session_user, current_database(), version(), "
      "to_regclass('usrlist') IS NOT NULL, "
      "to_regclass('defrights') IS NOT NULL AND to_regclass('usrrights') IS NOT NULL, "
      "to_regclass('employee') IS NOT NULL, "
      "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_name = 'usrlist' AND table_schema = current_schema() AND column_name = 'empcode'), "
      "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_name = 'usrlist' AND table_schema = current_schema() AND column_name = 'shrname'), "
      "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_name = 'usrlist' AND table_schema = current_schema() AND column_name = 'isgrp'), "
      "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_name = 'usrlist' AND table_schema = current_schema() AND column_name = 'comm'), "
      "(SELECT data_type FROM information_schema.columns WHERE table_name = 'usrlist' AND table_schema = current_schema() AND column_name = 'empcode') "
      "FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()"));
  if (rows.empty()) throw EDatabaseError(QStringLiteral("Не удалось прочитать сведения о сеансе"));
  const QStringList& r = rows.front();
  auto flag = [](const QString& s) { return s == QLatin1String("t"); };
  Spid = r[0].toInt();
  // Kept as the server wrote it. The value parsed next comes from to_char, whose fixed form does
  // not depend on the session's DateStyle.
  LoginTimeText = r[1];
  LoginTime = TDateTime::FromDateTime(QDateTime::fromString(r[2], QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
  SqlUserId = r[3].toInt();
  SqlUserName = r[4];
  DbName = r[5];
  ServerVersion = r[6];
  ServerName = QString::fromUtf8(PQhost(Handle())) + QLatin1Char(':') + QString::fromUtf8(PQport(Handle()));
  UsrExist = usrWanted && flag(r[7]);
  RightsExist = flag(r[8]);
  EmpExist = flag(r[9]);
  EmpCodeExist = flag(r[10]);
  ShrNameExist = flag(r[11]);
  IsGrpExist = flag(r[12]);
  CommExist = flag(r[13]);
  // Decides later whether EmpCode is kept as text or as an integer.
  EmpCodeIsGuid = EmpCodeExist && r[14] == QLatin1String("uuid");
  // Called at every reconnect too, and at a first login before the user is known.
  if (OnServerInfo) {
    OnServerInfo(*this, {QStringLiteral("USER_ID=%1").arg(SqlUserId), QStringLiteral("USER_NAME=") + SqlUserName,
                         QStringLiteral("ServerName=") + ServerName, QStringLiteral("db_name=") + DbName,
                         QStringLiteral("Version=") + ServerVersion});
  }
}

// Calls the registration function only if the database has it with exactly these argument types;
// to_regprocedure gives NULL otherwise, and the step is skipped without an error.
void TAmbDatabase::RegisterProcessInfo() {
  if (ConnectQuery(QStringLiteral("SELECT to_regprocedure('ambregisterprocess(varchar,timestamp,varchar)') IS NOT NULL"))
          .front()
          .front() != QLatin1String("t"))
    return;
  // Without the hook the version is a null string, which ConnectQuery sends as NULL; the program
  // date does the same when the file is not found.
  const QString version = AmbHooks::ProgramVersionText ? AmbHooks::ProgramVersionText() : QString();
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  const QString progDate = exe.exists() ? exe.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString();
  ConnectQuery(QStringLiteral("SELECT AmbRegisterProcess($1, $2, $3)"), {version, progDate, QSysInfo::machineHostName()});
}

// Fills the user and group fields, from the UsrList row when that table is in use and from the
// server's roles otherwise. It counts on ClearUserFields having run: what is not found keeps its
// zero or empty value.
void TAmbDatabase::ReadUserInfo() {
  // The user's group is the first role (by name) the login is a direct member of, beside the
  // suite's own amb_user and amb_admin.
  const auto rows = ConnectQuery(QStringLiteral(
      "SELECT r.rolsuper OR pg_has_role(session_user, 'amb_admin', 'MEMBER'), "
      "g.oid::bigint, g.rolname, EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid) "
      "FROM pg_roles r "
      "LEFT JOIN LATERAL (SELECT gr.oid, gr.rolname FROM pg_auth_members m JOIN pg_roles gr ON gr.oid = m.roleid "
      "  WHERE m.member = r.oid AND gr.rolname NOT IN ('amb_user', 'amb_admin') AND gr.rolname NOT LIKE 'pg\\_%' "
      "  ORDER BY gr.rolname LIMIT 1) g ON true "
      "WHERE r.rolname = session_user"));
  const QStringList& role = rows.front();
  IsAdmin = role[0] == QLatin1String("t");
  // The left join keeps the row for a login without a group: the id then reads as 0 and the name
  // as null.
  const int gid = role[1].toInt();
  const QString gname = role[2];
  const bool roleIsGroup = role[3] == QLatin1String("t");
  QStringList info;
  if (UsrExist) {
    // Columns the table lacks are replaced by constants, so the positions u[0] to u[5] hold for
    // every schema.
    QString cols = QStringLiteral("UsrCode, UsrName");
    cols += ShrNameExist ? QStringLiteral(", ShrName") : QStringLiteral(", NULL");
    cols += IsGrpExist ? QStringLiteral(", IsGrp") : QStringLiteral(", 0");
    cols += CommExist ? QStringLiteral(", Comm") : QStringLiteral(", NULL");
    cols += EmpCodeExist ? QStringLiteral(", CAST(EmpCode AS TEXT)") : QStringLiteral(", NULL");
    // session_user is a name, collated "C", whose upper() leaves Cyrillic alone: fold it with the
    // database's own collation, as the column and its unique index are.
    const auto usr = ConnectQuery(QStringLiteral("SELECT %1 FROM UsrList WHERE upper(UsrName) = upper(session_user::text COLLATE \"default\") "
                                                 "AND COALESCE(Del, 0) = 0 ORDER BY UsrCode LIMIT 1").arg(cols));
    if (!usr.empty()) {
      const QStringList& u = usr.front();
      UsrCode = u[0].toInt();
      ShrName = u[2].trimmed();
      IsGrp = u[3].toInt() != 0;
      UsrComm = u[4];
      // A missing uuid becomes an empty Variant, a missing integer code becomes 0.
      if (EmpCodeExist) EmpCode = EmpCodeIsGuid ? (u[5].isEmpty() ? Variant() : Variant(u[5])) : Variant(u[5].toInt());
      GId = gid;
      GName = gname;
      // The server role's name is looked up in UsrList to get the group's own code. A user marked
      // as a group gets no group above it.
      if (!IsGrp && !gname.isEmpty()) {
        const auto grp = ConnectQuery(QStringLiteral("SELECT UsrCode, UsrName FROM UsrList WHERE upper(UsrName) = upper($1) "
                                                     "ORDER BY UsrCode LIMIT 1"), {gname});
        if (!grp.empty()) {
          GrpCode = grp.front()[0].toInt();
          GrpName = grp.front()[1];
        }
      }
      // Without a short name the first eight characters serve: "Administrator" becomes "Administ".
      if (ShrName.isEmpty()) ShrName = u[1].left(8);
    }
  } else {
    // Without the user table role ids stand in for user and group codes, and a role that has
    // members is itself taken as a group, with no group above it.
    IsGrp = roleIsGroup;
    GId = IsGrp ? 0 : gid;
    GName = IsGrp ? QString() : gname;
    UsrCode = SqlUserId;
    ShrName = SqlUserName.left(8);
    GrpCode = GId;
    GrpName = GName;
    if (EmpCodeExist && !EmpCodeIsGuid) EmpCode = Variant(0);
  }
  info << QStringLiteral("UsrCode=%1").arg(UsrCode) << QStringLiteral("ShrName=") + ShrName
       << QStringLiteral("gid=%1").arg(GId) << QStringLiteral("gname=") + GName
       << QStringLiteral("IsAdmin=%1").arg(IsAdmin ? 1 : 0);
  // Comes last, so the handler sees all user fields filled.
  if (OnUserInfo) OnUserInfo(*this, info);
}

// ---------------------------------------------------------------------------------------------
// The list and the globals

void TAmbDatabaseList::Add(TAmbVirtualDatabase* db) {
  QMutexLocker l(&FLock);
  FItems.push_back(db);
}

void TAmbDatabaseList::Remove(TAmbVirtualDatabase* db) {
  QMutexLocker l(&FLock);
  std::erase(FItems, db);
}

int TAmbDatabaseList::Count() const {
  QMutexLocker l(&FLock);
  return int(FItems.size());
}

// Out of range gives null, so a loop over Count stays in bounds when an entry goes meanwhile. The
// lock guards the list only; the caller must see to it that the database stays alive.
TAmbVirtualDatabase* TAmbDatabaseList::Items(int index) const {
  QMutexLocker l(&FLock);
  return index >= 0 && index < int(FItems.size()) ? FItems[size_t(index)] : nullptr;
}

TAmbVirtualDatabase* TAmbDatabaseList::First() const {
  QMutexLocker l(&FLock);
  return FItems.empty() ? nullptr : FItems.front();
}

// An empty name means the first registered database.
TAmbVirtualDatabase* TAmbDatabaseList::FindDatabase(const QString& name) const {
  QMutexLocker l(&FLock);
  if (name.isEmpty()) return FItems.empty() ? nullptr : FItems.front();
  for (TAmbVirtualDatabase* db : FItems)
    if (db->DatabaseName.compare(name, Qt::CaseInsensitive) == 0) return db;
  return nullptr;
}

// Works on a copy with the lock released, because Close runs code that may itself use the list,
// and the mutex would then block its own thread. The latest registered is closed first.
void TAmbDatabaseList::CloseAll() {
  std::vector<TAmbVirtualDatabase*> items;
  {
    QMutexLocker l(&FLock);
    items = FItems;
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->Close();
}

TAmbDatabaseList& DatabaseList() {
  static TAmbDatabaseList list;
  return list;
}

// Creates the database at first request, with the user table wanted and rights on, but neither
// gives it an alias nor opens it.
TAmbDatabase* CurrentDatabase() {
  TAmbDatabase*& db = CurrentDb();
  if (!db) {
    db = new TAmbDatabase;
    db->DatabaseName = QStringLiteral("Database");
    db->UsrExist = true;
    db->SetWithRights(true);
  }
  return db;
}

// The destructor empties the slot, so the next CurrentDatabase call makes a new one. With none
// there, the delete does nothing.
void FreeCurrentDatabase() { delete CurrentDb(); }

// The former database is returned and not freed; from then on it is the caller's to keep or
// delete.
TAmbDatabase* ExchangeCurrentDatabase(TAmbDatabase* Db) { return std::exchange(CurrentDb(), Db); }

// An unknown name gives null, while a database of another class under that name raises.
TAmbDatabase* FindAmbDatabase(const QString& name) {
  TAmbVirtualDatabase* db = DatabaseList().FindDatabase(name);
  if (!db) return nullptr;
  auto* amb = dynamic_cast<TAmbDatabase*>(db);
  if (!amb) throw EDatabaseError(QStringLiteral("База %1 не является базой TAmbDatabase").arg(name));
  return amb;
}

// Reads the slot directly, so asking for the name does not create a database.
QString CurrentDatabaseName() { return CurrentDb() ? CurrentDb()->DatabaseName : QString(); }
QString CurrentAliasName() { return CurrentDb() ? CurrentDb()->AliasName() : QString(); }

QString ProgramBaseName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// The fallback number, 0 to 666665, is drawn at each call, so it is no stable identity for the
// station.
QString LocalStationName() {
  const QString name = QSysInfo::machineHostName();
  if (!name.isEmpty()) return name;
  return QStringLiteral("Unknown station #%1").arg(QRandomGenerator::global()->bounded(666666));
}

QString ReadUdlFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray raw = f.readAll();
  QString text;
  // The two marker bytes are skipped and the rest counted in 16-bit units: 202 bytes give 100.
  // Without the marker the text is read as UTF-8.
  if (raw.startsWith("\xFF\xFE")) text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + 2), (raw.size() - 2) / 2);
  else text = QString::fromUtf8(raw);
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
  // Stops one line early, so the line after the marker always exists. A file without the marker
  // gives an empty string, like one that cannot be opened.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].trimmed().startsWith(QLatin1String("; Everything after this line is an OLE DB initstring"), Qt::CaseInsensitive))
      return lines[i + 1].trimmed();
  return {};
}

// Compares addresses and does not touch what Rights points to, so it may be asked about a pointer
// whose database is already gone.
bool RightsOfALiveDatabase(const TUsrRights* Rights) {
  if (!Rights) return false;
  TAmbDatabaseList& list = DatabaseList();
  for (int i = 0; i < list.Count(); ++i)
    if (auto* db = dynamic_cast<TAmbDatabase*>(list.Items(i)); db && &db->Rights() == Rights) return true;
  return false;
}
