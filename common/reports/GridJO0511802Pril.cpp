/*
 * Sums the posted entries into a temporary table, once by debit and once by credit account, folds
 * the sums into numbered row kinds (NN 0 to 7) and shows the table in a print grid. The dialog's
 * choices go into parameters shared by the whole program run, and the query, the title and the
 * drill-down read them from there; the centre alone stays in the window. PrepareQuery has to fill
 * the table before it opens the grid's query, since BuildQuery merely selects and sorts it.
 * GridDblClick rebuilds the conditions under which a figure was summed, so a change to SideWhere
 * or to the grouping must be repeated there.
 */
#include "GridJO0511802Pril.h"

#include "AccReportUtils.h"
#include "AmbDBGridView.h"
#include "BandedHeader.h"
#include "GridTemplate.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "GridProvDblClick.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <memory>

namespace {

const QString kPril = QStringLiteral("tmp_JO0511802Pril");

struct TPrilParams {
  int ZhoCode = 0;
  QString ZhoShifr;
  bool ByDay = false;
  bool AccTotals = false;
};
// The static is created on first use and handed out by reference, so PrilByDay() = true set from
// one window is seen by every later reader, another window of the appendix included.
TPrilParams& Params() {
  static TPrilParams p;
  return p;
}

QString AccDecl(const char* Name) { return QLatin1String(Name) + QStringLiteral(" VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')'); }

QString DayText(TField* F) { return F->IsNull() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), F->AsDateTime()); }

}  // namespace

int& PrilZhoCode() { return Params().ZhoCode; }
QString& PrilZhoShifr() { return Params().ZhoShifr; }
bool& PrilByDay() { return Params().ByDay; }
bool& PrilAccTotals() { return Params().AccTotals; }
void ResetPrilParams() { Params() = TPrilParams(); }

// ==== TFormFltJO0511802Pril ====

TFormFltJO0511802Pril::TFormFltJO0511802Pril(QWidget* Parent)
    : TFormFltAccCustom(Parent, "FormFltJO0511802Pril", QStringLiteral("Фильтр"),
                        {AccDecl("CurBaseAcc"), AccDecl("CurGrp"), QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"),
                         QStringLiteral("Reg VARCHAR(100)"), QStringLiteral("ZhoCode INT")},
                        false) {
  AddAccountRows(1, 2, 3);
  auto* lZho = new QLabel(QStringLiteral("Журнал-ордер"), PMain);
  EZho = new TAmbFldRefLookup(PMain);
  EZho->setObjectName(QStringLiteral("EZho"));
  EZho->SetFieldName(QStringLiteral("ZhoCode"));
  Grid->addWidget(lZho, 4, 0);
  Grid->addWidget(EZho, 4, 1);
  EZho->SetupForRef(BuhZhoRef(), BtnOk ? BtnOk->sizeHint().width() : 80, lZho, true, 4);
  if (QWidget* d = EZho->DisplayControl()) Grid->addWidget(d, 4, 2);
  AddSrcFinBoxes(5);
  EByDay = AddCheck("EByDay", QStringLiteral("Расшифровывать по дням"));
  PlaceAt(EByDay, 6);
  EAccWithAll = AddCheck("EAccWithAll", QStringLiteral("Итоги по счету"));
  PlaceAt(EAccWithAll, 7);
  resize(480, 10);
}

// Zero stands for "no journal" and is stored as NULL; ZhoCode reads NULL back as 0, so the value
// survives the round trip through the field.
void TFormFltJO0511802Pril::SetZhoCode(int Value) {
  if (Value == 0) Field("ZhoCode")->Clear();
  else Field("ZhoCode")->SetAsInteger(Value);
}
int TFormFltJO0511802Pril::ZhoCode() const { return Field("ZhoCode")->IsNull() ? 0 : Field("ZhoCode")->GetAsInteger(); }

// ==== TGridJO0511802Pril ====

TGridJO0511802Pril::TGridJO0511802Pril(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridJO0511802Pril"));
  setWindowTitle(QStringLiteral("Приложение к журналу операций"));
  AskFilter = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actFilter, actPrint}));
  SetRights(MakeActionSet({actView, actFilter, actPrint}));
  SetStoreColumns(true);
  CouNo = OwnCouNo();
  CollectActions();
  resize(700, 520);
}

TGridJO0511802Pril::~TGridJO0511802Pril() = default;

QStringList TGridJO0511802Pril::WorkTables() { return {kPril}; }

// Copies the parameters into the dialog and, once it is accepted, back again. A cancelled dialog
// returns before the first assignment, so the previous report settings stay whole.
bool TGridJO0511802Pril::EditFilter() {
  TFormFltJO0511802Pril f(this);
  f.SetDateBeg(BuhRepDateBeg());
  f.SetDateEnd(BuhRepDateEnd());
  f.SetCurBaseAcc(BuhRepAcc());
  f.SetZhoCode(PrilZhoCode());
  f.EByDay->setChecked(PrilByDay());
  f.EAccWithAll->setChecked(PrilAccTotals());
  f.SetSrcFin(BuhRepSrcFin());
  f.SetReg(CouNo);
  if (!f.Run()) return false;
  BuhRepDateBeg() = f.DateBeg();
  BuhRepDateEnd() = f.DateEnd();
  BuhRepAcc() = f.CurBaseAcc();
  PrilZhoCode() = f.ZhoCode();
  // The text is cleared before the lookup: with no journal chosen, or a code that BUHZHO lacks, it
  // stays empty and AfterReopen leaves it out of the title.
  PrilZhoShifr().clear();
  if (PrilZhoCode() != 0) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Shifr FROM BUHZHO WHERE Id=") + SqlIntLiteral(PrilZhoCode())});
    if (!q->IsEmpty()) PrilZhoShifr() = q->Fields(0)->AsString().trimmed();
    q->Close();
  }
  PrilByDay() = f.EByDay->isChecked();
  PrilAccTotals() = f.EAccWithAll->isChecked();
  BuhRepSrcFin() = f.SrcFin();
  CouNo = f.Reg();
  return true;
}

// Collects the conditions that hold for both sides of an entry; SideWhere adds those of one side.
// A budget or journal of 0 adds no condition. With budget 2 and journal 4 the text contains
// Prv.BudCode=2 and Prv.ZhoCode=4, joined by AND.
void TGridJO0511802Pril::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  QStringList parts;
  if (!Text.trimmed().isEmpty()) parts << Text;
  parts << SqlDateRangeCond(QStringLiteral("Prv.DateReg"), BuhRepDateBeg(), BuhRepDateEnd());
  if (CurrentBudCode() != 0) parts << QStringLiteral("Prv.BudCode=") + SqlIntLiteral(CurrentBudCode());
  parts << PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  if (PrilZhoCode() != 0) parts << QStringLiteral("Prv.ZhoCode=") + SqlIntLiteral(PrilZhoCode());
  Text = parts.join(QStringLiteral(" AND "));
}

// The conditions use the aliases Prv and Acc, so the text fits a query that joins buhplan as Acc
// on the same side, as PrepareQuery does. In the debit pass the account is tested on Prv.Deb and
// the centre on Prv.CreReg.
QString TGridJO0511802Pril::SideWhere(bool Debit) {
  QString w;
  GetWhere(w);
  QStringList parts{w};
  // The centre is tested on the other side of the entry.
  QString cou;
  CouCondition(QString(), CouNo, nullptr, cou, Debit ? QStringLiteral("Prv.CreReg") : QStringLiteral("Prv.DebReg"));
  if (!cou.isEmpty()) parts << cou;
  if (!BuhRepAcc().isEmpty()) parts << AccOrSubAccCondSql(Debit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre"), BuhRepAcc());
  if (!BuhRepSrcFin().isEmpty()) parts << SrcFinSetCondition(BuhRepSrcFin(), QStringLiteral("Acc.SrcFin"));
  // The COALESCE keeps entries whose account found no plan row in the outer join, and the
  // HasRptDel test keeps the column out of the SQL where the section reports none.
  if (BuhSection() && BuhSection()->HasRptDel()) parts << QStringLiteral("COALESCE(Acc.RptDel,0)=0");
  return QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Works in stages on one table: raw sums with NN NULL, then account rows (2) and correspondents
// (3) from them, then totals and headings based on the rows of NN 2. The order of the statements
// is part of the result.
void TGridJO0511802Pril::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const bool byDay = PrilByDay();
  const QString day = byDay ? QStringLiteral(",DateReg") : QString();
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    accrep::DropQuiet(q.get(), WorkTables());
    const QString path = QStringLiteral(" VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL");
    accrep::Exec(q.get(), {QStringLiteral("CREATE TEMP TABLE ") + kPril +
                           QStringLiteral("(LevelAll SMALLINT NULL,LevelZho SMALLINT NULL,LevelDate SMALLINT NULL,LevelAcc SMALLINT NULL,NN SMALLINT NULL,") +
                           QStringLiteral("Acc") + path + QStringLiteral(",AccCBC VARCHAR(25) NULL,AccCOSGU VARCHAR(3) NULL,Cor") + path +
                           QStringLiteral(",CorCBC VARCHAR(25) NULL,CorCOSGU VARCHAR(3) NULL,ZhoCode INT NULL,DateReg TIMESTAMP(0) NULL,") +
                           QStringLiteral("DebSum NUMERIC(19,4) NULL,CreSum NUMERIC(19,4) NULL)")});
    // Without an account filter an entry is met in both passes. One of 500 with debit 101 and
    // credit 302 gives a row Acc 101, Cor 302, DebSum 500 and a row Acc 302, Cor 101, CreSum 500.
    for (const bool debit : {true, false}) {
      const QString A = debit ? QStringLiteral("Deb") : QStringLiteral("Cre");
      const QString C = debit ? QStringLiteral("Cre") : QStringLiteral("Deb");
      // One arg() call replaces all three %1 marks. The COALESCE makes NULL and empty codes one
      // group, so they do not split an account into two rows.
      const QString triple = QStringLiteral("COALESCE(Prv.%1,''),COALESCE(Prv.%1CBC,''),COALESCE(Prv.%1COSGU,'')");
      const QString keys = triple.arg(A) + QLatin1Char(',') + triple.arg(C) + QStringLiteral(",COALESCE(Prv.ZhoCode,0)");
      accrep::Exec(q.get(), {QStringLiteral("INSERT INTO ") + kPril + QStringLiteral("(Acc,AccCBC,AccCOSGU,Cor,CorCBC,CorCOSGU,ZhoCode,") +
                                 (debit ? QStringLiteral("DebSum") : QStringLiteral("CreSum")) + day + QLatin1Char(')'),
                             QStringLiteral("SELECT ") + keys + QStringLiteral(",SUM(Prv.SumPrv)") + (byDay ? QStringLiteral(",Prv.DateReg") : QString()),
                             QStringLiteral("FROM BUHPROV Prv LEFT OUTER JOIN buhplan Acc ON Acc.Path=Prv.") + A + QStringLiteral(" AND Prv.Plan_Id=Acc.Plan_Id"),
                             SideWhere(debit),
                             QStringLiteral("GROUP BY ") + keys + (byDay ? QStringLiteral(",Prv.DateReg") : QString())});
    }
    // This statement reads the table unfiltered, which is right just while it holds raw rows
    // alone. It joins the two passes: a debit row of 500 and credit rows of 120 and 80 for the
    // same account keys become one row 500 / 200. A side without entries stays NULL.
    QStringList l{QStringLiteral("INSERT INTO ") + kPril + QStringLiteral("(LevelAll,LevelZho,LevelDate,LevelAcc,NN,Acc,AccCBC,AccCOSGU,ZhoCode,DebSum,CreSum") +
                      day + QLatin1Char(')'),
                  QStringLiteral("SELECT 1,1,1,1,2,Acc,AccCBC,AccCOSGU,ZhoCode,SUM(DebSum),SUM(CreSum)") + day + QStringLiteral(" FROM ") + kPril,
                  QStringLiteral("GROUP BY Acc,AccCBC,AccCOSGU,ZhoCode") + day + QLatin1Char(';')};
    // Correspondents are listed when an account was chosen. The rows of NN 2 are in the table by
    // now, hence the test for NN IS NULL; without it their sums would come in as a correspondent
    // with no account.
    if (!BuhRepAcc().isEmpty())
      l << QStringLiteral("INSERT INTO ") + kPril +
               QStringLiteral("(LevelAll,LevelZho,LevelDate,LevelAcc,NN,Acc,AccCBC,AccCOSGU,Cor,CorCBC,CorCOSGU,ZhoCode,DebSum,CreSum") + day + QLatin1Char(')')
        << QStringLiteral("SELECT 1,1,1,1,3,Acc,AccCBC,AccCOSGU,Cor,CorCBC,CorCOSGU,ZhoCode,SUM(DebSum),SUM(CreSum)") + day + QStringLiteral(" FROM ") + kPril +
               QStringLiteral(" WHERE NN IS NULL")
        << QStringLiteral("GROUP BY Acc,AccCBC,AccCOSGU,Cor,CorCBC,CorCOSGU,ZhoCode") + day + QLatin1Char(';');
    // Raw rows go once both kinds have been derived. The totals below read NN 2 alone, so the same
    // money in the correspondent rows is not counted twice.
    l << QStringLiteral("DELETE FROM ") + kPril + QStringLiteral(" WHERE NN IS NULL;");
    const QString ins = QStringLiteral("INSERT INTO ") + kPril + QStringLiteral("(LevelAll,LevelZho,LevelDate,LevelAcc,NN,");
    if (PrilAccTotals())
      l << ins + QStringLiteral("ZhoCode,Acc,DebSum,CreSum") + day + QStringLiteral(") SELECT 1,1,1,2,4,ZhoCode,Acc,SUM(DebSum),SUM(CreSum)") + day +
               QStringLiteral(" FROM ") + kPril + QStringLiteral(" WHERE NN=2 GROUP BY ZhoCode,Acc") + day + QLatin1Char(';');
    // The day's total sorts below its accounts by LevelDate 2, the day's heading above them by
    // LevelDate 0. Headings are copied from the totals, so the two come in pairs.
    if (byDay)
      l << ins + QStringLiteral("ZhoCode,DateReg,DebSum,CreSum) SELECT 1,1,2,1,5,ZhoCode,DateReg,SUM(DebSum),SUM(CreSum) FROM ") + kPril +
               QStringLiteral(" WHERE NN=2 GROUP BY ZhoCode,DateReg;")
        << ins + QStringLiteral("ZhoCode,DateReg) SELECT 1,1,0,1,1,ZhoCode,DateReg FROM ") + kPril + QStringLiteral(" WHERE NN=5;");
    // With one journal chosen its total would equal the grand total, so journal totals and
    // headings are written when none is chosen.
    if (PrilZhoCode() == 0)
      l << ins + QStringLiteral("ZhoCode,DebSum,CreSum) SELECT 1,2,1,1,6,ZhoCode,SUM(DebSum),SUM(CreSum) FROM ") + kPril +
               QStringLiteral(" WHERE NN=2 GROUP BY ZhoCode;")
        << ins + QStringLiteral("ZhoCode) SELECT 1,1,1,1,0,ZhoCode FROM ") + kPril + QStringLiteral(" WHERE NN=6;");
    // An aggregate without GROUP BY yields one row even from no input, so the grand total appears
    // in an empty report too, with NULL sums.
    l << ins + QStringLiteral("DebSum,CreSum) SELECT 2,1,1,1,7,SUM(DebSum),SUM(CreSum) FROM ") + kPril + QStringLiteral(" WHERE NN=2");
    accrep::Exec(q.get(), l);
    PrepareAndOpenQuery();
  });
}

// Replaces the text the base class built. For account 101 the rows of LevelAcc 1 come first, each
// followed by its correspondents, because Cor is NULL on the account row and sorts first; the
// account's total with LevelAcc 2 closes the group.
void TGridJO0511802Pril::BuildQuery() {
  TGridPrint::BuildQuery();
  const QString join = BuhZhoRef() ? BuhZhoRef()->GetJoin(QStringLiteral("Zho"), QStringLiteral("Tmp.ZhoCode"))
                                   : QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Tmp.ZhoCode");
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.LevelAll,Tmp.LevelZho,Tmp.LevelDate,Tmp.LevelAcc,Tmp.NN,"), QStringLiteral("Tmp.DateReg,"),
                         QStringLiteral("Tmp.Acc,Tmp.AccCBC,Tmp.AccCOSGU,"), QStringLiteral("Tmp.Cor,Tmp.CorCBC,Tmp.CorCOSGU,"),
                         QStringLiteral("Tmp.ZhoCode,Tmp.DebSum,Tmp.CreSum,"), QStringLiteral("Zho.Shifr ZhoShifr"), QStringLiteral("FROM ") + kPril + QStringLiteral(" Tmp"),
                         join, QStringLiteral("ORDER BY Tmp.LevelAll,"), QStringLiteral("ZhoShifr,Tmp.ZhoCode,LevelZho,"),
                         QStringLiteral("Tmp.DateReg,Tmp.LevelDate,"), QStringLiteral("Tmp.Acc NULLS FIRST,Tmp.LevelAcc,Tmp.AccCBC NULLS FIRST,Tmp.AccCOSGU NULLS FIRST,"),
                         QStringLiteral("Tmp.Cor NULLS FIRST,Tmp.CorCBC,Tmp.CorCOSGU")});
}

// GridDblClick tells the sides apart by the first letter of the caption, Д or К, so these two
// captions cannot be reworded freely.
void TGridJO0511802Pril::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер счета;Acc;15") << QStringLiteral("Дебет;DebSum;10") << QStringLiteral("Кредит;CreSum;10");
}

void TGridJO0511802Pril::RebuildColumns() {
  TGridPrint::RebuildColumns();
  SetWrappedHeader(Grid, 0);
}

void TGridJO0511802Pril::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Приложение к журналу операций");
  if (!PrilZhoShifr().isEmpty()) t += QLatin1Char(' ') + PrilZhoShifr();
  t += QLatin1Char(' ') + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

// The const_cast is there because GetDataSet is not const. A closed or empty set gives empty text.
// The indent grows with the depth of the row, from the journal down to the correspondent.
QString TGridJO0511802Pril::AccText() const {
  TDataSet* ds = const_cast<TGridJO0511802Pril*>(this)->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  const auto s = [ds](const char* Name) { return ds->FieldByName(QLatin1String(Name))->AsString().trimmed(); };
  const QString zho = ZhoNumCaption() + QLatin1Char(' ') + s("ZhoShifr");
  switch (ds->FieldByName(QStringLiteral("NN"))->AsInteger()) {
    case 0: return zho;
    case 1: return QStringLiteral("  ") + DayText(ds->FieldByName(QStringLiteral("DateReg")));
    case 2: return QStringLiteral("      ") + FullAccountTextByPath(s("Acc"), s("AccCBC"), s("AccCOSGU"));
    case 3: return QStringLiteral("        ") + FullAccountText(s("CorCBC"), s("Cor"), s("CorCOSGU"));
    case 4: return QStringLiteral("    Итого по ") + s("Acc");
    case 5: return QStringLiteral("  Итого за ") + DayText(ds->FieldByName(QStringLiteral("DateReg")));
    case 6: return QStringLiteral("Итого по ") + zho;
    case 7: return QStringLiteral("ВСЕГО");
  }
  return {};
}

void TGridJO0511802Pril::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* acc = DataSet->FindField(QStringLiteral("Acc")))
    acc->OnGetText = [this](TField&, QString& Text, bool) { Text = AccText(); };
}

void TGridJO0511802Pril::GridDblClick() {
  TGridPrint::GridDblClick();
  TDataSet* ds = GetDataSet();
  const QString title = accrep::SelectedCaption(Grid, ds);
  const bool debit = title.startsWith(QStringLiteral("Д"));
  if (!debit && !title.startsWith(QStringLiteral("К"))) return;
  const int nn = ds->FieldByName(QStringLiteral("NN"))->AsInteger();
  TField* sum = ds->FieldByName(debit ? QStringLiteral("DebSum") : QStringLiteral("CreSum"));
  // Journal headings and the grand total open nothing; day headings (NN 1) have no sums and stop
  // at the NULL test.
  if (nn == 0 || nn == 7 || sum->IsNull() || sum->AsCurrency().IsZero()) return;
  const auto s = [ds](const char* Name) { return ds->FieldByName(QLatin1String(Name))->AsString().trimmed(); };
  TGridProvDblClick drill(this);
  if (PrilByDay() && !ds->FieldByName(QStringLiteral("DateReg"))->IsNull()) {
    const TDateTime d(ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime().DayNumber());
    drill.DateFrom = d;
    drill.DateTo = d;
  } else {
    drill.DateFrom = BuhRepDateBeg();
    drill.DateTo = BuhRepDateEnd();
  }
  // The report tests the centre on the other side of the entry; the list's own centre test
  // (either side) is left off so that it shows exactly the entries counted.
  if (TGridProvBySum* list = drill.ProvList())
    if (list->FltHeadCou) list->FltHeadCou->SetIsOn(false);
  QString cou;
  CouCondition(QString(), CouNo, nullptr, cou, debit ? QStringLiteral("Prv.CreReg") : QStringLiteral("Prv.DebReg"));
  if (!cou.isEmpty()) accrep::AddCond(&drill, cou);
  drill.ZhoCode = ds->FieldByName(QStringLiteral("ZhoCode"))->AsInteger();
  // Entries without a journal were counted under 0.
  if (drill.ZhoCode == 0 && !ds->FieldByName(QStringLiteral("ZhoCode"))->IsNull()) accrep::AddCond(&drill, QStringLiteral("COALESCE(Prv.ZhoCode,0)=0"));
  const QString acc = s("Acc");
  // Day and journal totals carry no account of their own and fall back to the account of the
  // filter.
  const QString accValue = acc.isEmpty() ? accrep::AccountsValue(BuhRepAcc()) : acc;
  const QString cor = s("Cor");
  const QSet<int> src(BuhRepSrcFin().begin(), BuhRepSrcFin().end());
  const bool accRow = nn == 2 || nn == 3;
  (debit ? drill.DebAccounts : drill.CreAccounts) = accValue;
  (debit ? drill.CreAccounts : drill.DebAccounts) = cor;
  (debit ? drill.DebSrcFins : drill.CreSrcFins) = src;
  // A row of an account or a correspondent stands for its own CBC and COSGU, an empty one
  // for the entries without.
  if (accRow) {
    accrep::SetCbcCond(&drill, debit, s("AccCBC"));
    if (debit) drill.SetDebCosgu(s("AccCOSGU"));
    else drill.SetCreCosgu(s("AccCOSGU"));
  }
  // The correspondent is the opposite side of the entry, hence !debit: for a debit figure its CBC
  // and COSGU are tested on the credit side.
  if (nn == 3) {
    accrep::SetCbcCond(&drill, !debit, s("CorCBC"));
    if (debit) drill.SetCreCosgu(s("CorCOSGU"));
    else drill.SetDebCosgu(s("CorCOSGU"));
  }
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}
