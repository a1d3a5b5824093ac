#pragma once
#include "AmbDateTime.h"

// The period of a report by quarters from the start of a year: from 1 January to the end of
// March, June, September or December of the same year. A period that is not one says why in a
// message box and answers false, leaving Year and Quarter as they were.
bool CheckQuarterPeriod(TDateTime DateBeg, TDateTime DateEnd, int& Year, int& Quarter);
