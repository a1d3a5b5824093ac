#pragma once
#include "AmbForm.h"
#include "FormClass.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class TRecSource;
class TmenuBuh;

// What an item of the accounting menu runs when its window lives in a library above this one
// (the book of entries, the journal of operations, the accounting reports): a window class made
// through the window list, or any other action. An item whose opener is not registered stays
// hidden.
struct TBuhMenuOpener {
  TFormClass FormClass;
  // The book of entries and the journal of operations ask their filter before their first show.
  bool AskFilterFirst = false;
  std::function<void(TmenuBuh* Menu)> Run;
};
// Registers (or, with an empty opener, removes) the opener of the item named ItemName.
void RegisterBuhMenuOpener(const QString& ItemName, const TBuhMenuOpener& Opener);
const TBuhMenuOpener* FindBuhMenuOpener(const QString& ItemName);

// "Проводки": the accounting menu of every program that keeps books. The tree is built by
// BuildMenu and its visibility settled by ApplyVisibility, both on show; a program's main menu
// derives from it and extends either step.
class TmenuBuh : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TmenuBuh(QWidget* Parent = nullptr);
  ~TmenuBuh() override;

  QMenuBar* MainMenu = nullptr;
  // "Проводки"
  QMenu* Nbuhs = nullptr;
  QAction* gProv = nullptr;
  QAction* gProvOper = nullptr;
  QAction* NGBuhDoc = nullptr;
  // "Отчеты по пров."
  QMenu* nReports = nullptr;
  QAction* ngProvAcc = nullptr;
  QAction* nOborAcc = nullptr;
  QAction* nOborAccAn = nullptr;
  QAction* nDayObor = nullptr;
  QAction* nObor = nullptr;
  QAction* nMainBook = nullptr;
  QAction* nShaRep = nullptr;
  QAction* nAnIspBud = nullptr;
  QAction* nMOrderSep = nullptr;
  QAction* nMOrder = nullptr;
  QAction* nMOrderDop = nullptr;
  QAction* nOrv1 = nullptr;
  QAction* nOrv0 = nullptr;
  QAction* nBuhRptView = nullptr;
  // "Мемориальные ордера"
  QMenu* NMOs = nullptr;
  // "2005"
  QMenu* N2005 = nullptr;
  QAction* NZhoper = nullptr;
  QAction* NGJO0511802Pril = nullptr;
  QAction* NMB0511811 = nullptr;
  QAction* NMB0511811ZhOp = nullptr;
  QAction* NGByCOSGU = nullptr;
  // "Справочники"
  QMenu* nSpr = nullptr;
  QAction* ngAcc = nullptr;
  QAction* ngOper = nullptr;
  QAction* NPrvRule = nullptr;
  QAction* NPrvInvalid = nullptr;
  QAction* ngZho = nullptr;
  QAction* NSrcFin = nullptr;
  QAction* NCOSGU = nullptr;
  QAction* nCBC = nullptr;
  QAction* ngOrvZho = nullptr;
  QAction* ngOrvVed = nullptr;
  QAction* nCou = nullptr;  // "ЦОУ", added once on show
  // "Конфигурация"
  QMenu* nConfig = nullptr;
  QAction* NBudCode = nullptr;
  QAction* nIniBuh = nullptr;
  QAction* nCfgMO = nullptr;
  QAction* nExit = nullptr;

  QWidget* ButtonBar = nullptr;
  QLabel* EBudget = nullptr;
  QLabel* PPlan = nullptr;
  QLabel* EShuser = nullptr;
  QLabel* EPlace = nullptr;
  QLabel* ECalcMY = nullptr;
  // Follows the current budget: its changes refresh the status bar.
  std::unique_ptr<TRecSource> BudDS;

  // The windows the menu opens are shown non-modally and freed when closed, inside the menu's
  // own MDI area; set in developer mode, before the first show.
  bool MdiMode = false;
  QMdiArea* MdiArea = nullptr;
  QToolBar* WindowBar = nullptr;

  void RefreshStatus();
  // Builds the tree once (BuildMenu); the first show does it otherwise. A derived menu that
  // places its own items among the base's calls it from its constructor.
  void EnsureMenu();
  // The registered window of the class under this menu, else a new one; true when made.
  bool FindOrCreateWindow(const TFormClass& FormClass, TAmbForm*& Form, int Tag = 0);
  // A list window runs Execute, any other window is shown modally (or non-modally in MDI mode).
  TAmbForm* OpenWindow(const TFormClass& FormClass, int Tag = 0, bool AskFilterFirst = false);
  // The action of an item of a registered opener.
  void RunOpener(const QString& ItemName);

protected:
  // Builds the menu tree; a derived menu calls it first and adds its own items.
  virtual void BuildMenu();
  // Visibility, captions and rights of the items; run on every show.
  virtual void ApplyVisibility();
  void showEvent(QShowEvent* Event) override;

  // An item run by the registered opener of its name; hidden while none is registered.
  QAction* AddOpenerItem(QMenu* Menu, const char* Name, const QString& Caption);

private:
  void OpenReference(int Number);
  void UpdateWindowBar();
};

// The accounting menu of class FormClass (a TmenuBuh), made on first use, one per program, and
// shown modally.
void ShowBuhMenu(const TFormClass& FormClass);
// The program's menu window, when made.
TmenuBuh* BuhMenuWindow();
// Frees the program's menu window (tests).
void FreeBuhMenuWindow();

// The status line of a workstation's main window: the current budget ("Не определен" without
// one), the workplace, the user Login and the current chart of accounts.
void ShowBudgetPlaceUserPlan(QAction* Budget, QAction* Place, QAction* User, QLabel* Plan, const QString& Login);
