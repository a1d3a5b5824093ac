/*
 * Shows account turnovers for the stock documents that the filter picks. PrepareQuery turns the
 * filter into a list of document keys in a temporary table, and the base grid reads that table
 * through the Source settings made in the constructor. The table exists only while the base
 * prepares its query. After each reopening the window title is rebuilt from the active filter
 * values.
 */
#include "GridStorAllOb.h"

#include "AmbApplication.h"
#include "AmbQuery.h"
#include "CustomMainForm.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "FltField.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorListWindows.h"
#include "StorStatementParts.h"
#include "WindowActions.h"

namespace {

// The constructor hands this name to the base as SourceTable, while PrepareQuery creates and drops
// the table under it, so all of them must use the same constant.
const QString kDocs = QStringLiteral("#tmpdoc");

}  // namespace

TGridStorAllOb::TGridStorAllOb(QWidget* Parent) : TGridBuhPrvOb(Parent) {
  setObjectName(QStringLiteral("GridStorAllOb"));
  DesignCaption = QStringLiteral("Обороты по счетам за период");
  setWindowTitle(DesignCaption);
  // A row is an account, not a record: there is nothing to view.
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  TDBFlt* flt = EnsureDBFlt(this);
  FltDate = AddStorDocDateFilter(flt, QStringLiteral("ctab.datereg"));
  FltPlace = AddStorPlaceFilter(flt, QStringLiteral("ctab.Place"));
  AddCouFilter(flt, QStringLiteral("ctab.Reg"));
  AskFilter = true;
  SourceTable = kDocs;
  SourceDocColumn = QStringLiteral("doccode");
  SourceTableColumn = QStringLiteral("tblid");
}

// Conditions name the alias ctab, which PrepareQuery gives to stordoc. A budget code of 0 adds no
// budget condition.
void TGridStorAllOb::GetWhere(QString& Text) {
  TGridBuhPrvOb::GetWhere(Text);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("ctab.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("ctab.Plan_Id")));
  TStorSection* s = FindStorSection();
  QStringList keys;
  if (s)
    for (const QString& k : s->DocDefs().UsedKeyList().split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (k.toInt() > 0) keys << QString::number(k.toInt());
  // Only positive numbers from the key list get in: "3,,x,7" gives IN (3,7). An empty list becomes
  // IN (-1), because IN () is not valid SQL and leaving the condition out would let in every
  // document type.
  AppendAndCond(Text, QStringLiteral("ctab.defcode IN (") + (keys.isEmpty() ? QStringLiteral("-1") : keys.join(QLatin1Char(','))) + QLatin1Char(')'));
}

// The work query takes the database name of qSelect, since a temporary table belongs to the
// session that created it. The first drop clears a table left over from an earlier run, which
// would make the CREATE fail.
void TGridStorAllOb::PrepareQuery() {
  TAmbQuery work;
  work.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&work, kDocs);
  try {
    QString where;
    GetWhere(where);
    RunQueryLines(&work, false,
                  {QStringLiteral("CREATE TEMP TABLE ") + TempTableName(kDocs) + QStringLiteral(" (tblid VARCHAR(10) NULL, doccode INT NULL);"),
                   QStringLiteral("INSERT INTO ") + TempTableName(kDocs) + QStringLiteral(" (tblid,doccode) SELECT ") + SqlStrLiteral(QStringLiteral("stordoc")) +
                       QStringLiteral(",ctab.keydoc FROM stordoc ctab") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)});
    TGridBuhPrvOb::PrepareQuery();
  } catch (...) {
    DropTableQuiet(&work, kDocs);
    throw;
  }
  DropTableQuiet(&work, kDocs);
}

void TGridStorAllOb::AfterReopen() {
  TGridBuhPrvOb::AfterReopen();
  QString t = QStringLiteral("Обороты по счетам за период");
  // A filter that is switched off adds nothing, so the title names just the period and place that
  // really limit the rows.
  if (FltDate && FltDate->GetIsOn()) t += QLatin1Char(' ') + FltDate->GetValueCaption();
  if (FltPlace && FltPlace->GetIsOn()) t += QLatin1Char(' ') + FltPlace->GetValueCaption();
  t = WithBudgetName(t);
  setWindowTitle(t);
}

void OpenStorAllOb() {
  bool made = false;
  RunList(KeptList<TGridStorAllOb>(0, made, true));
}
