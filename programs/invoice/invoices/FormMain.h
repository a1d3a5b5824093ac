#pragma once
#include "BudgetMainForm.h"
#include "GridBilInv.h"
#include "GridClrDbCor.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <functional>

class QLabel;
class QToolBar;
class TGridBilBook;
class TGridBilInv;
class TGridBillFix;
class TGridClrDbCor;
class TFormDataSet;
class TInvoiceArm;
class TRecSource;

// The payment list's opener, filled at start by the layer that has the payment list; while it
// is empty the item "Платежи" stays hidden. The main window passes the invoice places, the
// direction and the payment places.
struct TPaymentListRequest {
  QWidget* MainForm = nullptr;
  QString FltPlaceBill;
  int Direction = 0;
  QString FltPlacePay;
  bool Modeless = false;
};
extern std::function<void(const TPaymentListRequest& Request)> OpenPaymentListHook;

// Sets the invoice program's own switches: the program key, the version check, multiple
// selection in grids, the invoice-book mode of the invoice windows.
void SetInvoiceOptions();

// The main window of the invoice program "Книги покупок и продаж": invoices, payments,
// statements and settings; the budget, workplaces and user in its bottom bar.
class TFormMain : public TBudgetMainForm {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  TInvoiceArm* Arm;

  QAction* nBill;
  QAction* nPay;
  QAction* nNotices = nullptr;
  QMenu* nSpr;
  QAction* nSverCor;
  QAction* nCorCard;
  QAction* nSverNom;
  QAction* nIncome;
  QAction* nIncTitle;
  QAction* nInc1;
  QAction* nInc2;
  QAction* nInc3;
  QMenu* nVed;
  QAction* nObNach;
  QAction* nDebtors;
  QAction* nCreditors;
  QAction* nSFSO;
  QAction* nSFSOCliCbc;
  QAction* nZhoBil;
  QAction* nMO6;
  QAction* nSONds;
  QAction* nSONdsBlc;
  QAction* nBookShip;
  QAction* nBookReal;
  QAction* nJournal;
  QAction* nLsnGrp;
  QAction* nAnalDoc;
  QAction* nMovePay;
  QAction* nRestPay;
  QAction* nPayOfBill;
  QAction* nReestr;
  QAction* nPayProv;
  QAction* nBillProv;
  QAction* nSvodPay;
  QAction* nSvodPerc;
  QAction* nOborNotice = nullptr;
  QMenu* nVedExcel;
  QAction* nBuh;
  QMenu* nUtil;
  QAction* nCopyNach;
  QAction* nRptView;
  QAction* nImpBill;
  QAction* nImpBillLog;
  QAction* nImpPay;
  QAction* nImpPayLog;
  QAction* nExpBill;
  QAction* nExpPay;
  QAction* nStatements;
  QAction* nStatementLines;
  QAction* nAvansMake;
  QAction* nAvansDel;
  QAction* nBillFix;
  QAction* nClrPay;
  QAction* nBudget;
  QAction* nCurFirm;
  QAction* nArmCfg;
  QAction* nUnDefCor;
  QAction* nBilTypeAcc;
  QAction* nPayTypeAcc;
  QAction* nCliOstByCbc;
  QAction* nExcelReports;

  QAction* EBilPlace;
  QAction* EPayPlace;

  void BuildRefMenu() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  void RegisterRightGroups() override;
  void UpdateStatusItems();
  void ApplyVisibility();

  // "Счета": the kept invoice list, refreshed with the workplaces and direction.
  TGridBilInv* OpenBillList();
  // "Список дебиторов".
  TGridClrDbCor* OpenDebtorList();
  void OpenPaymentList();
  // "Книга продаж по отгрузке" (or "Книга покупок") and "Книга продаж по реализации": one kept
  // window each, set to the workstation's direction and workplaces before it runs.
  TGridBilBook* OpenBook(bool ByShipment);
  TGridBilInv* BillList() const { return FBillList; }
  // "Корректировка с/ф": the kept register of invoice corrections.
  TGridBillFix* OpenBillFix();
  // The statements of "Справки" and "Ведомости", each window made once and kept: the journal
  // with the workstation's direction fixed and its invoice places, the separate VAT accounting
  // with the invoice places, the list of creditors in creditor mode.
  TFormDataSet* OpenReport(const QString& ClassName);
  // "Проводки по платежам" (ByBill false) or "Проводки по счетам": one window per mode.
  TFormDataSet* OpenPayProv(bool ByBill);

private:
  void VedPopup();
  QPointer<TGridBilInv> FBillList;
  QPointer<TGridClrDbCor> FDebtorList;
  QPointer<TGridBillFix> FBillFix;
  QPointer<TGridBilBook> FBookShip;
  QPointer<TGridBilBook> FBookReal;
  QHash<QString, QPointer<TFormDataSet>> FReports;
};
