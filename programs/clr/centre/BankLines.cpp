/*
 * Divides statement lines among operators in consecutive runs and builds the UPDATE statements
 * that record each run's operator.
 */
#include "BankLines.h"

#include "SqlUtils.h"

QList<QList<int>> SplitLinesBetweenOperators(const QList<int>& Lines, const QList<int>& Users) {
  QList<QList<int>> shares;
  if (Users.isEmpty()) return shares;
  const int share = qMax(1, int(Lines.size() / Users.size()));
  int next = 0;
  for (int u = 0; u < Users.size(); ++u) {
    // Seven lines for three users give a share of 2, so the runs are 2, 2 and 3.
    const int end = u + 1 == Users.size() ? int(Lines.size()) : qMin(int(Lines.size()), next + share);
    shares << Lines.mid(next, end - next);
    next = end;
  }
  return shares;
}

QStringList OperatorSharesSql(const QList<QList<int>>& Shares, const QList<int>& Users) {
  QStringList sql;
  for (int u = 0; u < Shares.size() && u < Users.size(); ++u) {
    // A user without lines gets no statement, since an empty IN list is invalid SQL.
    if (Shares.at(u).isEmpty()) continue;
    QStringList keys;
    for (int line : Shares.at(u)) keys << SqlIntLiteral(line);
    sql << QStringLiteral("UPDATE BANKDORDER SET OperCode=") + SqlIntLiteral(Users.at(u)) + QStringLiteral(" WHERE code IN (") +
               keys.join(QLatin1Char(',')) + QStringLiteral(");");
  }
  return sql;
}
