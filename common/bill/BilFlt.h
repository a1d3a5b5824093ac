#pragma once
#include "FltFlags.h"

#include <QtCore/QString>

class QWidget;
class TCustomRef;
class TDataSet;
class TDBFlt;
class TFltDate;
class TFltIntSimple;
class TFltLook;
class TFltSelect;
class TFltString;
class TFltWrpPlace;

// The standard filter fields of the bill and payment lists and reports. Every list builds its
// filter with these routines, so one condition has one title, one key (under which saved
// configurations remember it), one column and one set of defaults everywhere. "Column" is
// written into the SQL as given (with its alias); "Prefix" is glued before fixed column names
// and carries its trailing dot ("Bil."). A new field is off, user-editable, invertible and
// collapsed unless its routine says otherwise; without a group it goes to the filter's end,
// with one to the group's end.

// "Неоплаченные": keeps documents whose sum exceeds the paid part by a kopeck and that carry
// no stornoed part. Its prefix is the table alias without the dot ("Bil", "Pay"); "Нет"
// writes nothing, so the switch only ever narrows a list to the unpaid documents.
class TFltBilFullPay : public TFltBoolean {
  Q_OBJECT
public:
  explicit TFltBilFullPay(QObject* Owner = nullptr);
  QString BuildSql() override;
};

// ---- SQL fragments over a bill or payment and its two correspondents ----
// Direction text of a bill: 1 'Вход', otherwise 'Исх.'.
QString BilDirTextSql(const QString& Expr);
// Direction text of a payment: 0 'Вход', otherwise 'Исх.'.
QString PayDirTextSql(const QString& Expr);
// Left joins of AllRef as CorPay (payer) and CorRec (recipient) on the document's sides;
// Prefix is the document's alias with its dot, or empty for bare columns.
QString CorPayRecJoinsSql(const QString& Prefix);
// The counterparty's name: the payer for direction 0, the recipient otherwise.
QString CorNameSql(const QString& Expr);
// The same for the bill lists: the recipient for direction 1, the payer otherwise (a NULL
// direction gives the payer here and the recipient in CorNameSql).
QString BilCorNameSql(const QString& Expr);

// ---- Filter fields ----
TFltSelectValue* AddBilDirFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltSelectValue* AddPayDirFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltBits* AddBilDirBitsFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltBits* AddPayDirBitsFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
// Contains-match over CorNameSql(DirExpr): the query must join CorPay and CorRec.
TFltString* AddBilCorNameFilter(TDBFlt* Flt, const QString& DirExpr);
TFltString* AddPayCorNameFilter(TDBFlt* Flt, const QString& DirExpr);
// On from creation with both bounds (the current month), shown expanded.
TFltDate* AddBilDateRegFilter(TDBFlt* Flt, const QString& Column, TFltField* Group = nullptr);
TFltIntSimple* AddMonthFilter(TDBFlt* Flt, const QString& Column);
TFltIntSimple* AddYearFilter(TDBFlt* Flt, const QString& Column);
TFltSelect* AddBilCodeTypeFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltSelect* AddPayCodeTypeFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltWrpPlace* AddBilPlaceFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
TFltWrpPlace* AddPayPlaceFilter(TDBFlt* Flt, TFltField* Group, const QString& Column);
// The four sides as correspondent selects over Prefix + Spr*/Code*.
TFltSelect* AddBilPayerFilter(TDBFlt* Flt, const QString& Prefix);
TFltSelect* AddBilRecipientFilter(TDBFlt* Flt, const QString& Prefix);
TFltSelect* AddBilConsigneeFilter(TDBFlt* Flt, const QString& Prefix);
TFltSelect* AddBilShipperFilter(TDBFlt* Flt, const QString& Prefix);
TFltSelect* AddBilEmpFilter(TDBFlt* Flt, const QString& Column);
// The payer (PayGrp) and consignee (DstGrp) as a group: the reference row, the typed name
// and the typed address of the side.
TFltLook* AddBilPayerGroupFilter(TDBFlt* Flt, const QString& Prefix);
TFltLook* AddBilConsigneeGroupFilter(TDBFlt* Flt, const QString& Prefix);
TFltString* AddBilNumRegFilter(TDBFlt* Flt, const QString& Column);
TFltString* AddBilNumRecFilter(TDBFlt* Flt, const QString& Column);
TFltString* AddPayNumRecFilter(TDBFlt* Flt, const QString& Column);
TFltString* AddBilNumTrbFilter(TDBFlt* Flt, const QString& Column);
TFltString* AddBilNumDemFilter(TDBFlt* Flt, const QString& Column);
TFltString* AddBilCommFilter(TDBFlt* Flt, const QString& Column);
TFltDate* AddBilPltDateFilter(TDBFlt* Flt, const QString& Column, bool UserEditable);
TFltString* AddBilPltNumFilter(TDBFlt* Flt, const QString& Column, bool UserEditable);

// A choice among legal entities, individuals and employees (legal entities current): the
// reference number is read from SprColumn, the row code from CodeColumn.
TFltSelect* AddCorRefSelect(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                            const QString& SprColumn, const QString& CodeColumn, bool MultiSelected);
// AddCorRefSelect at the filter's end, several rows allowed, shown expanded.
TFltSelect* AddBilCorSelectFilter(TDBFlt* Flt, const QString& Name, const QString& Title, const QString& SprColumn,
                                  const QString& CodeColumn);
// A visible, expanded group named GroupName: "Из справочника" (Flt+CodeColumn; references 1, 2,
// 3 and "Прочие" for a reference number NULL or 0), "Наименование" (Flt+NameColumn) and
// "Адрес" (Flt+AdrColumn), each over Prefix + its column.
TFltLook* AddBilCorGroupFilter(TDBFlt* Flt, const QString& GroupName, const QString& Title, const QString& AdrColumn,
                               const QString& NameColumn, const QString& SprColumn, const QString& CodeColumn,
                               const QString& Prefix);

// ---- Travelling with the filters ----
inline constexpr int kWarehouseRef = 120;
// Reference 120 "Склады", a plain reference of the common table registered at load.
TCustomRef* WarehouseRef();
