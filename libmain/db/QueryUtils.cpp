/*
 * Helpers over TAmbQuery for transactions, catalogue lookups, dropping and creating tables, and
 * finding the next free number. Table names written "#Name" in the old style become "tmp_Name",
 * and names built into DDL text pass CheckedTableName first. Lookups send names as parameters and
 * tell the session's own temporary tables from permanent ones through kRelationVisible.
 * RunTransactionWork either owns a transaction or joins the one already open on the query's
 * connection.
 */
#include "QueryUtils.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "SqlUtils.h"
#include <QtCore/QRegularExpression>
#include <libpq-fe.h>
#include <cmath>
#include <memory>

namespace {

// A plain (optionally schema-qualified) name, or a "#Name" temporary table.
QString CheckedTableName(const QString& raw) {
  static const QRegularExpression re(QStringLiteral("^#?[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  const QString name = raw.trimmed();
  // The name becomes part of the SQL text, where no parameter can stand, so anything but plain
  // identifiers is refused. "#Sum" passes and comes back as "tmp_Sum".
  if (!re.match(name).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: %1").arg(raw));
  return TempTableName(name);
}

// Splits a name into the relation and whether it is a session temporary table; an owner
// prefix such as dbo. is dropped.
void SplitName(const QString& table, QString& rel, bool& temp) {
  QString t = table.trimmed();
  temp = t.startsWith(QLatin1Char('#'));
  if (temp) t = TempTableName(t);
  const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) {
    if (t.left(dot).compare(QLatin1String("pg_temp"), Qt::CaseInsensitive) == 0) temp = true;
    t = t.mid(dot + 1);
  }
  // PostgreSQL folds unquoted names to lower case, and pg_class holds them so: "dbo.AllRef" is
  // looked up as "allref", "#Sum" as "tmp_sum" with temp set.
  rel = t.toLower();
}

std::unique_ptr<TAmbQuery> QueryOn(const QString& databaseName) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(databaseName.isEmpty() ? CurrentDatabaseName() : databaseName);
  q->SetParamCheck(true);
  return q;
}

// Goes into a statement that names pg_class as c and binds :temp. With 1 only this session's
// temporary schema matches; otherwise the relation must be reachable without a schema and not be
// temporary.
const char* kRelationVisible =
    "(CASE WHEN :temp = 1 THEN c.relnamespace = pg_my_temp_schema() "
    "ELSE pg_table_is_visible(c.oid) AND c.relnamespace <> pg_my_temp_schema() END)";

}  // namespace

bool QueryInTransaction(TAmbQuery* Query) {
  TAmbVirtualDatabase* db = Query->Connection();
  if (db && !db->Connected()) db->Open();
  if (db) db->FinishPending();
  // Any state but idle counts as being in a transaction, a failed one waiting for its ROLLBACK
  // included.
  return db && db->Handle() && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE;
}

// Work returns true to keep its changes; false or an exception takes them back. With no
// transaction open this call issues BEGIN and COMMIT or ROLLBACK. Inside an open one,
// TTxJoin::Savepoint lets it undo just its own part; any other Join leaves both keeping and
// undoing to the outer transaction.
bool RunTransactionWork(TAmbQuery* Query, const std::function<bool()>& Work, TTxJoin Join) {
  const bool own = !QueryInTransaction(Query);
  const bool mark = !own && Join == TTxJoin::Savepoint;
  const auto run = [Query](const QString& Sql) {
    Query->Close();
    RunQueryLines(Query, false, {Sql});
  };
  // The first failure is the one to report; one of the taking back is dropped, and on a lost
  // connection there is nothing left to take back.
  const auto takeBack = [&] {
    if (!own && !mark) return;
    try {
      Query->Close();
      TAmbVirtualDatabase* db = Query->Connection();
      // ROLLBACK TO leaves the savepoint in place, so RELEASE follows. Nested calls can share the
      // name amb_work, since PostgreSQL acts on the newest savepoint of that name.
      if (db && db->Connected() && !Query->IsConnectionLost())
        RunQueryLines(Query, false, {own ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO SAVEPOINT amb_work; RELEASE SAVEPOINT amb_work")});
    } catch (...) {
    }
  };
  // BEGIN and SAVEPOINT stay outside the try: if they fail, there is nothing to take back.
  if (own) run(QStringLiteral("BEGIN"));
  if (mark) run(QStringLiteral("SAVEPOINT amb_work"));
  bool kept = false;
  try {
    kept = Work();
    // A failing COMMIT also goes through takeBack, and its exception reaches the caller.
    if (kept && own) run(QStringLiteral("COMMIT"));
    if (kept && mark) run(QStringLiteral("RELEASE SAVEPOINT amb_work"));
  } catch (...) {
    takeBack();
    throw;
  }
  if (!kept) takeBack();
  // Work's last result on Query is gone after this, so Work must copy out what the caller needs.
  Query->Close();
  return kept;
}

QString TempTableName(const QString& name) {
  return name.startsWith(QLatin1Char('#')) ? QStringLiteral("tmp_") + name.mid(1) : name;
}

// Tells only whether the name is in DatabaseList(); the kind of server is not examined.
bool IsSqlServerDatabase(const QString& databaseName) { return DatabaseList().FindDatabase(databaseName) != nullptr; }

bool TableExists(const QString& table, const QString& databaseName) {
  if (table.trimmed().isEmpty()) return false;
  // An unknown database answers false here, before a query is set up on it.
  if (!DatabaseList().FindDatabase(databaseName.isEmpty() ? CurrentDatabaseName() : databaseName)) return false;
  QString rel;
  bool temp = false;
  SplitName(table, rel, temp);
  auto q = QueryOn(databaseName);
  // The kinds are tables, partitioned tables, views, materialized views and foreign tables; an
  // index or sequence of that name does not count. CASE makes the statement return one row in
  // either case.
  q->SQL().Assign({QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_class c WHERE c.relname = :rel"),
                   QStringLiteral("  AND c.relkind IN ('r','p','v','m','f') AND ") + QLatin1String(kRelationVisible) +
                       QStringLiteral(") THEN 1 ELSE 0 END")});
  q->ParamByName(QStringLiteral("rel")).Value = rel;
  q->ParamByName(QStringLiteral("temp")).Value = temp ? 1 : 0;
  q->Open();
  return q->Fields(0)->AsInteger() != 0;
}

void TablesExists(const QStringList& names, std::vector<bool>& found, const QString& databaseName) {
  // The caller sizes found beforehand; entry i answers for names[i].
  if (found.size() != static_cast<size_t>(names.size())) throw EAmbError(QStringLiteral("Ошибка индексов в TablesExists"));
  for (qsizetype i = 0; i < names.size(); ++i) found[static_cast<size_t>(i)] = TableExists(names[i], databaseName);
}

bool ColumnExists(const QString& databaseName, const QString& table, const QString& column) {
  QString rel;
  bool temp = false;
  SplitName(table, rel, temp);
  auto q = QueryOn(databaseName);
  // Positive attnum leaves out system columns, and attisdropped those deleted columns whose
  // entries PostgreSQL keeps. Column names compare without regard to case.
  q->SQL().Assign({QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"),
                   QStringLiteral("  WHERE c.relname = :rel AND upper(a.attname) = upper(:col) AND a.attnum > 0 AND NOT a.attisdropped"),
                   QStringLiteral("  AND ") + QLatin1String(kRelationVisible) + QStringLiteral(") THEN 1 ELSE 0 END")});
  q->ParamByName(QStringLiteral("rel")).Value = rel;
  q->ParamByName(QStringLiteral("col")).Value = column;
  q->ParamByName(QStringLiteral("temp")).Value = temp ? 1 : 0;
  q->Open();
  return q->Fields(0)->AsInteger() != 0;
}

namespace {

void DropQuiet(TAmbQuery* query, const QString& kind, const QString& name) {
  if (!query || query->IsConnectionLost()) return;
  try {
    query->Close();
    // A name that CheckedTableName refuses throws inside the try, so it is ignored like a failed
    // DROP.
    query->SQL().Assign({QStringLiteral("DROP ") + kind + QStringLiteral(" IF EXISTS ") + CheckedTableName(name)});
    query->ExecSQL();
  } catch (...) {
  }
}

}  // namespace

void DropTableQuiet(TAmbQuery* query, const QString& table) { DropQuiet(query, QStringLiteral("TABLE"), table); }

void DropViewQuiet(TAmbQuery* query, const QString& view) { DropQuiet(query, QStringLiteral("VIEW"), view); }

bool DropTables(const QString& names, bool onlyExisting) {
  if (names.trimmed().isEmpty()) return false;
  auto q = QueryOn(QString());
  if (q->IsConnectionLost()) return false;
  QStringList list;
  try {
    // One bad name, or an empty one as in "a,,b", refuses the whole list before anything is
    // dropped. The rest go in a single statement, so a missing table without onlyExisting keeps
    // all of them.
    for (const QString& n : names.split(QLatin1Char(','))) list << CheckedTableName(n);
  } catch (const EAmbError& e) {
    AmbHooks::Message(e.Message());
    return false;
  }
  q->SetParamCheck(false);
  q->SQL().Assign({(onlyExisting ? QStringLiteral("DROP TABLE IF EXISTS ") : QStringLiteral("DROP TABLE ")) + list.join(QLatin1Char(','))});
  return TryRunQuery(q.get(), false, true);
}

QString CreateTempTable(const QString& name, const QStringList& columnLines, const QString& databaseName) {
  if (name.trimmed().isEmpty()) throw EAmbError(QStringLiteral("Нет названия таблицы!"));
  // The name is given without "#": "Sum" creates tmp_Sum, and that is the name returned for later
  // statements. An empty result means the run failed.
  const QString table = CheckedTableName(QLatin1Char('#') + name.trimmed());
  auto q = QueryOn(databaseName);
  q->SetParamCheck(false);
  // The pg_temp prefix confines the DROP to a temporary table, so a permanent one of the same name
  // is not touched.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (")};
  sql += columnLines;
  sql << QStringLiteral(")");
  q->SQL().Assign(sql);
  return TryRunQuery(q.get(), false) ? table : QString();
}

void DropTempTables(const QString& names) {
  QStringList list;
  for (const QString& n : names.split(QLatin1Char(','))) {
    // Empty parts are skipped here, unlike in DropTables. Both "#Sum" and the name CreateTempTable
    // returned will do.
    const QString t = n.trimmed();
    if (!t.isEmpty()) list << t;
  }
  if (list.isEmpty()) throw EAmbError(QStringLiteral("Нет названий таблиц!"));
  DropTables(list.join(QLatin1Char(',')), false);
}

bool CreateQuery(TAmbQuery*& query) {
  try {
    // The caller owns the new query and must delete it.
    query = new TAmbQuery;
    query->SetDatabaseName(CurrentDatabaseName());
    return true;
  } catch (...) {
    AmbHooks::Message(QStringLiteral("Ошибка создания запроса"));
    return false;
  }
}

QString SqlIsIntegerTextCond(const QString& field) {
  return QStringLiteral("(%1 ~ '^ *[0-9]+ *$')").arg(field);
}

std::int64_t SelectNextNumber(TAmbQuery* query, const QString& table, const QString& field, const QString& orderBy,
                              const QString& where, bool isString, bool belowMaxInt) {
  // Without orderBy the result is the largest value plus one; with it, the value in the row that
  // sorts last, plus one. The number is only read, not reserved.
  QString cond = where;
  QString expr = field;
  if (isString) {
    AppendAndCond(cond, SqlIsIntegerTextCond(field));
    // Text would sort '9' above '12', so it is compared as a number, and only rows made of digits
    // and blanks take part: '9', ' 12 ' and 'A5' give 13.
    expr = QStringLiteral("CAST(trim(%1) AS NUMERIC)").arg(field);
    // Leaves larger numbers out of the search, so the result is at most 2147483647 and still fits
    // a 32-bit integer.
    if (belowMaxInt) AppendAndCond(cond, expr + QStringLiteral("<2147483647"));
  }
  query->Close();
  QStringList sql{QStringLiteral("SELECT"), orderBy.isEmpty() ? QStringLiteral("MAX(%1)").arg(expr) : expr,
                  QStringLiteral("FROM ") + table, cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond};
  // PostgreSQL puts NULLs first in descending order, and one of them would hide the real last row.
  // DESC binds only to the last item of orderBy.
  if (!orderBy.isEmpty()) sql << QStringLiteral("ORDER BY ") + orderBy + QStringLiteral(" DESC NULLS LAST") << QStringLiteral("LIMIT 1");
  query->SQL().Assign(sql);
  RunQuery(query, true);
  std::int64_t next = 1;
  // MAX over no rows yields one row with NULL, the ordered form no row; both start the numbering
  // at 1.
  if (!query->IsEmpty() && !query->Fields(0)->IsNull()) {
    TField* f = query->Fields(0);
    const TFieldType t = f->DataType();
    // Integer types are read as such because a double is exact only up to 2^53; the others lose
    // their fraction, so 12.7 gives 13.
    const bool whole = t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
    next = (whole ? f->AsInt64() : static_cast<std::int64_t>(std::trunc(f->AsFloat()))) + 1;
  }
  query->Close();
  return next;
}

QString SqlUserDisplayExpr(const QString& prefix) {
  // The prefix, such as an alias with its dot, goes before every column. A Comm that is NULL or
  // equal to ShrName is not shown, so the name does not appear twice.
  return QStringLiteral("%1ShrName || CASE WHEN COALESCE(%1Comm,%1ShrName)=%1ShrName THEN '' ELSE ' '||%1Comm END").arg(prefix);
}

namespace {
void ReadAllRefSizes(int& shifr, int& name) {
  static int sShifr = -1, sName = -1;
  // The sizes are read once per process, from the database current at the first call, and kept. A
  // failed query leaves -1, so the next call tries again.
  if (sShifr < 0) {
    auto q = QueryOn(QString());
    // The condition is never true: only the field definitions are wanted, in the order of the
    // select list.
    q->SQL().Assign({QStringLiteral("SELECT Shifr,Name FROM AllRef WHERE 1=0")});
    q->Open();
    sShifr = q->FieldDefs()[0].Size;
    sName = q->FieldDefs()[1].Size;
  }
  shifr = sShifr;
  name = sName;
}
}  // namespace

int AllRefShifrSize() {
  int s, n;
  ReadAllRefSizes(s, n);
  return s;
}

int AllRefNameSize() {
  int s, n;
  ReadAllRefSizes(s, n);
  return n;
}
