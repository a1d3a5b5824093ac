/*
 * Turns the filter's choices into SQL that fills one temporary table with accounts, lets the
 * balance calculator add the sums, and shows that table in a grid. PrepareQuery drives it: the
 * table is built and the select opened inside one wrapper that drops the work tables. Part of the
 * filter lives in the window's fields, the rest in BuhRepOptions(), BuhRepSrcFin() and
 * BuhRepGroup(), which are reached from outside the window too. The row commands find the account
 * through the row's code, then either rebuild this sheet for it or open another report with the
 * same period and centre.
 */
#include "GridObor.h"

#include "AccReportUtils.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhOstCalc.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "AmbFldRefLookup.h"
#include "FormFltBase.h"
#include "GridMessage.h"
#include "GridOborAcc.h"
#include "GridProvAcc.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <memory>

// The callers pass the address of a window on their own stack, so a replacement must be done with
// it before it returns. An empty function opens nothing.
std::function<void(TFormDataSet* Window)> OborOpenReportHook = [](TFormDataSet* Window) { Window->Execute(); };

namespace {

// The calculator is handed this table under the name #buhplan in BuildTables, so the two names
// change together.
const QString kPlan = QStringLiteral("tmp_buhplan");
const QString kCbc = QStringLiteral("tmp_CBC");

// The list's items split at commas outside quotes, the quotes removed.
QStringList SplitList(const QString& Text) {
  // For example, 101.1,,"a,b" gives two items, 101.1 and a,b: the comma between quotes does not
  // split, and the empty item goes.
  QStringList items;
  QString cur;
  bool quoted = false;
  for (const QChar c : Text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quoted = !quoted;
    else if (c == QLatin1Char(',') && !quoted) {
      items << cur.trimmed();
      cur.clear();
    } else cur += c;
  }
  items << cur.trimmed();
  // A null QString equals an empty one in Qt, so this removes the empty strings that trimming
  // leaves as well.
  items.removeAll(QString());
  return items;
}

// A top-level row of the sheet: an account no other account of the chart holds, so that an
// account whose parent is missing from the chart is counted once, under its own path.
QString TopLevelCond(const QString& Alias) {
  // The dot added to Up.Path keeps the match to whole parts of a path: 401 holds 401.10, as the
  // first four characters are "401.", but not 4011. Parents are looked for in buhplan even when
  // Alias is the work table, so a sub-account does not become top-level just because its parent is
  // not in the sheet.
  const QString a = Alias + QLatin1Char('.');
  return QStringLiteral("(") + a + QStringLiteral("Path=") + a + QStringLiteral("Shifr COLLATE \"C\" OR NOT EXISTS (SELECT 1 FROM buhplan Up WHERE ") +
         PlanIdCondSql(QStringLiteral("Up.Plan_Id")) + QStringLiteral(" AND left(") + a + QStringLiteral("Path,length(Up.Path)+1)=Up.Path||'.'))");
}

}  // namespace

TGridObor::TGridObor(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridObor"));
  AskFilter = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actView, actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  KeyFields = QStringLiteral("code");
  TakeSharedReportParams(*this);
  // Set after the shared parameters are taken, so the window starts with its own centre whatever
  // they hold.
  CouNo = OwnCouNo();
  nReports = AddMenu("nReports", QStringLiteral("Отчеты"), 0);
  nProvAcc = AddMenuItem(nReports, "nProvAcc", QStringLiteral("Ведомость операций по счету"), 0);
  nAccObor0 = AddMenuItem(nReports, "nAccObor0", QStringLiteral("Оборотная ведомость по счету"), 0);
  nAccObor1 = AddMenuItem(nReports, "nAccObor1", QStringLiteral("Оборотная ведомость по счету с аналитикой"), 0);
  connect(nProvAcc, &QAction::triggered, this, [this] { nProvAccClick(); });
  connect(nAccObor0, &QAction::triggered, this, [this] { nAccObor0Click(); });
  connect(nAccObor1, &QAction::triggered, this, [this] { nAccObor1Click(); });
  CollectActions();
  // In this window the view action rebuilds the sheet for the current account (see RunEditForm),
  // hence the other caption. A control that is no QAction keeps its text.
  if (auto* view = qobject_cast<QAction*>(FindActionControl(actView))) {
    view->setText(QStringLiteral("Развернуть"));
    view->setToolTip(QStringLiteral("Развернуть счет"));
  }
  resize(980, 520);
}

TGridObor::~TGridObor() = default;

// The list serves both the DROP at the start of the build and the wrapper in PrepareQuery. The
// COSGU table is made only when those rows are asked for, so a drop must bear its absence.
QStringList TGridObor::WorkTables() { return {kCbc, kPlan}; }

int TGridObor::Execute() {
  // Has to be known before the base Execute: the filter form and ActiveGroup() both depend on it,
  // and a group is ignored while it is false. Without an accounting section there are no groups.
  GroupsAvailable = BuhSection() && BuhSection()->UsesAccountGroups();
  const QList<int>& src = BuhRepSrcFin();
  // The CBC choice is set anew at each opening, over the one the filter stored: no sources or
  // {1,4} turn it on, {2,4} turns it off.
  BuhRepOptions().OborByCbc = src.isEmpty() || src.contains(1);
  return TGridTools::Execute();
}

void TGridObor::GetColumns(QStringList& List) {
  List.clear();
  // Each item is caption, field and width; the fields must be among those BuildQuery selects.
  List << QStringLiteral("Счет;Path;12") << QStringLiteral("Название;name;30") << QStringLiteral(" ;strbal;3") << QStringLiteral(" ;strsub;1")
       << QStringLiteral("Нач.дебет;DbBeg;14") << QStringLiteral("Нач.кредит;CrBeg;14") << QStringLiteral("Дебет;DbObor;14")
       << QStringLiteral("Кредит;CrObor;14") << QStringLiteral("Кон.дебет;DbEnd;14") << QStringLiteral("Кон.кредит;CrEnd;14");
}

bool TGridObor::EditFilter() {
  TBuhRepOptions& o = BuhRepOptions();
  TFormFltBuhObor f(this);
  f.GroupsAvailable = GroupsAvailable;
  f.SetDateBeg(DateBeg);
  f.SetDateEnd(DateEnd);
  f.SetSelAcc(AccountList);
  f.SetCurBaseAcc(Account);
  f.SetCurGrp(Group);
  f.SetZhoCode(o.OborZhoCode);
  f.EWithAll->setChecked(WithAll);
  f.SetByCBC(o.OborByCbc ? 1 : 0);
  f.SetByCOSGU(o.OborByCosgu ? 1 : 0);
  f.SetSrcFin(BuhRepSrcFin());
  f.SetReg(CouNo);
  f.SetByBranch(ByReg ? 1 : 0);
  // Nothing has been written up to here, so a cancelled filter leaves the window and the shared
  // options as they were.
  if (!f.Run()) return false;
  DateBeg = f.DateBeg();
  DateEnd = f.DateEnd();
  Account = f.CurBaseAcc();
  Group = f.CurGrp();
  // The group is kept both here and in the shared parameters; the period, the accounts and the
  // centre are stored only in the window.
  BuhRepGroup() = Group;
  AccountList = f.SelAcc();
  o.OborZhoCode = f.ZhoCode();
  WithAll = f.EWithAll->isChecked();
  o.OborByCbc = f.ByCBC() != 0;
  o.OborByCosgu = f.ByCOSGU() != 0;
  BuhRepSrcFin() = f.SrcFin();
  CouNo = f.Reg();
  ByReg = f.ByBranch() != 0;
  return true;
}

void TGridObor::AccountStep(QStringList& Sql, const QString& Acc, const QString& Grp) {
  // Appends one INSERT to the script without running it. DISTINCT is needed for the group join,
  // where an account listed under several matching groups would come out several times. Only the
  // path and the budget are written; the sums come with the calculation.
  QStringList l{QStringLiteral("INSERT INTO ") + kPlan + QStringLiteral("(Path,BudCode) SELECT DISTINCT Acc.Path,") + SqlIntLiteral(CurrentBudCode()),
                QStringLiteral("FROM buhplan Acc")};
  if (!Grp.isEmpty()) l << QStringLiteral("JOIN BuhAccGrp Grp ON Acc.Path=Grp.Acc AND Acc.Plan_Id=Grp.Plan_Id");
  l << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) + BuhRepSrcFinCond(BuhRepSrcFin(), QStringLiteral("Acc"));
  // Shifr is compared byte-wise as the paths are.
  const QString shifr = QStringLiteral("Acc.Shifr COLLATE \"C\"");
  // The first case that fits wins: a group, an account with all its descendants, an account with
  // its direct sub-accounts, the top-level accounts. With no group or account and WithAll set no
  // condition is added, so the whole chart is taken. Direct sub-accounts are found by rebuilding
  // the path: for 401, the row 401.10 with Shifr 10 matches '401.'||'10', while 401.10.1 with
  // Shifr 1 gives 401.1 and does not.
  if (!Grp.isEmpty()) l << QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), Grp);
  else if (!Acc.isEmpty() && WithAll) l << QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Acc.Path"), Acc);
  else if (!Acc.isEmpty())
    l << QStringLiteral("AND (Acc.Path=") + SqlStrLiteral(Acc) + QStringLiteral(" OR Acc.Path=") + SqlStrLiteral(Acc + QLatin1Char('.')) + QStringLiteral("||") +
             shifr + QLatin1Char(')');
  else if (!WithAll) l << QStringLiteral("AND ") + TopLevelCond(QStringLiteral("Acc"));
  // The semicolon closes the statement, as a list of accounts puts several of these into one
  // script.
  l << accrep::RptDelCond(QStringLiteral("Acc")) + QLatin1Char(';');
  Sql << l;
}

void TGridObor::AddCosguRows(TAmbQuery* Query) {
  // Must run after the calculation, because it joins the entries to the account rows left in the
  // sheet. It gives turnovers only; the balance columns of its rows stay null.
  const TBuhRepOptions& o = BuhRepOptions();
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kCbc + QStringLiteral("(OstNN SMALLINT NULL,Acc ") + accrep::PathType() +
                           QStringLiteral(",Reg INT NULL,CBC VARCHAR(25) NULL,COSGU VARCHAR(3) NULL,DbSum NUMERIC(19,4) NULL,CrSum NUMERIC(19,4) NULL)")});
  // Each pass fills one side and puts 0 in the other, and the last INSERT adds them up: a debit of
  // 100 and a credit of 40 under the same codes arrive as (100,0) and (0,40) and become one row.
  for (const bool debit : {true, false}) {
    const QString S = debit ? QStringLiteral("Deb") : QStringLiteral("Cre");
    const QString P = QStringLiteral("Prv.") + S;
    // Reg stands last in both the column list and the select, and the two must stay in step. Each
    // entry is rounded before summing: two of 0.004 give 0, not 0.01. Missing codes become '' so
    // that they form one group.
    QStringList l{QStringLiteral("INSERT INTO ") + kCbc + QStringLiteral("(OstNN,Acc,CBC,COSGU,DbSum,CrSum") + (ByReg ? QStringLiteral(",Reg)") : QStringLiteral(")")),
                  QStringLiteral("SELECT Tmp.OstNN,Tmp.Path,COALESCE(") + P + QStringLiteral("CBC,''),COALESCE(") + P + QStringLiteral("COSGU,''),") +
                      (debit ? QStringLiteral("SUM(ROUND(Prv.SumPrv,2)),0") : QStringLiteral("0,SUM(ROUND(Prv.SumPrv,2))")) +
                      (ByReg ? QStringLiteral(",COALESCE(") + P + QStringLiteral("Reg,0)") : QString()),
                  QStringLiteral("FROM ") + kPlan + QStringLiteral(" Tmp JOIN BUHPROV Prv ON ") + AccOrSubAccCondSqlExpr(P, QStringLiteral("Tmp.Path"))};
    // The chart is joined only for the condition on the sources of finance, which is built on the
    // alias Acc; when no source is chosen that condition must not name it.
    if (!BuhRepSrcFin().isEmpty()) l << QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Path=") + P + QStringLiteral(" AND Prv.Plan_Id=Acc.Plan_Id");
    // Only plain account rows are joined. The total, CBC and centre rows would otherwise match
    // too, and those that repeat an account's path would multiply its entries.
    l << QStringLiteral("WHERE Tmp.IsAll IS NULL AND COALESCE(Tmp.IsCBC,0)=0 AND COALESCE(Tmp.IsReg,0)=0")
      << QStringLiteral("AND ") + SqlDateRangeCond(QStringLiteral("Prv.DateReg"), DateBeg, DateEnd) + QStringLiteral(" AND ") +
             PlanIdCondSql(QStringLiteral("Prv.Plan_Id"))
      << (o.OborZhoCode != 0 ? QStringLiteral(" AND Prv.ZhoCode=") + SqlIntLiteral(o.OborZhoCode) : QString()) + accrep::BudCond(QStringLiteral("Prv.BudCode")) +
             BuhRepSrcFinCond(BuhRepSrcFin(), QStringLiteral("Acc")) + accrep::CouCond(CouNo, P + QStringLiteral("Reg"))
      << QStringLiteral("GROUP BY Tmp.OstNN,Tmp.Path,COALESCE(") + P + QStringLiteral("CBC,''),COALESCE(") + P + QStringLiteral("COSGU,'')") +
             (ByReg ? QStringLiteral(",COALESCE(") + P + QStringLiteral("Reg,0)") : QString());
    accrep::Exec(Query, l);
  }
  // A COSGU row carries IsCBC as well as IsCOSGU, and IsReg when split by centre. The sort order
  // and the texts in SetupFields rely on these flags together.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kPlan + QStringLiteral("(OstNN,Path,IsCBC,CBC,IsCOSGU,COSGU,DbObor,CrObor") +
                           (ByReg ? QStringLiteral(",IsReg,Reg)") : QStringLiteral(")")),
                       QStringLiteral("SELECT OstNN,Acc,1,CBC,1,COSGU,SUM(DbSum),SUM(CrSum)") + (ByReg ? QStringLiteral(",1,Reg") : QString()),
                       QStringLiteral("FROM ") + kCbc + QStringLiteral(" GROUP BY OstNN,Acc,CBC,COSGU") + (ByReg ? QStringLiteral(",Reg") : QString())});
}

void TGridObor::BuildTables() {
  // Serves the balance check and the COSGU rows, while the calculator runs the main script.
  // Temporary tables belong to a session, so both must work in the same one.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const TBuhRepOptions& o = BuhRepOptions();
  TGridMessage* log = TGridMessage::Start(QStringLiteral("Сводная сальдо-оборотная ведомость"), true, true, true);
  if (log) log->TimePerLine = true;
  TGridMessage::AddLine(QStringLiteral("Считываем счета"));
  // The account table is made and filled in the calculation's first round trip, and the marks,
  // the removal of empty rows and the total go with its last one.
  QStringList before{QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
                     QStringLiteral("CREATE TEMP TABLE ") + kPlan + QStringLiteral("(IsAll SMALLINT NULL,IsCOSGU SMALLINT NULL,COSGU VARCHAR(3) NULL,") +
                         BalanceTableColumnsSql() + QStringLiteral(",strbal VARCHAR(3) NULL,strsub VARCHAR(1) NULL);")};
  // A group takes precedence over the list, and the list over the single account; GetGridTitle
  // names the choice in the same order.
  const QString group = ActiveGroup();
  if (!group.isEmpty()) AccountStep(before, QString(), group);
  else if (!AccountList.isEmpty())
    for (const QString& item : SplitList(AccountList)) AccountStep(before, item, QString());
  else AccountStep(before, Account, QString());
  QStringList after;
  // The order matters: empty rows are removed once their sums are known, and the total is added
  // last, so the removal cannot touch it.
  AccountMarksSql(after, kPlan, QStringLiteral("TypeSub"), QStringLiteral("TypeBalance"), QStringLiteral("strsub"), QStringLiteral("strbal"));
  QStringList zero;
  DeleteZeroRowsSql(zero, true, kPlan, QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"), QStringLiteral("CrObor"), QStringLiteral("DbEnd"),
                    QStringLiteral("CrEnd"), QString(), QString());
  after << zero;
  // Only a sheet for one single account goes without a total.
  const bool total = Account.isEmpty() || !group.isEmpty() || !AccountList.isEmpty();
  // The leading semicolon ends the script before it. Sub-accounts, centre rows and CBC rows are
  // left out since their sums are already in the top-level row: with 401 and 401.10 both shown,
  // only 401 is added.
  if (total)
    // The top-level rows' sums, debit and credit each by itself.
    after << QStringLiteral(";INSERT INTO ") + kPlan + QStringLiteral("(IsAll,Path,name,DbBeg,CrBeg,DbObor,CrObor,DbEnd,CrEnd)")
          << QStringLiteral("SELECT 1,' ',' ИТОГО :',SUM(DbBeg),SUM(CrBeg),SUM(DbObor),SUM(CrObor),SUM(DbEnd),SUM(CrEnd) FROM ") + kPlan + QStringLiteral(" T")
          << QStringLiteral("WHERE ") + TopLevelCond(QStringLiteral("T")) + QStringLiteral(" AND COALESCE(T.IsReg,0)=0 AND COALESCE(T.IsCBC,0)=0");
  TBuhOstCalc calc;
  calc.ShowProgress = true;
  calc.TableName = QStringLiteral("#buhplan");
  calc.SrcFinSet = BuhRepSrcFin();
  calc.ByCbc = o.OborByCbc;
  calc.CouNo = CouNo;
  calc.ByReg = ByReg;
  calc.DateBeg = DateBeg;
  calc.DateEnd = DateEnd;
  calc.ZhoCode = o.OborZhoCode;
  calc.Before = before;
  calc.After = after;
  calc.Calculate();
  // These steps have already run inside Calculate(), as part of its After script; the lines only
  // report them.
  TGridMessage::AddLine(QStringLiteral("Проставляем тип баланса и наличие субсчетов"));
  TGridMessage::AddLine(QStringLiteral("Удаляем без сальдо и оборотов"));
  if (total) TGridMessage::AddLine(QStringLiteral("Считаем \"ИТОГО\""));
  // With no group and no list, a total means that Account is empty too, so the check runs for the
  // whole chart only. In a narrower sheet one side of an entry may lie outside it, and the
  // turnovers may rightly differ.
  if (total && group.isEmpty() && AccountList.isEmpty() && BuhRepSrcFin().isEmpty()) CheckBalanced(q.get());
  if (o.OborByCosgu) {
    accrep::RunDroppingTables(q.get(), {kCbc}, [&] { AddCosguRows(q.get()); });
  }
  TGridMessage::AddLine(QStringLiteral("Расчет закончен"));
}

void TGridObor::CheckBalanced(TAmbQuery* Query) {
  // Every entry has both sides, so the whole chart's turnovers agree unless an entry names an
  // account the chart lacks or one hidden in reports: the clerk is told which. The entries are
  // searched for those only when the totals differ.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COALESCE(SUM(DbObor),0)::TEXT,COALESCE(SUM(CrObor),0)::TEXT,COALESCE(SUM(DbObor),0)=COALESCE(SUM(CrObor),0)"),
                 QStringLiteral("FROM ") + kPlan + QStringLiteral(" WHERE IsAll=1")});
  // The server compares the sums as exact numerics; the text columns serve only the message.
  if (Query->IsEmpty() || Query->Fields(2)->AsBoolean()) {
    Query->Close();
    return;
  }
  // Read before Close(), as the same query is used again for the search below.
  QString text = QStringLiteral("Ведомость не сходится: оборот по дебету ") + Query->Fields(0)->AsString() + QStringLiteral(", по кредиту ") +
                 Query->Fields(1)->AsString() + QLatin1Char('.');
  Query->Close();
  const QString period = QStringLiteral(" AND ") + SqlDateRangeCond(QStringLiteral("Prv.DateReg"), DateBeg, DateEnd) +
                         accrep::BudCond(QStringLiteral("Prv.BudCode")) + QStringLiteral(" AND ") + CountedBudgetCond(QStringLiteral("Prv.BudCode")) +
                         (BuhRepOptions().OborZhoCode != 0 ? QStringLiteral(" AND Prv.ZhoCode=") + SqlIntLiteral(BuhRepOptions().OborZhoCode) : QString());
  const auto side = [&](const char* Column) {
    return QStringLiteral("SELECT ") + QLatin1String(Column) + QStringLiteral(" AS Path FROM BUHPROV Prv WHERE ") +
           PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + period;
  };
  // An entry with a null or empty account matches nothing in the chart and is listed as "?". The
  // second column lists every account of the chart marked RptDel, whether or not the period's
  // entries use it.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT (SELECT string_agg(DISTINCT COALESCE(NULLIF(e.Path,''),'?'),', ') FROM (") + side("Prv.Deb") +
                     QStringLiteral(" UNION ") + side("Prv.Cre") +
                     QStringLiteral(") e WHERE NOT EXISTS (SELECT 1 FROM buhplan Acc WHERE Acc.Path=e.Path AND ") +
                     PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) + QStringLiteral(")),"),
                 QStringLiteral("(SELECT string_agg(Path,', ' ORDER BY Path) FROM buhplan Acc WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) +
                     QStringLiteral(" AND COALESCE(Acc.RptDel,0)<>0)")});
  if (!Query->IsEmpty()) {
    // string_agg over no rows gives null, so a null field means there is nothing to name.
    if (!Query->Fields(0)->IsNull()) text += QStringLiteral("\nВ проводках есть счета, которых нет в плане счетов: ") + Query->Fields(0)->AsString();
    if (!Query->Fields(1)->IsNull()) text += QStringLiteral("\nСчета, скрытые в отчетах: ") + Query->Fields(1)->AsString();
  }
  Query->Close();
  ShowMessage(text);
}

void TGridObor::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // The select has to be opened inside the wrapper, as it reads tmp_buhplan, which is dropped
  // afterwards.
  accrep::RunLoggedDroppingTables(q.get(), WorkTables(), [&] {
    BuildTables();
    PrepareAndOpenQuery();
  });
}

void TGridObor::BuildQuery() {
  // Nulls go first so that a row stands above its details: within one path the account row, then
  // rows without a centre, then each centre's, with a CBC row before its COSGU rows. IsAll is null
  // except in the total, which therefore comes last.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Path,name,"), QStringLiteral("IsCBC,CBC,IsCOSGU,COSGU,"), QStringLiteral("IsReg,Reg,"),
                         QStringLiteral("DbBeg,CrBeg,DbObor,CrObor,DbEnd,CrEnd,"), QStringLiteral("TypeBalance,TypeSub,code,strbal,strsub"),
                         QStringLiteral("FROM ") + kPlan, QStringLiteral("ORDER BY IsAll NULLS FIRST,Path"),
                         QStringLiteral(",IsReg NULLS FIRST,Reg NULLS FIRST"),
                         QStringLiteral(",IsCBC NULLS FIRST,CBC NULLS FIRST,IsCOSGU NULLS FIRST,COSGU NULLS FIRST")});
}

void TGridObor::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Сводная сальдо-оборотная ведомость ") + PeriodText(false, DateBeg, DateEnd);
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridObor::GetGridTitle(QString& Text) {
  // The window title set by AfterReopen already holds the period and the budget; only the choice
  // of accounts is added.
  Text = windowTitle();
  const QString group = ActiveGroup();
  if (!group.isEmpty()) {
    Text += QStringLiteral("\nПо счету: ") + group;
  } else if (!AccountList.isEmpty()) {
    Text += QStringLiteral("\nПо счетам: ") + AccountList;
  } else if (!Account.isEmpty()) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Name FROM buhplan WHERE Path=") + SqlStrLiteral(Account) + QStringLiteral(" AND ") +
                                      PlanIdCondSql(QStringLiteral("Plan_Id"))});
    // An account that is not in the chart gets no line in the title.
    if (!q->IsEmpty()) Text += QStringLiteral("\nПо счету: ") + Account + QStringLiteral(" (") + q->Fields(0)->AsString().trimmed() + QLatin1Char(')');
    q->Close();
  }
}

QString TGridObor::CurrentRowAccount() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  const int code = ds->FieldByName(QStringLiteral("code"))->AsInteger();
  // The total and the COSGU rows are inserted without a code, so the row commands quietly do
  // nothing on them.
  if (code == 0) return {};
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Path FROM buhplan WHERE Code=") + SqlIntLiteral(code) + QStringLiteral(" AND ") +
                                    PlanIdCondSql(QStringLiteral("Plan_Id"))});
  const QString path = q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
  q->Close();
  if (path.isEmpty()) ShowMessage(QStringLiteral("Не могу прочитать счет!"));
  return path;
}

bool TGridObor::RunEditForm(int Action, Variant& Key) {
  if (Action != actView) return false;
  (void)Key;
  const QString path = CurrentRowAccount();
  if (path.isEmpty()) return false;
  // The list and the group are cleared because BuildTables prefers them to Account and would build
  // the old selection again.
  if (path != Account) {
    Account = path;
    AccountList.clear();
    Group.clear();
  }
  // The filter shows the account to expand (the window's own one too, so that the button never
  // does nothing); applied, the sheet is built again for it and stands on its row.
  if (EditFilter()) Reopen();
  return true;
}

void TGridObor::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  TField* isCbc = DataSet->FindField(QStringLiteral("IsCBC"));
  TField* isReg = DataSet->FindField(QStringLiteral("IsReg"));
  TField* isCosgu = DataSet->FindField(QStringLiteral("IsCOSGU"));
  TField* cbc = DataSet->FindField(QStringLiteral("CBC"));
  TField* cosgu = DataSet->FindField(QStringLiteral("COSGU"));
  TField* reg = DataSet->FindField(QStringLiteral("Reg"));
  // The handlers below read these fields for each cell, so without them the base texts stay.
  if (!isCbc || !isReg || !reg) return;
  const TBuhRepOptions& o = BuhRepOptions();
  // Only these options bring detail rows; otherwise the stored text is shown as it is.
  if (ByReg || o.OborByCbc || o.OborByCosgu) {
    // Detail rows carry their account's path to be sorted under it; it is blanked here so that it
    // shows once.
    if (TField* path = DataSet->FindField(QStringLiteral("Path")))
      path->OnGetText = [=](TField& F, QString& Text, bool) {
        Text = (isCbc->AsInteger() != 0 || isReg->AsInteger() != 0) ? QString() : F.AsString();
      };
    if (TField* name = DataSet->FindField(QStringLiteral("name")))
      name->OnGetText = [=](TField& F, QString& Text, bool) {
        Text = F.AsString();
        // IsCBC is tested before IsReg, since a COSGU row split by centre has both flags. The
        // indent shows the depth: two spaces for a centre, four for a CBC, six for a COSGU row.
        if (isCbc->AsInteger() != 0) {
          Text = isCosgu->AsInteger() != 0 ? QStringLiteral("  ") + FullAccountText(cbc->AsString().trimmed(), QString(), cosgu->AsString().trimmed())
                                           : cbc->AsString().trimmed();
          Text = QStringLiteral("    ") + Text;
        } else if (isReg->AsInteger() != 0) {
          const int r = reg->AsInteger();
          Text = r == 0 ? QStringLiteral("  0 - ЦОУ не определен") : QStringLiteral("  ") + CouNumberText(r);
        }
      };
  }
  ShowCouNumberText(reg);
}

void TGridObor::nProvAccClick() {
  const QString path = CurrentRowAccount();
  if (path.isEmpty()) return;
  TGridProvAcc w(this);
  // A widget with a parent is drawn inside it unless it has this flag, so without it the report
  // would appear within the sheet.
  w.setWindowFlag(Qt::Window);
  w.Account = path;
  w.DateBeg = DateBeg;
  w.DateEnd = DateEnd;
  w.CouNo = CouNo;
  if (OborOpenReportHook) OborOpenReportHook(&w);
}

void TGridObor::OpenTurnoverSheet(bool Analytics) {
  const QString path = CurrentRowAccount();
  if (path.isEmpty()) return;
  TGridOborAcc w(this);
  w.setWindowFlag(Qt::Window);
  w.Account = path;
  w.DateBeg = DateBeg;
  w.DateEnd = DateEnd;
  w.CouNo = CouNo;
  // Without analytics the opened sheet cuts a correspondent to account and sub-account, so
  // 401.10.1 is summed under 401.10; with it the full path is kept.
  w.Analytics = Analytics;
  if (OborOpenReportHook) OborOpenReportHook(&w);
}

void TGridObor::nAccObor0Click() { OpenTurnoverSheet(false); }
void TGridObor::nAccObor1Click() { OpenTurnoverSheet(true); }
