#pragma once
#include "GridSFSO.h"

#include <vector>

class TFltAccSelect;

// "Сальдо-оборотная ведомость(клиенты и КБК)": the statement by correspondents, each followed by
// its position by budget classification code and account: opening balances from the clients'
// balances carried forward by later entries, turnovers from the entries of the period's
// documents on their types' accounts. A correspondent whose documents disagree with its code
// figures is shaded, a code expired before the period struck out. The drill-down is the
// statement's, by correspondent.
class TGridUniRepCliCbc : public TGridSFSO {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUniRepCliCbc(QWidget* Parent = nullptr);
  ~TGridUniRepCliCbc() override;

  TFltSelect* FltCBC = nullptr;
  TFltAccSelect* FltAcc = nullptr;

  int Cut() const override { return cutCorr; }
  // A code chosen: no correspondent rows, no comparison.
  bool SingleCode() const;
  QString SingleCodeText() const;
  bool AccountOn() const;

  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;

protected:
  void Build(TAmbQuery* Q) override;
  QStringList BuildTables() const override;
  QString FinalOrder() const override;
  QString ListColumns() const override;

private:
  // The report's tables, then the statements Then in the same round trip.
  void CreateCbcReport(TAmbQuery* Q, const QStringList& Then);
  void CbcOpening(TAmbQuery* Q);
  void CbcRows(TAmbQuery* Q);
  // FltAcc's condition written on Field.
  QString AccCondition(const QString& Field) const;
  void ReadRowFlags();

  // Earliest balance date of the clients' balances; none when the table is empty.
  QString FB0;
  // The by-payment tests ("=0", "=1", "<>0") the plan maps some account for.
  QStringList FMapped;
  std::vector<unsigned char> FRowFlags;
  // The report table's columns in their order.
  QStringList FColumns;
};
