#pragma once
#include <QtCore/QString>

class TAmbQuery;

// Fills and opens Query with the name and requisites of a correspondent of reference 1 (legal
// entities), 2 (individuals) or 3 (employees); a code 0 or another reference leaves it closed.
void CorrespondentRequisitesQuery(TAmbQuery* Query, int SprNum, int Code);

// A trimmed text field of the open query, empty when it has no such column or no row.
QString RequisiteText(TAmbQuery* Query, const char* Field);

// An employee's full name over the Employee row of Alias (the table keeps the name in parts).
QString EmployeeNameSql(const QString& Alias);
