#include "CardBalances.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Budget.h"
#include "DBFlt.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"

#include <cmath>

namespace {

const QString kCards = QStringLiteral("#tmpcards");

}  // namespace

QString CardBalancesTable() { return TempTableName(kCards); }

void AddCardBalancesCreateSql(QStringList& Sql) {
  Sql << QStringLiteral("CREATE TEMP TABLE ") + CardBalancesTable() + QStringLiteral(" (")
      << QStringLiteral("keycard INT NULL, defcode INT NULL, rspcode INT NULL, sklcode INT NULL,")
      << QStringLiteral("account VARCHAR(%1) NULL, nomcode INT NULL, nname VARCHAR(80) NULL, InvNum VARCHAR(20) NULL,")
             .arg(AccPathSize())
      << QStringLiteral("paccode INT NULL, edpac NUMERIC(28,3) NULL, cost NUMERIC(19,4) NULL, restdate TIMESTAMP(0) NULL,")
      << QStringLiteral("restcntpac NUMERIC(28,3) NULL, restcnt NUMERIC(28,3) NULL, sumcard NUMERIC(19,4) NULL)");
}

void AddCardBalancesInsertSql(QStringList& Sql) {
  Sql << QStringLiteral("INSERT INTO ") + CardBalancesTable() + QStringLiteral("(")
      << QStringLiteral("keycard,defcode,rspcode,sklcode,account,nomcode,nname,InvNum,")
      << QStringLiteral("paccode,edpac,cost,restdate,restcntpac,restcnt,sumcard")
      << QStringLiteral(") SELECT")
      << QStringLiteral("ctab.keycard,ctab.defcode,ctab.rspcode,ctab.sklcode,ctab.account,ctab.nomcode,")
      << QStringLiteral("LEFT(nom.name||COALESCE(' ('||edizm.shifr||')',''),80),ctab.InvNum,")
      << QStringLiteral("ctab.paccode,ctab.edpac,ctab.cost,")
      << QStringLiteral("COALESCE(ctab.restdate,'1900-01-01'),ctab.restcntpac,ctab.restcntpac*ctab.edpac,ctab.RestSum")
      << QStringLiteral("FROM storcard ctab")
      << QStringLiteral("LEFT OUTER JOIN nomenclature nom ON nom.keynom=ctab.nomcode")
      << QStringLiteral("LEFT OUTER JOIN reference edizm ON edizm.code=nom.codeizm");
}

void AddCardBalancesAtDateSql(QStringList& Sql, TDateTime Date) {
  // Sums are rounded per card and side, quantities are not; issues count by the lines' source
  // quantity, as the card's own balance does. The name and the count of a card without lines
  // were written by the insert.
  const QString pac = QStringLiteral("(COALESCE(t.restcntpac,0)-COALESCE(Mv.SrcPac,0)+COALESCE(Mv.DstPac,0))");
  Sql << QStringLiteral("GO")
      << QStringLiteral("UPDATE ") + CardBalancesTable() + QStringLiteral(" t SET")
      << QStringLiteral("restcntpac=") + pac + QLatin1Char(',')
      << QStringLiteral("restcnt=") + pac + QStringLiteral("*t.edpac,")
      << QStringLiteral("sumcard=COALESCE(t.sumcard,0)-ROUND(COALESCE(Mv.SrcSum,0),2)+ROUND(COALESCE(Mv.DstSum,0),2)")
      << QStringLiteral("FROM (");
  Sql << CardMovementsSql(CardBalancesTable(), QStringLiteral("Doc.DateReg<") + SqlDateLiteral(TDateTime(std::floor(Date.Value()))));
  Sql << QStringLiteral(") Mv WHERE Mv.KeyCard=t.keycard")
      << QStringLiteral("GO");
}

QString CardBalancesWhereLine(TDateTime Date, TDBFlt* Filter) {
  QString where;
  AppendAndCond(where, QStringLiteral("ctab.restdate <= ") + SqlDateLiteral(Date));
  if (Filter) AppendAndCond(where, Filter->GetSqlWhere());
  if (CurrentBudCode() != 0) AppendAndCond(where, QStringLiteral("ctab.BudCode=") + QString::number(CurrentBudCode()));
  AppendAndCond(where, PlanIdCondSql(QStringLiteral("ctab.Plan_Id")));
  return QStringLiteral("WHERE ") + where;
}

void FillCardBalancesAtDate(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter) {
  DropTableQuiet(Query, kCards);
  try {
    Query->Close();
    Query->SQL().Clear();
    QStringList sql;
    AddCardBalancesCreateSql(sql);
    Query->SQL().Assign(sql);
    RunQuery(Query, false);
    sql.clear();
    AddCardBalancesInsertSql(sql);
    sql << CardBalancesWhereLine(Date, Filter);
    AddCardBalancesAtDateSql(sql, Date);
    Query->SQL().Assign(sql);
    RunQueryScript(Query, false);
  } catch (...) {
    DropTableQuiet(Query, kCards);
    throw;
  }
}
