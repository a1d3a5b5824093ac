/*
 * Shared base behaviour for the accountable-money lists: a totals line under the grid, a budget
 * menu command and common column formatting. A totals query is read first and its text put on the
 * label; only then is the grid's own query prepared and activated. The sums read there stay in the
 * object beside the text. The window caption is set anew after every reopen.
 */
#include "GridRspList.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FormBudSel.h"
#include "ListActions.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

namespace {

QString Money2(const Currency& Value) { return Value.Round(2, TRoundMode::HalfAway).ToString(2, QLatin1Char(',')); }

}  // namespace

// The balance is rounded after subtracting, so it can differ from the printed sums: 10.005 in and
// 0.004 out show as 10,01 and 0,00, with 10,00 left.
QString RspTotalsText(int Count, const Currency& SumIn, const Currency& SumOut) {
  return QStringLiteral(" Кол-во документов: ") + QString::number(Count) + QStringLiteral(" Приход: ") + Money2(SumIn) +
         QStringLiteral(" Расход: ") + Money2(SumOut) + QStringLiteral(" Остаток: ") + Money2(SumIn - SumOut);
}

// Needs Query open on its totals row, with count, income and outgo in that order. SUM over no rows
// gives NULL, which becomes zero here. Query is closed on return.
QString ReadRspTotals(TAmbQuery& Query, Currency& SumIn, Currency& SumOut) {
  const int count = Query.Fields(0)->AsInteger();
  SumIn = Query.Fields(1)->IsNull() ? Currency() : Query.Fields(1)->AsCurrency();
  SumOut = Query.Fields(2)->IsNull() ? Currency() : Query.Fields(2)->AsCurrency();
  Query.Close();
  return RspTotalsText(count, SumIn, SumOut);
}

TGridRspList::TGridRspList(QWidget* Parent) : TGridTools(Parent) {
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });
}

TGridRspList::~TGridRspList() = default;

void TGridRspList::AddTotalsLabel() {
  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setContentsMargins(4, 2, 4, 2);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(LTotals);
}

void TGridRspList::DropSelectAndRefresh() {
  DropChooseAndRefresh(*this);
}

// AddTotalsLabel must have run before this. The base PrepareQuery is named explicitly, so an
// override can call this method without recursing.
void TGridRspList::OpenWithTotals(TAmbQuery& Totals) {
  FTotalsText = ReadRspTotals(Totals, SumIn, SumOut);
  LTotals->setText(FTotalsText);
  TGridTools::PrepareQuery();
  SetQueryActive(true);
}

// The ordering goes in last, and the caller's Sql keeps the added line.
void TGridRspList::AssignOrdered(QStringList& Sql) {
  QString order;
  GetOrderByClause(order);
  Sql << order;
  qSelect->SQL().Assign(Sql);
}

// Columns absent from the data set are skipped, so lists with different selects can share this.
void TGridRspList::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Reg"))) ShowCouNumberText(f);
  ShowSrcFinNames(DataSet);
  QString money;
  GetMoneyFormat(money);
  for (const char* name : {"SumIn", "SumOut"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
}

void TGridRspList::AfterReopen() {
  TGridTools::AfterReopen();
  setWindowTitle(ListCaption());
}

void TGridRspList::NBudClick() {
  if (!ChangeBudgetDialog()) return;
  setWindowTitle(ListCaption());
  ReopenAtCurrentRow();
}
