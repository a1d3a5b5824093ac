/*
 * Computes the sum of a tax or fee row and runs the modal window that edits a tax row. The edited
 * record is the shared state: the editors' update hooks end in RecalcSum, which reads the
 * operation, argument and price kind from the record and writes "sumall" back. The base class lays
 * out the common lines and leaves RecalcSum to the derived window. EditTax must fill the form's
 * Bases through the price-kind list before a sum is computed, since the stored price kind is an
 * index into them.
 */
#include "FormTaxFee.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DisplayFormats.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kTaxRefNo = 6;
constexpr int kOperRefNo = 126;

// A missing record, a missing field and a null value all read as zero, which StorTaxFeeSum turns
// into a zero sum.
Currency CurOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

}  // namespace

Currency StorTaxFeeSum(const QString& Operation, Currency Argument, Currency Base) {
  // The zero test also protects the "/" case below, where the argument is the divisor.
  if (Argument.IsZero() || Operation.isEmpty()) return Currency();
  switch (Operation.at(0).unicode()) {
    case ' ':
    case '=': return Argument;
    // Multiplying before dividing keeps small rates exact: 0.0125 divided by 100 first would round
    // to 0.0001. With argument 20 and base 250 the steps are 5000, then 50.
    case '%': return Argument.Mul(Base, TRoundMode::HalfAway).Div(100, TRoundMode::HalfAway);
    case '*': return Argument.Mul(Base, TRoundMode::HalfAway);
    case '/': return Base.Div(Argument, TRoundMode::HalfAway);
    default: return Currency();
  }
}

// Bases and Kept must be different arrays, because Kept is cleared before Bases is read. Entries
// above the highest offered index stay zero.
QStringList StorCstTypeItems(const Currency (&Bases)[3], int HighIndex, bool LabelSingle, Currency (&Kept)[3]) {
  static const char* const labels[] = {"По вх.цене", "По вых.цене", "По разнице цен"};
  const int high = qBound(0, HighIndex, 2);
  QStringList items;
  for (int n = 0; n < 3; ++n) Kept[n] = Currency();
  // The sign survives only on this path: a lone base of -50 is kept as -50, while with two or more
  // bases it becomes 50.
  if (high == 0 && !LabelSingle) {
    Kept[0] = Bases[0];
    items << FormatCurr(QStringLiteral("#,##0.00"), Kept[0]) + QStringLiteral(";0");
    return items;
  }
  for (int n = 0; n <= high; ++n) {
    Kept[n] = Bases[n] < Currency() ? -Bases[n] : Bases[n];
    // The number after the semicolon is the index into Kept, and RecalcSum later uses the chosen
    // one to pick its base.
    items << FormatCurr(QStringLiteral("#,##0.00"), Kept[n]) + QStringLiteral("  ") + QString::fromUtf8(labels[n]) + QLatin1Char(';') +
                 QString::number(n);
  }
  return items;
}

TFormTaxFeeRow::TFormTaxFeeRow(QWidget* Parent) : TChildFormAvto(Parent) {}

// Deleting the panel here takes its editors with it before the base class destructor runs; Qt
// removes it from the parent's children, so it is not deleted twice.
TFormTaxFeeRow::~TFormTaxFeeRow() {
  delete PMain;
  PMain = nullptr;
}

TAmbFldRefLookup* TFormTaxFeeRow::BuildRows(const QString& CodeName, const QString& CodeField, int RefNo,
                                            const std::function<void(QWidget* SumLine)>& SumLine) {
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  // Editors may come without a parent, so each is moved into its line. The line widget is returned
  // to let a whole row be hidden or extended, as with PHboCode and SumLine.
  auto row = [&](const QString& Caption, QWidget* Editor, QWidget* Extra) {
    auto* w = new QWidget(PMain);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, w);
    label->setMinimumWidth(100);
    h->addWidget(label);
    Editor->setParent(w);
    h->addWidget(Editor);
    if (Extra) {
      Extra->setParent(w);
      h->addWidget(Extra, 1);
    } else {
      h->addStretch(1);
    }
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Editor)) e->SetLabelControl(label);
    v->addWidget(w);
    return w;
  };
  constexpr int kWidth = 200;
  TAmbFldRefLookup* code = NewFldRefLookup(PMain, CodeName, CodeField, kWidth);
  code->SetSysNo(RefNo);
  code->Required = true;
  row(QStringLiteral("Наименование"), code, code->DisplayControl());
  ECstType = new TFldComboBox();
  ECstType->setObjectName(QStringLiteral("ECstType"));
  ECstType->SetFieldName(QStringLiteral("CstType"));
  ECstType->SetIsNumeric(true);
  ECstType->setFixedWidth(kWidth);
  row(QStringLiteral("От суммы"), ECstType, nullptr);
  eOper = new TFldEdit();
  eOper->setObjectName(QStringLiteral("eOper"));
  eOper->SetFieldName(QStringLiteral("operation"));
  eOper->Required = true;
  eOper->setFixedWidth(40);
  row(QStringLiteral("Операция"), eOper, nullptr);
  eArg = new TFldEdit();
  eArg->setObjectName(QStringLiteral("eArg"));
  eArg->SetFieldName(QStringLiteral("argument"));
  eArg->Required = true;
  eArg->setFixedWidth(120);
  row(QStringLiteral("Аргумент"), eArg, nullptr);
  eSum = new TFldEdit();
  eSum->setObjectName(QStringLiteral("eSum"));
  eSum->SetFieldName(QStringLiteral("sumall"));
  eSum->setFixedWidth(120);
  eSum->setFocusPolicy(Qt::NoFocus);
  QWidget* sum = row(QStringLiteral("Сумма"), eSum, nullptr);
  if (SumLine) SumLine(sum);
  EHboCode = NewFldRefLookup(PMain, QStringLiteral("EHboCode"), QStringLiteral("Oper"), kWidth);
  EHboCode->SetSysNo(kOperRefNo);
  PHboCode = row(QStringLiteral("Шбл. проводок"), EHboCode, EHboCode->DisplayControl());
  PHboCode->setObjectName(QStringLiteral("PHboCode"));
  // RecalcSum is virtual and runs only when an editor posts, by which time the derived window is
  // constructed. The hooks of the code and the price kind are left to the derived class.
  const auto recalc = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSum(); };
  eOper->OnUpdateRecord = recalc;
  eArg->OnUpdateRecord = recalc;
  return code;
}

void TFormTaxFeeRow::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // This follows the base call so that the sum stays disabled whatever the mode enables.
  SetControlEnabled(eSum, false);
}

void TFormTaxFeeRow::ShowCodeValues(int Code, int Kind) {
  eOper->ShowFieldValue();
  eArg->ShowFieldValue();
  RecalcSum();
  // isHidden reflects an explicit hide, so the test also works while the window itself is not on
  // screen.
  if (!PHboCode->isHidden()) {
    int code = Code;
    QString name, shifr;
    FindDefOperation(DocType, Kind, code, name, shifr);
    SetFieldOf(Record, "Oper", Variant(code));
    EHboCode->ShowFieldValue();
  }
}

TFormTaxFee::TFormTaxFee(QWidget* Parent) : TFormTaxFeeRow(Parent) {
  setObjectName(QStringLiteral("FormTaxFee"));
  DesignCaption = QStringLiteral("Налог");
  setWindowTitle(DesignCaption);
  // The row is written by OK; nothing is stored or locked before.
  NoModeCheck = true;
  ETaxCode = BuildRows(QStringLiteral("ETaxCode"), QStringLiteral("TaxCode"), kTaxRefNo);
  static_cast<QVBoxLayout*>(PMain->layout())->addStretch(1);
  AddControl(PMain, 1);
  ECstType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcSum(); };
  ETaxCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ETaxCodeUpdateRecord(); };
  resize(520, 10);
}

void TFormTaxFee::BindControls() {
  TChildFormAvto::BindControls();
  FAppliedTax = FieldIntOf(Record, "TaxCode");
}

void TFormTaxFee::RecalcSum() {
  if (!Record) return;
  // The clamp keeps a stray stored kind inside Bases. Kind 1 with Bases[1] of 500, operation "%"
  // and argument 20 gives 100.
  const int kind = qBound(0, FieldIntOf(Record, "CstType"), 2);
  if (TFldRec* sum = Record->FindField(QStringLiteral("sumall")))
    sum->SetAsCurrency(StorTaxFeeSum(FieldTextOf(Record, "operation"), CurOf(Record, "argument"), Bases[kind]));
  eSum->ShowFieldValue();
}

void TFormTaxFee::ETaxCodeUpdateRecord() {
  if (!Record) return;
  const int tax = FieldIntOf(Record, "TaxCode");
  if (tax == FAppliedTax) return;
  FAppliedTax = tax;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Operation,Argument FROM Tax WHERE keytax=") + SqlIntLiteral(tax)});
  // An unknown code leaves the row's operation and argument as they were; the sum and template are
  // still refreshed below.
  if (!q.Eof()) {
    SetFieldOf(Record, "operation", Variant(q.Fields(0)->AsString()));
    if (TFldRec* arg = Record->FindField(QStringLiteral("argument")))
      arg->SetAsCurrency(q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency());
  }
  q.Close();
  ShowCodeValues(tax, 0);
}

bool EditTax(TFldsRec* Record, const Currency (&Bases)[3], TStorDocType* DocType, int TaxCode, int Mode, int HighIndex, QWidget* Owner) {
  TFormTaxFee form(Owner);
  form.ECstType->SetChoiceList(StorCstTypeItems(Bases, HighIndex, false, form.Bases));
  form.SetMode(Mode);
  form.SetRecord(Record);
  SetFieldOf(Record, "taxcode", Variant(TaxCode));
  try {
    form.CheckModeOrAbort();
  } catch (const EAbort&) {
    return false;
  }
  form.DocType = DocType;
  // Without a document type the template line is hidden, which also keeps ShowCodeValues from
  // looking up a template with a null type.
  form.PHboCode->setVisible(DocType && DocType->IntOf(QStringLiteral("accsrc")) != 0);
  return form.ShowModal() == mrOk;
}
