/*
 * Rolls stock cards from their opening balances to a given date with a single CREATE TEMP TABLE
 * ... AS SELECT statement. CardsFrom writes the selection of cards once, and
 * AddCardBalancesAtDateSql uses that text twice: for the rows of the table and for the list of
 * cards whose movements are summed. FillCardBalancesAtDate runs the statement and leaves the table
 * on the query's connection, where the caller reads and drops it.
 */
#include "CardBalances.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Budget.h"
#include "DBFlt.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"
#include "StorStatementParts.h"

#include <cmath>

namespace {

const QString kCards = QStringLiteral("#tmpcards");

}  // namespace

QString CardBalancesTable() { return TempTableName(kCards); }

namespace {

// Cards opened by Date, the filter's condition (may be null), the current budget when one is
// chosen, the current chart: cards on ctab, their item on nom, its unit on edizm.
QString CardsFrom(TDateTime Date, TDBFlt* Filter) {
  QString where;
  AppendAndCond(where, QStringLiteral("ctab.restdate <= ") + SqlDateLiteral(Date));
  if (Filter) AppendAndCond(where, Filter->GetSqlWhere());
  if (CurrentBudCode() != 0) AppendAndCond(where, QStringLiteral("ctab.BudCode=") + QString::number(CurrentBudCode()));
  AppendAndCond(where, PlanIdCondSql(QStringLiteral("ctab.Plan_Id")));
  // The caller cuts this text at its first " WHERE ", so the joins must not contain that word with
  // spaces around it.
  return QStringLiteral("FROM storcard ctab LEFT OUTER JOIN nomenclature nom ON nom.keynom=ctab.nomcode"
                        " LEFT OUTER JOIN reference edizm ON edizm.code=nom.codeizm WHERE ") +
         where;
}

}  // namespace

void AddCardBalancesAtDateSql(QStringList& Sql, TDateTime Date, TDBFlt* Filter) {
  const QString cards = CardsFrom(Date, Filter);
  const auto as = TableColumnAs;
  const QString in = QStringLiteral("INT"), n3 = QStringLiteral("NUMERIC(28,3)"), n4 = QStringLiteral("NUMERIC(19,4)");
  // Sums are rounded per card and side, quantities are not; issues count by the lines' source
  // quantity, as the card's own balance does. A card without lines keeps its opening values.
  const QString pac = QStringLiteral("CASE WHEN Mv.KeyCard IS NULL THEN ctab.restcntpac ELSE COALESCE(ctab.restcntpac,0)-Mv.SrcPac+Mv.DstPac END");
  // An opening of 10 packs with 3 issued and 5 received gives restcntpac 12; with edpac 6, restcnt
  // is 72. Mv.KeyCard is null exactly when the join found no movements, which is how a card
  // without lines is told apart.
  const QStringList cols{as(QStringLiteral("ctab.keycard"), in, "keycard"),
                         as(QStringLiteral("ctab.defcode"), in, "defcode"),
                         as(QStringLiteral("ctab.rspcode"), in, "rspcode"),
                         as(QStringLiteral("ctab.sklcode"), in, "sklcode"),
                         as(QStringLiteral("ctab.account"), QStringLiteral("VARCHAR(%1)").arg(AccPathSize()), "account"),
                         as(QStringLiteral("ctab.nomcode"), in, "nomcode"),
                         as(QStringLiteral("LEFT(nom.name||COALESCE(' ('||UnitSymbol(edizm.StdName,edizm.shifr)||')',''),80)"), QStringLiteral("VARCHAR(80)"), "nname"),
                         as(QStringLiteral("ctab.InvNum"), QStringLiteral("VARCHAR(20)"), "InvNum"),
                         as(QStringLiteral("ctab.paccode"), in, "paccode"),
                         as(QStringLiteral("ctab.edpac"), n3, "edpac"),
                         as(QStringLiteral("ctab.cost"), n4, "cost"),
                         as(QStringLiteral("COALESCE(ctab.restdate,'1900-01-01')"), QStringLiteral("TIMESTAMP(0)"), "restdate"),
                         as(pac, n3, "restcntpac"),
                         as(QStringLiteral("(") + pac + QStringLiteral(")*CAST(ctab.edpac AS NUMERIC(28,3))"), n3, "restcnt"),
                         as(QStringLiteral("CASE WHEN Mv.KeyCard IS NULL THEN ctab.RestSum"
                                           " ELSE COALESCE(CAST(ctab.RestSum AS NUMERIC(19,4)),0)-ROUND(Mv.SrcSum,2)+ROUND(Mv.DstSum,2) END"),
                            n4, "sumcard")};
  // The selection is split around the movements join: its FROM part goes here, its WHERE part
  // after the join, since SQL wants the joins before the condition.
  Sql << QStringLiteral("CREATE TEMP TABLE ") + CardBalancesTable() + QStringLiteral(" AS SELECT ") + cols.join(QLatin1Char(','))
      << cards.left(cards.indexOf(QStringLiteral(" WHERE "))) << QStringLiteral("LEFT OUTER JOIN (");
  // The time of day is cut off, so a Date of 5 March 10:30 takes the documents registered before 5
  // March 00:00.
  Sql << CardMovementsSql(QStringLiteral("(SELECT ctab.KeyCard,ctab.RestDate ") + cards + QLatin1Char(')'),
                          QStringLiteral("Doc.DateReg<") + SqlDateLiteral(TDateTime(std::floor(Date.Value()))));
  Sql << QStringLiteral(") Mv ON Mv.KeyCard=ctab.keycard") << cards.mid(cards.indexOf(QStringLiteral(" WHERE ")) + 1);
}

void FillCardBalancesAtDate(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter) {
  // A table left on this connection by an earlier run would make CREATE TEMP TABLE fail.
  DropTableQuiet(Query, kCards);
  try {
    Query->Close();
    QStringList sql;
    AddCardBalancesAtDateSql(sql, Date, Filter);
    Query->SQL().Assign(sql);
    RunQuery(Query, false);
  } catch (...) {
    DropTableQuiet(Query, kCards);
    throw;
  }
}
