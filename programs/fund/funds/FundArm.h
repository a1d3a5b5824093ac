#pragma once
#include "CustomArm.h"
#include "CustomMainForm.h"

class QAction;
class QLabel;
class QToolBar;

// The workstation of fund: no sections of its own, label "Fund"; its session opens in the
// older form (no per-user folder, the export switch and the currency sign left as they are,
// the quiet self-update with one ".old" name).
class TFundArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TFundArm(QObject* Owner = nullptr);
  bool OpenSession() override;
  void CreateSections() override;
  bool InitReferences() override;
};

// The main window "Финансирование".
class TMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);

  QMenu* NDisp;
  QAction* NIncome;
  QAction* NExpense;
  QMenu* NReports;
  QAction* NRepExpense;
  QAction* NRepCollapsed;
  QAction* NRepIncome;
  QToolBar* BottomBar;
  QLabel* LPlace;
  QLabel* LUser;
  QAction* NBudget;
  TFundArm* Arm;

  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void BuildRefMenu() override;
  // "Приход" (0) and "Расход" (1): the list of that direction, one window per direction.
  QWidget* OpenDisp(int Direction);
  // The collapsed expense report (true) or the income report (false), one window per mode.
  QWidget* OpenInFinReport(bool Expense);
  void OpenVFinReport();
};
