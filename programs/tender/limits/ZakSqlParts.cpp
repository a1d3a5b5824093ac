/*
 * Assembles SQL conditions for the limit lists; an absent condition is an empty string that drops
 * out.
 */
#include "ZakSqlParts.h"

#include "FltField.h"

QString SqlAnd(const QStringList& Parts) {
  QStringList kept;
  for (const QString& p : Parts)
    if (!p.trimmed().isEmpty()) kept << p;
  return kept.join(QStringLiteral(" AND "));
}

QString FltCondOn(TFltField* Flt, const QString& FieldName) {
  if (!Flt || !Flt->GetIsOn()) return QString();
  const QString saved = Flt->FieldName;
  Flt->FieldName = FieldName;
  QString sql;
  // The borrowed column name must be put back even if GetSql throws.
  try {
    sql = Flt->GetSql();
  } catch (...) {
    Flt->FieldName = saved;
    throw;
  }
  Flt->FieldName = saved;
  return sql;
}
