#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class QGridLayout;
class QLabel;
class TFldComboBox;
class TFldEdit;

// The list of taxes: the rule and its argument after the code and the name.
class TGridRefTax : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRefTax(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetupFields(TDataSet* DataSet) override;
};

// The edit window of a tax: a dividing rule cannot take a zero argument.
class TFormTax : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTax(QWidget* Parent = nullptr);
  QLabel* LOperation;
  TFldComboBox* EOperation;
  QLabel* LArgument;
  TFldEdit* EArgument;

  bool ValidateRecord() override;
  // "Деление на 0" with the focus on the argument when the rule divides by zero.
  bool CheckArgument();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // The rule and argument line; rows 0 and 1 are taken.
  QGridLayout* FormulaGrid;
};
