#pragma once
#include "Currency.h"
#include "PrForm.h"

// "Акт переоценки основных средств" of one internal transfer that revalues: the values before
// and after with the coefficient, sums of each page and grand totals.
class TPrRevalueForm : public TPrDetailForm {
public:
  TPrRevalueForm();
  void BeforePrint() override;

  TprLabel *lCapt, *lNN, *lAnlCode, *lAmrCode, *lEqpCode, *lName, *lActMY, *lInvNum, *lDbCost, *lDbLoss, *lKft, *lKrCost, *lKrLoss;
  TprLabel *lPage, *lSumDbCost, *lSumDbLoss, *lSumKrCost, *lSumKrLoss;
  TprLabel *lFutSumDbCost, *lFutSumDbLoss, *lFutSumKrCost, *lFutSumKrLoss, *lTotSumDbCost, *lTotSumDbLoss, *lTotSumKrCost, *lTotSumKrLoss;
  QWidget* sPageFooter;

private:
  Currency FDbCost, FDbLoss, FKrCost, FKrLoss;
  bool FFooterPrinted = false;
};
