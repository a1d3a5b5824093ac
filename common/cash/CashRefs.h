#pragma once
#include "GridSpr.h"
#include "RefClass.h"
#include "SprRef.h"

class TFltSelect;
class TRefListClass;

inline constexpr int kKasTypeRef = 104;
inline constexpr int kKasCommRef = 105;
inline constexpr int kCBCOperRef = 308;

// Reference 104 "Целевое назначение": the purposes of cash orders in the common typed table;
// each purpose links to the templates of incoming and outgoing orders and of the VAT of
// incoming ones.
class TKasTypeRef : public TSprRef {
public:
  TKasTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

// Reference 308 "Операции по КБК": pairs of CBC and COSGU with their two templates; with a
// current budget only that budget's operations and those of every budget.
class TCBCOperRef : public TRefClass {
public:
  TCBCOperRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
};

// The budget the operations by CBC are restricted to for the whole run (0: all).
int CBCOperBudget();
void SetCBCOperBudget(int Value);

// The name of the operation template linked to a row of Ref in direction FlgDir (Pair 1: the
// VAT link), as a column expression over the row's key expression.
QString TemplateNameSql(const QString& TableId, const QString& KeyExpr, int FlgDir, int Pair);

// The purposes with the names of their three templates.
class TGridKasType : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasType(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
};

// The operations by CBC with their templates and budget; the filter's budget becomes the run's
// current budget, and a new operation takes it.
class TGridCBCoper : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCBCoper(QWidget* Parent = nullptr);
  TFltSelect* FltBudget = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  bool EditFilter() override;
  void CheckAction(int& Action, const Variant& Key) override;
  // The current budget from the filter's budget field (0 when it is off).
  void TakeFilterBudget();
};

// The reference list of the cash workstations: that of the section "KASSA" when the
// workstation has one, else the main database's; "АРМ не создан" without a workstation.
TRefListClass& KassaRefList();
TKasTypeRef* KasTypeRef();
TSprRef* KasCommRef();
TCBCOperRef* CBCOperRef();
// Forgets the cached references (tests switch databases).
void ResetCashRefs();
