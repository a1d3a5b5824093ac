#pragma once
// Statements the bill copies, stornos and generated bills run on a query of their own.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;

namespace amb::bill::sql {

// Runs Lines on Query, closed first; ":" in them is text, not a parameter. Open keeps the rows.
void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false);
// The first column of the rows Lines select, as integers; the query is closed after.
QList<int> Keys(TAmbQuery* Query, const QStringList& Lines);
// CASE over Expr (a month number) giving the full month name with a lower-case first letter.
QString MonthNameCase(const QString& Expr);

}  // namespace amb::bill::sql
