#pragma once
#include "Currency.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// The four time ranges a guard-kind line is charged for, as the range box lists them, from the
// object's month hours and day model.
QStringList TimeRangeItems(double ObjMonthTime, double ObjDayMdl);

// Hours per month of the range TimeFlg: the object's working, non-working or round-the-clock
// hours, or the line's own month hours; 0 for anything else.
double LineHours(int TimeFlg, double ObjMonthTime, double ObjDayMdl, double LineMonthTime);

// The sum by time over H hours: a typed sum (ClcAtSum) gives the tariff, else the tariff gives
// the sum; no hours, no sum. Kept at the money columns' four decimals, no kopeck rounding.
void ComputeTimeSum(bool ClcAtSum, double H, Currency& TimeTrf, Currency& TimeSum);

// Conventional units times their tariff.
Currency UnitsSum(double PlnQnt, Currency PlnTrf);

// The name of a line's shown state 0..3.
QString LineStateName(int State);
