/*
 * Runs statements given as text on a query the caller lends, and builds a month-name expression
 * for such statements. Keys goes through Run, so both discard the rows the query held before.
 */
#include "BillSql.h"

#include "AmbFormat.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

namespace amb::bill::sql {

void Run(TAmbQuery* Query, const QStringList& Lines, bool Open) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query, Open, Lines);
}

QList<int> Keys(TAmbQuery* Query, const QStringList& Lines) {
  Run(Query, Lines, true);
  QList<int> keys;
  for (Query->First(); !Query->Eof(); Query->Next()) keys << Query->Fields(0)->AsInteger();
  Query->Close();
  return keys;
}

QString MonthNameCase(const QString& Expr) {
  QString sql = QStringLiteral("CASE ") + Expr;
  const QStringList& names = FormatSettings().LongMonthNames;
  // Month numbers start at 1 and the list at 0. There is no ELSE, so a number outside 1 to 12
  // gives NULL.
  for (int m = 1; m <= 12 && m <= names.size(); ++m) {
    QString name = names.at(m - 1);
    if (!name.isEmpty()) name[0] = name.at(0).toLower();
    sql += QStringLiteral(" WHEN ") + QString::number(m) + QStringLiteral(" THEN ") + SqlStrLiteral(name);
  }
  return sql + QStringLiteral(" END");
}

}  // namespace amb::bill::sql
