/*
 * Runs the edit window of one reference row, from building its widgets to writing the row. SetRef
 * attaches the reference, takes the reference's record if none was set before, and binds the
 * editors to the mapped columns. The exit handlers check the code, the name and the group mark as
 * the user leaves them, and ValidateRecord repeats the name and code checks before a save. For a
 * delete it leaves the user's choice in FDelValue, which SaveRecord then writes. Mode has to be
 * set before SetRef, because the reset of a copy, the opening code and the group lock depend on
 * it.
 */
#include "FormRef.h"

#include "FldEdit.h"
#include "GridOptions.h"
#include "GrpRefClass.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <functional>

int GlbRefShifrCase = 0;

namespace {

// A field editor that reports leaving it after its own checks ran.
class TRefFldEdit : public TFldEdit {
public:
  explicit TRefFldEdit(QWidget* Parent) : TFldEdit(Parent) {}
  std::function<void()> OnExit;

protected:
  void focusOutEvent(QFocusEvent* Event) override {
    TFldEdit::focusOutEvent(Event);
    // Switching to another window or opening a popup such as a context menu takes the focus too.
    // Neither means the user is done with the field, so no check runs and no message appears.
    if (OnExit && Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason) OnExit();
  }
};

// Calls Body when Watched loses the focus to another control of the window.
class TExitWatch : public QObject {
public:
  // As a child of Watched the filter is freed together with the widget, so the caller need not
  // keep the pointer.
  TExitWatch(QWidget* Watched, std::function<void()> Body) : QObject(Watched), FBody(std::move(Body)) {
    Watched->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(Event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) FBody();
    }
    // The event still goes on to the widget. Unlike in TRefFldEdit, the body has run before the
    // widget handles its own loss of focus.
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FBody;
};

// Returns the focus to an editor whose value was refused. A null, hidden or disabled widget is
// passed over.
void FocusQuietly(QWidget* W) {
  if (W && W->isVisible() && W->isEnabled()) W->setFocus(Qt::OtherFocusReason);
}

}  // namespace

TFormRef::TFormRef(QWidget* Parent) : TChildFormAvto(Parent) {
  // A stored row whose pages hold rows of their own stays stored when the window is left unsaved.
  KeepStoredOnCancel = true;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* main = new QVBoxLayout(PMain);
  main->setContentsMargins(4, 4, 4, 4);
  main->setSpacing(4);

  pShifr = new QWidget(PMain);
  pShifr->setObjectName(QStringLiteral("pShifr"));
  auto* shifrRow = new QHBoxLayout(pShifr);
  shifrRow->setContentsMargins(0, 0, 0, 0);
  lShifr = new QLabel(QStringLiteral("Шифр"), pShifr);
  lShifr->setObjectName(QStringLiteral("lShifr"));
  lShifr->setMinimumWidth(90);
  // The local pointer keeps the derived type, because OnExit, assigned further down, cannot be
  // reached through the TFldEdit pointer eShifr.
  auto* shifr = new TRefFldEdit(pShifr);
  eShifr = shifr;
  eShifr->setObjectName(QStringLiteral("eShifr"));
  eShifr->SetFieldName(QStringLiteral("shifr"));
  eShifr->SetLabelControl(lShifr);
  eShifr->setMinimumWidth(120);
  eFlgGrp = new QCheckBox(QStringLiteral(" Группа"), pShifr);
  eFlgGrp->setObjectName(QStringLiteral("eFlgGrp"));
  shifrRow->addWidget(lShifr);
  shifrRow->addWidget(eShifr);
  shifrRow->addWidget(eFlgGrp);
  shifrRow->addStretch(1);

  pName = new QWidget(PMain);
  pName->setObjectName(QStringLiteral("pName"));
  auto* nameRow = new QHBoxLayout(pName);
  nameRow->setContentsMargins(0, 0, 0, 0);
  lName = new QLabel(QStringLiteral("Название"), pName);
  lName->setObjectName(QStringLiteral("lName"));
  lName->setMinimumWidth(90);
  auto* name = new TRefFldEdit(pName);
  eName = name;
  eName->setObjectName(QStringLiteral("eName"));
  eName->SetFieldName(QStringLiteral("name"));
  eName->SetLabelControl(lName);
  eName->setMinimumWidth(320);
  nameRow->addWidget(lName);
  nameRow->addWidget(eName, 1);

  main->addWidget(pShifr);
  main->addWidget(pName);
  AddControl(PMain);

  shifr->OnExit = [this] { eShifrExit(); };
  name->OnExit = [this] { eNameExit(); };
  new TExitWatch(eFlgGrp, [this] { eFlgGrpExit(); });
  // A click writes the mark into the record at once, "*" for a group and one space otherwise. Code
  // that sets the box itself blocks this signal.
  connect(eFlgGrp, &QCheckBox::toggled, this, [this](bool On) {
    if (TFldsRec* rec = GetRecord(); rec && FRef)
      if (TFldRec* f = rec->FindField(FRef->FieldName(RefRoleFlgGrp)))
        f->SetAsString(On ? QStringLiteral("*") : QStringLiteral(" "));
  });
  // The global is read once per window, so a later change reaches only windows created after it.
  eShifr->SetCharCase(TEditCharCase(GlbRefShifrCase));
}

TFormRef::~TFormRef() = default;

// Picks the column whose value the duplicate check compares with FOpeningCode: shifr where the
// reference has that role, otherwise the name. Without a reference the result is empty.
QString TFormRef::CodeColumn() const {
  if (!FRef) return {};
  return FRef->UsesShifr() ? FRef->FieldName(RefRoleShifr) : FRef->FieldName(RefRoleName);
}

void TFormRef::SetRef(TCustomRef* Ref) {
  if (Ref == FRef) return;
  FRef = Ref;
  if (!Ref) {
    FOpeningCode.clear();
    SetRecord(nullptr);
    return;
  }
  SetRecordTitle(Ref->GetSelectCaption());
  // A record set beforehand stays. RunEditWindow relies on this, since it hands over its row
  // before it calls SetRef.
  if (!GetRecord()) SetRecord(Ref->Record());
  // A copy starts from the values of a loaded row, so an integer key of 17 becomes 0 and a del
  // value of 1 becomes 0. A key of another type keeps the copied value.
  if (Mode == actCopy)
    if (TFldsRec* rec = GetRecord()) {
      // The copy is stored on OK only, as a new live row.
      if (TFldRec* code = rec->FindField(Ref->FieldName(RefRoleCode)); code && IsIntegerFieldType(code->DataType()))
        code->SetAsInteger(0);
      if (TFldRec* del = rec->FindField(Ref->FieldName(RefRoleDel))) del->SetAsInteger(0);
    }
  BindRefFields();
  FitMain();
}

// Hidden rows do not count in the size hint, so this has to run after BindRefFields has decided
// which of them show.
void TFormRef::FitMain() {
  PMain->setFixedHeight(PMain->sizeHint().height());
  adjustSize();
}

void TFormRef::BindRefFields() {
  TFldsRec* rec = GetRecord();
  const QString shifr = FRef->FieldName(RefRoleShifr);
  if (FRef->UsesShifr()) {
    eShifr->SetFieldName(shifr);
    lShifr->setText(FRef->GetFieldCaption(RefRoleShifr));
    const TFldRec* f = rec ? rec->FindField(shifr) : nullptr;
    eShifr->IsNumeric = FRef->NumericShifr || (f && IsIntegerFieldType(f->DataType()));
    pShifr->setVisible(true);
  } else {
    // The field name is cleared along with hiding the row, before BindControls runs, so that the
    // editor does not keep the column name given in the constructor.
    pShifr->setVisible(false);
    eShifr->SetFieldName(QString());
  }
  const QString name = FRef->FieldName(RefRoleName);
  if (!name.isEmpty()) {
    eName->SetFieldName(name);
    lName->setText(FRef->GetFieldCaption(RefRoleName));
    pName->setVisible(true);
  } else {
    pName->setVisible(false);
    eName->SetFieldName(QString());
  }
  BindControls();
  // In add and copy FOpeningCode stays empty, so a copied code left as it was still goes to the
  // duplicate search.
  if (Mode == actChange && rec)
    if (const TFldRec* f = rec->FindField(CodeColumn())) FOpeningCode = f->GetAsString();
  SetupGroupFlag();
}

void TFormRef::SetupGroupFlag() {
  auto* grp = dynamic_cast<TGrpRefClass*>(FRef);
  TFldsRec* rec = GetRecord();
  const TFldRec* flg = grp && rec ? rec->FindField(grp->FieldName(RefRoleFlgGrp)) : nullptr;
  if (!flg) {
    eFlgGrp->setVisible(false);
    return;
  }
  eFlgGrp->setVisible(true);
  // Setting the box would otherwise emit toggled and write into the record although the user
  // changed nothing.
  const QSignalBlocker quiet(eFlgGrp);
  eFlgGrp->setChecked(grp->IsGroupMark(flg->GetAsString()));
  if (Mode == actChange && eFlgGrp->isChecked()) {
    const TFldRec* path = rec->FindField(grp->FieldName(RefRolePath));
    const TFldRec* code = rec->FindField(grp->FieldName(RefRoleShifr));
    // A group with members can neither lose its mark nor change its code.
    if (path && code && grp->CountInGroup(grp->JoinGroupPath(path->GetAsString(), code->GetAsString())) > 0) {
      eFlgGrp->setEnabled(false);
      eShifr->setEnabled(false);
    }
  }
}

QString TFormRef::GetIniSection() { return FRef ? FRef->GetName() : QString(); }

// Compares with the opening value first and searches only when it differs. Changing "ab1" to "AB1"
// counts as unchanged, and an empty code in a new row equals the empty FOpeningCode, so neither is
// searched for. Without a reference the answer is true, which refuses the value.
bool TFormRef::HasDuplicate() {
  if (!FRef) return true;
  TFldsRec* rec = GetRecord();
  const TFldRec* f = rec ? rec->FindField(CodeColumn()) : nullptr;
  if (f && f->GetAsString().compare(FOpeningCode, Qt::CaseInsensitive) == 0) return false;
  return FRef->DuplicateExists(rec);
}

bool TFormRef::CheckDuplicate() {
  if (!HasDuplicate()) return true;
  const bool byShifr = FRef && FRef->UsesShifr();
  ShowMessage(QStringLiteral("Дублирование поля \"") + (byShifr ? lShifr : lName)->text() + QStringLiteral("\"!"));
  FocusQuietly(byShifr ? static_cast<QWidget*>(eShifr) : eName);
  return false;
}

// A backslash separates the group codes in a path, so a code such as "A\B" would read as two
// levels. That test comes first, and a refused code is not searched for duplicates.
void TFormRef::eShifrExit() {
  if (!FRef || !IsEditMode(Mode)) return;
  if (dynamic_cast<TGrpRefClass*>(FRef) && eShifr->text().contains(QLatin1Char('\\'))) {
    ShowMessage(QStringLiteral("Строка содержит запрещенный символ: \\"));
    FocusQuietly(eShifr);
    return;
  }
  CheckDuplicate();
}

// The name is checked on exit only where it stands in for the missing code.
void TFormRef::eNameExit() {
  if (FRef && IsEditMode(Mode) && !FRef->UsesShifr()) CheckDuplicate();
}

void TFormRef::eFlgGrpExit() {
  if (!FRef) return;
  if (!dynamic_cast<TGrpRefClass*>(FRef) && eFlgGrp->isChecked() && eShifr->text().trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Необходимо определить шифр!"));
    const QSignalBlocker quiet(eFlgGrp);
    eFlgGrp->setChecked(false);
    FocusQuietly(eShifr);
  }
  // The mark is written from the box once more, since the handler above may have cleared it with
  // signals blocked.
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(FRef->FieldName(RefRoleFlgGrp)))
      f->SetAsString(eFlgGrp->isChecked() ? QStringLiteral("*") : QStringLiteral(" "));
}

bool TFormRef::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!FRef) return true;
  // The name is demanded only where the user can fill it: the editor has a column, its row shows
  // within the window and it is enabled.
  if (IsEditMode(Mode)) {
    // A row without a name can be told from no other in any list or look-up.
    if (!eName->FieldName().isEmpty() && pName->isVisibleTo(this) && eName->isEnabled() && eName->text().trimmed().isEmpty()) {
      ShowMessage(QStringLiteral("Необходимо определить ") + lName->text().trimmed().toLower() + QLatin1Char('!'));
      FocusQuietly(eName);
      return false;
    }
    // A code the exit check refused is refused by the save as well.
    if (dynamic_cast<TGrpRefClass*>(FRef) && eShifr->text().contains(QLatin1Char('\\'))) {
      ShowMessage(QStringLiteral("Строка содержит запрещенный символ: \\"));
      FocusQuietly(eShifr);
      return false;
    }
    return CheckDuplicate();
  }
  if (Mode != actDelete) return true;
  // Zero means restore, so an answer left from an earlier delete cannot carry over into this one.
  FDelValue = 0;
  TFldsRec* rec = GetRecord();
  const TFldRec* del = rec ? rec->FindField(FRef->FieldName(RefRoleDel)) : nullptr;
  // The question is asked only for a row already marked as deleted and a user with the destroy
  // right. Otherwise SaveRecord picks the new del value alone.
  if (!WritesRecord || !FRef->HasDestroyRight() || !del || del->IsNull() || del->GetAsInteger() == 0) return true;
  int index = 0;
  if (!SelectIndex(QStringLiteral("Удаление"), QStringLiteral("Действие"),
                   {QStringLiteral("Восстановить"), QStringLiteral("Окончательно удалить")}, false, index))
    return false;
  // Index 0 leaves FDelValue at 0. Index 1 first looks for uses of the row, and a true answer from
  // ShowUsage stops the delete.
  if (index == 1) {
    if (ShowUsage(FRef, dynamic_cast<TTableRec*>(rec), true)) return false;
    FDelValue = 2;
  }
  return true;
}

bool TFormRef::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* table = dynamic_cast<TTableRec*>(Rec);
  if (!FRef || !WritesRecord || !table) return TChildFormAvto::SaveRecord(SaveMode, Rec);
  if (SaveMode != actDelete) {
    FRef->BeforeWrite(table, SaveMode);
    return TChildFormAvto::SaveRecord(SaveMode, Rec);
  }
  TFldRec* del = Rec->FindField(FRef->FieldName(RefRoleDel));
  if (!del) {
    FRef->BeforeWrite(table, SaveMode);
    return TChildFormAvto::SaveRecord(SaveMode, Rec);
  }
  // Deleting changes the row's del value; the row itself stays.
  const int current = del->IsNull() ? 0 : del->GetAsInteger();
  // A live row (0) becomes 1. A marked row gets FDelValue, 0 or 2, when the user may destroy, and
  // goes back to 0 when not.
  del->SetAsInteger(current == 0 ? 1 : FRef->HasDestroyRight() ? FDelValue : 0);
  // Runs after the del value was set, so that BeforeWrite sees the row as it will be stored.
  FRef->BeforeWrite(table, SaveMode);
  const bool written = UpdateRecord(Rec);
  // This path does not go through the base save, so the lock is released here; a failed write
  // keeps it for another try.
  if (written) UnlockRecord(Rec);
  return written;
}

int TFormRef::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  if (WritesRecord && !NoModeCheck && ModeIn(RequestedMode, {actAdd, actCopy})) {
    LockHeld = false;
    return RequestedMode;
  }
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

void TFormRef::PrepareEditForm(TAmbForm* Form) {
  TChildFormAvto::PrepareEditForm(Form);
  if (auto* next = qobject_cast<TFormRef*>(Form); next && TabMode) next->SetRef(FRef);
}

void TFormRef::FormShow() {
  // The subtype is the reference's name and is set first, so that the base step already works with
  // it.
  SetSubType(GetIniSection());
  TChildFormAvto::FormShow();
}
