#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class TCustomDateEdit;

// The edit window of a budget: the closing date, where the table has it.
class TFormBudget : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBudget(QWidget* Parent = nullptr);

  QWidget* PDateClose;
  TCustomDateEdit* EDateClose;

  void SetRecord(TFldsRec* Rec) override;
};

// The list of budgets: the closing date column, where the table has it.
class TGridBudget : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBudget(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
};
