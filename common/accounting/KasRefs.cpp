/*
 * Edits a reference row together with its links to operation templates, which are stored apart
 * from the row's fields. BindControls fills the template lookups through ReadLinks; SaveRecord
 * saves the row first and then runs the statements gathered by WriteLinks, as the links are keyed
 * by the row. The derived window for purposes leaves out the code and budget controls and adds a
 * second set of links. While a window with a budget control is in use, the template budget held
 * outside it follows the record, and the destructor puts the earlier value back.
 */
#include "KasRefs.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CheckUniq.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TemplateLinks.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// A missing record or field reads as 0, which the budget code here treats as no budget.
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// An empty lookup gives 0, the value WriteLinks passes on when no template is chosen.
int KeyOf(const TAmbFldRefLookup* Edit) {
  const Variant k = Edit->GetKeyValue();
  return k.IsNull() || k.IsEmpty() ? 0 : k.ToInt();
}

// The lookup gets no field name: its value comes from ReadLinks and leaves through WriteLinks, not
// through the record. The label is named after it, so EOperIn gets EOperInName.
TAmbFldRefLookup* TemplateLookup(const char* Name, QWidget* Parent) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setFixedWidth(100);
  auto* label = new TAmbLabel(Parent);
  label->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  label->SetBevelInner(bvLowered);
  label->setMinimumWidth(220);
  e->SetDisplayControl(label);
  if (THboRefClass* ref = BuhHboRef()) e->SetupForRef(ref, e->width(), nullptr, true, 4);
  return e;
}

}  // namespace

// ==== the edit windows ====

TFormCBCOper::TFormCBCOper(QWidget* Parent) : TFormCBCOper(Parent, true) {}

TFormCBCOper::TFormCBCOper(QWidget* Parent, bool WithCodes) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormCBCOper"));
  DesignCaption = QStringLiteral("Операции по КБК");
  setWindowTitle(DesignCaption);
  POper = new QWidget(this);
  POper->setObjectName(QStringLiteral("POper"));
  auto* g = new QGridLayout(POper);
  EOperIn = TemplateLookup("EOperIn", POper);
  EOperOut = TemplateLookup("EOperOut", POper);
  g->addWidget(new QLabel(QStringLiteral("Шаблон приходного ордера"), POper), 0, 0);
  g->addWidget(EOperIn, 0, 1);
  g->addWidget(EOperIn->DisplayControl(), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Шаблон расходного ордера"), POper), 1, 0);
  g->addWidget(EOperOut, 1, 1);
  g->addWidget(EOperOut->DisplayControl(), 1, 2);
  // Without codes these three controls stay null, so other methods must test the pointers before
  // using them, and grid rows from 2 on stay free for the derived window.
  if (WithCodes) {
    ECBC = new TFldEdit(POper);
    ECBC->setObjectName(QStringLiteral("ECBC"));
    ECBC->SetFieldName(QStringLiteral("CBC"));
    ECBC->setFixedWidth(200);
    ECBC->SetButtonEditStyle(AmbBESCustom);
    ECBC->SetButtonImage(32);
    ECBC->OnButtonClick = [this](QObject*) { ECBCButtonClick(); };
    ECOSGU = new TAmbFldRefLookup(POper);
    ECOSGU->setObjectName(QStringLiteral("ECOSGU"));
    ECOSGU->SetFieldName(QStringLiteral("COSGU"));
    ECOSGU->setFixedWidth(100);
    EBudCode = new TAmbFldRefLookup(POper);
    EBudCode->setObjectName(QStringLiteral("EBudCode"));
    EBudCode->SetFieldName(QStringLiteral("BudCode"));
    EBudCode->setFixedWidth(100);
    auto* budName = new TAmbLabel(POper);
    budName->setObjectName(QStringLiteral("EBudCodeName"));
    budName->SetBevelInner(bvLowered);
    EBudCode->SetDisplayControl(budName);
    g->addWidget(new QLabel(QStringLiteral("КБК"), POper), 2, 0);
    g->addWidget(ECBC, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("КОСГУ"), POper), 3, 0);
    g->addWidget(ECOSGU, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Бюджет"), POper), 4, 0);
    g->addWidget(EBudCode, 4, 1);
    g->addWidget(budName, 4, 2);
    if (TCOSGURef* ref = BuhCosguRef()) ECOSGU->SetupForRef(ref, ECOSGU->width(), nullptr, true, 4);
    if (TBudgetRef* ref = BudgetRef()) EBudCode->SetupForRef(ref, EBudCode->width(), nullptr, true, 4);
    EBudCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EBudCodeUpdateRecord(); };
  }
  g->setColumnStretch(2, 1);
  AddControl(POper, 1);
}

TFormCBCOper::~TFormCBCOper() {
  // Restores only what showEvent kept; a window that was never shown, or has no budget control,
  // leaves the template budget alone.
  if (FBudgetKept) SetTemplateBudget(FKeptTemplateBudget);
}

QString TFormCBCOper::LinkTable() const { return Ref() ? Ref()->GetTableName() : QStringLiteral("KassCBCOper"); }

int TFormCBCOper::RowKey() const {
  // GetRecord is not const, hence the cast; the record is only read. A result of 0 means there is
  // no row to hang links on, and both ReadLinks and SaveRecord then skip the database.
  TFldsRec* rec = const_cast<TFormCBCOper*>(this)->GetRecord();
  const QString key = Ref() ? Ref()->FieldName(RefRoleCode) : QStringLiteral("Id");
  const TFldRec* f = rec ? rec->FindField(key) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

void TFormCBCOper::showEvent(QShowEvent* Event) {
  // The flag limits this to the first show. With an outside budget of 3 and a record budget of 7,
  // the first show keeps 3 and sets 7; keeping again on a second show would store 7, and the
  // destructor could no longer bring back 3.
  if (!FBudgetKept && EBudCode) {
    FKeptTemplateBudget = TemplateBudget();
    FBudgetKept = true;
    SetTemplateBudget(IntOf(GetRecord(), "BudCode"));
  }
  TFormRef::showEvent(Event);
}

void TFormCBCOper::EBudCodeUpdateRecord() {
  // Before the first show the outside value is not kept yet, so a change of the field must not
  // overwrite it.
  if (FBudgetKept) SetTemplateBudget(IntOf(GetRecord(), "BudCode"));
}

void TFormCBCOper::ECBCButtonClick() { SelectCbcForEdit(ECBC, false); }

void TFormCBCOper::BindControls() {
  TFormRef::BindControls();
  if (ECBC) ECBC->Required = true;
  if (ECOSGU) ECOSGU->Required = true;
  // The call is virtual, so the derived window fills its VAT lookup here too.
  ReadLinks();
}

void TFormCBCOper::ReadLinks() {
  int in = 0, out = 0;
  // With no key the two zeros stand, which resets both lookups.
  if (RowKey() != 0 && Ref()) ReadRefTemplateLinks(Ref()->GetQuery(), LinkTable(), RowKey(), in, out, 0);
  EOperIn->SetKeyValue(Variant(in));
  EOperOut->SetKeyValue(Variant(out));
}

bool TFormCBCOper::ValidateRecord() {
  if (!TFormRef::ValidateRecord()) return false;
  // The pair matters only when the row is to be written, so other modes pass, as does a record
  // that is not a TTableRec and cannot be checked.
  if (!ModeIn(Mode, {actAdd, actChange, actCopy})) return true;
  auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  if (!rec) return true;
  // The budget counts too: a pair may be kept once per budget, no budget counting as 0.
  const TFldRec* bud = rec->FindField(QStringLiteral("BudCode"));
  // COALESCE is needed because in SQL a null never equals 0. For budget 5 the condition reads
  // COALESCE(BudCode,0)=5, so the same pair under budget 6 does not clash, while rows with null
  // and with 0 do clash with each other.
  const QString budget = QStringLiteral("COALESCE(BudCode,0)=") + SqlIntLiteral(bud && !bud->IsNull() ? bud->GetAsInteger() : 0);
  if (!TCheckUniq::IsUnique(rec, rec->PrimaryFields(), QStringLiteral("CBC;COSGU"), budget)) {
    ShowMessage(QStringLiteral("Данная комбинация КБК и КОСГУ уже используется"));
    if (eShifr && eShifr->isVisible()) eShifr->setFocus();
    else if (ECBC) ECBC->setFocus();
    return false;
  }
  return true;
}

void TFormCBCOper::WriteLinks(int SaveMode, QStringList& Sql) {
  // The last argument keeps this pair of links apart from the VAT link, which the derived window
  // writes under 1.
  SaveRefTemplateLinksSql(Sql, SaveMode, LinkTable(), RowKey(), KeyOf(EOperIn), KeyOf(EOperOut), 0);
}

bool TFormCBCOper::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The row goes first so that RowKey gives the key it was saved under; if that save fails, the
  // links stay untouched.
  if (!TFormRef::SaveRecord(SaveMode, Rec)) return false;
  if (!Ref() || RowKey() == 0) return true;
  QStringList sql;
  // Modes other than delete and change count as adding, so a copied row gets its own set of links.
  WriteLinks(SaveMode == actDelete ? actDelete : SaveMode == actChange ? actChange : actAdd, sql);
  RunQueryLines(Ref()->GetQuery(), false, sql);
  return true;
}

TFormKasType::TFormKasType(QWidget* Parent) : TFormCBCOper(Parent, false) {
  setObjectName(QStringLiteral("FormKasType"));
  DesignCaption = QStringLiteral("Целевое назначение");
  setWindowTitle(DesignCaption);
  PNds = new QWidget(POper);
  PNds->setObjectName(QStringLiteral("PNds"));
  auto* g = new QGridLayout(PNds);
  g->setContentsMargins(0, 0, 0, 0);
  eOperInNDS = TemplateLookup("eOperInNDS", PNds);
  eOperOutNDS = TemplateLookup("eOperOutNDS", PNds);
  ePrcInNDS = new TFldEdit(PNds);
  ePrcInNDS->setObjectName(QStringLiteral("ePrcInNDS"));
  ePrcOutNDS = new TFldEdit(PNds);
  ePrcOutNDS->setObjectName(QStringLiteral("ePrcOutNDS"));
  g->addWidget(new QLabel(QStringLiteral("Шаблон НДС приходного ордера"), PNds), 0, 0);
  g->addWidget(eOperInNDS, 0, 1);
  g->addWidget(eOperInNDS->DisplayControl(), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Шаблон НДС расходного ордера"), PNds), 1, 0);
  g->addWidget(eOperOutNDS, 1, 1);
  g->addWidget(eOperOutNDS->DisplayControl(), 1, 2);
  g->addWidget(new QLabel(QStringLiteral("%НДС приходного ордера"), PNds), 2, 0);
  g->addWidget(ePrcInNDS, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("%НДС расходного ордера"), PNds), 3, 0);
  g->addWidget(ePrcOutNDS, 3, 1);
  // Row 2 is free because the base was built without codes. The cast relies on the base
  // constructor having given POper a grid layout.
  static_cast<QGridLayout*>(POper->layout())->addWidget(PNds, 2, 0, 1, 3);
  // The VAT controls stay hidden with their panel; the incoming VAT template still travels.
  PNds->hide();
}

// Skips the uniqueness test of the base window, since a purpose has no CBC and COSGU pair to
// compare.
bool TFormKasType::ValidateRecord() { return TFormRef::ValidateRecord(); }

void TFormKasType::ReadLinks() {
  TFormCBCOper::ReadLinks();
  int in = 0, out = 0;
  if (RowKey() != 0 && Ref()) ReadRefTemplateLinks(Ref()->GetQuery(), LinkTable(), RowKey(), in, out, 1);
  // The lookup is filled although its panel is hidden, because WriteLinks takes the value back
  // from it; left empty, a save would write 0 in place of the stored link.
  eOperInNDS->SetKeyValue(Variant(in));
}

void TFormKasType::WriteLinks(int SaveMode, QStringList& Sql) {
  TFormCBCOper::WriteLinks(SaveMode, Sql);
  SaveRefTemplateLinksSql(Sql, SaveMode, LinkTable(), RowKey(), KeyOf(eOperInNDS), 0, 1);
}
