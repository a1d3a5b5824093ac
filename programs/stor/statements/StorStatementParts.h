#pragma once
// What the stock statements' windows share.
#include <QtCore/QString>

class TFormReport;

// Caption, and the current budget's name in brackets when one is chosen.
QString WithBudgetName(const QString& Caption);

// A statement window's caption (with the budget's name) as its title and design caption; its
// query "QVed" on the current database.
void StartStorStatement(TFormReport& Form, const QString& Caption);

// A column of a statement's table made by CREATE TABLE AS: Expr in the column's Type, named Name.
QString TableColumnAs(const QString& Expr, const QString& Type, const char* Name);
