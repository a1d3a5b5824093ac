#pragma once
#include "PrForm.h"

class TFormOborotTable;
class TprLabel;

// The printed turnover statement: the legal entity, the title with the period, the time of
// printing, the balances at both ends and the turnover, a row per statement row, the totals of
// the persons and, in the CBC statement, "Итого по КБК"; pages numbered "- n -".
class TOborotRpt : public TPrDetailForm {
public:
  explicit TOborotRpt(TFormOborotTable& Statement);
  ~TOborotRpt() override;

private:
  TFormOborotTable& FStatement;
  TprLabel* FName = nullptr;
  TprLabel* FCells[6] = {};
  TprLabel* FTotals[2][7] = {};
  TprLabel* FPageNo = nullptr;
  void FillRow();
  void FillFooter();
};
