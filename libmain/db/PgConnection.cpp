/*
 * Runs SQL over one libpq connection that the object owns from constructor to destructor. Each
 * PGresult is held by a Result and passed through Check before it is read; a failure leaves
 * through Raise as an EPgError carrying the SQLSTATE. For refusals and lock waits the message
 * opens with the text of InProgramsWords.
 */
#include "PgConnection.h"
#include <libpq-fe.h>
#include <memory>

namespace amb::pg {

namespace {
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// All texts are copied out of res before the throw, as unwinding frees it in the caller. libpq can
// return no result at all; the message then comes from the connection and the state stays empty.
[[noreturn]] void Raise(PGconn* conn, PGresult* res) {
  QString state = res ? QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
  QString msg = res ? QString::fromUtf8(PQresultErrorMessage(res)) : QString();
  if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn));
  const QString words = InProgramsWords(state, res ? QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)) : QString());
  if (!words.isEmpty()) msg = words + QLatin1Char('\n') + msg;
  throw EPgError(msg.trimmed(), state);
}

void Check(PGconn* conn, PGresult* res) {
  const auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  // An empty statement counts as success, so a script holding nothing but comments passes.
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) Raise(conn, res);
}
}  // namespace

// A refusal of the server and a wait it gave up reach the clerk in the programs' words first;
// the server's own text follows for whoever looks into it.
QString InProgramsWords(const QString& State, const QString& Primary) {
  // Server code may already open its message with one of these phrases; the words are then not put
  // in front a second time.
  if (State == QLatin1String("42501") && !Primary.startsWith(QStringLiteral("Нет доступа!")) &&
      !Primary.startsWith(QStringLiteral("Запись заблокирована")))
    return QStringLiteral("Нет доступа!");
  if (State == QLatin1String("55P03")) return QStringLiteral("Запись заблокирована другим пользователем. Повторите позже.");
  return QString();
}

QString ConnInfoValue(const QString& value) {
  QString v = value;
  // Backslashes must be doubled first; done second, this would also double those added before
  // quotes, and the quote would end the value early.
  v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  v.replace(QLatin1Char('\''), QLatin1String("\\'"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

PgConnection::PgConnection(const QString& conninfo) {
  FConn = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(FConn) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish. The connection is
    // released here because a throwing constructor gets no destructor call.
    QString msg = QString::fromUtf8(PQerrorMessage(FConn)).trimmed();
    PQfinish(FConn);
    FConn = nullptr;
    throw EPgError(msg, QString());
  }
  PQsetNoticeProcessor(FConn, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  if (FConn) PQfinish(FConn);
}

void PgConnection::Exec(const QString& sql) {
  // Without an explicit BEGIN in the text, PostgreSQL runs all its statements as one transaction,
  // so a failure undoes the earlier ones too.
  Result r(PQexec(FConn, sql.toUtf8().constData()));
  Check(FConn, r.get());
}

std::vector<QStringList> PgConnection::Rows(const QString& sql, const QStringList& params) {
  std::vector<QByteArray> values;
  std::vector<const char*> ptrs;
  values.reserve(params.size());
  for (const QString& p : params) {
    // values owns the bytes that ptrs points to and must live until PQexecParams returns. A null
    // QString is sent as NULL, an empty one as an empty string.
    values.push_back(p.toUtf8());
    ptrs.push_back(p.isNull() ? nullptr : values.back().constData());
  }
  Result r(PQexecParams(FConn, sql.toUtf8().constData(), static_cast<int>(ptrs.size()), nullptr, ptrs.data(),
                        nullptr, nullptr, 0));
  Check(FConn, r.get());
  std::vector<QStringList> rows;
  const int n = PQntuples(r.get()), m = PQnfields(r.get());
  rows.reserve(n);
  for (int i = 0; i < n; ++i) {
    QStringList row;
    // PQgetvalue returns an empty string for NULL too, so PQgetisnull has to tell them apart.
    for (int j = 0; j < m; ++j)
      row << (PQgetisnull(r.get(), i, j) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), i, j)));
    rows.push_back(std::move(row));
  }
  return rows;
}

QString PgConnection::Scalar(const QString& sql, const QStringList& params) {
  auto rows = Rows(sql, params);
  // A NULL in the first column comes back as a null QString as well, so callers cannot tell it
  // from a missing row.
  if (rows.empty() || rows.front().isEmpty()) return {};
  return rows.front().front();
}

QString PgConnection::QuoteIdent(const QString& name) const {
  const QByteArray utf8 = name.toUtf8();
  char* quoted = PQescapeIdentifier(FConn, utf8.constData(), static_cast<size_t>(utf8.size()));
  if (!quoted) throw EPgError(QString::fromUtf8(PQerrorMessage(FConn)).trimmed(), QString());
  const QString out = QString::fromUtf8(quoted);
  PQfreemem(quoted);
  return out;
}

}  // namespace amb::pg
