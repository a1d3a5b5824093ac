#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class TFldCheckBox;
class TFldComboBox;

// The list of procurement types: the name with the limit type and the single-supplier mark.
class TGridZakType : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakType(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetupFields(TDataSet* DataSet) override;
  // The data-set row's single-supplier mark is set (its cell shows picture 0).
  bool RowSingleSrc(int Row);
};

// The edit window of a procurement type.
class TFormZakType : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakType(QWidget* Parent = nullptr);
  TFldComboBox* EByKotir = nullptr;
  TFldCheckBox* ESingleSrc = nullptr;
};
