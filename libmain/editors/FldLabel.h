#pragma once
#include "AmbEditCustom.h"
#include "AmbLabel.h"
#include "WidgetFldControl.h"

// A label showing the value of a record field. It has no link: it shows the field when it is
// bound or its field name changes.
class TFldLabel : public TAmbLabel, public TWidgetFldControl, public IFldEditControl {
  Q_OBJECT
public:
  explicit TFldLabel(QWidget* Parent = nullptr);

  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Name);
  TFldRec* Field() const { return FField; }
  TFldsRec* Rec() const { return FRec; }
  TUpdateEvent OnDisplayValue;

  // Binds to Rec (null unbinds) and shows the field.
  void SetRecord(TFldsRec* Rec) override;
  bool IsValid() override { return true; }
  bool PostToField() override { return true; }

private:
  void Bind();
  QString FFieldName;
  TFldRec* FField = nullptr;
  TFldsRec* FRec = nullptr;
  TRecGoneWatch FWatch;
};
