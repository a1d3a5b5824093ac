// The pages of edit windows: page windows made on demand, tied to the hosting window, opened with
// the actions its mode allows, checked before it saves, and guarded when the user leaves a page.
#include "AmbError.h"
#include "AmbPageControl.h"
#include "ChildFormAvto.h"
#include "FormDataSet.h"
#include "Prompter.h"
#include "TableRec.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The window fills the page; it stays hidden until it is opened.
void PlaceOnPage(TAmbForm* Form, QWidget* Page) {
  // setParent also hides the widget, and the Qt::Widget flag makes it an embedded child instead of
  // a separate window.
  Form->setParent(Page, Qt::Widget);
  QLayout* layout = Page->layout();
  if (!layout) {
    layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(Form);
}

}  // namespace

// Runs from the first page request, not from the constructor, so a descendant has built its
// controls by then. The flag is set before the work, which keeps a nested call from running it
// again. A page control that is already set stays; otherwise the last one among the direct
// children is taken.
void TChildFormAvto::AdoptPages() {
  if (FPagesAdopted) return;
  FPagesAdopted = true;
  AddMandatoryToAutoOpen();
  if (PageControl) return;
  const QList<TAmbPageControl*> controls = findChildren<TAmbPageControl*>(QString(), Qt::FindDirectChildrenOnly);
  if (!controls.isEmpty()) SetPageControl(controls.last());
}

void TChildFormAvto::SetPageControl(TAmbPageControl* Control) {
  if (Control == PageControl) return;
  PageControl = Control;
  if (Control) {
    Control->OnChanging = [this](QObject* Sender, bool& AllowChange) { PageChanging(Sender, AllowChange); };
    Control->OnChange = [this](QObject*) { ActivateCurrentPage(); };
  }
  // One empty slot per tab. Windows made for an earlier control are forgotten here, not deleted;
  // their Qt parent still owns them.
  PageForms.assign(Control ? size_t(Control->count()) : 0, nullptr);
}

int TChildFormAvto::GetPageCount() { return PageControl ? PageControl->count() : 0; }

QWidget* TChildFormAvto::GetPage(int Index) {
  return PageControl && Index >= 0 && Index < PageControl->count() ? PageControl->widget(Index) : nullptr;
}

// The slots are QPointers, so a page window destroyed elsewhere reads as null and the next
// GetOrCreatePageForm makes a new one.
TAmbForm* TChildFormAvto::GetPageForm(int Index) {
  return Index >= 0 && Index < int(PageForms.size()) ? PageForms[size_t(Index)].data() : nullptr;
}

TAmbForm* TChildFormAvto::GetActivePageForm() {
  return PageControl ? GetOrCreatePageForm(PageControl->currentIndex()) : nullptr;
}

TAmbForm* TChildFormAvto::GetOrCreatePageForm(int Index) {
  AdoptPages();
  if (TAmbForm* form = GetPageForm(Index)) return form;
  const TFormClass cls = GetPageFormClass(Index);
  QWidget* page = GetPage(Index);
  if (!cls || !page) return nullptr;
  TAmbForm* form = cls.Create(this);
  PlaceOnPage(form, page);
  AttachPageForm(form, Index);
  // Tabs may have been added since the slots were counted: with 2 slots and Index 3 the vector
  // grows to 4.
  if (int(PageForms.size()) <= Index) PageForms.resize(size_t(Index) + 1);
  // Stored before InitPageForm, so an override that asks for this page's window finds it instead
  // of creating a second one.
  PageForms[size_t(Index)] = form;
  InitPageForm(form, Index);
  return form;
}

// Ties both kinds of page window to this one: their changes arrive at PageDataChanged, their
// requests to leave or enter at CanLeavePage. Other forms only get their page enabled.
void TChildFormAvto::AttachPageForm(TAmbForm* Form, int Index) {
  if (QWidget* page = GetPage(Index)) page->setEnabled(true);
  if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) {
    edit->ListWindow = this;
    edit->PageIndex = Index;
    edit->OnRefresh = [this](QObject* Sender) { PageDataChanged(Sender); };
    edit->SetPageChangeHandler([this](QObject* Sender) { CanLeavePage(Sender); });
  } else if (auto* list = qobject_cast<TFormDataSet*>(Form)) {
    list->SetMasterWindow(this);
    list->PageIndex = Index;
    list->OnDataChanged = [this](QObject* Sender) { PageDataChanged(Sender); };
    list->OnEnterList = [this](QObject* Sender) { CanLeavePage(Sender); };
  }
}

// A record that is not a TTableRec has no primary fields to offer, so the list gets an empty
// master field.
void TChildFormAvto::GetPageKeyFields(int Index, QString& Names) {
  const auto* rec = dynamic_cast<const TTableRec*>(GetPageRecord(Index));
  Names = rec ? rec->PrimaryFields() : QString();
}

bool TChildFormAvto::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  (void)Form;
  (void)Index;
  (void)Rec;
  const bool editing = IsEditMode(PageMode);
  Result = editing ? RecordActionSet() : MakeActionSet({actView, actPrint, actExport});
  return editing;
}

void TChildFormAvto::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) {
    edit->ShowRecord(PageMode, Rec);
    return;
  }
  auto* list = qobject_cast<TFormDataSet*>(Form);
  if (!list) return;
  TActionSet actions;
  GetPageActions(Form, Index, actions, Rec, PageMode);
  list->ReopenPending = GetPageNeedsRefresh(Index);
  // The set built from the mode knows nothing of the list's own options, so sorting is carried
  // over before the set is replaced.
  if (InActionSet(actSort, list->Actions)) actions.set(actSort);
  list->SetActions(actions);
  QString keyFields;
  GetPageKeyFields(Index, keyFields);
  list->SetMasterField(keyFields);
  list->SetMasterRecord(Rec);
  list->Execute();
}

void TChildFormAvto::ActivateCurrentPage() {
  if (!PageControl) return;
  const int index = PageControl->currentIndex();
  TAmbForm* form = index >= 0 ? GetOrCreatePageForm(index) : nullptr;
  if (!form) return;
  OpenPageForm(form, index, GetPageRecord(index), Mode);
  // A window that has no parent after opening has left its page and no widget owns it any more. It
  // is deleted here, and the next visit creates a fresh one.
  if (!form->parentWidget()) {
    delete form;
    PageForms[size_t(index)] = nullptr;
  }
}

// Keeps the existing order and adds no duplicates: auto-open 0 with mandatory 2 and 0 becomes 0,
// 2.
void TChildFormAvto::AddMandatoryToAutoOpen() {
  for (int index : MandatoryPages)
    if (!AutoOpenPages.contains(index)) AutoOpenPages << index;
}

void TChildFormAvto::OpenAutoPages() {
  AdoptPages();
  // Iterates over a copy, because opening a page runs overridable code that may change the list.
  for (int index : QList<int>(AutoOpenPages)) {
    // The order matters: a non-null GetPage proves that PageControl exists before isTabVisible is
    // called on it.
    if (!IsPageAllowed(index) || index >= GetPageCount() || !GetPage(index) || !PageControl->isTabVisible(index))
      continue;
    TAmbForm* form = GetOrCreatePageForm(index);
    if (!form) continue;
    OpenPageForm(form, index, GetPageRecord(index), Mode);
    // A hidden page hears no show event: its window's show handling runs here.
    if (index != PageControl->currentIndex()) {
      if (auto* edit = qobject_cast<TChildFormAvto*>(form)) edit->FormShow();
      else if (auto* list = qobject_cast<TFormDataSet*>(form)) list->FormShow();
    }
  }
}

// Only list pages can fail: a page with an edit window or no window passes. A list not yet created
// is opened first, so that HasRecords judges the rows of the current record.
bool TChildFormAvto::CheckMandatoryPage(int Index) {
  if (!MandatoryPages.contains(Index)) return true;
  TAmbForm* form = GetPageForm(Index);
  if (!form) {
    form = GetOrCreatePageForm(Index);
    if (qobject_cast<TFormDataSet*>(form)) OpenPageForm(form, Index, GetPageRecord(Index), Mode);
  }
  auto* list = qobject_cast<TFormDataSet*>(form);
  if (!list || list->HasRecords()) return true;
  PageControl->setCurrentIndex(Index);
  ShowMessage(QStringLiteral("Обязательный ввод на странице ") + PageControl->tabText(Index) + QLatin1Char('!'));
  return false;
}

void TChildFormAvto::PageDataChanged(QObject* Form) {
  (void)Form;
  SetModified(true);
}

bool TChildFormAvto::DoOnBeforePageChange(QObject* Form) {
  if (FPageChangeHandler) FPageChangeHandler(Form);
  return true;
}

// Requests climb through nested windows: a list on an inner edit page calls the inner
// CanLeavePage, whose handler is the host's CanLeavePage. A level that is not in an edit mode ends
// the chain and lets the request pass.
void TChildFormAvto::CanLeavePage(QObject* Form) {
  if (IsEditMode(Mode) && Form && !DoOnBeforePageChange(Form)) throw EAbort();
}

// Existing edit pages get this handler directly, in place of the one from AttachPageForm. Pages
// made later reach it through CanLeavePage and DoOnBeforePageChange.
void TChildFormAvto::SetPageChangeHandler(TNotifyEvent Handler) {
  FPageChangeHandler = std::move(Handler);
  for (const QPointer<TAmbForm>& f : PageForms)
    if (auto* edit = qobject_cast<TChildFormAvto*>(f.data())) edit->SetPageChangeHandler(FPageChangeHandler);
}

void TChildFormAvto::PageChanging(QObject* Sender, bool& AllowChange) {
  (void)Sender;
  if (!GetRecord() || !PageControl) return;
  // Uses GetPageForm so that leaving a page never creates its window; without one, AllowChange
  // keeps the caller's value.
  if (TAmbForm* form = GetPageForm(PageControl->currentIndex())) AllowChange = CanLeavePageForm(form);
}

bool TChildFormAvto::ValidatePageForm(TAmbForm* Form) {
  if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) return edit->CheckBeforeSave();
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) return list->CanClose();
  return true;
}

bool TChildFormAvto::CanLeavePageForm(TAmbForm* Form) {
  if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) return edit->CheckMandatoryInput();
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) return list->CanLeaveMaster();
  return true;
}

bool TChildFormAvto::GetPageNeedsRefresh(int Index) { return GetFormNeedsRefresh(GetPageForm(Index)); }

bool TChildFormAvto::GetFormNeedsRefresh(TAmbForm* Form) {
  auto* list = qobject_cast<TFormDataSet*>(Form);
  return list && list->ReopenPending;
}

void TChildFormAvto::SetFormNeedsRefresh(TAmbForm* Form, bool Value) {
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->ReopenPending = Value;
}

void TChildFormAvto::SetPageRefreshNeeded(int Index, bool Value) {
  TAmbForm* form = GetPageForm(Index);
  // Repeating the same value does nothing, so a list already marked is not reopened twice.
  if (!form || GetFormNeedsRefresh(form) == Value) return;
  SetFormNeedsRefresh(form, Value);
  // Only the page in front is reopened at once. A hidden list keeps its mark until
  // ActivateCurrentPage opens it.
  if (Value && PageControl && PageControl->currentIndex() == Index) {
    OpenPageForm(form, Index, GetPageRecord(Index), Mode);
    if (!form->parentWidget()) {
      delete form;
      PageForms[size_t(Index)] = nullptr;
    }
  }
}
