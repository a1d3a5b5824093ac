/*
 * Builds the text of an INSERT … SELECT over one table without running it. The column list and the
 * select list grow in step, so each name receives the value at its own position.
 */
#include "BillRowCopy.h"

#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"

QStringList CopyRowsSql(const TTableRec& Rec, const QString& Table, const QString& Skip,
                        const std::vector<std::pair<QString, QString>>& Fixed, const QString& Where, const QString& Returning) {
  QStringList names, values;
  for (const auto& [name, value] : Fixed) {
    names << name;
    values << value;
  }
  for (const TFldRec* f : Rec.Fields()) {
    const QString& name = f->FieldName();
    bool skip = name.compare(Skip, Qt::CaseInsensitive) == 0;
    // A fixed column already stands in both lists, and an INSERT that names a column twice fails.
    // Names compare without case, as the server folds unquoted ones.
    for (const auto& fixed : Fixed) skip = skip || fixed.first.compare(name, Qt::CaseInsensitive) == 0;
    if (skip) continue;
    names << name;
    values << name;
  }
  QStringList sql{QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')'),
                  QStringLiteral("SELECT ") + values.join(QLatin1Char(',')), QStringLiteral("FROM ") + Table + QStringLiteral(" WHERE ") + Where};
  if (!Returning.isEmpty()) sql << QStringLiteral("RETURNING ") + Returning;
  return sql;
}
