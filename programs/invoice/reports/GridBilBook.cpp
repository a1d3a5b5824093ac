/*
 * Gathers the sales or purchase book of a range of whole months into a temporary table of its own
 * and lists it in a grid under nine totals. The filters supply the conditions, BuildQuery refills
 * the table when FBuilt is false, sums it and points the grid's select at it, and AfterReopen then
 * puts the sums on the labels. FBuilt is the state to watch: a change of direction, a confirmed
 * filter, a new session or a drop clears it, while a deleted row or another sort order leaves it
 * set. Printing, the XML export and the report by invoice types start from the same table, so rows
 * deleted from the list are missing there too. The table lives in one database session and is
 * dropped when the window closes.
 */
#include "GridBilBook.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BookXml.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "PrBook.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "StrUtils.h"
#include "VatBookTable.h"
#include "WindowActions.h"
#include "Workplace.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// Grows by one for each window, so two books open in one session keep separate tables: the first
// gets tmp_book_1, the second tmp_book_2.
int gBookCounter = 0;

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }
// Without the BilBudgetsInUse hook budgets count as in use, so GetWhere still limits the rows to
// the current budget.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// One query object serves many statements in turn, so whatever it still holds open is closed
// first. Open is for a batch whose last statement returns rows; the caller reads them and closes
// the query.
void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

QDate MonthOf(const TFltPeriodSimple* F) {
  const QDate d = TDateTime(F->Value()).ToDate();
  return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate::currentDate().addDays(1 - QDate::currentDate().day());
}

// The order is shared by FTotals, LTotals, the SUM list of BuildQuery and the headings in
// FormCreate, all matched by index, and the names are also columns of the book table. A new sum
// has to be added in all these places at the same position.
const char* kTotals[9] = {"SumAll", "SumAll18", "NDS18", "SumAll10", "NDS10", "SumAll0", "SumAll20", "NDS20", "SumFree"};

}  // namespace

TGridBilBook::TGridBilBook(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()), FSuffix(++gBookCounter) {
  setObjectName(QStringLiteral("GridBilBook"));
  DesignCaption = QStringLiteral("Книга продаж");
  setWindowTitle(DesignCaption);
  FormCreate();
}

TGridBilBook::~TGridBilBook() {
  // The registered callback captures this window, so it has to be removed before the object is
  // gone. The database is looked up by name again, and when it is no longer found there is nothing
  // to remove.
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName())) db->RemoveSessionRebuilt(FRebuiltId);
}

void TGridBilBook::FormCreate() {
  auto* flt = EnsureDBFlt(this);
  // A temporary table is visible only to the session that created it, so QTmp, which fills the
  // book, and qSelect, which reads it, have to work in the same session.
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  // KeyField is a column of the book table holding the key of an invoice or of a payment's
  // allocation, as KeyColumn chooses; RunEditForm deletes by it.
  KeyFields = QStringLiteral("KeyField");
  // The database may lack this column. The answer is taken once here and decides both the
  // expression in CodVidOperExpr and whether GetColumns offers the column.
  FHasCodVidOper = ColumnExists(qSelect->DatabaseName(), QStringLiteral("bill"), QStringLiteral("CodVidOper"));
  FHasBillFix = VatBookHasFixTable(qSelect->DatabaseName());
  // Counted anew at each call, because every filter added moves the end of the list.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };

  FltFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  const TDateTime month = TDateTime::FromDate(QDate::currentDate().addDays(1 - QDate::currentDate().day()));
  auto period = [&](bool Begin) {
    auto* f = static_cast<TFltPeriodSimple*>(CreateFltField(
        QStringLiteral("TFltPeriodSimple"), flt, nullptr, QStringLiteral("Bil.DateReg"), QString(),
        Begin ? QStringLiteral("Начало периода") : QStringLiteral("Конец периода"),
        Begin ? QStringLiteral("FltBegPer") : QStringLiteral("FltEndPer"), atEnd()));
    f->SetValue(month.Value());
    f->SetIsOn(true);
    // The date column depends on the direction and on the way the book is kept, both of which can
    // change after the filter is made. So the condition is worked out when the statement is built,
    // and it replaces the one the field would make from Bil.DateReg.
    f->OnSqlValue = [this, Begin](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
      PeriodSqlValue(Begin, Value);
      Replace = rsReplace;
    };
    return f;
  };
  FltBegPer = period(true);
  FltEndPer = period(false);
  Fltcodepay = AddCorRefSelect(flt, nullptr, atEnd(), QStringLiteral("Fltcodepay"), QStringLiteral("Корреспондент из справочника"),
                               QStringLiteral("bil.SprPay"), QStringLiteral("bil.CodePay"), true);
  FltCodeType = AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"));
  FltCodeType->SetTitle(QStringLiteral("Тип документа"));
  FltPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  AddSrcFinFilter(flt, nullptr, atEnd(), QStringLiteral("COALESCE(Bil.SrcFin,0)"));
  // The centre's condition joins the book condition in GetWhere.
  FltCou = AddCouFilter(flt, QStringLiteral("Bil.Reg"));
  if (FltCou) FltCou->ToSQL = false;

  auto button = [this](const char* Name, const QString& Caption, const QString& Hint, void (TGridBilBook::*Handler)()) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QLatin1String(Name));
    a->setToolTip(Hint);
    connect(a, &QAction::triggered, this, [this, Handler] { RunCommand([this, Handler] { (this->*Handler)(); }); });
    ButtonBar->addAction(a);
    return a;
  };
  BtnByType = button("BtnByType", QStringLiteral("НДС"), QStringLiteral("НДС по типам счетов"), &TGridBilBook::BtnByTypeClick);
  nToXml = button("nToXml", QStringLiteral("в XML"), QStringLiteral("Экспорт книги в файл XML для налоговой"), &TGridBilBook::nToXmlClick);
  nPrintBook = button("nPrintBook", QStringLiteral("Печать книги"), QStringLiteral("Печать книги"), &TGridBilBook::nPrintBookClick);
  PrBookXls = new TPrBookXls(this);
  if (nPrints) {
    nPrints->addSeparator();
    for (QAction* item : PrBookXls->Items) nPrints->addAction(item);
  }
  nXLReport = new QAction(QStringLiteral("Отчеты"), this);
  nXLReport->setObjectName(QStringLiteral("nXLReport"));
  // Stays hidden until BindReportPoint has a report point to bind it to.
  nXLReport->setVisible(false);
  ButtonBar->addAction(nXLReport);

  // The totals over the whole book, above the grid.
  PTotals = new QWidget(this);
  PTotals->setObjectName(QStringLiteral("PTotals"));
  auto* grid = new QGridLayout(PTotals);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(0);
  const char* groups[] = {"всего, включая НДС", "облагаемые 18%НДС", "облагаемые 10%НДС", "облагаемые 0%", "облагаемые 20%НДС", "не облагаемые"};
  // The spans add up to nine, one grid column for each total. The 10% group, for example, starts
  // at column 1+2 = 3 and covers 3 and 4, where SumAll10 and NDS10 stand.
  const int spans[] = {1, 2, 2, 1, 2, 1};
  const char* heads[] = {"", "сумма без НДС", "18%НДС", "сумма без НДС", "10%НДС", "сумма без НДС", "сумма без НДС", "20%НДС", ""};
  // The span of the finished group is added before g moves on; the other way round each group
  // would be shifted by its neighbour's width.
  for (int g = 0, col = 0; g < 6; col += spans[g], ++g) {
    auto* l = new QLabel(QString::fromUtf8(groups[g]), PTotals);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(l->sizeHint().width());
    grid->addWidget(l, 0, col, 1, spans[g]);
  }
  for (int i = 0; i < 9; ++i) {
    auto* h = new QLabel(QString::fromUtf8(heads[i]), PTotals);
    h->setAlignment(Qt::AlignCenter);
    grid->addWidget(h, 1, i);
    LTotals[i] = new QLabel(PTotals);
    LTotals[i]->setObjectName(QStringLiteral("T") + QLatin1String(kTotals[i]));
    LTotals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LTotals[i]->setMinimumWidth(90);
    grid->addWidget(LTotals[i], 2, i);
    grid->setColumnStretch(i, 1);
  }
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), PTotals);

  // Rows are derived from invoices and payments, so the list offers neither insertion nor editing,
  // and deletion touches the book table alone.
  SetActions(MakeActionSet({actDelete, actFilter, actSort}));
  SetRights(MakeActionSet({actView, actDelete, actFilter, actSort}));
  // These numbers are text columns in the book table, so their right alignment has to be asked for
  // by name.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (!Column) return;
    const QString f = Column->FieldName();
    if (Same(f, "NN") || Same(f, "NumReg") || Same(f, "NumTrb")) Alignment = taRightJustify;
  };
  // A new session has lost the window's tables: the next query builds them again.
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName()))
    FRebuiltId = db->AddSessionRebuilt([this](TAmbVirtualDatabase&) { FBuilt = false; });
  AskFilter = true;
  // Has to follow the creation of the filters, since SetDirection writes to FltFlgDir and
  // Fltcodepay without checking them. The window starts as a sales book.
  SetDirection(0);
  CollectActions();
  resize(1100, 560);
}

// ---- direction and road ----

void TGridBilBook::SetDirection(int Direction) {
  FltFlgDir->Value = Variant(std::int64_t(Direction));
  FltFlgDir->SetIsOn(true);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = Direction == 0 ? QStringLiteral("Книга продаж") : Direction == 1 ? QStringLiteral("Книга покупок") : QString();
  DesignCaption = flt->Title;
  // The correspondent is the other party of the invoice: a purchase book filters by CodeRec with
  // SprRec, a sales book by CodePay with SprPay. The two fields must change together, as a code
  // means something only within its reference.
  const bool purchase = Direction == 1;
  Fltcodepay->FieldName = purchase ? QStringLiteral("bil.CodeRec") : QStringLiteral("bil.CodePay");
  Fltcodepay->FldSprNum = purchase ? QStringLiteral("bil.SprRec") : QStringLiteral("bil.SprPay");
  SortFieldsStale = true;
  SetFormSubType(QString::number(Direction));
  if (PrBookXls) PrBookXls->UpdateVisibility();
  // The sales order is the one BuildQuery recognises and serves from an index; the purchase order
  // is sorted in the ordinary way.
  DefaultOrder = purchase ? QStringLiteral("DatePay,DateReg") : QStringLiteral("DateReg,NumReg");
  SetRebuildColumns(true);
  // The table still holds the rows of the former direction, so the next query must fill it again.
  FBuilt = false;
}

// With the direction filter switched off the book counts as a sales book.
int TGridBilBook::Direction() const { return FltFlgDir && FltFlgDir->GetIsOn() ? FltFlgDir->Value.ToInt() : 0; }

// Decides whether a row stands for an invoice (true) or for one payment allocated to it (false). A
// sales book follows ByShipmentFlag alone; a purchase book also needs the section's BookBuyByBill
// to be 1 or 2, so without a section it goes by payments. The key, the period column, the row's
// sum and the report by types all depend on this answer and must agree on it.
bool TGridBilBook::ByShipment() const {
  if (Direction() != 1) return ByShipmentFlag;
  TBilCustomSection* s = BilSectionOrNull();
  const int byBill = s ? s->BookBuyByBill : 0;
  return ByShipmentFlag && (byBill == 1 || byBill == 2);
}

// An invoice paid in parts has several rows in a book by payments, all with the same KeyBill, so
// only KeyLsp tells them apart there.
QString TGridBilBook::KeyColumn() const { return ByShipment() ? QStringLiteral("KeyBill") : QStringLiteral("KeyLsp"); }
QString TGridBilBook::BookTable() const { return QStringLiteral("tmp_book_") + QString::number(FSuffix); }
// The XML writers are given this form of the name; the statements built here use BookTable. Both
// carry the same suffix.
QString TGridBilBook::BookName() const { return QStringLiteral("#book_") + QString::number(FSuffix); }

// ---- period ----

TDateTime TGridBilBook::PeriodBegin() const { return TDateTime::FromDate(MonthOf(FltBegPer)); }
// Stepping to the next month and back one day finds the last day whatever the month's length:
// February 2024 goes to 01.03.2024 and back to 29.02.2024.
TDateTime TGridBilBook::PeriodEnd() const { return TDateTime::FromDate(MonthOf(FltEndPer).addMonths(1).addDays(-1)); }

void TGridBilBook::PeriodSqlValue(bool Begin, QString& Value) {
  TBilCustomSection* s = BilSectionOrNull();
  QString column = QStringLiteral("Bil.DateReg");
  // A book by payments takes a row into the month in which the money moved, not the month of the
  // invoice. For May 2024 the two filters give Lsp.DatePay from 1 May and up to 31 May.
  if (!ByShipment()) column = QStringLiteral("Lsp.DatePay");
  else if (s && s->BookBuyByBill == 2) column = QStringLiteral("Bil.DateTrb");
  Value = column + (Begin ? QStringLiteral(">=") : QStringLiteral("<=")) + SqlDateLiteral(Begin ? PeriodBegin() : PeriodEnd());
}

QString TGridBilBook::PeriodCaption() const {
  const QDate b = MonthOf(FltBegPer), e = MonthOf(FltEndPer);
  // Both ends in one month give the short form with a single month name. Either form begins with
  // the four characters " за ", which BtnByTypeClick cuts off by count, so that beginning must not
  // change length.
  if (b == e) return QStringLiteral(" за ") + MonthNameNominative(b.month()) + QLatin1Char(' ') + QString::number(b.year()) + QStringLiteral("г.");
  return QStringLiteral(" за период с ") + MonthNameGenitive(b.month()) + QLatin1Char(' ') + QString::number(b.year()) +
         QStringLiteral("г. по ") + MonthNameNominative(e.month()) + QLatin1Char(' ') + QString::number(e.year()) + QStringLiteral("г.");
}

// ---- the book ----

void TGridBilBook::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Budget code 0 sets no limit. The condition applies to the split's source rows, so another
  // budget shows only after the table is filled again.
  if (BudgetsOn() && CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Bil.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Bil.Reg"));
  // A blank condition is left out, as an AND with nothing beside it would break the statement.
  if (!cou.trimmed().isEmpty()) AppendAndCond(Text, cou);
}

// Does two things of different cost: the book is filled only when FBuilt is false, while the
// totals are summed and the grid's select is set every time. So a new sort order or a deleted row
// costs no second pass over the invoices.
void TGridBilBook::BuildQuery() {
  TGridTools::BuildQuery();
  const QString b = BookTable();
  // The book (when the filter changed), its index and its totals go in one round trip. The book
  // is written straight from the split: its rows are numbered as they come, in the order of
  // date and number, in memory rather than spilled to disk in runs.
  QStringList sql;
  QString order;
  GetOrderByClause(order);
  // The book table is numbered in the order of date and number: by date and then that number
  // the list reads in the same order without comparing the numbers' text a second time, its
  // first screen straight from an index.
  const bool byNumber = QString(order).remove(QLatin1Char(' ')).compare(QLatin1String("ORDERBYDateReg,NumReg"), Qt::CaseInsensitive) == 0;
  // False sorts before true, so within a date the rows without a number come last, as PostgreSQL
  // places nulls in an ascending order. The three expressions must stay the same as those of the
  // index below, or the index cannot supply the order.
  if (byNumber) order = QStringLiteral("ORDER BY b.DateReg, b.NumReg IS NULL, b.Id");
  if (!FBuilt) {
    QString where;
    GetWhere(where);
    const bool ship = ByShipment();
    // The column is at least 12 characters wide and grows with the reference's own, because
    // PostgreSQL refuses to insert a value longer than its VARCHAR column.
    const int innWidth = qMax(RefInnWidth(FirmRef()), 12);
    QStringList money;
    // SumAll at index 0 is left out, as it comes from SumBill or SumPay; the other eight have the
    // same names in the split and in the book. One joined list serves the table, the insert and
    // the select, which keeps their columns in step.
    for (int i = 1; i < 9; ++i) money << QLatin1String(kTotals[i]);
    // SET LOCAL ends with the transaction, so the larger work_mem does not stay with the session.
    // Id takes the row number n explicitly, which an identity BY DEFAULT allows, and the order by
    // number relies on it. The part-payment mark compares sums rounded to kopecks: 1000.00 against
    // 400.00 is marked, 100.004 against 100.00 is not. The join to Firm is a left one, so
    // correspondents from other references keep their rows.
    sql << QStringList{
        QStringLiteral("SET LOCAL work_mem = '64MB';"),
        QStringLiteral("DROP TABLE IF EXISTS ") + b + QLatin1Char(';'),
        QStringLiteral("CREATE TEMP TABLE ") + b + QStringLiteral(" (Id INTEGER GENERATED BY DEFAULT AS IDENTITY, NN VARCHAR(10),"),
        QStringLiteral("KeyField INTEGER, DateReg TIMESTAMP(0), DateRegSt VARCHAR(10), NumReg VARCHAR(10), NumPay VARCHAR(10),"),
        QStringLiteral("CodVidOper VARCHAR(2), DateTrb TIMESTAMP(0), NumTrb VARCHAR(10), DateCom TIMESTAMP(0), DatePay TIMESTAMP(0),"),
        QStringLiteral("DatePaySt VARCHAR(10), DateAcc TIMESTAMP(0), SprRec INTEGER, CodeRec INTEGER, Inn VARCHAR(%1), KPP VARCHAR(15),").arg(innWidth),
        // The book shows, prints and totals its money in kopecks: a payment's share of an invoice
        // is rounded as it enters the book, so the total is the sum of the lines printed.
        QStringLiteral("SumAll NUMERIC(19,2), ") + money.join(QStringLiteral(" NUMERIC(19,2), ")) + QStringLiteral(" NUMERIC(19,2),"),
        QStringLiteral("KeyBill INTEGER, KeyPay INTEGER, FStr VARCHAR(6), FPart VARCHAR(7), Name VARCHAR(255));"),
        QStringLiteral("INSERT INTO ") + b + QStringLiteral(" (Id, NN, KeyField, DateReg, DateRegSt, NumReg, NumPay, CodVidOper, DateTrb, NumTrb,"),
        QStringLiteral("DateCom, DatePay, DatePaySt, DateAcc, SprRec, CodeRec, Inn, KPP, SumAll, ") + money.join(QLatin1Char(',')) +
            QStringLiteral(", KeyBill, KeyPay, FStr, FPart, Name)"),
        QStringLiteral("SELECT B1.n, LTRIM(B1.NumReg), B1.") + KeyColumn() + QStringLiteral(", B1.DateReg, to_char(B1.DateReg,'DD.MM.YYYY'), B1.NumReg,"),
        // The payment's number (asked by its key, for a row with a payment only), the invoice's
        // own operation code (or '02' at the workplaces of advances; read with the invoice by the
        // split), and a legal entity's INN and KPP (a KPP of one letter is none).
        QStringLiteral("CASE WHEN B1.KeyPay IS NOT NULL THEN (SELECT LEFT(Pay.numrec,10) FROM pay Pay WHERE Pay.KeyPay=B1.KeyPay) END,"
                       " COALESCE(B1.CodVidOper,'01'),"),
        QStringLiteral("B1.DateTrb, B1.NumTrb, B1.DateCom, B1.DatePay, to_char(B1.DatePay,'DD.MM.YYYY'), B1.DateAcc, B1.SprRec, B1.CodeRec,"),
        QStringLiteral("Rec.Inn, CASE WHEN Rec.Code IS NULL THEN NULL WHEN length(rtrim(COALESCE(Rec.KPP,'0')))<2 THEN '' ELSE Rec.KPP END,"),
        (ship ? QStringLiteral("B1.SumBill, ") : QStringLiteral("B1.SumPay, ")) + QStringLiteral("B1.") + money.join(QStringLiteral(",B1.")) +
            QStringLiteral(", B1.KeyBill, B1.KeyPay,"),
        QStringLiteral("CASE WHEN COALESCE(B1.FlgStr,0)<>0 THEN 'Сторно' END,"),
        QStringLiteral("CASE WHEN ROUND(B1.SumBill,2)-ROUND(B1.SumPay,2)<>0 THEN 'Частич.' END,"),
        // A legal entity's name is the one its INN comes with; the union of every reference is
        // asked only for the other correspondents, each row's by its key, as the union's columns
        // are read from whole rows.
        QStringLiteral("CASE WHEN B1.SprRec=1 THEN Rec.name::VARCHAR(255) ELSE (SELECT a.Name FROM AllRef a"
                       " WHERE a.CodeSpr=B1.SprRec AND a.Code=B1.CodeRec) END"),
        // The rows are numbered in the order of date and number before the joins widen them.
        QStringLiteral("FROM (SELECT t.*, row_number() OVER (ORDER BY t.DateReg NULLS FIRST, t.NumReg NULLS FIRST, t.KeyLsp NULLS FIRST) n"),
        QStringLiteral("FROM (") + VatBookSplitSelect(where, ship, Direction(), TDateTime(), FHasBillFix, CodVidOperExpr()) +
            QStringLiteral(") t) B1"),
        QStringLiteral("LEFT JOIN Firm Rec ON B1.SprRec=1 AND Rec.Code=B1.CodeRec;")};
  }
  // Made once, for the first query in that order.
  if (byNumber) sql << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + b + QStringLiteral("_order ON ") + b + QStringLiteral(" (DateReg, (NumReg IS NULL), Id);");
  // The totals come back in the same round trip as the table they sum; after a deleted row they
  // are summed again.
  QStringList sums;
  for (const char* c : kTotals) sums << QStringLiteral("SUM(%1)").arg(QLatin1String(c));
  // Has to be the last statement of the batch, since its single row is what the opened query
  // returns.
  sql << QStringLiteral("SELECT ") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + b;
  Run(QTmp.get(), sql, true);
  // Set only after the batch has run: if it throws, the flag stays false and the next query fills
  // the table again.
  FBuilt = true;
  for (int i = 0; i < 9; ++i) {
    TField* f = QTmp->Fields(i);
    // SUM gives null when there are no rows or no values. That is kept as an empty value, so
    // ReadTotals leaves the label blank instead of showing a zero.
    FTotals[size_t(i)] = f->IsNull() ? std::optional<Currency>() : std::optional<Currency>(f->AsCurrency());
  }
  QTmp->Close();
  qSelect->SQL().Assign({QStringLiteral("SELECT b.*"), QStringLiteral("FROM ") + b + QStringLiteral(" b"), order});
}

QString TGridBilBook::CodVidOperExpr() const {
  // An empty or null code becomes '01', and a database without the column gives '01' for every
  // invoice. The section's list of places then takes precedence: an invoice from one of them gets
  // '02' whatever its own code. The expression uses the alias Bil, so it is valid only inside the
  // split's select.
  QString code = FHasCodVidOper ? QStringLiteral("COALESCE(NULLIF(Bil.CodVidOper,''),'01')") : QStringLiteral("'01'");
  TBilCustomSection* s = BilSectionOrNull();
  if (s && !s->FltPlaceBillAvans.trimmed().isEmpty())
    code = QStringLiteral("CASE WHEN ") + PlaceListCondition(QStringLiteral("Bil.place"), s->FltPlaceBillAvans) + QStringLiteral(" THEN '02' ELSE ") +
           code + QStringLiteral(" END");
  return code;
}

void TGridBilBook::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (Direction() == 1) List << QStringLiteral("NN;NN;10");
  List << QStringLiteral("Дата;DateReg;10");
  // DateReg has just been added, so position 1 always exists. If the base class adds no columns, a
  // sales book reads date, code and a purchase book NN, code, date.
  if (FHasCodVidOper) List.insert(1, QStringLiteral("Код вида операции;CodVidOper;10"));
  List << QStringLiteral("Номер;NumReg;10") << QStringLiteral("Дата счета;DateTrb;10") << QStringLiteral("№ счета;NumTrb;10")
       << QStringLiteral("Номер опл;NumPay;10") << QStringLiteral("Дата опл.;DatePay;10") << QStringLiteral("Дата опр.;DateAcc;10")
       << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("ИНН;Inn;12") << QStringLiteral("КПП;KPP;12")
       << QStringLiteral("Сумма;SumAll;12") << QStringLiteral("Обл.18%НДС;SumAll18;12") << QStringLiteral("18%НДС;NDS18;10")
       << QStringLiteral("Обл.10%НДС;SumAll10;12") << QStringLiteral("10%НДС;NDS10;10") << QStringLiteral("0%НДС;SumAll0;12")
       << QStringLiteral("Обл.20%НДС;SumAll20;12") << QStringLiteral("20%НДС;NDS20;10") << QStringLiteral("Не облаг.;SumFree;10")
       << QStringLiteral("Сторно;FStr;6") << QStringLiteral("Част.;FPart;5");
}

void TGridBilBook::GetSortFields(QStringList& List) {
  // Each name must be a column of the book table, as the grid selects b.* and nothing else.
  List << QStringLiteral("Регистрационная дата;DateReg") << QStringLiteral("Регистрационный номер;NumReg") << QStringLiteral("Дата оплаты;DatePay");
  if (Direction() == 1)
    List << QStringLiteral("№ счета;NumTrb") << QStringLiteral("Дата счета;DateTrb") << QStringLiteral("Дата оприходования;DateAcc");
  List << QStringLiteral("Корреспондент;Name") << QStringLiteral("Сумма;SumAll") << QStringLiteral("Сумма 20%НДС;NDS20")
       << QStringLiteral("Сумма 10%НДС;NDS10") << QStringLiteral("Сумма не облагаемая налогами;SumFree");
}

void TGridBilBook::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString fmt;
  GetMoneyFormat(fmt);
  for (const char* name : kTotals)
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(fmt);
}

void TGridBilBook::AfterReopen() {
  TGridTools::AfterReopen();
  setWindowTitle(static_cast<TDBFlt*>(Flt)->Title + PeriodCaption());
  // The sums were already taken in BuildQuery, so this only formats them and runs no statement.
  if (HasRecords()) ReadTotals();
  else ClearTotals();
}

void TGridBilBook::UpdateCommands() {
  TGridTools::UpdateCommands();
  // The list can also be empty without a reopen having just taken place; the labels must not keep
  // sums of rows no longer shown.
  if (!HasRecords()) ClearTotals();
}

void TGridBilBook::ReadTotals() {
  QString fmt;
  GetMoneyFormat(fmt);
  for (int i = 0; i < 9; ++i) {
    const std::optional<Currency>& t = FTotals[size_t(i)];
    LTotals[i]->setText(t ? FormatCurr(fmt, *t) : QString());
  }
}

void TGridBilBook::ClearTotals() {
  for (QLabel* l : LTotals) l->clear();
}

// ---- actions ----

bool TGridBilBook::RunEditForm(int Action, Variant& Key) {
  if (Action != actDelete) return TGridTools::RunEditForm(Action, Key);
  if (Key.IsNull() || !HasRecords()) return false;
  // Only the book table loses the row: the documents stay, and a new filter brings it back.
  Run(QTmp.get(), {QStringLiteral("DELETE FROM ") + BookTable() + QStringLiteral(" WHERE KeyField=") +
                   SqlIntLiteral(Key.ToInt())});
  // FBuilt stays true on purpose: the query is built again and the totals are summed without the
  // row, but the table is not refilled. Clearing the flag here would bring the deleted row
  // straight back.
  Reopen();
  return true;
}

bool TGridBilBook::EditFilter() {
  const bool confirmed = TGridTools::EditFilter();
  // A cancelled dialog keeps the table, and with it the deletions made so far; a confirmed one
  // discards both, even if no condition was changed.
  if (confirmed) FBuilt = false;
  return confirmed;
}

int TGridBilBook::Execute() {
  BindReportPoint();
  const int result = TGridTools::Execute();
  // A window still on screen after Execute goes on reading its table, and closeEvent drops it
  // later. One that is already hidden has no further use for it.
  if (!isVisible()) DropTables();
  return result;
}

void TGridBilBook::closeEvent(QCloseEvent* Event) {
  TGridTools::closeEvent(Event);
  // A refused close leaves the window working, so its table must survive.
  if (Event->isAccepted()) DropTables();
}

void TGridBilBook::DropTables() {
  // Cleared before anything else, so that a later query fills the book again whether or not the
  // drop succeeds.
  FBuilt = false;
  if (QTmp->IsConnectionLost()) return;
  try {
    Run(QTmp.get(), {QStringLiteral("DROP TABLE IF EXISTS ") + BookTable()});
  } catch (...) {
    // A lost connection took the tables with it.
  }
}

void TGridBilBook::BindReportPoint() {
  TXLReportPointData* points = XLReportPoints();
  if (!points->FindPoint(QStringLiteral("BilBookPoint"))) return;
  nXLReport->setVisible(false);
  // Execute may run more than once for a window, so the former binding is removed before a new one
  // is made.
  points->UnbindControl(QStringLiteral("BilBookPoint"), nXLReport);
  points->BindControl(
      QStringLiteral("BilBookPoint"), nXLReport,
      [this](TXLPointControlItem*, TXLPointParamData& Params) {
        // Parameters are filled by position: the title in capitals, the firm's name, the chief
        // accountant's initials. Each is set only if the report has that many, so a report with
        // fewer parameters also works.
        if (Params.Count() > 0) Params.Param(0)->Value = Variant((QStringLiteral("Сводная ") + windowTitle()).toUpper());
        if (Params.Count() > 1) {
          // QTmp is free to be borrowed here, as BuildQuery closes it after reading the totals. An
          // unknown firm code gives an empty name.
          Run(QTmp.get(), {QStringLiteral("SELECT name FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())}, true);
          Params.Param(1)->Value = Variant(QTmp->IsEmpty() ? QString() : QTmp->Fields(0)->AsString().trimmed());
          QTmp->Close();
        }
        if (Params.Count() > 2) {
          TCustomArm* arm = CurrentArm();
          Params.Param(2)->Value = Variant(QStringLiteral("/ ") + PersonInitials(arm ? arm->ChiefAccName : QString()) + QStringLiteral(" /"));
        }
      },
      [](TXLPointControlItem* B) {
        B->BeginReport();
        B->ExecuteReport(1, QString());
        B->EndReport();
      },
      false, nullptr, true);
}

void TGridBilBook::nToXmlClick() {
  if (Direction() == 0) {
    WriteSalesBookXml(BookName());
    WriteIssuedInvoicesJournalXml(BookName());
  } else {
    WritePurchaseBookXml(BookName());
  }
}

// Breaks the book down by invoice type. tmp_q1 collects sums from two sources that exclude each
// other: an invoice without lines in listblc counts whole under its own type with no tax, one with
// lines counts line by line under theirs. NOT EXISTS keeps an invoice from being counted in both.
// tmp_ByType then adds them up by type and appends the total.
void TGridBilBook::BtnByTypeClick() {
  // Without a filled table there is nothing to break down, and the statements below would name a
  // table that may not exist.
  if (!FBuilt) return;
  const bool ship = ByShipment();
  const QString book = BookTable();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(false);
  // Tables left by an earlier run would make CREATE fail, so they are dropped first.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS tmp_q1, tmp_q2, tmp_ByType;"),
      QStringLiteral("CREATE TEMP TABLE tmp_q1 (CodeType INTEGER, SumBase NUMERIC(19,4), SumTax NUMERIC(19,4));"),
      // A row's paid sum: by invoices the sum of all its allocations, kept with 4 decimals as
      // the split keeps it; by payments the row's own allocation, its sum in the book.
      QStringLiteral("INSERT INTO tmp_q1 SELECT COALESCE(Bil.CodeType,0), SUM(") +
          (ship ? QStringLiteral("ROUND((SELECT SUM(p.SumPay) FROM listpay p WHERE p.KeyBill=B.KeyBill)::NUMERIC(19,4),2)")
                : QStringLiteral("B.SumAll")) +
          QStringLiteral("), 0 FROM ") + book + QStringLiteral(" B JOIN bill Bil ON Bil.KeyBill=B.KeyBill"),
      QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM listblc l WHERE l.KeyBill=B.KeyBill) GROUP BY COALESCE(Bil.CodeType,0);")};
  // By invoices the lines count in full. By payments each line counts in the proportion paid: an
  // invoice of 1200 with rows of 300 and 300 gives Kft = 600/1200 = 0.5, so a line of 1000 with
  // tax 200 adds 500 and 100. The payments are summed per invoice first, so several of them do not
  // repeat its lines. An invoice of zero gets a null Kft through NULLIF, and SUM then passes its
  // lines over instead of the statement failing on a division.
  if (ship) {
    sql << QStringLiteral("INSERT INTO tmp_q1 SELECT l.CodeType, SUM(ROUND(l.SumBase,2)), SUM(ROUND(l.SumTax,2)) FROM listblc l") +
               QStringLiteral(" WHERE l.KeyBill IN (SELECT KeyBill FROM ") + book + QStringLiteral(") GROUP BY l.CodeType;");
  } else {
    // The paid share is exact and each product keeps the 4 decimals of money before its kopecks.
    sql << QStringLiteral("CREATE TEMP TABLE tmp_q2 (KeyBill INTEGER, CodeType INTEGER, SumBase NUMERIC(19,4), SumTax NUMERIC(19,4), Kft NUMERIC);")
        << QStringLiteral("INSERT INTO tmp_q2 SELECT l.KeyBill, l.CodeType, ROUND(l.SumBase,2),") +
               QStringLiteral(" (SELECT SUM(ROUND(t.SumAll,2)) FROM listtax t WHERE t.keyblc=l.keyBlc) FROM listblc l") +
               QStringLiteral(" WHERE l.KeyBill IN (SELECT KeyBill FROM ") + book + QStringLiteral(");")
        << QStringLiteral("UPDATE tmp_q2 q SET Kft=s.p/NULLIF(s.b,0) FROM (SELECT B.KeyBill, SUM(B.SumAll::NUMERIC(19,4)) p,"
                          " MAX(ROUND(Bil.SumPrc,2)::NUMERIC(19,4)) b FROM ") +
               book + QStringLiteral(" B JOIN bill Bil ON Bil.KeyBill=B.KeyBill GROUP BY B.KeyBill) s WHERE s.KeyBill=q.KeyBill;")
        << QStringLiteral("UPDATE tmp_q2 SET SumBase=ROUND(ROUND(SumBase*Kft,4),2), SumTax=ROUND(ROUND(SumTax*Kft,4),2);")
        << QStringLiteral("INSERT INTO tmp_q1 SELECT CodeType, SUM(SumBase), SUM(SumTax) FROM tmp_q2 GROUP BY CodeType;")
        << QStringLiteral("DROP TABLE tmp_q2;");
  }
  // Rows of types have n = 0 and the total n = 4, which sorts it last. Flg stays null in the rows
  // of types, so the total adds up just those. A sum that comes to zero is stored as null and
  // shows blank.
  sql << QStringLiteral("CREATE TEMP TABLE tmp_ByType (n INTEGER, Shifr VARCHAR(8), Name VARCHAR(70), SumBase NUMERIC(19,4),")
      << QStringLiteral(" SumTax NUMERIC(19,4), SumAll NUMERIC(19,4), Flg INTEGER, CodeType INTEGER);")
      << QStringLiteral("INSERT INTO tmp_ByType (n, Shifr, Name, SumBase, SumTax, SumAll, CodeType)")
      << QStringLiteral("SELECT 0, LEFT(MAX(r.shifr),8), LEFT(MAX(r.name),70), SUM(q.SumBase), SUM(q.SumTax),")
      << QStringLiteral(" NULLIF(COALESCE(SUM(q.SumBase),0)+COALESCE(SUM(q.SumTax),0),0), q.CodeType")
      << QStringLiteral("FROM tmp_q1 q LEFT JOIN reference r ON r.code=q.CodeType GROUP BY q.CodeType;")
      << QStringLiteral("INSERT INTO tmp_ByType (n, Name, SumBase, SumTax, SumAll, Flg)")
      << QStringLiteral("SELECT 4, 'Итого', SUM(SumBase), SUM(SumTax), SUM(SumAll), 3 FROM tmp_ByType WHERE Flg IS NULL;");
  try {
    Run(&q, sql);
  } catch (...) {
    // The clean-up may fail as well; its error is swallowed so that the rethrow below reports the
    // one that stopped the report.
    try {
      Run(&q, {QStringLiteral("DROP TABLE IF EXISTS tmp_q1, tmp_q2, tmp_ByType")});
    } catch (...) {
    }
    throw;
  }
  auto* report = new TAmbQuery;
  report->SetDatabaseName(qSelect->DatabaseName());
  report->SetParamCheck(false);
  report->SQL().Assign({QStringLiteral("SELECT Shifr, Name, SumBase, SumTax, SumAll FROM tmp_ByType ORDER BY n, Shifr NULLS FIRST")});
  // Opened before the drop below, since the select reads tmp_ByType.
  RunQuery(report, true);
  const char* labels[] = {"Шифр", "Название", "Сумма", "НДС", "Всего"};
  QString fmt;
  GetMoneyFormat(fmt);
  // Labels and formats go by position, so they must follow the column order of the select above;
  // the money columns start at 2.
  for (int i = 0; i < 5; ++i) {
    report->Fields(i)->SetDisplayLabel(QString::fromUtf8(labels[i]));
    if (i >= 2) report->Fields(i)->SetDisplayFormat(fmt);
  }
  Run(&q, {QStringLiteral("DROP TABLE IF EXISTS tmp_q1, tmp_ByType")});
  // The grid window goes on using the query after this method returns, so the book keeps it as a
  // member. The reset also destroys the query of the previous report.
  ByTypeReport.reset(report);
  // The title already ends in "за ", so the same word at the start of the caption is cut off.
  ShowQueryGrid(report, QStringLiteral("Отчет по типам счетов за ") + PeriodCaption().mid(4));
}

void TGridBilBook::nPrintBookClick() {
  if (!HasRecords()) return;
  // The purchase form derives from the sales form, so the calls below serve both.
  std::unique_ptr<TPrNewBookSalesForm> form;
  if (Direction() == 1) form = std::make_unique<TPrNewBookBayForm>();
  else form = std::make_unique<TPrNewBookSalesForm>();
  QString order;
  GetOrderByClause(order);
  // The printout reads the same table in the order chosen in the list, so rows deleted there are
  // not printed. The clause is taken as it stands, without the b. alias that BuildQuery puts into
  // its own version.
  form->SetBook(BookTable(), order);
  form->DateB->SetCaption(PeriodBegin().ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  form->DateE->SetCaption(PeriodEnd().ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  form->PrintDocument();
}
