/*
 * Builds one account's operations statement by joining summary rows, kept in a temp table, with
 * entry lines read straight from BUHPROV. PrepareQuery runs BuildTables, which lets the balance
 * calculation fill the summary rows and leaves one SELECT per entry side in FEntryLines, and then
 * opens the list. BuildQuery glues both parts together with UNION ALL, so it needs a finished
 * BuildTables before it. The filter dialog supplies account, group and period, and the menu
 * variant also reads these from the shared report parameters and writes them back.
 */
#include "GridProvAcc.h"

#include "AccReportUtils.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhOstCalc.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "AmbFldRefLookup.h"
#include "FormFltBase.h"
#include "GridTemplate.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>

namespace {

const QString kOst = QStringLiteral("tmp_Ost");
const QString kProv = QStringLiteral("tmp_bprov");

}  // namespace

TGridProvAcc::TGridProvAcc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridProvAcc"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  GridTemplate->Version = 1;
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  CouNo = OwnCouNo();
  resize(900, 480);
}

TGridProvAcc::~TGridProvAcc() = default;

QStringList TGridProvAcc::WorkTables() { return {kOst, kProv}; }

// The ЦОУ and Филиал columns read the same two fields, BaseReg and KorrReg, so whatever
// SetupFields does to those fields shows in both pairs.
void TGridProvAcc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Баз.счет;Base;9") << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Рег.№;numdoc;10")
       << QStringLiteral("Содержание операции;comm;42") << QStringLiteral("Кор.счет;Korr;9") << QStringLiteral("Дебет;DebSum;12")
       << QStringLiteral("Кредит;CreSum;12") << QStringLiteral("Баз.ЦОУ;BaseReg;12") << QStringLiteral("Кор.ЦОУ;KorrReg;12")
       << QStringLiteral("Баз.Филиал;BaseReg;12") << QStringLiteral("Кор.Филиал;KorrReg;12");
}

// Parameters are taken from the dialog only after Run() returns true, so a cancelled dialog
// changes neither the option for the CBC display nor the shared parameters behind
// FilterAccepted().
bool TGridProvAcc::EditFilter() {
  TFormFltBase f(this);
  ShowReportParams(f, *this);
  f.EByCBC->setChecked(BuhRepOptions().ProvAccShowCbc);
  f.EAcc->Required = true;
  if (!f.Run()) return false;
  TakeReportParams(f, *this);
  BuhRepOptions().ProvAccShowCbc = f.EByCBC->isChecked();
  FilterAccepted();
  return true;
}

void TGridProvAcc::BuildTables() {
  const QString path = accrep::PathType();
  // A non-empty group replaces Account throughout the build; Account counts only while this is
  // empty.
  const QString group = ActiveGroup();
  // The tables are made and filled, and the saldo rows written, in the calculation's own round
  // trips.
  TBuhOstCalc calc;
  // The balances have to end up in the table that Before creates as tmp_Ost, because the After
  // statements sum from there.
  calc.TableName = QStringLiteral("#Ost");
  calc.CouNo = CouNo;
  calc.DateBeg = DateBeg;
  calc.DateEnd = DateEnd;
  calc.Before = QStringList{QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
                            QStringLiteral("CREATE TEMP TABLE ") + kOst + QLatin1Char('(') + BalanceTableColumnsSql() + QStringLiteral(");"),
                            QStringLiteral("CREATE TEMP TABLE ") + kProv +
                                QStringLiteral("(no INT NULL,keyprov INT NULL,place VARCHAR(8) NULL,shuser VARCHAR(8) NULL,DateReg TIMESTAMP(0) NULL,"
                                               "numdoc VARCHAR(10) NULL,comm VARCHAR(140) NULL,doc_id INT NULL,table_id VARCHAR(30) NULL,ZhoCode INT NULL,Base ") +
                                path + QStringLiteral(",Korr ") + path +
                                QStringLiteral(",BaseCBC VARCHAR(25) NULL,BaseCOSGU VARCHAR(3) NULL,KorrCBC VARCHAR(25) NULL,KorrCOSGU VARCHAR(3) NULL,"
                                               "BaseReg SMALLINT NULL,KorrReg SMALLINT NULL,DebSum NUMERIC(19,4) NULL,CreSum NUMERIC(19,4) NULL);")} +
                accrep::InsertAccountsSql(kOst, Account, group);
  // The number selected first is the sort key of the finished list: 0 opening balance, 1 entry
  // lines, 2 turnover, 3 closing balance. SUM without GROUP BY returns a row even from an empty
  // table, so the three summary rows appear, with NULL sums, when no account matched.
  const QString ins = QStringLiteral("INSERT INTO ") + kProv + QStringLiteral("(no,comm,DebSum,CreSum) SELECT ");
  calc.After = {ins + QStringLiteral("0,'САЛЬДО НА НАЧАЛО ПЕРИОДА:',SUM(DbBeg),SUM(CrBeg) FROM ") + kOst + QLatin1Char(';'),
                ins + QStringLiteral("2,'ОБОРОТ ПО СЧЕТУ:',SUM(DbObor),SUM(CrObor) FROM ") + kOst + QLatin1Char(';'),
                ins + QStringLiteral("3,'САЛЬДО НА КОНЕЦ ПЕРИОДА:',SUM(DbEnd),SUM(CrEnd) FROM ") + kOst};
  calc.Calculate();
  // The entry lines are read by the list's own statement straight from the entries, one branch
  // per side: copying a year of lines into the table first would only double the work.
  QStringList branches;
  // S is the side the chosen account is looked for on, K the opposite one. For an entry of 100
  // debiting A and crediting B, a report on A gets Base=A, Korr=B, DebSum=100 from the first pass
  // and nothing from the second. An entry with both sides in the chosen account gives two lines,
  // one in each money column.
  for (const bool debit : {true, false}) {
    const QString S = debit ? QStringLiteral("Deb") : QStringLiteral("Cre");
    const QString K = debit ? QStringLiteral("Cre") : QStringLiteral("Deb");
    const QString P = QStringLiteral("Prv.");
    // UNION ALL matches columns by position, so this list must keep the order of cols in
    // BuildQuery. The cast gives the empty money column a numeric type in both branches.
    QStringList l{QStringLiteral("SELECT 1,Prv.keyprov,Prv.place,Prv.shuser,Prv.DateReg,Prv.numdoc,left(Prv.comm,140),Prv.doc_id,Prv.table_id,Prv.ZhoCode,") +
                      P + S + QLatin1Char(',') + P + K + QLatin1Char(',') + P + S + QStringLiteral("CBC,") + P + S + QStringLiteral("COSGU,") + P + K +
                      QStringLiteral("CBC,") + P + K + QStringLiteral("COSGU,") + P + S + QStringLiteral("Reg,") + P + K + QStringLiteral("Reg,") +
                      (debit ? QStringLiteral("Prv.SumPrv,NULL::numeric") : QStringLiteral("NULL::numeric,Prv.SumPrv")),
                  QStringLiteral("FROM BUHPROV Prv")};
    // The accounts hidden in reports as anti-joins, tested by a plain comparison: behind an
    // outer join and COALESCE() the planner counts one line for a year of them and looks each
    // one's accounts up in a loop.
    QString hidden;
    // An entry is left out when either of its accounts is hidden. An account that is not in
    // buhplan, or whose RptDel is NULL, does not satisfy the inner condition, so its entries stay.
    if (!accrep::RptDelCond(QStringLiteral("Acc")).isEmpty())
      for (const QString& side : {S, K})
        hidden += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM buhplan Acc WHERE Acc.Plan_Id=Prv.Plan_Id AND Acc.Path=Prv.") + side +
                  QStringLiteral(" AND Acc.RptDel<>0)");
    if (!group.isEmpty())
      l << QStringLiteral("JOIN BuhAccGrp Grp ON ") + AccOrSubAccCondSqlExpr(P + S, QStringLiteral("Grp.Acc")) + QStringLiteral(" AND Prv.Plan_Id=Grp.Plan_Id");
    l << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") +
             SqlDateRangeCond(QStringLiteral("Prv.DateReg"), DateBeg, DateEnd)
      << QStringLiteral("AND ") + (group.isEmpty() ? AccOrSubAccCondSql(P + S, Account) : AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), group))
      << accrep::BudCond(QStringLiteral("Prv.BudCode")) + accrep::CouCond(CouNo, P + S + QStringLiteral("Reg")) + hidden;
    branches << l.join(QLatin1Char('\n'));
  }
  FEntryLines = branches;
}

// The list is opened inside the same callback that fills the tables, because its statement still
// selects from tmp_bprov.
void TGridProvAcc::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    BuildTables();
    PrepareAndOpenQuery();
  });
}

void TGridProvAcc::BuildQuery() {
  TGridTools::BuildQuery();
  const QString cols = QStringLiteral("no,keyprov,place,shuser,DateReg,numdoc,comm,doc_id,table_id,ZhoCode,Base,Korr,BaseCBC,BaseCOSGU,KorrCBC,KorrCOSGU,"
                                      "BaseReg,KorrReg,DebSum,CreSum");
  QStringList l{QStringLiteral("SELECT"), QStringLiteral("keyprov,Base,Korr,"), QStringLiteral("BaseCBC,BaseCOSGU,KorrCBC,KorrCOSGU,"),
                QStringLiteral("BaseReg,KorrReg,"), QStringLiteral("DateReg,numdoc,comm,DebSum,CreSum,"), QStringLiteral("ZhoCode,place,shuser"),
                QStringLiteral("FROM (SELECT ") + cols + QStringLiteral(" FROM ") + accrep::SessionTable(kProv)};
  for (const QString& b : FEntryLines) l << QStringLiteral("UNION ALL") << b;
  // PostgreSQL sorts NULLs last in ascending order, so NULLS FIRST has to be spelled out to put
  // entries without a date or number ahead. The key comes last to settle ties within one document.
  l << QStringLiteral(") x") << QStringLiteral("ORDER BY no,DateReg NULLS FIRST,numdoc NULLS FIRST,table_id NULLS FIRST,doc_id NULLS FIRST,keyprov");
  qSelect->SQL().Assign(l);
}

void TGridProvAcc::AfterReopen() {
  TGridTools::AfterReopen();
  const QString group = ActiveGroup();
  QString t = QStringLiteral("Ведомость операций по счету ") + (group.isEmpty() ? Account : group) + QLatin1Char('\n') +
              PeriodText(false, DateBeg, DateEnd);
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridProvAcc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Read on each setup of the fields, so a change made in the filter dialog shows after the next
  // opening.
  const bool cbc = BuhRepOptions().ProvAccShowCbc;
  // Members hold these because the fields go on using them after this call; a new setup replaces
  // the earlier pair.
  FBaseText = std::make_unique<TAccGetText>();
  FKorrText = std::make_unique<TAccGetText>();
  FBaseText->FieldNames = QStringLiteral("Base");
  FKorrText->FieldNames = QStringLiteral("Korr");
  if (cbc) {
    FBaseText->CbcFieldName = QStringLiteral("BaseCBC");
    FBaseText->CosguFieldName = QStringLiteral("BaseCOSGU");
    FKorrText->CbcFieldName = QStringLiteral("KorrCBC");
    FKorrText->CosguFieldName = QStringLiteral("KorrCOSGU");
  }
  FBaseText->SetQuery(DataSet);
  FKorrText->SetQuery(DataSet);
  for (const char* name : {"BaseReg", "KorrReg"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      ShowCouNumberText(f);
}

// ==== TGridProvAccMain ====

TGridProvAccMain::TGridProvAccMain(QWidget* Parent) : TGridProvAcc(Parent) {
  setObjectName(QStringLiteral("GridProvAccMain"));
  TakeSharedReportParams(*this);
}

int TGridProvAccMain::Execute() {
  // Set before the base class runs. While it is false ActiveGroup() returns an empty string, so a
  // group left in the shared parameters is ignored and the account is used.
  GroupsAvailable = BuhSection() && BuhSection()->UsesAccountGroups();
  return TGridProvAcc::Execute();
}

void TGridProvAccMain::FilterAccepted() { KeepSharedReportParams(*this); }
