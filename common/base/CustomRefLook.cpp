/*
 * Holds a text with its key and asks OnLookup to confirm or replace them when the user leaves the
 * edit or presses the button. Both ways go through Validate, which calls DoLookup when a lookup is
 * needed; an accepted answer is stored by SetTextSilently as the new baseline. CheckRefLooks runs
 * the same check over a whole container.
 */
#include "CustomRefLook.h"

#include "AmbForm.h"
#include "FieldControls.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>

TCustomRefLook::TCustomRefLook(QWidget* Parent) : TCustomSelEdit(Parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!FSettingText) FChanged = true;
  });
}

void TCustomRefLook::SetTextSilently(const QString& Text, int Key) {
  FSettingText = true;
  setText(Text);
  FSettingText = false;
  FLastText = Text;
  FKey = Key;
  FChanged = false;
}

void TCustomRefLook::Clear() {
  clear();
  SetTextSilently(QString(), 0);
}

bool TCustomRefLook::DoLookup(bool Select) {
  if (!OnLookup) return true;
  QString lookText = text();
  int key = FKey;
  // The event works on copies, so a refusal leaves text and key as they were.
  const bool accepted = OnLookup(this, Select, lookText, key);
  if (accepted) SetTextSilently(lookText, key);
  return accepted;
}

bool TCustomRefLook::FocusGoesToCancel() const {
  if (!FCancelControl) return false;
  QWidget* form = window();
  // The nearest enclosing form is preferred, since window() may be an outer window that embeds it.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<TAmbForm*>(w)) {
      form = w;
      break;
    }
  QWidget* active = form ? form->focusWidget() : nullptr;
  return active == FCancelControl || QApplication::focusWidget() == FCancelControl;
}

bool TCustomRefLook::Validate(bool Select) {
  if (Select) return DoLookup(true);
  if (text().isEmpty()) {
    if (Required) {
      // An empty required edit must not pass as unchanged when the last accepted text was empty
      // too.
      FChanged = true;
    } else {
      const bool hadValue = FKey != 0 || !FLastText.isEmpty();
      SetTextSilently(QString(), 0);
      FChanged = hadValue;
      return true;
    }
  }
  if ((!FChanged && text() == FLastText) || !OnLookup) return true;
  if (FocusGoesToCancel()) return true;
  const QString typed = text();
  const int key = FKey;
  if (!DoLookup(false)) {
    // The event has told the user why; the edit waits for a correction.
    if (!hasFocus() && CanFocusControl(this)) FocusControlBack(this);
    return false;
  }
  // Typing "ab" with key 0 and getting "Abc" with key 7 returns false once. That answer is already
  // accepted, so the next exit passes without a lookup.
  if (text() == typed && FKey == key) return true;
  FocusControlBack(this);
  return false;
}

void TCustomRefLook::ButtonClick(QObject* Sender) {
  (void)Sender;
  Validate(true);
}

void TCustomRefLook::focusInEvent(QFocusEvent* Event) {
  TCustomSelEdit::focusInEvent(Event);
  FChanged = false;
}

void TCustomRefLook::focusOutEvent(QFocusEvent* Event) {
  // The lookup takes the place of the base's post on exit.
  if (CheckOnExit && !RunExitCheck(this, Event, [this] { return Validate(false); })) return;
  QLineEdit::focusOutEvent(Event);
}

namespace {

bool CheckLooksIn(QWidget* Container) {
  for (QWidget* child : Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (auto* look = qobject_cast<TCustomRefLook*>(child)) {
      // A lookup edit that is not accessible is passed over, and a lookup edit's own children are
      // not searched.
      if (IsControlAccessible(look) && !look->Validate(false)) return false;
    } else if (!CheckLooksIn(child)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckRefLooks(QWidget* Container) { return !Container || CheckLooksIn(Container); }
