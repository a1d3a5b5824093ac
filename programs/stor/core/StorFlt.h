#pragma once
#include "FltSelect.h"

#include <QtCore/QString>

class TDBFlt;
class TFltField;
class TFltString;
class TFldsRec;

// Filter fields of the stock lists and statements. Titles and keys are fixed so that saved
// filter configurations agree between windows. DefRec is the current document type's (or card
// file's) record, or nullptr for a list of every type.

inline constexpr int kStorCardDefRef = 309;
inline constexpr int kStorDocDefRef = 310;

// A select over the card files, always limited to those used at the workplace (none: no rows).
class TFltStorCardDef : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltStorCardDef(QObject* Owner = nullptr);
  QString GetFixSQL() const override;
};

// The column is usable: no record, or the record has it non-zero.
bool StorDefColumnUsable(const TFldsRec* DefRec, const QString& ColumnName);
// Keeps the field editable and restorable when the column is usable, else switches it off,
// locks it and keeps saved configurations from switching it on again.
void SetFilterByDefFlag(const TFldsRec* DefRec, TFltField* Field, const QString& ColumnName);

// "Раб.место;<FieldName>;10".
QString StorPlaceColumn(const QString& FieldName);

// A correspondent of references 1, 2, 3 chosen by SprColumn; key "Flt" + CodeColumn.
TFltSelect* AddStorCorrFilter(TDBFlt* Flt, const QString& Caption, const QString& CodeColumn, const QString& SprColumn,
                              const QString& Prefix = QString(), bool MultiSelected = false);
TFltSelect* AddStorSrcFilter(TDBFlt* Flt, const QString& Prefix = QString());
TFltSelect* AddStorDstFilter(TDBFlt* Flt, const QString& Prefix = QString());
TFltSelect* AddStorPayFilter(TDBFlt* Flt, const QString& Prefix = QString());
TFltSelect* AddStorRecFilter(TDBFlt* Flt, const QString& Prefix = QString());
TFltSelect* AddStorMedFilter(TDBFlt* Flt, const QString& Prefix = QString());

TFltSelect* AddStorPlaceFilter(TDBFlt* Flt, const QString& FieldName);
TFltString* AddStorDocTypeFilter(TDBFlt* Flt, const QString& FieldName);
TFltField* AddStorDocDateFilter(TDBFlt* Flt, const QString& FieldName);
// Text (begins with) for a text registration number, integer otherwise.
TFltField* AddStorDocNumFilter(TDBFlt* Flt, const QString& FieldName);

// The two layers of the account, person and warehouse fields.
TFltSelect* AddStorAccFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName,
                             const QString& Prefix, const QString& Caption);
TFltSelect* AddStorRspFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName,
                             const QString& Prefix, const QString& Caption);
TFltSelect* AddStorSklFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName,
                             const QString& Prefix, const QString& Caption);

TFltSelect* AddStorAccountFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorAccDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorAccSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorRspCodeFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorRspSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorRspDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorSklCodeFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorSklSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);
TFltSelect* AddStorSklDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName);

TFltSelect* AddStorNomListFilter(TDBFlt* Flt, const QString& FieldName, TFltField* Parent = nullptr);
TFltString* AddStorNomShifrFilter(TDBFlt* Flt, const QString& FieldName);
TFltString* AddStorNomNameFilter(TDBFlt* Flt, const QString& FieldName);
TFltString* AddStorNomClassFilter(TDBFlt* Flt, const QString& FieldName);
TFltStorCardDef* AddStorCardDefFilter(TDBFlt* Flt, const QString& FieldName);

// The filters of a statement on the cards "ctab" and their items "Nom": the card file, the item
// list, code, name and classifier, then the person, warehouse and account as DefRec has them.
struct TStorCardFilters {
  TFltField *DefCode = nullptr, *RspCode = nullptr, *SklCode = nullptr, *Account = nullptr;
};
TStorCardFilters AddStorCardFilters(const TFldsRec* DefRec, TDBFlt* Flt);
// The card-file filter fixed to DefCode; OwnCou takes the centres chosen in Cou (when both are).
void FixStorCardFile(TFltField* DefCode, int Code, TFltField* OwnCou, TFltField* Cou);

// A switched-on filter field's own condition, else empty.
QString OnFieldCondition(TFltField* F);

// A work table's name: Prefix and a number not given before in this process.
QString StorWorkTableName(const QString& Prefix);
