#pragma once
#include "FldControl.h"

#include <QtCore/QList>
#include <functional>
#include <memory>

class QWidget;
class TFldsRec;

// Any widget as the record's fields see it: its text, length and checks through the input
// routines of this layer. The field-bound controls other than the edits are such controls
// themselves; a window passes a plain widget wrapped in one.
class TWidgetFldControl : public TFldControl {
public:
  explicit TWidgetFldControl(QWidget* Widget) : FWidget(Widget) {}

  QWidget* Widget() const { return FWidget; }

  TControlKind ControlKind() const override;
  QString ControlText() const override;
  void SetControlText(const QString& Value) override;
  int ControlMaxLength() const override;
  void SetControlMaxLength(int Length) override;
  bool IsUpperCaseEdit() const override { return false; }
  bool IsControlAccessible() const override;
  void SetDateValue(TDateTime Value) override;
  bool ValidateEditText(QString& Text, bool Required, int MaxLength) override;
  bool ValidateEditCode(QString& Text, bool Required, int MaxLength) override;
  bool ValidateEditInteger(int& Value, bool Required) override;
  bool ValidateEditFloatDec(double& Value, int Decimals, bool Required) override;
  bool ValidateEditDate(TDateTime& Value, bool Required) override;

private:
  QWidget* FWidget;
};

// The field control of Widget: the widget itself when it is one, else Holder wrapping it.
TFldControl* FldControlOf(QWidget* Widget, TWidgetFldControl& Holder);

// Each given control (nulls skipped) shows its bound field again.
void RefreshControls(const QList<QWidget*>& Controls);
// Rec's field FieldName written into Edit, true; without that field the edit is emptied and
// hidden with its label (when given), false.
bool ShowFieldInControl(TFldsRec* Rec, QWidget* Edit, const QString& FieldName, QWidget* Label = nullptr);

// Tells a control that holds a record without a link when that record is destroyed, so that it
// forgets it. Only table records announce their end; other records are the window's to keep.
class TRecGoneWatch {
public:
  TRecGoneWatch();
  ~TRecGoneWatch();
  TRecGoneWatch(const TRecGoneWatch&) = delete;
  TRecGoneWatch& operator=(const TRecGoneWatch&) = delete;
  void Watch(TFldsRec* Rec);
  std::function<void()> OnGone;

private:
  class TLink;
  std::unique_ptr<TLink> FLink;
};
