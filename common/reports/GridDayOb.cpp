/*
 * Fills temporary tables with an account's or account group's daily turnovers per correspondent
 * and shows the result as a grid whose columns depend on the data. PrepareQuery drives the work:
 * BuildTables gathers the entries, derives the list FCorr from them and fills the sheet table,
 * then the query is opened on that table. FCorr is the link between the steps, because the table's
 * columns, the grid's columns, the header groups and the drill-down all rely on its field names
 * and order. The period, account, group, source of finance and CBC switch live in the shared
 * report parameters, while the centre is kept in the widget. Printing one half only hides columns
 * for a while and reruns no query.
 */
#include "GridDayOb.h"

#include "AccReportUtils.h"
#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "BandedHeader.h"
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
#include "GridProvDblClick.h"
#include "GridTemplate.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <memory>

namespace {

// Names of the session's temporary tables: kProv holds the day sums, kEnd the finished sheet, kOst
// the opening balances, and kSide one side's sums until they are moved to kProv. A table added
// here must also go into WorkTables, or a leftover from an interrupted run would make its CREATE
// fail.
const QString kProv = QStringLiteral("tmp_TablProv");
const QString kEnd = QStringLiteral("tmp_TablEnd");
const QString kOst = QStringLiteral("tmp_DayObOst");
const QString kSide = QStringLiteral("tmp_TablProvSide");

// The debit or credit half of the header's group captions.
QString HalfCaption(bool Credit, const QString& Account) {
  return Credit ? QStringLiteral("С К-та сч.") + Account + QStringLiteral(" в Д-т счетов:")
                : QStringLiteral("В Д-т сч.") + Account + QStringLiteral(" с К-та счетов:");
}

}  // namespace

TGridDayOb::TGridDayOb(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridDayOb"));
  UseStandardPrint = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  AskFilter = true;
  SetActions(MakeActionSet({actFilter}));
  SetAutoWidth(true);
  Grid->HeaderLines = 2;
  // The centre starts as the user's own and is not taken from the shared parameters; EditFilter is
  // what changes it afterwards.
  CouNo = OwnCouNo();
  QMenu* menu = BtnPrint->menu();
  // With a null "first" Qt appends instead of inserting, so an empty menu needs no separate
  // branch. Inserting both actions before the same item keeps debit above credit, and the
  // separator added last lands between them and the older items.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  nPrintDeb = new QAction(QStringLiteral("Печать дебета"), this);
  nPrintDeb->setObjectName(QStringLiteral("nPrintDeb"));
  nPrintCre = new QAction(QStringLiteral("Печать кредита"), this);
  nPrintCre->setObjectName(QStringLiteral("nPrintCre"));
  for (QAction* a : {nPrintDeb, nPrintCre}) {
    // The new items carry the tag of the button that prints everything, so code that goes by
    // control tags treats all three alike.
    SetControlTag(a, ControlTag(BtnPrintAll));
    menu->insertAction(first, a);
  }
  menu->insertSeparator(first);
  connect(nPrintDeb, &QAction::triggered, this, [this] { RunCommand([this] { PrintHalf(false); }); });
  connect(nPrintCre, &QAction::triggered, this, [this] { RunCommand([this] { PrintHalf(true); }); });
  resize(1000, 480);
}

TGridDayOb::~TGridDayOb() = default;

// The list serves twice: BuildTables drops these tables before creating them, and PrepareQuery
// hands them to the helper that drops them around the run.
QStringList TGridDayOb::WorkTables() { return {kEnd, kProv, kOst, kSide}; }

// The shared group may still be set by another report while the current section does not use
// groups, so it is ignored unless GroupsAvailable is on. Code here should ask this method and not
// BuhRepGroup directly, except to fill or store the filter.
QString TGridDayOb::ActiveGroup() const { return GroupsAvailable ? BuhRepGroup() : QString(); }

// A group takes precedence over the account; the account is shown only when no group is active.
QString TGridDayOb::Subject() const {
  const QString g = ActiveGroup();
  return g.isEmpty() ? BuhRepAcc() : g;
}

// GroupsAvailable is settled before the base call because EditFilter and ActiveGroup depend on it.
// Without a section it is false and the report works by account only.
int TGridDayOb::Execute() {
  GroupsAvailable = BuhSection() && BuhSection()->UsesAccountGroups();
  return TGridPrint::Execute();
}

// Copies the shared parameters into the form and writes them back only after it is accepted. A
// cancel returns false and leaves both the parameters and CouNo as they were.
bool TGridDayOb::EditFilter() {
  TFormFltDayObor f(this);
  f.GroupsAvailable = GroupsAvailable;
  f.SetDateBeg(BuhRepDateBeg());
  f.SetDateEnd(BuhRepDateEnd());
  f.SetCurBaseAcc(BuhRepAcc());
  f.SetCurGrp(BuhRepGroup());
  f.SetReg(CouNo);
  f.SetByCBC(BuhRepOptions().DayObByCbc ? 1 : 0);
  f.SetSrcFin(BuhRepSrcFin());
  f.EAcc->Required = true;
  if (!f.Run()) return false;
  // These accessors return references, so each assignment changes the parameter shared with the
  // other reports.
  BuhRepDateBeg() = f.DateBeg();
  BuhRepDateEnd() = f.DateEnd();
  BuhRepAcc() = f.CurBaseAcc();
  BuhRepGroup() = f.CurGrp();
  CouNo = f.Reg();
  BuhRepOptions().DayObByCbc = f.ByCBC() != 0;
  BuhRepSrcFin() = f.SrcFin();
  return true;
}

// Works in two steps because the sheet's columns are not known beforehand: the first round trip
// fills kProv and returns the distinct correspondents, the second creates kEnd with a column for
// each of them. The second goes through the calculator but reads kProv, so both must run in the
// same database session.
void TGridDayOb::BuildTables() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString group = ActiveGroup();
  const QString account = BuhRepAcc();
  const bool byCbc = BuhRepOptions().DayObByCbc;
  // The entries' read, cut to the correspondents' sub-accounts, and their list go in one round trip.
  QStringList read{QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kProv + QStringLiteral("(DateReg TIMESTAMP(0) NULL,SumPrv NUMERIC(19,4) NULL,Korr ") +
                       accrep::PathType() + QStringLiteral(",IsCre SMALLINT NULL,CBC VARCHAR(28) NULL,CosGU VARCHAR(3) NULL);")};
  // The account credited first (IsCre 0: its debit correspondents), then debited. The codes are
  // grouped by only when their rows are asked for. Each side fills a new table, which the server
  // may read in parallel (an INSERT it never does), and its day sums are moved from there.
  // The correspondents' tests and their cut to account.sub-account go over the day sums, a few
  // rows a day, instead of over every entry.
  const QString PK = QStringLiteral("Prv.Korr");
  // The condition comes ready to be appended to others. Here it stands alone, so mid(4) cuts its
  // leading " AND" and keeps the blank after it, which separates the first test from WHERE.
  const accrep::TKorrTests korr = accrep::KorrTests(PK, BuhRepSrcFin());
  const QString korrWhere = korr.Cond.isEmpty() ? QString() : QStringLiteral("WHERE") + korr.Cond.mid(4);
  // Keeps the code up to its second dot. For "302.11.730" the first dot is at 4 and the next is
  // third in the remainder "11.730", so the length is 4+3-1=6 and the result "302.11". The LIKE
  // test lets through only codes with two dots or more; shorter ones stay whole, since the missing
  // second dot would give a wrong length.
  const QString cut = QStringLiteral("CASE WHEN ") + PK + QStringLiteral(" LIKE '%.%.%' THEN substr(") + PK + QStringLiteral(",1,strpos(") + PK +
                      QStringLiteral(",'.')+strpos(substr(") + PK + QStringLiteral(",strpos(") + PK + QStringLiteral(",'.')+1),'.')-1) ELSE ") + PK +
                      QStringLiteral(" END");
  for (const bool credit : {true, false}) {
    // S is the side where the report's account must stand and K the opposite side, which supplies
    // the correspondent. When the account is credited the correspondent is a debit account, and
    // the row gets IsCre 0.
    const QString S = credit ? QStringLiteral("Prv.Cre") : QStringLiteral("Prv.Deb");
    const QString K = credit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
    // Missing codes become empty strings, so null and empty fall into one group. The same
    // expressions must stand in the inner select list and in GROUP BY, or the server rejects the
    // query.
    const QString codes = QStringLiteral("COALESCE(") + S + QStringLiteral("CBC,''),COALESCE(") + S + QStringLiteral("COSGU,'')");
    // Each entry is rounded to kopecks before summing, so the sheet adds up the rounded amounts:
    // two entries of 0.005 give 0.02, not 0.01. The cut comes after this grouping, so kProv may
    // hold several rows with the same day and correspondent; later steps must sum them. The column
    // order here must match the INSERT's list below, which takes the rows with SELECT *.
    read << QStringLiteral("CREATE TEMP TABLE ") + kSide + QStringLiteral(" AS")
         << QStringLiteral("SELECT Prv.DateReg,") + cut + QStringLiteral(" AS Korr,Prv.SumPrv,") + (credit ? QStringLiteral("0") : QStringLiteral("1")) +
                QStringLiteral(" AS IsCre") + (byCbc ? QStringLiteral(",Prv.CBC,Prv.CosGU") : QString())
         << QStringLiteral("FROM (SELECT Prv.Plan_Id,Prv.DateReg,") + K + QStringLiteral(" AS Korr,SUM(ROUND(Prv.SumPrv,2)) AS SumPrv") +
                (byCbc ? QStringLiteral(",COALESCE(") + S + QStringLiteral("CBC,'') AS CBC,COALESCE(") + S + QStringLiteral("COSGU,'') AS CosGU")
                       : QString())
         << QStringLiteral("FROM BUHPROV Prv");
    // For a group the accounts come from BuhAccGrp, joined within the same plan, and the WHERE
    // below then tests the group's code instead of the account.
    if (!group.isEmpty())
      read << QStringLiteral("JOIN BuhAccGrp Grp ON ") + AccOrSubAccCondSqlExpr(S, QStringLiteral("Grp.Acc")) + QStringLiteral(" AND Prv.Plan_Id=Grp.Plan_Id");
    read << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") + ReportPeriodCondSql(QStringLiteral("Prv.DateReg"))
         << QStringLiteral("AND ") + (group.isEmpty() ? AccOrSubAccCondSql(S, account) : AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), group))
         << accrep::BudCond(QStringLiteral("Prv.BudCode")) + QStringLiteral(" AND ") + CountedBudgetCond(QStringLiteral("Prv.BudCode")) +
                accrep::CouCond(CouNo, K + QStringLiteral("Reg"))
         << QStringLiteral("GROUP BY Prv.Plan_Id,Prv.DateReg,") + K + (byCbc ? QLatin1Char(',') + codes : QString()) + QStringLiteral(") Prv") + korr.Join
         << korrWhere + QLatin1Char(';')
         << QStringLiteral("INSERT INTO ") + kProv + QStringLiteral("(DateReg,Korr,SumPrv,IsCre") + (byCbc ? QStringLiteral(",CBC,CosGU)") : QStringLiteral(")")) +
                QStringLiteral(" SELECT * FROM ") + kSide + QStringLiteral(";DROP TABLE ") + kSide + QLatin1Char(';');
  }
  // IsCre DESC puts the correspondents of the debited account first. BuildTables and GetColumns
  // both count on this: they place the debit total at the first change to IsCre 0.
  read << QStringLiteral("SELECT DISTINCT IsCre,Korr FROM ") + kProv + QStringLiteral(" ORDER BY IsCre DESC,Korr");
  q->Close();
  RunQueryLines(q.get(), true, read);
  // The list is rebuilt on each run, as another period or account brings other correspondents.
  FCorr.clear();
  for (q->First(); !q->Eof(); q->Next()) {
    TCorr c;
    c.IsCre = q->Fields(0)->AsInteger() == 1;
    c.Korr = q->Fields(1)->AsString().trimmed();
    // The number runs through both halves and does not restart: two debit correspondents and one
    // credit give DSUM0, DSUM1 and CSUM2. The prefix alone tells the half, and the header, the
    // printing and the double click go by it.
    c.Field = (c.IsCre ? QStringLiteral("DSUM") : QStringLiteral("CSUM")) + QString::number(FCorr.size());
    FCorr << c;
  }
  q->Close();

  // The opening balance from the calculator over the account or the group's accounts; it is
  // read on the server by the sheet's fill, which goes with the calculation's last round trip.
  // A passive account shows its balances with the credit side positive; a group counts as active.
  const QString sign = group.isEmpty() ? QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM buhplan WHERE Path=") + SqlStrLiteral(account) +
                                             QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
                                             QStringLiteral(" AND TypeBalance=1) THEN -1 ELSE 1 END)")
                                       : QStringLiteral("1");
  // Only the opening balances are read: their difference does not depend on how the sides are netted.
  const QString x = QStringLiteral("(SELECT ") + sign + QStringLiteral("*(COALESCE(SUM(DbBeg),0)-COALESCE(SUM(CrBeg),0)) FROM ") + kOst + QLatin1Char(')');

  // These columns are fixed; the money columns are appended below in display order.
  QStringList cols{QStringLiteral("no SMALLINT NULL"), QStringLiteral("DateReg TIMESTAMP(0) NULL"), QStringLiteral("IsCBC SMALLINT NULL"),
                   QStringLiteral("CBC VARCHAR(28) NULL"), QStringLiteral("CosGU VARCHAR(3) NULL")};
  // dayCols and dayExprs are paired by position in the INSERT ... SELECT, so whatever adds to one
  // must add to the other. sumCols lists the columns added up for the period's total row.
  QStringList dayCols, dayExprs, sumCols;
  // Turns true once the debit total has been placed, which happens just before the first credit
  // correspondent.
  bool credits = false;
  const auto money = [](const QString& Name) { return Name + QStringLiteral(" NUMERIC(19,4) NULL"); };
  // Adds one half's total to all the lists at once, which keeps them aligned. The debit total
  // takes the rows with IsCre 1, where the account is debited, and the credit total those with
  // IsCre 0.
  const auto halfTotal = [&](bool Credit) {
    const QString name = Credit ? QStringLiteral("SumCre") : QStringLiteral("SumDeb");
    cols << money(name);
    dayCols << name;
    dayExprs << QStringLiteral("SUM(SumPrv) FILTER (WHERE IsCre=") + (Credit ? QStringLiteral("0)") : QStringLiteral("1)"));
    sumCols << name;
  };
  for (const TCorr& c : FCorr) {
    if (!c.IsCre && !credits) {
      halfTotal(false);
      credits = true;
    }
    cols << money(c.Field);
    dayCols << c.Field;
    // FILTER gives null when the day has no entry with this correspondent, so the cell stays empty
    // instead of showing 0.
    dayExprs << QStringLiteral("SUM(SumPrv) FILTER (WHERE IsCre=") + (c.IsCre ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" AND Korr=") +
                    SqlStrLiteral(c.Korr) + QLatin1Char(')');
    sumCols << c.Field;
  }
  // Without credit correspondents the loop never reaches the change of halves, so the debit total
  // is added here. Both totals must exist in any case, because the total row and the columns refer
  // to them.
  if (!credits) halfTotal(false);
  halfTotal(true);
  cols << money(QStringLiteral("SumRest"));
  // The days in one grouped pass; the running balance is a window sum over the days.
  const QString dayChange = QStringLiteral("COALESCE(SUM(SumPrv) FILTER (WHERE IsCre=1),0)-COALESCE(SUM(SumPrv) FILTER (WHERE IsCre=0),0)");
  QStringList sums;
  for (const QString& c : sumCols) sums << QStringLiteral("SUM(") + c + QLatin1Char(')');
  // Row kinds in "no" are 0 opening, 1 day, 2 period total and 3 closing. With an active account,
  // opening 100 and days of debit 50 and then credit 30, the days show balances 150 and 120; row 2
  // carries the net change 20 as its SumRest, and row 3 adds rows 0 and 2 to get 120. Without
  // entries row 2 has a change of 0, so the closing equals the opening. The last statement has no
  // semicolon: the pieces appended later begin with one.
  QStringList l{QStringLiteral("CREATE TEMP TABLE ") + kEnd + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(");"),
                QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,SumRest) VALUES(0,") + x + QStringLiteral(");"),
                QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,DateReg,IsCBC,") + dayCols.join(QLatin1Char(',')) + QStringLiteral(",SumRest)"),
                QStringLiteral("SELECT 1,DateReg,0,") + dayExprs.join(QLatin1Char(',')) + QStringLiteral(",") + x + QStringLiteral("+") + sign +
                    QStringLiteral("*SUM(") + dayChange + QStringLiteral(") OVER (ORDER BY DateReg)"),
                QStringLiteral("FROM ") + kProv + QStringLiteral(" GROUP BY DateReg;"),
                QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,") + sumCols.join(QLatin1Char(',')) + QStringLiteral(",SumRest)"),
                QStringLiteral("SELECT 2,") + sums.join(QLatin1Char(',')) + QStringLiteral(",") + sign +
                    QStringLiteral("*(COALESCE(SUM(SumDeb),0)-COALESCE(SUM(SumCre),0)) FROM ") + kEnd + QStringLiteral(" WHERE no=1;"),
                QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,SumRest) SELECT 3,SUM(SumRest) FROM ") + kEnd + QStringLiteral(" WHERE no IN (0,2)")};
  // A CBC row's day totals are 0, not empty, on a side without entries.
  QStringList cbcExprs = dayExprs;
  for (int i = 0; i < dayCols.size(); ++i)
    if (dayCols[i] == QLatin1String("SumDeb") || dayCols[i] == QLatin1String("SumCre"))
      cbcExprs[i] = QStringLiteral("COALESCE(") + dayExprs[i] + QStringLiteral(",0)");
  // The breakdown rows also have no=1, so they must be inserted after the total row is computed,
  // or each amount would be counted twice. IsCBC 1 marks them, and SumRest stays null because the
  // running balance is kept per day only.
  if (byCbc)
    l << QStringLiteral(";INSERT INTO ") + kEnd + QStringLiteral("(no,DateReg,IsCBC,CBC,CosGU,") + dayCols.join(QLatin1Char(',')) + QLatin1Char(')')
      << QStringLiteral("SELECT 1,DateReg,1,CBC,CosGU,") + cbcExprs.join(QLatin1Char(','))
      << QStringLiteral("FROM ") + kProv + QStringLiteral(" GROUP BY DateReg,CBC,CosGU");
  // The balances are dropped only now, since the opening row and the day rows above both read
  // them.
  l << QStringLiteral(";DROP TABLE ") + kOst;
  TBuhOstCalc calc;
  // This must denote the table that Before creates as kOst, as the opening balance is read from
  // there.
  calc.TableName = QStringLiteral("#DayObOst");
  calc.SrcFinSet = BuhRepSrcFin();
  calc.CouNo = CouNo;
  calc.DateBeg = BuhRepDateBeg();
  calc.DateEnd = BuhRepDateEnd();
  calc.IgnoreRptDel = false;
  calc.Parts = 1;
  // Before creates the balance table and lists the accounts to calculate, so it has to run ahead
  // of the calculation; After fills the sheet from the balances found.
  calc.Before = QStringList{QStringLiteral("CREATE TEMP TABLE ") + kOst + QLatin1Char('(') + BalanceTableColumnsSql() + QStringLiteral(");")} +
                accrep::InsertAccountsSql(kOst, account, group);
  calc.After = l;
  calc.Calculate();
}

// BuildTables comes first because the query selects from kEnd and the columns come from FCorr. The
// columns are rebuilt on each run since their number and captions follow the data.
void TGridDayOb::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    BuildTables();
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  });
}

void TGridDayOb::BuildQuery() {
  TGridPrint::BuildQuery();
  // "no" puts the opening first and the totals last. Within a day the summary row, IsCBC 0,
  // precedes its breakdown rows with IsCBC 1.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + accrep::SessionTable(kEnd),
                         QStringLiteral("ORDER BY No,DateReg NULLS FIRST,IsCBC NULLS FIRST,CBC NULLS FIRST,CosGU NULLS FIRST")});
}

// Follows the same walk over FCorr as BuildTables, with the debit total between the halves, so the
// fields named here exist in kEnd. Each item is caption, field and width.
void TGridDayOb::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;DateReg;10");
  if (BuhRepOptions().DayObByCbc) List << QStringLiteral("КБК;CBC;26");
  bool credits = false;
  for (const TCorr& c : FCorr) {
    if (!c.IsCre && !credits) {
      List << QStringLiteral("Итого в Д-т;SumDeb;14");
      credits = true;
    }
    List << c.Korr + QLatin1Char(';') + c.Field + QStringLiteral(";12");
  }
  if (!credits) List << QStringLiteral("Итого в Д-т;SumDeb;14");
  List << QStringLiteral("Итого с К-та;SumCre;14") << QStringLiteral("Остаток;SumRest;14");
}

void TGridDayOb::RebuildColumns() {
  TGridPrint::RebuildColumns();
  const QString account = Subject();
  // The halves' sections wrap: a few narrow correspondent columns must still show the whole caption.
  SetGroupedHeader(
      Grid,
      [&](const QString& Field) -> THeaderGroup {
        // Only correspondent columns belong to a group; the date, code, total and balance columns
        // get an empty one and stand alone.
        const bool credit = Field.startsWith(QLatin1String("CSUM"), Qt::CaseInsensitive);
        if (!credit && !Field.startsWith(QLatin1String("DSUM"), Qt::CaseInsensitive)) return {};
        return {credit ? QStringLiteral("C") : QStringLiteral("D"), HalfCaption(credit, account)};
      },
      3);
}

void TGridDayOb::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Сальдо-оборотная ведомость ");
  if (!Subject().isEmpty()) t += QStringLiteral("счета ") + Subject();
  t += QLatin1Char('\n') + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridDayOb::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  TField* no = DataSet->FindField(QStringLiteral("no"));
  TField* isCbc = DataSet->FindField(QStringLiteral("IsCBC"));
  TField* cosgu = DataSet->FindField(QStringLiteral("CosGU"));
  // The handlers below read these fields for the current row through captured pointers, so they
  // are attached only when all three exist.
  if (!no || !isCbc || !cosgu) return;
  if (TField* date = DataSet->FindField(QStringLiteral("DateReg")))
    date->OnGetText = [no](TField& F, QString& Text, bool) {
      // Only day rows have a date; the other kinds show their name in the date column instead.
      switch (no->AsInteger()) {
        case 0: Text = QStringLiteral("Нач.сальдо"); break;
        case 2: Text = QStringLiteral("ИТОГО"); break;
        case 3: Text = QStringLiteral("Кон.сальдо"); break;
        default: Text = F.IsNull() ? QString() : F.AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
      }
    };
  if (TField* cbc = DataSet->FindField(QStringLiteral("CBC")))
    cbc->OnGetText = [isCbc, cosgu](TField& F, QString& Text, bool) {
      // A breakdown row shows CBC and COSGU run together, indented by two blanks to set it off
      // from the day's own row.
      Text = isCbc->AsInteger() != 0 ? QStringLiteral("  ") + F.AsString().trimmed() + cosgu->AsString().trimmed() : F.AsString();
    };
}

// FPrintTitle is filled only while PrintHalf is printing; otherwise the base title applies.
void TGridDayOb::GetGridTitle(QString& Text) {
  if (!FPrintTitle.isEmpty()) {
    Text = FPrintTitle;
    return;
  }
  TGridPrint::GetGridTitle(Text);
}

// Prints the grid as it stands with the other half's columns hidden, so the date and code columns
// appear on both sheets.
void TGridDayOb::PrintHalf(bool Credit) {
  const QString account = Subject();
  QString title = QStringLiteral("Сальдо-оборотная ведомость\nпо счету ") + account + QLatin1Char(' ') +
                  PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  title += CurrentBudCode() != 0 ? QStringLiteral("\n(") + CurrentBudName() + QStringLiteral(")\n") : QStringLiteral("\n\n");
  title += HalfCaption(Credit, account);
  TDBGridColumns& columns = Grid->Columns();
  QList<int> hidden;
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName();
    const bool debHalf = f.startsWith(QLatin1String("DSUM"), Qt::CaseInsensitive) || f.compare(QLatin1String("SumDeb"), Qt::CaseInsensitive) == 0;
    // The running balance is counted with the credit half, so it is left out of the debit sheet
    // and printed on the credit one.
    const bool creHalf = f.startsWith(QLatin1String("CSUM"), Qt::CaseInsensitive) || f.compare(QLatin1String("SumCre"), Qt::CaseInsensitive) == 0 ||
                         f.compare(QLatin1String("SumRest"), Qt::CaseInsensitive) == 0;
    // Only columns visible at this moment are hidden and remembered, so one that was already
    // hidden does not reappear afterwards.
    if (columns[i]->Visible() && (Credit ? debHalf : creHalf)) {
      columns[i]->SetVisible(false);
      hidden << i;
    }
  }
  FPrintTitle = title;
  // The destructor shows the columns again and clears the title on every way out, including an
  // exception from PrintGrid. A title left behind would also head the ordinary printouts.
  struct TRestore {
    TGridDayOb* W;
    QList<int> Hidden;
    ~TRestore() {
      for (int i : Hidden) W->Grid->Columns()[i]->SetVisible(true);
      W->FPrintTitle.clear();
    }
  } restore{this, hidden};
  PrintGrid(1);
}

void TGridDayOb::GridDblClick() {
  TDataSet* ds = GetDataSet();
  TField* f = Grid->SelectedField();
  if (!ds || !ds->Active() || ds->IsEmpty() || !f) return;
  // The opening, total and closing rows have no date and therefore no single day to narrow to.
  if (ds->FieldByName(QStringLiteral("DateReg"))->IsNull()) return;
  const QString name = f->FieldName();
  const bool debit = name.startsWith(QLatin1String("DSUM"), Qt::CaseInsensitive);
  // Total, balance and code columns are passed over, as they have no correspondent of their own.
  if (!debit && !name.startsWith(QLatin1String("CSUM"), Qt::CaseInsensitive)) return;
  QString korr;
  // The field name is looked up in FCorr because it holds only a number, not the correspondent's
  // code.
  for (const TCorr& c : FCorr)
    if (c.Field.compare(name, Qt::CaseInsensitive) == 0) korr = c.Korr;
  if (korr.isEmpty()) return;
  // Building the value from the day number drops the time of day, and the same day serves as both
  // ends of the period.
  const TDateTime day = TDateTime(ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime().DayNumber());
  TGridProvDblClick drill(this);
  accrep::SetDrillPeriod(&drill, day, day, CouNo);
  accrep::SetTurnoverDrill(&drill, debit, BuhRepAcc(), ActiveGroup(), korr, false);
  // On a breakdown row the conditions are narrowed to its CBC and COSGU as well. They go to the
  // side where the report's account stands, debit for a DSUM column and credit for a CSUM one,
  // since BuildTables took the codes from that side.
  if (BuhRepOptions().DayObByCbc && ds->FieldByName(QStringLiteral("IsCBC"))->AsInteger() == 1) {
    accrep::SetCbcCond(&drill, debit, ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed());
    const QString cosgu = ds->FieldByName(QStringLiteral("CosGU"))->AsString().trimmed();
    if (debit) drill.SetDebCosgu(cosgu);
    else drill.SetCreCosgu(cosgu);
  }
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}
