#pragma once
#include "AmbVariant.h"
#include "FltDef.h"

#include <functional>

class TDBFlt;
class TFltDate;
class TFltSelect;
class TFltString;

inline const QString kSmFltGroup = QStringLiteral("Сметы");

// A date range whose bounds both start switched off.
class TFltOffDate : public TFltDefDate {
public:
  using TFltDefDate::TFltDefDate;
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                   const QString& Name, int Index) override;
};

// The contract choice: the value comes from the contracts list, and a saved configuration never
// brings it back.
class TFltCntSelect : public TFltDefSelect {
public:
  using TFltDefSelect::TFltDefSelect;
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                   const QString& Name, int Index) override;
};

// "Без актов": the number of acts is 0 (or none) for "Да".
class TFltWithout : public TFltDefItem {
public:
  explicit TFltWithout(TFltDefList* List);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                   const QString& Name, int Index) override;
};

// "Не списанные": the materials of an act are not all written off for "Да".
class TFltNotWri : public TFltDefItem {
public:
  explicit TFltNotWri(TFltDefList* List);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                   const QString& Name, int Index) override;
};

// The address group: town, district, street, house, floor and flat of the header.
class TFltAddress : public TFltDefItem {
public:
  explicit TFltAddress(TFltDefList* List);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix, const QString& Title,
                   const QString& Name, int Index) override;
};

namespace SmFltHooks {
// The contracts list as a chooser (filled by the contracts' layer); without it nothing is chosen.
inline std::function<bool(Variant& Key, QString& RegNum)> ChooseContract;
}  // namespace SmFltHooks

// The group "Сметы", once per run.
void RegisterEstimateFilterDefs();
// The conditions of "Без актов" and "Не списанные" for a field that is on.
void WithoutActsSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace);
void NotWrittenOffSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace);
bool ChooseContractForFilter(TFltSelect* Sender, bool ASelect, Variant& Code, QString& Name);

TFltDate* AddRegDateFilter(TDBFlt* Flt, int Index, const QString& Prefix);
TFltString* AddCommentFilter(TDBFlt* Flt, int Index, const QString& Prefix, const QString& Title = QString(),
                             const QString& FieldName = QString());
