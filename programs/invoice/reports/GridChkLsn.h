#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class QLabel;
class TAmbQuery;
class TFltDate;
class TFltReal;
class TFltSelect;

// "Сверка по номенклатуре": the nomenclature lines of the filtered invoices, one row per line, each
// with its share of its block's taxes and fees, so quantities and full amounts can be reconciled
// item by item. Every opening builds tmp_RepByLsn, reads the totals, opens the list and drops the
// table; the list keeps its rows. The order is fixed by date and invoice whatever the sort.
class TGridChkLsn : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridChkLsn(QWidget* Parent = nullptr);
  ~TGridChkLsn() override;

  static QString WorkTable() { return QStringLiteral("tmp_RepByLsn"); }

  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

  QWidget* PTotals;
  QLabel* ShowQnt;
  QLabel* ShowAll;
  QLabel* ShowTax;
  QLabel* ShowFee;
  QLabel* ShowAllSumPrc;
  QLabel* ShowCount;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltCodeNom = nullptr;
  TFltReal* FltCost = nullptr;

private:
  void FillTable(const QString& Where);
  void ReadTotals();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};
