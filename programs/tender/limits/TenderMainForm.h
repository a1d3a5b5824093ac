#pragma once
#include "BudgetMainForm.h"

#include <QtCore/QHash>
#include <functional>

class QAction;
class QMenu;
class TMainForm;
class TZakArm;

// tender's main window: procurements, claims, planning, reports, entries and settings, with the
// items the procurement rights allow, and a status line of budget, workplace, user and chart.
class TMainForm : public TBudgetMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);

  QAction* NGridZakHdr;
  QAction* NGridClm;
  QMenu* NPlan;
  QAction* NGridZakPlanHdr;
  QAction* NGridZakLimDistr;
  QAction* NGridZakPlanGraph;
  QMenu* NRep;
  QAction* NGridZakByOrd;
  QAction* NGridZakAnalByOrd;
  QAction* NGridRepPlpPay;
  QAction* NGridRepZakAnLim;
  QAction* NGridRepZakAnLimPlan;
  QAction* NGridRepZakLimDistr;
  QAction* nBuhs;
  QAction* NGridZakLimitDog;
  QAction* NGridZakLimitZapr;
  QAction* NGridZakAnLimCfg;
  QAction* NGridZakCbcNoZak;
  QAction* nArmSet;
  QAction* nCodeRec;
  QAction* nXLReportSet;

  TZakArm* Arm;

  // With the switch "MDI" the list windows open as MDI children that free themselves on close.
  void ApplyMdiSwitch();
  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;
  // Visibility of the items by the procurement rights and the settings flag.
  void ApplyVisibility();

private:
  void NMFConfigSelect();
  QList<QAction*> OpenerItems() const;
};
