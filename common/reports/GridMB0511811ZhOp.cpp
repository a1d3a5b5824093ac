/*
 * Sums the period's entries by month and journal of operations, then turns the journals into
 * columns and adds a total row. PrepareQuery drives the work: BuildTables fills two temporary
 * tables and the list FJournals, and after that BuildQuery and GetColumns name their columns from
 * the same list. FJournals must therefore be filled before the query is opened. The filter lives
 * in the shared BuhRep settings, which EditFilter overwrites only when the dialog is accepted.
 */
#include "GridMB0511811ZhOp.h"

#include "AccReportUtils.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FormFltMBook.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <memory>

namespace {

// One row per month and journal code. kEnd holds the same sums spread out: a row per month with
// NN=0 and the total with NN=1.
const QString kZhOp = QStringLiteral("tmp_ZhOp");
const QString kEnd = QStringLiteral("tmp_EndZhOp");

}  // namespace

TGridMB0511811ZhOp::TGridMB0511811ZhOp(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMB0511811ZhOp"));
  FltCou = accrep::SetUpBookWindow(this);
  CollectActions();
  resize(900, 480);
}

TGridMB0511811ZhOp::~TGridMB0511811ZhOp() = default;

QStringList TGridMB0511811ZhOp::WorkTables() { return {kEnd, kZhOp}; }

bool TGridMB0511811ZhOp::EditFilter() {
  TFormFltMBook f(this);
  f.SetDateBeg(BuhRepDateBeg());
  f.SetDateEnd(BuhRepDateEnd());
  f.SetCurBaseAcc(BuhRepAcc());
  f.SetSrcFin(BuhRepSrcFin());
  f.CouFilter = FltCou;
  // There is no breakdown by centre here, so its check box is hidden.
  f.EByBranch->hide();
  if (!f.Run()) return false;
  BuhRepDateBeg() = f.DateBeg();
  BuhRepDateEnd() = f.DateEnd();
  BuhRepAcc() = f.CurBaseAcc();
  BuhRepSrcFin() = f.SrcFin();
  return true;
}

void TGridMB0511811ZhOp::BuildTables(TAmbQuery* Query) {
  const QList<int>& src = BuhRepSrcFin();
  const QString acc = BuhRepAcc();
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kZhOp + QStringLiteral("(DateMY TIMESTAMP(0) NULL,SumPrv NUMERIC(19,4) NULL,ZhoCode INT NULL)")});
  // The centre condition is built once per side and joined with OR below, so an entry counts when
  // either side fits. Both texts come from the same arguments apart from the column, which is why
  // only deb is tested for being empty.
  QString deb;
  CouCondition(QString(), OwnCouNo(), FltCou, deb, QStringLiteral("Prv.DebReg"));
  QString cre;
  CouCondition(QString(), OwnCouNo(), FltCou, cre, QStringLiteral("Prv.CreReg"));
  QStringList l{QStringLiteral("INSERT INTO ") + kZhOp + QStringLiteral("(DateMY,SumPrv,ZhoCode)"),
                QStringLiteral("SELECT date_trunc('month',Prv.DateReg),SUM(Prv.SumPrv),Prv.ZhoCode FROM BUHPROV Prv"),
                QStringLiteral("LEFT OUTER JOIN buhplan Db ON Db.Plan_Id=Prv.Plan_Id AND Prv.Deb=Db.Path"),
                QStringLiteral("LEFT OUTER JOIN buhplan Cr ON Cr.Plan_Id=Prv.Plan_Id AND Prv.Cre=Cr.Path"),
                QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") +
                    SqlDateRangeCond(QStringLiteral("Prv.DateReg"), BuhRepDateBeg(), BuhRepDateEnd())};
  // Once per entry, whichever of its sides lies under the account.
  if (!acc.isEmpty())
    l << QStringLiteral("AND (") + AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), acc) + QStringLiteral(" OR ") +
             AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), acc) + QLatin1Char(')');
  // Unlike the account condition, this one needs both sides to fit.
  if (!src.isEmpty())
    l << QStringLiteral("AND ") + SrcFinSetCondition(src, QStringLiteral("Db.SrcFin")) + QStringLiteral(" AND ") +
             SrcFinSetCondition(src, QStringLiteral("Cr.SrcFin"));
  // BudCond is added as it stands, so its text has to bring its own AND.
  l << accrep::BudCond(QStringLiteral("Prv.BudCode"));
  if (!deb.isEmpty()) l << QStringLiteral("AND ((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  if (BuhSection() && BuhSection()->HasRptDel()) l << QStringLiteral("AND COALESCE(Db.RptDel,0)=0 AND COALESCE(Cr.RptDel,0)=0");
  // Positions in the SELECT list: the month and ZhoCode. Reordering that list means changing these
  // numbers.
  l << QStringLiteral("GROUP BY 1,3");
  accrep::Exec(Query, l);

  // The journals are read back from the summed table, so only those with entries in the period get
  // a column.
  FJournals.clear();
  const QString join = BuhZhoRef() ? BuhZhoRef()->GetJoin(QStringLiteral("Zho"), QStringLiteral("Tmp.ZhoCode"))
                                   : QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Tmp.ZhoCode");
  RunQueryLines(Query, true, {QStringLiteral("SELECT Tmp.ZhoCode,Zho.Shifr FROM ") + kZhOp + QStringLiteral(" Tmp ") + join,
                              QStringLiteral("GROUP BY Tmp.ZhoCode,Zho.Shifr ORDER BY Zho.Shifr")});
  for (Query->First(); !Query->Eof(); Query->Next()) {
    TJournal j;
    j.HasCode = !Query->Fields(0)->IsNull();
    j.Code = Query->Fields(0)->AsInteger();
    j.Shifr = Query->Fields(1)->AsString().trimmed();
    FJournals << j;
  }
  Query->Close();

  // The four lists run in step, one item per journal. Code 7 gives column F7, filled by SUM(CASE
  // WHEN ZhoCode=7 THEN SumPrv END); without an ELSE, a month lacking that journal stays NULL
  // rather than 0.
  QStringList cols, names, sums, totals;
  for (const TJournal& j : FJournals) {
    cols << QLatin1Char(',') + j.Column() + QStringLiteral(" NUMERIC(19,4) NULL");
    names << j.Column();
    sums << (j.HasCode ? QStringLiteral("SUM(CASE WHEN ZhoCode=") + QString::number(j.Code) + QStringLiteral(" THEN SumPrv END)") : QStringLiteral("NULL"));
    totals << QStringLiteral("SUM(") + j.Column() + QLatin1Char(')');
  }
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kEnd + QStringLiteral("(NN SMALLINT NULL,DateMY TIMESTAMP(0) NULL") + cols.join(QString()) +
                           QLatin1Char(')')});
  // Without journals the table keeps just NN and DateMY and stays empty. The inserts below would
  // end their column list with a stray comma, while BuildQuery still works.
  if (FJournals.isEmpty()) return;
  const QString list = names.join(QLatin1Char(','));
  // The order matters: the total is summed from the month rows just inserted. With F7 at 100 in
  // March and 50 in April, the NN=1 row gets 150 and no date.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(NN,DateMY,") + list + QLatin1Char(')'),
                       QStringLiteral("SELECT 0,DateMY,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kZhOp + QStringLiteral(" GROUP BY DateMY;"),
                       QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(NN,") + list + QLatin1Char(')'),
                       QStringLiteral("SELECT 1,") + totals.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kEnd});
}

void TGridMB0511811ZhOp::PrepareQuery() {
  accrep::BuildOnWorkTables(WorkTables(), [&](TAmbQuery* Query) {
    BuildTables(Query);
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  });
}

void TGridMB0511811ZhOp::BuildQuery() {
  QStringList l{QStringLiteral("SELECT"), QStringLiteral("NN,DateMY")};
  // A month already has a single row, so SUM passes its value through; the alias keeps the field
  // name that GetColumns asks for.
  for (const TJournal& j : FJournals) l << QStringLiteral(",SUM(") + j.Column() + QStringLiteral(") ") + j.Column();
  l << QStringLiteral("FROM ") + kEnd << QStringLiteral("GROUP BY NN,DateMY") << QStringLiteral("ORDER BY NN,DateMY");
  qSelect->SQL().Assign(l);
}

void TGridMB0511811ZhOp::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Период;DateMY;12");
  for (const TJournal& j : FJournals) List << QStringLiteral("ж/о №") + j.Shifr + QLatin1Char(';') + j.Column() + QStringLiteral(";12");
}

void TGridMB0511811ZhOp::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Итоговые суммы по журналам операций ") + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  if (!BuhRepAcc().isEmpty()) t += QStringLiteral(" по счету ") + BuhRepAcc();
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridMB0511811ZhOp::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  TField* nn = DataSet->FindField(QStringLiteral("NN"));
  TField* date = DataSet->FindField(QStringLiteral("DateMY"));
  if (!nn || !date) return;
  // The handler reads NN when the text is asked for, so it follows the current row. The total row
  // has no date and shows its caption instead.
  date->OnGetText = [nn](TField& F, QString& Text, bool) {
    if (nn->AsInteger() == 1) Text = QStringLiteral("ИТОГО");
    else Text = F.IsNull() ? QString() : FormatDateTime(QStringLiteral("mmm.yyyy"), F.AsDateTime());
  };
}
