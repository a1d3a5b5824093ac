/*
 * Supplies the account reports with SQL fragments, the life cycle of their temporary tables and
 * the conditions of the drill-down lists. BudCond, CouCond and RptDelCond return either nothing or
 * text that starts with " AND ", so they can be appended to a WHERE that already has a condition;
 * SideCond and KorrCond return bare conditions, which AddCond chains. A build goes through
 * BuildOnWorkTables, which drops the tables before and after the caller's function. The fragments
 * expect the entries under the alias Prv, and SetTurnoverDrill puts the same pieces together to
 * find the entries behind one cell.
 */
#include "AccReportUtils.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "GridTools.h"
#include "BuhOstCalc.h"
#include "BuhRepParams.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "FltSelect.h"
#include "GridMessage.h"
#include "GridProvDblClick.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QSet>

namespace accrep {

void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// One statement drops the whole list, and IF EXISTS lets it pass over tables that were not created
// yet, so it also serves after a build that stopped halfway. Since nothing escapes from here,
// callers may use it inside their own exception handlers.
void DropQuiet(TAmbQuery* Query, const QStringList& Tables) {
  try {
    Query->Close();
    RunQueryLines(Query, false, {QStringLiteral("DROP TABLE IF EXISTS ") + Tables.join(QLatin1Char(','))});
  } catch (...) {
    // The tables die with the session anyway; the user's error, if any, is the one that counts.
  }
}

// Build's exception is the one the caller sees: DropQuiet has finished with any error of its own
// by the time of the bare throw, which therefore still rethrows the first one.
void RunDroppingTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Build) {
  try {
    Build();
  } catch (...) {
    DropQuiet(Query, Tables);
    throw;
  }
  DropQuiet(Query, Tables);
}

void BuildOnWorkTables(const QStringList& Tables, const std::function<void(TAmbQuery* Query)>& Build, const QString& LogCaption) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The drop in front gives Build a clean start when an earlier run in the same session left
  // tables of these names. It is part of the run, so with a caption it already happens inside the
  // log.
  const auto run = [&] {
    DropQuiet(q.get(), Tables);
    Build(q.get());
  };
  if (LogCaption.isEmpty()) {
    RunDroppingTables(q.get(), Tables, run);
    return;
  }
  TGridMessage::Start(LogCaption, true, true, true);
  RunLoggedDroppingTables(q.get(), Tables, run);
}

// The result is null when no head-centre filter could be added, so callers have to test it.
TFltCou* SetUpBookWindow(TGridTools* Window) {
  Window->AskFilter = true;
  Window->qSelect->SetDatabaseName(BuhDatabaseName());
  Window->SetActions(MakeActionSet({actFilter}));
  Window->SetRights(MakeActionSet({actView, actFilter}));
  TFltCou* cou = AddHeadCouFilter(EnsureDBFlt(Window), QStringLiteral("Reg"));
  if (cou) cou->ToSQL = false;
  return cou;
}

// The log must already be started. On both ways out the tables are dropped first and the log is
// closed after them: freed when Build threw, finished when it did not.
void RunLoggedDroppingTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Build) {
  try {
    RunDroppingTables(Query, Tables, Build);
  } catch (...) {
    TGridMessage::FreeLog();
    throw;
  }
  TGridMessage::Finish();
}

// With budget 3 and column Prv.BudCode this gives " AND Prv.BudCode=3"; code 0 means no budget is
// chosen and adds no restriction.
QString BudCond(const QString& Column) {
  return CurrentBudCode() != 0 ? QStringLiteral(" AND ") + Column + QLatin1Char('=') + SqlIntLiteral(CurrentBudCode()) : QString();
}

// The brackets keep an OR inside the centre condition from breaking out of the ANDs around it.
QString CouCond(int CouNo, const QString& Column) {
  QString sql;
  CouCondition(QString(), CouNo, nullptr, sql, Column);
  return sql.isEmpty() ? QString() : QStringLiteral(" AND (") + sql + QLatin1Char(')');
}

// An account whose RptDel is NULL counts as shown, hence the COALESCE. Without a section or
// without the column the fragment is empty, as naming a missing column would fail the statement.
QString RptDelCond(const QString& Alias) {
  TBuhSection* s = BuhSection();
  return s && s->HasRptDel() ? QStringLiteral(" AND COALESCE(") + Alias + QStringLiteral(".RptDel,0)=0") : QString();
}

QString SessionTable(const QString& Name) { return QStringLiteral("pg_temp.") + Name; }

// The "C" collation compares paths byte by byte, so their order and range comparisons do not
// depend on the database's locale.
QString PathType() { return QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL"); }

// A group takes precedence: when both are given, Account is ignored. DISTINCT is needed because
// one account may belong to several of the matching groups and would otherwise be inserted once
// for each. A single account is written as given, without looking it up in the chart.
QStringList InsertAccountsSql(const QString& Table, const QString& Account, const QString& Group) {
  const QString bud = SqlIntLiteral(CurrentBudCode());
  if (!Group.isEmpty())
    return {QStringLiteral("INSERT INTO ") + Table + QStringLiteral("(Path,BudCode) SELECT DISTINCT Acc.Path,") + bud,
            QStringLiteral("FROM buhplan Acc JOIN BuhAccGrp Grp ON Acc.Path=Grp.Acc AND Acc.Plan_Id=Grp.Plan_Id"),
            QStringLiteral("WHERE ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), Group) + QStringLiteral(" AND ") +
                PlanIdCondSql(QStringLiteral("Acc.Plan_Id"))};
  return {QStringLiteral("INSERT INTO ") + Table + QStringLiteral("(Path,BudCode) VALUES(") + SqlStrLiteral(Account) + QLatin1Char(',') + bud +
          QLatin1Char(')')};
}

void InsertAccounts(TAmbQuery* Query, const QString& Table, const QString& Account, const QString& Group) {
  Exec(Query, InsertAccountsSql(Table, Account, Group));
}

// The code is escaped before the "%" is added, so a "%" or "_" inside it matches only itself:
// "0104" becomes the prefix pattern "0104%". An empty code selects both NULL and the empty string.
// The condition goes to the list's own CBC filter when there is one, else it joins the fixed
// condition.
void SetCbcCond(TGridProvDblClick* Drill, bool Debit, const QString& Cbc) {
  const QString field = Debit ? QStringLiteral("Prv.DebCbc") : QStringLiteral("Prv.CreCbc");
  const QString cond = Cbc.isEmpty() ? QStringLiteral("COALESCE(") + field + QStringLiteral(",'')=''")
                                     : SqlLikeCond(field, SqlLikeEscape(Cbc, TLikeMode::Literal) + QLatin1Char('%'));
  TGridProvBySum* list = Drill->ProvList();
  TFltSelect* f = list ? (Debit ? list->FltDebCBC : list->FltCreCBC) : nullptr;
  if (f) f->FixSQL = cond;
  else Drill->ExtraWhere = Drill->ExtraWhere.isEmpty() ? cond : Drill->ExtraWhere + QStringLiteral(" AND ") + cond;
}

// An empty account stays empty rather than becoming a bare "*".
QString AccountsValue(const QString& Account) { return Account.isEmpty() ? QString() : Account + QLatin1Char('*'); }

}  // namespace accrep

std::function<void(TGridProvDblClick* Drill)> AccReportDrillHook = [](TGridProvDblClick* Drill) { Drill->Execute(); };

namespace accrep {

// For a group the subquery refers to Prv.Plan_Id, so the surrounding statement must name the
// entries Prv. Account is not looked at when Group is given.
QString SideCond(const QString& Column, const QString& Account, const QString& Group) {
  if (Group.isEmpty()) return AccOrSubAccCondSql(Column, Account);
  return QStringLiteral("EXISTS (SELECT 1 FROM BuhAccGrp Grp WHERE ") + AccOrSubAccCondSqlExpr(Column, QStringLiteral("Grp.Acc")) +
         QStringLiteral(" AND Grp.Plan_Id=Prv.Plan_Id AND ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), Group) + QLatin1Char(')');
}

// Without analytics only a path of exactly two levels is widened to its sub-accounts; deeper
// paths, like those of one level, are compared exactly.
QString KorrCond(const QString& Column, const QString& Korr, bool Analytics) {
  if (!Analytics && PathLevelCount(Korr) == 2) return AccOrSubAccCondSql(Column, Korr);
  return Column + QLatin1Char('=') + SqlStrLiteral(Korr);
}

// The two branches exclude each other: with sources chosen the hidden accounts are tested on the
// joined row, so no subquery is added. In the anti-join an entry whose account is not in the chart
// passes, because no hidden row is found for it.
TKorrTests KorrTests(const QString& K, const QList<int>& SrcFin) {
  TKorrTests t;
  if (!SrcFin.isEmpty()) {
    t.Join = QStringLiteral(" LEFT OUTER JOIN buhplan Acc ON Acc.Path=") + K + QStringLiteral(" AND Prv.Plan_Id=Acc.Plan_Id");
    t.Cond = BuhRepSrcFinCond(SrcFin, QStringLiteral("Acc")) + RptDelCond(QStringLiteral("Acc"));
    return t;
  }
  TBuhSection* s = BuhSection();
  if (s && s->HasRptDel())
    t.Cond = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM buhplan Acc WHERE Acc.Path=") + K +
             QStringLiteral(" AND Acc.Plan_Id=Prv.Plan_Id AND COALESCE(Acc.RptDel,0)<>0)");
  return t;
}

void SetDrillPeriod(TGridProvDblClick* Drill, const TDateTime& From, const TDateTime& To, int CouNo) {
  Drill->DateFrom = From;
  Drill->DateTo = To;
  Drill->CentreNo = CouNo;
  if (CouNo == 0)
    if (TGridProvBySum* list = Drill->ProvList())
      if (list->FltHeadCou) list->FltHeadCou->SetIsOn(false);
}

QString SelectedCaption(TAmbDBGrid* Grid, TDataSet* DataSet) {
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty() || !Grid) return {};
  const int index = Grid->SelectedIndex();
  if (index < 0 || index >= Grid->Columns().Count()) return {};
  return Grid->Columns()[index]->Caption();
}

// Conditions are chained with a plain AND, so one with an OR at its top level must bring its own
// brackets.
void AddCond(TGridProvDblClick* Drill, const QString& Cond) {
  Drill->ExtraWhere = Drill->ExtraWhere.isEmpty() ? Cond : Drill->ExtraWhere + QStringLiteral(" AND ") + Cond;
}

// For a debit cell the account is tested on Prv.Deb and the correspondent on Prv.Cre; for a credit
// cell the other way round. The conditions are added to what ExtraWhere already holds, so a second
// call on the same drill-down narrows it further instead of replacing the first.
void SetTurnoverDrill(TGridProvDblClick* Drill, bool Debit, const QString& Account, const QString& Group, const QString& Korr,
                      bool KorrAnalytics) {
  const QSet<int> src(BuhRepSrcFin().begin(), BuhRepSrcFin().end());
  const QString S = Debit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
  const QString K = Debit ? QStringLiteral("Prv.Cre") : QStringLiteral("Prv.Deb");
  // The source of finance is the correspondent's, as the cells test it.
  if (Debit) {
    Drill->DebGroups = Group;
    Drill->CreSrcFins = src;
  } else {
    Drill->CreGroups = Group;
    Drill->DebSrcFins = src;
  }
  AddCond(Drill, SideCond(S, Account, Group));
  AddCond(Drill, KorrCond(K, Korr, KorrAnalytics));
  AddCond(Drill, CountedBudgetCond(QStringLiteral("Prv.BudCode")));
}

}  // namespace accrep
