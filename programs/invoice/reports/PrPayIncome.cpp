#include "PrPayIncome.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandLabel.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldRec.h"
#include "TableRec.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPayIncome.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "Workplace.h"

#include <QtCore/QDate>

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;
// Temporary tables last as long as the database session, so the handlers drop these names before
// creating them and again when done.
const QString kTmpPays = QStringLiteral("tmp_IncPays");
const QString kPayIncome3 = QStringLiteral("tmp_PayIncome3");

// The field's name is the key without its first three letters: "FltYear" gives "Year". ToSQL is
// off because the number is no condition on a column; AcceptPeriod reads it and Condition writes
// the dates instead. The cast relies on the class name passed to CreateFltField.
TFltIntSimple* IntField(TDBFlt* Flt, const QString& Title, const QString& Key, bool On) {
  auto* f = static_cast<TFltIntSimple*>(CreateFltField(QStringLiteral("TFltIntSimple"), Flt, nullptr, Key.mid(3), QString(), Title, Key, FltFieldCount(Flt, nullptr)));
  f->ToSQL = false;
  f->CanInvert = false;
  f->SetIsOn(On);
  return f;
}

// Integer division groups the months by three: August gives (8 - 1) / 3 + 1 = 3.
int TodayQuarter() { return (QDate::currentDate().month() - 1) / 3 + 1; }

// Money of a text cell: "#,##0.00;;" prints a zero and a minus, "#,##0.00;; " leaves a zero blank.
QString Money(const QString& Format, const Currency& C) { return FormatCurr(Format, C); }

// A missing field and a null one both give an empty string, so callers can join the parts without
// checks.
QString Text(TDataSet* D, const char* Name) {
  TField* f = D->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->DisplayText().trimmed() : QString();
}

}  // namespace

QString QuarterRoman(int Quarter) {
  static const char* const numerals[] = {"I", "II", "III", "IV"};
  // A quarter outside 1 to 4 gives an empty string rather than reading past the table.
  return Quarter >= 1 && Quarter <= 4 ? QLatin1String(numerals[Quarter - 1]) : QString();
}

// ---- TPrPayIncomeSection ----

TPrPayIncomeSection::TPrPayIncomeSection(TPayIncomePeriod& Period, bool Numbered)
    : Flt(std::make_unique<TDBFlt>()), TempQuery(std::make_unique<TAmbQuery>()), FPeriod(Period) {
  // Year 0 marks a period that was never set. FPeriod refers to the report's static variable, so
  // what is stored here and in AcceptPeriod is offered again when the report is next created.
  if (FPeriod.Year == 0) {
    FPeriod.Year = QDate::currentDate().year();
    FPeriod.Quarter = TodayQuarter();
  }
  Flt->Title = QStringLiteral("Фильтр");
  TDBFlt* flt = Flt.get();
  FltYear = IntField(flt, QStringLiteral("Год"), QStringLiteral("FltYear"), true);
  FltYear->SetValue(FPeriod.Year);
  FltQuarter = IntField(flt, QStringLiteral("Квартал"), QStringLiteral("FltQuarter"), true);
  FltQuarter->SetValue(FPeriod.Quarter);
  // The direction filter stays off and closed to the user, because the queries split income and
  // expenses by Pay.FlgDir themselves; a direction condition would empty one of the two sides.
  FltPayFlgDir = AddPayDirFilter(flt, nullptr, QStringLiteral("Pay.FlgDir"));
  FltPayFlgDir->SetIsOn(false);
  FltPayFlgDir->SetUsrEdit(false);
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Pay.Place"));
  // With no current section the place filter gets an empty string.
  TBilCustomSection* s = BilSectionOrNull();
  FltBilPlace->SetPlaces(s ? s->FltPlacePay : QString());
  FltPayCodeType = AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  FltPayCodeType->SetIsOn(false);
  // Only numbered sections have this field, which is why AcceptPeriod tests the pointer before
  // reading it.
  if (Numbered) FltFNN = IntField(flt, QStringLiteral("После какого номера начать"), QStringLiteral("FltFNN"), false);
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
  // Both queries must work on the same database: TempQuery fills the temporary table and DetailQR
  // reads it, and PostgreSQL shows such a table only to the session that made it.
  TempQuery->SetDatabaseName(DetailQR->DatabaseName());
  TempQuery->SetParamCheck(false);
  Orientation = 0;
}

TPrPayIncomeSection::~TPrPayIncomeSection() = default;

// Turns the filter values into Year, Quarter, the bounds B and E and the starting row number. The
// band handlers depend on all of them, so this has to run before printing starts.
void TPrPayIncomeSection::AcceptPeriod() {
  int year = int(FltYear->Value());
  int quarter = int(FltQuarter->Value());
  // Not an error: an impossible period prints today's quarter.
  if (year < 1900 || quarter < 1 || quarter > 4) {
    year = QDate::currentDate().year();
    quarter = TodayQuarter();
    FltYear->SetValue(year);
    FltQuarter->SetValue(quarter);
  }
  // The period is used even if the user switched these fields off, so they are switched on again
  // to match what is printed.
  FltYear->SetIsOn(true);
  FltQuarter->SetIsOn(true);
  Year = year;
  Quarter = quarter;
  // B is the first day of the quarter and E the first day after it. Quarter 3 gives 1 July and 1
  // October; quarter 4 ends at 1 January of the next year, since month 13 does not exist.
  B = DateFromYearMonthDay(year, 3 * quarter - 2, 1);
  E = quarter == 4 ? DateFromYearMonthDay(year + 1, 1, 1) : DateFromYearMonthDay(year, 3 * quarter + 1, 1);
  FPeriod.Year = year;
  FPeriod.Quarter = quarter;
  // Holds the last number already used, as DetailBeforePrint adds one before printing: entering 10
  // makes the first row 11, and without the field rows start at 1.
  RowCounter = FltFNN && FltFNN->GetIsOn() ? int(FltFNN->Value()) : 0;
}

TDateTime TPrPayIncomeSection::YearStart() const { return DateFromYearMonthDay(Year, 1, 1); }

// Gives a whole WHERE clause: the user's filters plus Column from Start up to, but not including,
// E. Leaving E out keeps payments made at any hour of the last day. Callers pass B for the quarter
// or YearStart() for the running total and may add further AND conditions after it. The filters
// name columns of Pay, so each query using this must have Pay under that alias.
QString TPrPayIncomeSection::Condition(const QString& Column, TDateTime Start) {
  QString w = Flt->GetSqlWhere();
  AppendAndCond(w, Column + QStringLiteral(">=") + SqlDateLiteral(Start));
  AppendAndCond(w, Column + QLatin1Char('<') + SqlDateLiteral(E));
  return QStringLiteral("WHERE ") + w;
}

// Returns false without printing when the filter form is not accepted. The period is settled
// between the form and the print run, because the bands read it while printing.
bool TPrPayIncomeSection::Run() {
  if (!TFltForm::Execute(Flt.get())) return false;
  AcceptPeriod();
  return TPrForm::RunPrintMode(nullptr, true, this);
}

// ---- TPrPayIncome1 ----

TPayIncomePeriod& TPrPayIncome1::RememberedPeriod() {
  // Created at the first call and kept until the program ends, with year 0 until a period is set.
  static TPayIncomePeriod period;
  return period;
}

QString TPrPayIncome1::WorkTable() { return kTmpPays; }

TPrPayIncome1::TPrPayIncome1() : TPrPayIncome1(RememberedPeriod(), false) {}

TPrPayIncome1::~TPrPayIncome1() = default;

TPayIncomePeriod& TPrPayIncCorr::RememberedPeriod() {
  // A variable of its own, so choosing a period here does not change the one offered by
  // TPrPayIncome1.
  static TPayIncomePeriod period;
  return period;
}

TPrPayIncCorr::TPrPayIncCorr() : TPrPayIncome1(RememberedPeriod(), true) {}

TPrPayIncome1::TPrPayIncome1(TPayIncomePeriod& Period, bool Correspondents) : TPrPayIncomeSection(Period, true), FCorr(Correspondents) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  const int widths[] = {40, 190, 200, 110, 110};
  int width = 0;
  for (int w : widths) width += w;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  BandLabel(TitlePP, 0, 0, width, 20, QStringLiteral("I. Доходы и расходы"), 0, taCenter);
  TitlePP->resize(width, 22);
  TitlePP->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };

  // The top heading row spans the columns below it: 430 for the first three and 220 for the two
  // sums, 650 together.
  BandLabel(PageHeaderPP, 0, 0, widths[0] + widths[1] + widths[2], 16, QStringLiteral("Регистрация"), kBox, taCenter);
  BandLabel(PageHeaderPP, widths[0] + widths[1] + widths[2], 0, widths[3] + widths[4], 16, QStringLiteral("Сумма"), kBox, taCenter);
  const char* heads[] = {"№ п/п", "Дата и номер первичного документа", "Содержание операции", "Доходы, учитываемые при исчислении налоговой базы",
                         "Расходы, учитываемые при исчислении налоговой базы"};
  int x = 0;
  for (int i = 0; i < 5; ++i) {
    BandLabel(PageHeaderPP, x, 16, widths[i], 40, QString::fromUtf8(heads[i]), kBox, taCenter);
    BandLabel(PageHeaderPP, x, 56, widths[i], 14, QString::number(i + 1), kBox, taCenter);
    x += widths[i];
  }
  PageHeaderPP->resize(width, 70);

  x = 0;
  // The order here must follow widths and heads, since one index picks the label, its width and
  // its alignment; from index 3 on the cells hold money.
  TprLabel** cells[] = {&FLNumReg, &FLNumRec, &FLTypName, &FLSumIn, &FLSumOut};
  for (int i = 0; i < 5; ++i) {
    *cells[i] = BandLabel(DetailPP, x, 0, widths[i], 16, QString(), kBox, i >= 3 ? taRightJustify : taLeftJustify);
    x += widths[i];
  }
  DetailPP->resize(width, 16);
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailBeforePrint(); };

  const int sums = widths[0] + widths[1] + widths[2];
  LAll = BandLabel(FooterPP, 0, 0, sums, 16, QStringLiteral(" Итого за квартал"), kBox);
  LSumInAllNal = BandLabel(FooterPP, sums, 0, widths[3], 16, QString(), kBox, taRightJustify);
  LSumOutAllNal = BandLabel(FooterPP, sums + widths[3], 0, widths[4], 16, QString(), kBox, taRightJustify);
  LItog = BandLabel(FooterPP, 0, 16, sums, 16, QStringLiteral(" Итого за год"), kBox);
  LSumInItogNal = BandLabel(FooterPP, sums, 16, widths[3], 16, QString(), kBox, taRightJustify);
  LSumOutItogNal = BandLabel(FooterPP, sums + widths[3], 16, widths[4], 16, QString(), kBox, taRightJustify);
  int y = 40;
  BandLabel(FooterPP, 0, y, 300, 14, QStringLiteral("Справка к разделу I:"));
  y += 16;
  // Adds one entry of the reference block and moves y below it. The value stands level with the
  // first text line, however many follow. An entry of three lines takes 3 * 14 + 2 = 44. Passing
  // nullptr leaves out the value label.
  const auto line = [this, &y, width](const QStringList& Texts, TprLabel** Value) {
    const int top = y;
    for (const QString& t : Texts) {
      BandLabel(FooterPP, 0, y, width - 130, 14, t);
      y += 14;
    }
    if (Value) *Value = BandLabel(FooterPP, width - 130, top, 130, 14, QString(), 0, taRightJustify);
    y += 2;
  };
  line({QStringLiteral("010  Сумма полученных доходов за налоговый период")}, &spr010);
  line({QStringLiteral("020  Сумма произведенных расходов за налоговый период")}, &spr020);
  line({QStringLiteral("030  Сумма разницы между суммойуплаченного минимального налога и"),
        QStringLiteral("суммой исчисленного в общем порядке налога за предыдущий"), QStringLiteral("налоговый период")},
       &spr030);
  line({QStringLiteral("Итого получено:")}, nullptr);
  line({QStringLiteral("040  -доходов"), QStringLiteral("(код стр. 010-код стр. 020- код стр. 030 )")}, &spr040);
  line({QStringLiteral("041  -убытков"), QStringLiteral("(код стр. 020 + код стр.030) -  код стр. 010)")}, &spr041);
  FooterPP->resize(width, y);
  // The footer takes its height from the final y, so entries added above enlarge the band by
  // themselves.
  FooterPP->BeforePrint = [this](TPrintPanel&) { FooterBeforePrint(); };
  PageFooterPP->resize(width, 0);
  PageFooterPP->hide();
}

// Collects the rows of the quarter in the temporary table, sums them, opens DetailQR over them and
// drops the table. NN tells where a row came from: 0 for payments registered in the quarter, 1 for
// allocations. If payment 7 is registered in the quarter with allocations of 100 and 50, its NN=1
// row holds 150, which is copied to the NN=0 row before the NN=1 row is deleted. A payment
// registered earlier has no NN=0 row, so its NN=1 row stays and takes its numbers and dates from
// Pay.
void TPrPayIncome1::TitleBeforePrint() {
  TAmbQuery* q = TempQuery.get();
  const QString t = kTmpPays;
  try {
    // A table left in this session by an earlier run would make CREATE fail, hence the drop first.
    RunQueryLines(q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t +
                       QStringLiteral(" (NN SMALLINT NULL, NumReg VARCHAR(10) NULL, DateReg TIMESTAMP(0) NULL, NumRec VARCHAR(10) NULL, DateRec TIMESTAMP(0) NULL,"
                                      " CorType SMALLINT NULL, CorCode INT NULL, CodeType INT NULL, SumIn NUMERIC(19,4) NULL, SumOut NUMERIC(19,4) NULL, SumLspOut NUMERIC(19,4) NULL, ARM VARCHAR(8) NULL,"
                                      " keygroup INT NULL, FlgSts INT NULL, keypay INT NULL)")});
    // Direction 0 is income, with the payer as correspondent and the amount in SumIn; otherwise it
    // is the receiver and SumOut. The numbers are cut to 10 characters because a longer value
    // would not fit the VARCHAR(10) columns and would stop the insert.
    RunQueryLines(q, false,
                  {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,NumReg,DateReg,NumRec,DateRec,CorType,CorCode,CodeType,keygroup,FlgSts,keypay,SumIn,SumOut)"),
                   QStringLiteral("SELECT 0,left(Pay.NumReg,10),Pay.DateReg,left(Pay.NumRec,10),Pay.DateRec,"
                                  "CASE Pay.FlgDir WHEN 0 THEN Pay.SprPay ELSE Pay.SprRec END,CASE Pay.FlgDir WHEN 0 THEN Pay.CodePay ELSE Pay.CodeRec END,"
                                  "Pay.CodeType,Pay.keygroup,COALESCE(Pay.FlgSts,0),Pay.keypay,"),
                   QStringLiteral("CASE Pay.FlgDir WHEN 0 THEN Pay.SumPrc ELSE 0 END,CASE Pay.FlgDir WHEN 0 THEN 0 ELSE Pay.SumPrc END"),
                   QStringLiteral("FROM Pay Pay"), Condition(QStringLiteral("Pay.DateReg"), B)});
    // Expenses are the allocations of outgoing payments made in the quarter, whenever the
    // payment was registered; two allocations of one payment give one row.
    if (!FCorr)
      RunQueryLines(q, false,
                    {QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,keypay,SumLspOut) SELECT 1,Lsp.keypay,SUM(Lsp.SumPay) FROM Pay Pay,ListPay Lsp"),
                     Condition(QStringLiteral("Lsp.DatePay"), B), QStringLiteral("AND Pay.KeyPay=Lsp.KeyPay AND Pay.FlgDir=1 GROUP BY Lsp.keypay;"),
                     QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET SumLspOut=(SELECT Src.SumLspOut FROM ") + t +
                         QStringLiteral(" Src WHERE Src.KeyPay=Dst.KeyPay AND Src.NN=1) WHERE Dst.NN=0;"),
                     QStringLiteral("DELETE FROM ") + t + QStringLiteral(" Dst USING ") + t + QStringLiteral(" Src WHERE Src.KeyPay=Dst.KeyPay AND Dst.NN=1 AND Src.NN=0;"),
                     QStringLiteral("UPDATE ") + t +
                         QStringLiteral(" Dst SET NumReg=left(Pay.NumReg,10),DateReg=Pay.DateReg,NumRec=left(Pay.NumRec,10),DateRec=Pay.DateRec,CodeType=Pay.CodeType,"
                                        "keygroup=Pay.keygroup,FlgSts=Pay.FlgSts FROM Pay Pay WHERE Pay.KeyPay=Dst.KeyPay AND Dst.NN=1")});
    // Cash orders are matched first, and the ARM IS NULL test keeps the bank update from replacing
    // their label. The label is cut to 8 characters to fit its column.
    RunQueryLines(q, false,
                  {QStringLiteral("UPDATE ") + t + QStringLiteral(" Tmp SET ARM=") + QuoteSqlStr(TGridPayIncome::CashArmLabel.left(8)) + QStringLiteral(" FROM KASSORDER Doc WHERE Tmp.ARM IS NULL AND Tmp.keygroup=Doc.KeyPay AND COALESCE(Tmp.FlgSts,0)=0;"),
                   QStringLiteral("UPDATE ") + t + QStringLiteral(" Tmp SET ARM='Банк' FROM BANKDORDER Doc WHERE Tmp.ARM IS NULL AND Tmp.keygroup=Doc.KeyPay AND COALESCE(Tmp.FlgSts,0)=0")});
    // Summing the temporary table rather than Pay makes the quarter's totals agree with the rows
    // printed. With no rows SUM gives null, which is read as zero below.
    RunQueryLines(q, true, {QStringLiteral("SELECT SUM(SumIn),SUM(SumOut),SUM(SumLspOut) FROM ") + t});
    SumIn = q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
    // Column 1 is SumOut, column 2 SumLspOut. DetailBeforePrint makes the same choice by FCorr,
    // and the two must stay in step.
    const int out = FCorr ? 1 : 2;
    SumOut = q->Fields(out)->IsNull() ? Currency() : q->Fields(out)->AsCurrency();
    q->Close();
    LSumInAllNal->SetCaption(Money(QStringLiteral("#,##0.00;; "), SumIn));
    LSumOutAllNal->SetCaption(Money(QStringLiteral("#,##0.00;; "), SumOut));
    TCustomRef* kinds = PayKindRef();
    DetailQR->Close();
    // Without a reference of payment kinds the query still returns TypName, as null, so the row
    // handler works unchanged. Rows without a document date come first; within a date the
    // registration number is aligned to 10 characters, so that 9 sorts before 10.
    DetailQR->SQL().Assign({QStringLiteral("SELECT Pay.NumReg,Pay.NumRec,Pay.DateRec,Pay.ARM,Pay.keygroup,Pay.keypay,"),
                            (kinds ? kinds->NameSelectItem(QStringLiteral("Typ")) : QStringLiteral("CAST(NULL AS VARCHAR(100)) TypName")) + QLatin1Char(','),
                            FCorr ? QStringLiteral("Cor.Name CorName,") : QString(),
                            QStringLiteral("Pay.SumIn,Pay.SumOut,Pay.SumLspOut FROM ") + t + QStringLiteral(" Pay"),
                            kinds ? kinds->GetJoin(QStringLiteral("Typ"), QStringLiteral("Pay.CodeType")) : QString(),
                            FCorr ? SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Pay.CorType"), QStringLiteral("Pay.CorCode")) : QString(),
                            QStringLiteral("ORDER BY Pay.DateRec NULLS FIRST,") + SqlRightAlignExpr(QStringLiteral("Pay.NumReg"), 10)});
    // The table is dropped right after this while DetailQR stays open, so printing counts on the
    // rows having been read by then.
    RunQuery(DetailQR.get(), true);
  } catch (...) {
    // The table is removed on failure too, and the error is passed on, so the report does not go
    // on with half-filled data.
    q->Close();
    DropTableQuiet(q, t);
    throw;
  }
  DropTableQuiet(q, t);
}

void TPrPayIncome1::DetailBeforePrint() {
  TDataSet* d = DetailQR.get();
  // RowCounter runs through the whole report, so the numbering continues from page to page.
  FLNumReg->SetCaption(QString::number(++RowCounter));
  QString rec = Text(d, "NumRec");
  // The cell reads as number, date, then the cash or bank label, for example 15 " от " the date
  // and "Банк". A missing part is left out with its separator.
  if (TField* date = d->FindField(QStringLiteral("DateRec")); date && !date->IsNull()) rec += QStringLiteral(" от ") + DateToStrDmy(date->AsDateTime());
  if (const QString arm = Text(d, "ARM"); !arm.isEmpty()) rec += QLatin1Char(' ') + arm;
  FLNumRec->SetCaption(rec);
  FLTypName->SetCaption(FCorr ? Text(d, "TypName") + QLatin1Char(' ') + Text(d, "CorName") : Text(d, "TypName"));
  // Null gives an empty string and zero a blank through the third part of the format, so a row
  // shows no amount on the side that does not apply.
  const auto money = [d](const char* Name) {
    TField* f = d->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? Money(QStringLiteral("#,##0.00;; "), f->AsCurrency()) : QString();
  };
  FLSumIn->SetCaption(money("SumIn"));
  FLSumOut->SetCaption(money(FCorr ? "SumOut" : "SumLspOut"));
}

// Writes the quarter's name, the total since the start of the year and the reference lines. It
// needs SumIn and SumOut from the title handler.
void TPrPayIncome1::FooterBeforePrint() {
  LAll->SetCaption(QStringLiteral(" Итого за ") + QuarterRoman(Quarter) + QStringLiteral(" квартал"));
  // In the first quarter the quarter and the year to date are the same span, so the sums already
  // found serve for the reference lines and no query is run.
  Currency in = SumIn, out = SumOut;
  const bool second = Quarter > 1;
  // Set on both paths, so the labels also come back if the same form prints a later quarter.
  for (TprLabel* l : {LItog, LSumInItogNal, LSumOutItogNal}) l->setVisible(second);
  if (second) {
    TAmbQuery* q = TempQuery.get();
    // Runs from 1 January to the end of the chosen quarter with the same user filters as the rows.
    // For quarter 3 that is nine months, not the full year.
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT SUM(CASE Pay.FlgDir WHEN 0 THEN Pay.SumPrc ELSE 0 END) FROM Pay Pay"), Condition(QStringLiteral("Pay.DateReg"), YearStart())});
    in = q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
    q->Close();
    if (FCorr)
      RunQueryLines(q, true, {QStringLiteral("SELECT SUM(Pay.SumPrc) FROM Pay Pay"), Condition(QStringLiteral("Pay.DateReg"), YearStart()), QStringLiteral("AND Pay.FlgDir=1")});
    else
      RunQueryLines(q, true,
                    {QStringLiteral("SELECT SUM(Lsp.SumPay) FROM Pay Pay,ListPay Lsp"), Condition(QStringLiteral("Lsp.DatePay"), YearStart()),
                     QStringLiteral("AND Pay.KeyPay=Lsp.KeyPay AND Pay.FlgDir=1")});
    // Either query above returns a single column, so the result is read the same way: payments by
    // registration date for correspondents, allocations by payment date otherwise.
    out = q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
    q->Close();
    LSumInItogNal->SetCaption(Money(QStringLiteral("#,##0.00;; "), in));
    LSumOutItogNal->SetCaption(Money(QStringLiteral("#,##0.00;; "), out));
    // Only quarters 2 to 4 reach this line, so the last choice stands for quarter 4.
    LItog->SetCaption(Quarter == 2 ? QStringLiteral(" Итого за полугодие") : Quarter == 3 ? QStringLiteral(" Итого за 9 месяцев") : QStringLiteral(" Итого за год"));
  }
  // Line 030 is always zero; 040 and 041 both print, one of them negative.
  const Currency zero;
  const QString f = QStringLiteral("#,##0.00;;");
  spr010->SetCaption(Money(f, in) + QStringLiteral("р."));
  spr020->SetCaption(Money(f, out) + QStringLiteral("р."));
  spr030->SetCaption(Money(f, zero) + QStringLiteral("р."));
  spr040->SetCaption(Money(f, in - out - zero) + QStringLiteral("р."));
  spr041->SetCaption(Money(f, out + zero - in) + QStringLiteral("р."));
}

// ---- TPrPayIncome3 ----

TPayIncomePeriod& TPrPayIncome3::RememberedPeriod() {
  static TPayIncomePeriod period;
  return period;
}

// Lays out section III as a fixed table on the title band, with four period columns and a line for
// each indicator. There are no detail rows, so the other bands are shrunk to nothing and hidden.
// The section has no row numbers, hence the false passed to the base.
TPrPayIncome3::TPrPayIncome3() : TPrPayIncomeSection(RememberedPeriod(), false) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  const int name = 260, code = 50, cell = 90;
  const int width = name + code + 4 * cell;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  TPrintPanel* t = TitlePP;
  BandLabel(t, 0, 0, width, 18, QStringLiteral("III. Расчет налоговой базы по единому налогу"), 0, taCenter);
  LDate = BandLabel(t, 0, 18, width, 16, QString(), 0, taCenter);
  BandLabel(t, 0, 40, name, 46, QStringLiteral("Наименование показателя"), kBox, taCenter);
  BandLabel(t, name, 40, code, 46, QStringLiteral("Код строки"), kBox, taCenter);
  BandLabel(t, name + code, 40, 4 * cell, 16, QStringLiteral("отчетный (налоговый) период"), kBox, taCenter);
  LYear = BandLabel(t, name + code, 56, 4 * cell, 14, QString(), kBox, taCenter);
  const char* periods[] = {"I квартал", "полугодие", "9 мес.", "год"};
  for (int k = 0; k < 4; ++k) BandLabel(t, name + code + k * cell, 70, cell, 16, QString::fromUtf8(periods[k]), kBox, taCenter);
  // Cells points to the member array that receives the line's four labels, which TitleBeforePrint
  // later fills by column.
  struct Row {
    const char* Code;
    QStringList Texts;
    TprLabel** Cells;
  };
  const Row rows[] = {{"010", {QStringLiteral("Доходы, учитываемые при расчете единого налога")}, LIn},
                      {"020", {QStringLiteral("Расходы, учитываемые при расчете единого налога")}, LOut},
                      {"030", {QStringLiteral("Итого:"), QStringLiteral("- доходы, уменьшенные на величину расходов (строка 010 - строка 020)")}, L030},
                      {"031", {QStringLiteral("- превышение расходов над доходами (строка 020 - строка 010)")}, L031}};
  int y = 86;
  for (const Row& r : rows) {
    // One text line gives a height of 28 and two give 42; y grows by it, so the next line starts
    // right below.
    const int h = 14 * int(r.Texts.size()) + 14;
    BandLabel(t, 0, y, name, h, r.Texts.join(QLatin1Char('\n')), kBox);
    BandLabel(t, name, y, code, h, QLatin1String(r.Code), kBox, taCenter);
    for (int k = 0; k < 4; ++k) r.Cells[k] = BandLabel(t, name + code + k * cell, y, cell, h, QString(), kBox, taRightJustify);
    y += h;
  }
  t->resize(width, y + 4);
  t->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };
  for (TPrintPanel* band : {PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->resize(width, 0);
    band->hide();
  }
}

// Sums income and expenses by quarter in a temporary table, adds them up into running totals and
// fills the table's cells.
void TPrPayIncome3::TitleBeforePrint() {
  Currency in[4], out[4];
  LDate->SetCaption(QStringLiteral("за ") + QuarterRoman(Quarter) + QStringLiteral(" квартал") + QLatin1Char(' ') + QString::number(Year) + QStringLiteral(" г."));
  LYear->SetCaption(QString::number(Year) + QStringLiteral(" год"));
  TAmbQuery* q = TempQuery.get();
  const QString t = kPayIncome3;
  try {
    // Income falls in the quarter of registration, expenses in the quarter of the allocation: a
    // payment registered in March and allocated in April counts in the second. Both inserts stop
    // at E, so quarters after the chosen one bring no rows.
    RunQueryLines(q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (qq INT NULL, FlgDir INT NULL, SumPrc NUMERIC(19,4) NULL);"),
                   QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (qq,SumPrc,FlgDir) SELECT EXTRACT(QUARTER FROM Pay.DateReg)::int,SUM(Pay.SumPrc),0 FROM Pay Pay"),
                   Condition(QStringLiteral("Pay.DateReg"), YearStart()), QStringLiteral("AND Pay.FlgDir=0 GROUP BY EXTRACT(QUARTER FROM Pay.DateReg);"),
                   QStringLiteral("INSERT INTO ") + t +
                       QStringLiteral(" (qq,SumPrc,FlgDir) SELECT EXTRACT(QUARTER FROM Lsp.DatePay)::int,SUM(Lsp.SumPay),1 FROM Pay Pay,ListPay Lsp"),
                   Condition(QStringLiteral("Lsp.DatePay"), YearStart()),
                   QStringLiteral("AND Pay.KeyPay=Lsp.KeyPay AND Pay.FlgDir=1 GROUP BY EXTRACT(QUARTER FROM Lsp.DatePay)")});
    RunQueryLines(q, true, {QStringLiteral("SELECT qq,FlgDir,SUM(SumPrc) FROM ") + t + QStringLiteral(" GROUP BY qq,FlgDir")});
    // Each column runs from the start of the year to the end of its quarter.
    for (q->First(); !q->Eof(); q->Next()) {
      const int qq = q->Fields(0)->AsInteger();
      // The quarter is used as an array index below, so a value outside 1 to 4 must not get
      // through; a null sum adds nothing.
      if (qq < 1 || qq > 4 || q->Fields(2)->IsNull()) continue;
      const Currency sum = q->Fields(2)->AsCurrency();
      // Adds a quarter's sum to its own column and to the later ones up to the chosen quarter.
      // With quarter 3 chosen, 100 in the first and 50 in the second give 100, 150, 150; the
      // fourth column stays zero and prints blank.
      for (int k = qq; k <= Quarter; ++k) {
        if (q->Fields(1)->AsInteger() == 0) in[k - 1] = in[k - 1] + sum;
        else out[k - 1] = out[k - 1] + sum;
      }
    }
    q->Close();
  } catch (...) {
    q->Close();
    DropTableQuiet(q, t);
    throw;
  }
  DropTableQuiet(q, t);
  const QString f = QStringLiteral("#,##0.00;; ");
  for (int k = 0; k < 4; ++k) {
    LIn[k]->SetCaption(Money(f, in[k]));
    LOut[k]->SetCaption(Money(f, out[k]));
    // The difference goes to one line only, without a minus: income 80 and expenses 100 leave 030
    // empty and put 20 in 031. When they are equal both are blank, as the format hides zero.
    const Currency d = in[k] - out[k];
    const Currency zero;
    L030[k]->SetCaption(d >= zero ? Money(f, d) : QString());
    L031[k]->SetCaption(d < zero ? Money(f, zero - d) : QString());
  }
}

// ---- TPrPayIncome0 ----

QString FormatBankRequisites(const QString& Bic, const QString& Bank, const QString& CorrAccount) {
  // Blank parts are dropped before joining, so no stray comma appears; if all three are blank the
  // result is empty, which TitleBeforePrint tests.
  QStringList parts;
  if (!Bic.trimmed().isEmpty()) parts << QStringLiteral("БИК ") + Bic.trimmed();
  if (!Bank.trimmed().isEmpty()) parts << Bank.trimmed();
  if (!CorrAccount.trimmed().isEmpty()) parts << QStringLiteral("к/с ") + CorrAccount.trimmed();
  return parts.join(QStringLiteral(", "));
}

TPayIncomePeriod& TPrPayIncome0::RememberedPeriod() {
  static TPayIncomePeriod period;
  return period;
}

// Builds the title page, with a filter of its own that holds just a year and a date. Only the year
// is remembered between runs; the date starts at today each time.
TPrPayIncome0::TPrPayIncome0() : Flt(std::make_unique<TDBFlt>()) {
  TPayIncomePeriod& period = RememberedPeriod();
  if (period.Year == 0) period.Year = QDate::currentDate().year();
  Flt->Title = QStringLiteral("Фильтр");
  FltYear = IntField(Flt.get(), QStringLiteral("Год"), QStringLiteral("FltYear"), true);
  FltYear->SetValue(period.Year);
  FltDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), Flt.get(), nullptr, QStringLiteral("Date"), QString(),
                                                        QStringLiteral("Дата"), QStringLiteral("FltDate"), FltFieldCount(Flt.get(), nullptr)));
  FltDate->SetValue(TDateTime::Today().Value());
  // The date is only printed on the page, so it is kept out of SQL like the year.
  FltDate->ToSQL = false;
  FltDate->CanInvert = false;
  FltDate->SetIsOn(true);
  Orientation = 0;

  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  const int width = 700;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  TPrintPanel* t = TitlePP;
  int y = 0;
  for (const char* line : {"Приложение №1", "к приказу Министерства финансов", "Российской Федерации", "22.10.2012 №135н"}) {
    BandLabel(t, 450, y, 250, 14, QString::fromUtf8(line), 0, taRightJustify);
    y += 14;
  }
  y += 6;
  BandLabel(t, 0, y, width, 18, QStringLiteral("КНИГА УЧЕТА"), 0, taCenter);
  y += 18;
  BandLabel(t, 0, y, width, 14, QStringLiteral("учета доходов и расходов организаций и индивидуальных предпринимателей,"), 0, taCenter);
  y += 14;
  BandLabel(t, 0, y, width, 14, QStringLiteral("применяющих упрощенную систему налогообложения"), 0, taCenter);
  y += 16;
  LYear = BandLabel(t, 0, y, width, 16, QString(), 0, taCenter);
  y += 22;
  BandLabel(t, 600, y, 100, 14, QStringLiteral("Коды"), kBox, taCenter);
  // Moves y down before drawing, so each box lands right under the one above, starting below the
  // "Коды" heading. With nullptr for Value the cell keeps the text given here and is not filled
  // later.
  const auto code = [&](const QString& Caption, TprLabel** Value, const QString& Text = QString()) {
    y += 14;
    BandLabel(t, 400, y, 196, 14, Caption, 0, taRightJustify);
    TprLabel* v = BandLabel(t, 600, y, 100, 14, Text, kBox, taCenter);
    if (Value) *Value = v;
  };
  code(QStringLiteral("Форма по ОКУД"), nullptr);
  code(QStringLiteral("Дата (год, месяц, число)"), &LDate);
  code(QStringLiteral("по ОКПО"), &LOKPO);
  y += 20;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("Налогоплательщик (наименование"));
  LFIO = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("организации/фамилия, имя, отчество"));
  LFIO1 = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("индивидуального предпринимателя)"));
  y += 20;
  BandLabel(t, 0, y, 230, 16, QStringLiteral("Идентификационный номер налогоплательщика-организации/код причины постановки на учет в налоговом органе (ИНН/КПП)"));
  // The index starts at 1: cells 1 to 12 take the INN, 13 is the slash without a frame, and 14 to
  // 22 take the KPP. TitleBeforePrint relies on the same numbering.
  for (int i = 1; i <= 22; ++i) {
    Linn[i] = BandLabel(t, 240 + (i - 1) * 20, y, 20, 16, i == 13 ? QStringLiteral("  /") : QString(), i == 13 ? 0 : kBox, taCenter);
  }
  y += 40;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("Объект налогообложения"));
  LOKPD = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  LObjectNal = BandLabel(t, 200, y, 500, 14, QString());
  y += 16;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("Единица измерения: руб."));
  BandLabel(t, 400, y, 196, 14, QStringLiteral("по ОКЕИ"), 0, taRightJustify);
  BandLabel(t, 600, y, 100, 14, QStringLiteral("383"), kBox, taCenter);
  y += 20;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("Адрес места нахождения организации"));
  LAddress = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  LADDRESS1 = BandLabel(t, 200, y, 500, 14, QString());
  y += 20;
  BandLabel(t, 0, y, 200, 14, QStringLiteral("Номера расчетных и иных счетов"));
  LAccount = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  LAccount1 = BandLabel(t, 200, y, 500, 14, QString());
  y += 14;
  LAccount2 = BandLabel(t, 200, y, 500, 14, QString());
  y += 16;
  t->resize(width, y);
  t->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };
  // Only the title band prints.
  for (TPrintPanel* band : {PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->resize(width, 0);
    band->hide();
  }
}

TPrPayIncome0::~TPrPayIncome0() = default;

// Only the year is corrected and stored: one before 1900 becomes the current year, in the filter
// as well. The date is read directly when the page prints.
void TPrPayIncome0::AcceptPeriod() {
  int year = int(FltYear->Value());
  if (year < 1900) {
    year = QDate::currentDate().year();
    FltYear->SetValue(year);
  }
  FltYear->SetIsOn(true);
  Year = year;
  RememberedPeriod().Year = year;
}

bool TPrPayIncome0::Run() {
  // An unaccepted filter ends the run here and leaves the remembered year as it was.
  if (!TFltForm::Execute(Flt.get())) return false;
  AcceptPeriod();
  return TPrForm::RunPrintMode(nullptr, true, this);
}

void TPrPayIncome0::TitleBeforePrint() {
  LYear->SetCaption(QStringLiteral("на ") + QString::number(Year) + QStringLiteral(" год"));
  // Switching the date off in the filter leaves its cell empty.
  LDate->SetCaption(FltDate->GetIsOn() ? DateToStrDmy(TDateTime(FltDate->Value())) : QString());
  const TTableRec* firm = CurrentFirmRecord();
  // Values are trimmed so that a field of spaces counts as empty in the tests below and the INN
  // and KPP start in their first cells.
  const auto get = [firm](const char* Field) { return FieldTextOf(firm, QLatin1String(Field)).trimmed(); };
  const QString name = get("name"), okpo = get("OKPO"), inn = get("INN"), kpp = get("KPP"), address = get("Address"),
                account = get("Account"), bic = get("Mfo"), bank = get("NameBank"), corr = get("KaBank");
  SplitTextToLabels({LFIO, LFIO1}, name);
  LOKPO->SetCaption(okpo);
  // One character per cell: 12 for the INN, 9 for the KPP after the slash.
  for (int i = 1; i <= 12; ++i) Linn[i]->SetCaption(i <= inn.size() ? QLatin1Char(' ') + inn.at(i - 1) : QString());
  // Cells beyond the text are cleared: an INN of 10 digits leaves cells 11 and 12 blank, and an
  // empty KPP leaves all nine blank. Longer values are cut at the last cell.
  for (int i = 14; i <= 22; ++i) Linn[i]->SetCaption(i - 14 < kpp.size() ? QLatin1Char(' ') + kpp.at(i - 14) : QString());
  SplitTextToLabels({LAddress, LADDRESS1}, address);
  QString accounts = account.isEmpty() ? QString() : QStringLiteral("Р/с ") + account;
  const QString requisites = FormatBankRequisites(bic, bank, corr);
  // The space is added only when an account stands before the bank details, so either part can
  // appear alone.
  if (!requisites.isEmpty()) accounts += (accounts.isEmpty() ? QString() : QStringLiteral(" ")) + requisites;
  SplitTextToLabels({LAccount, LAccount1, LAccount2}, accounts);
  // Both texts are printed as they stand in the form at this moment; neither the filter nor the
  // firm's record supplies them.
  LOKPD->SetCaption(OKPD);
  LObjectNal->SetCaption(ObjectNal);
}
