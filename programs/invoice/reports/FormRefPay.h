#pragma once
#include "AmbForm.h"
#include "Currency.h"
#include "PrRefPayForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;

// "Первичные документы": the invoices and payments of one correspondent over the period with
// their totals, the difference and the opening saldo; "Печать" prints the reconciliation act.
class TFormRefPay : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormRefPay(const TRefPayChoice& Choice, QWidget* Parent = nullptr);
  ~TFormRefPay() override;

  QLabel* lFirmName = nullptr;
  QLabel* lDate = nullptr;
  TAmbDBGrid* GBill = nullptr;
  TAmbDBGrid* GPay = nullptr;
  QLabel* LBillPrc = nullptr;
  QLabel* LBillStr = nullptr;
  QLabel* LBillPay = nullptr;
  QLabel* LBillOst = nullptr;
  QLabel* LPayPrc = nullptr;
  QLabel* LPayStr = nullptr;
  QLabel* LPayPay = nullptr;
  QLabel* LPayOst = nullptr;
  QLabel* LOstItog = nullptr;
  QLabel* lFactItog = nullptr;
  QLabel* LDeb = nullptr;
  QLabel* LCre = nullptr;
  QCheckBox* EClientVisible = nullptr;
  QCheckBox* EInnKppVisible = nullptr;
  QCheckBox* ERecVisible = nullptr;
  QCheckBox* EEmpVisible = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnCancel = nullptr;

  TAmbQuery* QBill() const { return FBill.get(); }
  TAmbQuery* QPay() const { return FPay.get(); }
  Currency DebBeg, CreBeg;

  // Opens the lists and totals (what showing the window does).
  void Fill();
  void BtnPrintClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  QString Cond(bool Bills) const;
  TRefPayChoice FChoice;
  bool FFilled = false;
  std::unique_ptr<TAmbQuery> FBill, FPay, FBillItog, FPayItog, FWork;
  std::unique_ptr<TDataSource> FBillSrc, FPaySrc;
};
