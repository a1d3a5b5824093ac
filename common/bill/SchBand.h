#pragma once
// The parts of an account for payment ("СЧЕТ №") that the account form and the account above
// an invoice lay out alike: the parties from the shipper down, the goods table with its total
// and the signers. Each element is named Prefix + its name ("LNom", "LsNom").
#include "PrintPanel.h"

#include <QtCore/QList>

class TDataSet;
class TDataSource;

namespace amb::setl::sf {

// Shipper (two lines), consignee (three) and buyer (two) with the buyer's address, INN and KPP.
struct TSchParties {
  QList<TprLabel*> NameSrc;
  QList<TprLabel*> NameDst;
  QList<TprLabel*> NamePay;
};

// The goods table: four lines of the name and of the country, the customs code and the rate;
// the total in words below it.
struct TSchTable {
  QList<TprLabel*> Nom;
  QList<TprLabel*> Country;
  TprLabel* ExtCode = nullptr;
  TprLabel* TaxRate = nullptr;
  TprLabel* SumPropis = nullptr;
};

// The heading "СЧЕТ № … от …" with the hidden "(НДС не облагается)"; the number and date
// labels take the prefix in lower case ("lNumReg", "lsNumReg"). Returns the Y below.
int BuildSchHeading(TPrintPanel* Band, const char* Prefix, TprLabel*& NumReg, TprLabel*& DateReg, TprLabel*& NoNds);
// A caption at the left of a party's line and the Count lines of a name beside it (Name1 …),
// Y moving down past them.
TprLabel* SchCaption(TPrintPanel* Band, int Y, const char* Name, const QString& Text, int X = 0, int W = 190);
void SchNameLines(TPrintPanel* Band, int& Y, QList<TprLabel*>& Lines, const QByteArray& Name, int Count);

// Each builds from Y on Band, the fields read through Source, and returns the Y below.
int BuildSchParties(TPrintPanel* Band, TDataSource* Source, int Y, const char* Prefix, TSchParties& Parties);
int BuildSchTable(TPrintPanel* Band, TDataSource* Source, int Y, const char* Prefix, TSchTable& Table);
// The head's and the chief accountant's lines with their hints below.
int BuildSchSigners(TPrintPanel* Band, int Y, const char* BossName, const char* GlBuhName, TprLabel*& Boss, TprLabel*& GlBuh);

// The line after which the label's empty lines close up, set when the band was built.
QWidget* NextCaptionOf(TprLabel* First);

// The fill from the title row Title before each print; an empty line closes up.
void FillSchParties(TPrintPanel* Band, TDataSet* Title, const TSchParties& Parties);
void FillSchTable(TDataSet* Title, const TSchTable& Table, TprLabel* Boss, TprLabel* GlBuh);

}  // namespace amb::setl::sf
