/*
 * Builds the turnover statement: opening saldo, debit and credit turnovers and closing saldo, cut
 * by document, day, correspondent, INN or accounting entry. PrepareQuery drives it: Build copies
 * the period's documents to a work table, finds their types, creates a report table with a column
 * for each type, fills and totals it, and then qSelect reads the report and the work tables are
 * dropped. The column "no" fixes each row's role and place, so most steps select rows by it.
 * FBuiltCut remembers the cut of the rows on screen, and a double click uses it to turn a cell
 * back into the lists of documents behind it.
 */
#include "GridSFSO.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Currency.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormViewDoc.h"
#include "GridPay.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <limits>

namespace {

// The three work tables: the documents of the period, the rows of the statement, and the
// accounting entries, which only the cut by entries needs. They are temporary, so the queries that
// fill and read them must share one session.
const QString kFltDoc = QStringLiteral("tmp_FltDoc");
const QString kReport = QStringLiteral("tmp_report");
const QString kPrv = QStringLiteral("tmp_Prv");

QString Num(int N) { return QString::number(N); }

// The amount of a document as the statement counts it.
const QString kAmount = QStringLiteral("COALESCE(ROUND(SumPrc,2),0)");

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// A missing field and a null both read as 0. Callers lean on this: the cut by documents has no
// IsDoc column, and its rows count as IsDoc 0. Where null and 0 must differ, IsNullField is asked
// as well.
int IntOf(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool IsNullField(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet->FindField(QLatin1String(Name));
  return !f || f->IsNull();
}

QString TextOf(TDataSet* DataSet, const char* Name) {
  TField* f = DataSet->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// True only for a filter that is switched on, has a value and has it true; a missing filter counts
// as false.
bool BoolOn(const TFltBoolean* F) { return F && F->GetIsOn() && !F->IsNull && F->Value; }

}  // namespace

// Makes the list of invoices for a double click. While it is unset, MakeDrillLists opens no
// invoice list; the list it returns is owned by the caller.
std::function<TFormDataSet*()> NewStatementBillListHook;

TGridSFSO::TGridSFSO(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()), QTmp2(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridSFSO"));
  DesignCaption = QStringLiteral("Сальдо-оборотная ведомость");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  for (TAmbQuery* q : {QTmp.get(), QTmp2.get()}) {
    q->SetDatabaseName(qSelect->DatabaseName());
    q->SetParamCheck(false);
  }
  // Both tables are asked once, when the window is made. The answers decide whether the report
  // gets an EmpName column and which updates fill it.
  FBillHasEmp = ColumnExists(qSelect->DatabaseName(), QStringLiteral("bill"), QStringLiteral("EmpCode"));
  FPayHasEmp = ColumnExists(qSelect->DatabaseName(), QStringLiteral("pay"), QStringLiteral("EmpCode"));
  SetRebuildColumns(true);
  AskFilter = true;
  SetActions(MakeActionSet({actFilter, actSort}));
  // Only the filter and sort act; viewing is the right to open the window at all.
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  SetAutoWidth(true);
  SetAutoSave(true);

  TDBFlt* flt = EnsureDBFlt(this);
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("DataReg"));
  // The dates do not go into the SQL through the filter. Period, OpeningSaldo and the title read
  // the two bounds directly, so both ends are switched on from the start.
  FltDateReg->ToSQL = false;
  FltDateReg->CanInvert = false;
  FltDateReg->SetMinOn(true);
  FltDateReg->SetMaxOn(true);
  FltBil = AddFilterGroup(flt, QStringLiteral("Счета"), QStringLiteral("FltBil"));
  FltBilFlgDir = AddBilDirBitsFilter(flt, FltBil, QStringLiteral("Bil.FlgDir"));
  FltBilCodeType = AddBilCodeTypeFilter(flt, FltBil, QStringLiteral("Bil.CodeType"));
  FltBilPlace = AddBilPlaceFilter(flt, FltBil, QStringLiteral("Bil.Place"));
  FltPay = AddFilterGroup(flt, QStringLiteral("Платежи"), QStringLiteral("FltPay"));
  FltPayFlgDir = AddPayDirBitsFilter(flt, FltPay, QStringLiteral("Pay.FlgDir"));
  FltPayCodeType = AddPayCodeTypeFilter(flt, FltPay, QStringLiteral("Pay.CodeType"));
  FltPayPlace = AddPayPlaceFilter(flt, FltPay, QStringLiteral("Pay.Place"));
  FltCodePay = AddBilPayerFilter(flt, QString());
  FltCodePay->SetTitle(QStringLiteral("Корреспондент"));
  FltDetailTypeDoc = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                              QStringLiteral("Аналитика"), QStringLiteral("FltDetailTypeDoc"), at()));
  FltDetailTypeDoc->Value = true;
  FltDetailTypeDoc->IsNull = false;
  FltDetailTypeDoc->SetIsOn(true);
  FltDetail = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QString(), QString(),
                                                           QStringLiteral("Разрез"), QStringLiteral("FltDetail"), at()));
  // The number after each "=" is what Cut() reads back, so a new entry here also needs a case
  // there, or it falls back to the cut by correspondents.
  FltDetail->SetStrings({QStringLiteral("По документам=0"), QStringLiteral("По дням=1"), QStringLiteral("По корреспондентам=2"),
                         QStringLiteral("По корреспондентам и документам=3"), QStringLiteral("По корреспондентам и проводкам=5"),
                         QStringLiteral("По ИНН=7")});
  FltDetail->Value = Variant(std::int64_t(cutCorr));
  FltDetail->SetIsOn(true);
  // The filter by source of finance is made only for a section that has such sources, and
  // DocCondition tests the pointer before using it.
  if (TBilCustomSection* s = BilSectionOrNull(); s && s->HasPaySrcFin())
    FltSrcFin = AddSrcFinFilter(flt, nullptr, at(), QStringLiteral("COALESCE(SrcFin,0)"));
  FltCou = AddCouFilter(flt, QStringLiteral("Reg"));
  FltCouDetail = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                          QStringLiteral("Расшифровка по ЦОУ"), QStringLiteral("FltCouDetail"), at()));
  FltCouDetail->CanInvert = false;
  // The breakdown by centre can be edited only as far as the centre filter itself can, and not at
  // all when there is no centre filter.
  if (FltCou) FltCouDetail->SetUsrEdit(FltCou->UsrEdit);
  else FltCouDetail->SetUsrEdit(false);
  // The statement writes its own SQL: no field reaches the list query.
  for (int i = 0; i < flt->GetFieldCount(); ++i) flt->GetField(i)->ToSQL = false;
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  // The centre is stored as a number but shown as text, so it is set to the left.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "Reg")) Alignment = taLeftJustify;
  };
  CollectActions();
  resize(1100, 560);
}

TGridSFSO::~TGridSFSO() = default;

QStringList TGridSFSO::WorkTables() { return {kReport, kPrv, kFltDoc}; }

// The directions are preset only when the window has just been created, so a later call leaves the
// user's choice alone. The workplaces are taken from the section on each call, and without a
// section they are set to an empty text.
void TGridSFSO::ApplySectionFilters(bool Created) {
  TBilCustomSection* s = BilSectionOrNull();
  if (Created) {
    const int dir = s && s->FlgDirBill == 1 ? 1 : 0;
    for (TFltBits* f : {FltBilFlgDir, FltPayFlgDir}) {
      f->SetItemChecked(0, dir == 0);
      f->SetItemChecked(1, dir == 1);
    }
  }
  FltBilPlace->SetPlaces(s ? s->FltPlaceBill : QString());
  FltPayPlace->SetPlaces(s ? s->FltPlacePay : QString());
}

bool TGridSFSO::DirectionChecked(int Side, bool IsBill) const {
  return (IsBill ? FltBilFlgDir : FltPayFlgDir)->GetItemByCode(Side).Checked;
}

// A kind with neither direction checked is left out altogether. Callers test this before
// DocCondition, which given no direction adds no condition on it and would let both through.
bool TGridSFSO::KindUsed(bool IsBill) const { return DirectionChecked(0, IsBill) || DirectionChecked(1, IsBill); }

// An unreadable or unknown value gives the cut by correspondents, so the rest of the code only
// meets the six cuts. This is the cut chosen in the filter; the rows on screen may still be of
// FBuiltCut.
int TGridSFSO::Cut() const {
  bool ok = false;
  const int v = int(FltDetail->Value.ToString().toInt(&ok));
  switch (ok ? v : cutCorr) {
    case cutDocs: return cutDocs;
    case cutDays: return cutDays;
    case cutCorrDocs: return cutCorrDocs;
    case cutCorrEntries: return cutCorrEntries;
    case cutInn: return cutInn;
    default: return cutCorr;
  }
}

bool TGridSFSO::Analytics() const { return BoolOn(FltDetailTypeDoc); }

bool TGridSFSO::CouBreakdown() const { return BoolOn(FltCouDetail); }

TDateTime TGridSFSO::DateBeg() const { return TDateTime(FltDateReg->MinValue()); }

TDateTime TGridSFSO::DateEnd() const { return TDateTime(FltDateReg->MaxValue()); }

// Gives one end of the period at a time as a half-open range: for March that is from 1 March
// inclusive to 1 April exclusive. OpeningSaldo takes everything before the same lower bound, so a
// document falls either into the opening saldo or into the turnovers, not both.
QString TGridSFSO::Period(bool Lower) const {
  // A document on the last day counts whatever its time of day.
  if (Lower) return QStringLiteral("datereg>=") + SqlDateLiteral(DateBeg());
  return QStringLiteral("datereg<") + SqlDayAfterLiteral(DateEnd());
}

// The condition shared by the turnovers, the opening saldo and the drill-down, without the period.
// The caller's query must call the table Bil for invoices or Pay for payments. It is not a pure
// function: it rewrites the column names inside the correspondent and finance filters on each
// call, so their names are those of the last call.
QString TGridSFSO::DocCondition(bool Dir0, bool Dir1, bool IsBill) {
  const QString a = IsBill ? QStringLiteral("Bil.") : QStringLiteral("Pay.");
  QString w;
  TFltWrpPlace* place = IsBill ? FltBilPlace : FltPayPlace;
  // The workplace's fixed condition applies even when the user has switched that filter off; the
  // chosen places are added to it.
  AppendAndCond(w, place->GetFixSQLText());
  if (place->GetIsOn()) AppendAndCond(w, place->GetSql());
  // The correspondent stands on different sides: the payer for direction 0, the receiver for
  // direction 1. The filter is therefore pointed at the right pair of columns and its SQL taken
  // once per direction, inside that direction's branch.
  const auto part = [this, &a](int Dir) {
    QString p = a + QStringLiteral("FlgDir=") + Num(Dir);
    if (FltCodePay->GetIsOn()) {
      FltCodePay->FieldName = a + (Dir == 0 ? QStringLiteral("CodePay") : QStringLiteral("CodeRec"));
      FltCodePay->FldSprNum = a + (Dir == 0 ? QStringLiteral("SprPay") : QStringLiteral("SprRec"));
      AppendAndCond(p, FltCodePay->GetSql());
    }
    return p;
  };
  // The outer parentheses keep the OR together; without them the conditions joined by AND before
  // and after it would bind to one direction only.
  if (Dir0 && Dir1) AppendAndCond(w, QStringLiteral("((") + part(0) + QStringLiteral(") OR (") + part(1) + QStringLiteral("))"));
  else if (Dir0) AppendAndCond(w, part(0));
  else if (Dir1) AppendAndCond(w, part(1));
  TFltSelect* type = IsBill ? FltBilCodeType : FltPayCodeType;
  if (type->GetIsOn()) AppendAndCond(w, type->GetSql());
  if (CurrentBudCode() != 0) AppendAndCond(w, a + QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode()));
  if (FltSrcFin && FltSrcFin->GetIsOn()) {
    FltSrcFin->FieldName = QStringLiteral("COALESCE(") + a + QStringLiteral("SrcFin,0)");
    AppendAndCond(w, FltSrcFin->GetSql());
  }
  QString cou;
  // A document without a centre is compared as centre 0, so a null does not make the condition
  // unknown.
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("COALESCE(") + a + QStringLiteral("Reg,0)"));
  AppendAndCond(w, cou);
  return w;
}

// The cut by INN is refused unless the correspondent filter is on and its dictionary number is 0
// or 1, because FillDocuments finds an INN only for dictionary 1.
bool TGridSFSO::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  if (Cut() == cutInn && (!FltCodePay->GetIsOn() || (FltCodePay->SprNum() != 1 && FltCodePay->SprNum() != 0))) {
    ShowMessage(QStringLiteral("По данному разрезу можно выбирать только Юр.лица"));
    return false;
  }
  // These filters are switched on again whatever the user did. Analytics() takes a switched-off
  // filter as false, so keeping it on leaves the choice to its value alone. The cut and the types
  // change the set of columns, hence the rebuild.
  FltDateReg->SetIsOn(true);
  FltDetailTypeDoc->SetIsOn(true);
  FltDetail->SetIsOn(true);
  SetRebuildColumns(true);
  return true;
}

// Copies the documents of the period and turns each into a side of the statement: FlgDir in the
// work table is 0 for debit and 1 for credit, no longer the document's own direction. An invoice
// of 1000 and a payment of 400, both of direction 0, become a debit of 1000 and a credit of 400,
// so the correspondent owes 600.
void TGridSFSO::FillDocuments(TAmbQuery* Q) {
  // The table and every pass that fills it go to the server at once.
  QStringList sql{QStringLiteral("CREATE TEMP TABLE ") + kFltDoc +
                  QStringLiteral(" (Code INT NULL, KeyGroup INT NULL, IsBill SMALLINT NULL, numreg VARCHAR(10) NULL, datereg TIMESTAMP(0) NULL,"
                                 " sumdoc NUMERIC(19,4) NULL, CodePay INT NULL, SprPay SMALLINT NULL, CodeType INT NULL, Reg SMALLINT NULL,"
                                 " INN VARCHAR(20) NULL, FlgDir SMALLINT NULL);")};
  // The cuts that never show a document take the documents summed by everything they tell apart:
  // type only for the analytic columns, centre only for its breakdown.
  const int cut = Cut();
  const bool grouped = cut == cutCorr || cut == cutInn || cut == cutDays;
  for (const bool bill : {true, false}) {
    if (!KindUsed(bill)) continue;
    const QString cond = DocCondition(DirectionChecked(0, bill), DirectionChecked(1, bill), bill);
    // The two kinds run opposite ways: an invoice keeps its direction as the side, a payment takes
    // the other one. A null direction counts as 0 here.
    const QString side = bill ? QStringLiteral("COALESCE(FlgDir,0)") : QStringLiteral("1-COALESCE(FlgDir,0)");
    const QString corr = QStringLiteral("CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END,CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END");
    const QString where = QStringLiteral(" WHERE ") + Period(true) + QStringLiteral(" AND ") + Period(false) + (cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond);
    const QString from = bill ? QStringLiteral(" FROM bill Bil") : QStringLiteral(" FROM pay Pay");
    if (grouped) {
      // What the cut does not tell apart is written as a typed null, so the column list stays the
      // same for all three grouped cuts. The grouped rows also have no Code and no KeyGroup, so
      // nothing that matches by document may run after them.
      const QString day = cut == cutDays ? QStringLiteral("datereg") : QStringLiteral("NULL::timestamp");
      const QString type = Analytics() ? QStringLiteral("CodeType") : QStringLiteral("NULL::int");
      const QString reg = CouBreakdown() ? QStringLiteral("Reg") : QStringLiteral("NULL::smallint");
      // Only what varies is grouped: a constant key costs the hashing of every document.
      QStringList keys{side, corr};
      // The prefix "NULL::" marks the constants made just above; the day, type and centre join the
      // keys only when they are real columns.
      for (const QString& k : {day, type, reg})
        if (!k.startsWith(QLatin1String("NULL::"))) keys << k;
      // Each amount is rounded before the sum, as it is in the cuts that show single documents, so
      // all cuts agree. Two amounts of 10.004 give 20.00 this way; rounded after the sum they
      // would give 20.01.
      sql << QStringLiteral("INSERT INTO ") + kFltDoc + QStringLiteral(" (IsBill,datereg,sumdoc,CodeType,FlgDir,CodePay,SprPay,Reg) SELECT ") +
                 (bill ? QStringLiteral("1,") : QStringLiteral("0,")) + day + QStringLiteral(",SUM(") + kAmount + QStringLiteral("),") + type + QLatin1Char(',') +
                 side + QLatin1Char(',') + corr + QLatin1Char(',') + reg + from + where + QStringLiteral(" GROUP BY ") + keys.join(QLatin1Char(',')) + QLatin1Char(';');
      continue;
    }
    // One row per document. Code holds the invoice's key or the payment's key, so it identifies a
    // document only together with IsBill. KeyGroup is 0 for invoices and leads a payment to its
    // bank or cash document in EntryRows. The number is cut to the column's 10 characters.
    sql << QStringLiteral("INSERT INTO ") + kFltDoc + QStringLiteral(" (Code,KeyGroup,IsBill,numreg,datereg,sumdoc,CodeType,FlgDir,CodePay,SprPay,Reg) ") +
               (bill ? QStringLiteral("SELECT keybill,0,1,") : QStringLiteral("SELECT keypay,KeyGroup,0,")) + QStringLiteral("left(numreg,10),datereg,") + kAmount +
               QStringLiteral(",CodeType,") + side + QLatin1Char(',') + corr + QStringLiteral(",Reg") + from + where + QLatin1Char(';');
  }
  // INNs are filled in after the grouping by correspondent; firms that share one are merged later,
  // when Build and Turnovers group by it. Correspondents outside dictionary 1 keep a null, because
  // their codes belong to another list and could coincide with a firm's.
  if (cut == cutInn)
    sql << QStringLiteral("UPDATE ") + kFltDoc + QStringLiteral(" Dst SET INN=left(Frm.INN,20) FROM Firm Frm WHERE Frm.Code=Dst.CodePay AND Dst.SprPay=1;");
  RunQueryLines(Q, false, sql);
}

// Collects the analytic columns of the statement. It reads the documents, so it runs after
// FillDocuments, and CreateReport needs its result to declare the columns. Without analytics the
// list is left empty and the report has only the turnover columns.
void TGridSFSO::FillTypes() {
  FTypes.clear();
  if (!Analytics()) return;
  // The period's types of each side with their codes' ciphers, in one statement.
  RunQueryLines(QTmp2.get(), true,
                {QStringLiteral("SELECT T.FlgDir,T.CodeType,"
                                // Column names stay plain ASCII; a negative code cannot stand in a name as it is.
                                "CASE T.FlgDir WHEN 0 THEN 'Db' ELSE 'Cr' END||CASE WHEN T.CodeType<0 THEN 'm'||(-T.CodeType)::text ELSE T.CodeType::text END,"
                                "left(CASE T.FlgDir WHEN 0 THEN 'Дб ' ELSE 'Кр ' END||COALESCE(btrim(left(Ref.Shifr,8)),''),70)"),
                 QStringLiteral("FROM (SELECT DISTINCT COALESCE(CodeType,0) CodeType,FlgDir FROM ") + kFltDoc +
                     QStringLiteral(") T LEFT JOIN reference Ref ON Ref.Code=T.CodeType"),
                 QStringLiteral("ORDER BY T.FlgDir,left(Ref.Shifr,8) NULLS FIRST,T.CodeType")});
  // The names become SQL columns: type 12 on the debit side is db12, type -3 on the credit side is
  // crm3. Lower case matches what PostgreSQL makes of an unquoted name and what SetupFields
  // compares with.
  for (QTmp2->First(); !QTmp2->Eof(); QTmp2->Next()) {
    TTypeColumn c;
    c.Side = QTmp2->Fields(0)->AsInteger() == 0 ? 0 : 1;
    c.CodeType = QTmp2->Fields(1)->AsInteger();
    c.Name = QTmp2->Fields(2)->AsString().toLower();
    // Code 0 also stands for documents without a type and is labelled with the side alone; other
    // types add their cipher.
    c.Label = c.CodeType == 0 ? (c.Side == 0 ? QStringLiteral("Дб") : QStringLiteral("Кр")) : QTmp2->Fields(3)->AsString().trimmed();
    FTypes << c;
  }
  QTmp2->Close();
}

// Declares the report for the chosen cut; the steps after it write only columns that exist for
// that cut. The values of "no" order the rows: 0 is an opening saldo row, 1 the statement's own
// rows, 2 the total, 3 a closing saldo row, and CouRows adds its own numbers. The cuts by
// documents and by days have no DbBeg and CrBeg.
void TGridSFSO::CreateReport(TAmbQuery* Q) {
  const int cut = Cut();
  // PostgreSQL does not accept VARCHAR(0), so the account width is at least 1.
  const QString acc = QStringLiteral("VARCHAR(") + Num(qMax(AccPathSize(), 1)) + QStringLiteral(") NULL");
  QString cols = QStringLiteral("no INT NULL, Reg INT NULL, INN VARCHAR(20) NULL, InnName VARCHAR(255) NULL");
  switch (cut) {
    case cutDocs: cols += QStringLiteral(", Code INT NULL, IsBill SMALLINT NULL, NumDoc VARCHAR(10) NULL, DateDoc TIMESTAMP(0) NULL"); break;
    case cutDays: cols += QStringLiteral(", DateDoc TIMESTAMP(0) NULL"); break;
    case cutCorrDocs:
      cols += QStringLiteral(", CodePay INT NULL, SprPay SMALLINT NULL, Code INT NULL, IsBill SMALLINT NULL, NumDoc VARCHAR(10) NULL,"
                             " DateDoc TIMESTAMP(0) NULL, IsDoc SMALLINT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL");
      break;
    case cutCorrEntries:
      cols += QStringLiteral(", CodePay INT NULL, SprPay SMALLINT NULL, Deb ") + acc + QStringLiteral(", Cre ") + acc +
              QStringLiteral(", IsBill SMALLINT NULL, IsDoc SMALLINT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL");
      break;
    default: cols += QStringLiteral(", CodePay INT NULL, SprPay SMALLINT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL"); break;
  }
  // Each side's type columns come before its turnover, in the order FillTypes found them.
  for (int side = 0; side < 2; ++side) {
    for (const TTypeColumn& c : FTypes)
      if (c.Side == side) cols += QStringLiteral(", ") + c.Name + QStringLiteral(" NUMERIC(19,4) NULL");
    cols += side == 0 ? QStringLiteral(", DbObor NUMERIC(19,4) NULL") : QStringLiteral(", CrObor NUMERIC(19,4) NULL");
  }
  cols += QStringLiteral(", DbEnd NUMERIC(19,4) NULL, CrEnd NUMERIC(19,4) NULL");
  // The column for the person is made only here, so whatever fills it has to test the same flag.
  if (cut == cutCorrDocs && FBillHasEmp) cols += QStringLiteral(", EmpName VARCHAR(70) NULL");
  RunQueryLines(Q, false, {QStringLiteral("CREATE TEMP TABLE ") + kReport + QStringLiteral(" (") + cols + QStringLiteral(")")});
}

// Fills row 2 with the sums of the given columns over all other rows, leaving out its own old
// value. Row 2 must already exist, and rows that repeat amounts, such as documents under a
// correspondent or the breakdown by centre, must not yet, or they would be counted twice.
QString TGridSFSO::TotalSql(const QStringList& Columns) {
  QStringList sets, sums;
  for (const QString& c : Columns) {
    sets << c + QStringLiteral("=S.") + c;
    sums << QStringLiteral("SUM(") + c + QStringLiteral(") ") + c;
  }
  return QStringLiteral("UPDATE ") + kReport + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" FROM (SELECT ") +
         sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kReport + QStringLiteral(" WHERE no<>2) S WHERE R.no=2;");
}

void TGridSFSO::Total(TAmbQuery* Q, const QStringList& Columns) { RunQueryLines(Q, false, {TotalSql(Columns)}); }

// Sets the opening saldo of the rows numbered RowNo. Key chooses how documents are gathered:
// "inn", "reg", or anything else for correspondents. Keys that have an old saldo but no row yet,
// such as a correspondent without documents in this period, get a row of their own.
void TGridSFSO::OpeningSaldo(TAmbQuery* Q, const QString& Key, int RowNo) {
  const bool byInn = Key == QLatin1String("inn"), byReg = Key == QLatin1String("reg");
  const QString keyCols = byInn ? QStringLiteral("INN") : byReg ? QStringLiteral("Reg") : QStringLiteral("SprPay,CodePay");
  // One pass per kind: invoices issued and payments made raise the saldo, the others lower it.
  QStringList parts;
  for (const bool bill : {true, false}) {
    if (!KindUsed(bill)) continue;
    const QString a = bill ? QStringLiteral("Bil.") : QStringLiteral("Pay.");
    const QString cond = DocCondition(DirectionChecked(0, bill), DirectionChecked(1, bill), bill);
    const QString x = QStringLiteral("ROUND(") + a + QStringLiteral("SumPrc,2)");
    // Signed so that a positive sum is a debt to us. Earlier invoices of 1000 and payments of
    // 1300, both of direction 0, give -300, which becomes an opening credit of 300 with an empty
    // debit.
    const QString sum = QStringLiteral("SUM(CASE ") + a + QStringLiteral("FlgDir WHEN 0 THEN ") + (bill ? QString() : QStringLiteral("-")) + x +
                        QStringLiteral(" WHEN 1 THEN ") + (bill ? QStringLiteral("-") : QString()) + x + QStringLiteral(" END)");
    const auto side = [&a](const char* Pay, const char* Rec) {
      return QStringLiteral("CASE ") + a + QStringLiteral("FlgDir WHEN 0 THEN ") + a + QLatin1String(Pay) + QStringLiteral(" ELSE ") + a + QLatin1String(Rec) +
             QStringLiteral(" END");
    };
    QString key, from = bill ? QStringLiteral("bill Bil") : QStringLiteral("pay Pay");
    if (byInn) {
      // Only a legal entity has an INN; other correspondents' documents go to the empty one, as their turnovers do.
      key = QStringLiteral("COALESCE(Frm.INN,'')");
      // The dictionary test sits in the join and not in the WHERE, so documents of other
      // correspondents stay in the sum with an empty INN instead of dropping out.
      from += QStringLiteral(" LEFT JOIN Firm Frm ON Frm.Code=") + side("CodePay", "CodeRec") + QStringLiteral(" AND ") + side("SprPay", "SprRec") +
              QStringLiteral("=1");
    } else if (byReg) {
      key = a + QStringLiteral("Reg");
    } else {
      key = side("SprPay", "SprRec") + QLatin1Char(',') + side("CodePay", "CodeRec");
    }
    // Strictly before the first day, which meets the lower bound of Period without a gap or an
    // overlap.
    QString where = a + QStringLiteral("datereg<") + SqlDateLiteral(DateBeg());
    AppendAndCond(where, cond);
    // Documents without a centre have no row in the breakdown, so they are left out of its saldo
    // too.
    if (byReg) AppendAndCond(where, QStringLiteral("COALESCE(") + a + QStringLiteral("Reg,0)<>0"));
    parts << QStringLiteral("SELECT ") + key + QLatin1Char(',') + sum + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + where + QStringLiteral(" GROUP BY ") +
                 key;
  }
  // With both kinds left out there would be nothing inside the WITH clause and the SQL would be
  // invalid; the opening saldo simply stays empty.
  if (parts.isEmpty()) return;
  // The kinds' sums by key, each split by its sign, fill the rows of their keys; a key of no
  // row gets a row of its own. One statement and no work table: the saldo is needed once.
  const QString match = byInn ? QStringLiteral("COALESCE(R.INN,'')=COALESCE(S.INN,'')")
                        : byReg ? QStringLiteral("R.Reg=S.Reg")
                                : QStringLiteral("R.SprPay=S.SprPay AND R.CodePay=S.CodePay");
  // The parts of one PostgreSQL statement do not see each other's changes in the table, so the
  // update hands over the keys it matched through RETURNING. U takes the alias R in the last part,
  // which lets the same match condition serve both the update and the search for keys without a
  // row.
  RunQueryLines(Q, false,
                {QStringLiteral("WITH K(") + keyCols + QStringLiteral(",dbsum) AS (") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral("),"),
                 QStringLiteral("S AS (SELECT ") + keyCols + QStringLiteral(",CASE WHEN COALESCE(SUM(dbsum),0)>=0 THEN SUM(dbsum) END dbsum,"
                                                               "CASE WHEN COALESCE(SUM(dbsum),0)<0 THEN -SUM(dbsum) END crsum FROM K GROUP BY ") +
                     keyCols + QStringLiteral("),"),
                 QStringLiteral("U AS (UPDATE ") + kReport + QStringLiteral(" R SET DbBeg=S.dbsum, CrBeg=S.crsum FROM S WHERE ") + match + QStringLiteral(" AND R.no=") +
                     Num(RowNo) + QStringLiteral(" RETURNING R.") + (byInn ? QStringLiteral("INN") : byReg ? QStringLiteral("Reg") : QStringLiteral("SprPay,R.CodePay")) +
                     QLatin1Char(')'),
                 QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (DbBeg,CrBeg,no,") + keyCols + QStringLiteral(") SELECT dbsum,crsum,") + Num(RowNo) +
                     QLatin1Char(',') + (byInn ? QStringLiteral("COALESCE(INN,'')") : keyCols) + QStringLiteral(" FROM S WHERE NOT EXISTS (SELECT 1 FROM U R WHERE ") +
                     match + QStringLiteral(")")});
}

// Appends names and expressions in step, so the same index in both lists is one column. The
// turnover is last, and Turnovers relies on that to leave it out of the type totals. A sum whose
// filter finds no documents is null, so such a cell stays empty and does not show zero.
void TGridSFSO::SideSums(int Side, QStringList& Names, QStringList& Sums) const {
  // A side's analytic columns, then its turnover, summed over the documents D of the side.
  const QString side = QStringLiteral("D.FlgDir=") + Num(Side);
  for (const TTypeColumn& c : FTypes) {
    if (c.Side != Side) continue;
    Names << c.Name;
    Sums << QStringLiteral("SUM(D.sumdoc) FILTER (WHERE ") + side + QStringLiteral(" AND COALESCE(D.CodeType,0)=") + Num(c.CodeType) + QLatin1Char(')');
  }
  Names << (Side == 0 ? QStringLiteral("DbObor") : QStringLiteral("CrObor"));
  Sums << QStringLiteral("SUM(D.sumdoc) FILTER (WHERE ") + side + QLatin1Char(')');
}

// Writes turnovers into rows that already exist; a group without a row is dropped. Each key is a
// pair "document side|report side": "D.Code|R.Code" becomes the grouped column k0 and the match
// R.Code=S.k0. Keys and RowWhere must not be empty, because the SQL is joined around them. Nulls
// do not match by "=", so a key that can be null has to be wrapped in COALESCE on both sides.
void TGridSFSO::Turnovers(TAmbQuery* Q, const QStringList& Keys, const QString& RowWhere, bool Totals) {
  // One grouped pass per side: the analytic columns of the side and its turnover; the passes
  // and their totals go to the server at once.
  QStringList sql;
  for (int side = 0; side < 2; ++side) {
    QStringList names, exprs, sets, sums;
    SideSums(side, names, exprs);
    for (int i = 0; i < names.size(); ++i) {
      sets << names[i] + QStringLiteral("=S.c") + Num(i);
      sums << exprs[i] + QStringLiteral(" c") + Num(i);
    }
    // All names but the last one, which is the turnover; the turnovers of both sides are totalled
    // together after the loop.
    const QStringList totals = names.mid(0, names.size() - 1);
    QStringList groupCols, match;
    for (const QString& k : Keys) {
      const QString d = k.section(QLatin1Char('|'), 0, 0), r = k.section(QLatin1Char('|'), 1, 1);
      match << r + QStringLiteral("=S.k") + Num(int(groupCols.size()));
      groupCols << d + QStringLiteral(" k") + Num(int(groupCols.size()));
    }
    // Grouping by position works for a key that is an expression as well as for a plain column.
    QStringList groupBy;
    for (int g = 0; g < groupCols.size(); ++g) groupBy << Num(g + 1);
    sql << QStringLiteral("UPDATE ") + kReport + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" FROM (SELECT ") +
               groupCols.join(QLatin1Char(',')) + QLatin1Char(',') + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kFltDoc +
               QStringLiteral(" D WHERE D.FlgDir=") + Num(side) + QStringLiteral(" GROUP BY ") + groupBy.join(QLatin1Char(',')) + QStringLiteral(") S WHERE ") +
               RowWhere + QStringLiteral(" AND ") + match.join(QStringLiteral(" AND ")) + QLatin1Char(';');
    if (Totals && !totals.isEmpty()) sql << TotalSql(totals);
  }
  if (Totals) sql << TotalSql({QStringLiteral("DbObor"), QStringLiteral("CrObor")});
  RunQueryLines(Q, false, sql);
}

// Adds an opening and a closing saldo row to the cuts by documents and by days, when Build finds
// the filter set for it. These cuts have no opening columns, so both balances go into DbEnd and
// CrEnd. It reads row 2, so the totals must be done before.
void TGridSFSO::SingleCorrespondentRows(TAmbQuery* Q) {
  Currency open;
  for (const bool bill : {true, false}) {
    if (!KindUsed(bill)) continue;
    const QString a = bill ? QStringLiteral("Bil.") : QStringLiteral("Pay.");
    const QString x = QStringLiteral("COALESCE(ROUND(") + a + QStringLiteral("SumPrc,2),0)");
    QString where = a + QStringLiteral("datereg<") + SqlDateLiteral(DateBeg());
    AppendAndCond(where, DocCondition(DirectionChecked(0, bill), DirectionChecked(1, bill), bill));
    const QString sum = bill ? QStringLiteral("CASE ") + a + QStringLiteral("FlgDir WHEN 0 THEN ") + x + QStringLiteral(" WHEN 1 THEN -") + x + QStringLiteral(" END")
                             : QStringLiteral("CASE ") + a + QStringLiteral("FlgDir WHEN 0 THEN -") + x + QStringLiteral(" WHEN 1 THEN ") + x + QStringLiteral(" END");
    RunQueryLines(QTmp.get(), true,
                  {QStringLiteral("SELECT COALESCE(SUM(") + sum + QStringLiteral("),0) FROM ") + (bill ? QStringLiteral("bill Bil") : QStringLiteral("pay Pay")),
                   QStringLiteral("WHERE ") + where});
    open = open + QTmp->Fields(0)->AsCurrency();
    QTmp->Close();
  }
  // Puts a positive balance on the debit side and a negative one, with its sign turned, on the
  // credit side. A zero balance leaves both sides empty.
  const auto split = [](Currency Value) -> std::pair<QString, QString> {
    const auto lit = [](Currency V) { return V.IsZero() ? QStringLiteral("NULL") : SqlCurrLiteral(V); };
    return Value < Currency() ? std::make_pair(QStringLiteral("NULL"), lit(-Value)) : std::make_pair(lit(Value), QStringLiteral("NULL"));
  };
  const bool docs = Cut() == cutDocs;
  auto [db, cr] = split(open);
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + kReport + (docs ? QStringLiteral(" (no,NumDoc,DbEnd,CrEnd) VALUES (0,'Нач.сальдо',") : QStringLiteral(" (no,DbEnd,CrEnd) VALUES (0,")) +
                 db + QLatin1Char(',') + cr + QLatin1Char(')')});
  // The closing balance is the opening row plus the total row. With an opening credit of 100 and
  // totals of 700 debit and 200 credit it is 700-(100+200)=400, a debit. The opening row must be
  // written first for this to hold.
  RunQueryLines(QTmp.get(), true,
                {QStringLiteral("SELECT COALESCE(SUM(DbEnd),0)-COALESCE(SUM(CrEnd),0) FROM ") + kReport + QStringLiteral(" WHERE no=0 OR no=2")});
  const Currency close = QTmp->Fields(0)->AsCurrency();
  QTmp->Close();
  std::tie(db, cr) = split(close);
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + kReport + (docs ? QStringLiteral(" (no,NumDoc,DbEnd,CrEnd) VALUES (3,'Кон.сальдо',") : QStringLiteral(" (no,DbEnd,CrEnd) VALUES (3,")) +
                 db + QLatin1Char(',') + cr + QLatin1Char(')')});
}

// Adds each document under its correspondent. The new rows also have "no" 1 and differ only by
// IsDoc, which is null on the correspondent's row. Build therefore calls this after the totals,
// since TotalSql would add the documents to the sums already taken from the correspondents.
void TGridSFSO::DocumentRows(TAmbQuery* Q) {
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,IsDoc,CodePay,SprPay,Code,IsBill,NumDoc,DateDoc)"),
                 QStringLiteral("SELECT 1,1,Doc.CodePay,Doc.SprPay,Doc.Code,Doc.IsBill,Doc.numreg,Doc.datereg FROM ") + kReport + QStringLiteral(" Rep JOIN ") + kFltDoc +
                     QStringLiteral(" Doc ON Rep.CodePay=Doc.CodePay AND Rep.SprPay=Doc.SprPay WHERE Rep.no=1")});
  // Keys of invoices and payments can coincide, so IsBill is part of the match.
  Turnovers(Q, {QStringLiteral("D.Code|R.Code"), QStringLiteral("D.IsBill|R.IsBill")}, QStringLiteral("R.IsDoc=1"), false);
  if (FBillHasEmp) {
    // The one who carried the document is an employee.
    RunQueryLines(Q, false,
                  {QStringLiteral("UPDATE ") + kReport + QStringLiteral(" Tmp SET EmpName=left(Ref.Name,70) FROM bill Doc, AllRef Ref"
                                                                 " WHERE Tmp.Code=Doc.KeyBill AND Ref.CodeSpr=3 AND Doc.EmpCode=Ref.Code AND Tmp.no=1 AND Tmp.IsDoc=1 AND Tmp.IsBill=1")});
    // Nested under the invoice flag because CreateReport makes EmpName only for that flag; without
    // it there is no column to fill, even if payments have the person.
    if (FPayHasEmp)
      RunQueryLines(Q, false,
                    {QStringLiteral("UPDATE ") + kReport + QStringLiteral(" Tmp SET EmpName=left(Ref.Name,70) FROM pay Doc, AllRef Ref"
                                                                   " WHERE Tmp.Code=Doc.KeyPay AND Ref.CodeSpr=3 AND Doc.EmpCode=Ref.Code AND Tmp.no=1 AND Tmp.IsDoc=1 AND Tmp.IsBill=0")});
  }
}

// Adds under each correspondent a row per pair of debit and credit accounts. The amounts come from
// the accounting entries of the documents and not from the documents themselves, so they need not
// add up to the correspondent's turnover. Like DocumentRows, it must follow the totals.
void TGridSFSO::EntryRows(TAmbQuery* Q) {
  const QString acc = QStringLiteral("VARCHAR(") + Num(qMax(AccPathSize(), 1)) + QStringLiteral(") NULL");
  RunQueryLines(Q, false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kPrv + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + kPrv + QStringLiteral(" (CodePay INT NULL, SprPay SMALLINT NULL, FlgDir SMALLINT NULL, CodeType INT NULL,"
                                                              " IsBill SMALLINT NULL, Deb ") +
                     acc + QStringLiteral(", Cre ") + acc + QStringLiteral(", SumPrv NUMERIC(19,4) NULL)")});
  try {
    const QString ins = QStringLiteral("INSERT INTO ") + kPrv + QStringLiteral(" (CodePay,SprPay,FlgDir,CodeType,IsBill,Deb,Cre,SumPrv)"
                                                                " SELECT Doc.CodePay,Doc.SprPay,Doc.FlgDir,Doc.CodeType,Doc.IsBill,Prv.Deb,Prv.Cre,SUM(Prv.SumPrv) FROM ") +
                        kFltDoc + QStringLiteral(" Doc ");
    // One work row per correspondent, side, type, kind and pair of accounts; the report rows are
    // made later without side and type, which become columns.
    const QString group = QStringLiteral(" GROUP BY Doc.CodePay,Doc.SprPay,Doc.FlgDir,Doc.CodeType,Doc.IsBill,Prv.Deb,Prv.Cre");
    // The entries' table ids are stored in lower case: a plain comparison reaches them by their index.
    QStringList sql{ins + QStringLiteral("JOIN BUHPROV Prv ON Doc.Code=Prv.HDoc_Id AND Prv.HTable_Id='bill' WHERE Doc.IsBill=1") + group + QLatin1Char(';'),
                    ins + QStringLiteral("JOIN BUHPROV Prv ON Doc.Code=Prv.HDoc_Id AND Prv.HTable_Id='pay' WHERE Doc.IsBill=0") + group + QLatin1Char(';')};
    const std::pair<const char*, const char*> sources[] = {{"BANKDORDER", "border"}, {"KASSORDER", "korder"}, {"RSPDOC", "rspdoc"}};
    // A payment's entries may also hang on the bank, cash or accountable document of its group.
    // Group 0 is left out, or a payment without a group would be joined to documents whose KeyPay
    // is 0.
    for (const auto& [table, id] : sources)
      sql << ins + QStringLiteral("JOIN ") + QLatin1String(table) + QStringLiteral(" Src ON Src.KeyPay=Doc.KeyGroup AND Doc.KeyGroup<>0 JOIN BUHPROV Prv ON Src.Code=Prv.HDoc_Id AND Prv.HTable_Id='") +
                 QLatin1String(id) + QStringLiteral("' WHERE Doc.IsBill=0") + group + QLatin1Char(';');
    sql << QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,IsDoc,CodePay,SprPay,IsBill,Deb,Cre) SELECT 1,1,CodePay,SprPay,IsBill,Deb,Cre FROM ") + kPrv +
               QStringLiteral(" GROUP BY CodePay,SprPay,IsBill,Deb,Cre");
    RunQueryLines(Q, false, sql);
    // One update per side. The positions c0, c1 and so on are counted among that side's types
    // only, so the names in the SET list and the sums stay in step.
    for (int side = 0; side < 2; ++side) {
      QStringList sets, sums;
      int i = 0;
      for (const TTypeColumn& c : FTypes) {
        if (c.Side != side) continue;
        sets << c.Name + QStringLiteral("=S.c") + Num(i);
        sums << QStringLiteral("SUM(CASE WHEN COALESCE(CodeType,0)=") + Num(c.CodeType) + QStringLiteral(" THEN SumPrv END) c") + Num(i);
        ++i;
      }
      sets << (side == 0 ? QStringLiteral("DbObor=S.tot") : QStringLiteral("CrObor=S.tot"));
      sums << QStringLiteral("SUM(SumPrv) tot");
      RunQueryLines(Q, false,
                    {QStringLiteral("UPDATE ") + kReport + QStringLiteral(" R SET ") + sets.join(QLatin1Char(',')),
                     QStringLiteral("FROM (SELECT CodePay,SprPay,IsBill,Deb,Cre,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kPrv +
                         QStringLiteral(" WHERE FlgDir=") + Num(side) + QStringLiteral(" GROUP BY CodePay,SprPay,IsBill,Deb,Cre) S"),
                     QStringLiteral("WHERE R.IsDoc=1 AND R.CodePay=S.CodePay AND R.SprPay=S.SprPay AND R.IsBill=S.IsBill AND R.Deb=S.Deb AND R.Cre=S.Cre")});
    }
    RunQueryLines(Q, false, {QStringLiteral("DROP TABLE ") + kPrv});
  } catch (...) {
    // The table is dropped on failure as well, and the first error is passed on to PrepareQuery,
    // which drops the rest.
    DropTableQuiet(Q, kPrv);
    throw;
  }
}

// Adds the breakdown by centre below the statement: a heading row marked by Reg -1, then a row for
// each centre. It repeats the amounts already shown above, so it has to come after the totals.
void TGridSFSO::CouRows(TAmbQuery* Q, int HeadNo, int RowNo) {
  const int cut = Cut();
  RunQueryLines(Q, false,
                {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,Reg) VALUES (") + Num(HeadNo) + QStringLiteral(",-1);"),
                 QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,Reg) SELECT DISTINCT ") + Num(RowNo) + QStringLiteral(",Reg FROM ") + kFltDoc + QStringLiteral(" WHERE COALESCE(Reg,0)<>0")});
  // The cuts by documents and by days have no opening columns, so there the closing figure is made
  // from the turnovers alone. Elsewhere OpeningSaldo may add centres that have only an old
  // balance, which is why it runs before the closing saldo is worked out.
  const bool withSaldo = cut != cutDocs && cut != cutDays;
  if (withSaldo) OpeningSaldo(Q, QStringLiteral("reg"), RowNo);
  Turnovers(Q, {QStringLiteral("D.Reg|R.Reg")}, QStringLiteral("R.no=") + Num(RowNo), false);
  // Done in two steps: DbEnd first takes the signed balance, then the second update splits it.
  // Both of its expressions read the value from before the update, so -250 leaves DbEnd empty and
  // puts 250 into CrEnd. Zero leaves both empty.
  RunQueryLines(Q, false,
                {QStringLiteral("UPDATE ") + kReport + QStringLiteral(" SET DbEnd=") +
                     (withSaldo ? QStringLiteral("COALESCE(DbBeg,0)-COALESCE(CrBeg,0)+") : QString()) +
                     QStringLiteral("COALESCE(DbObor,0)-COALESCE(CrObor,0) WHERE no=") + Num(RowNo) + QLatin1Char(';'),
                 QStringLiteral("UPDATE ") + kReport +
                     QStringLiteral(" SET DbEnd=CASE WHEN DbEnd>0 THEN DbEnd ELSE NULL END, CrEnd=CASE WHEN DbEnd<0 THEN -DbEnd ELSE NULL END WHERE no=") + Num(RowNo)});
}

// Fills the report from start to end; the order of the steps is part of the result. Documents give
// the types, the types give the columns, the rows get opening saldo and turnovers, then closing
// saldo and totals. Rows that repeat amounts are added only after that.
void TGridSFSO::Build(TAmbQuery* Q) {
  const int cut = Cut();
  const bool withSaldo = cut != cutDocs && cut != cutDays;
  // Removes tables left by an earlier build in the same session; otherwise CREATE would fail on an
  // existing name.
  RunQueryLines(Q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(','))});
  FillDocuments(Q);
  FillTypes();
  CreateReport(Q);
  QStringList keys;
  switch (cut) {
    case cutDocs:
      RunQueryLines(Q, false,
                    {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,Code,IsBill,NumDoc,DateDoc) SELECT 1,Code,IsBill,numreg,datereg FROM ") + kFltDoc});
      keys = QStringList{QStringLiteral("D.Code|R.Code"), QStringLiteral("D.IsBill|R.IsBill")};
      break;
    case cutDays:
      RunQueryLines(Q, false, {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,DateDoc) SELECT DISTINCT 1,datereg FROM ") + kFltDoc});
      keys = QStringList{QStringLiteral("D.datereg|R.DateDoc")};
      break;
    case cutInn:
      // All documents without an INN share one row with an empty text, the same key that
      // OpeningSaldo uses for them.
      RunQueryLines(Q, false, {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,INN) SELECT DISTINCT 1,COALESCE(INN,'') FROM ") + kFltDoc});
      keys = QStringList{QStringLiteral("COALESCE(D.INN,'')|COALESCE(R.INN,'')")};
      break;
    default: {
      // Each correspondent's row is written with its turnovers, in one pass over the documents;
      // one left without a code gets none, as a pass matching rows by their codes gives it none.
      QStringList cols{QStringLiteral("no"), QStringLiteral("CodePay"), QStringLiteral("SprPay")};
      QStringList values{QStringLiteral("1"), QStringLiteral("D.CodePay"), QStringLiteral("D.SprPay")};
      for (int side = 0; side < 2; ++side) {
        QStringList names, sums;
        SideSums(side, names, sums);
        // The columns and their values are appended in the same step, as the INSERT pairs them by
        // position.
        for (int i = 0; i < names.size(); ++i) {
          cols << names[i];
          values << QStringLiteral("CASE WHEN D.CodePay IS NOT NULL AND D.SprPay IS NOT NULL THEN ") + sums[i] + QStringLiteral(" END");
        }
      }
      RunQueryLines(Q, false,
                    {QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
                     values.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kFltDoc + QStringLiteral(" D GROUP BY D.CodePay,D.SprPay")});
      break;
    }
  }
  // Called before the closing saldo, because it can add rows and these need a closing figure and a
  // place in the totals as well.
  if (withSaldo) OpeningSaldo(Q, cut == cutInn ? QStringLiteral("inn") : QStringLiteral("corr"), 1);
  QStringList head{cut == cutDocs ? QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no,NumDoc) VALUES (2,'ИТОГО');")
                                  : QStringLiteral("INSERT INTO ") + kReport + QStringLiteral(" (no) VALUES (2);")};
  RunQueryLines(Q, false, head);
  // Empty keys mean the cuts by correspondents, whose turnovers were written together with their
  // rows.
  if (!keys.isEmpty()) Turnovers(Q, keys, QStringLiteral("R.no<>2"), false);
  // The closing saldo of a row in one update, then every total of the row ИТОГО at once.
  const QString end = (withSaldo ? QStringLiteral("COALESCE(DbBeg,0)-COALESCE(CrBeg,0)+") : QString()) + QStringLiteral("COALESCE(DbObor,0)-COALESCE(CrObor,0)");
  QStringList totals;
  if (withSaldo) totals << QStringLiteral("DbBeg") << QStringLiteral("CrBeg");
  for (const TTypeColumn& c : FTypes) totals << c.Name;
  totals << QStringLiteral("DbObor") << QStringLiteral("CrObor") << QStringLiteral("DbEnd") << QStringLiteral("CrEnd");
  QStringList tail{QStringLiteral("UPDATE ") + kReport + QStringLiteral(" SET DbEnd=CASE WHEN ") + end + QStringLiteral(">0 THEN ") + end +
                       QStringLiteral(" END, CrEnd=CASE WHEN ") + end + QStringLiteral("<0 THEN -(") + end + QStringLiteral(") END WHERE no<>2;"),
                   TotalSql(totals)};
  // Drops rows where every figure is zero, such as a correspondent whose old documents cancel out
  // and who has none in the period. This must come before DocumentRows, which lists documents only
  // under correspondents still in the report and whose own rows also have "no" 1.
  if (withSaldo)
    tail << QStringLiteral("DELETE FROM ") + kReport +
                QStringLiteral(" WHERE no=1 AND ROUND(COALESCE(DbObor,0),2)=0 AND ROUND(COALESCE(CrObor,0),2)=0 AND ROUND(COALESCE(DbBeg,0),2)=0"
                               " AND ROUND(COALESCE(CrBeg,0),2)=0 AND ROUND(COALESCE(DbEnd,0),2)=0 AND ROUND(COALESCE(CrEnd,0),2)=0;");
  RunQueryLines(Q, false, tail);
  if ((cut == cutDocs || cut == cutDays) && FltCodePay->GetIsOn() && !FltCodePay->GetInverted() && FltCodePay->GetValueOn(1))
    SingleCorrespondentRows(Q);
  if (cut == cutCorrDocs) DocumentRows(Q);
  if (cut == cutCorrEntries) EntryRows(Q);
  if (CouBreakdown()) CouRows(Q);
  if (cut == cutInn)
    RunQueryLines(Q, false,
                  {QStringLiteral("UPDATE ") + kReport + QStringLiteral(" Dst SET InnName=left(Frm.Name,255) FROM Firm Frm WHERE COALESCE(Frm.INN,'')=COALESCE(Dst.INN,'') AND Dst.no<>2")});
}

// Turns the user's sort into a part of the ORDER BY, keeping only fields named in Default, and
// falls back to Default when none is left. With Default "Tmp.DateDoc,Tmp.NumDoc" and a sort by
// Korr and Tmp.DateDoc, the result is "Tmp.DateDoc NULLS FIRST". The test matters because the
// other fields may not exist in this cut.
QString TGridSFSO::OrderPart(const QString& Default) const {
  QStringList items;
  for (int i = 0; i < Order->GetCount(); ++i) {
    const TOrderItem* it = Order->Items(i);
    if (!it->Active || TokenIndex(Default, QStringLiteral(","), it->FieldName) < 0) continue;
    items << it->FieldName + (it->Desc ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
  }
  if (items.isEmpty())
    for (const QString& f : Default.split(QLatin1Char(','))) items << f + QStringLiteral(" NULLS FIRST");
  return items.join(QLatin1Char(','));
}

// The order starts with "no", so no sort chosen by the user can move the totals or the breakdown
// by centre. It goes by FBuiltCut, which PrepareQuery must set before calling it.
QString TGridSFSO::FinalOrder() const {
  const auto part = [this](const QString& Default) { return OrderPart(Default); };
  QString order = QStringLiteral("Tmp.no");
  switch (FBuiltCut) {
    case cutDocs: order += QLatin1Char(',') + part(QStringLiteral("Tmp.DateDoc,Tmp.NumDoc")) + QStringLiteral(",Tmp.IsBill,Tmp.Code"); break;
    case cutDays: order += QLatin1Char(',') + part(QStringLiteral("Tmp.DateDoc")); break;
    case cutInn: order += QLatin1Char(',') + part(QStringLiteral("Tmp.Inn,Tmp.InnName")); break;
    case cutCorrDocs:
      // Dictionary and code follow the name, so two correspondents of the same name do not mix
      // their documents. IsDoc with nulls first then puts the correspondent's own row above them,
      // and only below that level does the date or number count.
      order += QLatin1Char(',') + part(QStringLiteral("Kor.Shifr,Korr")) + QStringLiteral(",Tmp.SprPay,Tmp.CodePay,Tmp.IsDoc NULLS FIRST,") +
               part(QStringLiteral("Tmp.DateDoc,Tmp.NumDoc"));
      break;
    case cutCorrEntries:
      order += QLatin1Char(',') + part(QStringLiteral("Kor.Shifr,Korr")) +
               QStringLiteral(",Tmp.SprPay,Tmp.CodePay,Tmp.IsDoc NULLS FIRST,Tmp.Deb NULLS FIRST,Tmp.Cre NULLS FIRST,Tmp.IsBill");
      break;
    default: order += QLatin1Char(',') + part(QStringLiteral("Kor.Shifr,Korr")) + QStringLiteral(",Tmp.SprPay,Tmp.CodePay"); break;
  }
  return order + QStringLiteral(",Tmp.Reg NULLS FIRST");
}

// Builds the report, opens the list over it and drops the work tables. FBuilding lets the opening
// inside pass through SetQueryActive instead of starting another build, and it is cleared on
// failure too.
void TGridSFSO::PrepareQuery() {
  if (SortFieldsStale || Order->Fields().isEmpty()) {
    QStringList fields;
    GetSortFields(fields);
    Order->SetFields(fields);
    SortFieldsStale = false;
  }
  FBuilding = true;
  const auto drop = [this] {
    QTmp->Close();
    // PostgreSQL removes temporary tables together with their session, so after a lost connection
    // there is nothing to drop. An error while dropping is swallowed below, so it does not replace
    // the one that stopped the build.
    if (QTmp->IsConnectionLost()) return;
    // One statement for every work table, whichever of them this cut made.
    try {
      RunQueryLines(QTmp.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + BuildTables().join(QLatin1Char(','))});
    } catch (...) {
    }
  };
  try {
    Build(QTmp.get());
    // From here on the rows belong to this cut. FinalOrder, SetupFields and the drill-down read
    // this value and not the filter, which may be changed later while the old rows are still
    // shown.
    FBuiltCut = Cut();
    QString prefix, join;
    if (FBuiltCut == cutCorr || FBuiltCut == cutCorrDocs || FBuiltCut == cutCorrEntries) {
      prefix = QStringLiteral("Kor.Shifr,Kor.Name Korr,");
      // Each correspondent is looked up once, by its key: the references' view makes a row's
      // cipher and name out of the whole row, and a join would make them for every reference.
      join = QStringLiteral(" LEFT OUTER JOIN (SELECT K.SprPay,K.CodePay,A.Shifr,A.Name FROM (SELECT DISTINCT SprPay,CodePay FROM ") + kReport +
             QStringLiteral(") K JOIN LATERAL (SELECT Shifr,Name FROM AllRef WHERE CodeSpr=K.SprPay AND Code=K.CodePay OFFSET 0) A ON TRUE) Kor"
                            " ON Tmp.SprPay=Kor.SprPay AND Tmp.CodePay=Kor.CodePay");
    } else if (FBuiltCut == cutInn) {
      // The INN and the firm's name take the field names of the correspondent cuts, so the labels,
      // text handlers and drill-down find them under Shifr and Korr.
      prefix = QStringLiteral("Tmp.Inn AS Shifr,Tmp.InnName AS Korr,");
    }
    qSelect->Close();
    qSelect->SQL().Assign({QStringLiteral("SELECT ") + prefix + ListColumns() + QStringLiteral(" FROM ") + kReport + QStringLiteral(" Tmp") + join,
                           QStringLiteral("ORDER BY ") + FinalOrder()});
    SetRebuildColumns(true);
    TGridTools::SetQueryActive(true);
  } catch (...) {
    FBuilding = false;
    drop();
    throw;
  }
  FBuilding = false;
  drop();
}

// A closed list is opened only through PrepareQuery, because its tables were dropped after the
// last opening. Closing, and the opening during a build, go on to the base class.
void TGridSFSO::SetQueryActive(bool Active) {
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

// There is no fixed list of columns: they depend on the cut and on the types found in the period.
void TGridSFSO::GetColumns(QStringList& List) { List.clear(); }

// These names must be spelled exactly as in the defaults of FinalOrder, since OrderPart looks them
// up there; a field that is not among the defaults of the current cut is passed over.
void TGridSFSO::GetSortFields(QStringList& List) {
  List << QStringLiteral("Корреспондент;Korr") << QStringLiteral("Шифр;Kor.Shifr") << QStringLiteral("Дата;Tmp.DateDoc") << QStringLiteral("№ докум.;Tmp.NumDoc");
  if (FBillHasEmp) List << QStringLiteral("Через кого;Tmp.EmpName");
}

// Pairs BeginUpdate with EndUpdate through its lifetime, so SetupFields closes the update on its
// early return and on an exception too. A null grid is allowed.
TGridSFSO::TColumnsUpdate::TColumnsUpdate(TAmbDBGrid* Grid) : FGrid(Grid) {
  if (FGrid) FGrid->Columns().BeginUpdate();
}

TGridSFSO::TColumnsUpdate::~TColumnsUpdate() {
  if (FGrid) FGrid->Columns().EndUpdate();
}

// Gives the fields their labels, formats, widths and texts after each opening. The labels are more
// than decoration: MakeDrillLists tells debit from credit and turnover from saldo by their first
// letters.
void TGridSFSO::SetupFields(TDataSet* DataSet) {
  const TColumnsUpdate update(Grid);
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString n = f->FieldName().toLower();
    f->SetDisplayLabel(f->FieldName());
    for (const TTypeColumn& c : FTypes)
      if (c.Name == n) f->SetDisplayLabel(c.Label);
    // The type columns share these prefixes with the saldo and turnover columns, so new types get
    // the money format without being listed.
    if (n.startsWith(QLatin1String("db")) || n.startsWith(QLatin1String("cr"))) {
      f->SetDisplayFormat(money);
      f->SetDisplayWidth(12);
    }
  }
  // Hidden but still needed: the text handlers and the drill-down read the row's role, kind, keys
  // and accounts from them.
  for (const char* f : {"Code", "IsBill", "CodePay", "SprPay", "no", "IsDoc", "Deb", "Cre", "INN", "InnName"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  if (TField* reg = DataSet->FindField(QStringLiteral("Reg"))) reg->SetVisible(CouBreakdown());
  const std::pair<const char*, const char*> labels[] = {
      {"Reg", "ЦОУ"},           {"DbObor", "Дб Обороты"},      {"CrObor", "Кр Обороты"}, {"DbBeg", "Дб Нач.сальдо"}, {"CrBeg", "Кр Нач.сальдо"},
      {"DbEnd", "Дб Кон.сальдо"}, {"CrEnd", "Кр Кон.сальдо"}, {"Korr", "Корреспондент"}, {"Shifr", "Шифр"},           {"DateDoc", "Дата"},
      {"NumDoc", "№ докум."},   {"EmpName", "Через кого"}};
  for (const auto& [field, label] : labels)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(label));
  if (TField* f = DataSet->FindField(QStringLiteral("DateDoc"))) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
  const std::pair<const char*, int> widths[] = {{"Shifr", 10}, {"Korr", 30}, {"NumDoc", 10}, {"DateDoc", 10}, {"EmpName", 20}, {"Reg", 12}};
  for (const auto& [field, width] : widths)
    if (TField* f = DataSet->FindField(QLatin1String(field))) f->SetDisplayWidth(width);
  const int cut = FBuiltCut;
  // The cipher is blank on the total row and on rows under a correspondent. On an empty dataset
  // the handler stops before it reads the other fields of the row.
  if (TField* f = DataSet->FindField(QStringLiteral("Shifr")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (IntOf(DataSet, "no") == 2 || IntOf(DataSet, "IsDoc") == 1) Text.clear();
    };
  // One column serves three kinds of rows: the correspondent's name, the word ИТОГО on row 2, and
  // for the cut by entries the pair "debit account - credit account". Document rows stay blank
  // here. The cut is copied into the handler, so it stays the one these fields were opened with.
  if (TField* f = DataSet->FindField(QStringLiteral("Korr")))
    f->OnGetText = [DataSet, cut](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (IntOf(DataSet, "no") == 2) Text = QStringLiteral("ИТОГО");
      else if (IntOf(DataSet, "IsDoc") == 1) {
        if (cut == cutCorrEntries)
          Text = FullAccountText(QString(), TextOf(DataSet, "Deb"), QString()) + QStringLiteral(" - ") + FullAccountText(QString(), TextOf(DataSet, "Cre"), QString());
        else Text.clear();
      }
    };
  // Reg -1 is the heading CouRows wrote. Real centres are shown only on rows numbered 11; on other
  // rows the cell is blanked even if a value is there.
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      Text = F.DefaultText(true);
      if (DataSet->IsEmpty()) return;
      if (!IsNullField(DataSet, "Reg") && F.AsInteger() < 0) Text = QStringLiteral("В том числе");
      else if (IntOf(DataSet, "no") == 11) Text = CouNumberText(F.AsInteger());
      else Text.clear();
    };
}

// The budget and the correspondent each go on a line of their own and only when they narrow the
// statement.
void TGridSFSO::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Сальдо-оборотная ведомость ") + PeriodText(false, DateBeg(), DateEnd());
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  if (FltCodePay->GetIsOn()) {
    const QString c = FltCodePay->GetSqlCaption().trimmed();
    if (!c.isEmpty()) t += QLatin1Char('\n') + c;
  }
  setWindowTitle(t);
}

// Makes the lists of documents behind the selected cell. Both pointers are emptied first and stay
// empty when the cell stands for no documents; otherwise one or both are filled and narrowed to
// the row, side and type of the cell. The caller owns them.
void TGridSFSO::MakeDrillLists(std::unique_ptr<TFormDataSet>& Bills, std::unique_ptr<TFormDataSet>& Pays) {
  Bills.reset();
  Pays.reset();
  TDataSet* ds = GetDataSet();
  TField* field = Grid->SelectedField();
  if (!field) {
    ShowMessage(QStringLiteral("Попробуйте изменить фильтр по аналитике или разрезу!"));
    return;
  }
  if (!ds || !ds->Active() || ds->IsEmpty() || field->DisplayText().trimmed().isEmpty()) return;
  const QString title = field->DisplayLabel();
  // The side is taken from the label set in SetupFields: "Дб Обороты" is a debit and "Кр Обороты"
  // a credit. The letter at index 3 then recognises "Дб Нач.сальдо" and "Дб Кон.сальдо", so those
  // labels and this test have to change together.
  bool debit = false;
  if (title.startsWith(QStringLiteral("Д"))) debit = true;
  else if (!title.startsWith(QStringLiteral("К"))) return;
  // The opening and closing saldo stand for no documents of the period.
  if (title.size() > 3 && (title.at(3) == QStringLiteral("Н").at(0) || title.at(3) == QStringLiteral("К").at(0))) return;
  // The total, the saldo rows and the breakdown by centre have other numbers and open nothing.
  if (IntOf(ds, "no") != 1) return;
  // The reverse of the sides set in FillDocuments: a debit comes from invoices of direction 0 and
  // payments of direction 1, a credit from the opposite ones. A direction not checked in the
  // filter gave no amounts, so its list is not made.
  const bool wantBills = DirectionChecked(debit ? 0 : 1, true), wantPays = DirectionChecked(debit ? 1 : 0, false);
  if (wantBills && NewStatementBillListHook) Bills.reset(NewStatementBillListHook());
  if (wantPays) Pays = std::make_unique<TGridPay>();
  const int cut = FBuiltCut;
  // The cut by documents has no IsDoc, which reads as 0, while under correspondents a document has
  // 1.
  const bool docRow = (cut == cutDocs || cut == cutCorrDocs) && !IsNullField(ds, "IsBill") && IntOf(ds, "IsDoc") == (cut == cutDocs ? 0 : 1);
  // A correspondent row of the cut by correspondents and documents narrows as the cuts by correspondents do.
  const bool corrRow = cut == cutCorr || cut == cutCorrEntries || (cut == cutCorrDocs && !docRow);
  // A document is either an invoice or a payment, so only the list of its own kind is kept.
  if (docRow) {
    if (IntOf(ds, "IsBill") == 1) Pays.reset();
    else Bills.reset();
  }
  // The type is read back from the column's name: db12 gives 12, crm3 gives -3, and DbObor gives
  // no number. The smallest integer marks "no type", because 0 is a real value here and means
  // documents without a type.
  const int typeCode = [&field]() {
    const QString n = field->FieldName().mid(2);
    bool ok = false;
    int v = n.startsWith(QLatin1Char('m'), Qt::CaseInsensitive) ? -n.mid(1).toInt(&ok) : n.toInt(&ok);
    return ok ? v : std::numeric_limits<int>::min();
  }();
  // Narrows one list to the documents behind the cell. The conditions go into FixSQL of the list's
  // own filter fields, each found by its column; a missing list, filter or field is skipped.
  const auto narrow = [&](TFormDataSet* List, bool IsBill) {
    if (!List) return;
    const QString a = IsBill ? QStringLiteral("Bil.") : QStringLiteral("Pay.");
    List->SetSubType(QStringLiteral("InnerPlace"));
    auto* flt = dynamic_cast<TDBFlt*>(List->GetFilter());
    if (!flt) return;
    flt->SetCanSave(false);
    flt->ClearFields(true);
    const auto find = [flt, &a](const char* Column) { return flt->FindFieldByColumn(QString(), a + QLatin1String(Column)); };
    TFltField* dir = find("FlgDir");
    // The list's own direction choice is switched off; the direction comes with cond, set as this
    // field's fixed condition near the end.
    if (dir) dir->SetIsOn(false);
    TFltSelect* type = IsBill ? FltBilCodeType : FltPayCodeType;
    if (TFltField* f = find("CodeType"); f && type->GetIsOn()) f->FixSQL = type->GetSql();
    TFltWrpPlace* place = IsBill ? FltBilPlace : FltPayPlace;
    if (TFltField* f = find("Place"); f && place->GetIsOn()) f->FixSQL = place->GetSql();
    auto* date = qobject_cast<TFltDate*>(find("DateReg"));
    // Sets both ends of the date filter and, when Fixed is true, also writes the range into its
    // fixed condition.
    const auto period = [date](TDateTime From, TDateTime To, bool Fixed) {
      if (!date) return;
      date->SetMinValue(From.Value());
      date->SetMaxValue(To.Value());
      date->SetMinOn(true);
      date->SetMaxOn(true);
      date->SetIsOn(true);
      if (Fixed) date->FixSQL = date->GetSql();
    };
    period(DateBeg(), DateEnd(), true);
    // Only the direction that makes the clicked side: the documents behind that sum.
    const int sideDir = debit == IsBill ? 0 : 1;
    QString cond = DocCondition(sideDir == 0, sideDir == 1, IsBill);
    if (docRow) {
      if (auto* num = qobject_cast<TFltString*>(find("NumReg"))) {
        num->Value = TextOf(ds, "NumDoc");
        num->SetOptions(FltOpt(fsoSubMStr));
        num->SetIsOn(true);
        // The number may be cut short and is searched as a part of the text, so several documents
        // could fit; the key narrows the list to the one clicked.
        if (IntOf(ds, "Code") > 0) num->FixSQL = QLatin1Char(' ') + a + (IsBill ? QStringLiteral("KeyBill = ") : QStringLiteral("KeyPay = ")) + Num(IntOf(ds, "Code"));
      }
    } else if (cut == cutDays) {
      const TDateTime day(ds->FieldByName(QStringLiteral("DateDoc"))->AsDateTime().Value());
      const TDateTime date0 = TDateTime::FromDate(day.ToDate());
      // For invoices the single day becomes the fixed condition. For payments the day is only the
      // range set in the filter, and the fixed condition stays the whole period.
      period(date0, date0, IsBill);
    } else if (corrRow) {
      const int code = IntOf(ds, "CodePay"), spr = IntOf(ds, "SprPay");
      const auto part = [&](int Dir) {
        QString p = a + QStringLiteral("FlgDir=") + Num(Dir);
        if (code > 0 && spr > 0)
          p += QStringLiteral(" AND ") + a + (Dir == 0 ? QStringLiteral("CodePay=") : QStringLiteral("CodeRec=")) + Num(code) + QStringLiteral(" AND ") + a +
               (Dir == 0 ? QStringLiteral("SprPay=") : QStringLiteral("SprRec=")) + Num(spr);
        return p;
      };
      // Replaces the general condition with the direction and the row's correspondent. Without a
      // positive code and dictionary number only the direction is left.
      cond = part(sideDir);
    } else if (cut == cutInn) {
      // Every legal entity of that INN, whichever side of the document it stands on.
      AppendAndCond(cond, QStringLiteral("EXISTS (SELECT 1 FROM Firm Frm WHERE Frm.INN=") + SqlStrLiteral(TextOf(ds, "Shifr")) + QStringLiteral(" AND ((COALESCE(") + a +
                              QStringLiteral("FlgDir,0)=0 AND ") + a + QStringLiteral("SprPay=1 AND Frm.Code=") + a + QStringLiteral("CodePay) OR (COALESCE(") + a +
                              QStringLiteral("FlgDir,0)=1 AND ") + a + QStringLiteral("SprRec=1 AND Frm.Code=") + a + QStringLiteral("CodeRec)))"));
    }
    // For the cut by INN cond has by now also gained the search for firms with the row's INN,
    // which is read from the field Shifr.
    if (dir) dir->FixSQL = cond;
    if (TFltField* reg = find("Reg")) {
      QString cou;
      CouCondition(QString(), 0, FltCou, cou, a + QStringLiteral("Reg"));
      reg->FixSQL = cou;
    }
    // The clicked type takes the place of the type filter's condition set above, as it is the
    // narrower one. Type 0 is compared through COALESCE because FillTypes put documents with a
    // null type into the same column.
    if (Analytics() && typeCode != std::numeric_limits<int>::min())
      if (TFltField* f = find("CodeType"))
        f->FixSQL = typeCode == 0 ? QStringLiteral("COALESCE(") + a + QStringLiteral("CodeType,0)=0") : a + QStringLiteral("CodeType = ") + Num(typeCode);
  };
  narrow(Bills.get(), true);
  narrow(Pays.get(), false);
}

// The lists live until this method returns. ViewDocLists gets bare pointers, and either or both of
// them can be null.
void TGridSFSO::GridDblClick() {
  std::unique_ptr<TFormDataSet> bills, pays;
  MakeDrillLists(bills, pays);
  ViewDocLists(bills.get(), pays.get());
}
