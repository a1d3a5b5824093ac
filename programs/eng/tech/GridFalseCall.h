#pragma once
#include "GridPrint.h"

class TFltInteger;

// "Ложные сработки . Годовой отчет": per cause of trigger the running totals from January to
// each month of the year, and their total row.
class TGridFalseCall : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFalseCall(QWidget* Parent = nullptr);

  TFltInteger* FltPer = nullptr;

  // The condition of the year bounds on Srb.SrbDate; empty when both are off.
  QString YearCondition() const;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
};
