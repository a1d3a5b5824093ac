/*
 * Builds four lists on the payments and invoices of the current section: money movement over a
 * period, unspent payment remainders, an invoice register and the payment breakdown of invoices. A
 * refresh drops the two temporary tables, lets the report's Fill write its rows already numbered
 * and with the total row last, and then opens a plain SELECT over the result in the order of those
 * numbers. The register departs from this: its Fill is empty and its list query computes
 * everything itself. The section's document kind runs through all of them, since it picks the
 * rows, the correspondent columns and, in part, the headings. Conditions are written against fixed
 * table aliases, Pay for payments and Bil for invoices, so each statement that uses them must keep
 * those aliases.
 */
#include "GridMovePay.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "GridRowFont.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QPainter>

namespace {

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// Conditions travel without the keyword so that more can be added with AND; a blank one yields no
// clause at all, because a bare WHERE would be a syntax error.
QString WhereOf(const QString& Cond) { return Cond.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + Cond; }

// The correspondent's side of a document of kind 1 (the recipient) or another kind (the payer).
QString Sides(const QString& Alias, bool WithCargo) {
  // The kind is read at each call, so the columns follow the section's present state. For kind 1
  // and alias Pay the result is "Pay.SprRec,Pay.CodeRec", with ",Pay.SprSrc,Pay.CodeSrc" added
  // when WithCargo is set. The callers' INSERT lists rely on exactly two or four columns in this
  // order, and TGridRestPay::Fill splits the text at the comma.
  const bool in = TGridPayStatement::DocKind() == 1;
  QString s = in ? QStringLiteral("%1.SprRec,%1.CodeRec") : QStringLiteral("%1.SprPay,%1.CodePay");
  if (WithCargo) s += in ? QStringLiteral(",%1.SprSrc,%1.CodeSrc") : QStringLiteral(",%1.SprDst,%1.CodeDst");
  return s.arg(Alias);
}

const char* const kMoney = "NUMERIC(19,4) NULL";

}  // namespace

// ---- TGridPayStatement ----

TGridPayStatement::TGridPayStatement(QWidget* Parent, const QString& Title, const QString& ResultTable)
    : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()), FTitle(Title), FResultTable(ResultTable) {
  DesignCaption = Title;
  setWindowTitle(Title);
  // QTmp runs the filling statements while qSelect reads the list. A temporary table is visible
  // only on the connection that created it, so both have to work on the same one.
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actFilter}));
  AskFilter = true;
  resize(1000, 520);
}

TGridPayStatement::~TGridPayStatement() = default;

// Without a section the kind is 0, which the other methods treat like any kind but 1: the payer is
// the correspondent, and the condition becomes FlgDir=0.
int TGridPayStatement::DocKind() {
  TBilCustomSection* s = BilSectionOrNull();
  return s ? s->FlgDirBill : 0;
}

// QTmp is shared by all steps of a refresh, so it is closed before it gets new text. One call may
// carry several statements, which the callers separate with semicolons inside the lines.
void TGridPayStatement::Exec(const QStringList& Lines) {
  QTmp->Close();
  RunQueryLines(QTmp.get(), false, Lines);
}

// Joins the user's filters, the document kind and the section's workplaces. The base GetWhere is
// called by its qualified name because the overrides in the derived classes call this method; a
// virtual call here would recurse without end.
QString TGridPayStatement::StatementWhere(const QString& Alias, bool PayPlaces) {
  QString w;
  TGridToolBar::GetWhere(w);
  AppendAndCond(w, Alias + QStringLiteral(".FlgDir=") + SqlIntLiteral(DocKind()));
  if (TBilCustomSection* s = BilSectionOrNull()) {
    // PayPlaces chooses which of the section's two workplace lists limits the rows. An empty list
    // condition is skipped, so no dangling AND is left behind.
    const QString places = PlaceListCondition(Alias + QStringLiteral(".Place"), PayPlaces ? s->FltPlacePay : s->FltPlaceBill);
    if (!places.trimmed().isEmpty()) AppendAndCond(w, places);
  }
  return w;
}

void TGridPayStatement::PrepareQuery() {
  // The list is opened inside this callback because its SELECT reads the result table, which has
  // to exist by then. The work table has a narrower scope that ends before the opening: only Fill
  // needs it.
  FTmpBuild.Run(QTmp.get(), FResultTable, [this] {
    RunDroppingTable(QTmp.get(), WorkTable(), [this] {
      // A temporary table outlives the statement that made it, so a leftover of the same name
      // would make the CREATE in Fill fail. IF EXISTS covers the first refresh and the reports
      // that create only one table or none.
      Exec({QStringLiteral("DROP TABLE IF EXISTS ") + WorkTable() + QStringLiteral(", ") + FResultTable});
      Fill();
    });
    TGridToolBar::PrepareQuery();
    // Qualified on purpose: the override below may answer an opening by calling PrepareQuery,
    // which would start the build again from within itself.
    TGridToolBar::SetQueryActive(true);
  });
}

void TGridPayStatement::SetQueryActive(bool Active) {
  // When the build has to come first, PrepareQuery both fills the table and opens the list, so
  // nothing is left to do after it. Otherwise the request goes straight to the base.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridPayStatement::AfterReopen() {
  TGridToolBar::AfterReopen();
  // The caption starts again from FTitle on every reopening, so periods of earlier refreshes do
  // not pile up. The date filter is set by the derived constructors, hence the null check, and a
  // filter that is switched off adds no period.
  QString caption = FTitle;
  if (FltDateReg && FltDateReg->GetIsOn()) caption += QStringLiteral(". Период : ") + FltDateReg->GetSqlCaption();
  setWindowTitle(caption);
}

// ---- TGridPayCorStatement ----

TGridPayCorStatement::TGridPayCorStatement(QWidget* Parent, const QString& Title, const QString& ResultTable, const QString& DateColumn)
    : TGridPayStatement(Parent, Title, ResultTable) {
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, DateColumn);
  SetMainDateFilter(FltDateReg);
  FltCodePay = AddBilPayerFilter(flt, QStringLiteral("Pay."));
  FltCodeRec = AddBilRecipientFilter(flt, QStringLiteral("Pay."));
  FltPayCodeType = AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  // The two party filters were just created on the "Pay." columns; this moves them to the columns
  // that fit the section's kind.
  PointSides();
}

// FltCodePay filters the correspondent and FltCodeRec the cargo party, whatever their names
// suggest: for kind 1 they look at SprRec/CodeRec and SprSrc/CodeSrc. The pairs must match those
// in Sides, or the list would be filtered by one party and show another.
void TGridPayCorStatement::PointSides() {
  const bool in = DocKind() == 1;
  FltCodePay->FldSprNum = in ? QStringLiteral("Pay.SprRec") : QStringLiteral("Pay.SprPay");
  FltCodePay->FieldName = in ? QStringLiteral("Pay.CodeRec") : QStringLiteral("Pay.CodePay");
  FltCodeRec->FldSprNum = in ? QStringLiteral("Pay.SprSrc") : QStringLiteral("Pay.SprDst");
  FltCodeRec->FieldName = in ? QStringLiteral("Pay.CodeSrc") : QStringLiteral("Pay.CodeDst");
}

bool TGridPayCorStatement::EditFilter() {
  const bool in = DocKind() == 1;
  // Titles are set before the dialog opens, so that they name the parties PointSides filters by
  // for the current kind.
  FltCodePay->SetTitle(in ? QStringLiteral("Получатель") : QStringLiteral("Плательщик"));
  FltCodeRec->SetTitle(in ? QStringLiteral("Грузоотправитель") : QStringLiteral("Грузополучатель"));
  return TGridPayStatement::EditFilter();
}

void TGridPayCorStatement::GetWhere(QString& Text) {
  // Must come before StatementWhere, which collects the filter conditions from the columns set
  // here. Text is then replaced, not extended, so a caller can reuse one string for several calls.
  PointSides();
  Text = StatementWhere(QStringLiteral("Pay"), true);
}

// ---- TGridMovePay ----

TGridMovePay::TGridMovePay(QWidget* Parent)
    : TGridPayCorStatement(Parent, QStringLiteral("Движение средств за период"), QStringLiteral("tmp_MovePay"), QStringLiteral("Pay.DateReg")) {
  setObjectName(QStringLiteral("GridMovePay"));
  // Fill writes its own "Итого:" row into the list, so a total computed over the printed rows
  // would count every sum twice.
  if (auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms)) parms->Totals.Enabled = false;
  CollectActions();
}

// Gathers expense and income rows in the work table, then numbers them into the result. A payment
// of 1000 with allocations of 300 and 200, all in the period, gives one income row and two expense
// rows, numbered 1 to 3, and a total row 4 with 1000 and 500. With no rows at all the total still
// appears as number 1, with empty sums.
void TGridMovePay::Fill() {
  const QString r = ResultTable(), q = WorkTable();
  // The work table keeps the date as a timestamp for sorting; the result holds it as text, which
  // also lets the total row carry "Итого:" in that column.
  Exec({QStringLiteral("CREATE TEMP TABLE ") + r + QStringLiteral(" (n INT NOT NULL, DatePay VARCHAR(10) NULL, SumIn %1, SumOut %1,").arg(QLatin1String(kMoney)) +
            QStringLiteral(" NumTrb VARCHAR(10) NULL, Korr VARCHAR(70) NULL, Cargo VARCHAR(70) NULL, NumRec VARCHAR(10) NULL, DocType VARCHAR(70) NULL);"),
        QStringLiteral("CREATE INDEX ON ") + r + QStringLiteral(" (n);"),
        QStringLiteral("CREATE TEMP TABLE ") + q + QStringLiteral(" (DatePay TIMESTAMP(0) NULL, SumIn %1, SumOut %1, NumTrb VARCHAR(10) NULL,").arg(QLatin1String(kMoney)) +
            QStringLiteral(" SprKorr INT NULL, CodeKorr INT NULL, SprLoad INT NULL, CodeLoad INT NULL, NumRec VARCHAR(10) NULL, DocType VARCHAR(70) NULL)")});
  const QString into = QStringLiteral("INSERT INTO ") + q + QStringLiteral(" (DatePay,SumIn,SumOut,NumTrb,SprKorr,CodeKorr,SprLoad,CodeLoad,NumRec,DocType)");
  // The filter's column is borrowed below for another date, so the original is kept to be put back
  // on success and on failure alike.
  const QString column = FltDateReg->FieldName;
  // Allocations are expense on the date they were made, payments income on their registration.
  QString where;
  try {
    // GetWhere builds the period condition from this field, so it has to be changed before the
    // call. The same period then applies to the allocation date instead of the registration date.
    FltDateReg->FieldName = QStringLiteral("Lsp.DatePay");
    GetWhere(where);
    // Allocations must satisfy the invoice workplaces as well as the payment ones. This can be
    // asked only here, where Bill is joined; the income statement below has no Bil alias.
    if (TBilCustomSection* s = BilSectionOrNull()) {
      const QString places = PlaceListCondition(QStringLiteral("Bil.Place"), s->FltPlaceBill);
      if (!places.trimmed().isEmpty()) AppendAndCond(where, places);
    }
    // NULL fills SumIn, which marks the row as expense. Sides supplies four columns, for SprKorr,
    // CodeKorr, SprLoad and CodeLoad, so their order must stay as in the INSERT list.
    Exec({into, QStringLiteral("SELECT Lsp.DatePay,NULL,Lsp.SumPay,LEFT(Bil.NumTrb,10),") + Sides(QStringLiteral("Pay"), true) +
                    QStringLiteral(",LEFT(Pay.NumRec,10),LEFT(Ref.Name,70)"),
          QStringLiteral("FROM ListPay Lsp JOIN Bill Bil ON Bil.KeyBill=Lsp.KeyBill JOIN Pay Pay ON Pay.KeyPay=Lsp.KeyPay"),
          SqlLeftJoin(QStringLiteral("Reference Ref"), QStringLiteral("Ref.Code=Pay.CodeType")), WhereOf(where)});
    FltDateReg->FieldName = QStringLiteral("Pay.DateReg");
    // Overwrites the earlier text, which also removes the invoice workplace condition from it.
    GetWhere(where);
  } catch (...) {
    // GetWhere or Exec may throw. Without this the filter would stay on Lsp.DatePay, and a later
    // use with no ListPay in the statement would fail.
    FltDateReg->FieldName = column;
    throw;
  }
  FltDateReg->FieldName = column;
  // An income row has no invoice, so the payment's own number goes into NumTrb too. The filter
  // column is already restored at this point; the condition was taken as text before that.
  Exec({into, QStringLiteral("SELECT Pay.DateReg,Pay.SumPrc,NULL,LEFT(Pay.NumRec,10),") + Sides(QStringLiteral("Pay"), true) +
                  QStringLiteral(",LEFT(Pay.NumRec,10),LEFT(Ref.Name,70)"),
        QStringLiteral("FROM Pay Pay"), SqlLeftJoin(QStringLiteral("Reference Ref"), QStringLiteral("Ref.Code=Pay.CodeType")), WhereOf(where)});
  // By date, document and correspondent; among equal rows the income (no expense sum) first.
  // An undated row reads as the old server's empty date.
  Exec({QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,DatePay,SumIn,SumOut,NumTrb,Korr,Cargo,NumRec,DocType)"),
        QStringLiteral("SELECT row_number() OVER (ORDER BY Src.DatePay NULLS FIRST,Src.NumRec NULLS FIRST,Src.SprKorr NULLS FIRST,"
                       "Src.CodeKorr NULLS FIRST,Src.SumOut NULLS FIRST),"),
        QStringLiteral("to_char(COALESCE(Src.DatePay,TIMESTAMP '1900-01-01'),'DD.MM.YY'),Src.SumIn,Src.SumOut,Src.NumTrb,"),
        QStringLiteral("LEFT(Kor.Name,70),LEFT(Car.Name,70),Src.NumRec,Src.DocType"), QStringLiteral("FROM ") + q + QStringLiteral(" Src"),
        SqlLeftJoinAllRef(QStringLiteral("Kor"), QStringLiteral("Src.sprKorr"), QStringLiteral("Src.codeKorr")),
        SqlLeftJoinAllRef(QStringLiteral("Car"), QStringLiteral("Src.sprLoad"), QStringLiteral("Src.codeLoad")) + QLatin1Char(';'),
        QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,DatePay,SumIn,SumOut) SELECT COALESCE(MAX(n),0)+1,'Итого:',SUM(SumIn),SUM(SumOut) FROM ") + r});
}

void TGridMovePay::BuildQuery() {
  TGridPayCorStatement::BuildQuery();
  // DatePay is text here and would sort wrongly: "01.02.24" comes before "02.01.24". The numbers
  // were given by the real timestamps, so only n keeps the order and holds the total last.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("DatePay,SumIn,SumOut,NumTrb,Korr,Cargo,NumRec,DocType"),
                         QStringLiteral("FROM ") + ResultTable(), QStringLiteral("ORDER BY n")});
}

void TGridMovePay::GetColumns(QStringList& List) {
  TGridPayCorStatement::GetColumns(List);
  List << QStringLiteral("Дата;DatePay;10") << QStringLiteral("Приход;SumIn;12") << QStringLiteral("Расход;SumOut;12") << QStringLiteral("№ счета;NumTrb;12");
  // Korr and Cargo hold whichever parties Sides picked for the kind, so these headings have to
  // switch on the same condition.
  if (DocKind() == 1) List << QStringLiteral("Получатель;Korr;30") << QStringLiteral("Грузоотправитель;Cargo;30");
  else List << QStringLiteral("Плательщик;Korr;30") << QStringLiteral("Грузополучатель;Cargo;30");
  List << QStringLiteral("№ Док-та;NumRec;10") << QStringLiteral("Тип платежа;DocType;15");
}

// ---- TGridRestPay ----

TGridRestPay::TGridRestPay(QWidget* Parent)
    : TGridPayCorStatement(Parent, QStringLiteral("Расшифровка остатков по оплате"), QStringLiteral("tmp_RestPay"), QStringLiteral("Pay.DateReg")) {
  setObjectName(QStringLiteral("GridRestPay"));
  CollectActions();
}

void TGridRestPay::GetWhere(QString& Text) {
  TGridPayCorStatement::GetWhere(Text);
  // Keeps payments with something left over, negative remainders included. COALESCE is needed
  // because one NULL would make the whole difference NULL and drop the row: 1000 with 700
  // allocated and an empty SumStr must count as 300.
  AppendAndCond(Text, QStringLiteral("COALESCE(Pay.SumPrc,0)-COALESCE(Pay.SumPay,0)-COALESCE(Pay.SumStr,0)<>0"));
}

// Sums the remainders per correspondent. Grouping includes the reference and code columns, so two
// correspondents with equal Shifr and Name stay separate rows. Window functions run after
// grouping, so row_number counts correspondents, not payments. Remainders of 50 and -50 leave a
// row with 0, since the condition looks at single payments.
void TGridRestPay::Fill() {
  const QString r = ResultTable();
  const QString side = Sides(QStringLiteral("Pay"), false);
  // Takes apart the pair from Sides to join the reference by it: for kind 1 these are Pay.SprRec
  // and Pay.CodeRec.
  const QStringList sp = side.split(QLatin1Char(','));
  QString where;
  GetWhere(where);
  Exec({QStringLiteral("CREATE TEMP TABLE ") + r + QStringLiteral(" (n INT NOT NULL, Shifr VARCHAR(10) NULL, Name VARCHAR(70) NULL, SumRest %1);").arg(QLatin1String(kMoney)),
        QStringLiteral("CREATE INDEX ON ") + r + QStringLiteral(" (n);"),
        QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,Shifr,Name,SumRest)"),
        QStringLiteral("SELECT row_number() OVER (ORDER BY Ref.Shifr NULLS FIRST,Ref.Name NULLS FIRST,") + side + QStringLiteral("),"),
        QStringLiteral("LEFT(Ref.Shifr,10),LEFT(Ref.Name,70),SUM(COALESCE(Pay.SumPrc,0)-COALESCE(Pay.SumPay,0)-COALESCE(Pay.SumStr,0))"),
        QStringLiteral("FROM Pay Pay"), SqlLeftJoinAllRef(QStringLiteral("Ref"), sp.value(0), sp.value(1)), WhereOf(where),
        QStringLiteral("GROUP BY ") + side + QStringLiteral(",Ref.Shifr,Ref.Name;"),
        QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,Shifr,Name,SumRest) SELECT COALESCE(MAX(n),0)+1,'Итого:',NULL,SUM(SumRest) FROM ") + r});
}

void TGridRestPay::BuildQuery() {
  TGridPayCorStatement::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Shifr, Name, SumRest"), QStringLiteral("FROM ") + ResultTable(), QStringLiteral("ORDER BY n")});
}

void TGridRestPay::GetColumns(QStringList& List) {
  TGridPayCorStatement::GetColumns(List);
  List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("Остаток;SumRest;12");
}

// ---- TGridBillStatement ----

TGridBillStatement::TGridBillStatement(QWidget* Parent, const QString& Title, const QString& ResultTable)
    : TGridPayStatement(Parent, Title, ResultTable) {
  // All filters are bound to the Bil alias, so the statements of the derived reports have to read
  // Bill under that name. Only the date filter is kept in a member, because the caption needs it
  // later.
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  SetMainDateFilter(FltDateReg);
  AddMonthFilter(flt, QStringLiteral("Bil.PMonth"));
  AddYearFilter(flt, QStringLiteral("Bil.PYear"));
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"));
  AddBilPayerFilter(flt, QStringLiteral("Bil."));
  AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  AddBilConsigneeFilter(flt, QStringLiteral("Bil."));
  AddBilShipperFilter(flt, QStringLiteral("Bil."));
  AddBilEmpFilter(flt, QStringLiteral("Bil.EmpCode"));
  AddBilNumRegFilter(flt, QStringLiteral("Bil.NumReg"));
  AddBilNumTrbFilter(flt, QStringLiteral("Bil.NumTrb"));
  AddBilNumDemFilter(flt, QStringLiteral("Bil.NumDem"));
  AddBilNumRecFilter(flt, QStringLiteral("Bil.NumRec"));
  CreateFltField(QStringLiteral("TFltBilFullPay"), flt, nullptr, QString(), QStringLiteral("Bil"), QStringLiteral("Неоплаченные"),
                 QStringLiteral("FltBilFullPay"), FltFieldCount(flt, nullptr));
  AddBilCommFilter(flt, QStringLiteral("Bil.Comm"));
}

// Uses the invoice workplaces, unlike the payment reports above.
void TGridBillStatement::GetWhere(QString& Text) { Text = StatementWhere(QStringLiteral("Bil"), false); }

// ---- TGridReestr ----

TGridReestr::TGridReestr(QWidget* Parent) : TGridBillStatement(Parent, QStringLiteral("Реестр"), QStringLiteral("tmp_Reestr")) {
  setObjectName(QStringLiteral("GridReestr"));
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "NumTrb")) Alignment = taRightJustify;
  };
  amb::bill::DrawRowsInFont(Grid, [this](int Row) {
    TDataSet* ds = GetDataSet();
    // The painted row is translated to a dataset row first; a closed dataset gives -1, and the row
    // is then drawn plain without touching any field.
    const int row = ds && ds->Active() ? Grid->GridModel()->DataSetRow(Row) : -1;
    bool heading = false;
    if (row >= 0) {
      // The field is read at the row being painted, not at the current one, and the scope limits
      // that switch to this block.
      TActiveRowScope scope(*ds, row);
      TField* f = ds->FindField(QStringLiteral("NumTrb"));
      heading = f && IsHeadingRow(f->AsString());
    }
    return heading ? amb::bill::TRowFont::Bold : amb::bill::TRowFont::Plain;
  });
  CollectActions();
}

// The only mark of a heading is the sign RowsStatement puts before the invoice number, so the two
// must change together. An invoice with no number still gives "№" and counts as a heading.
bool TGridReestr::IsHeadingRow(const QString& NumTrb) { return NumTrb.trimmed().startsWith(QStringLiteral("№")); }

// The register is read once: its numbered statement is the list's own query, so its rows are
// not written to a table first.
void TGridReestr::Fill() {}

// Composes the whole register as one statement of chained CTEs. The filters and the section's kind
// are read on each call, so the text has to be built anew for each query and not cached.
QString TGridReestr::RowsStatement() {
  QString where;
  GetWhere(where);
  return QStringList{
      // Invoice by invoice: its heading, then block by block the lines and the block's total;
      // last the grand total of the block totals.
      QStringLiteral("WITH q AS (SELECT Bil.KeyBill,Bil.DateRec,RIGHT('          '||RTRIM(Bil.NumTrb),10) NumTrb,") +
          (DocKind() == 1 ? QStringLiteral("Bil.SprRec SprKorr,Bil.CodeRec CodeKorr") : QStringLiteral("Bil.SprPay SprKorr,Bil.CodePay CodeKorr")) +
          QStringLiteral(" FROM Bill Bil ") + WhereOf(where) + QStringLiteral("),"),
      QStringLiteral("inv AS (SELECT q.*,row_number() OVER (ORDER BY q.DateRec NULLS FIRST,q.NumTrb NULLS FIRST,q.KeyBill) io FROM q),"),
      QStringLiteral("blc AS (SELECT i.io,l.KeyBlc,l.SumBase,row_number() OVER (PARTITION BY i.io ORDER BY l.KeyBlc) bo"),
      QStringLiteral(" FROM inv i JOIN ListBlc l ON l.KeyBill=i.KeyBill),"),
      QStringLiteral("rows AS (SELECT 0 g,i.io,0::bigint bo,0 k,0::bigint lo,RIGHT('            '||RTRIM('№ '||LTRIM(COALESCE(i.NumTrb,''))),12) NumTrb,"),
      QStringLiteral(" LEFT('  '||COALESCE(to_char(i.DateRec,'DD.MM.YY'),'')||' '||COALESCE(a.Name,''),80) Name,"),
      QStringLiteral(" NULL::varchar Edizm,NULL::numeric Cost,NULL::double precision Quantity,NULL::numeric SumBase FROM inv i ") +
          SqlLeftJoinAllRef(QStringLiteral("a"), QStringLiteral("i.SprKorr"), QStringLiteral("i.CodeKorr")),
      // A block's lines in the order of their keys: the key itself orders them, unnumbered.
      QStringLiteral(" UNION ALL SELECT 0,b.io,b.bo,1,l.keylsn::bigint,RIGHT('            '||RTRIM(n.Shifr),12),"),
      QStringLiteral(" LEFT(n.Name,80),LEFT(UnitSymbol(r.StdName,r.Name),8),l.Cost,l.Quantity,l.SumAll FROM blc b JOIN listnom l ON l.KeyBlc=b.KeyBlc"),
      QStringLiteral(" LEFT JOIN Nomenclature n ON n.KeyNom=l.CodeNom LEFT JOIN Reference r ON r.Code=l.Edizm"),
      QStringLiteral(" UNION ALL SELECT 0,b.io,b.bo,2,0,NULL,'Всего:',NULL,NULL,NULL,b.SumBase FROM blc b"),
      QStringLiteral(" UNION ALL SELECT 1,0,0,0,0,NULL,'И Т О Г О:',NULL,NULL,NULL,(SELECT SUM(SumBase) FROM blc))"),
      QStringLiteral("SELECT LTRIM(RTRIM(NumTrb)) NumTrb,Name,EdIzm,CAST(Cost AS NUMERIC(19,4)) Cost,ROUND(CAST(Quantity AS NUMERIC),3) Quantity,"),
      QStringLiteral(" CAST(SumBase AS NUMERIC(19,4)) SumBase"),
      // Sorted once, by the keys of reading order.
      QStringLiteral("FROM rows ORDER BY g,io,bo,k,lo")}
      .join(QStringLiteral("\r\n"));
}

void TGridReestr::BuildQuery() {
  TGridBillStatement::BuildQuery();
  // Sorting is part of this statement, so no result table and no n are involved, unlike in the
  // other reports.
  qSelect->SQL().Assign({RowsStatement()});
}

void TGridReestr::GetColumns(QStringList& List) {
  TGridBillStatement::GetColumns(List);
  List << QStringLiteral("№ счета;NumTrb;10") << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("Ед.Изм;EdIzm;10")
       << QStringLiteral("Цена;Cost;10") << QStringLiteral("Кол-во;Quantity;10") << QStringLiteral("Сумма;SumBase;12");
}

// ---- TGridPayOfBill ----

TGridPayOfBill::TGridPayOfBill(QWidget* Parent)
    : TGridBillStatement(Parent, QStringLiteral("Расшифровка оплаты требований"), QStringLiteral("tmp_PayOfBill")) {
  setObjectName(QStringLiteral("GridPayOfBill"));
  CollectActions();
}

// Collects the invoices in the work table, then interleaves them with their allocations. An
// invoice with two allocations gets the keys (1,0,0), (1,1,1), (1,1,2) and so the numbers 1 to 3.
// The total is summed from the work table, not from the result: with 300 paid as 100 and 200, the
// result holds 300 on the invoice row and again on its allocations, which would make 600.
void TGridPayOfBill::Fill() {
  const QString r = ResultTable(), q = WorkTable();
  const QString money = QLatin1String(kMoney);
  QString where;
  GetWhere(where);
  // SumRest is computed on insertion, before the UPDATE clears SumStr in group members, so it
  // still reflects the reversed sum. Invoice 12 of group 10 with 500, 300 and 50 keeps a remainder
  // of 150 while its SumStr becomes empty. KeyGroup 0 stands for no group, so such invoices keep
  // their SumStr.
  Exec({QStringLiteral("CREATE TEMP TABLE ") + r +
            QStringLiteral(" (n INT NOT NULL, DateReg TIMESTAMP(0) NULL, NumReg VARCHAR(10) NULL, DateTrb TIMESTAMP(0) NULL, NumTrb VARCHAR(10) NULL,"
                           " SumPrc %1, SumPay %1, SumStr %1, SumRest %1, KorrName VARCHAR(120) NULL, TypeName VARCHAR(70) NULL, Comm VARCHAR(150) NULL);")
                .arg(money),
        QStringLiteral("CREATE INDEX ON ") + r + QStringLiteral(" (n);"),
        QStringLiteral("CREATE TEMP TABLE ") + q +
            QStringLiteral(" (KeyBill INT NULL, KeyGroup INT NULL, DateReg TIMESTAMP(0) NULL, NumReg VARCHAR(10) NULL, DateTrb TIMESTAMP(0) NULL,"
                           " NumTrb VARCHAR(10) NULL, SumPrc %1, SumPay %1, SumStr %1, SumRest %1, SprKorr SMALLINT NULL, CodeKorr INT NULL,"
                           " NameType VARCHAR(70) NULL, Comm VARCHAR(150) NULL);")
                .arg(money),
        QStringLiteral("INSERT INTO ") + q +
            QStringLiteral(" (KeyBill,KeyGroup,DateReg,NumReg,DateTrb,NumTrb,SumPrc,SumPay,SumStr,SumRest,SprKorr,CodeKorr,NameType,Comm)"),
        QStringLiteral("SELECT Bil.KeyBill,COALESCE(Bil.KeyGroup,0),Bil.DateReg,RIGHT(repeat(' ',10)||LTRIM(Bil.NumReg),10),"),
        QStringLiteral("Bil.DateTrb,RIGHT(repeat(' ',10)||LTRIM(Bil.NumTrb),10),Bil.SumPrc,Bil.SumPay,Bil.SumStr,"),
        QStringLiteral("COALESCE(Bil.SumPrc,0)-COALESCE(Bil.SumPay,0)-COALESCE(Bil.SumStr,0),") + Sides(QStringLiteral("Bil"), false) +
            QStringLiteral(",LEFT(r.Name,70),LEFT(Bil.Comm,150)"),
        QStringLiteral("FROM Bill Bil LEFT JOIN Reference r ON r.Code=Bil.CodeType"), WhereOf(where) + QLatin1Char(';'),
        // Only the head of a group of invoices (or an invoice of no group) keeps its reversed sum.
        QStringLiteral("UPDATE ") + q + QStringLiteral(" SET SumStr=NULL WHERE KeyBill<>KeyGroup AND KeyGroup<>0")});
  // Invoice by invoice: its row, then its allocations with the payment's date and number.
  Exec({QStringLiteral("WITH inv AS (SELECT q.*,row_number() OVER (ORDER BY q.DateReg NULLS FIRST,q.NumReg NULLS FIRST,q.KeyBill) io FROM ") + q +
            QStringLiteral(" q),"),
        QStringLiteral("rows AS (SELECT i.io,0 k,0::bigint lo,i.DateReg,i.NumReg,i.DateTrb,i.NumTrb,i.SumPrc,i.SumPay,i.SumStr,i.SumRest,"),
        QStringLiteral(" LEFT(Ref.Name,120) KorrName,i.NameType TypeName,i.Comm FROM inv i"),
        QStringLiteral(" ") + SqlLeftJoinAllRef(QStringLiteral("Ref"), QStringLiteral("i.SprKorr"), QStringLiteral("i.CodeKorr")),
        QStringLiteral(" UNION ALL SELECT i.io,1,row_number() OVER (PARTITION BY i.io ORDER BY p.DateRec NULLS FIRST,l.keylsp),NULL::timestamp,NULL::varchar,"),
        QStringLiteral(" p.DateRec,RIGHT(repeat(' ',10)||LTRIM(p.NumRec),10),NULL::numeric,l.SumPay,NULL::numeric,NULL::numeric,NULL::varchar,"),
        QStringLiteral(" LEFT(rr.Name,70),LEFT(p.Comm,150) FROM inv i JOIN ListPay l ON l.KeyBill=i.KeyBill"),
        QStringLiteral(" LEFT JOIN Pay p ON p.KeyPay=l.KeyPay LEFT JOIN Reference rr ON rr.Code=p.CodeType)"),
        QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,DateReg,NumReg,DateTrb,NumTrb,SumPrc,SumPay,SumStr,SumRest,KorrName,TypeName,Comm)"),
        QStringLiteral("SELECT row_number() OVER (ORDER BY io,k,lo),DateReg,NumReg,DateTrb,NumTrb,SumPrc,SumPay,SumStr,SumRest,KorrName,TypeName,Comm"),
        QStringLiteral("FROM rows;"),
        QStringLiteral("INSERT INTO ") + r + QStringLiteral(" (n,NumTrb,SumPrc,SumPay,SumStr,SumRest) SELECT (SELECT COALESCE(MAX(n),0)+1 FROM ") + r +
            QStringLiteral("),'ИТОГО:',SUM(SumPrc),SUM(SumPay),SUM(SumStr),SUM(COALESCE(SumRest,0)) FROM ") + q});
}

void TGridPayOfBill::BuildQuery() {
  TGridBillStatement::BuildQuery();
  // Read in the order the rows were numbered: an invoice, then its allocations.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + ResultTable(), QStringLiteral("ORDER BY n")});
}

void TGridPayOfBill::GetColumns(QStringList& List) {
  TGridBillStatement::GetColumns(List);
  // Allocation rows share these columns: the payment's date and number stand under the invoice's,
  // SumPay is the allocated sum, and the type and comment are the payment's. The other columns
  // stay empty there, so allocations can be told from invoices.
  List << QStringLiteral("Дата рег.;DateReg;10") << QStringLiteral("№ рег.;NumReg;10") << QStringLiteral("Дата счета;DateTrb;10")
       << QStringLiteral("№ счета;NumTrb;10") << QStringLiteral("Предъявлено;SumPrc;12") << QStringLiteral("Оплачено;SumPay;12")
       << QStringLiteral("Сторнировано;SumStr;12") << QStringLiteral("Остаток;SumRest;12") << QStringLiteral("Тип;TypeName;10")
       << QStringLiteral("Корреспондент;KorrName;30") << QStringLiteral("Комментарий;Comm;30");
}
