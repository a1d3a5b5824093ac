#include "FldMemoEdit.h"

#include "FldRec.h"
#include "InputValidation.h"
#include "Prompter.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QFocusEvent>

TFldMemoEdit::TFldMemoEdit(QWidget* Parent) : QPlainTextEdit(Parent), TWidgetFldControl(this) {
  FWatch.OnGone = [this] { SetRecord(nullptr); };
}

void TFldMemoEdit::SetRecord(TFldsRec* Rec) {
  FRec = Rec;
  FWatch.Watch(Rec);
  if (!Rec) {
    FField = nullptr;
    clear();
    return;
  }
  FField = Rec->FindField(FFieldName);
  if (OnDisplayValue) OnDisplayValue(this, FRec, FField, FFieldName);
  ShowField();
}

void TFldMemoEdit::ShowField() {
  if (!FField) return;
  FField->WriteToControl(this);
  document()->setModified(false);
}

bool TFldMemoEdit::PostMemo() {
  if (Required && toPlainText().trimmed().isEmpty()) {
    if (isVisible()) {
      ShowControlMessage(QStringLiteral("Обязательный ввод!"), this);
      if (CanFocusControl(this)) FocusControlBack(this);
    }
    return false;
  }
  if (OnUpdateRecord) OnUpdateRecord(this, FRec, FField, FFieldName);
  return !FField || FField->ReadFromControl(this, Required);
}

void TFldMemoEdit::focusInEvent(QFocusEvent* Event) {
  const Qt::FocusReason reason = Event->reason();
  if (!InFocusBack() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ShowField();
  QPlainTextEdit::focusInEvent(Event);
  if (AutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TFldMemoEdit::focusOutEvent(QFocusEvent* Event) {
  const bool left = RunExitCheck(this, Event, [this] { return !document()->isModified() || PostMemo(); });
  if (!left) return;
  QPlainTextEdit::focusOutEvent(Event);
  if (Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason)
    document()->setModified(false);
}
