#include "QueryException.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "SqlScan.h"

namespace {

// A sensitive query's secrets never leave in the exception: whoever shows or logs it later
// (the error window, its report) sees them masked.
QString ShownMessage(const QString& message, const TAmbQuery* query) { return query ? query->MaskSecrets(message) : message; }

// The server's refusals and given-up waits open with the programs' words.
QString InWords(const QString& message, const QString& sqlState) {
  const QString words = amb::pg::InProgramsWords(sqlState, message);
  return words.isEmpty() ? message : words + QLatin1Char('\n') + message;
}

QStringList ShownSql(QStringList sql, const TAmbQuery* query) {
  if (!query || !query->Sensitive) return sql;
  return SqlScan::MaskLiterals(sql.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
}

}  // namespace

EQueryException::EQueryException(QString message, QString databaseName, QString sqlState, QStringList sql,
                                 TAmbQuery* query)
    : EAmbError(ShownMessage(InWords(message, sqlState), query)),
      FDatabaseName(std::move(databaseName)),
      FSqlState(std::move(sqlState)),
      FSql(ShownSql(std::move(sql), query)),
      FQuery(query),
      FErrorNumber(ErrorNumberOfSqlState(FSqlState)) {
  if (query && AmbHooks::MonitorStatementError) AmbHooks::MonitorStatementError(query, Message());
}

int EQueryException::ErrorNumberOfSqlState(const QString& sqlState) {
  if (sqlState.size() != 5 || !sqlState.startsWith(QLatin1String("UA"))) return 0;
  bool ok = false;
  const int n = sqlState.mid(2).toInt(&ok);
  return ok ? 60000 + n : 60000;
}
