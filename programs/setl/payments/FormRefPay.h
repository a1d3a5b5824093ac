#pragma once
#include "AmbForm.h"
#include "Currency.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;
class TDBFlt;
class TFltSelect;
class TFltVigoPlace;

// "Сверка": the bills and the payment documents of one payer at one billing place side by side,
// each list with its totals and the difference between them. The totals come from one SUM over
// each list's own condition, so that rows not yet fetched count too.
class TFormRefPay : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRefPay(QWidget* Parent = nullptr);
  ~TFormRefPay() override;

  TDBFlt* Flt;
  TFltVigoPlace* FltPlace;
  TFltSelect* FltCodePay;

  TAmbDBGrid* GridBill;
  TAmbDBGrid* GridPay;
  QLineEdit* BillOst;
  QLineEdit* BillPrc;
  QLineEdit* BillPay;
  QLineEdit* BillStr;
  QLineEdit* PayOst;
  QLineEdit* PayPrc;
  QLineEdit* PayPay;
  QLineEdit* PayStr;
  QLineEdit* EDiffOst;
  QLineEdit* EDiffPrc;
  QPushButton* BtnFilter;
  QPushButton* BtnClose;

  TAmbQuery* QBill() const { return FBill.get(); }
  TAmbQuery* QPay() const { return FPay.get(); }
  Currency DiffOst() const { return FDiffOst; }
  Currency DiffPrc() const { return FDiffPrc; }

  // The filter window until it is cancelled (false) or confirmed with a payer; then both lists
  // open under the new caption.
  bool AskFilter();

protected:
  void DoClose(TCloseAction& Action) override;

private:
  void OpenLists();
  // Opens one list and puts its totals into its four edits; returns Σsumost and Σsumprc.
  std::pair<Currency, Currency> OpenList(TAmbQuery* Query, const QString& TableName, const char* PrcTitle, const char* PayTitle,
                                         QLineEdit* Ost, QLineEdit* Prc, QLineEdit* Pay, QLineEdit* Str);
  std::unique_ptr<TAmbQuery> FBill, FPay, FSums;
  std::unique_ptr<TDataSource> FBillSrc, FPaySrc;
  Currency FDiffOst, FDiffPrc;
};

// Closes Query and opens on it the reconciliation rows of TableName ("bill" or "pay") under the
// condition of Flt, in date and number order.
void OpenReconciliationList(TAmbQuery* Query, const QString& TableName, TDBFlt* Flt);
// The window of the program run: made on the first call; each call asks the filter and, when it
// is confirmed, shows the window modally.
void ShowPayerReconciliation();
// The window of the run, null before the first call.
TFormRefPay* PayerReconciliationWindow();
