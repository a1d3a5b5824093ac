#pragma once
#include "AgrFile.h"
#include "AmbDateTime.h"

class TAmbQuery;

// The references a single-contract file's names were matched to (by the clerk or by name).
struct TAgrImportCodes {
  int CorCode = 0;
  int RecCode = 0;
  int TypeCode = 0;
  int TwnCode = 0;
  int RgnCode = 0;
  int StrCode = 0;
};

// Writes the contract of File as a new preliminary flat contract: header, object, trusted
// persons, the type's parameters with the file's values, and the terms and lines of the type's
// template flat as pending edits, all in one transaction: a failure writes nothing and raises.
// Warning gets "Нет шаблона для договоров" with the type name when the type has no template
// (the sums are then 0). The new contract's key.
int ImportAgreementData(TAmbQuery* Query, const TAgrFileData& File, const TAgrImportCodes& Codes, QString& Warning);
