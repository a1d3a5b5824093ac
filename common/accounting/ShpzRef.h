#pragma once
#include "GridSpr.h"
#include "RefClass.h"
#include "TableRec.h"

inline constexpr int kShpzRef = 135;

// A cost code: where the depreciation of an asset is charged, with an account of the chart.
class TShpzRec : public TTableRec {
public:
  explicit TShpzRec(const QString& DatabaseName = QString());
};

// Reference 135 "Справочник ШПЗ" over BuhShz; codes are unique.
class TShpzRef : public TRefClass {
public:
  TShpzRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  // Another row with the record's new code; the code it was read with is no duplicate.
  bool DuplicateExists(const TFldsRec* Rec) override;
};

// The cost-code list; with the accounting section loaded also the account, its name and the
// account filter.
class TGridShpzRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridShpzRef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// Reference 135 of the current reference list.
TShpzRef* MfShpzRef();
void ResetShpzRefState();
void RegisterShpzRef();
