/*
 * Changes account types and opening balances of the current chart, and writes accounts out as an
 * SQL script. The two changing functions work on buhplan and on the buhost rows at the
 * opening-balance date, while the script function only reads and returns text for the caller. The
 * script takes its column lists from the database at run time, so it follows the columns the
 * tables have.
 */
#include "BuhPlanOps.h"
#include "AmbQuery.h"
#include "BuhOstCalc.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "SqlUtils.h"

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }

void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// The column has no alias, so this fits only statements in which buhost stands alone.
QString OpeningCond() { return QStringLiteral("DateClose=") + SqlDateLiteral(OpeningBalanceDate()); }

// The columns of Table but its key, in table order.
QStringList ColumnsBut(TAmbQuery* Query, const QString& Table, const QString& Key) {
  // Unquoted names are stored in lower case by PostgreSQL, hence the lowered table and key names.
  // The table order matters less than its being fixed: the same list later serves both the INSERT
  // columns and their values.
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema=current_schema()"),
                              QStringLiteral("AND table_name=") + Q(Table.toLower()) + QStringLiteral(" AND column_name<>") + Q(Key.toLower()),
                              QStringLiteral("ORDER BY ordinal_position")});
  QStringList columns;
  for (Query->First(); !Query->Eof(); Query->Next()) columns << Query->Fields(0)->AsString();
  Query->Close();
  return columns;
}

// The server writes each value as a literal of its own, NULL included.
QString ValuesExpr(const QStringList& Columns, const QString& Alias) {
  // For the columns Path and Name the result is
  // quote_nullable(a.Path)||','||quote_nullable(a.Name), which the server turns into one text such
  // as '101','Cash'. With quote_literal a single null column would make the whole text null.
  QStringList parts;
  for (const QString& c : Columns) parts << QStringLiteral("quote_nullable(") + Alias + QLatin1Char('.') + c + QLatin1Char(')');
  return parts.join(QStringLiteral("||','||"));
}

}  // namespace

void ChangeAccountTypes(TAmbQuery* Query, const QList<int>& Codes, int NewType) {
  RunInTransaction(Query, [&] {
    for (int code : Codes) {
      Query->Close();
      RunQueryLines(Query, true, {QStringLiteral("SELECT Path, COALESCE(TypeSub,0), COALESCE(TypeBalance,0), COALESCE(TypeSaldo,0) FROM buhplan"),
                                  QStringLiteral("WHERE Code=") + SqlIntStr(code) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
      // A key that is not in the current chart is passed over, and the others are still changed.
      if (Query->IsEmpty()) continue;
      const QString path = Query->Fields(0)->AsString();
      const bool leaf = Query->Fields(1)->AsInteger() == 0;
      const int type = Query->Fields(2)->AsInteger();
      const QString saldo = SqlIntStr(Query->Fields(3)->AsInteger());
      Query->Close();
      if (type != NewType)
        Exec(Query, {QStringLiteral("UPDATE buhplan SET TypeBalance=") + SqlIntStr(NewType) + QStringLiteral(" WHERE Code=") + SqlIntStr(code)});
      // A parent account gets only the new type; its buhost rows are not netted.
      if (!leaf) continue;
      // The balances are shown netted by the account's type, so they are netted by the one it gets.
      const QString t = SqlIntStr(NewType);
      // This runs even when the type was already NewType, so the balances are netted again. Both
      // expressions read the row as it was before the UPDATE, so CreBeg is worked out from the old
      // DebBeg; two separate statements would feed the second one a changed value.
      Exec(Query, {QStringLiteral("UPDATE buhost SET"),
                   QStringLiteral("DebBeg=") + DebitSaldoExpr(t, saldo, QStringLiteral("DebBeg"), QStringLiteral("CreBeg")) + QLatin1Char(','),
                   QStringLiteral("CreBeg=") + CreditSaldoExpr(t, saldo, QStringLiteral("DebBeg"), QStringLiteral("CreBeg")),
                   QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND Path=") + Q(path) + QStringLiteral(" AND ") +
                       OpeningCond()});
    }
  });
}

// One statement, so it needs no transaction around it. There is no test of COSGU, so COSGU rows
// and their CBC totals go to zero together and still agree.
void ClearAccountBalances(TAmbQuery* Query, const QString& Path) {
  Exec(Query, {QStringLiteral("UPDATE buhost SET DebBeg=0, CreBeg=0"),
               QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") +
                   AccOrSubAccCondSql(QStringLiteral("Path"), Path) + QStringLiteral(" AND ") + OpeningCond()});
}

QString AccountInsertScript(TAmbQuery* Query, const QString& Path) {
  // The keys Code and Id are left out, so the script carries no key values from this database.
  const QStringList plan = ColumnsBut(Query, QStringLiteral("buhplan"), QStringLiteral("Code"));
  const QStringList cosgu = ColumnsBut(Query, QStringLiteral("BuhCOSGUByPlan"), QStringLiteral("Id"));
  Query->Close();
  // One row per account, with the COSGU permissions packed into one text. Character 30 parts them
  // because it does not occur in ordinary text, and the split below must use the same character.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT a.Path, a.Plan_Id, ") + ValuesExpr(plan, QStringLiteral("a")) + QStringLiteral(" AS Vals,"),
                 QStringLiteral(" (SELECT string_agg(") + ValuesExpr(cosgu, QStringLiteral("c")) +
                     QStringLiteral(", chr(30) ORDER BY c.COSGU) FROM BuhCOSGUByPlan c WHERE c.Plan_Id=a.Plan_Id AND c.Path=a.Path) AS Cosgu"),
                 QStringLiteral("FROM buhplan a WHERE ") + PlanIdCondSql(QStringLiteral("a.Plan_Id")) + QStringLiteral(" AND ") +
                     AccOrSubAccCondSql(QStringLiteral("a.Path"), Path),
                 QStringLiteral("ORDER BY a.Path DESC")});
  QStringList out;
  for (Query->First(); !Query->Eof(); Query->Next()) {
    // This closes each INSERT ... SELECT: the SELECT has no FROM, so it yields one row when the
    // account is missing and none when it is there. Running the script twice therefore adds
    // nothing the second time.
    const QString missing = QStringLiteral("WHERE NOT EXISTS(SELECT Code FROM buhplan WHERE Plan_Id=") + Q(Query->Fields(1)->AsString()) +
                            QStringLiteral(" AND Path=") + Q(Query->Fields(0)->AsString()) + QStringLiteral(");");
    // The permissions first: once the account is in, the condition no longer holds.
    const QString cosguRows = Query->Fields(3)->AsString();
    // string_agg over no rows gives null, read here as an empty text: an account without
    // permissions gets only its buhplan line.
    if (!cosguRows.isEmpty())
      for (const QString& vals : cosguRows.split(QChar(30)))
        out << QStringLiteral("INSERT INTO BuhCOSGUByPlan(") + cosgu.join(QLatin1Char(',')) + QLatin1Char(')') << QStringLiteral("SELECT ") + vals << missing;
    out << QStringLiteral("INSERT INTO buhplan(") + plan.join(QLatin1Char(',')) + QLatin1Char(')')
        << QStringLiteral("SELECT ") + Query->Fields(2)->AsString() << missing << QString();
  }
  Query->Close();
  return out.join(QLatin1Char('\n'));
}
