/*
 * Joins the SQL of switched-on filter items with AND; with none on, the result is an empty string.
 */
#include "FltConditions.h"

#include "FltField.h"

#include <QtCore/QStringList>

bool FltIsOn(const TFltField* F) { return F && F->GetIsOn(); }

QString OnChildConditions(TFltField* Group) {
  QStringList conds;
  for (int i = 0; i < Group->GetChildCount(); ++i) {
    TFltField* c = Group->GetChild(i);
    if (!c->GetIsOn()) continue;
    const QString s = c->GetSql().trimmed();
    if (!s.isEmpty()) conds << s;
  }
  return conds.join(QStringLiteral(" AND "));
}

QString OnItemsCondition(std::initializer_list<TFltField*> Items) {
  QStringList parts;
  for (TFltField* f : Items) {
    if (!f || !f->GetIsOn()) continue;
    // ToSQL is raised only while GetSql is asked.
    f->ToSQL = true;
    const QString c = f->GetSql();
    f->ToSQL = false;
    // The brackets keep an OR inside one condition from mixing with the joining AND.
    if (!c.isEmpty()) parts << QLatin1Char('(') + c + QLatin1Char(')');
  }
  return parts.join(QStringLiteral(" AND "));
}
