#pragma once
#include "RefClass.h"
#include "TableRec.h"

inline constexpr int kPargRef = 3230;
inline constexpr int kParAnRef = 3231;

class TPargRec : public TTableRec {};
class TParAnRec : public TTableRec {};

// Reference 3230, "Статьи расходов" (table AmbParagraf): the expense articles.
class TPargRef : public TRefClass {
public:
  TPargRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// Reference 3231, "Аналитика" (table AmbParAnalitic): the analytics codes of the articles.
class TParAnRef : public TRefClass {
public:
  TParAnRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TPargRef* PargRef();
TParAnRef* ParAnRef();
void ResetFundRefState();
