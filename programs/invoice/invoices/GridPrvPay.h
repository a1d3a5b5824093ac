#pragma once
#include "GridTools.h"

class QAction;
class QLineEdit;
class TFltDate;
class TFltField;

// The payment edit window for payment KeyPay in Mode (change or view), offering the invoices of
// InvoicePlaces; "Невозможно прочитать запись" and false when the payment is gone.
bool EditPaymentByKey(int Mode, int& KeyPay, const QString& InvoicePlaces);

// "Проводки по оплатам": every payment of this workstation's direction, workplaces and budget,
// then the entries of the payment, of its allocations and of its group document (bank order,
// cash order, advance report); "Генерация" rebuilds the allocation entries of the listed
// payments in one transaction.
class TGridPrvPay : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrvPay(QWidget* Parent = nullptr);
  ~TGridPrvPay() override;

  TFltDate* FltDateReg = nullptr;
  TFltField* FltSrcFin = nullptr;
  QAction* BtnProv = nullptr;
  QAction* NProvStart = nullptr;
  QLineEdit* eSumPrv = nullptr;

  QString RowsTable() const { return FPay; }
  void Generate();
  void ShowEntryTotals();

  int Execute() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  bool ExecuteAction(int Action) override;

private:
  bool EntryRowAt(int Row);
  QString FPay;
};
