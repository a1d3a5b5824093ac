#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

class TAmbQuery;

// Probes and chores on tables. An empty DatabaseName means the current database. Names that
// enter SQL are checked to be plain identifiers; "#Name" is the suite's temporary table, which
// lives here as tmp_Name in the session's own schema.

// The name a "#Name" temporary table has on the server (tmp_Name); other names as they are.
QString TempTableName(const QString& name);
// Whether the query's connection has a transaction open (a caller's); connects first when needed.
bool QueryInTransaction(TAmbQuery* Query);

// What a piece of work does inside a caller's transaction: joins it as it is (Plain: a failure
// leaves the whole to the caller), or runs under a savepoint that a failure or a refusal rolls
// back to, the caller's earlier work kept (Savepoint).
enum class TTxJoin { Plain, Savepoint };

// Runs Work in one transaction on Query's connection: its own (BEGIN ... COMMIT) when the
// connection is idle, else the caller's, which then commits or rolls back the whole. Work's
// false (or 0, or an empty result) is a refusal and a failure raises: either takes back what
// Work did, its own transaction or back to the savepoint; a failure is raised again as it came.
// Returns Work's result.
bool RunTransactionWork(TAmbQuery* Query, const std::function<bool()>& Work, TTxJoin Join);
template <class F>
auto RunInTransaction(TAmbQuery* Query, F&& Work, TTxJoin Join = TTxJoin::Plain) {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    RunTransactionWork(Query, [&] { Work(); return true; }, Join);
  } else {
    R result{};
    RunTransactionWork(Query, [&] { result = Work(); return static_cast<bool>(result); }, Join);
    return result;
  }
}
bool IsSqlServerDatabase(const QString& databaseName);
bool TableExists(const QString& table, const QString& databaseName = QString());
// One answer per name; Found must have as many items as Names.
void TablesExists(const QStringList& names, std::vector<bool>& found, const QString& databaseName = QString());
bool ColumnExists(const QString& databaseName, const QString& table, const QString& column);
// Drops a table, hiding every error (nothing on a lost connection).
void DropTableQuiet(TAmbQuery* query, const QString& table);
// The same for a view.
void DropViewQuiet(TAmbQuery* query, const QString& view);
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
