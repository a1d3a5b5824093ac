/*
 * Answers whether a record's values are unique by counting the rows of its table that would clash
 * with it. The two public methods share one routine and differ only in the owner name put before
 * an error text. Field names are resolved through the record, each field becomes one bracketed
 * term, and the terms are joined with AND. The record's own query runs the count.
 */
#include "CheckUniq.h"

#include "AmbQuery.h"
#include "FldRec.h"
#include "QueryCloser.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QStringList>

namespace {

// Only names the record has reach the statement; anything else is refused with the text of
// the component (unnamed, so it starts with ": Поле ").
const TFldRec* FieldOf(TTableRec* Rec, const QString& Name, const QString& Owner) {
  const TFldRec* f = Rec->FindField(Name);
  if (!f) throw EChkUniq(Owner + QStringLiteral(": Поле ") + Name + QStringLiteral(" не найдено."));
  return f;
}

// Text compares ignoring case, as codes and names are typed.
QString Compare(const TFldRec* F, const QString& Op) {
  if (IsStringFieldType(F->DataType()))
    return QStringLiteral("(upper(") + F->FieldName() + QLatin1Char(')') + Op + QStringLiteral("upper(") + F->SqlLiteral() + QStringLiteral("))");
  return QLatin1Char('(') + F->FieldName() + Op + F->SqlLiteral() + QLatin1Char(')');
}

bool Check(TTableRec* Rec, const QString& DiffFields, const QString& SameFields, const QString& Extra, const QString& Owner) {
  const QStringList diff = DiffFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QStringList same = SameFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // Extra alone does not start a check: without fields to compare the answer is true.
  if (diff.isEmpty() && same.isEmpty()) return true;
  QStringList terms;
  for (const QString& raw : diff) {
    const QString name = raw.trimmed();
    const TFldRec* f = FieldOf(Rec, name, Owner);
    // Comparing with null by <> or = would match no row, hence the IS forms. A new record with a
    // null Code and Name "X" asks for rows where Code IS NOT NULL and upper(Name)=upper('X').
    terms << (f->IsNull() ? QLatin1Char('(') + f->FieldName() + QStringLiteral(" IS NOT NULL)") : Compare(f, QStringLiteral("<>")));
  }
  for (const QString& raw : same) {
    const QString name = raw.trimmed();
    const TFldRec* f = FieldOf(Rec, name, Owner);
    terms << (f->IsNull() ? QLatin1Char('(') + f->FieldName() + QStringLiteral(" IS NULL)") : Compare(f, QStringLiteral("=")));
  }
  // The brackets keep an OR inside Extra from loosening the other terms.
  if (!Extra.isEmpty()) terms << QLatin1Char('(') + Extra + QLatin1Char(')');
  TAmbQuery* q = Rec->Query();
  TQueryCloser closer(q);
  RunQueryLines(q, true, {QStringLiteral("SELECT COUNT(*) FROM ") + Rec->RecName() + QStringLiteral(" WHERE"), terms.join(QStringLiteral(" AND "))});
  // COUNT(*) returns exactly one row, so no test for an empty result is needed.
  return q->Fields(0)->AsInteger() == 0;
}

}  // namespace

bool TCheckUniq::IsUnique(TTableRec* Rec, const QString& DiffFields, const QString& SameFields, const QString& Extra) {
  return Check(Rec, DiffFields, SameFields, Extra, QString());
}

bool TCheckUniq::CheckUnique(TTableRec* Rec, const QString& DiffFields, const QString& SameFields, const QString& Extra) {
  return Check(Rec, DiffFields, SameFields, Extra, objectName());
}
