/*
 * Shows one correspondent's invoices and payments side by side with their totals, differences and
 * opening saldo, and prints the reconciliation act. The choice is copied in the constructor and
 * does not change afterwards; Cond turns it into the WHERE clause shared by the lists and the
 * totals, so both cover the same rows. The first show event runs Fill, which opens the queries and
 * leaves the opening saldo in DebBeg and CreBeg, where printing picks it up. Printing builds its
 * own work table from the same choice and drops it afterwards.
 */
#include "FormRefPay.h"

#include "ActSver.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "DisplayFormats.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Workplace.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The last section is a blank, so a zero amount leaves its place empty. The differences and the
// opening saldo use the plain "#,##0.00" instead and do show 0.00.
const QString kMoney = QStringLiteral("#,##0.00;; ");

TAmbDBGrid* NewGrid(QWidget* Parent, const char* Name, TDataSource* Source, std::initializer_list<std::pair<const char*, const char*>> Columns) {
  auto* g = new TAmbDBGrid(Parent);
  g->setObjectName(QLatin1String(Name));
  g->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  g->SetDataSource(Source);
  for (const auto& [field, caption] : Columns) {
    TColumn* c = g->Columns().Add();
    c->SetFieldName(QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
  }
  return g;
}

QLabel* Value(QWidget* Parent, const char* Name) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(90);
  return l;
}

// SUM over no rows gives NULL, which counts here as zero, so a correspondent without documents
// still gets totals.
Currency Sum(TAmbQuery* Q, const char* Name) {
  TField* f = Q->FieldByName(QLatin1String(Name));
  return f->IsNull() ? Currency() : f->AsCurrency();
}

// Goes by the field name, so it also catches the computed sumost. It walks the fields of the
// result and therefore runs after the query is opened.
void SetMoneyFormats(TDataSet* Ds) {
  for (int i = 0; i < Ds->FieldCount(); ++i)
    if (Ds->Fields(i)->FieldName().startsWith(QLatin1String("sum"), Qt::CaseInsensitive)) Ds->Fields(i)->SetDisplayFormat(kMoney);
}

QCheckBox* Check(QWidget* Parent, const char* Name, const QString& Text, bool On, void (*Set)(bool)) {
  auto* c = new QCheckBox(Text, Parent);
  c->setObjectName(QLatin1String(Name));
  c->setChecked(On);
  // Connected after setChecked, so putting in the starting state does not call the setter. Later
  // clicks go straight to the shared setting, which outlives the window.
  QObject::connect(c, &QCheckBox::toggled, Parent, [Set](bool V) { Set(V); });
  return c;
}

}  // namespace

TFormRefPay::TFormRefPay(const TRefPayChoice& Choice, QWidget* Parent)
    : TAmbForm(Parent), FChoice(Choice), FBill(std::make_unique<TAmbQuery>()), FPay(std::make_unique<TAmbQuery>()),
      FBillItog(std::make_unique<TAmbQuery>()), FPayItog(std::make_unique<TAmbQuery>()), FWork(std::make_unique<TAmbQuery>()),
      FBillSrc(std::make_unique<TDataSource>(FBill.get())), FPaySrc(std::make_unique<TDataSource>(FPay.get())) {
  setObjectName(QStringLiteral("FormRefPay"));
  setWindowTitle(QStringLiteral("Первичные документы"));
  for (TAmbQuery* q : {FBill.get(), FPay.get(), FBillItog.get(), FPayItog.get(), FWork.get()}) {
    q->SetDatabaseName(CurrentDatabaseName());
    // The values are written into the SQL text itself, so the text need not be searched for
    // parameters.
    q->SetParamCheck(false);
  }
  auto* v = new QVBoxLayout(this);
  lFirmName = new QLabel(this);
  lFirmName->setObjectName(QStringLiteral("lFirmName"));
  lDate = new QLabel(this);
  lDate->setObjectName(QStringLiteral("lDate"));
  auto* head = new QHBoxLayout;
  head->addWidget(lFirmName, 1);
  head->addWidget(lDate);
  v->addLayout(head);
  auto* lists = new QHBoxLayout;
  GBill = NewGrid(this, "GBill", FBillSrc.get(),
                  {{"datereg", "Дата"}, {"numreg", "Номер"}, {"sumost", "Остаток"}, {"sumprc", "Фактически"}, {"sumpay", "Оплачено"}, {"sumstr", "Отказ"}});
  GPay = NewGrid(this, "GPay", FPaySrc.get(),
                 {{"datereg", "Дата"}, {"numreg", "Номер"}, {"sumost", "Остаток"}, {"sumprc", "Оплачено"}, {"sumpay", "Разнесено"}, {"sumstr", "Отказ"}});
  lists->addWidget(GBill);
  lists->addWidget(GPay);
  v->addLayout(lists, 1);

  // The label pointers come in by reference because the lambda creates the labels and stores them
  // in the form's members. The prefix gives the object names: "LBill" makes LBillPrc, LBillStr,
  // LBillPay and LBillOst.
  const auto totals = [this](const QString& Title, QLabel*& Prc, QLabel*& Str, QLabel*& Pay, QLabel*& Ost, const char* Prefix, const char* PrcCaption) {
    auto* box = new QGroupBox(Title, this);
    auto* g = new QGridLayout(box);
    const QString p = QLatin1String(Prefix);
    Prc = Value(box, (p + QStringLiteral("Prc")).toLatin1().constData());
    Str = Value(box, (p + QStringLiteral("Str")).toLatin1().constData());
    Pay = Value(box, (p + QStringLiteral("Pay")).toLatin1().constData());
    Ost = Value(box, (p + QStringLiteral("Ost")).toLatin1().constData());
    // Runs parallel to values below: caption i belongs to label i, so both arrays have to change
    // together.
    const char* captions[] = {PrcCaption, "Отказ", "Оплачено", "Остаток"};
    QLabel* values[] = {Prc, Str, Pay, Ost};
    for (int i = 0; i < 4; ++i) {
      g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i, 0);
      g->addWidget(values[i], i, 1);
    }
    return box;
  };
  auto* sums = new QHBoxLayout;
  sums->addWidget(totals(QStringLiteral("По требованиям"), LBillPrc, LBillStr, LBillPay, LBillOst, "LBill", "Фактически"));
  sums->addWidget(totals(QStringLiteral("По оплатам"), LPayPrc, LPayStr, LPayPay, LPayOst, "LPay", "Оплачено"));
  auto* diff = new QGroupBox(QStringLiteral("Разница"), this);
  auto* dg = new QGridLayout(diff);
  LOstItog = Value(diff, "LOstItog");
  lFactItog = Value(diff, "lFactItog");
  dg->addWidget(new QLabel(QStringLiteral("Остаток"), diff), 0, 0);
  dg->addWidget(LOstItog, 0, 1);
  dg->addWidget(new QLabel(QStringLiteral("Фактически"), diff), 1, 0);
  dg->addWidget(lFactItog, 1, 1);
  sums->addWidget(diff);
  auto* saldo = new QGroupBox(QStringLiteral("Нач.сальдо"), this);
  auto* sg = new QGridLayout(saldo);
  LDeb = Value(saldo, "LDeb");
  LCre = Value(saldo, "LCre");
  sg->addWidget(new QLabel(QStringLiteral("Дебет"), saldo), 0, 0);
  sg->addWidget(LDeb, 0, 1);
  sg->addWidget(new QLabel(QStringLiteral("Кредит"), saldo), 1, 0);
  sg->addWidget(LCre, 1, 1);
  sums->addWidget(saldo);
  v->addLayout(sums);

  auto* bottom = new QHBoxLayout;
  EClientVisible = Check(this, "EClientVisible", QStringLiteral("Данные корреспондента"), ActSverClientVisible(), SetActSverClientVisible);
  EInnKppVisible = Check(this, "EInnKppVisible", QStringLiteral("ИНН и КПП"), ActSverInnKppVisible(), SetActSverInnKppVisible);
  ERecVisible = Check(this, "ERecVisible", QStringLiteral("Реквизиты"), ActSverRecVisible(), SetActSverRecVisible);
  EEmpVisible = Check(this, "EEmpVisible", QStringLiteral("Инспектор"), ActSverEmpVisible(), SetActSverEmpVisible);
  for (QCheckBox* c : {EClientVisible, EInnKppVisible, ERecVisible, EEmpVisible}) bottom->addWidget(c);
  bottom->addStretch(1);
  BtnPrint = new QPushButton(QStringLiteral("Печать"), this);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnCancel = new QPushButton(QStringLiteral("Выход"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  bottom->addWidget(BtnPrint);
  bottom->addWidget(BtnCancel);
  v->addLayout(bottom);
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
  resize(900, 560);
}

// Defined here, not in the header, because unique_ptr needs the complete query and source types to
// delete them and the header only declares them.
TFormRefPay::~TFormRefPay() = default;

// The direction picks the side of the document the correspondent stands on: 0 compares codepay and
// sprpay, anything else coderec and sprrec. With Dir 0, Code 17 and SprNum 2 the text starts
// "WHERE codepay=17", and "(sprpay=2)" and "(flgdir=0)" follow. The code alone is not enough, as
// it counts within its reference. Both period ends are included.
QString TFormRefPay::Cond(bool Bills) const {
  const QString s = FChoice.Dir == 0 ? QStringLiteral("pay") : QStringLiteral("rec");
  QString c = QStringLiteral("WHERE code") + s + QLatin1Char('=') + QString::number(FChoice.Code);
  const QString places = PlaceListCondition(QStringLiteral("place"), Bills ? FChoice.PlacesBill : FChoice.PlacesPay);
  // An empty place list adds no condition, so documents of every place are taken.
  if (!places.isEmpty()) c += QStringLiteral(" AND ") + places;
  return c + QStringLiteral(" AND (spr") + s + QLatin1Char('=') + QString::number(FChoice.SprNum) + QStringLiteral(") AND (datereg>=") +
         SqlDateLiteral(FChoice.DateBeg) + QStringLiteral(") AND (datereg<=") + SqlDateLiteral(FChoice.DateEnd) + QStringLiteral(") AND (flgdir=") +
         QString::number(FChoice.Dir) + QLatin1Char(')');
}

void TFormRefPay::Fill() {
  // Set before the queries run, so a direct call is not repeated by the show event, and neither is
  // a fill that failed.
  FFilled = true;
  // The remainder is counted per row with NULL as zero: 100 less a refusal of 10 and 60 paid
  // leaves 30. Without COALESCE one missing amount would make the whole remainder NULL.
  const QString cols = QStringLiteral("SELECT place,datereg,numreg,sumprc,sumstr,sumpay,COALESCE(sumprc,0)-COALESCE(sumstr,0)-COALESCE(sumpay,0) AS sumost FROM ");
  FBill->Close();
  RunQueryLines(FBill.get(), true, {cols + QStringLiteral("bill"), Cond(true), QStringLiteral("order by datereg")});
  FPay->Close();
  RunQueryLines(FPay.get(), true, {cols + QStringLiteral("pay"), Cond(false), QStringLiteral("order by datereg")});
  SetMoneyFormats(FBill.get());
  SetMoneyFormats(FPay.get());
  // Fills one totals box and returns the first sum and the remainder for the differences below.
  // The remainder comes from the three sums here; the "ost" column of the query is a constant 0.0
  // and is not read.
  const auto itog = [this](TAmbQuery* Q, const QString& Table, const QString& P, bool Bills, QLabel* Prc, QLabel* Str, QLabel* Pay, QLabel* Ost) {
    Q->Close();
    RunQueryLines(Q, true,
                  {QStringLiteral("SELECT SUM(COALESCE(sumprc,0)) AS ") + P + QStringLiteral("prc,SUM(COALESCE(sumstr,0)) AS ") + P +
                       QStringLiteral("str,SUM(COALESCE(sumpay,0)) AS ") + P + QStringLiteral("pay,0.0 AS ") + P + QStringLiteral("ost FROM ") + Table,
                   Cond(Bills)});
    const Currency prc = Sum(Q, (P + QStringLiteral("prc")).toLatin1().constData());
    const Currency str = Sum(Q, (P + QStringLiteral("str")).toLatin1().constData());
    const Currency pay = Sum(Q, (P + QStringLiteral("pay")).toLatin1().constData());
    Prc->setText(FormatCurr(kMoney, prc));
    Str->setText(FormatCurr(kMoney, str));
    Pay->setText(FormatCurr(kMoney, pay));
    Ost->setText(FormatCurr(kMoney, prc - str - pay));
    return std::pair{prc, prc - str - pay};
  };
  const auto [billPrc, billOst] = itog(FBillItog.get(), QStringLiteral("bill"), QStringLiteral("ibill"), true, LBillPrc, LBillStr, LBillPay, LBillOst);
  const auto [payPrc, payOst] = itog(FPayItog.get(), QStringLiteral("pay"), QStringLiteral("ipay"), false, LPayPrc, LPayStr, LPayPay, LPayOst);
  // Invoices minus payments: with remainders of 30 and 20 this shows 10, and a negative figure
  // means the payments' side is the larger.
  LOstItog->setText(FormatCurr(QStringLiteral("#,##0.00"), billOst - payOst));
  lFactItog->setText(FormatCurr(QStringLiteral("#,##0.00"), billPrc - payPrc));
  // Also sets the members DebBeg and CreBeg that BtnPrintClick hands to the act, so the act shows
  // the same opening saldo as the window.
  RefPayOpeningSaldo(FWork.get(), FChoice, DebBeg, CreBeg);
  LDeb->setText(FormatCurr(QStringLiteral("#,##0.00"), DebBeg));
  LCre->setText(FormatCurr(QStringLiteral("#,##0.00"), CreBeg));
}

void TFormRefPay::BtnPrintClick() {
  TprRefPayForm form;
  form.DebBeg = DebBeg;
  form.CreBeg = CreBeg;
  // Read from the shared settings, not from the check boxes; the boxes write each toggle there at
  // once, so the two agree.
  form.ClientVisible = ActSverClientVisible();
  form.EmpVisible = ActSverEmpVisible();
  form.RecVisible = ActSverRecVisible();
  form.Comment = ActSverComment();
  form.lDateBeg->SetCaption(DateTextLong(FChoice.DateBeg));
  form.lDateEnd->SetCaption(DateTextLong(FChoice.DateEnd));
  form.LSaldoBeg->SetCaption(QStringLiteral("Сальдо на \n") + DateTextLong(FChoice.DateBeg));
  form.LSaldoEnd->SetCaption(QStringLiteral("Сальдо на \n") + DateTextLong(FChoice.DateEnd));
  form.FillSides(FChoice.SprNum, FChoice.Code, QString(), ActSverInnKppVisible());
  // The act's table lives on the form's connection for the print only.
  TAmbQuery work;
  // The act's detail query has to find the table built below, so the work query goes by the same
  // database name.
  work.SetDatabaseName(form.DetailQR->DatabaseName());
  work.SetParamCheck(false);
  work.Close();
  try {
    BuildRefPayTable(&work, FChoice);
    form.Print(true);
  } catch (...) {
    DropTableQuiet(&work, RefPayTable());
    throw;
  }
  DropTableQuiet(&work, RefPayTable());
}

void TFormRefPay::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  // A window can get more than one show event, and only the first may run the queries.
  if (!FFilled) Fill();
}

// Closes both lists and both totals queries before the base class handles the event.
void TFormRefPay::closeEvent(QCloseEvent* Event) {
  for (TAmbQuery* q : {FBill.get(), FPay.get(), FBillItog.get(), FPayItog.get()}) q->Close();
  TAmbForm::closeEvent(Event);
}
