#pragma once
#include "CustomMainForm.h"

#include <QtCore/QHash>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TMainForm;
class TRecSource;
class TZakArm;

// tender's main window: procurements, claims, planning, reports, entries and settings, with the
// items the procurement rights allow, and a status line of budget, workplace, user and chart.
class TMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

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

  QToolBar* ButtonBar;
  QAction* EBudget;
  QAction* EPlace;
  QAction* EShuser;
  QLabel* PPlan;
  TRecSource* BudDS;
  TRecSource* BuhDS;
  TZakArm* Arm;

  // With the switch "MDI" the list windows open as MDI children that free themselves on close.
  void ApplyMdiSwitch();
  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;
  // Visibility of the items by the procurement rights and the settings flag.
  void ApplyVisibility();
  void UpdateStatusLine();

private:
  void NMFConfigSelect();
  QList<QAction*> OpenerItems() const;
};
