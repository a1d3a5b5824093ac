#pragma once
#include "Currency.h"
#include "GridPrint.h"

#include <QtCore/QStringList>

class TDataSet;
class TFltField;
class TFltSelect;

// What one build of an analysis by limits is made from.
struct TZakAnLimParams {
  int Year = 0;
  int BudCode = 0;       // 0: every budget
  QString PrvCouCond;    // the centre condition on the entries' debit centre; empty: none
  QString Acc501_05;     // the received-limit accounts of the chart
  QString Acc_501_12;
  bool Plan = false;     // the plan rows (ZakPlanHdr.BegCost) instead of the procurements (ZakHdr.Cost)
  QString TypJoin;       // the join of the procurement types as Typ on Zak.TypeCode; empty: the reference's
};

struct TZakAnLimVolumes {
  Currency AnnualVolume;    // the received limits less the codes that are not procurements
  Currency ExcludedVolume;  // the configured procurements from a single supplier or for defence
};

// The analysis's list in one statement, without a work table: the annual-volume row (IsSum 1)
// and one row per indicator of the year with its amount, percentage and bounds, in the shown
// order; every row carries both volumes (AnnSum, ExclSum) for the bounds.
QStringList RepZakAnLimSql(const TZakAnLimParams& P);
// The volumes of an open list of RepZakAnLimSql; a NULL reads as 0.
TZakAnLimVolumes ZakAnLimVolumesOf(TDataSet* DataSet);

// The bound an indicator is judged by: the lower one when set, else the upper one, else none.
struct TZakAnLimBound {
  enum TKind { None, Lower, Upper } Kind = None;
  int Prc = 0;
  Currency Amount;  // Prc of the base, to the kopeck, half away from zero
};
TZakAnLimBound ZakAnLimBoundOf(int MinPrc, int MaxPrc, int FromSum, const TZakAnLimVolumes& V);
// Picture 24 for a bound that holds, 25 for a broken one, 0 without a bound; no amount is 0.
int ZakAnLimPicture(const TZakAnLimBound& Bound, Currency FactSum);

// "Анализ по лимитам (закупки)": the share of the year's procurements of each controlled
// indicator in the annual volume, against its bound, marked kept or broken.
class TGridRepZakAnLim : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepZakAnLim(QWidget* Parent = nullptr);

  TFltField* FltYear = nullptr;
  TFltSelect* FltCou = nullptr;
  TZakAnLimVolumes Volumes;
  QString BaseCaption;

  int Year() const;
  TZakAnLimParams Params() const;
  // The bound and the picture of the current row (none on the annual-volume row).
  TZakAnLimBound RowBound() const;
  int RowPicture() const;

  TCustomGridPrintParms* CreatePrintParms() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void AfterReopen() override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;

protected:
  virtual bool IsPlan() const { return false; }
};

// "Анализ по лимитам (план)": the same over the procurement plan rows, every percentage taken
// of the annual volume.
class TGridRepZakAnLimPlan : public TGridRepZakAnLim {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepZakAnLimPlan(QWidget* Parent = nullptr);

protected:
  bool IsPlan() const override { return true; }
};
