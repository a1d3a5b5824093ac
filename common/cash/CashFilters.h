#pragma once
#include <QtCore/QString>

class TDBFlt;
class TFltBits;
class TFltSelect;

// Filter fields of the cash-order and accountable-person journals, each on a given column.

// "Направление" (key FltFlgDir): "Приход" 0 or "Расход" 1, one at a time.
TFltBits* AddRspFlgDirFilter(TDBFlt* Flt, const QString& FieldName);
// "Подотчетник" (key FltEmpCode): a row of the employee reference.
TFltSelect* AddRspEmpFilter(TDBFlt* Flt, const QString& FieldName);
// "Назначение" (key FltCodeType): a row of reference 104.
TFltSelect* AddRspCodeTypeFilter(TDBFlt* Flt, const QString& FieldName);
