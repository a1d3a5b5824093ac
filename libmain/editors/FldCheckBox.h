#pragma once
#include "AmbEditCustom.h"
#include "WidgetFldControl.h"

#include <QtWidgets/QCheckBox>
#include <memory>

// A check box over an integer field: checked writes MaxValue, unchecked MinValue; a field value
// other than MinValue shows checked. It follows its field through a link.
class TFldCheckBox : public QCheckBox, public TWidgetFldControl, public IFldEditControl {
  Q_OBJECT
public:
  explicit TFldCheckBox(QWidget* Parent = nullptr);
  ~TFldCheckBox() override;

  QString FieldName() const;
  void SetFieldName(const QString& Name);
  TRecSource* DataSource() const;
  void SetDataSource(TRecSource* Source);
  TFldRec* GetFldRec() const;
  TTableRec* GetTableRec() const;

  // The value last written; setting it writes it and shows the field.
  int Value() const { return FValue; }
  void SetValue(int V);
  int MaxValue = 1;
  int MinValue = 0;
  // Sets the state and writes it.
  void SetChecked(bool On);

  TUpdateEvent OnDisplayValue;
  TUpdateEvent OnBeforeUpdateRecord;
  TUpdateEvent OnAfterUpdateRecord;
  // After a click by the user has been written.
  TNotifyEvent OnClick;

  // Binds the link to Rec directly (only while it has no source).
  void SetRecord(TTableRec* Rec);
  void SetRecord(TFldsRec* Rec) override;
  // The state's value into the field unless the field holds it already. A failed write is shown
  // and answers false.
  bool WriteValue();
  void ShowValue();
  bool IsValid() override { return WriteValue(); }
  bool PostToField() override { return WriteValue(); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void UserClicked();
  std::unique_ptr<TFieldRecLink> FFieldLink;
  int FValue = 0;
};
