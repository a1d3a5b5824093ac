#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "SFInvoiceBand.h"

#include <memory>

class TAmbQuery;
class TRepCfg;

// One sheet per bill: the account for payment above, the single-line VAT invoice of the same
// bill below a dashed cut line ("SchSf"). The caller prepares once, then per bill fills the row
// of SFTable and the account's header labels, calls SetTaxed and prints the sheet.
class TSchSfPrForm : public TPrForm {
public:
  TSchSfPrForm();
  ~TSchSfPrForm() override;

  TPrintPanel* SchPP;
  TPrintPanel* SFPP;
  std::unique_ptr<TMTable> SFTable;
  std::unique_ptr<TDataSource> SFDS;
  std::unique_ptr<TAmbQuery> QTmp;
  std::unique_ptr<TAmbQuery> QDop;

  QString ReportName = QStringLiteral("SchSf");
  bool BlankMode = false;
  bool TakeFromHere = false;
  QString FirstPhrase;
  QString SecondPhrase;
  // The seller's name as the account prints it.
  QString SellerName;

  amb::setl::sf::TSFInvoiceBand SF;
  // The account's elements.
  TprLabel* LsNoNDS;
  TprLabel* lsNumReg;
  TprLabel* lsDateReg;
  TprLabel* LAccount;
  TprLabel* LBankName;
  TprLabel* LOkato;
  TprLabel* prOkato;
  QList<TprLabel*> lsNameRec;
  QList<TprLabel*> LsNameSrc;
  QList<TprLabel*> LsNameDst;
  QList<TprLabel*> LsNamePay;
  QList<TprLabel*> LsNom;
  TprLabel* LsExtCode;
  QList<TprLabel*> LsCountry;
  TprLabel* LsTaxRate;
  TprLabel* LsSumPropis;
  TprLabel* lsBoss;
  TprLabel* lsGlBuh;
  TprLabel* LComm;
  TprLabel* LMP;
  int Copies() const { return FCopies; }

  void SetTaxed(bool Taxed);
  bool Prepare();
  void PrintSheet();
  void SchPPBeforePrint();
  void SFPPBeforePrint();

private:
  TRepCfg* FCfg = nullptr;
  int FCopies = 1;
};

// "SchSf" ("Счет и Счет-Фактура") unless a configuration of that name is there.
void RegisterSchSfConfig();
