/*
 * Routes clicks through SetState, which fires OnChange, while SetChecked mutes the event by
 * clearing FFireChange for the length of its call.
 */
#include "AmbCheckBox.h"

TAmbCheckBox::TAmbCheckBox(QWidget* Parent) : QCheckBox(Parent) {
  resize(97, 17);
  setFocusPolicy(Qt::StrongFocus);
}

void TAmbCheckBox::SetAlignment(Qt::Alignment Value) {
  FAlignment = Value;
  // The text left of the box is the mirrored layout.
  setLayoutDirection((Value & Qt::AlignLeft) ? Qt::RightToLeft : Qt::LeftToRight);
}

void TAmbCheckBox::SetAllowGrayed(bool Value) {
  FAllowGrayed = Value;
  setTristate(Value);
}

void TAmbCheckBox::SetState(Qt::CheckState Value) {
  // An unchanged state fires nothing.
  if (Value == checkState()) return;
  setCheckState(Value);
  if (FFireChange && OnChange) OnChange(this);
}

void TAmbCheckBox::SetChecked(bool Value) {
  FFireChange = false;
  try {
    SetState(Value ? Qt::Checked : Qt::Unchecked);
  } catch (...) {
    // Restored on an exception too, or OnChange would stay muted for later clicks.
    FFireChange = true;
    throw;
  }
  FFireChange = true;
}

void TAmbCheckBox::nextCheckState() {
  switch (checkState()) {
    // Qt asks for this step on a click.
    case Qt::Unchecked: SetState(FAllowGrayed ? Qt::PartiallyChecked : Qt::Checked); break;
    case Qt::Checked: SetState(Qt::Unchecked); break;
    default: SetState(Qt::Checked); break;
  }
}
