/*
 * Runs single statements of a report's build and writes its date conditions.
 */
#include "BudgetReportSql.h"

#include "AmbQuery.h"
#include "SqlUtils.h"

void RunReportStep(TAmbQuery& Query, const QString& Sql) {
  Query.Close();
  Query.SQL().Assign(QStringList{Sql});
  RunQuery(&Query, false);
}

// The leading AND needs a condition before it in the WHERE clause.
QString ReportDateBounds(const QString& Field, TDateTime From, TDateTime To) {
  QString s;
  if (!From.IsZero()) s += QStringLiteral(" AND ") + Field + QStringLiteral(">=") + SqlDateLiteral(From);
  if (!To.IsZero()) s += QStringLiteral(" AND ") + Field + QStringLiteral("<=") + SqlDateLiteral(To);
  return s;
}
