#pragma once
#include "CustomMainForm.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

class QLabel;
class QToolBar;
class TGridKasOrd;
class TKassaArm;
class TRecSource;

// The cashier's main window: the cash order journals, the accounting menu, the reports and the
// configuration; the budget, workplace and user in its bottom bar.
class TMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);
  ~TMainForm() override;

  TKassaArm* Arm;

  QAction* NGridKODay;
  QAction* NKord;
  QAction* nFond;
  QAction* nBuhs;
  QMenu* nReports;
  QAction* NKassRep;
  QAction* nKasSo;
  QAction* nKasPrvOb;
  QAction* NKasSOCBC;
  QAction* NGridJO0511802ByZho;
  QAction* NBudCode;
  QAction* NKasOst;
  QAction* nCodeRec;
  QAction* nDefault;
  QAction* nPlace;

  QToolBar* ButtonBar;
  QAction* EBudget;
  QAction* EPlace;
  QAction* EShuser;
  QLabel* PPlan;
  TRecSource* BudDS;
  TRecSource* BuhDS;

  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void UpdateStatus();
  void ApplyVisibility();

  // "Кассовые ордера" (Fond 0, tag 0) and "Фондовые ордера" (Fond 1, tag 1).
  TGridKasOrd* OpenJournal(int Fond);
  // The window of class T behind a menu item, found or made, then run.
  template <class T>
  T* OpenList() {
    T* list = nullptr;
    FindOrCreateWindow(list);
    RunList(list);
    return list;
  }
  void RunList(class TFormDataSet* List);
  class TGridKODay* OpenDay();
};
