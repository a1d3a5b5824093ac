#pragma once
#include "MTable.h"
#include "PrForm.h"
#include "ReportConfig.h"

#include <memory>

class TAmbQuery;
class TprLabel;

// The VAT invoice's print settings ("SchFac", "SFShort", "AvSchFac"): besides the common ones,
// the nomenclature text of a short print and whether to ask for it, the appendix caption and
// the consignor on an invoice of services only.
class TRepCfgSF : public TRepCfg {
public:
  TRepCfgSF();
  bool AskShortPrintNom = true;
  QString ShortPrintNom;
  bool PrintPril = false;
  bool PrintSrcUsl = false;

  bool Load() override;
  void Save() override;
};

// The VAT invoice in the layout of the decree of 26.12.2011 № 1137, printed from two in-memory
// tables that its caller fills: the title (one row) and the lines.
class TPSFStdForm : public TPrDetailForm {
public:
  TPSFStdForm();
  ~TPSFStdForm() override;

  std::unique_ptr<TMTable> MTitle;
  std::unique_ptr<TMTable> MLines;
  // The caller's queries: of the invoice header and of the correspondents and lines.
  std::unique_ptr<TAmbQuery> QrBil;
  std::unique_ptr<TAmbQuery> QrData;

  QString CfgName = QStringLiteral("SchFac");
  bool ShortPrint = false;
  QString ShortPrintNom;
  bool PrintPril = false;
  bool PrintSrcUsl = false;
  bool OrientationFromCfg = false;
  bool ThreeLineRows = true;
  bool WithVat = true;
  // The nomenclature code is printed under the name.
  bool ExtCodeColumn = false;

  // Empties both tables and leaves the title table on its one new row.
  void ClearTables();
  void ShowExtCodeColumn() { ExtCodeColumn = true; }

  // Controls tests and the print read.
  TprLabel* LAppendix;
  TprLabel* LTitle;
  TprLabel* LVatExempt;
  TprLabel* LStrNumPay;
  QList<TprLabel*> LSeller;
  QList<TprLabel*> LSrc;
  QList<TprLabel*> LDst;
  QList<TprLabel*> LBuyer;
  TprLabel* LSellerAddress;
  TprLabel* LSellerInn;
  TprLabel* LBuyerAddress;
  TprLabel* LBuyerInn;
  TprLabel* LBoss;
  TprLabel* LGlBuh;
  // Detail cells: three name lines, and the columns 2 to 11.
  QList<TprLabel*> CName;
  TprLabel* CUnitCode;
  TprLabel* CUnitName;
  TprLabel* CQuantity;
  TprLabel* CCost;
  TprLabel* CBase;
  TprLabel* CExcise;
  TprLabel* CRate;
  TprLabel* CTax;
  TprLabel* CAll;
  TprLabel* CCountryCode;
  QList<TprLabel*> CCountry;
  QList<TprLabel*> CNumTam;
  QList<TprLabel*> CFrames;
  TprLabel* FBase;
  TprLabel* FTax;
  TprLabel* FAll;

private:
  void FillTitle();
  void FillLine();
  void FillFooter();
  int FLineHeight = 15;
};

// The configurations "SchFac" and "SFShort"; null when another class holds the name.
TRepCfgSF* SFConfig();
TRepCfgSF* SFShortConfig();
// Registers "SchFac", "SFShort" and "AvSchFac" unless a configuration of that name exists.
void RegisterSFPrintConfigs();

// Finds the form's configuration ("Отчет … не найден"), settles the number of copies (asked when
// AskCount and the configuration or a short print wants it; false on cancel) and the
// orientation; "Принтер занят" when the printer cannot be used.
bool PrepareSFPrint(TPSFStdForm* Form, bool AskCount);
// Resets the page counter, takes the margins of the configuration and prints.
void StartSFPrint(TPSFStdForm* Form);
// The note "(НДС не облагается)" shows exactly when WithVat is false.
void SetVatExemptNote(TPSFStdForm* Form, bool WithVat);
// The third line of the name, country and customs columns shown or hidden.
void SetThreeLineRows(TPSFStdForm* Form, bool Value);

// Column 7 of a line: "18%" for an effective rate of 17.5 to 18.5 % when no rate is stored.
QString SFRateText(double TaxRate, const QString& Operation, Currency TaxSum, Currency BaseSum);
