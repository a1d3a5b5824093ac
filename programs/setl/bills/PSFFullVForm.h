#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "SFInvoiceBand.h"

#include <memory>

class TImage;
class TRepCfg;

// A bill printed with one table row per row of its detail query (a guarded object with its
// address and contract): as the VAT invoice ("SchFac") or as the account for payment
// ("Schet"). One form per bill: SetInvoiceMode right after creation, Prepare, the title row
// and the detail query by the caller, SetTaxed, PrintInvoice.
class TPSFFullVForm : public TPrDetailForm {
public:
  TPSFFullVForm();
  ~TPSFFullVForm() override;

  std::unique_ptr<TMTable> MTitle;
  QString ReportName = QStringLiteral("SchFac");
  bool BlankMode = false;
  bool InvoiceMode() const { return FInvoiceMode; }
  // Footers printed so far: the title is filled for the first copy only.
  int FooterCount = 0;

  amb::setl::sf::TSFInvoiceBand SF;
  // The detail row.
  TprLabel* LNom;
  TprLabel* LNom1;
  TprLabel* LNom2;
  TprLabel* LNom3;
  TprLabel* lExcise;
  TprLabel* lQuantity;
  TprLabel* lCost;
  TprLabel* lSumBase;
  TprLabel* LTaxRate;
  TprLabel* lSumTax;
  TprLabel* lSumAll;
  // The account's bank line, made by the first account title.
  TprLabel* LBankRec = nullptr;
  TImage* ImageSeal;
  TImage* ImagePodpis;
  TImage* ImagePodpisBuh;
  int Copies() const { return CopyCount; }

  void SetInvoiceMode(bool Value);
  bool Prepare();
  void SetTaxed(bool Taxed);
  bool PrintInvoice();
  void TitlePPBeforePrint();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();

private:
  bool FInvoiceMode = false;
  TRepCfg* FCfg = nullptr;
};

// "SchFac" ("Счет-Фактура") unless a configuration of that name is there.
void RegisterSchFacConfig();
// The name cell of a detail row: "За … по адресу '…' по договору № … от …" and the period.
QString FullVNameText(TDataSet* Title, TDataSet* Row);
