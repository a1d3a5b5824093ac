/*
 * Lists invoices by copying the rows of bill that match the filter into a temporary table and
 * running the grid, the totals and the print on that copy. A confirmed filter goes from EditFilter
 * to Refill, which builds the WHERE text and fills the table; BuildQuery then needs no more than
 * an ORDER BY, and Reopen adds the totals. FTableMade tells whether the table exists in the
 * current session, and Refill and BuildQuery call CreateTable first because a new session starts
 * without it. QTmp carries the service statements, qSelect the visible rows.
 */
#include "JournalsForm.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormBill.h"
#include "PrJrnForm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

// Grows by one with each window built, so two journals on the same session get different table
// names, such as tmp_journal_1 and tmp_journal_2.
int gJournalCounter = 0;

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }
// BilBudgetsInUse is tested before it is called; while nothing is assigned to it, budgets count as
// in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// Closes the query before its text is replaced. Open stays false for statements that return no
// rows and is true for the SELECT of the totals.
void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

QString Framed(const QString& Text) { return QLatin1Char(' ') + Text + QLatin1Char(' '); }

}  // namespace

TJournalsForm::TJournalsForm(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()), FSuffix(++gJournalCounter) {
  setObjectName(QStringLiteral("JournalsForm"));
  DesignCaption = QStringLiteral("Журнал учета Счет-Фактур");
  setWindowTitle(DesignCaption);
  FormCreate();
}

// The session callback captures this window, so it has to be withdrawn before the object goes. The
// database is looked up again by name, and nothing is done if it is no longer listed.
TJournalsForm::~TJournalsForm() {
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName())) db->RemoveSessionRebuilt(FRebuiltId);
}

void TJournalsForm::FormCreate() {
  TBilCustomSection* s = BilSectionOrNull();
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  KeyFields = QStringLiteral("KeyBill");
  DefaultOrder = QStringLiteral("DateReg,NumReg");

  TDBFlt* flt = EnsureDBFlt(this);
  FltFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  // Outgoing invoices are the starting choice, and the filter is on from the start because the
  // columns and the INSERT are made for one direction.
  FltFlgDir->Value = Variant(std::int64_t(0));
  FltFlgDir->SetIsOn(true);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  AddMonthFilter(flt, QStringLiteral("Bil.PMonth"));
  AddYearFilter(flt, QStringLiteral("Bil.PYear"));
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"));
  FltPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  AddBilCorNameFilter(flt, QStringLiteral("Bil.FlgDir"));
  AddBilPayerFilter(flt, QStringLiteral("Bil."));
  AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  AddBilConsigneeFilter(flt, QStringLiteral("Bil."));
  AddBilShipperFilter(flt, QStringLiteral("Bil."));
  // Where bill has no EmpCode column, this filter would put an unknown column into the WHERE text,
  // so it is left out.
  if (ColumnExists(qSelect->DatabaseName(), QStringLiteral("bill"), QStringLiteral("EmpCode"))) AddBilEmpFilter(flt, QStringLiteral("Bil.EmpCode"));
  AddBilNumRegFilter(flt, QStringLiteral("Bil.NumReg"));
  AddBilNumTrbFilter(flt, QStringLiteral("Bil.NumTrb"));
  AddBilNumDemFilter(flt, QStringLiteral("Bil.NumDem"));
  AddBilNumRecFilter(flt, QStringLiteral("Bil.NumRec"));
  AddBilCommFilter(flt, QStringLiteral("Bil.Comm"));
  if (BudgetsOn() && s && s->HasPaySrcFin())
    AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("COALESCE(Bil.SrcFin,0)"));

  NJPrint = new QAction(QStringLiteral("Печать журнала"), this);
  NJPrint->setObjectName(QStringLiteral("NJPrint"));
  connect(NJPrint, &QAction::triggered, this, [this] { RunCommand([this] { NJPrintClick(); }); });
  ButtonBar->addAction(NJPrint);

  // The count and the three sums of the snapshot, above the grid.
  PTotals = new QWidget(this);
  PTotals->setObjectName(QStringLiteral("PTotals"));
  auto* row = new QHBoxLayout(PTotals);
  row->setContentsMargins(4, 2, 4, 2);
  auto total = [this, row](const char* Caption, const char* Name) {
    return AddTotal(PTotals, row, Caption, Name, 90, Framed(QStringLiteral("0")));
  };
  EShowCount = total(" Кол-во ", "EShowCount");
  ESumAll = total(" Сумма ", "ESumAll");
  ESumTax = total(" Налог с продаж ", "ESumTax");
  ESumVT = total(" Всего ", "ESumVT");
  row->addStretch(1);
  // The totals go in just before PanelGrid; this needs the window's layout to be a box layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), PTotals);

  SetActions(MakeActionSet({actDelete, actView, actFilter, actSort}));
  SetRights(MakeActionSet({actDelete, actView, actFilter, actSort}));
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    // A null Column gives an empty name, which matches neither number field and keeps the default
    // alignment.
    const QString f = Column ? Column->FieldName() : QString();
    if (Same(f, "NumReg") || Same(f, "NumTrb")) Alignment = taRightJustify;
  };
  // A new session has lost the snapshot: it is made again, empty, before the next query.
  if (TAmbVirtualDatabase* db = DatabaseList().FindDatabase(qSelect->DatabaseName()))
    FRebuiltId = db->AddSessionRebuilt([this](TAmbVirtualDatabase&) { FTableMade = false; });
  AskFilter = true;
  CollectActions();
  resize(1000, 520);
}

QString TJournalsForm::JournalTable() const { return QStringLiteral("tmp_journal_") + QString::number(FSuffix); }

// A direction filter that is switched off counts as 0, outgoing, whatever value it still holds.
int TJournalsForm::Direction() const { return FltFlgDir && FltFlgDir->GetIsOn() ? FltFlgDir->Value.ToInt() : 0; }

void TJournalsForm::CreateTable() {
  // Repeated calls cost nothing while the flag is set. After a new session has cleared it, the
  // table is made again, empty.
  if (FTableMade) return;
  Run(QTmp.get(), {QStringLiteral("DROP TABLE IF EXISTS ") + JournalTable() + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + JournalTable() + QLatin1Char('('),
                   QStringLiteral("KeyBill INT NULL, DateReg TIMESTAMP(0) NULL, NumReg VARCHAR(10) NULL, DateTrb TIMESTAMP(0) NULL,"),
                   QStringLiteral("NumTrb VARCHAR(10) NULL, Name VARCHAR(") + QString::number(AllRefNameSize()) +
                       QStringLiteral(") NULL, DateCom TIMESTAMP(0) NULL,"),
                   QStringLiteral("SumAll NUMERIC(19,4) NULL, SumTax NUMERIC(19,4) NULL, SumVT NUMERIC(19,4) NULL, Comm VARCHAR(150) NULL)")});
  // Set only once the statements have run, so a failed CREATE leaves the flag false and the next
  // call tries again.
  FTableMade = true;
}

// The flag is cleared before anything can fail, so the next use recreates the table even if the
// DROP did not go through. Nothing is thrown from the DROP itself, which lets Execute rethrow its
// own error afterwards.
void TJournalsForm::DropTable() {
  FTableMade = false;
  if (QTmp->IsConnectionLost()) return;
  try {
    Run(QTmp.get(), {QStringLiteral("DROP TABLE IF EXISTS ") + JournalTable()});
  } catch (...) {
    // A lost connection took the table with it.
  }
}

int TJournalsForm::Execute() {
  CreateTable();
  int result = 0;
  try {
    result = TGridTools::Execute();
  } catch (...) {
    DropTable();
    throw;
  }
  // A window still visible here goes on reading its table, which then stays until closeEvent; a
  // hidden one has finished with it.
  if (!isVisible()) DropTable();
  return result;
}

void TJournalsForm::closeEvent(QCloseEvent* Event) {
  TGridTools::closeEvent(Event);
  // The base class may refuse the close, and the window then still needs its rows.
  if (Event->isAccepted()) DropTable();
}

void TJournalsForm::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Budget code 0 means no budget is chosen and adds no condition, so invoices of all budgets are
  // listed.
  if (BudgetsOn() && CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Bil.BudCode=") + SqlIntLiteral(CurrentBudCode()));
}

bool TJournalsForm::EditFilter() {
  // A cancelled dialog leaves the snapshot, the columns and the subtype as they were.
  if (!TGridTools::EditFilter()) return false;
  // The user may have switched the direction off in the dialog. It is put back on before
  // Direction() is read, so the value held by the filter counts and not the fallback 0.
  FltFlgDir->SetIsOn(true);
  const QString sub = QString::number(Direction());
  if (GetFormSubType() != sub) {
    // Each direction keeps its own column settings.
    SetFormSubType(sub);
    // The two directions differ in their columns: an incoming journal has DateTrb and NumTrb as
    // well.
    SetRebuildColumns(true);
  }
  Refill();
  return true;
}

void TJournalsForm::Refill() {
  CreateTable();
  // Decides both the column list and the SELECT list, which must keep the same order. Incoming
  // rows take DateCom, DateTrb and NumTrb from bill; outgoing rows put Bil.DateRec into DateCom
  // and leave the other two NULL.
  const bool incoming = Direction() != 0;
  QString where;
  GetWhereClause(where);
  // Old rows go and new ones come in one script. Name and Comm are cut to the widths given in
  // CreateTable, as a longer text would make the INSERT fail. Null sums count as 0: SumPrc 100
  // with a null TaxPaySum gives SumAll 100, SumTax 0 and SumVT 100.
  Run(QTmp.get(), {QStringLiteral("TRUNCATE TABLE ") + JournalTable() + QLatin1Char(';'),
                   QStringLiteral("INSERT INTO ") + JournalTable() + QStringLiteral("(KeyBill,DateReg,NumReg,Name,Comm,SumAll,SumTax,SumVT,") +
                       (incoming ? QStringLiteral("DateCom,DateTrb,NumTrb") : QStringLiteral("DateCom")),
                   QStringLiteral(") SELECT Bil.KeyBill,Bil.DateReg,") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 10) + QLatin1Char(','),
                   QStringLiteral("LEFT(") + BilCorNameSql(QStringLiteral("Bil.FlgDir")) + QLatin1Char(',') + QString::number(AllRefNameSize()) +
                       QStringLiteral("),LEFT(Bil.comm,150),"),
                   QStringLiteral("COALESCE(Bil.SumPrc,0),COALESCE(Bil.TaxPaySum,0),COALESCE(Bil.SumPrc,0)+COALESCE(Bil.TaxPaySum,0),"),
                   incoming ? QStringLiteral("Bil.DateCom,Bil.DateTrb,") + SqlRightAlignExpr(QStringLiteral("Bil.NumTrb"), 10)
                            : QStringLiteral("Bil.DateRec"),
                   QStringLiteral("FROM bill Bil"), CorPayRecJoinsSql(QStringLiteral("Bil.")), where});
}

void TJournalsForm::BuildQuery() {
  TGridTools::BuildQuery();
  CreateTable();
  QString order;
  GetOrderByClause(order);
  // Replaces the text made by the base class. No WHERE is needed, as Refill has already applied
  // the filter.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + JournalTable(), order});
}

void TJournalsForm::GetColumns(QStringList& List) {
  // Each entry reads "caption;field;width", and the fields must be columns of the snapshot table.
  TGridTools::GetColumns(List);
  const int v = Direction();
  List << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Номер;NumReg;10");
  if (v == 1) List << QStringLiteral("Дата счета;DateTrb;10") << QStringLiteral("№ счета;NumTrb;10");
  List << QStringLiteral("Корреспондент;Name;30") << (v != 0 ? QStringLiteral("Дата пост.;DateCom;10") : QStringLiteral("Дата отгр.;DateCom;10"))
       << QStringLiteral("Сумма;SumAll;12") << QStringLiteral("НСП;SumTax;10") << QStringLiteral("Всего;SumVT;12")
       << QStringLiteral("Примечание;Comm;30");
}

void TJournalsForm::Reopen() {
  TGridTools::Reopen();
  ReadTotals();
}

void TJournalsForm::ReadTotals() {
  // Zeroes go in first, so an early return or a failing query does not leave the figures of the
  // previous list.
  for (QLabel* l : {EShowCount, ESumAll, ESumTax, ESumVT}) l->setText(Framed(QStringLiteral("0")));
  if (!FTableMade) return;
  Run(QTmp.get(), {QStringLiteral("SELECT COUNT(*),Sum(SumAll),Sum(SumTax),Sum(SumVT) FROM ") + JournalTable()}, true);
  EShowCount->setText(Framed(QString::number(QTmp->Fields(0)->AsInteger())));
  QLabel* sums[] = {ESumAll, ESumTax, ESumVT};
  for (int i = 0; i < 3; ++i) {
    TField* f = QTmp->Fields(i + 1);
    // SUM over no rows gives NULL, which is shown as a zero amount. Field 0 is the count, so the
    // sums start at field 1.
    sums[i]->setText(Framed(FormatCurr(QStringLiteral("#,##0.00"), f->IsNull() ? Currency() : f->AsCurrency())));
  }
  QTmp->Close();
}

void TJournalsForm::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = DesignCaption;
  if (BudgetsOn() && CurrentBudCode() != 0) caption += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}

bool TJournalsForm::RunEditForm(int Action, Variant& Key) {
  // Without a key or a current record there is nothing to delete or view.
  if (Key.IsNull() || !HasRecords()) return false;
  if (Action == actDelete) {
    // The invoice stays; only the snapshot loses its row until the next confirmed filter.
    Run(QTmp.get(), {QStringLiteral("DELETE FROM ") + JournalTable(), QStringLiteral("WHERE KeyBill=") + SqlIntLiteral(Key.ToInt())});
    return true;
  }
  if (Action == actView) {
    TFormBill form;
    form.EditByKey(Key.ToInt(), false);
    return false;
  }
  return TGridTools::RunEditForm(Action, Key);
}

void TJournalsForm::NJPrintClick() {
  // The incoming form derives from the outgoing one, so one pointer serves both.
  std::unique_ptr<TprJrnOutForm> form;
  if (Direction() != 0) form = std::make_unique<TprJrnInForm>();
  else form = std::make_unique<TprJrnOutForm>();
  QString order;
  // The print takes the same order as the grid.
  GetOrderByClause(order);
  form->SetJournal(JournalTable(), order);
  const auto bound = [this](bool Lower) {
    // An open side of the period gives an empty caption: with only the lower bound set, BDate
    // shows a date and EDate stays blank.
    if (!FltDateReg->GetIsOn() || !(Lower ? FltDateReg->MinOn() : FltDateReg->MaxOn())) return QString();
    return DateTextLong(TDateTime(Lower ? FltDateReg->MinValue() : FltDateReg->MaxValue()));
  };
  form->BDate->SetCaption(bound(true));
  form->EDate->SetCaption(bound(false));
  TPrForm::RunPrint(nullptr, true, form.get());
}
