#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "SFInvoiceBand.h"

#include <memory>

class TAmbQuery;
class TPrActPsForm;
class TRepCfg;

// One sheet per bill: the single-line VAT invoice above, the act of services rendered below a
// dashed cut line ("SFAct"). The caller prepares once, then per bill fills the one row of
// SFTable, sets ActKey and SetTaxed, and prints the sheet.
class TSFActPrForm : public TPrForm {
public:
  TSFActPrForm();
  ~TSFActPrForm() override;

  TPrintPanel* SFPP;
  TPrintPanel* ActPP;
  std::unique_ptr<TMTable> SFTable;
  std::unique_ptr<TDataSource> SFDS;
  TAmbQuery* ActQR;
  TDataSource* ActDS;
  std::unique_ptr<TAmbQuery> QTmp;
  std::unique_ptr<TAmbQuery> QDop;

  QString ReportName = QStringLiteral("SFAct");
  bool BlankMode = false;
  int ActKey = 0;
  bool TakeFromHere = false;
  QString FirstPhrase;
  QString SecondPhrase;
  QString ActComm;

  amb::setl::sf::TSFInvoiceBand SF;
  TprLabel* lEmpSF;
  // The act's form, whose title band is ActPP.
  TPrActPsForm* Act() const { return FAct.get(); }
  int Copies() const { return FCopies; }

  // "(НДС не облагается)" shows when Taxed is false.
  void SetTaxed(bool Taxed);
  bool Prepare();
  void PrintSheet();
  void SFPPBeforePrint();
  void ActPPBeforePrint();

private:
  std::unique_ptr<TPrActPsForm> FAct;
  std::function<void(TPrintPanel&)> FActFill;
  TRepCfg* FCfg = nullptr;
  int FCopies = 1;
};

// The invoice table's fields, shared with the account-and-invoice sheet; EmpName where asked.
void CreateSFTableFields(TMTable* Table, bool WithEmpName);
