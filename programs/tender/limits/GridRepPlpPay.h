#pragma once
#include "GridTools.h"

class TFltBoolean;
class TFltCou;
class TFltDate;

// "Отчет по оплатам": the payment orders grouped by the budget classification code of their
// purpose, a subtotal before each code's orders and the grand total last. Read-only.
class TGridRepPlpPay : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepPlpPay(QWidget* Parent = nullptr);

  TFltDate* FltDateReg = nullptr;
  TFltBoolean* FltFlgExec = nullptr;
  TFltCou* FltCou = nullptr;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};
