#pragma once
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"

#include <QtCore/QString>

class TDBFlt;
class TFltBits;
class TFltSelectValue;
class TFltString;

// The filter fields of the contract, object and guard-kind lists, the history lists, the contract
// reports and the technical part. Every builder takes the filter, an optional group, the position
// among the siblings (past the end: the last) and the column as the caller writes it (with its
// alias), and returns the new field, so one condition has one caption and one saved key
// everywhere.

// ---- Reference choices (single or multiple by the reference) ----
TFltSelect* AddRgnFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddStrFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddMnsFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddPrpFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
class TFltAghTypeCode;
TFltAghTypeCode* AddAghTypeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddAgrCauseFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddPrvFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltSelect* AddAprFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
// Top-level fields only.
TFltSelect* AddAlarmCauseFilter(TDBFlt* Flt, int Position, const QString& Column);
TFltSelect* AddLampFilter(TDBFlt* Flt, int Position, const QString& Column);
TFltSelect* AddZoneFilter(TDBFlt* Flt, int Position, const QString& Column);
TFltSelect* AddResmFilter(TDBFlt* Flt, int Position, const QString& Column);
// Top-level fields whose column is Prefix (an alias, no dot) and Column.
TFltSelect* AddPcnFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column);
TFltSelect* AddSiteFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column);
TFltSelect* AddWorkReglFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column);
TFltSelect* AddMeasureFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column);

// ---- Texts ----
TFltString* AddAgrNumFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltString* AddTcoNameFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);

// ---- States (bits under the state's mask) ----
// "Предварит.", "На охране" and "Приостан." ticked: a new list hides terminated contracts.
TFltBits* AddAgrStateFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
TFltBits* AddAgoStateFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);

// ---- Others ----
// "Объекты" (1) or "Квартиры" (2), on and preset to 1.
TFltSelectValue* AddAgrKindFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column);
// The address group over the columns of Alias: street, building, floor, flat, entrance,
// district and town.
TFltLook* AddTcoAddressFilter(TDBFlt* Flt, int Position, const QString& Alias);
// The owner: legal entities or individuals, chosen per row by KindColumn.
TFltSelect* AddAgrOwnerFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& OwnerColumn,
                              const QString& KindColumn);

// A contract's end date: the date itself, or the days left from a base date ("от даты" when
// on, else today). N >= 0 keeps the contracts ending within N days (not those ended); a
// negative N those with more than |N| days left.
class TFltDateEnd : public TFltLook {
  Q_OBJECT
public:
  explicit TFltDateEnd(QObject* Owner = nullptr);
  TFltDate* DateField() const { return FDate; }
  TFltIntSimple* OffsetField() const { return FOffset; }
  TFltDateSimple* OffsetDateField() const { return FOffsetDate; }
  QString BuildSql() override;

private:
  void RenameChildren();
  TFltDate* FDate = nullptr;
  TFltIntSimple* FOffset = nullptr;
  TFltDateSimple* FOffsetDate = nullptr;
};

// The agreement-type choice of a list of one contract kind: with a kind set, only the types of
// that kind are offered.
class TFltAghTypeCode : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltAghTypeCode(QObject* Owner = nullptr);
  // 0 none, 1 legal entities, 2 individuals.
  int Kind() const { return FKind; }
  void SetKind(int Value) { FKind = Value; }
  QString GetExtraText() const override;

private:
  int FKind = 0;
};
