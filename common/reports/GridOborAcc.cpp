#include "GridOborAcc.h"

#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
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
#include "GridProvDblClick.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <memory>

namespace {

const QString kOst = QStringLiteral("tmp_Ost");
const QString kEntries = QStringLiteral("tmp_buhprov0");
const QString kCredits = QStringLiteral("tmp_buhprov0c");

QString N(int Value) { return SqlIntLiteral(Value); }

}  // namespace

TGridOborAcc::TGridOborAcc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridOborAcc"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  CouNo = OwnCouNo();
  resize(760, 480);
}

TGridOborAcc::~TGridOborAcc() = default;

QStringList TGridOborAcc::WorkTables() { return {kOst, kEntries, kCredits}; }

void TGridOborAcc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Кор.счет;korr;16") << QStringLiteral("Счет;comm;47") << QStringLiteral("Дебет;debsum;17")
       << QStringLiteral("Кредит;cresum;17");
}

bool TGridOborAcc::EditFilter() {
  TFormFltDayOborAcc f(this);
  ShowReportParams(f, *this);
  f.SetByCBC(BuhRepOptions().OborAccByCbc ? 1 : 0);
  f.EByBranch->setChecked(ByReg);
  f.SetSrcFin(BuhRepSrcFin());
  f.EAcc->Required = true;
  if (!f.Run()) return false;
  TakeReportParams(f, *this);
  BuhRepOptions().OborAccByCbc = f.ByCBC() != 0;
  ByReg = f.EByBranch->isChecked();
  BuhRepSrcFin() = f.SrcFin();
  FilterAccepted();
  return true;
}

void TGridOborAcc::BuildTables() {
  const QString group = ActiveGroup();
  const bool byCbc = BuhRepOptions().OborAccByCbc;
  const bool regs = ByReg || !accrep::CouCond(CouNo, QStringLiteral("Reg")).isEmpty();
  // The period's entries of the account are read once, a row a side of the account, summed by
  // what the calculator and the correspondents group or test by; both take their sums from here.
  QStringList l{QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
                QStringLiteral("CREATE TEMP TABLE ") + kOst + QLatin1Char('(') + BalanceTableColumnsSql() + QStringLiteral(");")};
  const QString period = QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") +
                         SqlDateRangeCond(QStringLiteral("Prv.DateReg"), DateBeg, DateEnd) + accrep::BudCond(QStringLiteral("Prv.BudCode")) +
                         QStringLiteral(" AND ") + CountedBudgetCond(QStringLiteral("Prv.BudCode"));
  const QString plan = SqlStrLiteral(CurrentPlanId()) + QStringLiteral("::VARCHAR AS Plan_Id");
  if (group.isEmpty()) {
    // Without a group both sides come from one pass over the entries, summed by both accounts
    // and split into a row a side after: the credit side of an account like 401.10 is read by
    // a scan anyway, and a second read of the debit side through its index costs more than the
    // test of the other column on the way.
    const QString debit = AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), Account);
    const QString credit = AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), Account);
    const QString sum = QStringLiteral("SUM(ROUND(Prv.SumPrv,2)) FILTER (WHERE ");
    QStringList keys{QStringLiteral("Prv.BudCode"), QStringLiteral("Prv.Deb"), QStringLiteral("Prv.Cre")};
    if (regs) keys << QStringLiteral("Prv.DebReg") << QStringLiteral("Prv.CreReg");
    if (byCbc) keys << QStringLiteral("Prv.DebCBC") << QStringLiteral("Prv.DebCOSGU") << QStringLiteral("Prv.CreCBC") << QStringLiteral("Prv.CreCOSGU");
    const auto side = [&](int No, const QString& S, const QString& K) {
      QStringList v{N(No), QStringLiteral("G.") + S, regs ? QStringLiteral("G.") + S + QStringLiteral("Reg") : QStringLiteral("NULL::INT"),
                    QStringLiteral("G.") + K, regs ? QStringLiteral("G.") + K + QStringLiteral("Reg") : QStringLiteral("NULL::INT")};
      if (byCbc) v << QStringLiteral("G.") + K + QStringLiteral("CBC") << QStringLiteral("G.") + K + QStringLiteral("COSGU");
      v << (No == 1 ? QStringLiteral("G.DebSum") : QStringLiteral("G.CreSum"));
      return QLatin1Char('(') + v.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QStringList cols{QStringLiteral("S.Side"), plan, QStringLiteral("G.BudCode"), QStringLiteral("S.Path"), QStringLiteral("S.Reg"),
                     QStringLiteral("S.Korr"), QStringLiteral("S.KorrReg")};
    if (byCbc) cols << QStringLiteral("S.KorrCBC") << QStringLiteral("S.KorrCOSGU");
    QStringList outerKeys = cols;
    outerKeys.removeAt(1);
    l << QStringLiteral("CREATE TEMP TABLE ") + kEntries + QStringLiteral(" AS")
      << QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(",SUM(S.SumPrv) AS SumPrv")
      << QStringLiteral("FROM (SELECT ") + keys.join(QLatin1Char(',')) + QLatin1Char(',') + sum + debit + QStringLiteral(") AS DebSum,") + sum + credit +
             QStringLiteral(") AS CreSum FROM BUHPROV Prv")
      << period << QStringLiteral("AND (") + debit + QStringLiteral(" OR ") + credit + QLatin1Char(')')
      << QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(',')) + QStringLiteral(") G")
      << QStringLiteral("CROSS JOIN LATERAL (VALUES ") + side(1, QStringLiteral("Deb"), QStringLiteral("Cre")) + QLatin1Char(',') +
             side(2, QStringLiteral("Cre"), QStringLiteral("Deb")) + QStringLiteral(") S(Side,Path,Reg,Korr,KorrReg,") +
             (byCbc ? QStringLiteral("KorrCBC,KorrCOSGU,") : QString()) + QStringLiteral("SumPrv)")
      << QStringLiteral("WHERE S.SumPrv IS NOT NULL GROUP BY ") + outerKeys.join(QLatin1Char(',')) + QLatin1Char(';');
  } else {
    // A side is an entry whose account is one of the group's. Each side is its own statement:
    // under one UNION ALL the planner hands the large side to one worker of a parallel append,
    // and the sheet waits for that worker alone. Each fills a new table, as an INSERT is never
    // read in parallel, and both are read where they are.
    for (const bool debit : {true, false}) {
      const QString S = QStringLiteral("Prv.") + (debit ? QStringLiteral("Deb") : QStringLiteral("Cre"));
      const QString K = QStringLiteral("Prv.") + (debit ? QStringLiteral("Cre") : QStringLiteral("Deb"));
      // The chart is one, and the centres count only for a centre or its rows: what is no key is
      // not hashed for every entry.
      QStringList keys{QStringLiteral("Prv.BudCode"), S, K};
      if (regs) keys << S + QStringLiteral("Reg") << K + QStringLiteral("Reg");
      if (byCbc) keys << K + QStringLiteral("CBC") << K + QStringLiteral("COSGU");
      QStringList cols{N(debit ? 1 : 2) + QStringLiteral(" AS Side"),
                       plan,
                       QStringLiteral("Prv.BudCode"),
                       S + QStringLiteral(" AS Path"),
                       regs ? S + QStringLiteral("Reg AS Reg") : QStringLiteral("NULL::INT AS Reg"),
                       K + QStringLiteral(" AS Korr"),
                       regs ? K + QStringLiteral("Reg AS KorrReg") : QStringLiteral("NULL::INT AS KorrReg")};
      if (byCbc) cols << K + QStringLiteral("CBC AS KorrCBC") << K + QStringLiteral("COSGU AS KorrCOSGU");
      l << QStringLiteral("CREATE TEMP TABLE ") + (debit ? kEntries : kCredits) + QStringLiteral(" AS")
        << QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(",SUM(ROUND(Prv.SumPrv,2)) AS SumPrv FROM BUHPROV Prv") << period
        << QStringLiteral("AND EXISTS (SELECT 1 FROM BuhAccGrp Grp WHERE ") + AccOrSubAccCondSqlExpr(S, QStringLiteral("Grp.Acc")) +
               QStringLiteral(" AND Grp.Plan_Id=Prv.Plan_Id AND ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), group) + QLatin1Char(')')
        << QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(',')) + QLatin1Char(';');
    }
  }
  l << accrep::InsertAccountsSql(kOst, Account, group);
  TBuhOstCalc calc;
  calc.Before = l;
  calc.TableName = QStringLiteral("#Ost");
  calc.SrcFinSet = BuhRepSrcFin();
  calc.CouNo = CouNo;
  calc.DateBeg = DateBeg;
  calc.DateEnd = DateEnd;
  // The calculator's own bounds are both dates; the shared read's are the report's.
  if (!DateBeg.IsZero() && !DateEnd.IsZero()) {
    calc.PeriodEntries = kEntries;
    if (!group.isEmpty()) calc.PeriodCredits = kCredits;
  }
  calc.Calculate();
}

void TGridOborAcc::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    BuildTables();
    PrepareAndOpenQuery();
  });
}

void TGridOborAcc::BuildQuery() {
  TGridTools::BuildQuery();
  const QString group = ActiveGroup();
  const bool byCbc = BuhRepOptions().OborAccByCbc;
  // The list reads the balances and the period's sums where the calculation left them; the
  // rows keep the types a table of them would give, which the grid's fields and order rely on.
  // The saldo rows come first: their empty columns are typed, or the centre rows' numbers
  // would meet untyped text.
  const auto saldo = [](int No, const QString& Comm, const QString& Db, const QString& Cr) {
    return QStringLiteral("SELECT ") + N(No) + QStringLiteral(",NULL::INT,NULL::TEXT,NULL::INT,NULL::INT,NULL::TEXT,NULL::TEXT,") + SqlStrLiteral(Comm) + QStringLiteral(",SUM(") + Db +
           QStringLiteral("),SUM(") + Cr + QStringLiteral(") FROM ") + accrep::SessionTable(kOst);
  };
  // The account on the debit side first (its credit correspondents), then on the credit side,
  // summed by correspondent once and grouped from there into every kind of row.
  // The codes are grouped by only when their rows are asked for.
  QStringList sides;
  for (const bool debit : {true, false}) {
    const QString cbc = QStringLiteral("COALESCE(Prv.KorrCBC,''),COALESCE(Prv.KorrCOSGU,'')");
    const QString PK = QStringLiteral("Prv.Korr");
    const accrep::TKorrTests korr = accrep::KorrTests(PK, BuhRepSrcFin());
    // Without analytics a correspondent is cut to account.sub-account.
    const QString korrValue = Analytics ? PK
                                        : QStringLiteral("CASE WHEN ") + PK + QStringLiteral(" LIKE '%.%.%' THEN substr(") + PK + QStringLiteral(",1,strpos(") + PK +
                                              QStringLiteral(",'.')+strpos(substr(") + PK + QStringLiteral(",strpos(") + PK + QStringLiteral(",'.')+1),'.')-1) ELSE ") +
                                              PK + QStringLiteral(" END");
    const QString sum = QStringLiteral("SUM(Prv.SumPrv)");
    const QString none = QStringLiteral("NULL::NUMERIC");
    sides << (debit ? QString() : QStringLiteral("UNION ALL"))
          << QStringLiteral("SELECT ") + korrValue + QStringLiteral(" AS korr,") + (debit ? sum : none) + QStringLiteral(" AS debsum,") +
                 (debit ? none : sum) + QStringLiteral(" AS cresum,Prv.KorrReg AS Reg") +
                 (byCbc ? QStringLiteral(",COALESCE(Prv.KorrCBC,'') AS CBC,COALESCE(Prv.KorrCOSGU,'') AS CosGU") : QString())
          << QStringLiteral("FROM ") + accrep::SessionTable(debit || group.isEmpty() ? kEntries : kCredits) + QStringLiteral(" Prv") + korr.Join;
    // An entry counts once for each group row over its account.
    if (!group.isEmpty())
      sides << QStringLiteral("JOIN BuhAccGrp Grp ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("Prv.Path"), QStringLiteral("Grp.Acc")) +
                   QStringLiteral(" AND Prv.Plan_Id=Grp.Plan_Id AND ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), group);
    sides << QStringLiteral("WHERE Prv.Side=") + N(debit ? 1 : 2) + korr.Cond + accrep::CouCond(CouNo, QStringLiteral("Prv.KorrReg"))
          << QStringLiteral("GROUP BY Prv.Korr,Prv.KorrReg") + (byCbc ? QLatin1Char(',') + cbc : QString());
  }
  // An account row is named after its account.
  const QString name = QStringLiteral("(SELECT left(Src.Name,70) FROM buhplan Src WHERE Src.Path=korr AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id")) +
                       QStringLiteral(" LIMIT 1)");
  QStringList rows{saldo(0, QStringLiteral("САЛЬДО НА НАЧАЛО ПЕРИОДА:"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg")),
                   QStringLiteral("SELECT 1,1,korr,NULL,NULL,NULL,NULL,") + name + QStringLiteral(",SUM(debsum),SUM(cresum) FROM k GROUP BY korr")};
  if (ByReg) rows << QStringLiteral("SELECT 1,0,korr,1,Reg,NULL,NULL,NULL,SUM(debsum),SUM(cresum) FROM k GROUP BY korr,Reg");
  if (byCbc)
    rows << (ByReg ? QStringLiteral("SELECT 1,0,korr,0,Reg,CBC,CosGU,NULL,SUM(debsum),SUM(cresum) FROM k GROUP BY korr,Reg,CBC,CosGU")
                   : QStringLiteral("SELECT 1,0,korr,NULL,NULL,CBC,CosGU,NULL,SUM(debsum),SUM(cresum) FROM k GROUP BY korr,CBC,CosGU"));
  rows << saldo(2, QStringLiteral("ОБОРОТ ПО СЧЕТУ:"), QStringLiteral("DbObor"), QStringLiteral("CrObor"))
       << saldo(3, QStringLiteral("САЛЬДО НА КОНЕЦ ПЕРИОДА:"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd"));
  QStringList sql{QStringLiteral("WITH k AS MATERIALIZED (")};
  sql << sides << QStringLiteral("), r(no,IsAcc,korr,IsReg,Reg,CBC,CosGU,comm,debsum,cresum) AS (") << rows.join(QStringLiteral(" UNION ALL "))
      << QStringLiteral(")")
      << QStringLiteral("SELECT no::SMALLINT AS no,CAST(korr AS VARCHAR(") + QString::number(AccPathSize()) +
             QStringLiteral(")) COLLATE \"C\" AS korr,comm::VARCHAR(70) AS comm,debsum::NUMERIC(19,4) AS debsum,cresum::NUMERIC(19,4) AS cresum")
      << QStringLiteral(",IsReg::SMALLINT AS IsReg,Reg::SMALLINT AS Reg,IsAcc::SMALLINT AS IsAcc,CBC::VARCHAR(28) AS CBC,CosGU::VARCHAR(3) AS CosGU")
      << QStringLiteral("FROM r")
      << QStringLiteral("ORDER BY no,korr NULLS FIRST,IsAcc DESC,Reg NULLS FIRST,IsReg DESC NULLS LAST,CBC NULLS FIRST,CosGU NULLS FIRST");
  qSelect->SQL().Assign(sql);
}

void TGridOborAcc::AfterReopen() {
  TGridTools::AfterReopen();
  const QString group = ActiveGroup();
  QString t = QStringLiteral("Оборотная ведомость ");
  if (!group.isEmpty()) t += QStringLiteral("по счету ") + group;
  else if (!Account.isEmpty()) t += QStringLiteral("по счету ") + Account;
  t += QLatin1Char('\n') + PeriodText(false, DateBeg, DateEnd);
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridOborAcc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  TField* korr = DataSet->FindField(QStringLiteral("korr"));
  if (!korr) return;
  TField* no = DataSet->FindField(QStringLiteral("no"));
  TField* isAcc = DataSet->FindField(QStringLiteral("IsAcc"));
  TField* isReg = DataSet->FindField(QStringLiteral("IsReg"));
  TField* reg = DataSet->FindField(QStringLiteral("Reg"));
  TField* cbc = DataSet->FindField(QStringLiteral("CBC"));
  TField* cosgu = DataSet->FindField(QStringLiteral("CosGU"));
  korr->OnGetText = [=, this](TField& F, QString& Text, bool) {
    Text = F.AsString();
    if (no->AsInteger() != 1) return;
    if (isAcc->AsInteger() != 0) {
      // The correspondent as entry lists show an account.
      Text = FullAccountText(QString(), Text.trimmed(), QString());
      return;
    }
    if (ByReg && isReg->AsInteger() != 0) {
      const int r = reg->AsInteger();
      Text = r == 0 ? QStringLiteral("  0 - ЦОУ не определен") : QStringLiteral("  ") + CouNumberText(r);
      return;
    }
    Text = QStringLiteral("  ") + cbc->AsString().trimmed() + cosgu->AsString().trimmed();
    if (ByReg) Text = QStringLiteral("  ") + Text;
  };
}

void TGridOborAcc::GridDblClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || ds->FieldByName(QStringLiteral("no"))->AsInteger() != 1) return;
  const QString title = accrep::SelectedCaption(Grid, ds);
  const bool debit = title.startsWith(QStringLiteral("Д"));
  if (!debit && !title.startsWith(QStringLiteral("Кр"))) return;
  const QString korr = ds->FieldByName(QStringLiteral("korr"))->AsString().trimmed();
  TGridProvDblClick drill(this);
  accrep::SetDrillPeriod(&drill, DateBeg, DateEnd, CouNo);
  accrep::SetTurnoverDrill(&drill, debit, Account, ActiveGroup(), korr, Analytics);
  const bool cbcRow = BuhRepOptions().OborAccByCbc && ds->FieldByName(QStringLiteral("IsAcc"))->AsInteger() == 0 &&
                      ds->FieldByName(QStringLiteral("IsReg"))->AsInteger() == 0;
  if (cbcRow) {
    accrep::SetCbcCond(&drill, !debit, ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed());
    const QString cosgu = ds->FieldByName(QStringLiteral("CosGU"))->AsString().trimmed();
    if (debit) drill.SetCreCosgu(cosgu);
    else drill.SetDebCosgu(cosgu);
  }
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}

// ==== TGridOborAccMain ====

TGridOborAccMain::TGridOborAccMain(QWidget* Parent) : TGridOborAcc(Parent) {
  setObjectName(QStringLiteral("GridOborAccMain"));
  TakeSharedReportParams(*this);
}

int TGridOborAccMain::Execute() {
  GroupsAvailable = BuhSection() && BuhSection()->UsesAccountGroups();
  return TGridOborAcc::Execute();
}

void TGridOborAccMain::FilterAccepted() { KeepSharedReportParams(*this); }
