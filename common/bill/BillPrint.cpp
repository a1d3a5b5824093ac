/*
 * Prints a bill as a full, short or advance invoice. The print functions go through
 * RunInvoicePrint, which sets up the printer and the form, then a fill function reads the header,
 * builds the lines, copies them into the form's title and line sets and starts the print. The
 * header comes first because its sales tax rate and sum feed the line calculation. Work data
 * passes through tmp_Bil and tmp_Temp, whose fixed names allow one fill at a time on a connection.
 * The default country and the last short-print text are kept between calls at file level.
 */
#include "BillPrint.h"

#include "BilCustomSection.h"
#include "BillLinesOrder.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSetUtils.h"
#include "DataSetValues.h"
#include "FldRec.h"
#include "FormAvansSFChoice.h"
#include "FormString.h"
#include "PSFStdForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "SystemPrinter.h"
#include "TableRec.h"

#include <cmath>

namespace {

// Names of print configurations. They also steer behaviour: RunInvoicePrint compares with kSFShort
// and FillAdvanceInvoiceData with kAvSchFac, both ignoring case.
const QString kSchFac = QStringLiteral("SchFac");
const QString kSFShort = QStringLiteral("SFShort");
const QString kAvSchFac = QStringLiteral("AvSchFac");

// Asked before an optional column is named in SQL, because a statement naming an absent column
// fails as a whole.
bool BillHasColumn(const QString& Column) { return ColumnExists(CurrentDatabaseName(), QStringLiteral("bill"), Column); }

// The reference of Number on the current database; null when none is registered.
TCustomRef* RefOfNumber(int Number) {
  if (!CurrentDatabase()) return nullptr;
  return CurrentRefList().FindOrCreate(Number);
}

// A field of the legal entities' record description; the table's columns when the reference is
// not there.
bool FirmHasField(const QString& Name) {
  // When the reference has a record description, its answer is final, even if negative; the table
  // itself is not consulted then.
  if (TCustomRef* ref = RefOfNumber(1))
    if (TTableRec* rec = ref->Record()) return rec->FindField(Name) != nullptr;
  return ColumnExists(CurrentDatabaseName(), QStringLiteral("Firm"), Name);
}

QString Text(TDataSet* D, const QString& Field) { return DataSetFieldStr(D, Field); }
QString Text(TDataSet* D, const char* Field) { return Text(D, QString::fromLatin1(Field)); }
QString Trimmed(TDataSet* D, const char* Field) { return Text(D, Field).trimmed(); }
// An absent field and a NULL both give 0, which FillHeader reads as "nothing chosen" for reference
// kinds and codes.
int Int(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}
using amb::bill::values::Money;
using amb::bill::values::Num;
TField* Out(TDataSet* D, const char* Field) { return D->FieldByName(QString::fromLatin1(Field)); }
void SetText(TDataSet* D, const char* Field, const QString& Value) { Out(D, Field)->SetAsString(Value); }

// The lines go to the server as one text. They may hold several statements, so each one followed
// by another has to end with its own semicolon.
void Exec(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  Q->SQL().Assign(Lines);
  Q->ExecSQL();
}

void Open(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  Q->SQL().Assign(Lines);
  Q->Open();
}

// Closes the query first, since it may still be reading the table. Standard exceptions are
// swallowed so that cleanup inside a catch block does not replace the error being rethrown; a
// table left behind is dropped when the next fill starts.
void DropQuiet(TAmbQuery* Q, const char* Table) {
  try {
    Q->Close();
    Exec(Q, {QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(Table)});
  } catch (const std::exception&) {
  }
}

// The returned name goes into SQL unquoted and must be a column of tmp_Temp. BuildLines and
// ResultSelect both sort by it, which makes the line that takes the rounding remainder the last
// nomenclature line in print order.
QString OrderColumn() {
  switch (BillLinesOrder) {
    case 1: return QStringLiteral("Shifr");
    case 2: return QStringLiteral("Name");
    default: return QStringLiteral("KeyPos");
  }
}

// The bill's header in tmp_Bil, its sums and its payment documents (only the allocation
// PayLineKey of an advance invoice), opened on Q.
void OpenBillHeader(TAmbQuery* Q, int BillKey, int PayLineKey) {
  const QString key = SqlIntLiteral(BillKey);
  // One column answers for all four typed name and address columns; without it they are filled
  // with empty strings, so the insert keeps its column count.
  const bool corNames = BillHasColumn(QStringLiteral("CorPayName"));
  // A temp table lives until the session ends, so a leftover from an earlier print is dropped
  // before the create, which would otherwise fail.
  Exec(Q, {QStringLiteral("DROP TABLE IF EXISTS tmp_Bil;"),
           QStringLiteral("CREATE TEMP TABLE tmp_Bil (KeyBill INT, Place VARCHAR(8), SprPay INT, CodePay INT, SprRec INT,"
                          " CodeRec INT, SprSrc INT, CodeSrc INT, SprDst INT, CodeDst INT, CorPayName VARCHAR(100),"
                          " CorPayAdr VARCHAR(100), CorCrgName VARCHAR(100), CorCrgAdr VARCHAR(100), NumReg VARCHAR(30),"
                          " DateReg TIMESTAMP(0), NumTrb VARCHAR(30), DateTrb TIMESTAMP(0), NumDem VARCHAR(30),"
                          " DateDem TIMESTAMP(0), Comm VARCHAR(150), BaseSum NUMERIC(19,4), TaxSum NUMERIC(19,4),"
                          " AllSum NUMERIC(19,4), TaxPayRate DOUBLE PRECISION, TaxPaySum NUMERIC(19,4),"
                          " StrNumPay VARCHAR(255), PltNum VARCHAR(70), PltDate TIMESTAMP(0))")});
  // Texts are cut to the columns they go into, as the old server did.
  Exec(Q, {QStringLiteral("INSERT INTO tmp_Bil (KeyBill, Place, SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc, SprDst,"
                          " CodeDst, NumReg, DateReg, NumTrb, DateTrb, Comm, DateDem, NumDem, TaxPayRate, TaxPaySum,"
                          " CorPayName, CorPayAdr, CorCrgName, CorCrgAdr, PltNum, PltDate)"),
           QStringLiteral("SELECT KeyBill, left(Place, 8), SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst,"
                          " NumReg, DateReg, NumTrb, DateTrb, left(Comm, 150), DateDem, NumDem, TaxPayRate, TaxPaySum,") +
               (corNames ? QStringLiteral(" left(CorPayName, 100), left(CorPayAdr, 100), left(CorCrgName, 100),"
                                          " left(CorCrgAdr, 100),")
                         : QStringLiteral(" '', '', '', '',")) +
               QLatin1Char(' ') + PltNumDateColumns(),
           QStringLiteral("FROM bill WHERE KeyBill = ") + key + QLatin1Char(';'),
           QStringLiteral("UPDATE tmp_Bil SET BaseSum = s.b, TaxSum = s.t, AllSum = s.a FROM (SELECT SUM(sumbase) b,"
                          " SUM(sumtax) t, SUM(sumall) a FROM listblc WHERE keybill = ") +
               key + QStringLiteral(") s;"),
           // Each distinct number and date once, ordered by that text, after a leading blank.
           QStringLiteral("UPDATE tmp_Bil b SET StrNumPay = left(' ' || (SELECT string_agg(DISTINCT"
                          " COALESCE('№ ' || p.numreg, '') || COALESCE(' от ' || to_char(p.datereg, 'DD.MM.YYYY'), ''),"
                          " ', ' ORDER BY COALESCE('№ ' || p.numreg, '') || COALESCE(' от ' || to_char(p.datereg,"
                          " 'DD.MM.YYYY'), '')) FROM listpay lsp JOIN pay p ON p.keypay = lsp.keypay"
                          " WHERE lsp.keybill = b.KeyBill AND COALESCE(p.sumprc, 0) <> 0 AND p.DateReg <= b.DateReg") +
               (PayLineKey != 0 ? QStringLiteral(" AND lsp.KeyLsp = ") + SqlIntLiteral(PayLineKey) : QString()) +
               QStringLiteral("), 255)")});
  // An unknown bill leaves the table empty, and FillHeader detects that. With no block, the three
  // sums stay NULL. StrNumPay is NULL too when no payment qualifies, because joining a blank to
  // NULL gives NULL; a qualifying payment has a non-zero sumprc and is dated no later than the
  // bill.
  Open(Q, {QStringLiteral("SELECT * FROM tmp_Bil")});
}

// Copies the requisites of (Spr, Code) into the header fields with Suffix.
void CopySide(TPSFStdForm* Form, int Spr, int Code, const char* Suffix, bool WithName) {
  // Leaves the query open on the copied correspondent, so the caller can read further fields such
  // as FullName, and must close it afterwards. For kinds 2 and 3 the query selects no Inn, KPP,
  // Account or bank columns, so this relies on Text accepting names the result lacks.
  TAmbQuery* q = Form->QrData.get();
  TDataSet* h = Form->MTitle.get();
  OpenCorrespondentQuery(q, Spr, Code);
  const QString suffix = QString::fromLatin1(Suffix);
  const char* fields[] = {"Address", "Phone", "Inn", "KPP", "Account"};
  for (const char* f : fields) h->FieldByName(QString::fromLatin1(f) + suffix)->SetAsString(Text(q, f));
  if (WithName) h->FieldByName(QStringLiteral("Name") + suffix)->SetAsString(Text(q, "Name"));
  h->FieldByName(QStringLiteral("Bank") + suffix)
      ->SetAsString(BankRequisitesText(q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")));
}

// Reuses and closes the query it is given, so whatever was open on it must have been read before
// the call.
QString NameAndAddress(TAmbQuery* Q, int Spr, int Code) {
  OpenCorrespondentQuery(Q, Spr, Code);
  const QString text = Trimmed(Q, "Name") + QLatin1Char(' ') + Trimmed(Q, "Address");
  Q->Close();
  return text;
}

// The header row from the open tmp_Bil; false when there is no such bill.
bool FillHeader(TPSFStdForm* Form, QString& ExtCaption) {
  TAmbQuery* b = Form->QrBil.get();
  TDataSet* h = Form->MTitle.get();
  // Tested before the title is touched; ReadInvoiceHeader then cleans up and the fill ends without
  // printing.
  if (b->IsEmpty()) return false;
  // The program's bill section names the code; without a workstation the base section's text.
  ExtCaption = QStringLiteral("Номенклатурный код:");
  if (TVirtualArm* arm = CurrentVirtualArm())
    if (auto* section = dynamic_cast<TBilCustomSection*>(arm->FindSection(QStringLiteral("Bil"))))
      section->GetNomCodeCaption(Trimmed(b, "Place").toInt(), ExtCaption);
  // A section may empty the caption for the bill's Place. The column is then not switched on here,
  // and AppendLines writes an empty ExtCode for each line.
  if (!ExtCaption.isEmpty()) Form->ShowExtCodeColumn();
  const struct {
    const char* From;
    const char* To;
  } copies[] = {{"NumReg", "NumReg"},   {"DateReg", "DateReg"}, {"NumTrb", "NumPay"},       {"DateTrb", "DatePay"},
                {"BaseSum", "BaseSum"}, {"TaxSum", "TaxSum"},   {"AllSum", "AllSum"},       {"TaxPaySum", "TaxPaySum"},
                {"StrNumPay", "StrNumPay"}};
  // A NULL source clears the target instead of being copied as a value. NumTrb and DateTrb land in
  // NumPay and DatePay for now; the next step may replace them.
  for (const auto& c : copies) {
    TField* from = b->FindField(QString::fromLatin1(c.From));
    TField* to = Out(h, c.To);
    if (from && !from->IsNull())
      to->SetValue(from->Value());
    else
      to->Clear();
  }
  // A filled PltNum replaces number and date together, so a date from DateTrb never stands beside
  // another document's number. Where the bill table lacks these columns the value is NULL and the
  // earlier pair remains.
  if (!Trimmed(b, "PltNum").isEmpty()) {
    SetText(h, "NumPay", Text(b, "PltNum"));
    Out(h, "DatePay")->SetValue(b->FieldByName(QStringLiteral("PltDate"))->Value());
  }
  // Without a workstation the names of the two signatories are not written.
  if (TCustomArm* arm = CurrentArm()) {
    SetText(h, "Boss", arm->HeadName);
    SetText(h, "GlBuh", arm->ChiefAccName);
  }
  QString fix;
  const QString numDem = Trimmed(b, "NumDem");
  // The contract phrase opens the Fix text; the date is added only to a number that exists. With
  // number 15 and no date the text starts "По договору № 15 " and the comment follows.
  if (!numDem.isEmpty()) {
    fix = QStringLiteral("По договору № ") + numDem + QLatin1Char(' ');
    const TDateTime dateDem = b->FieldByName(QStringLiteral("DateDem"))->AsDateTime();
    if (!dateDem.IsZero()) fix += QStringLiteral(" от ") + DateToStrDmy(dateDem) + QStringLiteral(" г. ");
  }
  // A text typed in the program breaks its lines with LF alone; each break becomes one blank.
  SetText(h, "Fix", fix + RemoveLineBreaks(Text(b, "Comm").replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                               .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
  // Unlike Fix, this field keeps the comment with its own line breaks.
  SetText(h, "Comm", Text(b, "Comm"));

  const int sprPay = Int(b, "SprPay"), codePay = Int(b, "CodePay");
  const int sprDst = Int(b, "SprDst"), codeDst = Int(b, "CodeDst");
  if (BillHasColumn(QStringLiteral("CorPayName"))) {
    // The typed payer is used only when both kind and code are 0, and the reference payer further
    // down only when both are non-zero. The two cases exclude each other, so neither overwrites
    // the other.
    if (codePay == 0 && sprPay == 0) {
      SetText(h, "NamePay", Text(b, "CorPayName"));
      SetText(h, "AddressPay", Text(b, "CorPayAdr"));
    }
    if (sprDst == 0 && codeDst == 0)
      SetText(h, "NameDst", Trimmed(b, "CorCrgName") + QLatin1Char(' ') + Trimmed(b, "CorCrgAdr"));
  }

  // The seller, under its full name with the short one in parentheses when it has one.
  TAmbQuery* q = Form->QrData.get();
  // The name is not copied here because NameRec is composed below from FullName and Name. That
  // needs the query still open, hence the close only after NameRec is set.
  CopySide(Form, Int(b, "SprRec"), Int(b, "CodeRec"), "Rec", false);
  const QString fullName = Trimmed(q, "FullName");
  SetText(h, "NameRec", fullName.isEmpty() ? Text(q, "Name") : fullName + QStringLiteral(" (") + Trimmed(q, "Name") + QLatin1Char(')'));
  q->Close();
  // From here on the same query serves the consignor, the consignee and the payer in turn; each
  // step finishes with it before the next reopens it.
  SetText(h, "NameSrc", NameAndAddress(q, Int(b, "SprSrc"), Int(b, "CodeSrc")));
  if (sprDst != 0 && codeDst != 0) SetText(h, "NameDst", NameAndAddress(q, sprDst, codeDst));
  if (codePay != 0 && sprPay != 0) {
    CopySide(Form, sprPay, codePay, "Pay", true);
    q->Close();
  }
  return true;
}

// The lines of the bill in tmp_Temp with each line's share of its block's tax and its sales tax.
void BuildLines(TAmbQuery* Q, int BillKey, bool Advance, double TaxPayRate, Currency TaxPaySum) {
  // In tmp_Temp, n tells the origin of a row: 1 for nomenclature lines, 2 for fee lines. KeyPos
  // comes from a different table for each, so it identifies a row only together with n. Advance
  // changes nothing but the width of Descr.
  const QString key = SqlIntLiteral(BillKey);
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS tmp_Temp;"),
      QStringLiteral("CREATE TEMP TABLE tmp_Temp (KeyPos INT, Shifr VARCHAR(10), Name VARCHAR(100), Descr VARCHAR(") +
          (Advance ? QStringLiteral("255") : QStringLiteral("1024")) +
          QStringLiteral("), Okdp VARCHAR(50), EdIzm VARCHAR(8), EdIzmShifr VARCHAR(8), Quantity REAL, Cost NUMERIC(19,4),"
                         " SumAll NUMERIC(19,4), Operation VARCHAR(1), Argument REAL, SumNds NUMERIC(19,4), tKeyblc INT,"
                         " Cnt INT, SumBlc NUMERIC(19,4), Sumtax NUMERIC(19,4), n INT, Cntr VARCHAR(30), NumTam VARCHAR(50),"
                         " TaxPaySum NUMERIC(19,4));"),
      QStringLiteral("INSERT INTO tmp_Temp (KeyPos, Shifr, Name, Descr, Okdp, EdIzm, EdIzmShifr, Quantity, Cost, SumAll,"
                     " Operation, tKeyblc, n, Cntr, NumTam)"),
      QStringLiteral("SELECT l.KeyLsn, left(n.shifr, 10), left(n.Name, 100), left(l.Descr, ") +
          (Advance ? QStringLiteral("255") : QStringLiteral("1024")) +
          QStringLiteral("), left(n.Okdp, 50), left(UnitSymbol(r.StdName, r.Name), 8), left(r.Shifr, 8), l.Quantity, l.Cost, l.SumAll, '', l.KeyBlc,"
                         " 1, left(COALESCE(l.Cntr, ''), 30), left(l.NumTam, 50)"),
      QStringLiteral("FROM listnom l LEFT JOIN Nomenclature n ON n.KeyNom = l.CodeNom LEFT JOIN Reference r ON r.Code = l.EdIzm"),
      QStringLiteral("WHERE l.KeyBill = ") + key + QLatin1Char(';')};
  // Fee lines need the fee reference's table.
  if (TableExists(QStringLiteral("Fee"), CurrentDatabaseName()))
    sql << QStringLiteral("INSERT INTO tmp_Temp (KeyPos, Shifr, Name, EdIzm, Cost, SumAll, Operation, Argument, tKeyblc, n)")
        << QStringLiteral("SELECT l.KeyLsf, left(f.shifr, 10), left(f.name, 100), CASE l.Operation WHEN '%' THEN '%' ELSE ''"
                          " END, CASE l.Operation WHEN '%' THEN l.Argument ELSE 0 END, l.sumall, l.Operation, l.Argument,"
                          " l.KeyBlc, 2")
        << QStringLiteral("FROM listfee l JOIN Fee f ON f.KeyFee = l.CodeFee WHERE l.keybill = ") + key + QLatin1Char(';');
  // The block figures must be set first, as the later updates read them. The single-tax update
  // covers fee rows too: their own operation and rate give way to the tax's, while the fee
  // percentage stays in EdIzm and Cost. Shares are proportional: a line of 250 in a block of 1000
  // with tax 200 gets 250 * 200 / 1000 = 50. A line equal to the whole block takes the tax
  // undivided, which also covers an empty block without dividing by zero.
  sql << QStringLiteral("UPDATE tmp_Temp SET Cnt = (SELECT COUNT(*) FROM listtax lt WHERE lt.keyblc = tKeyblc),"
                        " SumBlc = (SELECT SUM(SumBase) FROM listblc b WHERE b.keyblc = tKeyblc),"
                        " SumTax = (SELECT SUM(SumTax) FROM listblc b WHERE b.keyblc = tKeyblc);")
      // A block's only tax gives its lines their operation and rate.
      << QStringLiteral("UPDATE tmp_Temp SET Operation = (SELECT MAX(Operation) FROM listtax lt WHERE lt.keyblc = tKeyblc),"
                        " Argument = (SELECT MAX(Argument) FROM listtax lt WHERE lt.keyblc = tKeyblc) WHERE Cnt = 1;")
      // Each line's share of its block's tax, in exact numbers.
      << QStringLiteral("UPDATE tmp_Temp SET SumNds = round(SumAll * SumTax / SumBlc, 4)"
                        " WHERE COALESCE(SumBlc, 0) <> 0 AND COALESCE(SumAll, 0) <> COALESCE(SumBlc, 0);")
      << QStringLiteral("UPDATE tmp_Temp SET SumNds = SumTax WHERE COALESCE(SumAll, 0) = COALESCE(SumBlc, 0);");
  // A rate on the bill takes precedence over the stored sum; the tolerance treats a practically
  // zero rate as none. With rate 5, a line of 1000 with tax 200 gets 1200 * 5 / 100 = 60. Fee rows
  // get no sales tax in either branch.
  if (std::fabs(TaxPayRate) > 1e-12) {
    sql << QStringLiteral("UPDATE tmp_Temp SET TaxPaySum = round((COALESCE(SumAll, 0) + COALESCE(SumNds, 0)) * ") +
               SqlFloatLiteralDec(3, TaxPayRate) + QStringLiteral(" / 100.0, 4) WHERE n = 1;");
  } else if (TaxPaySum != Currency()) {
    // The bill's stored sales tax shared over the lines by their sums, the last line in print
    // order taking what rounding left, so that the lines add up to the bill's sum.
    const QString total = SqlCurrExactLiteral(TaxPaySum);
    // Example: 10.00 over three lines of 100 gives parts of 3.33. The running sum includes the
    // current row, so the last line gets 10.00 - (9.99 - 3.33) = 3.34. If all line sums are 0,
    // NULLIF prevents a division by zero, the parts become 0 and the last line takes the whole
    // sum.
    sql << QStringLiteral("UPDATE tmp_Temp t SET TaxPaySum = s.Share FROM (SELECT KeyPos, CASE WHEN rn = cnt THEN ") + total +
               QStringLiteral(" - (SUM(Part) OVER (ORDER BY rn) - Part) ELSE Part END Share FROM (SELECT KeyPos,"
                              " row_number() OVER (ORDER BY tKeyblc, ") +
               OrderColumn() +
               QStringLiteral(" NULLS FIRST, KeyPos) rn, count(*) OVER () cnt, COALESCE(round(COALESCE(SumAll, 0) * ") + total +
               QStringLiteral(" / NULLIF(SUM(COALESCE(SumAll, 0)) OVER (), 0), 2), 0) Part FROM tmp_Temp WHERE n = 1) p) s"
                              " WHERE t.n = 1 AND t.KeyPos = s.KeyPos;");
  }
  Exec(Q, sql);
}

// The country of a nomenclature line that names none, for the print running now.
QString GDefaultCountry;

// Appends the form's lines from the open result; true when any line carries tax.

bool AppendLines(TPSFStdForm* Form, TAmbQuery* Q, const QString& ExtCaption) {
  TDataSet* l = Form->MLines.get();
  bool hasTax = false;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    l->Append();
    const QString name = Text(Q, "Name");
    const QString descr = Trimmed(Q, "Descr");
    // Name and description are joined by a blank only when both exist. The short invoice selects a
    // NULL name, so its text is the description alone.
    SetText(l, "Name", name.isEmpty() ? descr : descr.isEmpty() ? name : name + QLatin1Char(' ') + descr);
    SetText(l, "ExtCode", ExtCaption.isEmpty() ? QString() : ExtCaption + QLatin1Char(' ') + Text(Q, "OKDP"));
    const QString country = Trimmed(Q, "Cntr");
    // The default country applies to nomenclature lines only (n = 1); a fee line without a country
    // stays blank.
    SetText(l, "Country", country.isEmpty() && Num(Q, "n") == 1 ? GDefaultCountry : country);
    SetText(l, "NumTam", Text(Q, "NumTam"));
    SetText(l, "EdIzm", Text(Q, "edizm"));
    SetText(l, "EdIzmShifr", Text(Q, "edizmshifr"));
    Out(l, "quantity")->SetAsFloat(Num(Q, "quantity"));
    Out(l, "Cost")->SetAsCurrency(Money(Q, "cost"));
    const Currency base = Money(Q, "sumall");
    const Currency tax = Money(Q, "SumNds");
    Out(l, "BaseSum")->SetAsCurrency(base);
    Out(l, "TaxSum")->SetAsCurrency(tax);
    Out(l, "TaxPaySum")->SetAsCurrency(Money(Q, "TaxPaySum"));
    // The line total is base plus its share of the block tax; sales tax is kept apart in TaxPaySum
    // and not added.
    Out(l, "AllSum")->SetAsCurrency(base + tax);
    const QString operation = Trimmed(Q, "Operation");
    const double argument = Num(Q, "Argument");
    // A rate is shown only for a real operation with a non-zero argument: "%" with 20 gives
    // TaxRate 20, while "=" with 150 gives a blank operation and rate 0.
    const bool rate = !operation.isEmpty() && operation != QLatin1String("=") && std::fabs(argument) > 1e-12;
    SetText(l, "Operation", rate ? operation : QString());
    Out(l, "TaxRate")->SetAsFloat(rate ? argument : 0);
    Out(l, "Excise")->SetAsCurrency(Currency());
    l->Post();
    // Tested on the tax as read from the query. The advance invoice scales its lines afterwards,
    // so its exemption note depends on the tax of the full bill.
    if (tax != Currency()) hasTax = true;
  }
  return hasTax;
}

// Cleanup for the paths that leave early: no such bill, or an exception. Either table may not
// exist yet, which the conditional drop allows.
void CloseAll(TPSFStdForm* Form) {
  DropQuiet(Form->QrBil.get(), "tmp_Bil");
  DropQuiet(Form->QrData.get(), "tmp_Temp");
}

// The short form folds the bill into one row, and having no GROUP BY it returns that row even for
// a bill without lines. Under the C collation a blank sorts before "%", so MIN gives "%" only if
// all rows have it. The rate is then kept only if it explains the total tax to the cent: 300 with
// tax 60 at 20 keeps 20, with tax 50 it becomes 0. Extra is not used here.
QStringList ResultSelect(bool Short, const QString& ShortNom, const QString& Extra) {
  if (Short)
    return {QStringLiteral("SELECT NULL Name, ") + SqlStrLiteral(ShortNom) +
            QStringLiteral(" Descr, NULL Okdp, NULL EdIzm, NULL EdIzmShifr, NULL Quantity, NULL Cost, SUM(SumAll) SumAll,"
                           " MIN(CASE WHEN Operation = '%' THEN '%' ELSE ' ' END COLLATE \"C\") Operation,"
                           " CASE WHEN MIN(CASE WHEN Operation = '%' THEN '%' ELSE ' ' END COLLATE \"C\") = '%' THEN"
                           " CASE WHEN round(SUM(SumNds) - SUM(SumAll) * MAX(Argument)::numeric / 100.0, 2) = 0"
                           " THEN MAX(Argument) ELSE 0 END END Argument, SUM(SumNds) SumNds, NULL Cntr, NULL NumTam,"
                           " SUM(TaxPaySum) TaxPaySum"),
            QStringLiteral("FROM tmp_Temp")};
  // Within a block n puts nomenclature lines before fees. KeyPos settles ties, so equal names or
  // codes print in a stable order, the same one BuildLines used to pick the last line.
  return {QStringLiteral("SELECT *") + Extra + QStringLiteral(" FROM tmp_Temp ORDER BY tKeyblc, n, ") + OrderColumn() +
          QStringLiteral(" NULLS FIRST, KeyPos")};
}

}  // namespace

// ---- correspondents ----

void OpenCorrespondentQuery(TAmbQuery* Query, int SprKind, int Code) {
  Query->Close();
  // A zero code or an unknown kind leaves the query closed rather than open and empty; callers
  // have to allow for that.
  if (Code == 0 || SprKind < 1 || SprKind > 3) return;
  const QString code = SqlIntLiteral(Code);
  QStringList lines;
  if (SprKind == 1) {
    int corCode = 0;
    // A firm may point to another through CorFirm. The join makes sure the target exists;
    // otherwise the firm's own row is used. The link is followed one step only.
    if (FirmHasField(QStringLiteral("CorFirm"))) {
      Open(Query, {QStringLiteral("SELECT Frm.Code FROM Firm Src JOIN Firm Frm ON Frm.Code = Src.CorFirm"),
                   QStringLiteral("WHERE Src.Code = ") + code + QStringLiteral(" AND Src.CorFirm <> 0 LIMIT 1")});
      if (!Query->IsEmpty()) corCode = Query->Fields(0)->AsInteger();
      Query->Close();
    }
    // With a link, the two firms are mixed. If firm 7 points to firm 3, the Inn, KPP and bank
    // account come from 3, address, phone and signatory from 7, and the name reads as 3's name
    // followed by 7's Inn and name in parentheses.
    if (corCode == 0)
      lines << QStringLiteral("SELECT Cor.Name, Cor.Address, Cor.Phone, Cor.City, Cor.Inn, Cor.KPP, Cor.Okonh, Cor.Okpo,"
                              " Cor.Account, Cor.mfo, Cor.NameBank, Cor.Kabank, Cor.FIO, Cor.FIO_R, Cor.Post, Cor.Post_R");
    else
      lines << QStringLiteral("SELECT Cor.Name || ' (' || COALESCE(Frm.Inn, '') || ' ' || COALESCE(Frm.Name, '') || ')' Name,"
                              " Frm.Address, Frm.Phone, Frm.City, Cor.Inn, Cor.KPP, Frm.Okonh, Frm.Okpo, Cor.Account, Cor.mfo,"
                              " Cor.NameBank, Cor.Kabank, Frm.FIO, Frm.FIO_R, Frm.Post, Frm.Post_R");
    // Columns that some databases lack are added only where present, each with a leading comma, so
    // this must stay between the select list and FROM. FullName alone gets an empty replacement,
    // which makes FillHeader fall back to Name. All are taken from Cor, the linked firm if there
    // is one.
    for (const char* f : {"BranchBank", "BankManager", "FullName", "Okato", "Oktmo"}) {
      const QString field = QString::fromLatin1(f);
      if (FirmHasField(field))
        lines << QStringLiteral(",Cor.") + field;
      else if (field == QLatin1String("FullName"))
        lines << QStringLiteral(",'' FullName");
    }
    lines << QStringLiteral("FROM Firm Cor");
    if (corCode != 0)
      lines << QStringLiteral("JOIN Firm Frm ON Frm.CorFirm = Cor.Code AND Frm.Code = ") + code
            << QStringLiteral("WHERE Cor.Code = ") + SqlIntLiteral(corCode);
    else
      lines << QStringLiteral("WHERE Cor.Code = ") + code;
  } else if (SprKind == 2) {
    // The display name as every correspondent list shows it.
    lines << QStringLiteral("SELECT (SELECT a.Name FROM AllRef a WHERE a.CodeSpr = 2 AND a.Code = c.KeyCnt) Name,"
                            " c.Address, c.Phone, c.Passport")
          << QStringLiteral("FROM Flat c WHERE c.KeyCnt = ") + code;
  } else {
    // Kind 3 selects no address, so a name-and-address text for an employee has to do without that
    // column.
    lines << QStringLiteral("SELECT (SELECT a.Name FROM AllRef a WHERE a.CodeSpr = 3 AND a.Code = c.KeyEmp) Name,"
                            " c.Phone, c.Passport")
          << QStringLiteral("FROM Employee c WHERE c.KeyEmp = ") + code;
  }
  // The result stays open for the caller, who reads it and closes it.
  Open(Query, lines);
}

QString PassportText(int RefNumber, int Code) {
  if (Code == 0) return QString();
  TCustomRef* ref = RefOfNumber(RefNumber);
  TTableRec* rec = ref ? ref->Record() : nullptr;
  if (!rec || !rec->FindField(QStringLiteral("Passport"))) return QString();
  // The key list may be separated by semicolons or commas; only its first field is used, so "A;B"
  // gives "A". The lookup therefore assumes that this field alone identifies the row.
  const QString key = rec->PrimaryFields().section(QLatin1Char(';'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed();
  const QString table = ref->GetTableName();
  // The table and key are checked against the database before they are built into the statement,
  // since the record description may name a column the table does not have.
  if (key.isEmpty() || table.isEmpty() || !ColumnExists(CurrentDatabaseName(), table, key)) return QString();
  // A query of its own, so that no result the caller has open is disturbed.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    // The names are lowered before quoting because PostgreSQL folds unquoted names to lower case,
    // while quoted ones must match exactly.
    Open(&q, {QStringLiteral("SELECT Passport FROM ") + QuoteSqlIdent(table.toLower(), 0) + QStringLiteral(" WHERE ") +
                  QuoteSqlIdent(key.toLower(), 0) + QStringLiteral(" = ") + SqlIntLiteral(Code)});
  } catch (const std::exception&) {
    // A failed read counts as having no passport text, so the caller gets an empty string and no
    // exception.
    return QString();
  }
  return q.IsEmpty() ? QString() : Text(&q, "Passport");
}

QString BankRequisitesFromValues(const QString& Bic, const QString& BankName, const QString& CorrAcc) {
  QString text = Bic.trimmed();
  if (!text.isEmpty()) text = QStringLiteral("БИК ") + text;
  const QString bank = BankName.trimmed();
  if (!bank.isEmpty()) AppendDelimited(text, QStringLiteral(", "), bank);
  const QString account = CorrAcc.trimmed();
  // The account gets its "к/с" label only after other text: BIC 1 and account 2 without a bank
  // give "БИК 1, к/с 2", an account alone gives just "2".
  if (!account.isEmpty())
    text = text.isEmpty() ? account : text + QStringLiteral(", к/с ") + account;
  return text;
}

QString BankRequisitesText(TDataSet* DataSet, const QString& BicField, const QString& BankNameField,
                           const QString& CorrAccField) {
  return BankRequisitesFromValues(Text(DataSet, BicField), Text(DataSet, BankNameField), Text(DataSet, CorrAccField));
}

// The bill section's choice wins, then the class registered for the invoice configuration, then
// the standard form. The result is never empty, so RunInvoicePrint can call it directly.
TPrTitleFormClass InvoicePrintFormClass() {
  TPrTitleFormClass formClass;
  if (TVirtualArm* arm = CurrentVirtualArm())
    if (auto* section = dynamic_cast<TBilCustomSection*>(arm->FindSection(QStringLiteral("Bil"))))
      formClass = section->SchFacFormClass();
  if (!formClass)
    if (const TRepCfg* cfg = RepCfgList().FindCfg(kSchFac)) formClass = cfg->FormClass;
  if (formClass) return formClass;
  return [] { return std::make_unique<TPSFStdForm>(); };
}

// Both columns must exist to be used. The replacement also has two items, because the insert in
// OpenBillHeader expects exactly two values in this place.
QString PltNumDateColumns() {
  return BillHasColumn(QStringLiteral("PltNum")) && BillHasColumn(QStringLiteral("PltDate")) ? QStringLiteral("PltNum,PltDate")
                                                                                              : QStringLiteral("NULL,NULL");
}

// ---- filling ----

namespace {

// The bill's header into the title, with the bill's tax rate and tax sum; false, all closed, when
// there is nothing to print.
bool ReadInvoiceHeader(TPSFStdForm* Form, int BillKey, int PayLineKey, QString& Caption, double& Rate, Currency& TaxPay) {
  TAmbQuery* b = Form->QrBil.get();
  OpenBillHeader(b, BillKey, PayLineKey);
  if (!FillHeader(Form, Caption)) {
    CloseAll(Form);
    return false;
  }
  // Rate and sum are taken while tmp_Bil is still open; after the drop they live only in the
  // output arguments. The title row is left unposted so the caller can still change it.
  Rate = Num(b, "TaxPayRate");
  TaxPay = Money(b, "TaxPaySum");
  b->Close();
  DropQuiet(b, "tmp_Bil");
  return true;
}

}  // namespace

void FillInvoiceData(TPSFStdForm* Form, int BillKey) {
  // Has to precede the header, whose fields are written without an Append or Edit there.
  Form->ClearTables();
  TAmbQuery* q = Form->QrData.get();
  bool hasTax = false;
  try {
    QString caption;
    double rate = 0;
    Currency taxPay;
    if (!ReadInvoiceHeader(Form, BillKey, 0, caption, rate, taxPay)) return;
    // The title is final here, unlike in the advance invoice, which posts it only after adjusting
    // number, date and sums.
    Form->MTitle->Post();
    BuildLines(q, BillKey, false, rate, taxPay);
    Open(q, ResultSelect(Form->ShortPrint, Form->ShortPrintNom, QString()));
    hasTax = AppendLines(Form, q, caption);
    q->Close();
    DropQuiet(q, "tmp_Temp");
  } catch (...) {
    CloseAll(Form);
    throw;
  }
  // Note and print come after the try block: both temp tables are already dropped, so an error in
  // printing needs no database cleanup.
  SetVatExemptNote(Form, hasTax);
  StartSFPrint(Form);
}

void FillAdvanceInvoiceData(TPSFStdForm* Form, int BillKey, int PayLineKey) {
  Form->ClearTables();
  TAmbQuery* q = Form->QrData.get();
  TDataSet* h = Form->MTitle.get();
  TDataSet* l = Form->MLines.get();
  bool hasTax = false;
  try {
    QString caption;
    double rate = 0;
    Currency taxPay;
    if (!ReadInvoiceHeader(Form, BillKey, PayLineKey, caption, rate, taxPay)) return;
    BuildLines(q, BillKey, true, rate, taxPay);
    const QString lsp = SqlIntLiteral(PayLineKey);
    const QString key = SqlIntLiteral(BillKey);
    // The allocation's sum and payment date are added as scalar subqueries, repeated on each row,
    // so one result supplies both the lines and the advance figures.
    Open(q, ResultSelect(false, QString(),
                         QStringLiteral(", (SELECT SUM(lsp.SumPay) FROM ListPay lsp WHERE lsp.KeyLsp = ") + lsp +
                             QStringLiteral(" AND lsp.KeyBill = ") + key +
                             QStringLiteral(") ObSum, (SELECT MAX(p.DateReg) FROM ListPay lsp JOIN pay p ON p.keypay ="
                                            " lsp.keypay WHERE lsp.KeyLsp = ") +
                             lsp + QStringLiteral(" AND lsp.KeyBill = ") + key + QStringLiteral(") DateSF")));
    // Read before AppendLines moves the cursor to the end and the query is closed. A bill without
    // lines gives a zero advance and a NULL date.
    const Currency obSum = q->IsEmpty() ? Currency() : Money(q, "ObSum");
    const Variant dateSF = q->IsEmpty() ? Variant::Null() : q->FieldByName(QStringLiteral("DateSF"))->Value();
    hasTax = AppendLines(Form, q, caption);
    q->Close();
    DropQuiet(q, "tmp_Temp");

    // Every line scaled to the advance's share; the last one takes what rounding left, so that
    // the lines add up to the advance exactly.
    const Currency allSum = Money(h, "AllSum");
    const Currency headTax = Money(h, "TaxSum");
    // Multiplies before dividing to keep precision. For a bill of 1200 and an advance of 600, a
    // tax of 200 becomes 200 * 600 / 1200 = 100. A zero bill total returns the value unchanged
    // instead of dividing by zero.
    auto scale = [&](Currency Value) {
      return allSum == Currency() ? Value : Value.Mul(obSum, TRoundMode::HalfAway).Div(allSum, TRoundMode::HalfAway);
    };
    Currency runAll, runTax;
    const int count = l->RowCount();
    int row = 0;
    for (l->First(); !l->Eof(); l->Next(), ++row) {
      l->Edit();
      Currency all = scale(Money(l, "AllSum"));
      Currency tax = scale(Money(l, "TaxSum"));
      Currency base = scale(Money(l, "BaseSum"));
      // Running totals count each line rounded to two decimals, as the remainder is worked out in
      // cents. With an advance of 100 over three equal lines, two count 33.33 each and the last
      // gets 100 - 66.66 = 33.34.
      if (row < count - 1) {
        runAll += all.Round(2, TRoundMode::HalfAway);
        runTax += tax.Round(2, TRoundMode::HalfAway);
      } else {
        all = obSum.Round(2, TRoundMode::HalfAway) - runAll;
        // The last line's tax is measured against the scaled tax of the header, and its base is
        // the difference, so base plus tax equals its total exactly.
        tax = scale(headTax).Round(2, TRoundMode::HalfAway) - runTax;
        base = all - tax;
      }
      Out(l, "AllSum")->SetAsCurrency(all);
      Out(l, "TaxSum")->SetAsCurrency(tax);
      Out(l, "BaseSum")->SetAsCurrency(base);
      // After scaling, price times quantity would no longer match the line's sum, so both are set
      // to zero.
      Out(l, "Cost")->SetAsCurrency(Currency());
      Out(l, "quantity")->SetAsFloat(0);
      l->Post();
    }
    // Only under the advance configuration does the title describe the advance itself: bill 15
    // becomes "15/А", dated by the payment and with the advance's sums. allSum and headTax were
    // copied earlier, so overwriting the title does not affect the scaling.
    if (Form->CfgName.compare(kAvSchFac, Qt::CaseInsensitive) == 0) {
      SetText(h, "NumReg", Text(h, "NumReg").trimmed() + QStringLiteral("/А"));
      Out(h, "DateReg")->SetValue(dateSF);
      Out(h, "AllSum")->SetAsCurrency(obSum);
      Out(h, "TaxSum")->SetAsCurrency(scale(headTax));
    }
    h->Post();
  } catch (...) {
    CloseAll(Form);
    throw;
  }
  SetVatExemptNote(Form, hasTax);
  StartSFPrint(Form);
}

// ---- printing ----

namespace {

// Survives between prints, so that later invoices of a run can reuse the text settled for the
// first.
QString& LastShortPrintNom() {
  static QString name;
  return name;
}

// Prints one invoice through configuration Name; the printer, paper and preview flag go back
// to how they were whatever happens.
bool RunInvoicePrint(const QString& Name, int BillKey, bool Preview, bool AskCopies, int PayLineKey) {
  TRepCfg* cfg = RepCfgList().CfgByName(Name);
  TPrinterPreview* printer = PreviewPrinter();
  // Created before the preview flag is changed, so that the earlier state is what gets restored on
  // each way out, including the early returns.
  TRepCfgPrinterScope scope(*cfg);
  printer->PreviewMode = Preview;

  std::unique_ptr<TPrTitleForm> owned = InvoicePrintFormClass()();
  auto* form = dynamic_cast<TPSFStdForm*>(owned.get());
  // The section or the configuration may supply a form of another class; the fill functions need
  // TPSFStdForm, so nothing is printed then.
  if (!form) return false;
  const bool shortPrint = Name.compare(kSFShort, Qt::CaseInsensitive) == 0;
  TRepCfgSF* options = shortPrint ? SFShortConfig() : SFConfig();
  // Set before filling, because FillAdvanceInvoiceData decides by this name whether to rewrite the
  // title.
  form->CfgName = Name;
  form->ShortPrint = shortPrint;
  if (options) {
    form->PrintPril = options->PrintPril;
    form->PrintSrcUsl = options->PrintSrcUsl;
  }
  if (shortPrint) {
    // The text is reset to the configured one, and possibly asked for, only when copies are asked
    // too; other calls print with the text used last. Cancelling the input ends the print before
    // any data is read.
    if (AskCopies) {
      LastShortPrintNom() = options ? options->ShortPrintNom : QString();
      if (options && options->AskShortPrintNom &&
          !TFormString::InputString(QStringLiteral("Номенклатура"), QStringLiteral("Введите наименование номенклатуры"), 2,
                                    false, LastShortPrintNom()))
        return false;
    }
    form->ShortPrintNom = LastShortPrintNom();
  }
  // Comes before the fill, which itself starts the print at its end; a refusal here therefore
  // costs no database work.
  if (!PrepareSFPrint(form, AskCopies)) return false;
  if (PayLineKey != 0)
    FillAdvanceInvoiceData(form, BillKey, PayLineKey);
  else
    FillInvoiceData(form, BillKey);
  return true;
}

}  // namespace

bool PrintBillSchFac(int BillKey, bool Preview, bool AskCopies) {
  return RunInvoicePrint(kSchFac, BillKey, Preview, AskCopies, 0);
}

bool PrintBillSchFac(int BillKey, bool Preview, bool AskCopies, const QString& DefaultCountry) {
  // AppendLines reads the country from the shared variable, so the previous value is put back
  // after success and failure alike. Otherwise a later print without a default country would
  // inherit this one.
  const QString saved = GDefaultCountry;
  GDefaultCountry = DefaultCountry;
  try {
    const bool printed = RunInvoicePrint(kSchFac, BillKey, Preview, AskCopies, 0);
    GDefaultCountry = saved;
    return printed;
  } catch (...) {
    GDefaultCountry = saved;
    throw;
  }
}

bool PrintBillSFShort(int BillKey, bool Preview, bool AskCopies) {
  return RunInvoicePrint(kSFShort, BillKey, Preview, AskCopies, 0);
}

bool PrintAdvanceInvoices(int BillKey, bool Preview, bool AskCopies, bool Choose) {
  TFormAvansSFChoice choice;
  choice.BillKey = BillKey;
  if (Choose) {
    if (!choice.Choose()) return false;
    // The key has to be non-zero: RunInvoicePrint takes 0 as a request for the ordinary invoice
    // layout of the data.
    return RunInvoicePrint(kAvSchFac, BillKey, Preview, AskCopies, choice.ChosenKey());
  }
  QList<int> keys;
  choice.ListAdvancePayments(keys);
  // The first refusal or failure stops the run, and invoices already printed stay printed. A bill
  // without advance payments prints nothing and still returns true.
  for (int key : keys)
    if (!RunInvoicePrint(kAvSchFac, BillKey, Preview, AskCopies, key)) return false;
  return true;
}
