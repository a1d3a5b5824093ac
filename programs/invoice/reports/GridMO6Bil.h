#pragma once
#include "GridPrint.h"

#include <QtCore/QHash>
#include <memory>

class TAmbQuery;
class TFltBits;
class TFltDate;
class TFltSelect;
class TFltWrpPlace;
class TprLabel;

// "Журнал операций расчетов с поставщиками и подрядчиками (по типам)", memorial order 6 (form
// 0504613): per correspondent its opening balance, its turnovers by invoice and payment kind on
// either side, the turnover totals and the closing balance, its documents under it, and
// "ИТОГО" last. Each refresh builds the working tables on the window's connection and drops
// them on every path; the list keeps the rows it read.
class TGridMO6Bil : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMO6Bil(QWidget* Parent = nullptr);
  ~TGridMO6Bil() override;

  TFltDate* FltDateReg = nullptr;
  TFltBits* FltBilDir = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltBits* FltPayDir = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltSelect* FltCorr = nullptr;
  TFltSelect* FltCargo = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltWrpPlace* FltPayPlace = nullptr;

  TprLabel* LMOShifr = nullptr;
  TprLabel* LMOName = nullptr;
  TprLabel* LDateProp = nullptr;
  TprLabel* LDate = nullptr;
  TprLabel* LFirmShifr = nullptr;
  TprLabel* LFirmName = nullptr;
  TprLabel* LBud = nullptr;

  // The working tables of one refresh.
  static QStringList WorkTables();
  // The main window's opening: on creation both directions from the section's bill direction,
  // every time the section's workplaces.
  void ApplySectionFilters(bool Created);
  // Whether direction Code is checked for invoices (Bill) or payments.
  bool DirChosen(bool Bill, int Code) const;
  // The condition of one kind of documents (without WHERE) for the chosen directions.
  QString SideCondition(bool Bill, bool Use0, bool Use1);
  // The kinds of the last refresh, by column name: their headings.
  QHash<QString, QString> KindLabels;

  bool EditFilter() override;
  int Execute() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  void BeforePrintGrid() override;
  void GetSortFields(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  TCustomGridPrintParms* CreatePrintParms() override;

protected:
  // The statements that fill the work tables, and the tables to drop afterwards; the journal of
  // settlements fills its own on the same frame.
  virtual void BuildWorkTables(TAmbQuery* Q) { BuildReport(Q); }
  virtual QStringList WorkTableNames() const { return WorkTables(); }
  // Creates and fills tmp_FltDoc with the documents of the period.
  void FillDocuments(TAmbQuery* Q);
  // Creates tmp_saldo and leaves in it one row per correspondent: its balance before the
  // period, split into dbsum and crsum.
  void FillOpeningBalances(TAmbQuery* Q);
  // The window caption's first words.
  virtual QString BaseCaption() const;
  std::unique_ptr<TAmbQuery> QTmp;
  bool FHasSubAccount = false;

private:
  void BuildReport(TAmbQuery* Q);
};
