#pragma once
#include "GridTools.h"

class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltSelect;

// "Расшифровка кассового расхода по документам": the cash expense of the filtered entries by code
// and COSGU, each code's subtotal above the documents that make it up, the grand total last.
class TGridRasKasRasByDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRasKasRasByDoc(QWidget* Parent = nullptr);
  ~TGridRasKasRasByDoc() override;

  TFltDate* FltDateReg = nullptr;
  TFltBoolean* FltIsKazn = nullptr;
  TFltSelect* FltCBC = nullptr;
  TFltSelect* FltCOSGU = nullptr;
  TFltCou* FltCou = nullptr;

  QString WorkTable() const;
  // The INSERT of the document rows.
  QString DocumentRowsSql();

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
};
