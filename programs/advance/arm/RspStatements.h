#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TCustomFltDate;
class TDBFlt;

// What the turnover statement and the journal-order of accountable persons share.

// "Начало" and "Окончание" on Flt: the period the statement is built for, never a condition of
// the list's own, set from the period last chosen (the first of this month until one is).
void AddStatementPeriod(TDBFlt* Flt, TCustomFltDate*& Beg, TCustomFltDate*& End);
// The cards are kept per budget (the setting of the accountable persons' section).
bool CardsPerBudget();
// The day after D as a date literal: the period's last day counts whole, documents carry a
// time of day.
QString DayAfter(TDateTime D);
