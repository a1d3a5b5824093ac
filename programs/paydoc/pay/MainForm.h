#pragma once
#include "BudgetMainForm.h"
#include "GridBankChek.h"
#include "GridPlp.h"
#include "GridPlt.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

class QAction;
class QMenu;
class TBankArm;
class TGridSedHdr;

// In a namespace: tender and clr load this library beside a main window class of their own name.
namespace paydoc {

// The main window of paydoc: statements, entries, documents, reports and blank prints, with
// the items the user's rights, the database's tables and the workstation's centre allow, and
// a status bar of budget, workplace, user and chart of accounts.
class TMainForm : public TBudgetMainForm {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* Parent = nullptr);

  QMenu* nBorder;
  QAction* NGHBank;
  QAction* nBordProv;
  QAction* NGBnkPrv;
  QAction* NGridDBankFull;
  QAction* nBuhs;
  QMenu* nDoc;
  QAction* nPlp;
  QAction* nPlt;
  QAction* nBnkChk;
  QAction* N4;
  QAction* NGPlpReestr3;
  QAction* nSepSed;
  QAction* nImpDebPP;
  QAction* nSedHdr;
  QAction* nZFHdr;
  QAction* BtnBO;
  QAction* NNotices = nullptr;
  QMenu* nRep;
  QAction* NLimExec;
  QAction* NRasKasRas;
  QAction* NRasKasRasByDoc;
  QAction* nRepBnk;
  QAction* nLimWait;
  QAction* NGridJO0511802ByZho;
  QAction* nLSLim;
  QAction* nLimBO;
  QAction* nBOPlp;
  QAction* nBORep;
  QAction* nLimAcc;
  QAction* nSetAccFoRep;
  QMenu* nBlank;
  QAction* nBlankPlp;
  QAction* nBlankPlt;
  QAction* nBlankInPor;
  QAction* NBudCode;
  QAction* nCodeRec;
  QAction* nBord;
  QAction* nPlace;
  QAction* nSep;
  QMenu* nPrnCfg;
  QAction* nPltPorCfg;
  QAction* nPltTrebCfg;
  QAction* nInPorCfg;
  QAction* nRptView;
  QAction* nBnkImp;

  TBankArm* Arm;

  bool StartWorkstation() override;
  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void UpdateStatusItems();
  // The visibility rules of the items by rights, tables and the own centre.
  void ApplyVisibility();

  // "Платежные поручения": the kept list window, made on first use.
  TGridPlp* OpenPlpList();
  // "Чеки": the cash checks list, kept like the orders list.
  TGridBankChek* OpenBankChekList();
  // "Платежные требования", made on first use and kept.
  TGridPlt* OpenPltList();
  // "Входящие П/П": the list of tag 1 (side 1, the status filter off and locked).
  TGridPlp* OpenIncomingPlpList();
  // The register of received days of Kind (0 statements, 1 queries), one window per kind.
  TGridSedHdr* OpenSedRegister(int Kind);
  TGridPlp* PlpList() const { return FGridPlp; }

private:
  void NoticesItemClick();

  QPointer<TGridPlp> FGridPlp;
  QPointer<TGridBankChek> FGridBankChek;
  QPointer<TGridPlt> FGridPlt;
};

}  // namespace paydoc

// The payment orders behind a cell of expected payments: the list kept for the program run,
// view and sort only, on Condition as its whole selection.
void ShowLimWaitOrders(const QString& SubType, const QString& Condition);
