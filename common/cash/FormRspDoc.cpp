/*
 * Runs the window of an advance document with two pages, accounting entries and payments, and
 * keeps the three consistent. RspEntrySource decides whose entries are shown, and the page filter,
 * the page key, the counts and the source of finance lookup all go through it. Edits in the header
 * reach the pages through pairs of editor handlers, one saving the old value and one comparing it
 * with the new. Changes in the pages come back through PageDataChanged and AfterEditForm, which
 * end in UpdateControls, where the state of entries and payments decides what may still be edited.
 */
#include "FormRspDoc.h"
#include "GridRspDoc.h"
#include "RspFormControls.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilCashSections.h"
#include "BilFormControls.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "Employee.h"
#include "Firm.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspRecords.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Looks up the chain of parent widgets first and falls back to the master window, so a page finds
// its document whether or not it is embedded in it. The result is null when neither is a T, and
// callers must check.
template <class T>
T* HostOf(QWidget* Page, QPointer<TAmbForm>& Master) {
  for (QWidget* w = Page->parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<T*>(w)) return f;
  return qobject_cast<T*>(Master.data());
}

// For table "kasdoc" and key 7 this gives Prv.HTable_Id='kasdoc' AND Prv.HDoc_ID=7. The query that
// uses it must give BUHPROV the alias Prv.
QString EntriesCond(const TRspEntrySource& Src) {
  return QStringLiteral("Prv.HTable_Id=") + SqlStrLiteral(Src.Table) + QStringLiteral(" AND Prv.HDoc_ID=") + SqlIntLiteral(Src.Key);
}

// Reads the first field without an emptiness check, so the query must return a row; SELECT
// COUNT(*) does so even when nothing matches.
int CountOf(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {Sql});
  const int n = q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

// May return null; the dynamic_casts in the payment page then fail too and its defaults apply.
TCustomArmSection* PaySection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? arm->FindSection(QStringLiteral("Bil")) : nullptr;
}

// Without a current accounting section a temporary one answers the question, so the check is made
// either way.
bool DateOpen(int Budget, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, QString(), Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, QString(), Date);
}

}  // namespace

bool IsOwnRspDoc(const TFldsRec* Doc) { return FieldTextOf(Doc, "Table_Id").trimmed().compare(kRspOwnTable, Qt::CaseInsensitive) == 0; }

// Table_Id " KasDoc " with CodeDoc 7 gives table "kasdoc", key 7 and key field "CodeDoc". With
// CodeDoc 0, or for an own document, the key is the document's own Code. Key and KeyField must be
// chosen together, because the page is linked by one and filtered by the other.
TRspEntrySource RspEntrySource(const TFldsRec* Doc) {
  const int source = FieldIntOf(Doc, "CodeDoc");
  if (IsOwnRspDoc(Doc) || source == 0) return {kRspOwnTable, FieldIntOf(Doc, "Code"), QStringLiteral("Code")};
  return {FieldTextOf(Doc, "Table_Id").trimmed().toLower(), source, QStringLiteral("CodeDoc")};
}

// ==== entries page ====

TGridParProv_::TGridParProv_(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridParProv_")); }

TFormRspDoc* TGridParProv_::Doc() { return HostOf<TFormRspDoc>(this, MasterWindow); }

// Prefers the record of the open document to MasterRecord, so unsaved edits count. With neither at
// hand the earlier values stay. It is cheap and repeatable, and callers run it again before
// relying on the source or the base account.
void TGridParProv_::SyncWithDoc() {
  TFormRspDoc* doc = Doc();
  const TFldsRec* rec = doc && doc->Record ? doc->Record : MasterRecord;
  if (!rec) return;
  const TRspEntrySource src = RspEntrySource(rec);
  HTableId = src.Table;
  TableId = src.Table;
  HDocId = src.Key;
  NumField = QStringLiteral("NumDoc");
  DateField = QStringLiteral("DateReg");
  SumField = QStringLiteral("SumDoc");
  // The base account stands on the document's side: credit of an outgoing one, debit of an
  // incoming one.
  const QString base = BuhState().CurBaseAcc.trimmed();
  // With base account X, FlgDir 1 gives an empty DefaultDeb and DefaultCre X; another direction
  // gives the reverse.
  const bool outgoing = FieldIntOf(rec, "FlgDir") == 1;
  DefaultDeb = outgoing ? QString() : base;
  DefaultCre = outgoing ? base : QString();
  SumAccounts = base;
}

void TGridParProv_::GetWhere(QString& Text) {
  SyncWithDoc();
  TGridTools::GetWhere(Text);
  const QString own = EntriesCond({HTableId, HDocId, QString()});
  // The brackets keep an OR in the inherited condition from escaping the document filter: "a OR b"
  // becomes "(a OR b) AND own".
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

void TGridParProv_::CheckAction(int& Action, const Variant& Key) {
  SyncWithDoc();
  TGridParProv::CheckAction(Action, Key);
  // The inherited check may have turned the action into actNone; nothing is stamped then.
  if (Action == actNone || !DataRec) return;
  // A new document has its key only now, stored by the page's request.
  SyncWithDoc();
  if (Action != actAdd) return;
  // HTable_Id and HDoc_Id are the columns GetWhere filters on, so an entry added without them
  // would not appear on this page.
  SetFieldOf(DataRec, "HTable_Id", Variant(HTableId));
  SetFieldOf(DataRec, "HDoc_Id", Variant(HDocId));
  SetFieldOf(DataRec, "Table_Id", Variant(TableId));
  SetFieldOf(DataRec, "Doc_Id", Variant(DocId()));
}

// Narrows the account reference to the document's source of finance while the inherited method
// runs. The setting belongs to a shared reference object, so the destructor of restore puts the
// old value back on return and on an exception alike. Without a reference, a document or a SrcFin
// column the template is applied with no narrowing.
bool TGridParProv_::ApplyTemplate() {
  THboRefClass* ref = BuhHboRef();
  TFormRspDoc* doc = Doc();
  if (!ref || !doc || !doc->HasSrcFin()) return TGridParProv::ApplyTemplate();
  struct TRestore {
    THboRefClass* Ref;
    int Saved;
    ~TRestore() { Ref->SelectSrcFin = Saved; }
  } restore{ref, ref->SelectSrcFin};
  ref->SelectSrcFin = SrcFinBit(doc->IntValue("SrcFin"));
  return TGridParProv::ApplyTemplate();
}

// ==== payments page ====

TGridPayGroup_::TGridPayGroup_(QWidget* Parent) : TGridPayGroup(Parent) { setObjectName(QStringLiteral("GridPayGroup_")); }

TFormRspDoc* TGridPayGroup_::Doc() { return HostOf<TFormRspDoc>(this, MasterWindow); }

int TGridPayGroup_::GetDirection() { return FieldIntOf(MasterRecord, "FlgDir"); }
int TGridPayGroup_::GetOwnCode() { return CurrentFirmCode(); }
int TGridPayGroup_::GetCorrCode() { return FieldIntOf(MasterRecord, "CodeEmp"); }

// The type of the "Bil" section picks the source of the setting: one value for an advance section,
// a value by kind of correspondent for a cash section. Any other section gives an empty text.
QString TGridPayGroup_::GetPlaceText() {
  TCustomArmSection* s = PaySection();
  if (auto* rsp = dynamic_cast<TBilRspSection*>(s)) return rsp->PlacePayIn;
  if (auto* kas = dynamic_cast<TBilKasSection*>(s)) return kas->PayPlaceOf(GetCorrRefKind());
  return {};
}

QString TGridPayGroup_::GetBillPlaces() {
  TCustomArmSection* s = PaySection();
  if (auto* rsp = dynamic_cast<TBilRspSection*>(s)) return rsp->FltPlaceBillOut;
  if (auto* kas = dynamic_cast<TBilKasSection*>(s)) return kas->BillPlacesOf(GetCorrRefKind());
  return {};
}

int TGridPayGroup_::GetPayType() {
  TCustomArmSection* s = PaySection();
  if (auto* rsp = dynamic_cast<TBilRspSection*>(s)) return rsp->DefCodeTPay;
  if (auto* kas = dynamic_cast<TBilKasSection*>(s)) return kas->DefCodeTPay;
  return 0;
}

void TGridPayGroup_::CheckAction(int& Action, const Variant& Key) {
  TGridPayGroup::CheckAction(Action, Key);
  // Only new and copied payments are stamped; a changed one keeps its Reg.
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  const int reg = FieldIntOf(MasterRecord, "Reg");
  // The payment takes the document's Reg, or OwnCouNo() when the document has 0 there.
  SetFieldOf(DataRec, "Reg", Variant(reg != 0 ? reg : OwnCouNo()));
}

void TGridPayGroup_::AfterEditForm(bool Result, int Action) {
  TGridPayGroup::AfterEditForm(Result, Action);
  // The first payment locks the employee and deleting the last one frees it, so the enabling rules
  // are run again.
  if (TFormRspDoc* doc = Doc()) doc->UpdateControls();
}

// ==== the window ====

TFormRspDoc::TFormRspDoc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspDoc"));
  DesignCaption = QStringLiteral("Документ подотчета");
  setWindowTitle(DesignCaption);
  QGridLayout* grid = NewRspMainGrid(this);
  PMain = grid->parentWidget();
  const auto label = [this](const QString& Text) { return new QLabel(Text, PMain); };
  const auto lookup = [this](const char* Name, const char* Field, int Width) {
    TAmbFldRefLookup* l = NewFldRefLookup(PMain, QLatin1String(Name), QLatin1String(Field), Width);
    return l;
  };

  LCodeEmp = label(QStringLiteral("Таб.номер"));
  ECodeEmp = lookup("ECodeEmp", "CodeEmp", 90);
  ECodeEmp->SetSysNo(kEmployeeRef);
  grid->addWidget(LCodeEmp, 0, 0);
  grid->addWidget(ECodeEmp, 0, 1);
  // The name spans columns 2 to 6, and column 6 is the one that stretches, so names take up the
  // extra width.
  grid->addWidget(ECodeEmp->DisplayControl(), 0, 2, 1, 5);

  grid->addWidget(label(QStringLiteral("Назначение")), 1, 0);
  ECodeType = lookup("ECodeType", "CodeType", 90);
  ECodeType->SetSysNo(kKasTypeRef);
  grid->addWidget(ECodeType, 1, 1);
  grid->addWidget(ECodeType->DisplayControl(), 1, 2, 1, 5);

  grid->addWidget(label(QStringLiteral("Рег.№")), 2, 0);
  ENumDoc = NewBilEdit(PMain, "ENumDoc", "NumDoc", 90);
  grid->addWidget(ENumDoc, 2, 1);
  auto* dateRow = new QWidget(PMain);
  auto* dl = new QHBoxLayout(dateRow);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("от"), dateRow));
  EDateReg = new TDateEdit(dateRow);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EDateReg->setFixedWidth(110);
  dl->addWidget(EDateReg);
  dl->addWidget(new QLabel(QStringLiteral("на сумму"), dateRow));
  ESumDoc = NewBilEdit(dateRow, "ESumDoc", "SumDoc", 130);
  dl->addWidget(ESumDoc);
  dl->addStretch(1);
  grid->addWidget(dateRow, 2, 2, 1, 5);

  grid->addWidget(label(QStringLiteral("Приложение")), 3, 0);
  EComm = NewBilEdit(PMain, "EComm", "Comm", 0);
  grid->addWidget(EComm, 3, 1, 1, 6);

  grid->addWidget(label(QStringLiteral("Бюджет")), 4, 0);
  EBudCode = lookup("EBudCode", "BudCode", 90);
  EBudCode->SetSysNo(kBudgetRef);
  grid->addWidget(EBudCode, 4, 1);
  // Without the column the budget's name takes the room of the source of finance.
  const TRspBudgetRow budget = NewRspBudgetRow(PMain, EBudCode);
  LSrcFin = budget.LSrcFin;
  ESrcFin = budget.ESrcFin;
  EReg = budget.EReg;
  QWidget* budRow = budget.Row;
  grid->addWidget(budRow, 4, 2, 1, 5);

  LCbc = label(QStringLiteral("Код бюдж.класс."));
  grid->addWidget(LCbc, 5, 0);
  auto* cbcRow = new QWidget(PMain);
  auto* cl = new QHBoxLayout(cbcRow);
  cl->setContentsMargins(0, 0, 0, 0);
  ECbc = NewBilEdit(cbcRow, "ECbc", "Cbc", 200);
  ECbc->SetButtonEditStyle(AmbBESCustom);
  cl->addWidget(ECbc);
  LAcc = new QLabel(QStringLiteral("Счет"), cbcRow);
  cl->addWidget(LAcc);
  EAcc = NewFldRefLookup(cbcRow, QStringLiteral("EAcc"), QStringLiteral("Acc"), 110);
  EAcc->SetSysNo(110);
  cl->addWidget(EAcc);
  cl->addWidget(EAcc->DisplayControl(), 1);
  grid->addWidget(cbcRow, 5, 1, 1, 6);
  grid->setColumnStretch(6, 1);
  AddControl(PMain, 0);

  PageControl1 = NewCashDocPages(this);
  PageControl1->setCurrentIndex(0);
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  // These are the page indexes that GetPageFormClass and GetPageKeyFields switch on.
  AutoOpenPages << 0 << 1;

  // The old number has to be saved before the editor writes to the record; afterwards only the new
  // one could be read.
  ENumDoc->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { FNumOnEnter = TextValue("NumDoc"); };
  ENumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { NumberChanged(FNumOnEnter); };
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec* F, const QString&) {
    // An empty field is remembered as a zero date, which DateChanged turns back into an empty
    // field if it refuses the new date.
    FDateOnEnter = F && !F->IsNull() ? F->GetAsDateTime() : TDateTime();
  };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DateChanged(FDateOnEnter); };
  ESumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { SumChanged(); };
  // Code and account are kept as one text because either can change the entries page. The
  // separator keeps "1" with "23" apart from "12" with "3".
  ECbc->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { FCbcOnEnter = TextValue("Cbc") + QLatin1Char('|') + TextValue("Acc"); };
  ECbc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CbcChanged(); };
  // Takes the handlers ECbc has at this moment, so these two lines must follow the assignments
  // above.
  EAcc->OnBeforeUpdateRecord = ECbc->OnBeforeUpdateRecord;
  EAcc->OnUpdateRecord = ECbc->OnUpdateRecord;
  ECbc->OnButtonClick = [this](QObject*) {
    // The button does the steps of a typed change itself: save the old pair, post the choice, mark
    // the document modified, then compare. A cancelled choice changes nothing.
    FCbcOnEnter = TextValue("Cbc") + QLatin1Char('|') + TextValue("Acc");
    if (SelectCbcForEdit(ECbc, false) && ECbc->PostToField()) {
      SetModified(true);
      CbcChanged();
    }
  };
  setTabOrder(ECodeEmp, ECodeType);
  resize(820, 600);
}

TFormRspDoc::~TFormRspDoc() {
  // Deletes the header with its editors, whose handlers refer to this form, while the form's own
  // members still exist. Qt detaches a deleted child from its parent, so it is not deleted twice.
  delete PMain;
  PMain = nullptr;
}

int TFormRspDoc::IntValue(const char* Name) const { return FieldIntOf(Record, Name); }
// Trimmed, so comparisons of old and new values ignore blanks at the ends.
QString TFormRspDoc::TextValue(const char* Name) const { return FieldTextOf(Record, Name).trimmed(); }

TGridParProv_* TFormRspDoc::EntriesPage() { return qobject_cast<TGridParProv_*>(GetPageForm(0)); }
TGridPayGroup_* TFormRspDoc::PaymentsPage() { return qobject_cast<TGridPayGroup_*>(GetPageForm(1)); }

bool TFormRspDoc::IsOwn() const { return IsOwnRspDoc(Record); }
bool TFormRspDoc::HasSrcFin() const { return Record && Record->FindField(QStringLiteral("SrcFin")); }

// Asks the database on each call rather than the page, so it also works when the page is not open.
// A zero key means there is nothing to look for and saves the query.
bool TFormRspDoc::HasEntries() {
  if (!Record) return false;
  const TRspEntrySource src = RspEntrySource(Record);
  if (src.Key == 0) return false;
  return CountOf(QStringLiteral("SELECT COUNT(*) FROM BUHPROV Prv WHERE ") + EntriesCond(src)) > 0;
}

bool TFormRspDoc::HasPayments() {
  const int group = IntValue("KeyPay");
  if (group == 0) return false;
  return CountOf(QStringLiteral("SELECT COUNT(*) FROM pay WHERE KeyGroup=") + SqlIntLiteral(group)) > 0;
}

TFormClass TFormRspDoc::GetPageFormClass(int Index) {
  if (Index == 0) return TFormClass::Of<TGridParProv_>();
  if (Index == 1) return TFormClass::Of<TGridPayGroup_>();
  return {};
}

void TFormRspDoc::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // The page gets its source and default accounts here, before its first query.
  if (auto* entries = qobject_cast<TGridParProv_*>(Form)) entries->SyncWithDoc();
}

void TFormRspDoc::GetPageKeyFields(int Index, QString& Names) {
  if (Index == 0) Names = RspEntrySource(Record).KeyField;
  else if (Index == 1) Names = QStringLiteral("KeyPay");
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

bool TFormRspDoc::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Entries can be edited only in an own document with both Cbc and Acc empty. It reads the Rec
  // passed in, not Record, and replaces whatever the inherited method allowed.
  if (Index == 0 && (!IsOwnRspDoc(Rec) || !FieldTextOf(Rec, "Cbc").trimmed().isEmpty() || !FieldTextOf(Rec, "Acc").trimmed().isEmpty())) {
    Result = MakeActionSet({actView});
    editing = false;
  } else if (Index == 1) {
    // For payments only the set of actions is replaced; the returned flag stays the inherited one.
    Result = IsEditMode(PageMode) ? MakeActionSet({actAdd, actChange, actDelete, actView}) : MakeActionSet({actView});
  }
  return editing;
}

void TFormRspDoc::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    // Columns may be missing from the record, so their editors are shown or hidden by what it
    // really has. A null record leaves the visibility as it was.
    const bool srcFin = Rec->FindField(QStringLiteral("SrcFin")) != nullptr;
    LSrcFin->setVisible(srcFin);
    ESrcFin->setVisible(srcFin);
    const bool cbc = Rec->FindField(QStringLiteral("Cbc")) != nullptr;
    LCbc->setVisible(cbc);
    ECbc->setVisible(cbc);
    const bool acc = Rec->FindField(QStringLiteral("Acc")) != nullptr;
    LAcc->setVisible(acc);
    EAcc->setVisible(acc);
    EAcc->DisplayControl()->setVisible(acc);
  }
  TChildFormAvto::SetRecord(Rec);
  UpdateControls();
}

void TFormRspDoc::GetCaptionText(QString& Text) {
  if (!Record) {
    TChildFormAvto::GetCaptionText(Text);
    return;
  }
  Text = IntValue("FlgDir") == 1 ? QStringLiteral("Расходный документ") : QStringLiteral("Приходный документ");
}

bool TFormRspDoc::DoOnBeforePageChange(QObject* Form) {
  (void)Form;
  return CheckBeforeSave();
}

void TFormRspDoc::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Only entries feed the header; a change in payments just renews the enabling rules.
  if (TGridParProv_* entries = EntriesPage(); entries && Form == entries) TakeFromEntries();
  UpdateControls();
}

// The sum is overwritten on each call, while the source of finance is filled only when it is still
// 0, so a value already chosen survives.
void TFormRspDoc::TakeFromEntries() {
  TGridParProv_* entries = EntriesPage();
  if (!entries || !Record) return;
  // Brings SumAccounts up to date before EntriesSum is asked for.
  entries->SyncWithDoc();
  Record->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(entries->EntriesSum());
  // The record was changed past the editor, so the editor has to be told to show the new value.
  ESumDoc->ShowFieldValue();
  if (!HasSrcFin() || IntValue("SrcFin") != 0) return;
  // The source of finance of the first entry's account on the document's side.
  const QString side = IntValue("FlgDir") == 1 ? QStringLiteral("Cre") : QStringLiteral("Deb");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Acc.SrcFin FROM BUHPROV Prv"),
                 QStringLiteral("JOIN buhplan Acc ON Acc.Plan_Id=Prv.Plan_Id AND Acc.Path=Prv.") + side,
                 QStringLiteral("WHERE ") + EntriesCond(RspEntrySource(Record)), QStringLiteral("ORDER BY Prv.KeyProv LIMIT 1")});
  // No entry, no matching account and an empty SrcFin all come out as 0, which leaves the document
  // untouched.
  const int src = q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  if (src == 0) return;
  Record->FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(src);
  ESrcFin->SelectChoice(src, QString());
}

void TFormRspDoc::BindControls() {
  TChildFormAvto::BindControls();
  FillCouDropDown(EReg, IntValue("Reg"), 1, false, false, true);
}

void TFormRspDoc::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  UpdateControls();
}

void TFormRspDoc::FormShow() {
  TChildFormAvto::FormShow();
  UpdateControls();
  // Comes after UpdateControls, which may have just disabled the employee.
  if (ECodeEmp->isEnabled()) ECodeEmp->setFocus(Qt::OtherFocusReason);
}

bool TFormRspDoc::InsertRecord(TFldsRec* Rec) {
  // The list stores the report first, and its refusal stops the insert before the inherited method
  // runs. A window opened from another kind of list skips this step.
  if (auto* list = qobject_cast<TGridRspDoc*>(ListWindow.data()); list && !list->StoreReportFor(Rec)) return false;
  return TChildFormAvto::InsertRecord(Rec);
}

// Does nothing in view mode, where the inherited code alone sets the state of the controls. It can
// run two count queries, so the entries count is taken once and reused.
void TFormRspDoc::UpdateControls() {
  if (!Record || !IsEditMode(Mode)) return;
  const bool own = IsOwn();
  const bool entries = HasEntries();
  SetControlEnabled(EReg, OwnCouNo() == HeadCouNo());
  // Payments take their correspondent from CodeEmp, so the employee is fixed once there are any.
  SetControlEnabled(ECodeEmp, own && IntValue("RspMis") == 0 && !HasPayments());
  // A mirror follows the document it was made from.
  for (QWidget* w : {static_cast<QWidget*>(ECodeType), static_cast<QWidget*>(ENumDoc), static_cast<QWidget*>(EDateReg),
                     static_cast<QWidget*>(EComm)})
    SetControlEnabled(w, own);
  // With entries present the sum is theirs: TakeFromEntries would overwrite a typed one.
  SetControlEnabled(ESumDoc, own && !entries);
  // isVisibleTo tells whether SetRecord hid the editor, even while the window itself is not on
  // screen yet.
  if (ECbc->isVisibleTo(this)) SetControlEnabled(ECbc, own && !entries);
  if (EAcc->isVisibleTo(this)) SetControlEnabled(EAcc, own && !entries);
}

void TFormRspDoc::NumberChanged(const QString& Old) {
  if (!Record || !IsEditMode(Mode)) return;
  // A change of letter case alone, such as "a-1" to "A-1", does not touch the entries.
  if (TextValue("NumDoc").compare(Old, Qt::CaseInsensitive) == 0) return;
  if (TGridParProv_* entries = EntriesPage(); entries && HasEntries()) {
    entries->SyncWithDoc();
    entries->UpdateEntriesFromDoc(false);
  }
}

// A date is checked against closed periods only when entries exist. On refusal the old date
// returns to both record and editor, and neither the entries nor the current document date are
// touched.
void TFormRspDoc::DateChanged(TDateTime Old) {
  if (!Record || !IsEditMode(Mode)) return;
  TFldRec* field = Record->FieldByName(QStringLiteral("DateReg"));
  const TDateTime date = field->IsNull() ? TDateTime() : field->GetAsDateTime();
  if (date == Old) return;
  if (HasEntries()) {
    if (!DateOpen(IntValue("BudCode"), date)) {
      ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
      if (Old.IsZero()) field->Clear();
      else field->SetAsDateTime(Old);
      EDateReg->ShowFieldValue();
      return;
    }
    if (TGridParProv_* entries = EntriesPage()) {
      entries->SyncWithDoc();
      entries->UpdateEntriesFromDoc(false);
    }
  }
  // Reached only with an accepted date; an emptied one leaves the current document date as it was.
  if (!date.IsZero()) SetBuhCurDocDate(date);
}

void TFormRspDoc::SumChanged() {
  TGridPayGroup_* pays = PaymentsPage();
  if (!pays || !pays->IsDataSetActive()) return;
  // Set before Reopen, so that the flag is already there while the page reloads.
  pays->LocatePending = true;
  pays->Reopen();
}

void TFormRspDoc::CbcChanged() {
  // FCbcOnEnter must be built in exactly this form, or each update would look like a change.
  if (TextValue("Cbc") + QLatin1Char('|') + TextValue("Acc") == FCbcOnEnter) return;
  // The entries page turns view-only or back.
  SetPageRefreshNeeded(0, true);
}
