/*
 * Runs the window of one bill for payment: its header fields, a page with its contents and a page
 * with the invoices made from it. Field handlers copy values between the shipper and payee and
 * between the consignee and payer, then redraw the dependent controls. A new bill is stored
 * together with its first block, which takes the bill's type. The total is never computed here:
 * whenever the contents change, RefreshSum has the database recompute it and shows the result. The
 * contents list borrows this window's block record, so both work on the same object.
 */
#include "FormBfp.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilFormControls.h"
#include "CopyBill.h"
#include "BfpContent.h"
#include "BillKinds.h"
#include "Budget.h"
#include "CustomRef.h"
#include "FieldControls.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"
#include "FldRec.h"
#include "GridBilTTT.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "TableRec.h"
#include "SmBillGen.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// A Width of 0 leaves the width to the layout, as the names and the note need in order to stretch.
TFldEdit* Edit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width > 0) e->setFixedWidth(Width);
  return e;
}

// Places nothing in the layout. The caller adds the edit and then fetches the name label through
// DisplayControl().
TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Name, const char* Field, QLabel* Caption, TCustomRef* Ref) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(100);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(180);
  e->SetDisplayControl(name);
  if (Ref) e->SetupForRef(Ref, e->width(), Caption, true, 4);
  return e;
}

// A kind choice of legal entities and individuals with its code lookup bound to it.
void Side(QWidget* Parent, QGridLayout* G, int Row, const QString& Caption, const char* SprName, const char* SprField, const char* CodeName,
          const char* CodeField, TAmbFldCorRef*& Spr, TAmbFldRefLookup*& Code) {
  Spr = new TAmbFldCorRef(Parent);
  Spr->setObjectName(QLatin1String(SprName));
  Spr->SetRefNumbers({1, 2});
  Spr->SetFieldName(QLatin1String(SprField));
  Spr->setFixedWidth(150);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  // The code depends on the kind chosen beside it, so the lookup is tied both to that control and,
  // through SetFieldNameRef, to the record field that holds the kind.
  Code->RefControl = Spr;
  Code->SetFieldName(QLatin1String(CodeField));
  Code->SetFieldNameRef(QLatin1String(SprField));
  Code->setFixedWidth(110);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1String(CodeName) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(160);
  Code->SetDisplayControl(name);
  G->addWidget(new QLabel(Caption, Parent), Row, 0);
  G->addWidget(Spr, Row, 1);
  G->addWidget(Code, Row, 2);
  G->addWidget(name, Row, 3);
}

}  // namespace

TFormBfp::TFormBfp(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBfp"));
  DesignCaption = QStringLiteral("Счёт");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);

  ENumReg = Edit(top, "ENumReg", "NumReg", 110);
  ENumReg->Required = true;
  EDateReg = Edit(top, "EDateReg", "DateReg", 110);
  EDateReg->Required = true;
  EFlgDir = new QCheckBox(QStringLiteral("Входящий"), top);
  EFlgDir->setObjectName(QStringLiteral("EFlgDir"));
  // The direction is the journal's; the window never changes it.
  EFlgDir->setEnabled(false);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("Номер"), top));
  head->addWidget(ENumReg);
  head->addWidget(new QLabel(QStringLiteral("Дата"), top));
  head->addWidget(EDateReg);
  head->addWidget(EFlgDir);
  head->addStretch(1);
  g->addLayout(head, 0, 0, 1, 4);

  auto* lType = new QLabel(QStringLiteral("Тип"), top);
  ECodeType = Lookup(top, "ECodeType", "CodeType", lType, BillKindRef());
  ECodeType->Required = true;
  auto* lPlace = new QLabel(QStringLiteral("Раб.место"), top);
  EPlace = Lookup(top, "EPlace", "Place", lPlace, FindRefByNumber(9));
  EPlace->Required = true;
  g->addWidget(lType, 1, 0);
  g->addWidget(ECodeType, 1, 1);
  g->addWidget(ECodeType->DisplayControl(), 1, 2, 1, 2);
  g->addWidget(lPlace, 2, 0);
  g->addWidget(EPlace, 2, 1);
  g->addWidget(EPlace->DisplayControl(), 2, 2, 1, 2);

  Side(top, g, 3, QStringLiteral("Грузоотправитель"), "ESprSrc", "SprSrc", "ECodeSrc", "CodeSrc", ESprSrc, ECodeSrc);
  Side(top, g, 4, QStringLiteral("Получатель платежа"), "ESprRec", "SprRec", "ECodeRec", "CodeRec", ESprRec, ECodeRec);
  Side(top, g, 5, QStringLiteral("Грузополучатель"), "ESprDst", "SprDst", "ECodeDst", "CodeDst", ESprDst, ECodeDst);
  ENameDst = Edit(top, "ENameDst", "namedst", 0);
  g->addWidget(ENameDst, 6, 1, 1, 3);
  Side(top, g, 7, QStringLiteral("Плательщик"), "ESprPay", "SprPay", "ECodePay", "CodePay", ESprPay, ECodePay);
  ENamePay = Edit(top, "ENamePay", "namepay", 0);
  g->addWidget(ENamePay, 8, 1, 1, 3);
  // ENameDst and ENamePay are left out on purpose; CheckBeforeSave makes them required for the
  // duration of the check.
  for (TAmbFldRefLookup* e : {ECodeSrc, ECodeRec, ECodeDst, ECodePay}) e->Required = true;
  for (TAmbFldCorRef* e : {ESprSrc, ESprRec, ESprDst, ESprPay}) e->Required = true;

  eComm = Edit(top, "eComm", "comm", 0);
  g->addWidget(new QLabel(QStringLiteral("Примечание"), top), 9, 0);
  g->addWidget(eComm, 9, 1, 1, 3);

  ESrcFin = NewBilSrcFin(top);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  ESrcFin->SetChoiceList(srcFin);
  EBClasCode = Edit(top, "EBClasCode", "BClasCode", 160);
  EBClasCode->SetButtonEditStyle(AmbBESCustom);
  EBClasCode->SetButtonImage(32);
  EBClasCode->OnButtonClick = [this](QObject*) { EBClasCodeButtonClick(); };
  // A label bound to SumAll: the total comes from the database and cannot be typed.
  ESumAll = new TFldLabel(top);
  ESumAll->setObjectName(QStringLiteral("ESumAll"));
  ESumAll->SetFieldName(QStringLiteral("SumAll"));
  ESumAll->SetBevelInner(bvLowered);
  ESumAll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ESumAll->setMinimumWidth(120);
  auto* budget = new QHBoxLayout;
  budget->addWidget(new QLabel(QStringLiteral("Ист.фин."), top));
  budget->addWidget(ESrcFin);
  budget->addWidget(new QLabel(QStringLiteral("Код бюдж.класс."), top));
  budget->addWidget(EBClasCode);
  budget->addWidget(new QLabel(QStringLiteral("Сумма"), top));
  budget->addWidget(ESumAll);
  budget->addStretch(1);
  g->addLayout(budget, 10, 0, 1, 4);
  g->setColumnStretch(3, 1);
  AddControl(top, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  Pages->AddPage(QStringLiteral("Содержание"), QStringLiteral("PgContents"));
  Pages->AddPage(QStringLiteral("Сч.-фактуры"), QStringLiteral("PgInvoices"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  AutoOpenPages << PgContents;

  // Must exist before the contents page opens, as OpenPageForm hands its pointer to the list.
  FBlockRec = std::make_unique<TBfpBlcRec>();
  // Adapts a handler without arguments to the controls' callback. The handler is captured by
  // value, so it outlives this constructor.
  auto on = [](auto* Control, auto Handler) {
    Control->OnUpdateRecord = [Handler](QObject*, TFldsRec*, TFldRec*, const QString&) { Handler(); };
  };
  on(ECodeType, [this] { ECodeTypeUpdateRecord(); });
  // The payee follows the shipper.
  on(ESprSrc, [this] { SetInt("SprRec", Int("SprSrc")); ShowAll(); });
  on(ECodeSrc, [this] { SetInt("CodeRec", Int("CodeSrc")); ShowAll(); });
  // A new consignee kind makes the old name meaningless, so it is cleared. The payer takes over
  // the kind and loses its name as well.
  on(ESprDst, [this] {
    SetText("namedst", QString());
    SetInt("SprPay", Int("SprDst"));
    SetText("namepay", QString());
    ShowAll();
  });
  // The payer follows only while it is of the consignee's kind. With both of kind 1, choosing
  // consignee 40 makes the payer 40 with the same name; a payer of kind 2 is left alone.
  on(ECodeDst, [this] {
    SetText("namedst", ECodeDst->GetDisplayText());
    if (Int("SprPay") == Int("SprDst")) {
      SetInt("CodePay", Int("CodeDst"));
      SetText("namepay", Text("namedst"));
    }
    ShowAll();
  });
  on(ESprPay, [this] { SetText("namepay", QString()); ShowAll(); });
  on(ECodePay, [this] { SetText("namepay", ECodePay->GetDisplayText()); ShowAll(); });
  // A hand-typed consignee name is passed on only if the payer is the same party, in both kind and
  // code.
  on(ENameDst, [this] {
    if (Int("SprPay") == Int("SprDst") && Int("CodePay") == Int("CodeDst")) SetText("namepay", Text("namedst"));
    ShowAll();
  });
  resize(820, 640);
}

TFormBfp::~TFormBfp() = default;

// 0 means the bill has not been stored yet; ECodeTypeUpdateRecord relies on this.
int TFormBfp::Key() { return Int("keybill"); }

// The four accessors tolerate a window without a record and a record without the field: reading
// gives an empty string or 0, and writing does nothing.
QString TFormBfp::Text(const char* Field) {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsString() : QString();
}

int TFormBfp::Int(const char* Field) {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void TFormBfp::SetText(const char* Field, const QString& Value) {
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QLatin1String(Field)) : nullptr) f->SetAsString(Value);
}

void TFormBfp::SetInt(const char* Field, int Value) {
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QLatin1String(Field)) : nullptr) f->SetAsInteger(Value);
}

// Redraws the controls whose fields the handlers change behind their backs. Setting the record
// again makes them take the new values; a control missing here would go on showing the old one.
void TFormBfp::ShowAll() {
  for (QWidget* w : std::initializer_list<QWidget*>{ESprRec, ECodeRec, ESprPay, ECodePay, ENameDst, ENamePay})
    if (auto* c = dynamic_cast<IFldEditControl*>(w)) c->SetRecord(GetRecord());
}

// Null as long as the contents page has no list, so callers have to test the result.
TGridBfpList* TFormBfp::ContentsList() { return qobject_cast<TGridBfpList*>(GetPageForm(PgContents)); }

// Turns a delete into a view when invoices have been made from the bill. The mode is replaced
// before the base class sees it, so the window opens for viewing from the start.
void TFormBfp::SetModeAndRecord(int NewMode, TFldsRec* Rec) {
  if (NewMode == actDelete && Rec) {
    const TFldRec* key = Rec->FindField(QStringLiteral("keybill"));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    if (key && BillMadeFromSource(&q, QStringLiteral("bfpbill"), key->GetAsInteger(), 0)) {
      ShowMessage(QStringLiteral("Есть счет-фактуры,созданные по счету\r\nУдаление невозможно."));
      NewMode = actView;
    }
  }
  TChildFormAvto::SetModeAndRecord(NewMode, Rec);
}

TFormClass TFormBfp::GetPageFormClass(int Index) {
  if (Index == PgContents) return TFormClass::Of<TGridBfpList>();
  if (Index == PgInvoices) return TFormClass::Of<TGridBfpBil>();
  return TChildFormAvto::GetPageFormClass(Index);
}

void TFormBfp::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // Assigned before the base class opens the page, because otherwise the list would make a block
  // record of its own. Since the list clears and refills this record for its block actions,
  // nothing may count on its contents between calls.
  if (auto* list = qobject_cast<TGridBfpList*>(Form)) list->BlockRec = FBlockRec.get();
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

void TFormBfp::BindControls() {
  TChildFormAvto::BindControls();
  // A missing or zero FlgDir leaves the box unchecked.
  if (TFldsRec* rec = GetRecord()) EFlgDir->setChecked(rec->FindField(QStringLiteral("FlgDir")) && rec->FindField(QStringLiteral("FlgDir"))->GetAsInteger() != 0);
  // A bill made from an estimate or a contract shows the names of its preset sides.
  if (Mode == actAdd) {
    // Both kind and code must be set and the name blank, so a name that came with the bill is not
    // overwritten. The display text is read after the base class has bound the lookups.
    if (Int("SprPay") != 0 && Int("CodePay") != 0 && Text("namepay").trimmed().isEmpty()) SetText("namepay", ECodePay->GetDisplayText());
    if (Int("SprDst") != 0 && Int("CodeDst") != 0 && Text("namedst").trimmed().isEmpty()) SetText("namedst", ECodeDst->GetDisplayText());
    ENamePay->ShowFieldValue();
    ENameDst->ShowFieldValue();
  }
}

bool TFormBfp::InsertRecord(TFldsRec* Rec) {
  // A new bill is written by its save, and its first block with it, in one transaction: never a
  // block of no bill, never a bill that lost its block.
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  // Other modes, and a bill whose type is not chosen, are stored without a first block.
  if (!rec || Mode != actAdd || Int("CodeType") == 0) return TChildFormAvto::InsertRecord(Rec);
  TAmbQuery* q = rec->Query();
  return RunInTransaction(q, [&] {
    if (!TChildFormAvto::InsertRecord(Rec)) return false;
    // Comes after the insert because the block stores the bill's key, which Key() reads from the
    // record just written.
    CreateFirstBlock();
    return true;
  });
}

// Gives a stored bill its first block when a type is chosen and it has none. Choosing another type
// later adds no further block.
void TFormBfp::ECodeTypeUpdateRecord() {
  // A bill not yet stored gets its block when it is saved.
  if (Int("CodeType") == 0 || Key() == 0) return;
  TGridBfpList* list = ContentsList();
  // Rows in the open list already prove that the bill has contents, which saves a query.
  if (list && list->IsDataSetActive() && list->HasRecords()) return;
  if (!list) {
    // The list is not open yet: ask the database.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT count(*) FROM bfpblock WHERE keybill=") + QString::number(Key())});
    q.Open();
    const bool any = q.Fields(0)->AsInteger() > 0;
    q.Close();
    if (any) return;
  }
  CreateFirstBlock();
}

// The lookup starts from the code already entered. Giving up the choice leaves the field
// unchanged, and on success the code's text is stored, not its key.
void TFormBfp::EBClasCodeButtonClick() {
  TCustomRef* ref = FindRefByNumber(38);
  if (!ref || !GetRecord()) return;
  Variant key;
  QString text = Text("BClasCode").trimmed(), name;
  if (!ref->LookupText(false, false, true, true, key, text, name) || key.IsNull()) return;
  SetText("BClasCode", text);
  EBClasCode->ShowFieldValue();
}

// Writes a block with the bill's key and type. The bill must be stored first, as its key goes into
// the block.
void TFormBfp::CreateFirstBlock() {
  FBlockRec->ClearValues();
  FBlockRec->FieldByName(QStringLiteral("keybill"))->SetAsInteger(Key());
  FBlockRec->FieldByName(QStringLiteral("CodeType"))->SetAsInteger(Int("CodeType"));
  FBlockRec->Insert();
  // Marks the contents page as out of date. If the page is in front with an open list, it is
  // reopened at once and the mark removed; otherwise the mark stays for when the page is next
  // shown.
  SetPageRefreshNeeded(PgContents, true);
  if (TGridBfpList* list = ContentsList())
    if (Pages->currentIndex() == PgContents && list->IsDataSetActive()) {
      list->Reopen();
      SetPageRefreshNeeded(PgContents, false);
    }
  RefreshSum();
}

// Recomputes only when the record really is a TBfpBillRec. The label is given the record again in
// either case, so that it shows the current value.
void TFormBfp::RefreshSum() {
  if (auto* bill = dynamic_cast<TBfpBillRec*>(GetRecord())) RecalcBfpBillSum(*bill);
  ESumAll->SetRecord(GetRecord());
}

void TFormBfp::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (Form == GetPageForm(PgContents)) RefreshSum();
  if (Form == GetPageForm(PgInvoices) && (Mode == actAdd || Mode == actCopy)) {
    // Runs first because it may set the state of the Cancel button, which is tested and possibly
    // disabled just below.
    UpdateButtons();
    // Cancelling an added bill deletes it: not once an invoice hangs on it.
    if (BtnCancel->isEnabled() && Pages->currentIndex() == PgInvoices) {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      if (BillMadeFromSource(&q, QStringLiteral("bfpbill"), Key(), 0)) BtnCancel->setEnabled(false);
    }
  }
}

// The two names cannot stay required all the time, since the handlers blank them whenever the kind
// of a party changes. The flags are therefore raised for the base check and dropped again whether
// it passes or not.
bool TFormBfp::CheckBeforeSave() {
  // The names are required only when saving.
  ENameDst->Required = ENamePay->Required = true;
  const bool ok = TChildFormAvto::CheckBeforeSave();
  ENameDst->Required = ENamePay->Required = false;
  return ok;
}

bool TFormBfp::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Adds sorting to whatever the base class allows on the invoices page; the returned editing flag
  // is not affected.
  if (Index == PgInvoices) Result.set(size_t(actSort));
  return editing;
}
