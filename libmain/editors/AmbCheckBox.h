#pragma once
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>

// A check box whose OnChange fires only for state changes made by the user or through
// SetState, never for those made through SetChecked. With AllowGrayed a click cycles
// unchecked, grayed, checked; a grayed box always becomes checked.
class TAmbCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TAmbCheckBox(QWidget* Parent = nullptr);

  // Qt::AlignLeft puts the text left of the box.
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value);
  Qt::CheckState State() const { return checkState(); }
  void SetState(Qt::CheckState Value);
  bool Checked() const { return checkState() == Qt::Checked; }
  void SetChecked(bool Value);

  TNotifyEvent OnChange;

protected:
  void nextCheckState() override;

private:
  Qt::Alignment FAlignment = Qt::AlignRight;
  bool FAllowGrayed = false;
  bool FFireChange = true;
};
