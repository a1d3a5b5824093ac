#include "QueryException.h"

EQueryException::EQueryException(QString message, QString databaseName, QString sqlState, QStringList sql,
                                 TAmbQuery* query)
    : EAmbError(std::move(message)),
      FDatabaseName(std::move(databaseName)),
      FSqlState(std::move(sqlState)),
      FSql(std::move(sql)),
      FQuery(query),
      FErrorNumber(ErrorNumberOfSqlState(FSqlState)) {}

int EQueryException::ErrorNumberOfSqlState(const QString& sqlState) {
  if (sqlState.size() != 5 || !sqlState.startsWith(QLatin1String("UA"))) return 0;
  bool ok = false;
  const int n = sqlState.mid(2).toInt(&ok);
  return ok ? 60000 + n : 60000;
}
