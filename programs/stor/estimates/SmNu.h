#pragma once
#include "RefClass.h"
#include "TableRec.h"

// Calculation codes (table SmNU) and their reference 701. Kinds of a code: 0 total, 6 tax,
// 7 accrual, with the indexes 0, 1, 2; a set of kinds is a byte whose bit i is the kind of
// index i.
enum : int { kSmNuRef = 701 };
constexpr unsigned char kAllNuTypes = 7;

// The name of a calculated value's kind; empty for any other kind.
QString SmKindName(int Kind);
// The SQL test of a set of kinds: "=6", " IN (6,7)", or empty for an empty set.
QString NuTypeCondition(unsigned char Set);
inline unsigned char AllNuTypes() { return kAllNuTypes; }

class TSMNuRec : public TTableRec {
public:
  explicit TSMNuRec(const QString& DatabaseName = QString());
};

class TSMNURef : public TRefClass {
public:
  TSMNURef(TRefListClass* List, const QString& TableName, const QString& Caption);

  // The kinds and codes searches and the selection window keep to: 0 and the full set, and an
  // empty list, mean no restriction.
  unsigned char Kinds = 0;
  QString CodeList;

  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  // A text is a code: what is no number looks up code 0.
  int FindByText(const QString& Text, bool IncludeDeleted) override;
  void GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact, bool IncludeDeleted) const override;
  // Keeps Codes and Kinds as the restrictions, then resolves the text.
  // The list window shows the held kinds only.
  void PrepareSelectWindow(QWidget* Window) override;
  virtual bool ResolveTextIn(Variant& Key, QString& Text, const QString& Codes, unsigned char NewKinds, QString& Name, bool ShowWindow,
                             bool Required);
};

TSMNURef* CalcCodeRef();
