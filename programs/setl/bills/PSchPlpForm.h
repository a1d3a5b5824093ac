#pragma once
#include "Currency.h"
#include "PSchVForm.h"

#include <functional>

class TImage;

// The workstation's branch number (setl's registries fill it at start); 0 without one.
extern std::function<int()> SetlBranch;
// The manual service name window's text when it exists and is to be taken; empty otherwise.
extern std::function<QString()> ManualServiceName;

// "цоу-NN" for branches up to 20, else "филиал-NN".
QString BranchPurposeText(int Branch);
// The payment purpose of the sample: income code, source and branch, the service, ", по
// счету … от …г.", " Сумма " and the sum, " без налога (НДС)" when untaxed.
QString SchPlpPurpose(const QString& IncomeCode, const QString& IncomeSource, int Branch, const QString& Service,
                      const QString& Number, TDateTime Date, Currency AllSum, bool Taxed);

// The account for payment with a sample of the payment order that pays it, one account a page.
class TPSchPlpForm : public TPSchVForm {
public:
  TPSchPlpForm();

  TprLabel* prLabel47;
  TprLabel* lNameRec;
  TprLabel* LInnNameRec;
  TprLabel* LKppNamerec;
  TprLabel* lPlpAccountRec;
  TprLabel* lPlpNameBankRec;
  TprLabel* lPlpMFORec;
  TprLabel* lPlpKabankRec;
  TprLabel* lBClasCode;
  TprLabel* lMOBCode;
  TprLabel* lTaxPeriod;
  TprLabel* LFixPP;
  TImage* ImageSealOnly;
  TImage* ImagePodpis;
  TImage* ImagePodpisBuh;

  void TitlePPBeforePrint() override;
  bool PrintTitleCopies() override;
};
