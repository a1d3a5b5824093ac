#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridPrint.h"

#include <memory>

class TAmbQuery;
class TMTable;

// The period and switches of the cash expense decoding, kept for the whole program run.
struct TRasKasRasState {
  TDateTime DateMin;
  TDateTime DateMax;
  bool IsKazn = true;
  bool ByDay = true;
  bool ByCou = false;
};
TRasKasRasState& RasKasRasState();

// "Расшифровка кассового расхода": the credit turnover of the treasury (or bank) account less the
// restorations, a column per code with its COSGU and a row per day and centre, framed by the
// opening balance, the total and the closing balance. The server only groups; the columns are
// spread on the client, so any number of codes builds.
class TGridRasKasRas : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRasKasRas(QWidget* Parent = nullptr);
  ~TGridRasKasRas() override;

  // The window's centre (0 all), the workstation's own on creation.
  int CouNo = 0;
  // The expense account, set by the filter.
  QString Account;
  // The codes of the last build in ascending order, the n-th in column I_n.
  QStringList Codes;

  // The grouped turnovers and restorations: (NN, Reg, the day as text, CBC, SumPrv), in no order.
  QString TurnoverSql() const;
  Currency OpeningBalance(TAmbQuery& Query) const;
  // The report's rows, built from the grouped query.
  std::unique_ptr<TMTable> BuildRows();

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
  bool EditFilter() override;
  void AfterReopen() override;
  TCustomGridPrintParms* CreatePrintParms() override;

private:
  QString CommonCond(const QString& AccountCond) const;
  QString ExpenseCond() const;
  QString RestorationCond() const;
  std::unique_ptr<TMTable> FRows;
};
