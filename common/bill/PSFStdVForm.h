#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "SFInvoiceBand.h"

#include <memory>

class TImage;
class TRepCfg;

// The preparation both forms of two copies a sheet make before their first document: the
// configuration Name ("Отчет " + Name + " не найден"), the copies (its BlankCount in blank
// mode, else Count, at least one; asked when the configuration wants it or in blank mode),
// "Принтер занят" when the printer cannot be used, the preview in portrait. Null on a cancelled
// count.
TRepCfg* PrepareVForm(const QString& Name, bool BlankMode, int& Copies);
// Copies of Band two to a sheet, a dashed cut line between them, as one print job; a failed
// copy aborts the job and the error goes on.
void PrintCopiesTwoPerSheet(TRepCfg* Cfg, TPrForm* Form, TPrintPanel* Band, int Copies);
// Copies sheets of Upper above the cut line and Lower below it, at Form's margins, as one print
// job, so that the preview and a PDF hold them as the printer does; a failed sheet ends the job
// and the error goes on.
void PrintBandPairs(TPrForm* Form, TPrintPanel* Upper, TPrintPanel* Lower, int Copies);
// The INN width of the legal entities' reference; 15 when it gives none.
int FirmInnWidth();
// The title table's sums, tax rate, signers (with the employee's name when WithEmployee), note,
// text under the table, powers of attorney and orders.
void AddTitleTailFields(TMTable* Title, bool WithEmployee);

// What the forms of two copies a sheet over a one-row title table share: the table the caller
// fills, the copies and blank mode, the preparation.
class TTitleVForm : public TPrDetailForm {
public:
  TTitleVForm();
  ~TTitleVForm() override;

  std::unique_ptr<TMTable> MTitle;
  std::unique_ptr<TDataSource> MTitleDS;
  bool BlankMode = false;
  int Copies = 1;

  // The title table emptied and on its one new row.
  void ResetTitle();
  bool IsTaxed() const { return FTaxed; }
  bool Prepare();

protected:
  // The prepared configuration, else the one of RepCfgName.
  TRepCfg* Cfg() const;
  bool FTaxed = true;

private:
  TRepCfg* FCfg = nullptr;
};

// The VAT invoice ("СЧЕТ-ФАКТУРА №") of one bill from a one-row title table that the caller
// fills; two copies a sheet.
class TPSFStdVForm : public TTitleVForm {
public:
  TPSFStdVForm();

  amb::setl::sf::TSFInvoiceBand SF;
  // Empty and hidden unless a mail print puts the signatures in.
  TImage* ImagePodpis;
  TImage* ImagePodpisBuh;

  // "(НДС не облагается)" shows when Taxed is false.
  void SetTaxed(bool Taxed);
  // Prints the posted title row as one document of the prepared copies.
  void PrintTitle();
  void TitlePPBeforePrint();
};
