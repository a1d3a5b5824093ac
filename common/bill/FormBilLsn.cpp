/*
 * Builds the editor for one nomenclature line and recalculates its amounts as they are edited. The
 * constructor lays out editors known by field name and hangs the recalculation on their
 * OnUpdateRecord callbacks; BindControls then ties them to the current record. The handlers read
 * the line through Quantity, Cost and SumAll, which accept a missing record, and write through the
 * matching setters, which need one and also redraw the editor. NomApplied carries the last applied
 * nomenclature from one call to the next, so that posting the same code twice changes nothing.
 */
#include "FormBilLsn.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CustomRef.h"
#include "DecimalFactor.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Nomenclature.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <cmath>

namespace {

// Returns the code editor and hands its name label out through NameLabel. Neither is put in a
// layout here, so the caller has to place both. The label's object name is the editor's plus
// "Name", for example "EEdIzmName".
TAmbFldRefLookup* MakeLookup(QWidget* Parent, const char* Name, const char* Field, int MinNameWidth, TAmbLabel*& NameLabel) {
  auto* edit = new TAmbFldRefLookup(Parent);
  edit->setObjectName(QLatin1String(Name));
  edit->SetFieldName(QLatin1String(Field));
  edit->setFixedWidth(100);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(MinNameWidth);
  edit->SetDisplayControl(name);
  NameLabel = name;
  return edit;
}

}  // namespace

TFormBilLsn::TFormBilLsn(QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);
  // A Width of 0 lets the editor stretch over three columns; a fixed width keeps it in one. That
  // is why EQuantity at column 0 and ECost at column 2 can share row 3, while EDescr has its row
  // to itself.
  auto edit = [&](const char* Name, const char* Field, const QString& Caption, int Row, int Col, int Width) {
    auto* e = new TFldEdit(top);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    if (Width > 0) e->setFixedWidth(Width);
    auto* label = new QLabel(Caption, top);
    e->SetLabelControl(label);
    g->addWidget(label, Row, Col);
    g->addWidget(e, Row, Col + 1, 1, Width > 0 ? 1 : 3);
    return e;
  };

  auto* lNom = new QLabel(QStringLiteral("Номенклатура"), top);
  TAmbLabel* nomName = nullptr;
  ECodeNom = MakeLookup(top, "ECodeNom", "CodeNom", 260, nomName);
  g->addWidget(lNom, 0, 0);
  g->addWidget(ECodeNom, 0, 1);
  g->addWidget(nomName, 0, 2, 1, 2);
  EDescr = edit("EDescr", "Descr", QStringLiteral("Расшифровка"), 1, 0, 0);

  // The unit with its own panel: shown only where the lines keep one.
  PEdIzm = new QWidget(top);
  PEdIzm->setObjectName(QStringLiteral("PEdIzm"));
  auto* unitRow = new QHBoxLayout(PEdIzm);
  unitRow->setContentsMargins(0, 0, 0, 0);
  auto* lUnit = new QLabel(QStringLiteral("Ед.измерения"), PEdIzm);
  TAmbLabel* unitName = nullptr;
  EEdIzm = MakeLookup(PEdIzm, "EEdIzm", "edizm", 120, unitName);
  unitRow->addWidget(lUnit);
  unitRow->addWidget(EEdIzm);
  unitName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Replaces the minimum of 120 that MakeLookup has just set.
  unitName->setMinimumWidth(200);
  unitRow->addWidget(unitName);
  unitRow->addStretch(1);
  g->addWidget(PEdIzm, 2, 0, 1, 4);

  EQuantity = edit("EQuantity", "Quantity", QStringLiteral("Количество"), 3, 0, 110);
  ECost = edit("ECost", "Cost", QStringLiteral("Цена"), 3, 2, 110);
  ESumAll = edit("ESumAll", "SumAll", QStringLiteral("Сумма"), 4, 0, 110);
  ESumStr = edit("ESumStr", "SumStr", QStringLiteral("Сторно"), 4, 2, 110);
  EQntBrt = edit("EQntBrt", "QntBrt", QStringLiteral("Вес брутто"), 5, 0, 110);
  ECntr = edit("ECntr", "Cntr", QStringLiteral("Страна"), 6, 0, 0);
  ENumTam = edit("ENumTam", "NumTam", QStringLiteral("Тамож-я декларация"), 7, 0, 0);
  g->setColumnStretch(3, 1);
  AddControl(top, 1);

  // Either reference may be absent; its lookup is then left without setup and the window still
  // opens.
  if (TCustomRef* ref = NomenclatureRef()) ECodeNom->SetupForRef(ref, ECodeNom->width(), lNom, true, 4);
  if (TCustomRef* ref = UnitRef()) EEdIzm->SetupForRef(ref, EEdIzm->width(), lUnit, true, 4);
  ECodeNom->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeNomUpdateRecord(); };
  ECost->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECostUpdateRecord(); };
  EQuantity->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EQuantityUpdateRecord(); };
  ESumAll->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESumAllUpdateRecord(); };
  resize(560, 300);
}

void TFormBilLsn::BindControls() {
  TFldsRec* rec = GetRecord();
  // Prices and sums are kept to the currency's four decimals.
  for (const char* name : {"Cost", "SumAll", "SumStr"})
    if (auto* f = dynamic_cast<TFldFloat*>(rec ? rec->FindField(QLatin1String(name)) : nullptr)) f->SetDecimals(4);
  // Runs after the decimals are set, so the base binding already finds them on the fields.
  TChildFormAvto::BindControls();
  PEdIzm->setVisible(rec && rec->FindField(QStringLiteral("edizm")));
  const TFldRec* code = rec ? rec->FindField(QStringLiteral("CodeNom")) : nullptr;
  // Starts from the stored code, so reposting it is not taken for a new choice: a line opened with
  // code 15 ignores 15 but takes the price of 16. An empty code gives 0, and the first choice is
  // applied.
  NomApplied = code && !code->IsNull() ? code->GetAsInteger() : 0;
}

// No record, no field and a null value all read as 0, which the handlers take as "quantity not
// given".
double TFormBilLsn::Quantity() {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("Quantity")) : nullptr;
  return f && !f->IsNull() ? f->GetAsFloat() : 0.0;
}

Currency TFormBilLsn::Cost() {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("Cost")) : nullptr;
  return f ? f->GetAsCurrency() : Currency();
}

Currency TFormBilLsn::SumAll() {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("SumAll")) : nullptr;
  return f ? f->GetAsCurrency() : Currency();
}

// Needs a bound record, as do the two setters below. The value changes in the record rather than
// by typing, so the editor has to be told to show it.
void TFormBilLsn::SetQuantity(double Value) {
  GetRecord()->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(Value);
  EQuantity->ShowFieldValue();
}

void TFormBilLsn::SetCost(Currency Value) {
  GetRecord()->FieldByName(QStringLiteral("Cost"))->SetAsCurrency(Value);
  ECost->ShowFieldValue();
}

void TFormBilLsn::SetSumAll(Currency Value) {
  GetRecord()->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Value);
  ESumAll->ShowFieldValue();
}

// Ties round away from zero: price 0.0333 by quantity 0.5 is 0.01665 and is stored as 0.0167.
void TFormBilLsn::SumFromProduct() { SetSumAll(MulByDecimal(Cost(), Quantity(), 4, TRoundMode::HalfAway)); }

void TFormBilLsn::ECodeNomUpdateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* code = rec ? rec->FindField(QStringLiteral("CodeNom")) : nullptr;
  TNomRefClass* ref = NomenclatureRef();
  if (!code || code->GetAsInteger() == 0 || code->GetAsInteger() == NomApplied) return;
  if (!ref || !ref->ReadByCode(Variant(code->GetAsInteger()))) return;
  // Set only after the reference was read, so a code that could not be read is tried again at the
  // next post.
  NomApplied = code->GetAsInteger();
  const TFldsRec* nom = ref->Record();
  const TFldRec* unit = nom->FindField(QStringLiteral("codeizm"));
  TFldRec* lineUnit = rec->FindField(QStringLiteral("edizm"));
  // Fills the unit only when the line has none, so a unit already chosen stays. isHidden reports
  // what BindControls decided, even while the window itself is not on screen.
  if (unit && !unit->IsNull() && lineUnit && !PEdIzm->isHidden() && lineUnit->GetAsInteger() == 0) {
    lineUnit->SetAsInteger(unit->GetAsInteger());
    EEdIzm->ShowFieldValue();
  }
  // A line with only a typed sum keeps it.
  if (SumAll() == Currency() || Cost() != Currency() || Quantity() != 0) {
    // A line of 100 at price 5 that moves to an item priced 7 becomes 700. An item without a cost
    // field sets the price, and with it the sum, to 0.
    const TFldRec* cost = nom->FindField(QStringLiteral("cost"));
    SetCost(cost ? cost->GetAsCurrency() : Currency());
    SumFromProduct();
  }
}

void TFormBilLsn::ECostUpdateRecord() { SumFromProduct(); }

void TFormBilLsn::EQuantityUpdateRecord() {
  // A sum typed without quantity and price stands until one of them is given.
  if (std::abs(SumAll().ToDouble()) > 0.01 && Quantity() < 0.009 && Cost().ToDouble() < 0.009) return;
  SumFromProduct();
}

// Derives whichever factor is missing: sum 100 at price 25 gives quantity 4, and sum 100 for
// quantity 8 gives price 12.5. With neither given nothing is derived and the sum stays as typed.
void TFormBilLsn::ESumAllUpdateRecord() {
  const double sum = SumAll().ToDouble();
  double q = Quantity();
  double c = Cost().ToDouble();
  if (std::abs(q) > 0.009 || std::abs(c) > 0.009) {
    // Compared by size, so that the divisor is never the zero one.
    if (std::abs(q) < 0.001) {
      // One of the two is above 0.009 in size and the quantity is not, so it must be the price,
      // and the division holds.
      q = sum / c;
      SetQuantity(q);
    } else if (std::abs(c) < 0.009) {
      SetCost(Currency::FromDouble(sum / q, TRoundMode::HalfAway));
      // Read back because the stored price is rounded: 100 / 3 is kept as 33.3333.
      c = Cost().ToDouble();
    }
  }
  // Rounding leaves small gaps that must not undo the line: 3 at 33.3333 is 99.9999, a gap of
  // 0.0001, and is kept. Sum 100 for quantity 3000 gives price 0.0333 and product 99.9; that gap
  // of 0.1 clears quantity and price and leaves the sum alone.
  const Currency gap = SumAll() - MulByDecimal(Cost(), q, 4, TRoundMode::HalfAway);
  if ((gap > Currency::Parse(QStringLiteral("0.01")) || gap < Currency::Parse(QStringLiteral("-0.01"))) && q > 0.001 && c > 0.01) {
    SetQuantity(0);
    SetCost(Currency());
  }
}
