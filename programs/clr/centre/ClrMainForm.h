#pragma once
#include "CustomMainForm.h"

class QAction;
class QMenu;
class QToolBar;
class TClrArm;
class TGridClrAgr;

// clr's main window: statement lines, distributions, guard agreements, entries and reports, the
// settings menu with the synchronisation items, and a status line of budget, workplace and user.
class TMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  TClrArm* Arm;
  QAction* nBnk;
  QAction* nClrPay;
  QAction* nAgrs;
  QAction* nBuh;
  QMenu* nXLReports;
  QAction* nSetBud;
  QAction* nBankSet;
  QAction* nOpt;
  QAction* nXLSet;
  QAction* nSendPacket;
  QToolBar* ButtonBar;
  QAction* EBudget;
  QAction* EPlace;
  QAction* EShuser;

  bool StartWorkstation() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void BuildRefMenu() override;
  void RegisterRightGroups() override;
  void UpdateStatusCaptions();
  void ApplyVisibility();
  TGridClrAgr* OpenAgreements();

  // Opens the one window of the list T (or brings it forward).
  template <class T>
  T* OpenList() {
    T* list = nullptr;
    FindOrCreateWindow(list);
    int result = 0;
    if (MainFormHooks::ExecuteListWindow)
      MainFormHooks::ExecuteListWindow(list, result);
    else
      list->Execute();
    return list;
  }
};
