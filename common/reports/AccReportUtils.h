#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbDBGrid;
class TAmbQuery;
class TDataSet;
class TFltCou;
class TGridTools;
class TGridProvDblClick;

// The pieces the account reports build their statements from; every value goes through the
// literal writers.
namespace accrep {

// Runs the lines as one statement text on Query (no rows).
void Exec(TAmbQuery* Query, const QStringList& Lines);
// Drops the temporary tables; a failure of its own is swallowed (it runs on every way out).
void DropQuiet(TAmbQuery* Query, const QStringList& Tables);
// Runs Build (fill the tables, open the list's query over them), then drops the tables on every
// way out: the query has read its rows by then.
void RunDroppingTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Build);
// RunDroppingTables inside the calculation log the report has started: the log is finished
// after Build and freed when Build fails.
void RunLoggedDroppingTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Build);
// Runs Build on a new accounting query over the report's work tables, dropped before it and on
// every way out; with a LogCaption inside a calculation log of that caption, finished after
// Build and freed when it fails.
void BuildOnWorkTables(const QStringList& Tables, const std::function<void(TAmbQuery* Query)>& Build, const QString& LogCaption = QString());
// A main book window's set-up: the filter asked first, the accounting database, the filter
// command alone, and the head-centre filter on Reg, whose condition the report writes itself.
TFltCou* SetUpBookWindow(TGridTools* Window);
// " AND Prv.BudCode=<current budget>" when a budget is chosen.
QString BudCond(const QString& Column);
// " AND <centre condition>" for a centre, empty for 0.
QString CouCond(int CouNo, const QString& Column);
// " AND COALESCE(Alias.RptDel,0)=0" when the chart has the column.
QString RptDelCond(const QString& Alias);
// The account column of the accounting connection's paths.
QString PathType();
// A work table as a report's list names it: in the session's own temporary schema, so the list
// is known to run on the session's connection without asking the catalogue for its temporary
// tables, which every build of the report has just changed.
QString SessionTable(const QString& Name);
// INSERT of the group's accounts (or of the account) with the current budget into Table.
QStringList InsertAccountsSql(const QString& Table, const QString& Account, const QString& Group);
void InsertAccounts(TAmbQuery* Query, const QString& Table, const QString& Account, const QString& Group);
// The drill-down's entry filter for a CBC row: a prefix, or the empty CBC.
void SetCbcCond(TGridProvDblClick* Drill, bool Debit, const QString& Cbc);
// The drill-down's period and centre; for every centre (0) its entries list drops the
// head-centre filter.
void SetDrillPeriod(TGridProvDblClick* Drill, const TDateTime& From, const TDateTime& To, int CouNo);
// The caption of the grid's selected column; empty unless its rows are open and there.
QString SelectedCaption(TAmbDBGrid* Grid, TDataSet* DataSet);
// The drill-down's own account value lists take sub-accounts when given as "acc*".
QString AccountsValue(const QString& Account);

}  // namespace accrep

// Shows the entries behind a figure; tests replace it to look at the prepared list instead.
extern std::function<void(TGridProvDblClick* Drill)> AccReportDrillHook;

namespace accrep {
// The report's own side of an entry: the account or its sub-accounts, or the group's accounts.
QString SideCond(const QString& Column, const QString& Account, const QString& Group);
// The correspondent as the report grouped it: the exact path with analytics; without, a path
// of two levels takes everything under it and a path of one level only itself.
QString KorrCond(const QString& Column, const QString& Korr, bool Analytics);
// The correspondent's tests of an entries statement: the sources of finance and the accounts
// hidden in reports, on the account of column K. Join goes after FROM BUHPROV Prv, Cond after
// the WHERE. The chart is joined only for the sources; the hidden accounts are an anti-join.
struct TKorrTests {
  QString Join;
  QString Cond;
};
TKorrTests KorrTests(const QString& K, const QList<int>& SrcFin);
// Adds Cond to the drill-down's fixed condition.
void AddCond(TGridProvDblClick* Drill, const QString& Cond);
// The entries of a turnover cell: Account (or Group's accounts) on the debit or credit side
// against the correspondent Korr, the report's sources of finance on the correspondent and its
// counted budgets. The lists' account filters show the figure's accounts; the fixed condition
// keeps exactly the entries the cell summed.
void SetTurnoverDrill(TGridProvDblClick* Drill, bool Debit, const QString& Account, const QString& Group, const QString& Korr,
                      bool KorrAnalytics);
}  // namespace accrep
