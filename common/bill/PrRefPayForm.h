#pragma once
#include "Currency.h"
#include "AmbDateTime.h"
#include "PrForm.h"

#include <functional>
#include <memory>

class QPixmap;
class TAmbQuery;
class TImage;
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
// The workstation's note for the act (invoice's setting "Comment"); filled at start by the
// program that keeps it, else no note.
extern std::function<QString()> ActSverCommentHook;
QString ActSverComment();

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
  // The six requisites of each side (INN, KPP, account, bank, correspondent account, BIK):
  // the own organisation's, then the correspondent's; shown only with RecVisible.
  TprLabel* eInnRec = nullptr;
  TprLabel* eKppRec = nullptr;
  TprLabel* eAccountRec = nullptr;
  TprLabel* eBankRec = nullptr;
  TprLabel* eKaBankRec = nullptr;
  TprLabel* eMFORec = nullptr;
  TprLabel* eInnRec1 = nullptr;
  TprLabel* eKppRec1 = nullptr;
  TprLabel* eAccountRec1 = nullptr;
  TprLabel* eBankRec1 = nullptr;
  TprLabel* eKaBankRec1 = nullptr;
  TprLabel* eMFORec1 = nullptr;
  // The stamp and the signatures of a mailed act; hidden otherwise.
  TImage* ImageSeal = nullptr;
  TImage* ImagePodpis = nullptr;
  TImage* ImagePodpisBuh = nullptr;
  void SetMailPictures(const QPixmap& Seal, const QPixmap& Head, const QPixmap& ChiefAcc);

  // The correspondent (its name, or with Name empty its name and address; its requisites and,
  // for a legal entity, its head and chief accountant) and the own organisation, its INN and
  // KPP after the name when InnKpp is set.
  void FillSides(int SprNum, int Code, const QString& Name, bool InnKpp);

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
  QList<QWidget*> FRequisites;
  int FRequisitesHeight = 0;
  bool FRequisitesFolded = false;
};
