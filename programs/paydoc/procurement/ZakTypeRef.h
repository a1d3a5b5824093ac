#pragma once
#include "NameRef.h"

inline constexpr int kZakTypeRef = 3500;

// Reference 3500 "Типы закупки" over ZakType: the kinds of procurement with their limit type and
// single-supplier mark; names are unique among live rows.
class TZakTypeRef : public TNameRef {
public:
  TZakTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TZakTypeRef* ZakTypeRef();

// The text of a limit type code (ZakType.ByKotir); empty for an unknown code.
QString ZakLimitTypeText(int Code);
