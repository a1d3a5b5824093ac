#pragma once
#include "AmbError.h"
#include <QtCore/QStringList>

class TAmbQuery;

// A failure reported by the database for a statement: which connection, the server's
// SQLSTATE, the suite's error number and a copy of the SQL text.
class EQueryException : public EAmbError {
public:
  EQueryException(QString message, QString databaseName, QString sqlState, QStringList sql, TAmbQuery* query = nullptr);

  // The suite's number: 60000 and above for messages raised by the suite's own database code
  // (SQLSTATE class UA), which are shown as plain messages; 0 otherwise.
  int ErrorNumber() const { return FErrorNumber; }
  const QString& DatabaseName() const { return FDatabaseName; }
  const QString& SqlState() const { return FSqlState; }
  const QStringList& SQL() const { return FSql; }
  TAmbQuery* Query() const { return FQuery; }
  // The connection itself was lost (libpq reports CONNECTION_BAD after the call).
  bool ConnectionLost() const { return FConnectionLost; }
  void SetConnectionLost(bool lost) { FConnectionLost = lost; }

  // UA001 .. UA999 map to 60001 .. 60999; UA000 to 60000.
  static int ErrorNumberOfSqlState(const QString& sqlState);

private:
  QString FDatabaseName;
  QString FSqlState;
  QStringList FSql;
  TAmbQuery* FQuery = nullptr;
  int FErrorNumber = 0;
  bool FConnectionLost = false;
};
