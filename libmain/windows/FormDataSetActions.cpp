// The record actions of list windows: add, change, delete, view, print, copy and export through
// an edit window, with the document lock the list takes for a change or a delete.
#include "AmbFormList.h"
#include "AmbLockList.h"
#include "ChildFormAvto.h"
#include "ComponentUtils.h"
#include "DisplayFormats.h"
#include "FormDataSet.h"
#include "Prompter.h"
#include "TableRec.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

// Releases the list's document lock when the action ends, whichever way it ends.
class TListLockRelease {
public:
  explicit TListLockRelease(std::function<void()> Release) : FRelease(std::move(Release)) {}
  ~TListLockRelease() {
    try {
      FRelease();
    } catch (...) {
      // The lock call reports its own failures; nothing may leave a destructor.
    }
  }
  TListLockRelease(const TListLockRelease&) = delete;
  TListLockRelease& operator=(const TListLockRelease&) = delete;

private:
  std::function<void()> FRelease;
};

}  // namespace

// A page's list or a list laid on the window.
TWriteJournal* TFormDataSet::DocumentJournal() {
  auto* document = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  if (!IsStandalone())
    for (QWidget* w = parentWidget(); w && !document; w = w->parentWidget()) document = qobject_cast<TChildFormAvto*>(w);
  return document && document->IsEditMode(document->Mode) ? &document->StoredJournal : nullptr;
}

bool TFormDataSet::ExecuteRecordAction(int Action) {
  if (!CheckEditActive()) return false;
  if (OnExecuteAction) {
    bool handled = true;
    const bool result = OnExecuteAction(this, Action, handled);
    if (handled) return result;
  }
  TWriteJournalScope journal(DocumentJournal());
  DoBeforeAction(Action);
  if (Action == actNone) return false;
  bool pending = false;
  if (!StoreNewMaster(Action, pending)) return false;
  FMasterPending = pending;
  bool result = false;
  try {
    result = RunActionAndLocate(Action);
  } catch (...) {
    FMasterPending = false;
    throw;
  }
  FMasterPending = false;
  if (result && Action == actDelete) {
    Variant key;
    GetKeyAfterDelete(key);
    LocateKey(key);
  }
  if (result) {
    DoAfterAction(Action);
    DoDataChanged();
  }
  return result;
}

bool TFormDataSet::StoreNewMaster(int Action, bool& Pending) {
  // A page's rows hang on their window's record: a new one is stored first, or with the new row.
  Pending = false;
  if (!NeedsStoredMaster(Action) || IsStandalone()) return true;
  auto* host = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  if (!host || !host->WritesRecord || !host->ModeIn(host->ResultMode, {actAdd, actCopy})) return true;
  Pending = MasterWithFirstRow && AddsRowInWindow(Action) && !IsTabMode();
  return Pending ? ValidateMaster() : SaveMaster();
}

bool TFormDataSet::CheckEditActive() {
  if (!IsTabMode() || !EditForm || !EditForm->isVisible()) return true;
  if (auto* edit = qobject_cast<TChildFormAvto*>(EditForm.data()); edit && edit->BtnCancel->isEnabled()) {
    edit->BtnCancelClick();
    QApplication::processEvents();
  }
  // A window closed by Cancel is done with, whether it was hidden or freed.
  if (!EditForm || !EditForm->isVisible()) return true;
  BringFormForward(EditForm);
  ShowMessage(QStringLiteral("Закончите работу с документом"));
  return false;
}

bool TFormDataSet::RunActionAndLocate(int Action) {
  Variant key;
  GetActionKey(key);
  if (!RunEditForm(Action, key)) return false;
  try {
    TTableRec* rec = DataTableRec();
    if (rec && !rec->PrimaryFields().isEmpty()) {
      Variant written;
      GetNewRecordKey(written);
      LocateKey(written);
    } else if (!LocatePending) {
      LocateKey(key);
    }
  } catch (const std::exception&) {
    LocateKey(key);
  }
  return true;
}

bool TFormDataSet::RunEditForm(int Action, Variant& Key) {
  // A lock the list took for this action is released on every way out: a refused check, a
  // refused mode, an error while the window is prepared or shown.
  TListLockRelease release([this] {
    if (ListLock) UnlockForAction();
  });
  if (!CheckEditAction(Action, Key)) return false;
  EditForm = CreateEditForm(Action);
  if (auto* edit = qobject_cast<TChildFormAvto*>(EditForm.data()); edit && FMasterPending) {
    QPointer<TFormDataSet> list(this);
    edit->BeforeInsert = [list](TFldsRec* Row) {
      if (!list) return false;
      list->FMasterPending = false;
      if (!list->SaveMaster()) {
        list->FMasterPending = true;
        return false;
      }
      list->TakeMasterKey(Row);
      return true;
    };
  }
  bool result = false;
  try {
    if (PrepareEditForm(Action)) {
      result = ShowEditForm(Action, EditForm);
      if (result) GetRecordKey(Action, Key);
    }
  } catch (...) {
    FreeEditForm(EditForm);
    throw;
  }
  if (!IsTabMode()) {
    FreeEditForm(EditForm);
    AfterEditForm(result, Action);
  }
  return result;
}

bool TFormDataSet::CheckEditAction(int& Action, const Variant& Key) {
  CheckAction(Action, Key);
  if (Action == actNone) return false;
  if (!OnCheckAction) return true;
  bool handled = false;
  return OnCheckAction(this, Action, handled);
}

void TFormDataSet::CheckAction(int& Action, const Variant& Key) {
  ListLock = false;
  ReadRecordForAction(Action, Key);
  if (LockDocuments && !IsTabMode() && (Action == actChange || Action == actDelete) && !LockForAction())
    Action = actView;
}

void TFormDataSet::ReadRecordForAction(int& Action, const Variant& Key) {
  if (!DataRec) return;
  DataRec->ClearValues();
  if (Action == actAdd) return;
  TTableRec* rec = DataTableRec();
  TFldRec* keyField = rec && !rec->PrimaryFields().isEmpty() ? rec->FindField(rec->PrimaryFields()) : nullptr;
  bool read = false;
  if (keyField) {
    keyField->SetValue(Key);
    read = rec->Read();
  }
  if (!read) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    Action = actNone;
    return;
  }
  // The copy is written as a new record and gets a key of its own.
  if (Action == actCopy) keyField->Clear();
}

bool TFormDataSet::LockForAction() {
  TTableRec* rec = DataTableRec();
  if (!rec) return false;
  QString user, arm, comment;
  LockHolderIdentity(user, arm);
  GetLockComment(comment);
  Variant key;
  GetActionKey(key);
  const QString docId = key.ToString();
  const QString table = rec->GetTableName();
  // The server answers a session about its own lock as free; another window of this program
  // holding the document must be told apart first.
  if (IsLockedHere(table, docId)) {
    ShowMessage(QStringLiteral("С этим документом вы уже работаете"));
    return false;
  }
  TDateTime date;
  if (!LockDoc(rec->Query(), table, docId, date, arm, user, true, comment)) {
    ListLock = true;
    FLockedTable = table;
    FLockedKey = docId;
    return true;
  }
  QString text = comment.isEmpty() ? QString() : comment + QStringLiteral("\r\n");
  text += QStringLiteral("Запись заблокирована ") + FormatDateTime(QStringLiteral("dd.mm.yy hh:nn "), date) +
          QStringLiteral("(%1 %2)").arg(user, arm);
  ShowMessage(text);
  return false;
}

void TFormDataSet::UnlockForAction() {
  TTableRec* rec = DataTableRec();
  if (!rec || !ListLock) return;
  ListLock = false;
  UnlockDoc(rec->Query(), FLockedTable, FLockedKey);
}

void TFormDataSet::AfterEditForm(bool Result, int Action) {
  (void)Result;
  (void)Action;
  UnlockForAction();
}

TAmbForm* TFormDataSet::CreateEditForm(int Action) {
  const TFormClass cls = GetEditFormClass(Action);
  if (!cls) return nullptr;
  if (IsTabMode() && FormList()) {
    QWidget* form = nullptr;
    FormList()->FindOrCreateForm(
        this, cls.ClassName(), [&cls](QWidget* Owner) -> QWidget* { return cls.Create(Owner); }, 0, this, false,
        form);
    return qobject_cast<TAmbForm*>(form);
  }
  return cls.Create(this);
}

bool TFormDataSet::PrepareEditForm(int Action) {
  if (OnSetupEditForm) {
    bool handled = false;
    const bool result = OnSetupEditForm(this, Action, handled);
    if (handled || !result) return result;
  }
  return SetupEditForm(Action, EditForm);
}

bool TFormDataSet::SetupEditForm(int Action, TAmbForm* Form) {
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  if (!edit) return true;
  edit->ListWindow = this;
  edit->SetMode(Action);
  edit->SetRecord(DataRec);
  edit->CloseAction = EditCloseAction;
  if (LockDocuments) {
    // For a modal change or delete the list already holds the lock.
    if (Action == actChange || Action == actDelete) edit->TakeLock = IsTabMode();
    else if (Action == actAdd || Action == actCopy) edit->TakeLock = true;
  }
  edit->CheckModeOrAbort();
  return true;
}

bool TFormDataSet::ShowEditForm(int Action, TAmbForm* Form) {
  if (Form && !IsTabMode()) return Form->ShowModal() == mrOk;
  if (Form) {
    ShowNonModal(Form);
    return false;
  }
  if (Action == actDelete) {
    TDataSet* ds = GetDataSet();
    if (GridEdit && ds && ds->Active()) {
      if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Cancel();
      else if (ds->State() == dsBrowse && HasRecords()) ds->Delete();
    }
    AfterGridDelete();
  }
  return false;
}

void TFormDataSet::FreeEditForm(QPointer<TAmbForm>& Form) {
  delete Form.data();
  Form = nullptr;
}
