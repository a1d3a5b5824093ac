/*
 * Produces Excel documents for one or several bills: an act, a bill, two forms of tax invoice, or
 * a bill together with its act. RunExcelBillDocument chooses the kind, the template and the bill
 * keys, the shared act dialog adds dates and phrases, and Execute prepares the data, runs the
 * report and cleans up. Preparation copies the bills into temporary tables, opens QAct or QPag
 * over them and hands parameters and data sources to the report. The tables have to last until the
 * report has finished, because the detail lines are queried while it runs. Their names are fixed,
 * so two reports must not overlap on one database connection.
 */
#include "RepPayPlp.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillListPrint.h"
#include "CorRequisites.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FormActPS.h"
#include "GridBil.h"
#include "GuardParams.h"
#include "MoneyWords.h"
#include "PrActPsForm.h"
#include "PrSchetForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TempTableBuild.h"
#include "XLReport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>

// When set, this replaces Execute altogether in the menu run: it receives the filled report
// object, but Prepare has not been called on it yet.
std::function<void(TRepPayPlp&, bool, bool)> RepPayPlpExecuteHook;

namespace {

// Report names the template, Caption becomes the report's comment, Item is the menu text and
// ItemName the base of the menu objects' names. The texts are UTF-8 and are converted where they
// are used.
struct TKindText {
  const char* Report;
  const char* Caption;
  const char* Item;
  const char* ItemName;
};
// The order is the meaning: kind 1 is the first row and kind 5 the last. Inserting a row in the
// middle would shift the kinds that the rest of the code tests by number.
const TKindText kKinds[] = {
    {"RepExcAct", "Акт сдачи - приемки", "Акт сдачи - приемки", "NExcAct"},
    {"RepExcSch", "Счет", "Счет", "NExcSch"},
    {"RepExcSchF", "Счет - фактура", "Счет - фактура", "NExcSchF"},
    {"RepExcSchFnew", "Счет - фактура (предв. вариант пр. № 229-ФЗ)", "Счет - фактура (предв. вариант пр.№ 229-ФЗ)", "NExcSchFnew"},
    {"RepExcSchAct", "Счет и акт оказанных услуг", "Счет + Акт сдачи-приемки", "NExcSchAct"},
};
// Anything outside 1 to 4 falls to the fifth row, so kind 3 reads index 2, while 0 or 9 reads
// index 4. SetKind applies the same rule to the stored Kind.
const TKindText& KindText(int Kind) { return kKinds[(Kind >= 1 && Kind <= 4 ? Kind : 5) - 1]; }

// Temporary tables: the first serves the act, the other two hold the bills and their lines for the
// remaining kinds. As these names are pasted into the SQL, Cleanup and the builders must share
// them.
const QString kAct = QStringLiteral("tmp_Bill");
const QString kBil = QStringLiteral("tmp_Bil");
const QString kLines = QStringLiteral("tmp_tblbill");

QString Q(const QString& Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

// The four parties' columns of the header, each with its suffix.
QString PartyColumns(const QString& Alias, const QString& Suffix) {
  QStringList cols;
  const char* fields[] = {"Code", "Name", "Address", "Phone", "City", "Inn", "KPP", "Okonh", "Okpo", "Account",
                          "mfo", "NameBank", "Kabank", "FIO", "FIO_R", "Post", "Post_R", "BranchBank"};
  for (const char* f : fields) cols << Alias + QLatin1Char('.') + QLatin1String(f) + QStringLiteral(" AS ") + QLatin1String(f) + Suffix;
  return cols.join(QLatin1Char(','));
}

// SQL for INN and KPP in one text: INN 123 with KPP 45 gives 123/45, and a NULL or blank KPP gives
// 123 without the slash. A is a table alias that the surrounding query has to define.
QString IkExpr(const QString& A) {
  return QStringLiteral("COALESCE(btrim(") + A + QStringLiteral(".Inn),'')||CASE WHEN COALESCE(btrim(") + A + QStringLiteral(".KPP),'')<>'' THEN '/'||btrim(") +
         A + QStringLiteral(".KPP) ELSE '' END");
}

// Tests the KPP exactly as IkExpr does, so the caption mentions KPP only when the value next to it
// has one. Change the two together.
QString IkCaptExpr(const QString& A) {
  return QStringLiteral("CASE WHEN COALESCE(btrim(") + A + QStringLiteral(".KPP),'')<>'' THEN 'ИНН/КПП:' ELSE 'ИНН:' END");
}

// The month names in lower case as an SQL array, indexed by month number.
QString MonthsSql() {
  // The outer parentheses are needed, because PostgreSQL takes a subscript on an array constructor
  // only when it is parenthesized. Arrays count from 1, so month 3 picks the third name; a
  // subscript outside 1 to 12 gives NULL, which the callers turn into an empty text.
  QStringList names;
  for (int m = 1; m <= 12; ++m) names << SqlStrLiteral(MonthNameNominative(m).toLower());
  return QStringLiteral("(ARRAY[") + names.join(QLatin1Char(',')) + QStringLiteral("])");
}

// An absent column and a NULL both come back as an empty string, so a misspelled field name shows
// up as a blank in the document and not as an error.
QString Field(TDataSet* D, const char* Name) {
  TField* f = D->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Same rule for dates: absent or NULL gives an empty string, which PrepareBills uses as its test
// for a missing date.
QString DateDmy(TDataSet* D, const char* Name) {
  TField* f = D->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

// Starts as an act with bill key 0, so the report already has a template name and a caption before
// the caller chooses the real kind.
TRepPayPlp::TRepPayPlp(QObject* Owner)
    : TXLObjectSimple(Owner), QAct(std::make_unique<TAmbQuery>()), QPag(std::make_unique<TAmbQuery>()), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("Setl");
  SetKind(0, 1);
}

// Covers an object dropped without a finished run. After Execute this is a second pass, which IF
// EXISTS makes harmless.
TRepPayPlp::~TRepPayPlp() { Cleanup(); }

// Has to come before the template is loaded, since it sets the report name. Kinds outside 1 to 4
// are stored as 5, so later tests can compare with 5 directly.
void TRepPayPlp::SetKind(int BillKey, int DocKind) {
  Kind = DocKind >= 1 && DocKind <= 4 ? DocKind : 5;
  KeyBill = BillKey;
  Comm = QString::fromUtf8(KindText(Kind).Caption);
  SetReportName(QString::fromUtf8(KindText(Kind).Report));
}

// Comma-separated keys for the SQL. When no list was given the single KeyBill is used, so the
// result has at least one key and the ARRAY and IN clauses built from it stay valid.
QString TRepPayPlp::KeyList() const {
  QStringList keys;
  for (int k : Keys.isEmpty() ? QList<int>{KeyBill} : Keys) keys << SqlIntLiteral(k);
  return keys.join(QLatin1Char(','));
}

// Without a live connection there is nothing to do, as temporary tables end with their session. It
// drops all three tables whatever the kind, including any that another report object has filled on
// the same connection.
void TRepPayPlp::Cleanup() {
  TAmbDatabase* db = FindAmbDatabase(CurrentDatabaseName());
  if (!db || !db->Connected()) return;
  // The queries are closed first so that none is still reading a table when it is dropped.
  for (TAmbQuery* q : {QAct.get(), QPag.get(), QLst.get()}) q->Close();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  for (const QString& t : {kAct, kBil, kLines}) {
    // Errors are swallowed one table at a time: a failed drop doesn't stop the next one, and
    // nothing escapes into the destructor or replaces the error that Execute is passing on.
    try {
      RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + t});
    } catch (...) {
    }
  }
}

void TRepPayPlp::Prepare() {
  TXLReport* r = Report();
  // Sources and parameters of an earlier run are removed first; otherwise a second Prepare on the
  // same object would append its sources to the old ones.
  r->DataSources.clear();
  r->ClearParams();
  for (TAmbQuery* q : {QAct.get(), QPag.get(), QLst.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
    // The SQL contains casts such as ::int and texts with colons, which must not be read as query
    // parameters.
    q->SetParamCheck(false);
  }
  if (Kind == 1) PrepareAct();
  else PrepareBills();
}

// Builds tmp_Bill with one row per act, then fills in the texts that need a second pass, and only
// afterwards sets the parameters that depend on the result. A bill key without a row in bill drops
// out through the inner join.
void TRepPayPlp::PrepareAct() {
  TXLReport* r = Report();
  const QString service = BilOnService ? QStringLiteral("по обслуживанию") : QStringLiteral("по охране");
  const QString done = BilOnService ? QStringLiteral("осуществлено обслуживание") : QStringLiteral("осуществлена охрана");
  // The result is null when the configuration is absent or of another type. The uses below allow
  // for that: the party is then called the client, and the comment and the executor stay empty.
  const auto* cfg = dynamic_cast<const TRepCfgActPS*>(RepCfgList().FindCfg(QStringLiteral("SFAct")));
  const bool asCustomer = cfg && cfg->ClientIsCustomer;
  const QString customer = asCustomer ? QStringLiteral("Заказчика") : QStringLiteral("Клиента");
  const QString customer2 = asCustomer ? QStringLiteral("Заказчиком") : QStringLiteral("Клиентом");
  r->SetParam(QStringLiteral("Cli1"), Variant(QStringLiteral("Наименование ") + Q(customer)));
  r->SetParam(QStringLiteral("Comment"), Variant(cfg ? cfg->Prim : QString()));
  r->SetParam(QStringLiteral("Cli3"), Variant(QStringLiteral("с одной стороны, и представитель ") + Q(customer)));
  r->SetParam(QStringLiteral("Cli4"), Variant(QStringLiteral("с другой стороны, составили настоящий акт в том, что исполнителем выполнен, а ") + Q(customer2) +
                                              QStringLiteral(" принят следующий объем работ:")));
  r->SetParam(QStringLiteral("Cli5"), Variant(done + QStringLiteral(" объекта (ов) ") + Q(customer) + QStringLiteral(", согласно перечню")));
  r->SetParam(QStringLiteral("Cli6"), Variant(QStringLiteral("от ") + Q(customer)));
  const QString executor = cfg ? cfg->Ispolnitel.trimmed() : QString();
  r->SetParam(QStringLiteral("Ispol"), Variant(executor.isEmpty() ? QString() : QStringLiteral("/ ") + executor + QStringLiteral(" /")));
  // The first two digits of the current year, for example 20 in 2031. Padded with blanks they form
  // the default text handed to MyDatePropDef.
  const QString century = QString::number(QDate::currentDate().year()).left(2);
  // Upper limit for the contract's signing date. With no end date the present moment is taken, so
  // a later agreement version is not picked up.
  const QString end = DateEnd.IsZero() ? QStringLiteral("LOCALTIMESTAMP") : SqlDateLiteral(DateEnd);
  // Makes one column per printed line: width 50 and 4 lines with prefix NameRec give NameRec1 to
  // NameRec4. The cut to 100 characters gives the new table columns a fixed type.
  const auto split = [](const QString& Column, int Width, int Lines, const char* Prefix) {
    QStringList l;
    for (int i = 1; i <= Lines; ++i)
      l << QStringLiteral("left(PilimSlova(") + Column + QLatin1Char(',') + QString::number(Width) + QLatin1Char(',') + QString::number(Lines) +
               QLatin1Char(',') + QString::number(i) + QStringLiteral("),100)::varchar(100) AS ") + QLatin1String(Prefix) + QString::number(i);
    return l.join(QLatin1Char(','));
  };
  // Without the contract option a typed NULL takes the column's place, so the table has the same
  // columns in both cases.
  const QString contAkt = TakeFromContract ? QStringLiteral("a.ContAkt") : QStringLiteral("NULL::varchar(250)");
  // The key array is unnested with its position, so the acts keep the order in which the keys were
  // given. The signing date is the latest one in the contract's history up to the limit, with the
  // highest HstKey deciding between equal dates; a bill without a contract gets NULL. SgnDatePr,
  // ContAkt1 and ContAkt2 are created as empty typed columns because the updates fill them
  // afterwards.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kAct + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kAct + QStringLiteral(" AS SELECT (row_number() OVER (ORDER BY k.ord))::int AS n, b.KeyBill,"
                                                                   " b.CodeDst AS codepay, b.CodeSrc AS coderec, b.SumPrc AS sumprc,"),
      QStringLiteral(" (SELECT COALESCE(SUM(l.SumTax),0) FROM listblc l WHERE l.KeyBill=b.KeyBill) AS TaxSum, left(b.NumDem,30)::varchar(30) AS numdem,"
                     " b.NumReg AS numreg, b.DateDem AS datedem, COALESCE(b.KeyCnt,0) AS keycnt, 0 AS HstCode,"),
      QStringLiteral(" CASE WHEN COALESCE(b.KeyCnt,0)<>0 THEN (SELECT h.SgnDate FROM AgrHst h WHERE h.AgrCode=b.KeyCnt AND h.SgnDate<=") + end +
          QStringLiteral(" ORDER BY h.SgnDate DESC, h.HstKey DESC LIMIT 1) END AS SgnDate,"),
      QStringLiteral(" p.Inn AS innPay, p.KPP AS KPPPay, p.Name AS namePay, p.Account AS accountPay, p.NameBank AS namebankPay, p.MFO AS mfoPay,"
                     " p.Kabank AS kabankPay, p.Address AS addressPay, p.OKONH AS okonhPay, p.OKPO AS okpoPay, p.Phone AS PhonePay,"
                     " btrim(COALESCE(p.Post,''))||'  '||btrim(COALESCE(p.FIO,'')) AS FioPay,"),
      QStringLiteral(" r.Inn AS innRec, r.KPP AS KPPRec, r.Name AS nameRec, r.Account AS accountRec, r.NameBank AS namebankRec, r.MFO AS mfoRec,"
                     " r.Kabank AS kabankRec, r.Address AS addressRec, r.OKONH AS okonhRec, r.OKPO AS okpoRec, r.Phone AS PhoneRec, r.FIO AS FioRec,"),
      QStringLiteral(" o.City AS City, a.AgrName, ") + contAkt + QStringLiteral(" AS ContAkt, ") + IkExpr(QStringLiteral("r")) + QStringLiteral(" AS IKRec, ") +
          IkExpr(QStringLiteral("p")) + QStringLiteral(" AS IKPay, left(ltrim(b.NumReg),10)::varchar(10) AS ActNum,"),
      split(QStringLiteral("r.Name"), 50, 4, "NameRec") + QLatin1Char(',') + split(QStringLiteral("p.Name"), 50, 4, "NamePay") + QLatin1Char(','),
      split(QStringLiteral("r.FIO"), 70, 2, "FIORec") + QLatin1Char(',') +
          split(QStringLiteral("btrim(COALESCE(p.Post,''))||'  '||btrim(COALESCE(p.FIO,''))"), 70, 2, "FIOPay") + QLatin1Char(','),
      split(QStringLiteral("r.Address"), 50, 2, "AddressRec") + QLatin1Char(',') + split(QStringLiteral("p.Address"), 50, 2, "AddressPay") + QLatin1Char(','),
      split(QStringLiteral("r.NameBank"), 50, 2, "NameBankRec") + QLatin1Char(',') + split(QStringLiteral("p.NameBank"), 50, 2, "NameBankPay") + QLatin1Char(','),
      QStringLiteral(" ''::varchar(100) AS SgnDatePr, ''::varchar(250) AS ContAkt1, ''::varchar(250) AS ContAkt2"),
      QStringLiteral(" FROM unnest(ARRAY[") + KeyList() + QStringLiteral("]) WITH ORDINALITY k(key, ord) JOIN bill b ON b.KeyBill=k.key"),
      QStringLiteral(" LEFT JOIN Firm p ON p.Code=b.CodeDst LEFT JOIN Firm r ON r.Code=b.CodeSrc LEFT JOIN AgrHdr a ON a.AgrKey=b.KeyCnt"),
      QStringLiteral(" LEFT JOIN Firm o ON o.Code=") + SqlIntLiteral(CurrentFirmCode()) + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kAct + QStringLiteral(" SET SgnDatePr=CASE WHEN SgnDate IS NOT NULL THEN 'от '||MyDatePropDef(SgnDate,") +
          SqlStrLiteral(century + QStringLiteral("   ")) + QStringLiteral(") ELSE '' END;")};
  // Halves the contract text into two lines: 101 characters give a width of 50. GREATEST keeps the
  // width at 1 or more for a text of one character or none, and COALESCE turns a missing text into
  // an empty one, as the test further down expects.
  if (TakeFromContract)
    sql << QStringLiteral("UPDATE ") + kAct +
               QStringLiteral(" SET ContAkt1=COALESCE(PilimSlova(ContAkt,GREATEST(length(ContAkt)/2,1),2,1),''),"
                              " ContAkt2=COALESCE(PilimSlova(ContAkt,GREATEST(length(ContAkt)/2,1),2,2),'');");
  RunQueryLines(QAct.get(), false, sql);
  // A separate read after the updates, so the rows already carry the filled texts.
  RunQueryLines(QAct.get(), true, {QStringLiteral("SELECT * FROM ") + kAct + QStringLiteral(" ORDER BY n")});
  QAct->Last();
  // Leaves the cursor on the first act, and the Field calls below read from that row.
  QAct->First();
  r->SetParam(QStringLiteral("AccountRec"), Variant(Field(QAct.get(), "accountRec")));
  r->SetParam(QStringLiteral("AccountPay"), Variant(Field(QAct.get(), "accountPay")));
  // The act's subject has three sources: the phrase typed in the dialog, a standard phrase when
  // both contract halves are blank, or the contract. In the last case neither ContAkt nor Cli2 is
  // set here, and the text stays in the rows. With the contract option off both halves are empty,
  // so the standard phrase applies.
  if (TakeFromDialog) {
    r->SetParam(QStringLiteral("ContAkt"), Variant(QStringLiteral("сдачи - приемки оказанных услуг")));
    r->SetParam(QStringLiteral("Cli2"), Variant(FirstPhrase));
  } else if (Field(QAct.get(), "ContAkt1").isEmpty() && Field(QAct.get(), "ContAkt2").isEmpty()) {
    r->SetParam(QStringLiteral("ContAkt"), Variant(QStringLiteral("сдачи - приемки оказанных услуг")));
    r->SetParam(QStringLiteral("Cli2"), Variant(service + QStringLiteral(" объекта(ов) ") + customer.toLower()));
  }
  // The leading word is left out only when a configuration exists and has PrActNum set.
  r->SetParam(QStringLiteral("NumActPr"), Variant(cfg && cfg->PrActNum ? QString() : QStringLiteral("АКТ ")));
  // The database spells the date out. A zero date is sent as SQL NULL, leaving the function to
  // answer with its default built from the century.
  const auto quoted = [&century](TDateTime D) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    RunQueryLines(&q, true, {QStringLiteral("SELECT MyDatePropDef(") + (D.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(D)) + QStringLiteral(",") +
                             SqlStrLiteral(century + QStringLiteral("    ")) + QStringLiteral(")")});
    return q.Fields(0)->AsString();
  };
  r->SetParam(QStringLiteral("DateSP"), Variant(QStringLiteral("с ") + quoted(DateBeg) + QStringLiteral(" по ") + quoted(DateEnd)));
  r->SetParam(QStringLiteral("DateCur"), Variant(quoted(ActDate)));
  TXLDataSource act;
  act.DataSet = QAct.get();
  act.Alias = QStringLiteral("RpQ");
  act.RangeName = QStringLiteral("Range_Lst");
  // The template's macro has no stated effect: the report engine logs it and goes on.
  act.MacroAfter = QStringLiteral("Macr1");
  r->DataSources.push_back(act);
}

// Serves kinds 2 to 5. It fills the bill and line tables, reads the joined bills once to work out
// the texts that need C++ code, writes these back and reads again for the report. Kinds 2 to 4
// also get a detail source with the bill's lines.
void TRepPayPlp::PrepareBills() {
  TXLReport* r = Report();
  const bool invoice = Kind == 3 || Kind == 4;
  // Only a blank phrase is replaced; a typed one is used with its spaces as they are. The default
  // starts with a space because the phrase is joined straight on to the address before it.
  const QString second = SecondPhrase.trimmed().isEmpty() ? QStringLiteral(" по договору") : SecondPhrase;
  const QString first = FirstPhrase.trimmed().isEmpty() ? QStringLiteral("За охрану объекта") : FirstPhrase;
  const QString months = MonthsSql();
  // A bill with no listblc rows is not touched by the update: its AllSum stays the bill's own
  // SumPrc, and base and tax stay 0. Lines that agree in item, object, unit, cost and block are
  // merged, so quantities 2 and 3 at the same cost become one line of 5. SumBase receives the full
  // SumAll as well.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kLines + QLatin1Char(';'), QStringLiteral("DROP TABLE IF EXISTS ") + kBil + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kBil +
          QStringLiteral(" AS SELECT k.ord, b.KeyBill, NULL::varchar(100) AS Name, b.NumReg, b.NumTrb, b.DateTrb, b.DateReg, b.NumTrb AS NumPay,"
                         " b.DateTrb AS DatePay, b.place, b.numdem, b.datedem, b.datebegin, b.dateend, b.pmonth, b.pyear, b.Comm,"
                         " 0::numeric(19,4) AS BaseSum, 0::numeric(19,4) AS TaxSum, b.SumPrc AS AllSum, b.TaxPayRate, b.TaxPaySum, NULL::real AS TaxRate,"
                         " b.CodeRec, b.CodePay, b.CodeSrc, b.CodeDst, ''::varchar(300) AS SumProp, b.EmpCode, ''::varchar(300) AS NameUsl,"
                         " ''::varchar(150) AS CaptAct, ''::varchar(512) AS Text1, ''::varchar(300) AS Text2, b.KeyCnt"
                         " FROM unnest(ARRAY[") +
          KeyList() + QStringLiteral("]) WITH ORDINALITY k(key, ord) JOIN bill b ON b.KeyBill=k.key;"),
      QStringLiteral("UPDATE ") + kBil +
          QStringLiteral(" t SET BaseSum=COALESCE(s.b,0), TaxSum=COALESCE(s.t,0), AllSum=COALESCE(s.a,0) FROM (SELECT KeyBill, SUM(SumBase) b, SUM(SumTax) t,"
                         " SUM(SumAll) a FROM listblc GROUP BY KeyBill) s WHERE s.KeyBill=t.KeyBill;"),
      QStringLiteral("CREATE TEMP TABLE ") + kLines +
          QStringLiteral(" AS SELECT l.KeyBill, n.Shifr, n.Name AS MnsName, o.ObjName AS Name, UnitSymbol(ei.StdName, ei.Name)::varchar(30) AS EdIzm, SUM(l.Quantity) AS Quantity,"
                         " NULL::real AS Argument, NULL::real AS PrcTax, NULL::varchar(10) AS Operation, l.Cost, SUM(l.SumAll) AS SumBase, n.OKDP AS Okdp,"
                         " l.ObjCode AS KeyRec, l.keyBlc AS KeyMain, NULL::int AS CodeType, (row_number() OVER ())::int AS N, l.keyBlc AS KeyBlc,"
                         " b.PMonth AS PM, b.PYear AS PY, o.Address AS Street, NULL::varchar(10) AS BldNum, NULL::varchar(10) AS AprNum, a.AgrNum,"
                         " a.SgnDate, a.BegDate, NULL::numeric(19,4) AS SumBlc, NULL::numeric(19,4) AS SumNdsBlc, NULL::numeric(19,4) AS TaxSum,"
                         " SUM(l.SumAll) AS SumAll FROM listnom l JOIN bill b ON b.KeyBill=l.KeyBill LEFT JOIN Nomenclature n ON n.KeyNom=l.CodeNom"
                         " LEFT JOIN Reference ei ON ei.Code=l.EdIzm LEFT JOIN AgrObj o ON o.ObjKey=l.ObjCode LEFT JOIN AgrHdr a ON a.AgrKey=o.AgrCode WHERE l.KeyBill IN (") +
          KeyList() +
          QStringLiteral(") GROUP BY l.KeyBill, n.Shifr, n.Name, o.ObjName, l.EdIzm, ei.StdName, ei.Name, l.Cost, n.OKDP, l.ObjCode, l.keyBlc, b.PMonth, b.PYear, o.Address,"
                         " a.AgrNum, a.SgnDate, a.BegDate;")};
  // Runs through QPag because both tables must exist before the reading query below names them.
  RunQueryLines(QPag.get(), false, sql);
  // The payment documents of each invoice: those registered up to its date, with a sum.
  const QString payList =
      invoice ? QStringLiteral("(SELECT string_agg(x.t, ', ' ORDER BY x.t) FROM (SELECT '№ '||btrim(COALESCE(p.NumReg,''))||' от '||to_char(p.DateReg,'DD.MM.YYYY') t"
                               " FROM listpay lp JOIN pay p ON p.KeyPay=lp.KeyPay WHERE lp.KeyBill=Bil.KeyBill AND COALESCE(p.SumPrc,0)<>0"
                               " AND p.DateReg<=Bil.DateReg) x)")
              : QStringLiteral("NULL::text");
  // With the default phrase this reads as the contract phrase, then number, date, month and year
  // of the bill. Each part that can be NULL is wrapped, as one NULL would wipe out the whole text.
  const QString nomName = SqlStrLiteral(second) + QStringLiteral("||' №  '||COALESCE(Bil.numdem,'')||' от '||COALESCE(to_char(Bil.datedem,'DD.MM.YYYY'),'')||' за '||") +
                          QStringLiteral("COALESCE(") + months + QStringLiteral("[Bil.pmonth],'')||'  '||COALESCE(Bil.pyear::text,'')||'г.'");
  // Kept as a constant because it runs twice, before and after the updates. The party and contract
  // joins are outer joins, so a bill with a missing firm or contract still prints with blanks, and
  // Bil.ord restores the order of the given keys.
  const QStringList pag{
      QStringLiteral("SELECT Bil.KeyBill, Bil.KeyBill AS BilKeyBill, Bil.Name AS BilName, Bil.NumReg AS BilNumReg, Bil.NumTrb AS BilNumTrb,"
                     " Bil.DateTrb AS BilDateTrb, Bil.DateReg AS BilDateReg, Bil.NumPay AS BilNumPay, Bil.DatePay AS BilDatePay, Bil.place AS BilPlace,"
                     " Bil.numdem AS BilNumDem, Bil.datedem AS BilDateDem, to_char(Bil.datedem,'DD.MM.YYYY') AS DateDemStr, Bil.datebegin AS BilDateBegin,"
                     " Bil.dateend AS BilDateEnd, Bil.pmonth AS BilPMonth, Bil.pyear AS BilPYear, Bil.Comm AS BilComm, Bil.BaseSum AS BilBaseSum,"
                     " Bil.TaxSum AS BilTaxSum, Bil.AllSum AS BilAllSum, Bil.TaxPayRate AS BilTaxPayRate, Bil.TaxPaySum AS BilTaxPaySum,"
                     " Bil.TaxRate AS BilTaxRate, Bil.SumProp AS BilSumProp, Bil.EmpCode AS BilEmpCode, Bil.NameUsl AS BilNameUsl,"
                     " Bil.CaptAct AS BilCaptAct, Bil.Text1 AS BilText1, Bil.Text2 AS BilText2, ") + EmployeeNameSql(QStringLiteral("emp")) + QStringLiteral(" AS EmpName,"),
      PartyColumns(QStringLiteral("Cor"), QStringLiteral("Rec")) + QLatin1Char(','), PartyColumns(QStringLiteral("Pay"), QStringLiteral("Pay")) + QLatin1Char(','),
      PartyColumns(QStringLiteral("Src"), QStringLiteral("Src")) + QLatin1Char(','), PartyColumns(QStringLiteral("Dst"), QStringLiteral("Dst")) + QLatin1Char(','),
      QStringLiteral("Cor.FullName, CASE WHEN COALESCE(btrim(Cor.FullName),'')<>'' THEN btrim(Cor.FullName)||' ('||btrim(COALESCE(Cor.Name,''))||')'"
                     " ELSE Cor.Name END AS FullNameRec,"),
      nomName + QStringLiteral(" AS NomName, ") + IkCaptExpr(QStringLiteral("Src")) + QStringLiteral(" AS SrcCaptIK, ") + IkExpr(QStringLiteral("Src")) +
          QStringLiteral(" AS SrcIK, COALESCE(Src.Name,'')||','||COALESCE(Src.Address,'') AS SrcNameAdr, COALESCE(Dst.Name,'')||','||COALESCE(Dst.Address,'') AS DstNameAdr,"),
      IkCaptExpr(QStringLiteral("Pay")) + QStringLiteral(" AS PayCaptIK, ") + IkExpr(QStringLiteral("Pay")) + QStringLiteral(" AS PayIK,"),
      QStringLiteral("CASE WHEN COALESCE(btrim(Bil.NumTrb),'')<>'' OR Bil.DateTrb IS NOT NULL"
                     " THEN 'СЧЕТ № '||ltrim(COALESCE(Bil.NumTrb,''))||' от '||COALESCE(CASE WHEN Bil.DateTrb IS NOT NULL THEN MyDateProp(Bil.DateTrb) END,'')"
                     " ELSE 'СЧЕТ № '||ltrim(COALESCE(Bil.NumReg,''))||' от '||COALESCE(CASE WHEN Bil.DateReg IS NOT NULL THEN MyDateProp(Bil.DateReg) END,'') END AS Capt,"),
      payList + QStringLiteral(" AS PayListDoc, 'СЧЕТ-ФАКТУРА № '||COALESCE(Bil.NumReg,'')||' от '||COALESCE(MyDateProp(Bil.DateReg),'') AS CaptSF,"
                               " a.AgrNum, a.BegDate AS AgrBegDate, a.ContSchF"),
      QStringLiteral("FROM ") + kBil + QStringLiteral(" Bil LEFT JOIN Firm Cor ON Cor.Code=Bil.CodeRec LEFT JOIN Firm Pay ON Pay.Code=Bil.CodePay"
                                                      " LEFT JOIN Firm Src ON Src.Code=Bil.CodeSrc LEFT JOIN Firm Dst ON Dst.Code=Bil.CodeDst"
                                                      " LEFT JOIN Employee emp ON emp.KeyEmp=Bil.EmpCode LEFT JOIN AgrHdr a ON a.AgrKey=Bil.KeyCnt"),
      QStringLiteral("ORDER BY Bil.ord")};
  RunQueryLines(QPag.get(), true, pag);
  // The sums in words and the act texts go in after the reading, one statement per bill.
  QStringList updates;
  // The statements are collected and not run here, since QPag is both the set being walked and the
  // query that executes them.
  for (QPag->First(); !QPag->Eof(); QPag->Next()) {
    TField* sum = QPag->FindField(QStringLiteral("BilAllSum"));
    // A missing total counts as zero, so the amount in words is still produced.
    const Currency all = sum && !sum->IsNull() ? sum->AsCurrency() : Currency();
    const QString words = MoneyInWords(all);
    QString set = QStringLiteral("SumProp=") + SqlStrLiteral(words);
    // Only the bill with its act uses these service and act texts; the other kinds get just the
    // sum in words.
    if (Kind == 5) {
      // The act refers to the bill by DateTrb and falls back to DateReg when that is empty.
      const QString actDate = DateDmy(QPag.get(), "BilDateTrb").isEmpty() ? DateDmy(QPag.get(), "BilDateReg") : DateDmy(QPag.get(), "BilDateTrb");
      TField* m = QPag->FindField(QStringLiteral("BilPMonth"));
      const int month = m && !m->IsNull() ? m->AsInteger() : 0;
      // A missing month becomes 0 and gives no name, which keeps MonthNameNominative within 1 to
      // 12.
      const QString monthName = month >= 1 && month <= 12 ? MonthNameNominative(month).toLower() : QString();
      set += QStringLiteral(", NameUsl=") +
             SqlStrLiteral(QStringLiteral(" №") + Field(QPag.get(), "BilNumDem") + QStringLiteral(" от ") + DateDmy(QPag.get(), "BilDateDem") +
                           QStringLiteral("г. за ") + monthName + QStringLiteral(", ") + Field(QPag.get(), "BilPYear")) +
             QStringLiteral(", CaptAct=") +
             SqlStrLiteral(QStringLiteral("АКТ ОКАЗАННЫХ УСЛУГ №") + Field(QPag.get(), "BilNumTrb") + QStringLiteral(" от ") + DateDmy(QPag.get(), "BilDateReg")) +
             QStringLiteral(", Text1=") +
             SqlStrLiteral(QStringLiteral("    Мы, нижеподписавшиеся, составили настоящий акт о том, что ИСПОЛНИТЕЛЬ (") + Field(QPag.get(), "NameSrc") +
                           QStringLiteral(") оказал услуги по охране объектов в полном объеме, в установленные сроки и с надлежащим качеством, согласно счета №") +
                           Field(QPag.get(), "BilNumTrb") + QStringLiteral(" от ") + actDate + QStringLiteral(" на сумму ") + words) +
             QStringLiteral(", Text2=") + SqlStrLiteral(Field(QPag.get(), "ContSchF"));
    }
    // Goes by the bill's key, which the select returns unprefixed as KeyBill.
    updates << QStringLiteral("UPDATE ") + kBil + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE KeyBill=") +
                   SqlIntLiteral(QPag->FieldByName(QStringLiteral("KeyBill"))->AsInteger()) + QLatin1Char(';');
  }
  // Has to be closed before the same query object runs the updates; the reading is then repeated
  // because the first result still holds the empty texts.
  QPag->Close();
  if (!updates.isEmpty()) RunQueryLines(QPag.get(), false, updates);
  RunQueryLines(QPag.get(), true, pag);
  QPag->Last();
  // Account and bank below are taken from the first bill, so the cursor has to stand there.
  QPag->First();
  if (Kind == 2 || Kind == 5) {
    r->SetParam(QStringLiteral("AccountRec"), Variant(Field(QPag.get(), "AccountRec")));
    r->SetParam(QStringLiteral("KaBankRec"), Variant(Field(QPag.get(), "KabankRec")));
  }
  TCustomArm* arm = CurrentArm();
  // The slashes print even without a name or an arm, which leaves a place to sign.
  r->SetParam(QStringLiteral("BossFIO"), Variant(QLatin1Char('/') + (arm ? arm->HeadName.trimmed() : QString()) + QLatin1Char('/')));
  r->SetParam(QStringLiteral("BuhFIO"), Variant(QLatin1Char('/') + (arm ? arm->ChiefAccName.trimmed() : QString()) + QLatin1Char('/')));
  if (Kind == 5) {
    const auto* cfg = dynamic_cast<const TRepCfgSchet*>(RepCfgList().FindCfg(QStringLiteral("Schet")));
    r->SetParam(QStringLiteral("Coment1"), Variant(cfg ? cfg->Comm.trimmed() : QString()));
  }
  TXLDataSource hdr;
  hdr.DataSet = QPag.get();
  hdr.Alias = QStringLiteral("Pag");
  hdr.RangeName = QStringLiteral("Pag");
  hdr.MacroAfter = QStringLiteral("FillEmpty");
  r->DataSources.push_back(hdr);
  // The bill with its act needs the bills alone. The remaining kinds go on to add the lines as a
  // detail of the Pag source, which must match MasterSourceAlias.
  if (Kind == 5) return;
  TXLDataSource lst;
  lst.DataSet = QLst.get();
  lst.Alias = QStringLiteral("Lst");
  lst.RangeName = QStringLiteral("Lst");
  lst.MasterSourceAlias = QStringLiteral("Pag");
  TAmbQuery* lines = QLst.get();
  // SQL for a line's name: first phrase, object name in quotes, address, second phrase, then
  // contract number, its start date and the bill's period. The phrases are typed by the user, so
  // they go in as quoted literals.
  const QString nom = SqlStrLiteral(first + QStringLiteral(" \"")) +
                      QStringLiteral("||COALESCE(t.Name,'')||'\" по адресу '||COALESCE(t.Street,'')||") + SqlStrLiteral(second) +
                      QStringLiteral("||' №  '||COALESCE(t.AgrNum,'')||' от '||COALESCE(to_char(t.BegDate,'DD.MM.YYYY'),'')||' за '||COALESCE(") + months +
                      QStringLiteral("[t.PM],'')||'  '||COALESCE(t.PY::text,'')||'г.'");
  // Reopens the line query for the bill the master stands on, so QLst holds one bill's lines at a
  // time. The lambda keeps a bare pointer to QLst, and the report object therefore has to outlive
  // its data sources.
  lst.OnMasterRow = [lines, nom](TXLDataSource&, TDataSet& Master) {
    lines->Close();
    RunQueryLines(lines, true,
                  {QStringLiteral("SELECT t.Shifr, ") + nom +
                       QStringLiteral(" AS NomName, t.EdIzm AS EIName, t.PrcTax AS PrcNDS, t.Quantity, t.Operation, t.Cost, t.SumBase AS BaseSum, t.Okdp,"
                                      " t.KeyRec, t.KeyMain, t.CodeType, t.N, t.KeyBlc, t.TaxSum AS SumNDS, COALESCE(t.SumAll,t.SumBase) AS SumAll FROM ") +
                       kLines + QStringLiteral(" t WHERE t.KeyBill=") + SqlIntLiteral(Master.FieldByName(QStringLiteral("KeyBill"))->AsInteger()),
                   QStringLiteral("ORDER BY t.KeyMain,t.KeyBlc,t.Shifr")});
  };
  r->DataSources.push_back(lst);
}

// Preparation sits inside the try block because it can fail after some tables already exist. On an
// error the tables are dropped and the same exception goes on to the caller.
void TRepPayPlp::Execute(bool Print, bool Dialog) {
  try {
    Prepare();
    TXLObjectSimple::Execute(Print, Dialog);
  } catch (...) {
    Cleanup();
    throw;
  }
  Cleanup();
}

// ---- the menu ----

namespace {

// The act dialog as each kind shows it; false when cancelled.
bool AskActDialog(TGridBil* Grid, TRepPayPlp& Rep) {
  TFormActPS* d = ActOptionsForm();
  TDataSet* ds = Grid->GetDataSet();
  const TField* reg = ds ? ds->FindField(QStringLiteral("DateReg")) : nullptr;
  // The proposed period is the whole month of the current bill's registration date: 17.02.2024
  // gives 01.02.2024 to 29.02.2024. Without that date today is used.
  const QDate date = reg && !reg->IsNull() ? reg->AsDateTime().ToDate() : QDate::currentDate();
  d->SetActDate(TDateTime::FromDate(date));
  d->SetDateBeg(TDateTime::FromDate(QDate(date.year(), date.month(), 1)));
  d->SetDateEnd(TDateTime::FromDate(QDate(date.year(), date.month(), date.daysInMonth())));
  const int kind = Rep.Kind;
  if (kind == 1) {
    d->setWindowTitle(QStringLiteral("Печать акта"));
    d->PDateForAct->setVisible(true);
    d->EBrTyt->setVisible(true);
    d->EBrTyt->setChecked(false);
    d->PCapts->setVisible(true);
    d->ESecondPhrase->setVisible(false);
  } else {
    const bool invoice = kind == 3 || kind == 4;
    d->setWindowTitle(invoice ? QStringLiteral("Введите содержание счета-фактуры") : QStringLiteral("Введите содержание счета"));
    d->PCapts->setTitle(invoice ? QStringLiteral("Содержание счета-фактуры") : QStringLiteral("Содержание счета"));
    d->PDateForAct->setVisible(kind == 5);
    // For the bill with its act the dates are visible but locked, because its texts take their
    // dates from the bill.
    for (QWidget* w : {static_cast<QWidget*>(d->EDateCur), static_cast<QWidget*>(d->EDateBeg), static_cast<QWidget*>(d->EDateEnd)}) w->setEnabled(kind != 5);
    d->EBrTyt->setVisible(false);
    d->PCapts->setVisible(kind != 5);
    d->ESecondPhrase->setVisible(true);
  }
  // Shown through a replaceable call, so the answer can come from somewhere other than a real
  // window.
  const bool ok = BillListPrintCalls().ShowActDialog(d);
  // The dialog serves other prints too: it leaves as they expect it.
  for (QWidget* w : {static_cast<QWidget*>(d->EDateCur), static_cast<QWidget*>(d->EDateBeg), static_cast<QWidget*>(d->EDateEnd)}) w->setEnabled(true);
  d->PDateForAct->setVisible(true);
  d->PCapts->setVisible(true);
  d->ESecondPhrase->setVisible(true);
  if (!ok) return false;
  TBillPrintChoices& c = BillPrintChoices();
  // Only the act offers the choice between dialog and contract, so the other kinds leave the
  // remembered choice as it was.
  if (kind == 1) {
    c.ActTakeFromDialog = d->TakeFromHere();
    c.ActTakeFromContract = !c.ActTakeFromDialog;
  }
  c.ActFirstPhrase = d->FirstPhrase;
  c.ActSecondPhrase = d->SecondPhrase;
  c.ActComment = d->ActComm;
  Rep.DateBeg = d->DateBeg;
  Rep.DateEnd = d->DateEnd;
  Rep.ActDate = d->ActDate;
  Rep.FirstPhrase = c.ActFirstPhrase;
  Rep.SecondPhrase = c.ActSecondPhrase;
  Rep.TakeFromDialog = kind == 1 && c.ActTakeFromDialog;
  Rep.TakeFromContract = c.ActTakeFromContract;
  return true;
}

// The single place where a run starts, so a hook set by the program catches all of them.
void Run(TRepPayPlp& Rep, bool Print, bool Dialog) {
  if (RepPayPlpExecuteHook) RepPayPlpExecuteHook(Rep, Print, Dialog);
  else Rep.Execute(Print, Dialog);
}

}  // namespace

// Entry point of the menu. It does nothing on a closed or empty list, remembers the current bill,
// lets the setup commands finish early, gathers the keys, asks for dates and phrases, runs the
// report and finally puts the list back in place.
void RunExcelBillDocument(TGridBil* Grid, int DocKind, int Command) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const Variant current = Grid->CurrentKey();
  TRepPayPlp rep;
  rep.SetKind(current.ToInt(), DocKind);
  const bool has = rep.LoadTemplate();
  // Comes before the template check, so the setup commands can be reached even when no template is
  // stored yet.
  if (RunXLSetupKind(rep, Command, has)) return;
  if (Command != 1 && Command != 2 && Command != 3) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  // A stored key is taken up by the next reopening.
  const auto after = [&] {
    Grid->LocateKey(current);
    if (rep.Kind == 5) return;
    Grid->Reopen();
    // The reopening drops the marks; a marked run keeps them.
    if (Command != 3) return;
    // The data set is fetched again because the list has been reopened. Marks are restored by key,
    // and the cursor then goes back to the bill that was current at the start.
    TDataSet* rows = Grid->GetDataSet();
    rows->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next())
      if (rep.Keys.contains(Grid->CurrentKey().ToInt())) Grid->Grid->SelectedRows().SetCurrentRowSelected(true);
    rows->Locate(QStringLiteral("KeyBill"), current, {});
    rows->EnableControls();
  };
  if (Command == 3) {
    TAmbDBGrid* grid = Grid->Grid;
    // With nothing marked the current row is marked, so the command acts on at least that bill.
    if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
    ds->DisableControls();
    // Keys are collected in the list's order, and KeyList with the ordinal in the SQL carries that
    // order into the workbook.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (grid->SelectedRows().CurrentRowSelected()) rep.Keys << Grid->CurrentKey().ToInt();
    Grid->LocateKey(current);
    ds->EnableControls();
  } else {
    rep.Keys = {current.ToInt()};
  }
  // The marked bills open as one workbook; the bill with its act always asks for the printer.
  if (AskActDialog(Grid, rep)) Run(rep, Command == 1, rep.Kind == 5 || rep.DialogPrint);
  after();
}

// Adds a submenu with five document kinds and five commands under each, placed in front of the
// Before action. Run is copied into the handlers, so the caller's function object need not live as
// long as the menu.
QMenu* AddExcelBillMenu(QMenu* Prints, QAction* Before, const std::function<void(int Kind, int Command)>& Run) {
  auto* menu = new QMenu(QStringLiteral("Excel отчеты"), Prints);
  menu->setObjectName(QStringLiteral("nExcelBill"));
  menu->menuAction()->setObjectName(QStringLiteral("nExcelBill"));
  menu->menuAction()->setProperty("tag", 2000);
  Prints->insertMenu(Before, menu);
  for (int kind = 1; kind <= 5; ++kind) {
    const TKindText& t = KindText(kind);
    auto* item = new QMenu(QString::fromUtf8(t.Item), menu);
    item->setObjectName(QLatin1String(t.ItemName));
    item->menuAction()->setObjectName(QLatin1String(t.ItemName));
    menu->addMenu(item);
    // These numbers are what RunExcelBillDocument receives as Command: 1 to 3 produce a document,
    // while 6 and 7 are left to the setup call.
    const std::pair<int, const char*> commands[] = {{1, "Печать"}, {2, "Просмотр"}, {3, "Печать выбранных"}, {6, "Настройка"}, {7, "Редакция шаблона"}};
    for (const auto& [command, caption] : commands) {
      QAction* a = item->addAction(QString::fromUtf8(caption));
      a->setObjectName(QLatin1String(t.ItemName) + QString::number(command));
      // The command is captured under a new initializer because C++17 does not let a lambda
      // capture a structured binding directly. With menu as the context object the connection ends
      // when the menu is destroyed.
      QObject::connect(a, &QAction::triggered, menu, [Run, kind, command = command] { Run(kind, command); });
    }
  }
  return menu;
}
