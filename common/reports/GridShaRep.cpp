/*
 * Sums entries per pair of debited and credited account on the server and spreads the pairs into a
 * memory table with one money column per credited account. Reopen does the building: BuildTable
 * fills a temp table under the conditions of GetWhere and lists the credited accounts in FCre,
 * then FillRows makes the rows. PrepareQuery hands those rows to the window, and GetColumns
 * describes them. FCre ties the steps together: its index i stands for the field Sum<i>, so rows
 * and columns must come from the same build.
 */
#include "GridShaRep.h"

#include "AccReportUtils.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "MTable.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QHash>
#include <memory>
#include <vector>

namespace {

const QString kProv = QStringLiteral("tmp_shaprov");

QString SumField(int I) { return QStringLiteral("Sum") + QString::number(I); }

}  // namespace

TGridShaRep::TGridShaRep(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridShaRep"));
  setWindowTitle(QStringLiteral("Шахматка"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actFilter}));
  SetAutoWidth(true);
  AskFilter = true;

  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddPrvDateRegFilter(flt, QStringLiteral("DateReg"));
  FltDateReg->SetPrefix(QStringLiteral("Prv"));
  FltPlace = AddPrvPlaceFilter(flt, QStringLiteral("Prv.Place"));
  TFltPrvShuser* user = AddPrvUserFilter(flt, QStringLiteral("Shuser"));
  user->SetPrefix(QStringLiteral("Prv"));
  user->DateFilter = FltDateReg;
  FltShuser = user;
  FltZho = AddPrvZhoFilter(flt, QStringLiteral("Prv.ZhoCode"));
  // The report writes the account, group and centre conditions itself: for both sides.
  FltAcc = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltAcc"), QStringLiteral("Счет"), QString(), QStringLiteral("Prv.Deb"), false);
  FltAcc->ToSQL = false;
  TBuhSection* section = BuhSection();
  if (section && section->UsesAccountGroups()) {
    FltGrp = AddAccGrpFilterEx(flt, nullptr, -1, QStringLiteral("FltGrp"), QStringLiteral("Группа счетов"), QString(), QStringLiteral("Grp.Grp"),
                               false);
    if (FltGrp) FltGrp->ToSQL = false;
  }
  FltAccSub = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("AccSub"), QString(),
                                                       QStringLiteral("С субсчетами"), QStringLiteral("FltAccSub"), FltFieldCount(flt, nullptr)));
  FltAccSub->ToSQL = false;
  // Sub-accounts start switched on. BuildTable looks at both the on state and the value, so both
  // are set here.
  FltAccSub->Value = true;
  FltAccSub->IsNull = false;
  FltAccSub->SetIsOn(true);
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Prv.DebReg"));
  if (FltCou) FltCou->ToSQL = false;
  SetMainDateFilter(FltDateReg);
  CollectActions();
  resize(900, 480);
}

// The rows go before the window lets go of them.
TGridShaRep::~TGridShaRep() { SetDataSet(nullptr); }

QStringList TGridShaRep::WorkTables() { return {kProv}; }

// Builds the account filter's condition for another column by swapping its FieldName for the
// length of the call. GetWhere asks for both sides of the entry, BuildTable for the columns of the
// work table. The result can be empty, and callers check for that.
QString TGridShaRep::AccCond(const QString& Column) {
  const QString keep = FltAcc->FieldName;
  FltAcc->FieldName = Column;
  const QString cond = FltAcc->BuildSql();
  FltAcc->FieldName = keep;
  return cond;
}

void TGridShaRep::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Prv.Plan_id")));
  if (FltAcc->GetIsOn()) {
    const QString deb = AccCond(QStringLiteral("Prv.Deb")), cre = AccCond(QStringLiteral("Prv.Cre"));
    // An entry counts when either side meets the choice. The outer parentheses keep the OR
    // together once further conditions are added with AND.
    if (!deb.isEmpty()) AppendAndCond(Text, QStringLiteral("((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))"));
  }
  // A semi-join per side: an account listed in a group more than once, or under an account the
  // group also lists, still counts its entries once.
  if (FltGrp && FltGrp->GetIsOn()) {
    QStringList sides;
    for (const char* side : {"Deb", "Cre"}) {
      const QString alias = QStringLiteral("Grp") + QLatin1String(side);
      const QString keep = FltGrp->FieldName;
      // The condition has to name the alias of the subquery it goes into, GrpDeb or GrpCre, so it
      // is built anew for each side.
      FltGrp->FieldName = alias + QStringLiteral(".Grp");
      const QString cond = FltGrp->BuildSql();
      FltGrp->FieldName = keep;
      if (cond.isEmpty()) continue;
      sides << QStringLiteral("EXISTS (SELECT 1 FROM BuhAccGrp ") + alias + QStringLiteral(" WHERE ") +
                   AccOrSubAccCondSqlExpr(QStringLiteral("Prv.") + QLatin1String(side), alias + QStringLiteral(".Acc")) + QStringLiteral(" AND Prv.Plan_Id=") +
                   alias + QStringLiteral(".Plan_Id AND ") + cond + QLatin1Char(')');
    }
    if (!sides.isEmpty()) AppendAndCond(Text, QLatin1Char('(') + sides.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
  }
  if (const int bud = CurrentBudCode(); bud != 0) AppendAndCond(Text, QStringLiteral("Prv.BudCode=") + SqlIntLiteral(bud));
  if (BuhSection() && BuhSection()->HasRptDel()) {
    // Db and Cr are the buhplan joins of BuildTable, so this text works only in a statement that
    // has them. COALESCE keeps entries whose account has no buhplan row, as the outer join gives
    // NULL there.
    AppendAndCond(Text, QStringLiteral("COALESCE(Db.RptDel,0)=0"));
    AppendAndCond(Text, QStringLiteral("COALESCE(Cr.RptDel,0)=0"));
  }
  QString deb;
  CouCondition(QString(), OwnCouNo(), FltCou, deb, QStringLiteral("Prv.DebReg"));
  if (!deb.isEmpty()) {
    QString cre;
    CouCondition(QString(), OwnCouNo(), FltCou, cre, QStringLiteral("Prv.CreReg"));
    AppendAndCond(Text, QStringLiteral("(") + deb + QStringLiteral(" OR ") + cre + QLatin1Char(')'));
  }
}

void TGridShaRep::BuildTable(TAmbQuery* Query) {
  QString where;
  GetWhere(where);
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kProv + QStringLiteral("(Pos INT NULL,deb ") + accrep::PathType() + QStringLiteral(",cre ") +
                           accrep::PathType() + QStringLiteral(",sumprv NUMERIC(19,4) NULL)")});
  // Each entry is rounded to two decimals before summing: two entries of 0.004 give 0.00, where
  // rounding their sum of 0.008 would give 0.01.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kProv + QStringLiteral("(deb,cre,sumprv)"),
                       QStringLiteral("SELECT Prv.Deb,Prv.Cre,SUM(ROUND(Prv.SumPrv,2)) FROM BUHPROV Prv"),
                       QStringLiteral("LEFT OUTER JOIN buhplan Db ON Db.Plan_Id=Prv.Plan_Id AND Prv.Deb=Db.Path"),
                       QStringLiteral("LEFT OUTER JOIN buhplan Cr ON Cr.Plan_Id=Prv.Plan_Id AND Prv.Cre=Cr.Path"),
                       where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, QStringLiteral("GROUP BY Prv.Deb,Prv.Cre")});
  // Full depth is kept only when an account is chosen and the sub-account option is both on and
  // true; otherwise all paths are cut.
  const bool keepChosen = FltAccSub->GetIsOn() && FltAccSub->Value && FltAcc->GetIsOn();
  for (const QString& column : {QStringLiteral("deb"), QStringLiteral("cre")}) {
    const QString cond = keepChosen ? AccCond(column) : QString();
    // The condition limits the cut to accounts outside the choice. After it several rows may hold
    // the same pair, which is why FillRows groups once more.
    CutPathToSubAccSql(Query, kProv, cond.isEmpty() ? QString() : QStringLiteral("NOT (") + cond + QLatin1Char(')'), column, QStringLiteral("Pos"));
  }
  // Read after the cut, so accounts that became equal share one column.
  FCre.clear();
  RunQueryLines(Query, true, {QStringLiteral("SELECT DISTINCT cre FROM ") + kProv + QStringLiteral(" ORDER BY cre")});
  for (Query->First(); !Query->Eof(); Query->Next()) FCre << Query->Fields(0)->AsString().trimmed();
  Query->Close();
}

std::unique_ptr<TMTable> TGridShaRep::FillRows(TAmbQuery* Query) {
  auto rows = std::make_unique<TMTable>();
  rows->CreateField(QStringLiteral("no"), ftInteger);
  // Three characters more than a path, for the "Дб." in front.
  rows->CreateField(QStringLiteral("path"), ftString, AccPathSize() + 3);
  for (int i = 0; i < FCre.size(); ++i) rows->CreateField(SumField(i), ftCurrency);
  rows->CreateField(QStringLiteral("SumAll"), ftCurrency);
  rows->Open();
  QHash<QString, int> column;
  for (int i = 0; i < FCre.size(); ++i) column.insert(FCre[i], i);
  // One row per debited account in account order; a cell without entries stays NULL.
  const int width = int(FCre.size()) + 3;
  std::vector<Variant> row;
  std::vector<Variant> total(size_t(width), Variant::Null());
  total[0] = Variant(1);
  total[1] = Variant(QStringLiteral("Итого"));
  const auto add = [](Variant& Cell, const Currency& Sum) { Cell = Cell.IsNull() ? Variant(Sum) : Variant(Cell.ToCurrency() + Sum); };
  QString deb;
  RunQueryLines(Query, true, {QStringLiteral("SELECT deb,cre,SUM(sumprv) FROM ") + kProv + QStringLiteral(" GROUP BY deb,cre ORDER BY deb,cre")});
  for (Query->First(); !Query->Eof(); Query->Next()) {
    const QString d = Query->Fields(0)->AsString().trimmed();
    // A new row starts when the debited account changes, which relies on the ORDER BY. The test
    // for an empty row starts the first one even if its account is an empty string.
    if (row.empty() || d != deb) {
      if (!row.empty()) rows->AppendRecord(row);
      deb = d;
      row.assign(size_t(width), Variant::Null());
      row[0] = Variant(0);
      row[1] = Variant(QStringLiteral("Дб.") + d);
    }
    if (Query->Fields(2)->IsNull()) continue;
    const Currency sum = Query->Fields(2)->AsCurrency();
    const int c = column.value(Query->Fields(1)->AsString().trimmed(), -1);
    if (c >= 0) {
      add(row[size_t(c + 2)], sum);
      add(total[size_t(c + 2)], sum);
    }
    add(row.back(), sum);
    add(total.back(), sum);
  }
  // The loop appends a row only when the next one begins, so the last is added here. Without
  // entries the table holds just the totals row, its sums NULL.
  if (!row.empty()) rows->AppendRecord(row);
  Query->Close();
  rows->AppendRecord(total);
  rows->First();
  return rows;
}

void TGridShaRep::Reopen() {
  accrep::BuildOnWorkTables(WorkTables(), [&](TAmbQuery* Query) {
    BuildTable(Query);
    FNewRows = FillRows(Query);
  });
  TGridTools::Reopen();
}

void TGridShaRep::PrepareQuery() {
  TGridTools::PrepareQuery();
  if (!FNewRows) return;
  // The number of credited accounts can differ from build to build, so the old columns cannot be
  // kept.
  SetRebuildColumns(true);
  // The window must be on the new table before the move below, which destroys the table it showed
  // until now.
  SetDataSet(FNewRows.get());
  FRows = std::move(FNewRows);
  AfterOpen();
}

void TGridShaRep::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Счет;path;15");
  // For example, a second credited account B gives "Кр.B;Sum1;12".
  for (int i = 0; i < FCre.size(); ++i) List << QStringLiteral("Кр.") + FCre[i] + QLatin1Char(';') + SumField(i) + QStringLiteral(";12");
  List << QStringLiteral("Итого;SumAll;14");
}

void TGridShaRep::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Шахматка");
  if (FltDateReg->GetIsOn()) t += QLatin1Char(' ') + FltDateReg->GetSqlCaption();
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}
