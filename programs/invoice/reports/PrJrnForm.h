#pragma once
#include "PrForm.h"

class TprLabel;

// The printed journal of invoices: a row per journal row, the totals of the three sums in the
// footer "Итого:". The incoming journal adds the supplier's invoice date and number.
class TprJrnOutForm : public TPrDetailForm {
public:
  TprJrnOutForm();
  ~TprJrnOutForm() override;

  TprLabel* BDate;
  TprLabel* EDate;

  // The rows of Table in the order Order ("ORDER BY …" or empty).
  void SetJournal(const QString& Table, const QString& Order);

protected:
  explicit TprJrnOutForm(bool Incoming);
  bool FIncoming;
  std::vector<std::pair<TprLabel*, QStringList>> FCells;
  TprLabel* FTotals[3] = {};
  void FillRow();
  void FillFooter();
};

class TprJrnInForm : public TprJrnOutForm {
public:
  TprJrnInForm();
};
