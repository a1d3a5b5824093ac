/*
 * Builds a debit and credit analysis of invoices and the payments allocated to them, by document,
 * by day or by correspondent. Opening or refreshing the list runs PrepareQuery, which creates two
 * temporary tables; Analyse collects documents in the first and turns them into report rows in the
 * second, whose amount columns are added at run time. BuildQuery selects from that second table,
 * SetupFields gives the columns their captions from Labels, and the tables are dropped once the
 * list is open. A step that returns false stops the whole run and leaves the list closed.
 */
#include "GridAnalDoc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GaugeMessageForm.h"
#include "GridPrintParms.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

const QString kQ1 = QStringLiteral("tmp_q1");
const QString kAnDoc = QStringLiteral("tmp_AnDoc");

QString Num(int N) { return QString::number(N); }
QString Col(int N) { return QStringLiteral("c") + Num(N); }
// A blank condition gives no WHERE at all, since the bare keyword would be invalid SQL.
QString WhereOf(const QString& Cond) { return Cond.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + Cond; }

// Cuts spaces at the end only, so "AB  " becomes "AB" while leading spaces stay.
QString TrimTrailing(QString S) {
  while (!S.isEmpty() && S.back() == QLatin1Char(' ')) S.chop(1);
  return S;
}

// A document type met in the collected rows, with the text that becomes its column caption.
struct TType {
  int Code;
  QString Shifr;
};

}  // namespace

TGridAnalDoc::TGridAnalDoc(QWidget* Parent) : TGridToolBar(Parent), FQuery(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridAnalDoc"));
  DesignCaption = QStringLiteral("Анализ документов за период");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  FQuery->SetDatabaseName(qSelect->DatabaseName());
  FQuery->SetParamCheck(false);
  SetAutoWidth(true);
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actFilter}));
  AskFilter = true;
  // The last row of the data already holds the sums, so the printout adds no totals of its own.
  if (auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms)) parms->Totals.Enabled = false;

  TDBFlt* flt = EnsureDBFlt(this);
  // Counted anew at each call, so every new filter field goes behind those added before it.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  FltPeriod = static_cast<TFltPeriod*>(
      CreateFltField(QStringLiteral("TFltPeriod"), flt, nullptr, QStringLiteral("DateReg"), QString(), QStringLiteral("Период"), QStringLiteral("FltPeriod"), atEnd()));
  const QDate today = QDate::currentDate();
  FltPeriod->SetMinValue(TDateTime::EncodeDate(today.year(), today.month(), 1).Value());
  FltPeriod->SetMaxValue(TDateTime::EncodeDate(today.year(), today.month(), 1).Value());
  FltPeriod->SetMinOn(true);
  FltPeriod->SetMaxOn(true);
  // The period, the cut and the type detail start switched on, because the analysis needs a value
  // from each of them; EditFilter switches them on again after the dialog.
  FltPeriod->SetIsOn(true);
  FltPeriod->CanInvert = false;
  FltBilCodeType = AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bill.CodeType"));
  FltBilCodeType->SetTitle(QStringLiteral("Тип счета"));
  FltPayCodeType = AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  FltPayCodeType->SetTitle(QStringLiteral("Тип платежа"));
  FltCodePay = AddBilPayerFilter(flt, QString());
  FltRazrez = static_cast<TFltSelectValue*>(
      CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("Razrez"), QString(), QStringLiteral("Разрез"), QStringLiteral("FltRazrez"), atEnd()));
  FltRazrez->SQLType = vtpInteger;
  FltRazrez->SetStrings({QStringLiteral("по документам=0"), QStringLiteral("по дням=1"), QStringLiteral("по корреспондентам=2")});
  FltRazrez->Value = Variant(std::int64_t(0));
  FltRazrez->SetIsOn(true);
  FltRazrez->CanInvert = false;
  FltByTypeDoc = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("ByTypeDoc"), QString(),
                                                          QStringLiteral(" Детализация по типу счета (платежа)"), QStringLiteral("FltByTypeDoc"), atEnd()));
  FltByTypeDoc->Value = false;
  // An explicit "no" rather than an unset value.
  FltByTypeDoc->IsNull = false;
  FltByTypeDoc->SetIsOn(true);
  FltByTypeDoc->CanInvert = false;
  // The analysis writes its conditions itself.
  for (TFltField* f : {static_cast<TFltField*>(FltPeriod), static_cast<TFltField*>(FltBilCodeType), static_cast<TFltField*>(FltPayCodeType),
                       static_cast<TFltField*>(FltCodePay), static_cast<TFltField*>(FltRazrez), static_cast<TFltField*>(FltByTypeDoc)})
    f->ToSQL = false;
  CollectActions();
  resize(1000, 520);
}

TGridAnalDoc::~TGridAnalDoc() = default;

// One list serves the drop before a build and the drop after it, so a new work table only has to
// be added here to be cleared in both places.
QStringList TGridAnalDoc::WorkTables() { return {kAnDoc, kQ1}; }

// Without a section the kind is 0, the same as for direction 0.
int TGridAnalDoc::DocKind() {
  TBilCustomSection* s = BilSectionOrNull();
  return s ? s->FlgDirBill : 0;
}

// 1 is by day and 2 by correspondent; any other value falls back to 0, by document. The callers
// can therefore treat "neither 1 nor 2" as the document cut.
int TGridAnalDoc::Cut() const {
  const int c = int(FltRazrez->Value.ToInt());
  return c == 1 || c == 2 ? c : 0;
}

bool TGridAnalDoc::TypeDetail() const { return FltByTypeDoc->Value; }

bool TGridAnalDoc::EditFilter() {
  // The same filter field serves both directions, so its title is set anew each time before the
  // dialog opens.
  FltCodePay->SetTitle(DocKind() != 0 ? QStringLiteral("Получатель") : QStringLiteral("Плательщик"));
  if (!TGridToolBar::EditFilter()) return false;
  FltPeriod->SetIsOn(true);
  FltRazrez->SetIsOn(true);
  FltByTypeDoc->SetIsOn(true);
  return true;
}

// Lends the one period filter to another column: the field name is swapped for the time of
// building and then put back, so the same dates can limit Bill.DateReg and Pay.DateReg in turn.
QString TGridAnalDoc::PeriodCond(const QString& Column) {
  const QString field = FltPeriod->FieldName;
  FltPeriod->FieldName = Column;
  const QString cond = FltPeriod->BuildSql();
  FltPeriod->FieldName = field;
  return cond;
}

// Kind 1 filters by the receiving side, the others by the paying side. Prefix "Bill." with kind 1
// gives Bill.CodeRec and Bill.SprRec. Both names are set on every call, so nothing depends on what
// the call before left there. A filter that is off gives an empty condition.
QString TGridAnalDoc::CorrCond(const QString& Prefix) {
  if (!FltCodePay->GetIsOn()) return {};
  const bool in = DocKind() == 1;
  FltCodePay->FieldName = Prefix + (in ? QStringLiteral("CodeRec") : QStringLiteral("CodePay"));
  FltCodePay->FldSprNum = Prefix + (in ? QStringLiteral("SprRec") : QStringLiteral("SprPay"));
  return FltCodePay->GetSql();
}

// Runs one statement under the gauge. False means the run is to end, and every caller in Analyse
// returns at once on it.
bool TGridAnalDoc::Step(const QStringList& Lines) {
  FQuery->Close();
  FQuery->SQL().Assign(Lines);
  return GaugeRunStep(FQuery.get());
}

// Runs in a fixed order: collect the documents, find the types, add the columns, insert the rows,
// append the total row, then fill in the details and sums. It expects both work tables to exist
// and be empty and returns false as soon as a step does.
bool TGridAnalDoc::Analyse() {
  const int kind = DocKind();
  const int cut = Cut();
  const bool detail = TypeDetail();
  TBilCustomSection* s = BilSectionOrNull();
  const QString sides = kind == 1 ? QStringLiteral("SprRec, CodeRec") : QStringLiteral("SprPay, CodePay");

  QString bill;
  // The place lists come from the section; without one no place condition is added.
  if (s) AppendAndCond(bill, PlaceListCondition(QStringLiteral("Bill.Place"), s->FltPlaceBill));
  AppendAndCond(bill, QStringLiteral("Bill.FlgDir=") + Num(kind));
  AppendAndCond(bill, PeriodCond(QStringLiteral("Bill.DateReg")));
  if (FltBilCodeType->GetIsOn()) AppendAndCond(bill, FltBilCodeType->GetSql());
  AppendAndCond(bill, CorrCond(QStringLiteral("Bill.")));
  // Payments are reached through the invoices already collected, so only payments allocated to a
  // selected invoice count, and the invoice step has to run first. The rows being inserted carry
  // IsBill 0 and cannot be taken for invoices.
  QString pay = QStringLiteral("l.KeyBill=q.Code AND l.KeyPay=Pay.KeyPay AND q.IsBill=1");
  if (s) AppendAndCond(pay, PlaceListCondition(QStringLiteral("Pay.Place"), s->FltPlacePay));
  AppendAndCond(pay, QStringLiteral("Pay.FlgDir=") + Num(kind));
  AppendAndCond(pay, PeriodCond(QStringLiteral("Pay.DateReg")));
  if (FltPayCodeType->GetIsOn()) AppendAndCond(pay, FltPayCodeType->GetSql());
  AppendAndCond(pay, CorrCond(QStringLiteral("Pay.")));

  // The number is cut to 10 characters to fit NumReg, and a missing type is stored as 0, which
  // later goes to "Прочие".
  if (!Step({QStringLiteral("INSERT INTO ") + kQ1 + QStringLiteral(" (Code,NumReg,DateReg,CodeType,SumPrc,IsBill,SprKorr,CodeKorr)"),
             QStringLiteral("SELECT KeyBill,left(NumReg,10),DateReg,COALESCE(CodeType,0),SumPrc,1,") + sides, QStringLiteral("FROM Bill"), WhereOf(bill)}))
    return false;
  // One row per payment and invoice, with the part of the payment allocated to that invoice.
  if (!Step({QStringLiteral("INSERT INTO ") + kQ1 + QStringLiteral(" (Code,NumReg,DateReg,CodeType,SumPrc,IsBill,SprKorr,CodeKorr)"),
             QStringLiteral("SELECT Pay.KeyPay,left(Pay.NumReg,10),Pay.DateReg,COALESCE(Pay.CodeType,0),SUM(l.SumPay),0,Pay.") +
                 (kind == 1 ? QStringLiteral("SprRec,Pay.CodeRec") : QStringLiteral("SprPay,Pay.CodePay")),
             QStringLiteral("FROM Pay, ") + kQ1 + QStringLiteral(" q, ListPay l"), WhereOf(pay),
             QStringLiteral("GROUP BY Pay.KeyPay,q.Code,Pay.NumReg,Pay.DateReg,Pay.CodeType,Pay.SprRec,Pay.CodeRec,Pay.SprPay,Pay.CodePay"),
             QStringLiteral("ORDER BY Pay.KeyPay,q.Code")}))
    return false;

  // The first side is the invoices for kind 0 and the payments otherwise; it fills the debit.
  const int first = kind == 0 ? 1 : 0;
  // Index 0 is the debit side and index 1 the credit side, whichever documents they hold. Without
  // the type detail both lists stay empty.
  QList<TType> types[2];
  if (detail)
    for (int side = 0; side < 2; ++side) {
      const int isBill = side == 0 ? first : 1 - first;
      // DISTINCT gives one entry per type in code order, which is also the order of the columns.
      RunQueryLines(FQuery.get(), true,
                    {QStringLiteral("SELECT DISTINCT q.CodeType,r.Shifr FROM ") + kQ1 + QStringLiteral(" q, reference r"),
                     QStringLiteral("WHERE r.Code=q.CodeType AND q.IsBill=") + Num(isBill), QStringLiteral("ORDER BY 1")});
      for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
        types[side] << TType{FQuery->Fields(0)->AsInteger(), TrimTrailing(FQuery->Fields(1)->AsString())};
      FQuery->Close();
    }
  // Column numbers run on from the fixed columns: the first side's types, its "Прочие", the
  // debit, the second side's types, its "Прочие", the credit and the total.
  int n = cut == 0 ? 4 : 2;
  QList<int> typeCols[2];
  int otherCol[2] = {0, 0};
  int debit = 0, credit = 0;
  QStringList add;
  // Adds the column and its caption together. The number in front keeps captions apart when the
  // text repeats: "Прочие" on both sides becomes, say, "6_Прочие" and "9_Прочие".
  const auto addCol = [&add, this](int N, const QString& Text) {
    add << Col(N) + QStringLiteral(" NUMERIC(19,4) NULL");
    Labels.insert(Col(N), Num(N) + QLatin1Char('_') + Text);
  };
  for (int side = 0; side < 2; ++side) {
    if (detail) {
      for (const TType& t : types[side]) {
        typeCols[side] << n;
        addCol(n++, t.Shifr);
      }
      otherCol[side] = n;
      addCol(n++, QStringLiteral("Прочие"));
    }
    (side == 0 ? debit : credit) = n;
    addCol(n++, side == 0 ? QStringLiteral("Дебет") : QStringLiteral("Кредит"));
  }
  const int total = n;
  addCol(total, QStringLiteral("Итого"));
  // The number of columns is known only now, so they are added to the existing table. Each one
  // needs its own ADD, which the separator supplies.
  if (!Step({QStringLiteral("ALTER TABLE ") + kAnDoc + QStringLiteral(" ADD ") + add.join(QStringLiteral(", ADD ")) +
             QStringLiteral(", ADD SKorr INT NULL, ADD CKorr INT NULL")}))
    return false;

  const QString d = Col(debit), c = Col(credit);
  // IsBill is 1 or 0 and works as a switch. With invoices as the first side, an invoice of 100
  // gives debit 1*100 and credit 0*100, and a payment of 40 gives debit 0 and credit 40.
  const QString deb = first == 1 ? QStringLiteral("IsBill*SumPrc") : QStringLiteral("(1-IsBill)*SumPrc");
  const QString cre = first == 1 ? QStringLiteral("(1-IsBill)*SumPrc") : QStringLiteral("IsBill*SumPrc");
  // Looks up the name by reference and code, cut to the 70 characters of the column. A
  // correspondent that is not found gives NULL, and the row stays.
  const QString korr = QStringLiteral("(SELECT left(Ref.Name,70) FROM AllRef Ref WHERE Ref.CodeSpr=SprKorr AND Ref.Code=CodeKorr)");
  QStringList rows;
  // The three cuts fill the same table differently. By document SKorr carries the document's type
  // code, not a reference number, and the detail step below relies on that; by correspondent SKorr
  // and CKorr hold the pair identifying the row; by day neither is set. The row number n fixes the
  // display order, and by document the collection order settles equal dates and numbers.
  if (cut == 0)
    rows = {QStringLiteral("INSERT INTO ") + kAnDoc + QStringLiteral(" (n,c1,c2,c3,") + d + QLatin1Char(',') + c + QStringLiteral(",SKorr)"),
            QStringLiteral("SELECT row_number() OVER (ORDER BY DateReg,NumReg,n),DateReg,NumReg,") + korr + QLatin1Char(',') + deb + QLatin1Char(',') + cre +
                QStringLiteral(",CodeType FROM ") + kQ1};
  else if (cut == 1)
    rows = {QStringLiteral("INSERT INTO ") + kAnDoc + QStringLiteral(" (n,c1,") + d + QLatin1Char(',') + c + QLatin1Char(')'),
            QStringLiteral("SELECT row_number() OVER (ORDER BY DateReg),DateReg,SUM(") + deb + QStringLiteral("),SUM(") + cre + QStringLiteral(") FROM ") + kQ1 +
                QStringLiteral(" GROUP BY DateReg")};
  else
    rows = {QStringLiteral("INSERT INTO ") + kAnDoc + QStringLiteral(" (n,c1,") + d + QLatin1Char(',') + c + QStringLiteral(",SKorr,CKorr)"),
            QStringLiteral("SELECT row_number() OVER (ORDER BY ") + korr + QStringLiteral(" NULLS FIRST,SprKorr,CodeKorr),") + korr + QStringLiteral(",SUM(") + deb +
                QStringLiteral("),SUM(") + cre + QStringLiteral("),SprKorr,CodeKorr FROM ") + kQ1 + QStringLiteral(" GROUP BY SprKorr,CodeKorr")};
  if (!Step(rows)) return false;
  // The total row comes last.
  const QString totalCols = cut == 0 ? QStringLiteral("c3") : QStringLiteral("c1");
  // By day the first column is a timestamp and cannot hold the text, so the total row leaves it
  // NULL.
  const QString totalValue = cut == 1 ? QStringLiteral("NULL") : QStringLiteral("'Итого:'");
  // MAX without grouping returns one row even for an empty table, so with no documents the total
  // row is still inserted, as number 1.
  if (!Step({QStringLiteral("INSERT INTO ") + kAnDoc + QStringLiteral(" (n,") + totalCols + QStringLiteral(") SELECT COALESCE(MAX(n),0)+1,") + totalValue +
             QStringLiteral(" FROM ") + kAnDoc}))
    return false;
  const QString totalRow = QStringLiteral(" WHERE n=(SELECT MAX(n) FROM ") + kAnDoc + QLatin1Char(')');
  // Sums a column into the total row. That row must still be NULL in the column, since SUM takes
  // in all rows: with 30 and 70 it writes 100, and a second run would write 200.
  const auto sumToTotal = [&](const QString& C) {
    return Step({QStringLiteral("UPDATE ") + kAnDoc + QStringLiteral(" SET ") + C + QStringLiteral("=(SELECT SUM(") + C + QStringLiteral(") FROM ") + kAnDoc +
                 QStringLiteral(")") + totalRow});
  };
  if (detail)
    for (int side = 0; side < 2; ++side) {
      const int isBill = side == 0 ? first : 1 - first;
      const QString own = side == 0 ? d : c;
      QList<std::pair<int, int>> cols;  // column, type code
      for (int i = 0; i < types[side].size(); ++i)
        if (types[side][i].Code != 0) cols << std::make_pair(typeCols[side][i], types[side][i].Code);
      // Code 0, a document without a type, is left out of the loop above and gets the side's
      // "Прочие" column here.
      cols << std::make_pair(otherCol[side], 0);
      for (const auto& [column, code] : cols) {
        QString value;
        // A document has one type, so its own debit or credit is copied into the matching column.
        // The total row has no SKorr and is not touched.
        if (cut == 0) value = own + QStringLiteral(" WHERE SKorr=") + Num(code);
        else if (cut == 1)
          value = QStringLiteral("(SELECT SUM(SumPrc) FROM ") + kQ1 + QStringLiteral(" Q WHERE Q.DateReg=") + kAnDoc + QStringLiteral(".c1 AND Q.CodeType=") +
                  Num(code) + QStringLiteral(" AND Q.IsBill=") + Num(isBill) + QLatin1Char(')');
        else
          value = QStringLiteral("(SELECT SUM(SumPrc) FROM ") + kQ1 + QStringLiteral(" Q WHERE Q.SprKorr=") + kAnDoc + QStringLiteral(".SKorr AND Q.CodeKorr=") +
                  kAnDoc + QStringLiteral(".CKorr AND Q.CodeType=") + Num(code) + QStringLiteral(" AND Q.IsBill=") + Num(isBill) + QLatin1Char(')');
        if (!Step({QStringLiteral("UPDATE ") + kAnDoc + QStringLiteral(" SET ") + Col(column) + QLatin1Char('=') + value})) return false;
        if (!sumToTotal(Col(column))) return false;
      }
    }
  // Comes before the debit and credit are summed: the total row still gives NULL here and takes
  // its value from the loop below. In the other rows a debit of 100 and a credit of 40 give 60.
  if (!Step({QStringLiteral("UPDATE ") + kAnDoc + QStringLiteral(" SET ") + Col(total) + QLatin1Char('=') + d + QLatin1Char('-') + c})) return false;
  for (const QString& col : {d, c, Col(total)})
    if (!sumToTotal(col)) return false;
  return true;
}

void TGridAnalDoc::PrepareQuery() {
  // The gauge lets events through between the steps: a refresh asked for meanwhile is dropped.
  if (FBuilding) return;
  FBuilding = true;
  Completed = false;
  Labels.clear();
  qSelect->Close();
  // Closes the query before dropping, so it no longer holds a result from a table that is about to
  // go.
  const auto drop = [this] {
    FQuery->Close();
    for (const QString& t : WorkTables()) DropTableQuiet(FQuery.get(), t);
  };
  try {
    const int cut = Cut();
    // Only the descriptive columns are known at this point; Analyse adds the amounts. The sizes
    // match the cuts in its SELECTs, 10 for the number and 70 for the name.
    const QString fixed = cut == 0 ? QStringLiteral("c1 TIMESTAMP(0) NULL, c2 VARCHAR(10) NULL, c3 VARCHAR(70) NULL")
                          : cut == 1 ? QStringLiteral("c1 TIMESTAMP(0) NULL")
                                     : QStringLiteral("c1 VARCHAR(70) NULL");
    if (cut == 0) {
      Labels.insert(QStringLiteral("c1"), QStringLiteral("1_Дата"));
      Labels.insert(QStringLiteral("c2"), QStringLiteral("2_Номер"));
      Labels.insert(QStringLiteral("c3"), QStringLiteral("3_Корреспондент"));
    } else {
      Labels.insert(QStringLiteral("c1"), cut == 1 ? QStringLiteral("1_Дата") : QStringLiteral("1_Корреспондент"));
    }
    RunQueryLines(FQuery.get(), false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kQ1 +
                       QStringLiteral(" (n INT GENERATED BY DEFAULT AS IDENTITY, Code INT NULL, NumReg VARCHAR(10) NULL, DateReg TIMESTAMP(0) NULL, CodeType INT NULL,"
                                      " SumPrc NUMERIC(19,4) NULL, IsBill SMALLINT NULL, SprKorr SMALLINT NULL, CodeKorr INT NULL);"),
                   QStringLiteral("CREATE TEMP TABLE ") + kAnDoc + QStringLiteral(" (n INT NULL, ") + fixed + QStringLiteral(")")});
    StartGauge(5);
    const bool done = Analyse();
    StopGauge();
    FStopped = !done;
    if (done) {
      // The base class versions are called by name: this class's SetQueryActive starts a build,
      // whereas here the finished table only has to be opened.
      TGridToolBar::PrepareQuery();
      TGridToolBar::SetQueryActive(true);
      Completed = true;
    }
  } catch (...) {
    StopGauge();
    // An error is not a stop by the user, so the next opening must not be swallowed.
    FStopped = false;
    drop();
    FBuilding = false;
    throw;
  }
  // Reached after a finished run and a stopped one alike. With the tables gone, opening the list
  // again means building them again, which SetQueryActive sees to.
  drop();
  FBuilding = false;
}

void TGridAnalDoc::SetQueryActive(bool Active) {
  // The opening that follows a stopped refresh leaves the list closed.
  if (Active && FStopped) {
    FStopped = false;
    return;
  }
  // Opening a closed list means a full build. During a build, when closing, or when the list is
  // already open, the call goes on to the base class, which keeps the build from starting itself
  // again.
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

// Replaces whatever statement the base class made. The columns vary from run to run, hence the
// star, and the order by n keeps the total row at the bottom.
void TGridAnalDoc::BuildQuery() {
  TGridToolBar::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + kAnDoc, QStringLiteral("ORDER BY n")});
}

// Left empty because the columns depend on the cut and on the types found.
void TGridAnalDoc::GetColumns(QStringList& List) { List.clear(); }

void TGridAnalDoc::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // The row number and the two key columns are needed in the table but not on screen. By day and
  // without these fields being selected, FindField simply gives nothing to hide.
  for (const char* f : {"n", "SKorr", "CKorr"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString name = f->FieldName().toLower();
    if (!Labels.contains(name)) continue;
    f->SetDisplayLabel(Labels.value(name));
    // The number in the column name tells descriptive columns from amounts: by document c4 and up
    // are money, in the other cuts c2 and up.
    if (name.mid(1).toInt() > (Cut() == 0 ? 3 : 1)) f->SetDisplayFormat(money);
  }
  if (TField* f = DataSet->FindField(QStringLiteral("c1"))) {
    // In the correspondent cut c1 is a name; in the other two it is a date and is shown without
    // the time.
    if (Cut() != 2) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
  }
}

void TGridAnalDoc::AfterReopen() {
  TGridToolBar::AfterReopen();
  int y1, m1, d1, y2, m2, d2;
  TDateTime(FltPeriod->MinValue()).DecodeDate(y1, m1, d1);
  TDateTime(FltPeriod->MaxValue()).DecodeDate(y2, m2, d2);
  QString t = QStringLiteral("Анализ документов за");
  // The title goes by months and leaves the days out: a period within one month names that month
  // once, a longer one names the first and the last.
  if (y1 == y2 && m1 == m2) t += QLatin1Char(' ') + MonthNameNominative(m1) + QLatin1Char(' ') + Num(y1) + QStringLiteral("г.");
  else
    t += QStringLiteral(" период с ") + MonthNameGenitive(m1) + QLatin1Char(' ') + Num(y1) + QStringLiteral("г.") + QStringLiteral(" по ") +
         MonthNameNominative(m2) + QLatin1Char(' ') + Num(y2) + QStringLiteral("г.");
  setWindowTitle(t);
}
