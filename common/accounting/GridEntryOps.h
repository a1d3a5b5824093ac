#pragma once
#include "GridTools.h"

class TFltBits;
class TFltDate;
class TFltSelect;

// What the book of entries and the journal of operations share: entries added one by one or as
// a whole operation ("Доб.операцию") under the list's budget, and changed through the entry runner.
class TGridEntryOps : public TGridTools {
  Q_OBJECT
public:
  explicit TGridEntryOps(QWidget* Parent = nullptr);

  QAction* btnOper = nullptr;
  QAction* NBud = nullptr;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltDeb = nullptr;
  TFltSelect* FltCre = nullptr;
  // Only on the head centre's workstation.
  TFltBits* FltHeadCou = nullptr;

  // The budget the list is restricted to; 0: every budget (and nothing can be added).
  int BudgetLimit = 0;

  bool IsSelector() const;
  // The caption after a reopen: the period and, with a budget limit, the budget's name.
  virtual QString ListCaption() = 0;
  void NBudClick();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool RunEditForm(int Action, Variant& Key) override;

protected:
  // "Доб.операцию" before the copy button.
  void AddOperationButton();
  // The menu "Бюджет", hidden until the list shows outside selection.
  void AddBudgetMenu();
  // The entry rights of the accounting section.
  void ApplyEntryRights();
  // Outside selection the list is restricted to the current budget and may change it.
  void LimitToCurrentBudget();
};
