/*
 * Compares what one payer was billed with what it paid, as two lists with totals under one shared
 * filter. ShowPayerReconciliation keeps a single window and first runs AskFilter, which repeats
 * the filter dialog until a payer is chosen or the dialog is cancelled. A confirmed filter leads
 * to OpenLists, which calls OpenList for the bills and then for the payments and subtracts the
 * second pair of totals from the first. OpenList fills its grid through OpenReconciliationList and
 * takes the totals from the query FSums, which both lists use in turn, so its values must be read
 * before the next list runs.
 */
#include "FormRefPay.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltForm.h"
#include "FltVigoPlace.h"
#include "CustomRef.h"
#include "Prompter.h"
#include "QueryUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shared by the total boxes and the grid columns, so that a sum looks the same in both.
const QString kMoney = QStringLiteral("#,##0.00");

QString Money(Currency C) { return FormatFloat(kMoney, C.ToDouble()); }

QLineEdit* NewEdit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setMinimumWidth(110);
  return e;
}

TAmbDBGrid* NewGrid(QWidget* Parent, const char* Name, TDataSource* Source) {
  auto* g = new TAmbDBGrid(Parent);
  g->setObjectName(QLatin1String(Name));
  g->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  g->SetReadOnly(true);
  g->SetDataSource(Source);
  return g;
}

void SetColumns(TAmbDBGrid* Grid, const char* PrcTitle, const char* PayTitle) {
  Grid->Columns().Clear();
  const std::pair<const char*, const char*> columns[] = {{"datereg", "Дата"},  {"numreg", "Рег. №"}, {"sumost", "Остаток"},
                                                         {"sumprc", PrcTitle}, {"sumpay", PayTitle}, {"sumstr", "Отказ"}};
  for (const auto& [field, caption] : columns) {
    TColumn* c = Grid->Columns().Add();
    c->SetFieldName(QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
  }
}

// The payer is chosen when the field holds a code or a named choice.
bool PayerChosen(const TFltSelect* Payer) {
  return Payer && (!RefKeyIsEmpty(Payer->SelectedCode) || !Payer->SelectedName.trimmed().isEmpty());
}

// The QPointer turns null by itself when the form is destroyed, so a later call makes a new window
// instead of using a dangling pointer. It is returned by reference because ShowPayerReconciliation
// assigns to it.
QPointer<TFormRefPay>& Window() {
  static QPointer<TFormRefPay> w;
  return w;
}

}  // namespace

// The remainder treats a null amount as zero: sumprc 100, sumstr 10 and a null sumpay give sumost
// 90, while the sumpay column itself stays null. With no filter, or with a blank condition, the
// WHERE line is left empty and the whole table is listed.
void OpenReconciliationList(TAmbQuery* Query, const QString& TableName, TDBFlt* Flt) {
  Query->Close();
  const QString where = Flt ? Flt->GetSqlWhere().trimmed() : QString();
  Query->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("datereg,numreg,"),
                       QStringLiteral("ROUND(COALESCE(sumprc,0)-COALESCE(sumstr,0)-COALESCE(sumpay,0),2) sumost,"),
                       QStringLiteral("ROUND(sumprc,2) sumprc,ROUND(sumpay,2) sumpay,ROUND(sumstr,2) sumstr"), QStringLiteral("FROM ") + TableName,
                       where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, QStringLiteral("ORDER BY datereg,numreg")});
  RunQuery(Query, true);
  for (const char* name : {"sumost", "sumprc", "sumpay", "sumstr"})
    if (TField* f = Query->FindField(QLatin1String(name))) f->SetDisplayFormat(kMoney);
}

// The data sources are built over the queries, and the class declares the queries first, so they
// are constructed before the sources and destroyed after them. Keep that order when adding
// members.
TFormRefPay::TFormRefPay(QWidget* Parent)
    : TAmbForm(Parent), FBill(std::make_unique<TAmbQuery>()), FPay(std::make_unique<TAmbQuery>()), FSums(std::make_unique<TAmbQuery>()),
      FBillSrc(std::make_unique<TDataSource>(FBill.get())), FPaySrc(std::make_unique<TDataSource>(FPay.get())) {
  setObjectName(QStringLiteral("FormRefPay"));
  setWindowTitle(QStringLiteral("Сверка"));
  for (TAmbQuery* q : {FBill.get(), FPay.get(), FSums.get()}) {
    q->SetDatabaseName(CurrentDatabaseName());
    // The filter condition is spliced into the SQL as text and nothing is bound, so parameter
    // checking is off.
    q->SetParamCheck(false);
  }

  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  Flt->Title = QStringLiteral("Фильтр сверки");
  FltPlace = AddVigoPlaceFilter(Flt, nullptr, 0, QStringLiteral("place"));
  FltCodePay = AddBilPayerFilter(Flt, QString());
  FltPlace->SetPayerFilter(FltCodePay);
  // The registration date filter starts switched off, so the first opening isn't narrowed by date
  // unless the user turns it on.
  AddBilDateRegFilter(Flt, QStringLiteral("datereg"))->SetIsOn(false);

  auto* v = new QVBoxLayout(this);
  // Adds one row of captioned totals to the layout. A null edit is skipped together with its
  // title, which lets the difference row show two amounts where the list rows show four.
  const auto panel = [this, v](const char* Caption, QLineEdit* Ost, QLineEdit* Prc, const char* PrcTitle, QLineEdit* Pay, const char* PayTitle,
                               QLineEdit* Str) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QString::fromUtf8(Caption), this));
    const std::pair<const char*, QLineEdit*> edits[] = {{"Остаток", Ost}, {PrcTitle, Prc}, {PayTitle, Pay}, {"Отказ", Str}};
    for (const auto& [title, edit] : edits) {
      if (!edit) continue;
      h->addWidget(new QLabel(QString::fromUtf8(title), this));
      h->addWidget(edit);
    }
    h->addStretch(1);
    v->addLayout(h);
  };
  BillOst = NewEdit(this, "BillOst");
  BillPrc = NewEdit(this, "BillPrc");
  BillPay = NewEdit(this, "BillPay");
  BillStr = NewEdit(this, "BillStr");
  PayOst = NewEdit(this, "PayOst");
  PayPrc = NewEdit(this, "PayPrc");
  PayPay = NewEdit(this, "PayPay");
  PayStr = NewEdit(this, "PayStr");
  EDiffOst = NewEdit(this, "DiffOst");
  EDiffPrc = NewEdit(this, "DiffPrc");
  GridBill = NewGrid(this, "GridBill", FBillSrc.get());
  GridPay = NewGrid(this, "GridPay", FPaySrc.get());
  SetColumns(GridBill, "К оплате", "Оплачено");
  SetColumns(GridPay, "Оплачено", "Разнесено");
  // Both grids get stretch 1 and so share the spare height equally, while the rows of totals keep
  // their own height.
  v->addWidget(GridBill, 1);
  panel("По требованиям: ", BillOst, BillPrc, "К оплате", BillPay, "Оплачено", BillStr);
  v->addWidget(GridPay, 1);
  panel("По оплатам........:", PayOst, PayPrc, "Оплачено", PayPay, "Разнесено", PayStr);
  panel("Разница.............:", EDiffOst, EDiffPrc, "К оплате", nullptr, "", nullptr);

  auto* buttons = new QHBoxLayout;
  BtnFilter = new QPushButton(QStringLiteral("Изм.фильтр"), this);
  BtnFilter->setObjectName(QStringLiteral("BtnFilter"));
  BtnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  buttons->addStretch(1);
  buttons->addWidget(BtnFilter);
  buttons->addWidget(BtnClose);
  v->addLayout(buttons);
  connect(BtnFilter, &QPushButton::clicked, this, [this] { AskFilter(); });
  connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
  resize(900, 620);
}

TFormRefPay::~TFormRefPay() = default;

// Cancelling returns at once and leaves the title, the lists and the differences as the last
// confirmed filter set them.
bool TFormRefPay::AskFilter() {
  for (;;) {
    if (!TFltForm::Execute(Flt)) return false;
    if (PayerChosen(FltCodePay)) break;
    ShowMessage(QStringLiteral("Плательщик должен быть задан."));
  }
  // PayerChosen looks at the code and the name, not at whether the filter is on. It is switched on
  // here, before OpenLists reads the condition, so that the chosen payer takes part in it.
  FltCodePay->SetIsOn(true);
  setWindowTitle(QStringLiteral("Сверка ") + FltPlace->GetValueText(0).toLower() + QStringLiteral(". Плательщик: ") + FltCodePay->SelectedName);
  OpenLists();
  return true;
}

void TFormRefPay::OpenLists() {
  const auto bills = OpenList(FBill.get(), QStringLiteral("bill"), "К оплате", "Оплачено", BillOst, BillPrc, BillPay, BillStr);
  const auto pays = OpenList(FPay.get(), QStringLiteral("pay"), "Оплачено", "Разнесено", PayOst, PayPrc, PayPay, PayStr);
  // Bills minus payments: a bill remainder of 200 against a payment remainder of 50 shows 150, and
  // a negative result means the payments' side is larger.
  FDiffOst = bills.first - pays.first;
  FDiffPrc = bills.second - pays.second;
  EDiffOst->setText(Money(FDiffOst));
  EDiffPrc->setText(Money(FDiffPrc));
}

// Rows are rounded before they are summed, so a total agrees with the rounded figures in the grid:
// three rows of 0.333 give 0.99, not 1.00. The outer COALESCE turns the null that SUM yields over
// no rows into 0.
std::pair<Currency, Currency> TFormRefPay::OpenList(TAmbQuery* Query, const QString& TableName, const char* PrcTitle, const char* PayTitle,
                                                    QLineEdit* Ost, QLineEdit* Prc, QLineEdit* Pay, QLineEdit* Str) {
  OpenReconciliationList(Query, TableName, Flt);
  // The grid is picked by comparing the query with FBill, so a query other than that one sets up
  // the payments grid.
  SetColumns(Query == FBill.get() ? GridBill : GridPay, PrcTitle, PayTitle);
  // The totals of every row of the list, fetched or not, under the list's own condition.
  const QString where = Flt->GetSqlWhere().trimmed();
  FSums->Close();
  RunQueryLines(FSums.get(), true,
                {QStringLiteral("SELECT COALESCE(SUM(ROUND(COALESCE(sumprc,0)-COALESCE(sumstr,0)-COALESCE(sumpay,0),2)),0),"),
                 QStringLiteral("COALESCE(SUM(ROUND(sumprc,2)),0),COALESCE(SUM(ROUND(sumpay,2)),0),COALESCE(SUM(ROUND(sumstr,2)),0)"),
                 QStringLiteral("FROM ") + TableName, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
  // Fields are read by position and must follow the order of the SELECT above: remainder, sumprc,
  // sumpay, sumstr.
  const Currency ost = FSums->Fields(0)->AsCurrency(), prc = FSums->Fields(1)->AsCurrency();
  Ost->setText(Money(ost));
  Prc->setText(Money(prc));
  Pay->setText(Money(FSums->Fields(2)->AsCurrency()));
  Str->setText(Money(FSums->Fields(3)->AsCurrency()));
  FSums->Close();
  Query->First();
  return {ost, prc};
}

// Closing the window closes both lists; the next confirmed filter opens them again through
// OpenLists.
void TFormRefPay::DoClose(TCloseAction& Action) {
  FBill->Close();
  FPay->Close();
  TAmbForm::DoClose(Action);
}

// The filter is asked before the window is shown, so cancelling on the first call leaves a window
// that exists but has not been shown.
void ShowPayerReconciliation() {
  if (!Window()) Window() = new TFormRefPay();
  if (Window()->AskFilter()) Window()->ShowModal();
}

TFormRefPay* PayerReconciliationWindow() { return Window(); }
