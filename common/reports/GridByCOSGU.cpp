/*
 * Adds up accounting entries into a turnover sheet by account, CBC, COSGU and centre, with budget
 * and non-budget money in separate debit and credit columns. PrepareQuery has BuildTable fill one
 * temporary table and then opens the grid on it. Rows pass through stages marked by NN: 0 raw
 * turnover of one side, 1 account lines, 2 subtotals, 3 the grand total. The flags IsAll, IsAcc,
 * IsCbc, IsCosgu and IsReg tell what a row stands for, and both AccText and GridDblClick read them
 * back. The account and COSGU filters are pointed at the debit or credit column for as long as a
 * condition is being built, then put back.
 */
#include "GridByCOSGU.h"

#include "AccReportUtils.h"
#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BandedHeader.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "GridProvDblClick.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <algorithm>
#include <memory>

namespace {

const QString kTable = QStringLiteral("tmp_ByCOSGU");
// Insert list of the subtotal and total rows; kSumOfSums must keep the same order, as the two are
// matched by position.
const QString kSums = QStringLiteral("DebBud,CreBud,DebNoBud,CreNoBud");
const QString kSumOfSums = QStringLiteral("SUM(DebBud),SUM(CreBud),SUM(DebNoBud),SUM(CreNoBud)");

// The switch steers how the table is built and adds no condition of its own, hence ToSQL is off.
// The inner name is the key without its first three letters: FltByAcc gives ByAcc.
TFltBoolean* AddSwitch(TDBFlt* Flt, const QString& Key, const QString& Title, bool On) {
  auto* f = static_cast<TFltBoolean*>(
      CreateFltField(QStringLiteral("TFltBoolean"), Flt, nullptr, Key.mid(3), QString(), Title, Key, FltFieldCount(Flt, nullptr)));
  f->ToSQL = false;
  f->Value = On;
  f->IsNull = !On;
  f->SetIsOn(On);
  return f;
}

// A missing field and a NULL both read as 0, so flags that an INSERT leaves out count as not set.
int IntOf(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextOf(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

}  // namespace

TGridByCOSGU::TGridByCOSGU(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridByCOSGU"));
  setWindowTitle(QStringLiteral("Оборотная ведомость по КОСГУ"));
  UseStandardPrint = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  CreateFilterFields();
  CollectActions();
  resize(760, 520);
}

TGridByCOSGU::~TGridByCOSGU() = default;

QStringList TGridByCOSGU::WorkTables() { return {kTable}; }

void TGridByCOSGU::CreateFilterFields() {
  TDBFlt* flt = EnsureDBFlt(this);
  FltPrvDateReg = AddPrvDateRegFilter(flt, QStringLiteral("DateReg"));
  FltPrvDateReg->SetPrefix(QStringLiteral("Prv"));
  SetMainDateFilter(FltPrvDateReg);
  // The debit column here is a starting value; BuildTable and GridDblClick redirect the filter to
  // the side they need.
  FltAcc = AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltAcc"), QStringLiteral("Счет"), QString(), QStringLiteral("Prv.Deb"), false);
  FltSrcFin = AddSrcFinFilter(flt, nullptr, -1, QStringLiteral("Acc.SrcFin"));
  FltSrcFin->setObjectName(QStringLiteral("FltSrcFin"));
  FltSrcFin->SetIsOn(false);
  FltCOSGU = AddCosguFilter(flt, nullptr, QStringLiteral("FltCOSGU"), QStringLiteral("Prv.DebCOSGU"));
  FltPrvZho = AddPrvZhoFilter(flt, QStringLiteral("Prv.ZhoCode"));
  FltByAcc = AddSwitch(flt, QStringLiteral("FltByAcc"), QStringLiteral("Расшифровывать по счетам"), false);
  FltByCBC = AddSwitch(flt, QStringLiteral("FltByCBC"), QStringLiteral("Расшифровывать по КВК"), false);
  FltByCosgu = AddSwitch(flt, QStringLiteral("FltByCosgu"), QStringLiteral("Расшифровывать по КОСГУ"), true);
  FltByCou = AddSwitch(flt, QStringLiteral("FltByCou"), QStringLiteral("Расшифровывать по ЦОУ"), false);
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Prv.DebReg"));
  // The centre condition depends on the side, so BuildTable makes it through CouCondition instead
  // of letting the filter add it by itself.
  if (FltCou) FltCou->ToSQL = false;
}

// The filter must be both switched on and set to true; a null pointer counts as unchecked.
bool TGridByCOSGU::IsChecked(const TFltBoolean* Field) { return Field && Field->GetIsOn() && Field->Value; }

// Takes in the current field names of FltAcc and FltCOSGU, so the caller sets them to the wanted
// side first. A budget code of 0 adds no budget condition.
void TGridByCOSGU::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  if (const int bud = CurrentBudCode(); bud != 0) AppendAndCond(Text, QStringLiteral("Prv.BudCode=") + SqlIntLiteral(bud));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Prv.Plan_Id")));
}

// An entry is counted twice, once under its debit account and once under its credit account. An
// entry of 100 from debit account A with source 1 to credit account B with source 2 ends as
// DebBud=100 on A and CreNoBud=100 on B.
void TGridByCOSGU::BuildTable(TAmbQuery* Query) {
  const bool byCbc = IsChecked(FltByCBC), byCosgu = IsChecked(FltByCosgu), byCou = IsChecked(FltByCou);
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kTable +
                       QStringLiteral("(IsAll SMALLINT NULL,IsAcc SMALLINT NULL,IsCbc SMALLINT NULL,IsCosgu SMALLINT NULL,IsReg SMALLINT NULL,"
                                      "Reg INT NULL,NN SMALLINT NULL,Acc ") +
                       accrep::PathType() +
                       QStringLiteral(",CBC VARCHAR(20) NULL,COSGU VARCHAR(3) NULL,SrcFin INT NULL,DebBud NUMERIC(19,4) NULL,CreBud NUMERIC(19,4) NULL,"
                                      "DebNoBud NUMERIC(19,4) NULL,CreNoBud NUMERIC(19,4) NULL)")});
  const QString keepAcc = FltAcc->FieldName, keepCosgu = FltCOSGU->FieldName;
  // The destructor puts the filter names back also when a query throws; otherwise the filters
  // would stay on one side's columns.
  struct TRestore {
    TGridByCOSGU* W;
    QString Acc, Cosgu;
    ~TRestore() {
      W->FltAcc->FieldName = Acc;
      W->FltCOSGU->FieldName = Cosgu;
    }
  } restore{this, keepAcc, keepCosgu};
  for (const QString& S : {QStringLiteral("Deb"), QStringLiteral("Cre")}) {
    const QString p = QStringLiteral("Prv.") + S;
    FltAcc->FieldName = p;
    FltCOSGU->FieldName = p + QStringLiteral("COSGU");
    QString where;
    GetWhere(where);
    // COALESCE lets through accounts that the LEFT JOIN does not find in the plan, since their
    // RptDel is NULL.
    if (BuhSection() && BuhSection()->HasRptDel()) AppendAndCond(where, QStringLiteral("COALESCE(Acc.RptDel,0)=0"));
    QString cou;
    CouCondition(QString(), OwnCouNo(), FltCou, cou, p + QStringLiteral("Reg"));
    AppendAndCond(where, cou);
    // An empty code is no code: its turnover counts in the grand total only.
    const QString cbc = byCbc ? QStringLiteral("NULLIF(TRIM(") + p + QStringLiteral("CBC),'')") : QString();
    // A level that is switched off gives an empty expression: it is selected as NULL and left out
    // of GROUP BY, so its rows merge.
    const QString cosgu = byCosgu ? QStringLiteral("NULLIF(TRIM(") + p + QStringLiteral("COSGU),'')") : QString();
    const QString reg = byCou ? QStringLiteral("COALESCE(") + p + QStringLiteral("Reg,0)") : QString();
    QStringList group{QStringLiteral("COALESCE(") + p + QStringLiteral(",'')")};
    for (const QString& e : {cbc, cosgu}) if (!e.isEmpty()) group << e;
    group << QStringLiteral("COALESCE(Acc.SrcFin,0)");
    if (!reg.isEmpty()) group << reg;
    const auto orNull = [](const QString& E) { return E.isEmpty() ? QStringLiteral("NULL") : E; };
    // At this stage the turnover goes into the Bud column whatever its source; SrcFin is kept
    // beside it for the split that follows. Amounts are rounded one by one before summing: two
    // entries of 0.004 give 0, not 0.01.
    accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kTable + QStringLiteral("(NN,Acc,CBC,COSGU,SrcFin,") + S + QStringLiteral("Bud,Reg)"),
                         QStringLiteral("SELECT 0,COALESCE(") + p + QStringLiteral(",''),") + orNull(cbc) + QLatin1Char(',') + orNull(cosgu) +
                             QStringLiteral(",COALESCE(Acc.SrcFin,0),SUM(ROUND(Prv.SumPrv,2)),") + orNull(reg),
                         QStringLiteral("FROM BUHPROV Prv LEFT OUTER JOIN buhplan Acc ON Acc.Path=") + p + QStringLiteral(" AND Prv.Plan_Id=Acc.Plan_Id"),
                         where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, QStringLiteral("GROUP BY ") + group.join(QLatin1Char(','))});
  }
  const QString ins = QStringLiteral("INSERT INTO ") + kTable;
  // Joins the debit and credit rows of an account and splits them by source. With source 2, a row
  // with DebBud=100 and a row with CreBud=30 become one line with DebNoBud=100, CreNoBud=30 and
  // zeros for budget. The raw rows are then deleted, because the grid's SELECT does not filter by
  // NN.
  QStringList l{
      ins + QStringLiteral("(NN,IsAcc,Acc,CBC,COSGU,") + kSums + QStringLiteral(",Reg)"),
      QStringLiteral("SELECT 1,1,Acc,CBC,COSGU,SUM(CASE SrcFin WHEN 1 THEN DebBud ELSE 0 END),SUM(CASE SrcFin WHEN 1 THEN CreBud ELSE 0 END),"
                     "SUM(CASE SrcFin WHEN 1 THEN 0 ELSE DebBud END),SUM(CASE SrcFin WHEN 1 THEN 0 ELSE CreBud END),Reg"),
      QStringLiteral("FROM ") + kTable + QStringLiteral(" GROUP BY Acc,CBC,COSGU,Reg;"),
      QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE NN=0;")};
  // Subtotals and the total read account lines alone, so subtotals already inserted are not added
  // in again.
  const QString from = QStringLiteral(" FROM ") + kTable + QStringLiteral(" WHERE NN=1");
  if (byCbc)
    l << ins + QStringLiteral("(NN,IsAcc,IsCbc,CBC,") + kSums + QStringLiteral(") SELECT 2,0,1,CBC,") + kSumOfSums + from +
             QStringLiteral(" AND CBC IS NOT NULL GROUP BY CBC;");
  // Centre subtotals are made at the finest combination of CBC and COSGU that is switched on, not
  // at the levels above it.
  if (byCou) {
    if (byCosgu && byCbc)
      l << ins + QStringLiteral("(NN,IsAcc,IsReg,IsCbc,IsCosgu,CBC,COSGU,Reg,") + kSums + QStringLiteral(") SELECT 2,0,1,1,1,CBC,COSGU,Reg,") + kSumOfSums +
               from + QStringLiteral(" AND COSGU IS NOT NULL GROUP BY CBC,COSGU,Reg;");
    else if (byCosgu)
      l << ins + QStringLiteral("(NN,IsAcc,IsReg,IsCosgu,COSGU,Reg,") + kSums + QStringLiteral(") SELECT 2,0,1,1,COSGU,Reg,") + kSumOfSums + from +
               QStringLiteral(" AND COSGU IS NOT NULL GROUP BY COSGU,Reg;");
    else if (byCbc)
      l << ins + QStringLiteral("(NN,IsAcc,IsReg,IsCbc,CBC,Reg,") + kSums + QStringLiteral(") SELECT 2,0,1,1,CBC,Reg,") + kSumOfSums + from +
               QStringLiteral(" GROUP BY CBC,Reg;");
    else
      l << ins + QStringLiteral("(NN,IsAcc,IsReg,Reg,") + kSums + QStringLiteral(") SELECT 2,0,1,Reg,") + kSumOfSums + from +
               QStringLiteral(" AND Reg IS NOT NULL GROUP BY Reg;");
  }
  if (byCosgu) {
    if (byCbc)
      l << ins + QStringLiteral("(NN,IsAcc,IsCbc,IsCosgu,CBC,COSGU,") + kSums + QStringLiteral(") SELECT 2,0,1,1,CBC,COSGU,") + kSumOfSums + from +
               QStringLiteral(" AND COSGU IS NOT NULL GROUP BY CBC,COSGU;");
    else
      l << ins + QStringLiteral("(NN,IsAcc,IsCosgu,COSGU,") + kSums + QStringLiteral(") SELECT 2,0,1,COSGU,") + kSumOfSums + from +
               QStringLiteral(" AND COSGU IS NOT NULL GROUP BY COSGU;");
  }
  // Sums the account lines without a test on the codes, so turnover with no CBC or COSGU is still
  // in the total.
  l << ins + QStringLiteral("(NN,IsAll,IsAcc,") + kSums + QStringLiteral(") SELECT 3,1,0,") + kSumOfSums + from + QLatin1Char(';');
  // Has to come last: the account lines are the source of the subtotals and the total, even when
  // they are not shown.
  if (!IsChecked(FltByAcc)) l << QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE IsAcc<>0");
  accrep::Exec(Query, l);
}

// The grid's query is opened inside the callback, after BuildTable, because it selects from the
// work table filled there.
void TGridByCOSGU::PrepareQuery() {
  accrep::BuildOnWorkTables(WorkTables(), [&](TAmbQuery* Query) {
    BuildTable(Query);
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  });
}

// NULLS FIRST puts a subtotal above its details: CBC X alone, then X with COSGU Y, then the
// accounts under them, as IsAcc 0 sorts before 1. IsAll is filled in the grand total alone, which
// therefore goes to the bottom.
void TGridByCOSGU::BuildQuery() {
  TGridPrint::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT IsCbc,IsCosgu,CBC,IsAll,IsAcc,NN,Acc,COSGU,SrcFin,DebBud,CreBud,DebNoBud,CreNoBud,IsReg,Reg"),
                         QStringLiteral("FROM ") + kTable,
                         QStringLiteral("ORDER BY IsAll NULLS FIRST,CBC NULLS FIRST,COSGU NULLS FIRST,Reg NULLS FIRST,IsAcc,Acc")});
}

void TGridByCOSGU::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер счета;Acc;15") << QStringLiteral("Дебет;DebBud;12") << QStringLiteral("Кредит;CreBud;12")
       << QStringLiteral("Дебет;DebNoBud;12") << QStringLiteral("Кредит;CreNoBud;12");
}

// The column titles repeat for both kinds of money, so a band above tells them apart.
void TGridByCOSGU::RebuildColumns() {
  TGridPrint::RebuildColumns();
  SetGroupedHeader(
      Grid,
      [](const QString& Field) -> THeaderGroup {
        if (!Field.endsWith(QLatin1String("Bud"), Qt::CaseInsensitive)) return {};
        // Characters 4 and 5 decide the band: DebNoBud gives "No", DebBud gives "Bu".
        if (Field.mid(3, 2).compare(QLatin1String("No"), Qt::CaseInsensitive) == 0) return {QStringLiteral("NoBud"), QStringLiteral("Внебюджет")};
        return {QStringLiteral("Bud"), QStringLiteral("Бюджет")};
      },
      2);
}

// The order of the tests matters: a centre subtotal can also carry IsCbc and IsCosgu, so IsReg is
// tested before them. The indents set centres and accounts off from the code subtotals.
QString TGridByCOSGU::AccText() const {
  TDataSet* ds = const_cast<TGridByCOSGU*>(this)->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  if (IntOf(ds, "IsAll") == 1) return QStringLiteral("ВСЕГО");
  if (IntOf(ds, "IsReg") == 1) return QStringLiteral("  ") + CouNumberText(IntOf(ds, "Reg"));
  if (IntOf(ds, "IsAcc") == 1) return QStringLiteral("   ") + FullAccountText(QString(), TextOf(ds, "Acc"), QString());
  const bool cbc = IntOf(ds, "IsCbc") == 1, cosgu = IntOf(ds, "IsCosgu") == 1;
  if (cbc && cosgu) return FullAccountText(TextOf(ds, "CBC"), QString(), TextOf(ds, "COSGU"));
  if (cbc) return TextOf(ds, "CBC");
  if (cosgu) return TextOf(ds, "COSGU");
  return TextOf(ds, "Acc");
}

void TGridByCOSGU::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  // Subtotals and the total have no account, so the first column takes its text from the flags and
  // codes of the current row.
  if (TField* acc = DataSet->FindField(QStringLiteral("Acc"))) acc->OnGetText = [this](TField&, QString& Text, bool) { Text = AccText(); };
}

void TGridByCOSGU::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Оборотная ведомость по КОСГУ");
  if (FltPrvZho->GetIsOn()) t += QLatin1Char(' ') + FltPrvZho->GetValueCaption();
  if (FltPrvDateReg->GetIsOn()) t += QLatin1Char(' ') + FltPrvDateReg->GetValueCaption();
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

TCustomGridPrintParms* TGridByCOSGU::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) p->Orientation = 0;
  return parms;
}

// Turns the clicked cell into conditions on the entries: side and money kind come from the column
// name, the codes from the row. Other columns and the grand total open nothing.
void TGridByCOSGU::GridDblClick() {
  TGridPrint::GridDblClick();
  TDataSet* ds = GetDataSet();
  TField* f = Grid->SelectedField();
  if (!ds || !ds->Active() || ds->IsEmpty() || !f) return;
  const QString name = f->FieldName();
  const bool debit = name.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
  if (!debit && !name.startsWith(QLatin1Char('C'), Qt::CaseInsensitive)) return;
  const bool noBudget = name.mid(3, 2).compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
  const int nn = IntOf(ds, "NN");
  if (nn != 1 && nn != 2) return;
  const QString S = debit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
  TGridProvDblClick drill(this);
  // A period open at one end leaves that date of the drill-down as it was.
  if (FltPrvDateReg->GetIsOn()) {
    if (FltPrvDateReg->MinOn()) drill.DateFrom = TDateTime(FltPrvDateReg->MinValue());
    if (FltPrvDateReg->MaxOn()) drill.DateTo = TDateTime(FltPrvDateReg->MaxValue());
  }
  drill.CentreFilter = FltCou;
  drill.CentreNo = OwnCouNo();
  if (FltPrvZho->GetIsOn()) drill.ZhoCode = FltPrvZho->SelectedCode.ToInt();
  // An account line narrows the list to its own account. On a subtotal the account filter applies
  // instead, redirected to the clicked side while its SQL is built.
  if (IsChecked(FltByAcc) && IntOf(ds, "IsAcc") == 1) {
    const QString acc = TextOf(ds, "Acc");
    accrep::AddCond(&drill, S + QLatin1Char('=') + SqlStrLiteral(acc));
  } else if (FltAcc->GetIsOn()) {
    const QString keep = FltAcc->FieldName;
    FltAcc->FieldName = S;
    const QString cond = FltAcc->BuildSql();
    FltAcc->FieldName = keep;
    accrep::AddCond(&drill, cond);
  }
  // The column's sources are intersected with the ticked ones: with 1 and 2 ticked, a non-budget
  // cell keeps just 2.
  QSet<int> src = noBudget ? QSet<int>{0, 2, 3} : QSet<int>{1};
  if (FltSrcFin->GetIsOn()) {
    QSet<int> ticked;
    for (int i = 0; i < FltSrcFin->GetItemCount(); ++i)
      if (FltSrcFin->GetItem(i).Checked) ticked << FltSrcFin->GetItem(i).Code;
    src &= ticked;
  }
  // The sources as the sheet split them: an account without a source counts as non-budget.
  QStringList codes;
  for (int c : src) codes << QString::number(c);
  // QSet has no fixed order; sorting keeps the condition's text the same from run to run.
  std::sort(codes.begin(), codes.end());
  // If no source is left, -1 stands in the list, because an empty IN () is not valid SQL.
  accrep::AddCond(&drill, QStringLiteral("EXISTS (SELECT 1 FROM buhplan SrcAcc WHERE SrcAcc.Plan_Id=Prv.Plan_Id AND SrcAcc.Path=") + S +
                              QStringLiteral(" AND COALESCE(SrcAcc.SrcFin,0) IN (") + (codes.isEmpty() ? QStringLiteral("-1") : codes.join(QLatin1Char(','))) +
                              QStringLiteral("))"));
  const QString cbc = TextOf(ds, "CBC");
  if (!cbc.isEmpty()) accrep::SetCbcCond(&drill, debit, cbc);
  const QString cosgu = TextOf(ds, "COSGU");
  if (!cosgu.isEmpty()) {
    if (debit) drill.SetDebCosgu(cosgu);
    else drill.SetCreCosgu(cosgu);
  }
  // Reg is NULL in subtotals not split by centre, and these get no centre condition. A stored 0,
  // which stands for entries without a centre, does give one.
  if (IntOf(ds, "IsReg") == 1 || (IsChecked(FltByCou) && !ds->FieldByName(QStringLiteral("Reg"))->IsNull()))
    accrep::AddCond(&drill, S + QStringLiteral("Reg=") + SqlIntLiteral(IntOf(ds, "Reg")));
  // The drill-down object is local, so the hook must not keep the pointer after it returns.
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}
