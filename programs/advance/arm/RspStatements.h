#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TCustomFltDate;
class TDBFlt;
class TFltField;

// What the turnover statement and the journal-order of accountable persons share.

// The statement's filter on Flt: its title; "Начало" and "Окончание", the period the statement
// is built for, set from the period last chosen (the first of this month until one is); the
// centre. All three are conditions of the build, never of the list's own.
void AddStatementFilters(TDBFlt* Flt, TCustomFltDate*& Beg, TCustomFltDate*& End, TFltField*& Cou);
// The cards are kept per budget (the setting of the accountable persons' section).
bool CardsPerBudget();
