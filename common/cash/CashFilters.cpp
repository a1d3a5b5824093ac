/*
 * Appends ready-made fields to a journal's filter over a column the caller names. The position
 * passed for a new field is the current field count, so fields line up in the order these
 * functions are called.
 */
#include "CashFilters.h"

#include "CashRefs.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltSelect.h"

#include <QtCore/QStringList>

TFltBits* AddRspFlgDirFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, nullptr, FieldName, QString(),
                                                  QStringLiteral("Направление"), QStringLiteral("FltFlgDir"), FltFieldCount(Flt, nullptr)));
  // Each line pairs a caption with the column's value after the semicolon: "Расход;1" stands for
  // 1.
  const QStringList lines{QStringLiteral("Приход;0"), QStringLiteral("Расход;1")};
  f->SetChoiceList(&lines);
  return f;
}

TFltSelect* AddRspEmpFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddFltSelect(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltEmpCode"), QStringLiteral("Подотчетник"), QString(),
                      FieldName, kEmployeeRef, false);
}

TFltSelect* AddRspCodeTypeFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddFltSelect(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltCodeType"), QStringLiteral("Назначение"), QString(),
                      FieldName, kKasTypeRef, false);
}
