#pragma once
#include "AmbForm.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;

// "Расшифровка требования на пеню": a penalty bill, the bills it was charged on, the payments
// of the current one and its penalty history.
class TFormGridFineBill : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormGridFineBill(QWidget* Parent = nullptr);
  ~TFormGridFineBill() override;

  QLineEdit* eDatereg;
  QLineEdit* eNumReg;
  QLineEdit* esumprc;
  QLineEdit* eSumStr;
  QLineEdit* eSumPay;
  QLineEdit* eName;
  QLabel* DBdatebeg;
  QLabel* DBdateend;
  TAmbDBGrid* gBill;
  TAmbDBGrid* gListPay;
  TAmbDBGrid* gListFine;
  QPushButton* BtnExit;

  TAmbQuery* QFine() const { return FFine.get(); }
  TAmbQuery* qBill() const { return FBill.get(); }
  TAmbQuery* qListPay() const { return FPay.get(); }
  TAmbQuery* QListFine() const { return FList.get(); }

  // Opens the four queries for the penalty bill Key.
  void OpenFor(int Key);

private:
  void OpenPayments();
  int FKey = 0;
  std::unique_ptr<TAmbQuery> FFine, FBill, FPay, FList;
  std::unique_ptr<TDataSource> FBillSrc, FPaySrc, FListSrc;
};

// Shows the breakdown of the penalty bill Key modally.
void ShowPenaltyBreakdown(int Key);
