#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class TFldEdit;

// The list of units of measure: the standard symbol, where the table has it.
class TGridEdIzm : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEdIzm(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
};

// The edit window of a unit of measure.
class TFormEdIzm : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEdIzm(QWidget* Parent = nullptr);
  TFldEdit* EStdName;
  void SetRecord(TFldsRec* Rec) override;
};
