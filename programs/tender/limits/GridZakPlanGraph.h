#pragma once
#include "GridPrint.h"
#include "GridToExcel.h"

class TFltField;

// The plan-schedule's workbook: the grid's own column widths, font and row height, every data
// cell framed, one page wide and as many tall as the rows need.
class _TGridToExcel : public TGridToExcel {
  Q_OBJECT
public:
  explicit _TGridToExcel(QObject* Owner = nullptr);
  void PageSetup() override;
};

// "Планы-графики размещения заказов": the procurement plan's items in the layout of the published
// plan-schedule, with the total of the initial prices last. Items are viewed here, not edited.
class TGridZakPlanGraph : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakPlanGraph(QWidget* Parent = nullptr);

  TFltField* FltCou = nullptr;

  bool IsTotalsRow() const;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TCustomGridPrintParms* CreatePrintParms() override;
  void ResetPrintParms() override;
  QObject* CreateExcelExporter() override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  void RebuildColumns() override;
  // The designed title band carries the window's caption.
  void BeforePrintGrid() override;
};
