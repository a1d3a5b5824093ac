#pragma once
#include "RefClass.h"

// The record of the common table `reference`: key and counter `code`.
class TRefRec : public TTableRec {
public:
  explicit TRefRec(const QString& DatabaseName);
};

// A plain reference kept in the common table `reference`, told apart from its neighbours by
// the type column, which holds the reference's name. Supports selection tables.
class TSprRef : public TRefClass {
public:
  TSprRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// The same table and roles on a plain table record, without selection tables. Numbered 4
// until the registry gives it its number.
class TSpr : public TRefClass {
public:
  TSpr(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// NameField of Rec := the name of the row of `reference` whose code CodeField holds; cleared for
// no code or an unknown one (the name travels with documents that keep it as text).
void CopyReferenceName(TFldsRec* Rec, const QString& CodeField, const QString& NameField);
