#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "PrSchetForm.h"

#include <QtCore/QStringList>

// "Счет + ПП": the invoice for payment with a sample of the payment order that pays it.

// What a print of "SchetPP" puts into the payment order; set by PrepareSchetPP.
struct TSchetPPData {
  QString NomName;
  // The invoice's budget classification code instead of the income code.
  bool KbkFromBill = false;
  QString KodDohName;
  QString IstDohName;
  int Branch = 0;
};
TSchetPPData& SchetPPData();

// The branch part of a payment purpose, "цоу-" and two digits.
QString SchetPPBranchText(int Branch);
// The purpose: "Код дохода <code>, источник дохода <source>, цоу-<two digits>, <service>, по
// счету <number> от <date> Сумма <sum>".
QString SchetPPPurpose(const QString& Code, const QString& Source, int Branch, const QString& Service, const QString& NumTrb,
                       TDateTime DateTrb, Currency Sum);
// Name moved (or put) to the top of the history; a history longer than 20 keeps its first 19.
QStringList SchetPPHistory(QStringList List, const QString& Name);
// Asks the service name (with the history kept under Section of the settings) and takes the
// income code, source and district of the section "Invoice"; false when cancelled.
bool PrepareSchetPP(const QString& Section);

class TprSchetPPForm : public TprSchetForm {
public:
  TprSchetPPForm();

  TprLabel* LSample;
  TprLabel* LPayRecipient;
  TprLabel* LPayAccount;
  TprLabel* LPayBank;
  TprLabel* LPayPurpose;
  TprLabel* LPayCode;
  TprLabel* LPayOktmo;
  TprLabel* LPayPeriod;

private:
  void FillPayment();
};

// The configuration "SchetPP" ("Счет + ПП"), registered when the library loads unless the name
// is taken.
TRepCfg* SchetPPConfig();
