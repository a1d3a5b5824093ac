#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TFldsRec;

// The small shared routines of the register.

QString EmployeeNameExpr(const QString& Alias);
QString EmployeeShortNameExpr(const QString& Alias);
QString SubdivisionNameExpr(const QString& Alias);

// The budget of a movement line: a receipt takes the credit side's, a write-off the debit
// side's (the credit side's when that is 0), anything else the credit side's (else the debit's).
int MoveBudCode(int FlgDir, int KrBudCode, int DbBudCode);
// The workplace of a movement line, by the same rule; the workstation's own without per-line
// workplaces.
QString MovePlace(const TFldsRec* Line);
// The subdivision of the row last read into the responsible persons' reference, 0 without one.
int EmpSubdivision();
// The useful-life years (from, to) of depreciation group Group; both 0 for no group or when it
// cannot be read.
void AmrGroupYears(int Group, int& BegYear, int& EndYear);
// "2 лет, 1 мес.": whole years and months between the two dates, empty when either is 0.
QString ServiceTermText(TDateTime Date1, TDateTime Date2);
// The condition of the wear percentage of the cards (alias MF) between the bounds that are on;
// a card of cost 0 has no percentage and never matches, a NULL cost divides by -1.
QString CardPersLossCondition(bool MinOn, double Min, bool MaxOn, double Max, bool IncBounds);
