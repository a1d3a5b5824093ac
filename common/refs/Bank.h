#pragma once
#include "RefClass.h"
#include "SprRef.h"
#include "TableRec.h"

#include <QtCore/QString>

class TFldsRec;

inline constexpr int kBankRef = 14;
inline constexpr int kOfkRef = 39;
inline constexpr int kBudRecRef = 40;

// Reference 14, "Банки": AmbBank with its BIC (MFO) and correspondent account (Kabank).
class TBankRef : public TRefClass {
public:
  TBankRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// Reference 39, "Органы Федерального казначейства": the body's INN kept in the path column.
class TOFKRef : public TSprRef {
public:
  TOFKRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

TBankRef* BankRef();

// After a BIC was typed: the bank with that BIC (the lowest key when several have it) fills
// the legal entity's NameBank and Kabank; a filled value differing from the bank's is replaced
// only after a question. Nothing happens for an unknown BIC.
void FillBankByBic(TFldsRec* Record, const QString& Bic);
// The bank-name editor's button: looks the bank up by the typed NameBank; a chosen bank sets
// NameBank, Kabank and MFO without asking. False when nothing was chosen.
bool ChooseBankByName(TFldsRec* Record);

void ResetBankState();
