/*
 * Builds a one-screen window for a bill and one block of contents, and stores both together when a
 * new bill is saved. The header controls edit Record, while the panel PDop edits FDop, an
 * in-memory record that is never stored itself. Each change to the contents runs the same chain
 * over FDop: price, tax parameters, line sum, tax sum, total, where a later step reads what an
 * earlier one wrote. On saving, ValidateRecord copies the line sum into the bill, and SaveRecord
 * passes a new bill to InsertWithContents, which turns FDop into block, line and tax records
 * inside one transaction.
 */
#include "FormBilMin.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilFormControls.h"
#include "BilPlace.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "BilUtils.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgrBil.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SelectEdit.h"
#include "SetlYearCheck.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <cmath>

namespace {

// Reference numbers given to NewBilRef. kBillKindRef serves two fields, the type of the bill and
// the type of its block, so changing it affects both lookups.
constexpr int kBillKindRef = 101;
constexpr int kPlaceRef = 9;
constexpr int kEmpRef = 3;
constexpr int kNomRef = 5;
constexpr int kTaxRef = 6;

QLabel* Label(const QString& Text, QWidget* Parent) { return new QLabel(Text, Parent); }

// Builds one party of the bill as a pair of controls and returns them through Ref and Code. The
// first selects reference 1 or 2, and the second looks its code up in the reference held by
// RefField. A code therefore means nothing without its reference field, and the two must be set
// together.
void MakeSide(QWidget* Parent, const char* RefName, const char* CodeName, const char* RefField, const char* CodeField, TAmbFldCorRef*& Ref,
              TAmbFldRefLookup*& Code) {
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QLatin1String(RefName));
  Ref->SetRefNumbers({1, 2});
  Ref->setFixedWidth(160);
  Ref->SetFieldName(QLatin1String(RefField));
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  Code->setMinimumWidth(220);
  Code->SetFieldName(QLatin1String(CodeField));
  Code->SetFieldNameRef(QLatin1String(RefField));
}

// Gives null for a missing record or field. The helpers below build on this: reads then yield zero
// and writes do nothing, so a misspelt field name goes unnoticed there. Code that dereferences the
// result directly needs the field to exist.
TFldRec* F(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }

Currency Money(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = F(Rec, Name);
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

double Real(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = F(Rec, Name);
  return f && !f->IsNull() ? f->GetAsFloat() : 0.0;
}

void SetMoney(TFldsRec* Rec, const char* Name, Currency Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsCurrency(Value);
}

void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsInteger(Value);
}

}  // namespace

// Completes quantity, price and sum from whichever are present, comparing with small thresholds
// because the inputs pass through double. Quantity 4, price 0 and sum 100 set Cost to 25 and
// return 100. Quantity 4 and price 25 return 100 whatever Sum was, so a price wins over a typed
// sum.
Currency BillLineSum(double Quantity, Currency& Cost, Currency Sum) {
  const Currency qty = Currency::FromDouble(Quantity);
  const bool noPrice = std::abs(Cost.ToDouble()) < 0.009;
  // Handled before the division below, which needs a quantity other than zero. With neither
  // quantity nor price the typed sum stands by itself.
  if (std::abs(Quantity) < 0.001) return noPrice ? Sum : Currency();
  if (noPrice) {
    Cost = Sum.Div(qty, TRoundMode::HalfAway);
    return Sum;
  }
  return Cost.Mul(qty, TRoundMode::HalfAway);
}

Currency BillTaxSum(const QString& Operation, double Argument, Currency Sum) {
  const Currency arg = Currency::FromDouble(Argument);
  // Multiplies before dividing, so that a small rate is not rounded first. Each of the two steps
  // rounds half away from zero.
  if (Operation == QLatin1String("%")) return Sum.Mul(arg, TRoundMode::HalfAway).Div(100, TRoundMode::HalfAway);
  if (Operation == QLatin1String("*")) return Sum.Mul(arg, TRoundMode::HalfAway);
  if (Operation == QLatin1String("=")) return arg;
  if (Operation == QLatin1String("/")) return arg == Currency() ? Currency() : Sum.Div(arg, TRoundMode::HalfAway);
  return Sum;
}

TFormBilMin::TFormBilMin(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilMin"));
  DesignCaption = QStringLiteral("Требование");
  setWindowTitle(DesignCaption);

  FDop = std::make_unique<TTableRec>();
  FDop->SetRecName(QStringLiteral("BilMinLine"));
  // These names are the contract between FDop, the field names of the PDop controls and the string
  // literals in the methods below. Renaming a field means changing all three places.
  FDop->DeclareFields({"BlcCodeType INT", "BilSumAll NUMERIC(19,4)", "LsnCodeNom INT", "LsnQuantity FLOAT", "LsnCost NUMERIC(19,4)",
                       "LsnSumAll NUMERIC(19,4)", "LstCodeTax INT", "LstArgument FLOAT", "LstOperation VARCHAR(1)", "LstSumAll NUMERIC(19,4)"});

  // ---- the document ----
  auto* doc = new QWidget(this);
  doc->setObjectName(QStringLiteral("PDoc"));
  auto* g = new QGridLayout(doc);
  g->setContentsMargins(4, 4, 4, 4);
  ENumReg = NewBilEdit(doc, "ENumReg", "NumReg", 110);
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->SetButtonHint(QStringLiteral("Следующий номер"));
  EDateReg = NewBilDate(doc, "EDateReg", "DateReg");
  Label1 = Label(QStringLiteral("№ СФ"), doc);
  Label1->setObjectName(QStringLiteral("Label1"));
  ENumTrb = NewBilEdit(doc, "ENumTrb", "NumTrb", 110);
  ENumTrb->SetButtonEditStyle(AmbBESCustom);
  ENumTrb->SetButtonHint(QStringLiteral("Следующий номер"));
  EDateTrb = NewBilDate(doc, "EDateTrb", "DateTrb");
  ECodeType = NewBilRef(doc, "ECodeType", "CodeType", kBillKindRef);
  g->addWidget(Label(QStringLiteral("Рег.№"), doc), 0, 0);
  g->addWidget(BilControlRow(doc, {ENumReg, Label(QStringLiteral("от"), doc), EDateReg, Label1, ENumTrb, Label(QStringLiteral("от"), doc), EDateTrb,
                                   Label(QStringLiteral("Тип"), doc), ECodeType}),
               0, 1);
  ENumDem = new TSelectEdit(doc);
  ENumDem->setObjectName(QStringLiteral("ENumDem"));
  ENumDem->SetFieldName(QStringLiteral("NumDem"));
  ENumDem->setFixedWidth(140);
  EDateDem = NewBilDate(doc, "EDateDem", "DateDem");
  ePMonth = NewBilEdit(doc, "ePMonth", "PMonth", 40);
  ePYear = NewBilEdit(doc, "ePYear", "PYear", 60);
  EPlace = NewBilRef(doc, "EPlace", "Place", kPlaceRef);
  g->addWidget(Label(QStringLiteral("Договор"), doc), 1, 0);
  g->addWidget(BilControlRow(doc, {ENumDem, Label(QStringLiteral("от"), doc), EDateDem, Label(QStringLiteral("За месяц"), doc), ePMonth,
                                   Label(QStringLiteral("год"), doc), ePYear, Label(QStringLiteral("Место"), doc), EPlace}),
               1, 1);
  // Each call fills two member pointers, which the sides table below copies by value. The calls
  // must therefore come before the table is built.
  MakeSide(doc, "ESprPay", "ECodePay", "SprPay", "CodePay", ESprPay, ECodePay);
  MakeSide(doc, "ESprDst", "ECodeDst", "SprDst", "CodeDst", ESprDst, ECodeDst);
  MakeSide(doc, "ESprRec", "ECodeRec", "SprRec", "CodeRec", ESprRec, ECodeRec);
  MakeSide(doc, "ESprSrc", "ECodeSrc", "SprSrc", "CodeSrc", ESprSrc, ECodeSrc);
  const std::pair<const char*, std::pair<TAmbFldCorRef*, TAmbFldRefLookup*>> sides[] = {
      {"Плательщик", {ESprPay, ECodePay}}, {"Грузополучатель", {ESprDst, ECodeDst}},
      {"Получатель", {ESprRec, ECodeRec}}, {"Грузоотправитель", {ESprSrc, ECodeSrc}}};
  int row = 2;
  for (const auto& [caption, side] : sides) {
    g->addWidget(Label(QString::fromUtf8(caption), doc), row, 0);
    g->addWidget(BilControlRow(doc, {side.first, side.second}), row++, 1);
  }
  EEmpCode = NewBilRef(doc, "EEmpCode", "EmpCode", kEmpRef);
  EFine = NewBilEdit(doc, "EFine", "Fine", 60);
  EDateFine = NewBilDate(doc, "EDateFine", "DateFine");
  EPacket = NewBilEdit(doc, "EPacket", "packet", 90);
  g->addWidget(Label(QStringLiteral("Инспектор"), doc), row, 0);
  g->addWidget(BilControlRow(doc, {EEmpCode, Label(QStringLiteral("Пеня (%)"), doc), EFine, Label(QStringLiteral("с"), doc), EDateFine,
                                   Label(QStringLiteral("Пакет"), doc), EPacket}),
               row++, 1);
  EComm = NewBilEdit(doc, "EComm", "Comm");
  g->addWidget(Label(QStringLiteral("Комментарий"), doc), row, 0);
  g->addWidget(EComm, row++, 1);
  AddControl(doc, 0);

  // ---- the line ----
  auto* box = new QGroupBox(QStringLiteral("Содержание"), this);
  PDop = box;
  PDop->setObjectName(QStringLiteral("PDop"));
  auto* l = new QGridLayout(box);
  EBlcCodeType = NewBilRef(box, "EBlcCodeType", "BlcCodeType", kBillKindRef);
  ELsnCodeNom = NewBilRef(box, "ELsnCodeNom", "LsnCodeNom", kNomRef);
  ELsnQuantity = NewBilEdit(box, "ELsnQuantity", "LsnQuantity", 80);
  ELsnCost = NewBilEdit(box, "ELsnCost", "LsnCost", 100);
  ELsnSumAll = NewBilEdit(box, "ELsnSumAll", "LsnSumAll", 110);
  ELstCodeTax = NewBilRef(box, "ELstCodeTax", "LstCodeTax", kTaxRef);
  ELstOperation = NewBilEdit(box, "ELstOperation", "LstOperation", 30);
  ELstArgument = NewBilEdit(box, "ELstArgument", "LstArgument", 70);
  ELstSumAll = NewBilEdit(box, "ELstSumAll", "LstSumAll", 110);
  EBilSumAll = NewBilEdit(box, "EBilSumAll", "BilSumAll", 110);
  // These values are results: operation and argument come from the Tax table, and both sums are
  // calculated. The clerk changes them through the tax choice, quantity, price or line sum.
  for (TFldEdit* e : {ELstOperation, ELstArgument, ELstSumAll, EBilSumAll}) e->setReadOnly(true);
  l->addWidget(Label(QStringLiteral("Блок"), box), 0, 0);
  l->addWidget(EBlcCodeType, 0, 1, 1, 3);
  l->addWidget(Label(QStringLiteral("Номенклатура"), box), 1, 0);
  l->addWidget(ELsnCodeNom, 1, 1, 1, 3);
  l->addWidget(Label(QStringLiteral("Кол-во"), box), 2, 0);
  l->addWidget(BilControlRow(box, {ELsnQuantity, Label(QStringLiteral("Цена"), box), ELsnCost, Label(QStringLiteral("Сумма"), box), ELsnSumAll}), 2, 1,
               1, 3);
  l->addWidget(Label(QStringLiteral("Налог"), box), 3, 0);
  l->addWidget(BilControlRow(box, {ELstCodeTax, ELstOperation, ELstArgument, Label(QStringLiteral("Сумма"), box), ELstSumAll}), 3, 1, 1, 3);
  l->addWidget(Label(QStringLiteral("Итого"), box), 4, 0);
  l->addWidget(BilControlRow(box, {EBilSumAll}), 4, 1, 1, 3);
  AddControl(PDop, 0);

  // ---- handlers ----
  ENumReg->OnButtonClick = [this](QObject*) { ENumRegCheck(); };
  ENumTrb->OnButtonClick = [this](QObject*) { ENumTrbCheck(); };
  // The two date handlers work as a pair: the first keeps the old date before the field is
  // overwritten, the second compares it with the new one.
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegEnter(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegExit(); };
  ENumDem->OnCheck = [this](QObject*, bool Select) { return ENumDemCheck(Select); };
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodePayUpdateRecord(); };
  ECodeRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeRecUpdateRecord(); };
  ELsnCodeNom->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ELsnCodeNomUpdateRecord(); };
  ELstCodeTax->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ELstCodeTaxUpdateRecord(); };
  // Quantity, price and sum share one handler, because a change in any of them can alter the other
  // results. BillLineSum decides which value is derived.
  for (TFldEdit* e : {ELsnQuantity, ELsnCost, ELsnSumAll}) e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { LsnExit(); };
  resize(820, 520);
}

TFormBilMin::~TFormBilMin() = default;

// Reads from the bill, while DopInt reads from the contents record. A missing record or field
// counts as 0, which the callers treat as "not chosen".
int TFormBilMin::Int(const char* Field) const {
  const TFldRec* f = F(Record, Field);
  return f ? f->GetAsInteger() : 0;
}

int TFormBilMin::DopInt(const char* Field) const {
  const TFldRec* f = F(FDop.get(), Field);
  return f ? f->GetAsInteger() : 0;
}

// Refreshes the plain edits of the panel. The three lookups are left out, so code that changes
// BlcCodeType, LsnCodeNom or LstCodeTax has to refresh those itself, as SetPlace does.
void TFormBilMin::ShowDop() {
  for (TAmbEditCustom* e : std::initializer_list<TAmbEditCustom*>{ELsnQuantity, ELsnCost, ELsnSumAll, ELstOperation, ELstArgument, ELstSumAll, EBilSumAll})
    e->ShowFieldValue();
}

// Puts the defaults of the billing place into FDop and recalculates. An unknown place is still
// remembered in FPlace, but the block, line and tax choices stay as they were. The quantity starts
// at 1, so a price found by TakePrice becomes the line sum at once.
void TFormBilMin::SetPlace(const QString& PlaceId) {
  FPlace = PlaceId;
  if (TBilPlace* p = PlaceList().FindPlace(PlaceId)) {
    SetInt(FDop.get(), "BlcCodeType", p->BlcType());
    SetInt(FDop.get(), "LsnCodeNom", p->LsnType());
    F(FDop.get(), "LsnQuantity")->SetAsFloat(1);
    SetInt(FDop.get(), "LstCodeTax", p->LstType());
  }
  TakePrice();
  TakeTaxParams();
  CalcLineSum();
  CalcTaxSum();
  CalcTotal();
  for (TAmbFldRefLookup* e : {EBlcCodeType, ELsnCodeNom, ELstCodeTax}) e->ShowFieldValue();
}

int TFormBilMin::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A new bill is written with its contents at the save, never on opening.
  if (RequestedMode == actAdd && WritesRecord && !NoModeCheck) return actAdd;
  // Other requests, and a new bill that this window does not write or whose mode check is switched
  // off, get the mode the base class decides on.
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

// Refuses the panel and everything inside it, since those fields are in FDop and not in the bill;
// BindControls binds them separately. The panel is compared by itself because isAncestorOf does
// not count a widget as its own ancestor. For other controls Accept keeps the value it came with.
void TFormBilMin::AcceptFieldControl(QWidget* Control, bool& Accept) {
  if (Control == PDop || PDop->isAncestorOf(Control)) Accept = false;
}

void TFormBilMin::BindControls() {
  TChildFormAvto::BindControls();
  // The panel gets its own record after the base class has bound the form. The calculations
  // follow, so they show their results in controls that already have their record.
  BindControlsToRecord(PDop, FDop.get());
  TakePrice();
  TakeTaxParams();
  CalcLineSum();
  CalcTaxSum();
  CalcTotal();
}

// ---- the line's arithmetic ----

void TFormBilMin::TakePrice() {
  // A price already present is kept, so reopening or recalculating does not replace one typed by
  // the clerk or taken from a contract. To force a new lookup the caller must first set LsnCost to
  // zero.
  const int nom = DopInt("LsnCodeNom");
  if (nom == 0 || Money(FDop.get(), "LsnCost") != Currency()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT cost FROM Nomenclature WHERE keynom=") + SqlIntLiteral(nom)});
  if (!q.Eof() && !q.Fields(0)->IsNull()) SetMoney(FDop.get(), "LsnCost", q.Fields(0)->AsCurrency());
  q.Close();
  ELsnCost->ShowFieldValue();
}

void TFormBilMin::TakeTaxParams() {
  const int tax = DopInt("LstCodeTax");
  // Leaves the previous operation and argument in FDop when the tax is cleared. They do no harm to
  // the sums because CalcTaxSum looks at the tax code first.
  if (tax == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Operation,Argument FROM Tax WHERE keytax=") + SqlIntLiteral(tax)});
  if (!q.Eof()) {
    F(FDop.get(), "LstOperation")->SetAsString(q.Fields(0)->AsString());
    F(FDop.get(), "LstArgument")->SetAsFloat(q.Fields(1)->IsNull() ? 0.0 : q.Fields(1)->AsFloat());
  }
  q.Close();
  ShowDop();
}

void TFormBilMin::CalcLineSum() {
  // A local copy is needed because BillLineSum may change the price through its reference. Both
  // values are written back: a sum of 100 for quantity 4 stores price 25, and a later change of
  // quantity to 5 then gives 125, as the price is now known.
  Currency cost = Money(FDop.get(), "LsnCost");
  const Currency sum = BillLineSum(Real(FDop.get(), "LsnQuantity"), cost, Money(FDop.get(), "LsnSumAll"));
  SetMoney(FDop.get(), "LsnCost", cost);
  SetMoney(FDop.get(), "LsnSumAll", sum);
  ShowDop();
}

void TFormBilMin::CalcTaxSum() {
  const TFldRec* op = F(FDop.get(), "LstOperation");
  // The test for tax code 0 cannot be dropped. With no operation BillTaxSum returns the whole sum,
  // so a line of 500 without tax would show 500 as tax and 1000 as total.
  SetMoney(FDop.get(), "LstSumAll",
           DopInt("LstCodeTax") == 0 ? Currency()
                                     : BillTaxSum(op ? op->GetAsString().trimmed() : QString(), Real(FDop.get(), "LstArgument"),
                                                  Money(FDop.get(), "LsnSumAll")));
  ShowDop();
}

void TFormBilMin::CalcTotal() {
  // Must run after both sums are up to date. A line sum of 500 and a tax of 100 give 600; the
  // total is shown in the panel and is not copied into the bill here.
  SetMoney(FDop.get(), "BilSumAll", Money(FDop.get(), "LsnSumAll") + Money(FDop.get(), "LstSumAll"));
  ShowDop();
}

void TFormBilMin::ELsnCodeNomUpdateRecord() {
  // Clears the old item's price, otherwise TakePrice would see a price and leave it. If the new
  // item has none, the line sum stays and CalcLineSum derives the price from it.
  SetMoney(FDop.get(), "LsnCost", Currency());
  TakePrice();
  CalcLineSum();
  CalcTaxSum();
  CalcTotal();
}

void TFormBilMin::ELstCodeTaxUpdateRecord() {
  TakeTaxParams();
  CalcTaxSum();
  CalcTotal();
}

// Price and tax parameters are not looked up again here, so what the clerk has just typed is used
// as it stands.
void TFormBilMin::LsnExit() {
  CalcLineSum();
  CalcTaxSum();
  CalcTotal();
}

void TFormBilMin::LstExit() {
  CalcTaxSum();
  CalcTotal();
}

// ---- header ----

void TFormBilMin::ENumRegCheck() {
  if (!Record) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Proposes the highest number for the bill's direction plus one, so 41 gives 42. The bill's own
  // key goes into the search too. The value is put in the record and shown, and replaces a number
  // typed before.
  F(Record, "NumReg")->SetAsString(QString::number(BillGetMaxRegNum(&q, Int("FlgDir"), Int("keybill")) + 1));
  ENumReg->ShowFieldValue();
}

void TFormBilMin::ENumTrbCheck() {
  if (!Record) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  F(Record, "NumTrb")->SetAsString(QString::number(BillGetMaxTrbNum(&q, Int("FlgDir"), Int("keybill")) + 1));
  ENumTrb->ShowFieldValue();
}

void TFormBilMin::EDateRegEnter() {
  const TFldRec* f = F(Record, "DateReg");
  FOldDateReg = f ? f->GetAsDateTime() : TDateTime();
}

void TFormBilMin::EDateRegExit() {
  // The period moves with the date just for a bill being added or copied; changing the date of an
  // existing bill leaves its period alone.
  if (!Record || !ModeIn(Mode, {actAdd, actCopy})) return;
  int month = Int("PMonth"), year = Int("PYear");
  // Month and year go in as the current period and come back changed on true. With the old date in
  // March and period 3, a new date in April gives 4, while a period of 2 set by the clerk stays.
  if (!PeriodFollowsDate(FOldDateReg, F(Record, "DateReg")->GetAsDateTime(), month, year)) return;
  SetInt(Record, "PMonth", month);
  SetInt(Record, "PYear", year);
  ePMonth->ShowFieldValue();
  ePYear->ShowFieldValue();
}

bool TFormBilMin::ENumDemCheck(bool Select) {
  // Without a selection request the typed number is accepted as it is, and the contract key and
  // the other fields stay unchanged.
  if (!Select || !Record) return true;
  int key = Int("KeyCnt");
  // Read before the record is filled: code 0 opens the choice to every payer, and the same value
  // later decides whether the payer is taken from the contract.
  const int payCode = Int("CodePay");
  // An unset hook counts as a failed choice. On success key holds the chosen contract; Record is
  // not touched until the contract row has been found, so a refusal leaves the bill as it was.
  if (!SelectAgreementHook || !SelectAgreementHook(key, F(Record, "NumDem")->GetAsString(), Int("SprPay"), payCode)) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT AgrKey,AgrNum,BegDate,COALESCE(ErrFine,0),COALESCE(InspectCode,0),COALESCE(CorSpr,0),COALESCE(CorCode,0)"),
                 QStringLiteral("FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(key)});
  if (q.Eof()) {
    q.Close();
    return false;
  }
  SetInt(Record, "KeyCnt", q.Fields(0)->AsInteger());
  F(Record, "NumDem")->SetAsString(q.Fields(1)->AsString());
  F(Record, "DateDem")->SetAsDateTime(q.Fields(2)->AsDateTime());
  // The contract's ErrFine value becomes the line price, replacing any earlier one. When it is 0,
  // CalcLineSum below keeps the line sum and derives the price from it.
  SetMoney(FDop.get(), "LsnCost", q.Fields(3)->AsCurrency());
  SetInt(Record, "EmpCode", q.Fields(4)->AsInteger());
  // Fills payer and consignee just when no payer was chosen before. Reference and code are set for
  // both, because a code is looked up in its own reference.
  if (payCode == 0) {
    for (const char* f : {"SprPay", "SprDst"}) SetInt(Record, f, q.Fields(5)->AsInteger());
    for (const char* f : {"CodePay", "CodeDst"}) SetInt(Record, f, q.Fields(6)->AsInteger());
    for (TAmbFldCorRef* e : {ESprPay, ESprDst}) e->ShowFieldValue();
    for (TAmbFldRefLookup* e : {ECodePay, ECodeDst}) e->ShowFieldValue();
  }
  q.Close();
  ENumDem->ShowFieldValue();
  EDateDem->ShowFieldValue();
  EEmpCode->ShowFieldValue();
  CalcLineSum();
  CalcTaxSum();
  CalcTotal();
  return true;
}

void TFormBilMin::ECodePayUpdateRecord() {
  // The payer is copied to the consignee only while both use the same reference, as one code names
  // different entries in different references. With both on 1, payer 57 makes the consignee 57;
  // with the consignee on 2 its code stays.
  if (!Record || Int("SprDst") != Int("SprPay")) return;
  SetInt(Record, "CodeDst", Int("CodePay"));
  ECodeDst->ShowFieldValue();
}

void TFormBilMin::ECodeRecUpdateRecord() {
  if (!Record || Int("SprSrc") != Int("SprRec")) return;
  SetInt(Record, "CodeSrc", Int("CodeRec"));
  ECodeSrc->ShowFieldValue();
}

// ---- saving ----

bool TFormBilMin::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (Record && ModeIn(Mode, {actAdd, actChange, actCopy})) {
    // For a new bill SumPrc is the line sum without tax. It must be set before PenaltyFlag below,
    // which reads it; in the other modes the stored SumPrc is used.
    if (Mode == actAdd) SetMoney(Record, "SumPrc", Money(FDop.get(), "LsnSumAll"));
    const TFldRec* date = F(Record, "DateFine");
    SetInt(Record, "FlgFine",
           PenaltyFlag(Real(Record, "Fine"), date ? date->GetAsDateTime() : TDateTime(), Money(Record, "SumStr"), Money(Record, "SumPrc")));
  }
  return true;
}

bool TFormBilMin::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  // Both dates are tested in screen order, and the focus goes to the first one that fails.
  for (const auto& [field, edit] : {std::pair<const char*, QWidget*>{"DateReg", EDateReg}, {"DateTrb", EDateTrb}}) {
    const TFldRec* f = F(Record, field);
    if (f && DateOutsideCurrentYear(f->GetAsDateTime())) {
      edit->setFocus();
      return false;
    }
  }
  TAmbIniFile* ini = SettingsStore();
  // A year of 0, or no settings store, switches this check off. With CurrYear 2024, a bill for
  // period year 2023 is refused even if its dates passed the check above.
  const int year = ini ? ini->ReadInteger(kSetlYearSection, QStringLiteral("CurrYear"), 0) : 0;
  if (year != 0 && year != Int("PYear")) {
    ShowMessage(QStringLiteral("Дата не соответствует текущему году."));
    ePYear->setFocus();
    return false;
  }
  return true;
}

// Writes bill, block, line and tax in that order, since each needs the key of the one it belongs
// to. Returns false after showing an error, and lets EAbort through to the caller; in both cases
// the transaction is rolled back first. Every record is opened with the bill's database name, so
// that its insert belongs to the same transaction.
bool TFormBilMin::InsertWithContents(TTableRec* Bill) {
  const QString db = Bill->DatabaseName();
  TFldRec* keyField = F(Bill, "keybill");
  // Kept because the insert gives the bill a key, which would be left pointing at no row after a
  // rollback.
  const Variant oldKey = keyField ? keyField->Value() : Variant();
  TAmbQuery q;
  q.SetDatabaseName(db);
  try {
    RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
    if (!Bill->InsertRaising()) throw EAmbError(QStringLiteral("Требование не записано."));
    // The key is read through Record and not through Bill, so the bill passed in has to be the
    // form's own record.
    const int key = Int("keybill");
    const int blcType = DopInt("BlcCodeType"), nom = DopInt("LsnCodeNom"), tax = DopInt("LstCodeTax");
    // Line and tax both carry the block's key, so they can exist only under a block. With block
    // type 0 the bill is written alone.
    if (blcType != 0) {
      const Currency sum = Money(FDop.get(), "LsnSumAll");
      FBlc = std::make_unique<TBlcRec>(db);
      SetInt(FBlc.get(), "KeyBill", key);
      SetInt(FBlc.get(), "CodeType", blcType);
      RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM reference WHERE code=") + SqlIntLiteral(blcType)});
      // The block stores its own copy of the type's name; a type without a row in reference gets
      // an empty name.
      F(FBlc.get(), "Name")->SetAsString(q.Eof() ? QString() : q.Fields(0)->AsString().trimmed());
      q.Close();
      SetMoney(FBlc.get(), "SumBase", sum);
      SetMoney(FBlc.get(), "SumAll", sum);
      if (!FBlc->InsertRaising()) throw EAmbError(QStringLiteral("Блок требования не записан."));
      const int blc = F(FBlc.get(), "keyblc")->GetAsInteger();
      if (nom != 0) {
        FLsn = std::make_unique<TLsnRec>(db);
        SetInt(FLsn.get(), "KeyBill", key);
        SetInt(FLsn.get(), "KeyBlc", blc);
        SetInt(FLsn.get(), "codenom", nom);
        F(FLsn.get(), "quantity")->SetAsFloat(Real(FDop.get(), "LsnQuantity"));
        SetMoney(FLsn.get(), "Cost", Money(FDop.get(), "LsnCost"));
        SetMoney(FLsn.get(), "SumAll", sum);
        if (!FLsn->InsertRaising()) throw EAmbError(QStringLiteral("Строка требования не записана."));
      }
      if (tax != 0) {
        FLst = std::make_unique<TLstRec>(db);
        SetInt(FLst.get(), "KeyBill", key);
        SetInt(FLst.get(), "KeyBlc", blc);
        SetInt(FLst.get(), "codetax", tax);
        F(FLst.get(), "Operation")->SetAsString(F(FDop.get(), "LstOperation")->GetAsString());
        F(FLst.get(), "Argument")->SetAsFloat(Real(FDop.get(), "LstArgument"));
        // The bill recalculation sums the lines as stored: the tax line carries the sum shown.
        SetMoney(FLst.get(), "SumAll", Money(FDop.get(), "LstSumAll"));
        if (!FLst->InsertRaising()) throw EAmbError(QStringLiteral("Налог требования не записан."));
      }
      // Runs before the commit, so the recalculated bill and its contents become visible together.
      // A block with neither line nor tax is left with the sums set above.
      if (nom != 0 || tax != 0) RecalcBill(&q, key);
    }
    RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
  } catch (const EAbort&) {
    RollbackAfterFailure(q, keyField, oldKey);
    throw;
  } catch (const std::exception& e) {
    RollbackAfterFailure(q, keyField, oldKey);
    ShowQueryError(e);
    return false;
  }
  return true;
}

// Closes the query first, as it may still hold an open result. A failing ROLLBACK is swallowed so
// that the error which led here is the one reported and the key is restored in any case.
void TFormBilMin::RollbackAfterFailure(TAmbQuery& Q, TFldRec* KeyField, const Variant& OldKey) {
  Q.Close();
  try {
    RunQueryLines(&Q, false, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
  // Nothing of the try is stored: the next save inserts the bill afresh.
  if (KeyField) KeyField->SetValue(OldKey);
}

bool TFormBilMin::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* bill = dynamic_cast<TTableRec*>(Rec);
  // Handles just a new bill that this window writes itself and that is a table record. Changes and
  // copies go to the base class, and the contents in FDop are not written for them.
  if (SaveMode != actAdd || !bill || !WritesRecord) return TChildFormAvto::SaveRecord(SaveMode, Rec);
  if (!InsertWithContents(bill)) return false;
  // The bill now exists, so the result is a record open for change. This is reached only after the
  // commit; a failed insert leaves ResultMode alone.
  ResultMode = actChange;
  UnlockRecord(Rec);
  return true;
}

void TFormBilMin::AfterSave(int SaveMode, TFldsRec* Rec) {
  // Remembers the dates of the bill just entered, judged by the mode of the window and not by
  // SaveMode. Changing an existing bill does not disturb them.
  if (ModeIn(Mode, {actAdd, actCopy})) {
    if (const TFldRec* f = F(Rec, "DateReg")) LastBillDateReg = f->GetAsDateTime();
    if (const TFldRec* f = F(Rec, "DateTrb")) LastBillDateTrb = f->GetAsDateTime();
  }
  TChildFormAvto::AfterSave(SaveMode, Rec);
}
