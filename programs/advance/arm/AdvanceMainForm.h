#pragma once
#include "BudgetMainForm.h"

#include <functional>

class QAction;
class QMenu;
class TMainForm;
class TRspArm;

// advance's main window: cards, advance reports, the accounting menu, the reports of
// accountable persons and the configuration items, each as the advance and accounting rights
// allow, with a status line of budget, workplace, user and chart.
class TMainForm : public TBudgetMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  QAction* ngRspCard;
  QAction* nDoc;
  QAction* nBuhs;
  QMenu* nReports;
  QAction* nOborot;
  QAction* NGridJO0511802ByZho;
  QAction* nRspZho;
  QAction* nRspSO;
  QAction* ngRspPrv;
  QAction* ngRspAcsOB;
  QAction* nObCbc;
  QAction* NBudCode;
  QAction* nCodeRec;
  QAction* nRspBuhIni;
  QAction* nPlace;

  TRspArm* Arm;

  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;
  // Visibility of the items by the advance and accounting rights.
  void ApplyVisibility();
  // Visibility of "Настройка" and "Настройка платежей" by the right "Общая настройка".
  void ApplySettingsVisibility();
  // The journal-orders' captions from the advance settings.
  void ApplyJournalCaptions();

private:
  void ShowAccountingMenu();
  void EditAdvanceSettings();
  void EditPaymentSettings();
  QList<QAction*> HiddenItems() const;
};
