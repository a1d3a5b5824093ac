#pragma once
// What the stock statements' windows share.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TFormReport;

// Caption, and the current budget's name in brackets when one is chosen.
QString WithBudgetName(const QString& Caption);

// A statement window's caption (with the budget's name) as its title and design caption; its
// query "QVed" on the current database.
void StartStorStatement(TFormReport& Form, const QString& Caption);
// The grouping of a statement built by a script over its table BaseTable, with the sums, stored
// layouts under ReportId; the window opened to look at, nothing to save.
void FinishStorStatement(TFormReport& Form, const QString& BaseTable, const QString& ReportId, bool CanAutoRead);

// The card statements' grouping fields from Lines: the price and the package ratio are numbers.
void LoadStorCardGroups(TFormReport& Form, const QStringList& Lines);

// The grouping's statement added to the script already in the query, the script run and the
// result's fields formatted.
void RunStorStatement(TFormReport& Form);

// A column of a statement's table made by CREATE TABLE AS: Expr in the column's Type, named Name.
QString TableColumnAs(const QString& Expr, const QString& Type, const char* Name);
