/*
 * Explains one penalty bill in a modal, read-only window. OpenFor runs the header query and the
 * query of the fined bills, and each move in the bill grid then makes OpenPayments rerun the
 * payment and history queries for the row reached. The penalty key stays in FKey, because the
 * history needs it as well as the current bill. ShowPenaltyBreakdown wraps these steps for callers
 * that hold only a key.
 */
#include "FormGridFineBill.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kDate = QStringLiteral("dd.mm.yy");
const QString kSum = QStringLiteral("###,###,###,##0.00");
const QString kRate = QStringLiteral("##.#");

// The grid belongs to Parent as a Qt child, while Source stays with the form, which has to keep it
// alive as long as the grid can draw.
TAmbDBGrid* NewGrid(QWidget* Parent, const char* Name, TDataSource* Source) {
  auto* g = new TAmbDBGrid(Parent);
  g->setObjectName(QLatin1String(Name));
  g->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  g->SetDataSource(Source);
  return g;
}

// Clearing first makes repeated calls harmless: OpenPayments comes here on every scroll, and
// without it the columns would pile up.
void SetColumns(TAmbDBGrid* Grid, std::initializer_list<std::pair<const char*, const char*>> Columns) {
  Grid->Columns().Clear();
  for (const auto& [field, caption] : Columns) {
    TColumn* c = Grid->Columns().Add();
    c->SetFieldName(QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
  }
}

// Formats go by field name, so this has to follow every run of a query whose fields are shown. The
// name is lowered first, as "select *" and the written lists may differ in case. "datefine" takes
// the date format by its prefix, while the rate format needs the whole name "fine".
void SetFormats(TDataSet* Ds) {
  for (int i = 0; i < Ds->FieldCount(); ++i) {
    TField* f = Ds->Fields(i);
    const QString name = f->FieldName().toLower();
    if (name.startsWith(QLatin1String("date"))) f->SetDisplayFormat(kDate);
    else if (name.startsWith(QLatin1String("sum"))) f->SetDisplayFormat(kSum);
    else if (name == QLatin1String("fine")) f->SetDisplayFormat(kRate);
  }
}

QLineEdit* NewEdit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  return e;
}

}  // namespace

// The sources take raw pointers to the queries, so the header has to declare the queries ahead of
// them: members are built in that order and destroyed in reverse. Widgets are Qt children of the
// form and need no deletion here.
TFormGridFineBill::TFormGridFineBill(QWidget* Parent)
    : TAmbForm(Parent), FFine(std::make_unique<TAmbQuery>()), FBill(std::make_unique<TAmbQuery>()), FPay(std::make_unique<TAmbQuery>()),
      FList(std::make_unique<TAmbQuery>()), FBillSrc(std::make_unique<TDataSource>(FBill.get())),
      FPaySrc(std::make_unique<TDataSource>(FPay.get())), FListSrc(std::make_unique<TDataSource>(FList.get())) {
  setObjectName(QStringLiteral("FormGridFineBill"));
  setWindowTitle(QStringLiteral("Расшифровка требования на пеню"));
  auto* v = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  eDatereg = NewEdit(this, "eDatereg");
  eNumReg = NewEdit(this, "eNumReg");
  esumprc = NewEdit(this, "esumprc");
  eSumStr = NewEdit(this, "eSumStr");
  eSumPay = NewEdit(this, "eSumPay");
  eName = NewEdit(this, "eName");
  DBdatebeg = new QLabel(this);
  DBdatebeg->setObjectName(QStringLiteral("DBdatebeg"));
  DBdateend = new QLabel(this);
  DBdateend->setObjectName(QStringLiteral("DBdateend"));
  head->addWidget(new QLabel(QStringLiteral("Дата"), this), 0, 0);
  head->addWidget(eDatereg, 0, 1);
  head->addWidget(new QLabel(QStringLiteral("Номер"), this), 0, 2);
  head->addWidget(eNumReg, 0, 3);
  head->addWidget(new QLabel(QStringLiteral("С"), this), 0, 4);
  head->addWidget(DBdatebeg, 0, 5);
  head->addWidget(new QLabel(QStringLiteral("по"), this), 0, 6);
  head->addWidget(DBdateend, 0, 7);
  head->addWidget(new QLabel(QStringLiteral("Выставлено"), this), 1, 0);
  head->addWidget(esumprc, 1, 1);
  head->addWidget(new QLabel(QStringLiteral("Отказ"), this), 1, 2);
  head->addWidget(eSumStr, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("Оплачено"), this), 1, 4);
  head->addWidget(eSumPay, 1, 5, 1, 3);
  head->addWidget(eName, 2, 0, 1, 8);
  v->addLayout(head);
  v->addWidget(new QLabel(QStringLiteral("Требования, на которые выставлена пеня"), this));
  gBill = NewGrid(this, "gBill", FBillSrc.get());
  v->addWidget(gBill, 2);
  auto* lower = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Оплаты требования по охране"), this));
  gListPay = NewGrid(this, "gListPay", FPaySrc.get());
  left->addWidget(gListPay);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("История пени"), this));
  gListFine = NewGrid(this, "gListFine", FListSrc.get());
  right->addWidget(gListFine);
  lower->addLayout(left, 1);
  lower->addLayout(right, 2);
  v->addLayout(lower, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnExit = new QPushButton(QStringLiteral("Выход"), this);
  BtnExit->setObjectName(QStringLiteral("BtnExit"));
  buttons->addWidget(BtnExit);
  v->addLayout(buttons);
  SetButtonModalResult(BtnExit, mrCancel);
  FBill->AfterScroll = [this](TDataSet&) { OpenPayments(); };
  resize(760, 560);
}

TFormGridFineBill::~TFormGridFineBill() {
  // With the handler detached first, closing the bill query cannot call OpenPayments and reopen
  // the detail queries in the middle of destruction.
  FBill->AfterScroll = nullptr;
  for (TAmbQuery* q : {FFine.get(), FBill.get(), FPay.get(), FList.get()}) q->Close();
}

// The call may be repeated with another key: the header texts, columns and detail rows are all
// replaced. FKey is set before anything opens, since OpenPayments reads it.
void TFormGridFineBill::OpenFor(int Key) {
  FKey = Key;
  const QString db = CurrentDatabaseName();
  for (TAmbQuery* q : {FFine.get(), FBill.get(), FPay.get(), FList.get()}) q->SetDatabaseName(db);
  const QString key = SqlIntLiteral(Key);
  // The outer join keeps the penalty bill on show when its payer has no row in Firm; only the name
  // is then blank.
  RunQueryLines(FFine.get(), true,
                {QStringLiteral("SELECT b.keybill,b.datebegin,b.dateend,b.datereg,b.numreg,left(f.name,70) Name,b.sumprc,b.sumstr,b.sumpay"),
                 QStringLiteral("FROM bill b LEFT OUTER JOIN Firm f ON f.code=b.codepay"), QStringLiteral("WHERE b.keybill=") + key});
  SetFormats(FFine.get());
  // An absent field or an empty result gives an empty text, so an unknown key blanks the header
  // instead of leaving the values of the bill shown before.
  auto text = [this](const char* Name) {
    TField* f = FFine->FindField(QLatin1String(Name));
    return f && !FFine->IsEmpty() ? f->DisplayText() : QString();
  };
  eDatereg->setText(text("datereg"));
  eNumReg->setText(text("numreg").trimmed());
  esumprc->setText(text("sumprc"));
  eSumStr->setText(text("sumstr"));
  eSumPay->setText(text("sumpay"));
  eName->setText(text("Name"));
  DBdatebeg->setText(text("datebegin"));
  DBdateend->setText(text("dateend"));
  // The bills the penalty was charged on, each once.
  FBill->AfterScroll = nullptr;
  // IN tests membership only: a bill with three listfine rows for this penalty comes out as one
  // row, where a join would give three. The scroll handler is off meanwhile, so the details are
  // not read before the bill grid is set up.
  RunQueryLines(FBill.get(), true,
                {QStringLiteral("SELECT b.* FROM bill b"), QStringLiteral("WHERE b.keybill IN (SELECT keybill FROM listfine WHERE keyfine=") + key +
                                                               QLatin1Char(')'),
                 QStringLiteral("ORDER BY b.datereg,b.keybill")});
  SetFormats(FBill.get());
  SetColumns(gBill, {{"datereg", "Дата"}, {"numreg", "Номер"}, {"sumprc", "Выставлено"}, {"sumstr", "Отказ"}, {"sumpay", "Оплачено"},
                     {"fine", "Пеня"}, {"datefine", "с даты"}});
  FBill->AfterScroll = [this](TDataSet&) { OpenPayments(); };
  FBill->First();
  // Called outright because First on an empty result, or on one already at its first row, need not
  // report a scroll.
  OpenPayments();
  gBill->setFocus();
}

// With no current bill the key falls to 0 and both queries still run, so the rows of the previous
// bill go away and the grids keep their columns.
void TFormGridFineBill::OpenPayments() {
  const int bill = FBill->Active() && !FBill->IsEmpty() ? FBill->FieldByName(QStringLiteral("keybill"))->AsInteger() : 0;
  FPay->Close();
  RunQueryLines(FPay.get(), true, {QStringLiteral("SELECT * FROM listpay WHERE keybill = ") + SqlIntLiteral(bill) + QStringLiteral(" ORDER BY datepay")});
  SetFormats(FPay.get());
  SetColumns(gListPay, {{"datepay", "Дата"}, {"sumpay", "на сумму"}});
  FList->Close();
  // Both keys are needed. If bill 5 was fined under penalties 100 and 120, the window opened for
  // 120 shows only the rows with keybill 5 and keyfine 120.
  RunQueryLines(FList.get(), true,
                {QStringLiteral("select * from listfine"),
                 QStringLiteral("where (keybill = %1) and (keyfine = %2)").arg(SqlIntLiteral(bill), SqlIntLiteral(FKey)), QStringLiteral("order by datefine")});
  SetFormats(FList.get());
  SetColumns(gListFine, {{"datefine", "с даты"}, {"numday", "дней"}, {"fine", "пеня"}, {"sumbase", "с суммы"}, {"sumcalc", "начислено"}});
}

// The form lives on the stack, so its queries are closed as soon as the window is dismissed.
void ShowPenaltyBreakdown(int Key) {
  TFormGridFineBill form;
  form.OpenFor(Key);
  form.ShowModal();
}
