#pragma once
#include "AmbEditCustom.h"
#include "WidgetFldControl.h"

#include <QtWidgets/QPlainTextEdit>

// A multi-line editor of a long text field. It has no link: it shows its field when it is bound
// and again whenever it takes the focus, and writes it when it is left after a change or when
// the window checks it.
class TFldMemoEdit : public QPlainTextEdit, public TWidgetFldControl, public IFldEditControl {
  Q_OBJECT
public:
  explicit TFldMemoEdit(QWidget* Parent = nullptr);

  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Name) { FFieldName = Name; }
  TFldRec* Field() const { return FField; }
  TFldsRec* Rec() const { return FRec; }
  bool Required = false;
  // The field receives the lines joined by blanks instead of the text with its line breaks.
  bool RemoveHard = false;
  bool AutoSelect = false;
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Length) { FMaxLength = Length > 0 ? Length : 0; }

  TUpdateEvent OnDisplayValue;
  TUpdateEvent OnUpdateRecord;

  void SetRecord(TFldsRec* Rec) override;
  // The mandatory check (its message in a box), OnUpdateRecord, then the field reads the text.
  bool PostMemo();
  bool IsValid() override { return PostMemo(); }
  bool PostToField() override { return PostMemo(); }
  bool HoldsUnposted() const override { return !isReadOnly() && document()->isModified(); }

  TControlKind ControlKind() const override { return ckEdit; }

protected:
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void ShowField();
  QString FFieldName;
  TFldRec* FField = nullptr;
  TFldsRec* FRec = nullptr;
  int FMaxLength = 0;
  TRecGoneWatch FWatch;
};
