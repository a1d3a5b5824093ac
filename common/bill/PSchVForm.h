#pragma once
#include "PSFStdVForm.h"

#include <memory>

class TRepCfg;
class TprLabel;

// The account for payment ("СЧЕТ №") of one bill from a one-row title table that the caller
// fills; two copies a sheet. Long names wrap over their lines and empty lines close up.
class TPSchVForm : public TTitleVForm {
public:
  TPSchVForm();

  // The document date asked at printing, which then stands instead of the bill's.
  bool AskDateDoc = false;
  TDateTime DocDate;
  // The configuration's note, line breaks as "$$".
  QString Comm;
  // The act options window's phrases, when the caller passes them.
  bool TakeFromHere = false;
  QString FirstPhrase;
  QString SecondPhrase;

  TprLabel* lNumReg;
  TprLabel* lDateReg;
  TprLabel* LNoNDS;
  QList<TprLabel*> LNameRec;
  TprLabel* LInnRec;
  TprLabel* LKPPRec;
  TprLabel* LAccountRec;
  TprLabel* LBankRec;
  TprLabel* LOkato;
  TprLabel* prOkato;
  QList<TprLabel*> LNameSrc;
  QList<TprLabel*> LNameDst;
  QList<TprLabel*> LNamePay;
  TprLabel* LNom;
  TprLabel* LNom1;
  TprLabel* LNom2;
  TprLabel* LNom3;
  TprLabel* LExtCode;
  QList<TprLabel*> LCountry;
  TprLabel* LTaxRate;
  TprLabel* LSumPropis;
  TprLabel* LBoss;
  TprLabel* LGlBuh;
  TprLabel* LFix;
  TprLabel* LComm;

  void SetTaxed(bool Taxed);
  // The date the document prints: the asked one when asked, else the bill's.
  TDateTime ReferenceDate() const;
  // The fill of the title band from the posted row.
  virtual void TitlePPBeforePrint();
  // The prepared copies, two a sheet; false when a copy could not be printed.
  virtual bool PrintTitleCopies();
  // The text of the last failure of PrintTitleCopies.
  QString LastError;
};

// The territory code line: "ОКАТО" before 2014, "ОКТМО" from it.
QString TerritoryCaption(TDateTime Date);
