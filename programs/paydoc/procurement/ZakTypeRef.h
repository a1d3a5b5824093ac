#pragma once
#include "RefClass.h"

inline constexpr int kZakTypeRef = 3500;

// Reference 3500 "Типы закупки" over ZakType: names only, several rows at a time.
class TZakTypeRef : public TRefClass {
public:
  TZakTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TZakTypeRef* ZakTypeRef();
