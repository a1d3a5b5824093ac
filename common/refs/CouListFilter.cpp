/*
 * The list's own GetWhere and its centre filter share one rule: the filter field supplies the
 * value, and CouCondition writes the SQL.
 */
#include "CouListFilter.h"

#include "CouSection.h"
#include "SqlUtils.h"

TFltCou* AddListCouFilter(TDBFlt* Filter, const QString& FieldName) {
  TFltCou* f = AddCouFilter(Filter, FieldName);
  if (f) f->ToSQL = false;
  return f;
}

void AppendCouCondition(QString& Where, TFltField* FltCou, const QString& FieldName) {
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, FieldName);
  if (!cou.isEmpty()) AppendAndCond(Where, cou);
}
