#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class TAmbQuery;

// Probes and chores on tables. An empty DatabaseName means the current database. Names that
// enter SQL are checked to be plain identifiers; "#Name" is the suite's temporary table, which
// lives here as tmp_Name in the session's own schema.

// The name a "#Name" temporary table has on the server (tmp_Name); other names as they are.
QString TempTableName(const QString& name);
// Whether the query's connection has a transaction open (a caller's); connects first when needed.
bool QueryInTransaction(TAmbQuery* Query);
bool IsSqlServerDatabase(const QString& databaseName);
bool TableExists(const QString& table, const QString& databaseName = QString());
// One answer per name; Found must have as many items as Names.
void TablesExists(const QStringList& names, std::vector<bool>& found, const QString& databaseName = QString());
bool ColumnExists(const QString& databaseName, const QString& table, const QString& column);
// Drops a table, hiding every error (nothing on a lost connection).
void DropTableQuiet(TAmbQuery* query, const QString& table);
// Drops the tables of a ","-list (only those that exist when OnlyExisting); errors are shown.
bool DropTables(const QString& names, bool onlyExisting);
// Creates the temporary table tmp_Name (dropping an old one first); its name, empty on failure.
QString CreateTempTable(const QString& name, const QStringList& columnLines, const QString& databaseName = QString());
void DropTempTables(const QString& names);
// A new query on the current database; false with the message "Ошибка создания запроса".
bool CreateQuery(TAmbQuery*& query);
// The next free number of a column: MAX + 1 (1 for an empty table). Errors reach the caller.
std::int64_t SelectNextNumber(TAmbQuery* query, const QString& table, const QString& field, const QString& orderBy,
                              const QString& where, bool isString, bool belowMaxInt);
// A text column that holds a whole number.
QString SqlIsIntegerTextCond(const QString& field);
// The user's short name followed by the comment when it differs.
QString SqlUserDisplayExpr(const QString& prefix);
// Widths of AllRef.Shifr and AllRef.Name, read once per run.
int AllRefShifrSize();
int AllRefNameSize();
