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

// The invoice title row of a demand (Account: the invoice, else the VAT invoice) on the one row
// of Title: numbers, dates, sums with their untaxed base and tax, the nomenclature line and the
// four correspondents. False when the demand is not there. Taxed is false when the tax is 0.
bool FillPltInvoiceTitle(class TDataSet* Title, int KeyPlt, bool Account, bool& Taxed);
