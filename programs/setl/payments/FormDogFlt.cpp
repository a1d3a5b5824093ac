/*
 * Lets the clerk choose a payer, place, contract and date, and writes and shows one of the
 * contract's two decoding texts. The controls are bound to the form's own record; Keep posts them
 * there and copies the payer and date into a state that outlives the form, while the contract goes
 * into that state straight from the picker. Both the picker and the writers read the state, so
 * Keep runs before either.
 */
#include "FormDogFlt.h"

#include "AmbFldRefLookup.h"
#include "BilPlace.h"
#include "DateEdit.h"
#include "DogTexts.h"
#include "FieldControls.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "GridDog.h"
#include "PDogPay.h"
#include "Prompter.h"
#include "StrUtils.h"

#include <QtCore/QDir>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The chooser's state for the program's run.
struct TDogState {
  int Payer = 0;
  TDateTime DateTo = TDateTime::Today();
  QString NumDem;
  TDateTime DateDem;
};

// Built at first use, so the starting DateTo is the day on which the chooser is first opened in
// this run.
TDogState& State() {
  static TDogState s;
  return s;
}

QLineEdit* ReadOnlyEdit(QWidget* Parent, const char* Name, int Width) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  e->setFixedWidth(Width);
  return e;
}

}  // namespace

TFormDogFlt::TFormDogFlt(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormDogFlt"));
  setWindowTitle(QStringLiteral("Выбор договора"));
  FRec.SetRecName(QStringLiteral("DogFlt"));
  FRec.DeclareFields({"Payer INT", "Place VARCHAR(10)", "DateTo DATETIME"});
  // The record is new with each form, so the payer and date kept from the last time are put in
  // before the controls are bound and show them. The place is not kept and starts at the first
  // choice.
  FRec.FieldByName(QStringLiteral("Payer"))->SetAsInteger(State().Payer);
  FRec.FieldByName(QStringLiteral("DateTo"))->SetAsDateTime(State().DateTo);

  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  EPayer = NewFldRefLookup(this, QStringLiteral("EPayer"), QStringLiteral("Payer"), 100, 260);
  EPayer->SetSysNo(1);
  EPayer->Required = true;
  g->addWidget(new QLabel(QStringLiteral("Плательщик"), this), 0, 0);
  g->addWidget(EPayer, 0, 1);
  // NewFldRefLookup gives back just the code's edit; the widget with the payer's name is found by
  // its object name and placed here.
  if (auto* name = findChild<QWidget*>(QStringLiteral("EPayerName"))) g->addWidget(name, 0, 2, 1, 3);
  EPlace = new TFldComboBox(this);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("Place"));
  EPlace->Required = true;
  PlaceList().FillPlaceChoice(EPlace, 1);
  if (EPlace->count() > 0) {
    EPlace->setCurrentIndex(0);
    QString value;
    int code;
    EPlace->GetChoice(code, value);
    // Selecting an item by code is matched by hand in the record, so Place() has a value before
    // the clerk touches the list.
    FRec.FieldByName(QStringLiteral("Place"))->SetAsString(value);
  }
  g->addWidget(EPlace, 1, 1, 1, 2);
  eNumDem = ReadOnlyEdit(this, "eNumDem", 120);
  eDateDem = ReadOnlyEdit(this, "eDateDem", 90);
  f2dog = new QPushButton(QStringLiteral("..."), this);
  f2dog->setObjectName(QStringLiteral("f2dog"));
  f2dog->setFixedWidth(28);
  auto* dog = new QHBoxLayout;
  dog->addWidget(eNumDem);
  dog->addWidget(new QLabel(QStringLiteral("от"), this));
  dog->addWidget(eDateDem);
  dog->addWidget(f2dog);
  dog->addStretch(1);
  g->addWidget(new QLabel(QStringLiteral("По договору"), this), 2, 0);
  g->addLayout(dog, 2, 1, 1, 4);
  eDateEnd = new TDateEdit(this);
  eDateEnd->setObjectName(QStringLiteral("eDateEnd"));
  eDateEnd->SetFieldName(QStringLiteral("DateTo"));
  eDateEnd->setFixedWidth(100);
  g->addWidget(new QLabel(QStringLiteral("По состоянию на"), this), 3, 0);
  g->addWidget(eDateEnd, 3, 1);
  g->setColumnStretch(4, 1);
  v->addLayout(g);

  auto* buttons = new QHBoxLayout;
  BtnGuard = new QPushButton(QStringLiteral("Требования"), this);
  BtnGuard->setObjectName(QStringLiteral("BtnGuard"));
  BtnPay = new QPushButton(QStringLiteral("Оплаты"), this);
  BtnPay->setObjectName(QStringLiteral("BtnPay"));
  BtnCancel = new QPushButton(QStringLiteral("Выход"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnGuard);
  buttons->addWidget(BtnPay);
  buttons->addStretch(1);
  buttons->addWidget(BtnCancel);
  v->addLayout(buttons);
  SetButtonModalResult(BtnCancel, mrCancel);
  connect(f2dog, &QPushButton::clicked, this, [this] { f2dogClick(); });
  // Neither text button sets a modal result, so the window stays open and several texts can be
  // made in a row.
  connect(BtnGuard, &QPushButton::clicked, this, [this] { Write(true); });
  connect(BtnPay, &QPushButton::clicked, this, [this] { Write(false); });

  // Binding comes before the ShowFieldValue calls, which take their values from the bound record.
  BindControlsToRecord(this, &FRec);
  EPayer->ShowFieldValue();
  eDateEnd->ShowFieldValue();
  ShowContract();
}

TFormDogFlt::~TFormDogFlt() = default;

QString TFormDogFlt::Place() const { return FRec.FieldByName(QStringLiteral("Place"))->GetAsString(); }

void TFormDogFlt::ShowContract() {
  eNumDem->setText(State().NumDem);
  eDateDem->setText(DateToStrDmy(State().DateDem));
}

void TFormDogFlt::Keep() {
  // Posting brings over what is still only in the controls, so the values read below are those on
  // the screen.
  EPayer->PostToField();
  EPlace->PostToField();
  eDateEnd->PostToField();
  // An emptied payer is kept as 0.
  State().Payer = FRec.FieldByName(QStringLiteral("Payer"))->IsNull() ? 0 : FRec.FieldByName(QStringLiteral("Payer"))->GetAsInteger();
  State().DateTo = FRec.FieldByName(QStringLiteral("DateTo"))->GetAsDateTime();
}

void TFormDogFlt::f2dogClick() {
  Keep();
  QString numDem;
  TDateTime dateDem;
  // When no contract is picked, the one chosen before stays in the state and on the screen.
  if (!SelectPayerContract(State().Payer, numDem, dateDem, Place(), State().DateTo, this)) return;
  State().NumDem = numDem;
  State().DateDem = dateDem;
  ShowContract();
}

void TFormDogFlt::Write(bool Guard) {
  Keep();
  // A reference to the shared state, which Keep has just refreshed.
  const TDogState& s = State();
  const QString file = QDir(DogTextFolder()).filePath(Guard ? QStringLiteral("dogguard.tmp") : QStringLiteral("dogpay.tmp"));
  // The old file must go first: left from an earlier press, it would make the exists test below
  // take an empty contract for a failed query, and no message would appear.
  QFile::remove(file);
  // True means a complete text. False leaves two cases, told apart below by whether a file was
  // written.
  const bool written = Guard ? WriteRequirementsText(file, s.Payer, s.NumDem, Place(), s.DateDem, s.DateTo)
                             : WriteContractPaymentsText(file, s.Payer, s.NumDem, Place(), s.DateDem, s.DateTo);
  if (written) ShowDogTextFile(file);
  // A failed query was shown already; only an empty contract has its own message.
  else if (!QFile::exists(file))
    ShowMessage(Guard ? QStringLiteral("Треб.по охране по договору не найдены") : QStringLiteral("Документы оплат по договору не найдены"));
}

void ShowContractAnalysis(QWidget* Parent) {
  TFormDogFlt form(Parent);
  form.ShowModal();
}
