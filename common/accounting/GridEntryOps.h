#pragma once
#include "GridTools.h"

class TDBFlt;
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
  // An account comes with its budget code and COSGU; a column the list has is not added again.
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  // Adding needs a budget limit; changing a row, a centre CanChangeReg allows.
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

protected:
  // Whether the user may change or delete an entry added by centre Reg.
  virtual bool CanChangeReg(int Reg) = 0;
  // The head centre's ЦОУ filter on Prv.Reg; the list writes its condition itself.
  void AddHeadCouFilterOn(TDBFlt* Filter);
  // "Доб.операцию" before the copy button.
  void AddOperationButton();
  // The menu "Бюджет", hidden until the list shows outside selection.
  void AddBudgetMenu();
  // The entry rights of the accounting section.
  void ApplyEntryRights();
  // Outside selection the list is restricted to the current budget and may change it.
  void LimitToCurrentBudget();
};
