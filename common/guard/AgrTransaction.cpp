/*
 * Runs contract operations in a transaction that is restarted on server conflicts, and reads
 * column lists from the catalogue for copying step rows. A list from AgrColumnsExcept can go
 * straight into AgrPrefixColumns to make the matching select list.
 */
#include "AgrTransaction.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

bool IsServerConflict(const EQueryException& e) {
  return e.SqlState() == QLatin1String("40001") || e.SqlState() == QLatin1String("40P01");
}

// Body may run up to eight times, so whatever it changes outside the database must bear repeating.
// When the caller's transaction is already open there is no retry, because the conflict has undone
// the caller's earlier work too.
void RunAgrTransaction(TAmbQuery* Query, const std::function<void()>& Body) {
  for (int attempt = 1;; ++attempt) {
    const bool own = !QueryInTransaction(Query);
    try {
      RunInTransaction(Query, Body);
      return;
    } catch (const EQueryException& e) {
      if (!own || !IsServerConflict(e) || attempt >= kConflictAttempts) throw;
    }
  }
}

QString AgrColumnsExcept(TAmbQuery* Query, const QString& Table, const QStringList& Excluded) {
  QStringList excluded;
  // Both sides are lower-cased, so Excluded may be written in any case.
  for (const QString& c : Excluded) excluded << c.toLower();
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name=") +
                     SqlStrLiteral(Table.toLower()) +
                     QStringLiteral(" AND table_schema=current_schema() ORDER BY ordinal_position")});
  QStringList columns;
  for (Query->First(); !Query->Eof(); Query->Next()) {
    const QString c = Query->Fields(0)->AsString().toLower();
    if (!excluded.contains(c)) columns << c;
  }
  Query->Close();
  // Also raised when Excluded covers every column, so a returned list holds at least one name.
  if (columns.isEmpty()) throw EAmbError(QStringLiteral("Нет таблицы ") + Table);
  return columns.join(QLatin1Char(','));
}

QString AgrPrefixColumns(const QString& Columns, const QString& Prefix) {
  QStringList l = Columns.split(QLatin1Char(','));
  for (QString& c : l) c = Prefix + c;
  return l.join(QLatin1Char(','));
}
