#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class QLabel;
class TFldComboBox;
class TFldEdit;

// The list of fees: the rule and its argument after the code and the name.
class TGridRefFee : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRefFee(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetupFields(TDataSet* DataSet) override;
};

// The edit window of a fee: a dividing rule cannot take a zero argument; the reason is shown
// where the table keeps one.
class TFormFee : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFee(QWidget* Parent = nullptr);
  QLabel* LOperation;
  TFldComboBox* EOperation;
  QLabel* LArgument;
  TFldEdit* EArgument;
  QLabel* LReason;
  TFldEdit* EReason;

  void BindControls() override;
  bool ValidateRecord() override;
  // "Деление на 0" with the focus on the argument when the rule divides by zero.
  bool CheckArgument();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
