#pragma once
#include "Currency.h"
#include "CustomAgrTypeRC.h"

#include <functional>
#include <vector>

class TDataSet;

// A table a text of an agreement may hold: the query (":AgrKey" the agreement), the column
// titles joined by ";" and the parameter that stands for it in templates.
struct TWTab {
  QString Sql;
  QString Titles;
  int ParamIndex = -1;
};

// The tables of agreement types; Add keeps its own copy.
class TWTabList {
public:
  void Add(const TWTab& Tab) { FItems.push_back(Tab); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TWTab& Item(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  const TWTab& Item(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Clear() { FItems.clear(); }

private:
  std::vector<TWTab> FItems;
};

// The commission percentages of the workstation and the gross-up of a sum by them: S1 the sum
// with the servicing share, S2 with the forwarding fee as well.
struct TAgrCommissionSums {
  double ServicePercent = 0;
  double ForwardingPercent = 0;
  Currency S1;
  Currency S2;
};
// Filled by the program whose workstation holds commission settings (setl); while empty the
// computed money parameters give empty texts (eng).
extern std::function<bool(Currency Sum, TAgrCommissionSums& Sums)> AgrCommissionHook;

// The type references of the guard contracts' texts: the values of one contract, claim or suit
// come from one read-only query whose row v (AgrDocValues) carries the contract's pending sum,
// counterparty and object address and whose row p (AgrDocCor) is the counterparty; a type's
// parameter expressions are plain SQL over a, r, p (o, s for flats) and v.
class TAgrTypeRefCustom : public TCustomAgrTypeRC {
public:
  TAgrTypeRefCustom(TRefListClass* List, const QString& TableName, const QString& Caption);

  // The family of AgrType (AgrType.Agr_id), the parameter set of AgrDefPar.
  int Family() const { return AgrId; }
  // The kind every row of the family has; 0 when the user chooses it.
  virtual int FixedKind() const { return 0; }

  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void AfterCreate() override;
  // A written row stays in the reference's family (and kind, where the family fixes it).
  void BeforeWrite(TTableRec* Rec, int Mode) override;

  void ReloadParams() override;
  bool CollectValues(QStringList& Lines, QStringList& Lines1, int TemplateKey, QStringList& Lines2) override;
  void FormatParamValue(const QString& Name, const TField* Field, int FFlg, QString& Text) override;
  // The text of one parameter value of the row read last.
  void FormatValue(const QString& Name, const TField* Field, QString& Text, int Format);
  // Documents (or templates) that use the current type.
  virtual int UsageCount();
  int GetDocumentCount() override { return UsageCount(); }

  // The data query of the selected expressions for the document Key.
  virtual QStringList DataQuery(const QStringList& Select, const QString& Key);
  // The correspondent kind of the current type (1 legal entity, 2 individual).
  int TypeKind() const;

protected:
  // The FROM part of the data query after the select list.
  virtual QStringList FromPart(const QString& Key);
  virtual QString WherePart(const QString& Key);
  // The row of the data query while its values are formatted.
  TDataSet* FRow = nullptr;
};

// Reference 506 "Типы договоров": parameter set 0; its texts may hold three tables of the
// contract (trusted persons, family members, privileges).
class TAgrTypeRefClass : public TAgrTypeRefCustom {
public:
  TAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);

  TWTabList Tabs;

  void ReloadParams() override;
  void InsertTables(TDocxTemplate& Doc) override;
  int UsageCount() override;
  // The three tables by what AgrTrust holds.
  void BuildTabs();
};

// The base of claim and suit types: their documents' table and key.
class TFromAgrTypeRefClass : public TAgrTypeRefCustom {
public:
  TFromAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  int FixedKind() const override { return 1; }
  int UsageCount() override;
  QString DocTable;
  QString DocKey;
  QString TypeColumn;

protected:
  QStringList FromPart(const QString& Key) override;
  QString WherePart(const QString& Key) override;
  QString DocAlias;
};

// Reference 122 "Типы претензий": parameter set 3 over AgrClaim.
class TClaimTypeRefClass : public TFromAgrTypeRefClass {
public:
  TClaimTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetTypeCodeFieldName() override { return QStringLiteral("ClmCode"); }
};

// Reference 123 "Типы исков": parameter set 4 over AgrSuit.
class TSuitTypeRefClass : public TFromAgrTypeRefClass {
public:
  TSuitTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetTypeCodeFieldName() override { return QStringLiteral("RefCode"); }
};

// Made by the contract workstation's start: the coded parameter strings of section
// "Строковые значения параметров". True.
bool LoadParamStrings();
