#include "AgrTransaction.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <libpq-fe.h>

void RollbackOpenTransaction(TAmbQuery* Query) {
  Query->Close();
  TAmbVirtualDatabase* db = Query->Connection();
  if (db && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(db->Handle(), "ROLLBACK"));
}

bool IsServerConflict(const EQueryException& e) {
  return e.SqlState() == QLatin1String("40001") || e.SqlState() == QLatin1String("40P01");
}

void RunAgrTransaction(TAmbQuery* Query, const std::function<void()>& Body) {
  if (QueryInTransaction(Query)) {
    Body();
    Query->Close();
    return;
  }
  for (int attempt = 1;; ++attempt) {
    try {
      Query->Close();
      RunQueryLines(Query, false, {QStringLiteral("BEGIN")});
      Body();
      Query->Close();
      RunQueryLines(Query, false, {QStringLiteral("COMMIT")});
      Query->Close();
      return;
    } catch (const EQueryException& e) {
      RollbackOpenTransaction(Query);
      if (!IsServerConflict(e) || attempt >= kConflictAttempts) throw;
    } catch (...) {
      RollbackOpenTransaction(Query);
      throw;
    }
  }
}

QString AgrColumnsExcept(TAmbQuery* Query, const QString& Table, const QStringList& Excluded) {
  QStringList excluded;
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
  if (columns.isEmpty()) throw EAmbError(QStringLiteral("Нет таблицы ") + Table);
  return columns.join(QLatin1Char(','));
}

QString AgrPrefixColumns(const QString& Columns, const QString& Prefix) {
  QStringList l = Columns.split(QLatin1Char(','));
  for (QString& c : l) c = Prefix + c;
  return l.join(QLatin1Char(','));
}
