#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;

// "Смена бюджета": the current budget chosen through the budget reference; writes no record.
class TFormBudSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBudSel(QWidget* Parent = nullptr);
  ~TFormBudSel() override;

  QWidget* PMain;
  QLabel* LBudCode;
  TAmbFldRefLookup* EBudCode;

  // Shows the current budget in change mode.
  void Setup();
  int BudCode() const;

private:
  TTableRec FRec;
};

// Runs the budget switch; true when closed with OK (the chosen budget is then current).
bool ChangeBudgetDialog();
