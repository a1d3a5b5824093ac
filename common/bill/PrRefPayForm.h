#pragma once
#include "Currency.h"
#include "AmbDateTime.h"
#include "PrForm.h"

#include <memory>

class TAmbQuery;
class TprLabel;

// One correspondent and one period of a reconciliation: the bill section's direction picks the
// payer side (0) or the recipient side of invoices and payments; each place list may be empty.
struct TRefPayChoice {
  TDateTime DateBeg, DateEnd;
  int SprNum = 1;
  int Code = 0;
  int Dir = 0;
  QString PlacesBill, PlacesPay;
};

// The opening saldo of the choice: invoices and payments registered before the period (or
// without a date) netted into one side, the other left zero.
void RefPayOpeningSaldo(TAmbQuery* Query, const TRefPayChoice& Choice, Currency& Deb, Currency& Cre);
// Builds the act's working table, one row per invoice and payment of the period with a sum.
void BuildRefPayTable(TAmbQuery* Query, const TRefPayChoice& Choice);
QString RefPayTable();

// The printed reconciliation act over the working table. The caller sets the opening saldo,
// the two sides' names and period texts, then prints; the table must exist on the form's
// connection until the print ends.
class TprRefPayForm : public TPrDetailForm {
public:
  TprRefPayForm();
  ~TprRefPayForm() override;

  Currency DebBeg, CreBeg;
  bool ClientVisible = true;
  bool EmpVisible = false;
  bool RecVisible = false;
  QString Comment;
  // The correspondent's head and chief accountant as initials, wrapped as signatures in print.
  QString PayBoss, PayGlBuh;

  TprLabel* lRecName = nullptr;
  TprLabel* lPayName = nullptr;
  TprLabel* lDateBeg = nullptr;
  TprLabel* lDateEnd = nullptr;
  TprLabel* LSaldoBeg = nullptr;
  TprLabel* LSaldoEnd = nullptr;
  TprLabel* LDebBeg = nullptr;
  TprLabel* LCreBeg = nullptr;
  TprLabel* LDebBeg1 = nullptr;
  TprLabel* LCreBeg1 = nullptr;
  TprLabel* LDebEnd = nullptr;
  TprLabel* LCreEnd = nullptr;
  TprLabel* LDebEnd1 = nullptr;
  TprLabel* LCreEnd1 = nullptr;
  TprLabel* TotSumDebRec = nullptr;
  TprLabel* TotSumCreRec = nullptr;
  TprLabel* TotSumDebPay = nullptr;
  TprLabel* TotSumCrePay = nullptr;
  TprLabel* LDebWords = nullptr;
  TprLabel* LCreWords = nullptr;
  TprLabel* LDebWordsCapt = nullptr;
  TprLabel* LCreWordsCapt = nullptr;
  TprLabel* LBoss = nullptr;
  TprLabel* LGlBuh = nullptr;
  TprLabel* LBoss1 = nullptr;
  TprLabel* LGlBuh1 = nullptr;
  TprLabel* LComment = nullptr;
  TprLabel* LInspCapt = nullptr;
  TprLabel* LInsp = nullptr;

  // Totals the table, prints into the preview (or the printer when Preview is false).
  bool Print(bool Preview = true);

private:
  void PageHeaderBeforePrint();
  void DetailBeforePrint();
  void FooterBeforePrint();
  std::unique_ptr<TAmbQuery> FTemp;
  Currency FSum[4];
  QString FInsp;
  TprLabel* FCells[6] = {};
};
