#pragma once
#include "CustomMainForm.h"

#include <QtCore/QSet>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TAssetsArm;
class TRecSource;
class TFormMain;

// Filled at start-up by the libraries above the register, whose windows the main menu opens.
namespace AssetsMainHooks {
// "Типовые операции по ШПЗ".
extern std::function<void(TFormMain* Main)> OpenHboShpz;
// "Документы движения" and "Перемещения".
extern std::function<void(TFormMain* Main)> OpenMoveDoc;
extern std::function<void(TFormMain* Main)> OpenMove;
// "Распределение начислений по ШПЗ" and "Распределенние проводок по документам".
extern std::function<void(TFormMain* Main)> OpenShzHdr;
extern std::function<void(TFormMain* Main)> OpenProvDoc;
// The statements of the "Ведомости" menu by their captions.
extern std::map<QString, std::function<void(TFormMain* Main)>> OpenReport;
// The precious-metal reports of "Ведомости" by the output kind of their item.
extern std::function<void(int Kind)> RunDragOpis;
extern std::function<void(int Kind)> RunDragMove;
}  // namespace AssetsMainHooks

// The main window of the assets program: the card file, charged depreciation, movements,
// entries, statements, references, utilities and settings, each by the user's rights, with a
// status line of period, budget, workplace, user and chart of accounts.
class TFormMain : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  QAction* nCards;
  QMenu* nLossMenu;
  QAction* nLoss;
  QAction* nLossAll;
  QAction* nShzHdr;
  QAction* nProvDoc;
  QMenu* nMoveMenu;
  QAction* nMoveDoc;
  QAction* nMove;
  QAction* nBuh;
  QMenu* nReports;
  QList<QAction*> ReportItems;
  QAction* nXLReports;
  QAction* nDragOpis;
  QAction* nDragMove;
  QAction* nHboShpz;
  QMenu* nUtils;
  QAction* nRefreshRef;
  QAction* nRefreshSep;
  QAction* nNextMonth;
  QAction* nPrevMonth;
  QAction* nAvtMove;
  QAction* nRptView;
  QAction* nBudget;
  QAction* nArmCfg;
  QAction* nPayParams;
  QAction* nXLEdit;
  QMenu* nImport;
  QAction* nFrFile;
  QAction* nHelpProgram;

  QToolBar* StatusBar;
  QAction* ECalcMY;
  QAction* EBudget;
  QAction* EPlace;
  QAction* EShuser;
  QLabel* PPlan;
  TRecSource* BudDS;
  TRecSource* BuhDS;
  TAssetsArm* Arm;

  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  // The reference menu also holds the cost codes' operations, which is no reference.
  void ReferenceItemClick(QAction* Item) override;
  void RegisterRightGroups() override;
  void UpdateStatus();
  void ApplyVisibility();
  // Another chart of accounts was chosen: its period for this workplace (asked when none).
  void BuhDSRecordChanged();
  void OpenCards();
  // A list of the menu, made once and kept beside the menu.
  template <class T>
  void OpenList();
};

template <class T>
void TFormMain::OpenList() {
  T* list = nullptr;
  if (FindOrCreateWindow(list, 0) && list && MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, true, 2);
  if (!list) return;
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
}
