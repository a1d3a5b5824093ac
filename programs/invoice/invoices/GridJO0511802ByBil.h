#pragma once
#include "GridPrint.h"

#include <memory>

class TAccGetText;
class TFltBits;
class TFltBoolean;
class TFltDate;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;
class TTableIdGetText;
class TprLabel;

// "Журнал операций по СФ": the entries whose header is an invoice, in the layout of the journal
// of operations 0511802, with the invoice's correspondent, optional totals per account pair and
// the total of the entries (in the credit column). Accounts hidden from reports are left out.
class TGridJO0511802ByBil : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802ByBil(QWidget* Parent = nullptr);
  ~TGridJO0511802ByBil() override;

  TFltSelectValue* FltDir = nullptr;
  TFltWrpPlace* FltPlace = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltCodeType = nullptr;
  TFltSelect* FltZho = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltBoolean* FltAllByAcc = nullptr;

  TprLabel* LMOShifr = nullptr;
  TprLabel* LAcc = nullptr;
  TprLabel* LDateProp = nullptr;
  TprLabel* LDate = nullptr;
  TprLabel* LFirmShifr = nullptr;
  TprLabel* LFirmName = nullptr;

  // The direction of the section "Bil" (the filter off for both directions) and its workplaces.
  void ApplySectionFilters();

  int Execute() override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  TCustomGridPrintParms* CreatePrintParms() override;
  void BeforePrintGrid() override;

private:
  QString FMo;
  std::unique_ptr<TTableIdGetText> FTableText;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};
