#pragma once
#include "GridTools.h"

class TFltDate;

// "Платежные требования": the payment demands, with the prints of a demand, of its collection
// order, and of the invoice and VAT invoice filled from it.
class TGridPlt : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlt(QWidget* Parent = nullptr);

  TFltDate* FltDateReg = nullptr;
  QAction* NPrnPltTreb = nullptr;
  QAction* NPrnInPor = nullptr;
  QAction* NPrnSchet = nullptr;
  QAction* NPrnSchFac = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterReopen() override;

  int CurrentKey();
  // The demand or its collection order through its configuration.
  void PrintDemand(bool IncPor);
  // The invoice (Account) or the VAT invoice of the current demand.
  void PrintInvoice(bool Account);
};
