#pragma once
#include "GridPrint.h"

class TFltAccSelect;
class TFltBits;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltSelect;

// "Оборотная ведомость по КОСГУ": the debit and credit turnovers of a period split into budget
// money (source of finance 1) and non-budget money (every other source), totalled by CBC, COSGU
// and centre as the breakdown switches ask, optionally down to the accounts, with "ВСЕГО". A
// double click on an amount opens the entries behind it.
class TGridByCOSGU : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridByCOSGU(QWidget* Parent = nullptr);
  ~TGridByCOSGU() override;

  TFltDate* FltPrvDateReg = nullptr;
  TFltAccSelect* FltAcc = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltSelect* FltCOSGU = nullptr;
  TFltSelect* FltPrvZho = nullptr;
  TFltBoolean* FltByAcc = nullptr;
  TFltBoolean* FltByCBC = nullptr;
  TFltBoolean* FltByCosgu = nullptr;
  TFltBoolean* FltByCou = nullptr;
  // Null except on the head centre's workstation.
  TFltCou* FltCou = nullptr;

  void CreateFilterFields();
  // A breakdown counts only when its field is on and checked.
  static bool IsChecked(const TFltBoolean* Field);
  // The text of the "Номер счета" column for the current row.
  QString AccText() const;

  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void GridDblClick() override;
  TCustomGridPrintParms* CreatePrintParms() override;

  static QStringList WorkTables();

private:
  void BuildTable(TAmbQuery* Query);
};
