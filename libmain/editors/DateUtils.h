#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

// Month and year arithmetic and the period texts of report titles. Every date built from year,
// month and day comes back at midnight. A date whose whole part is 0 is "no date" in the texts.

TDateTime FirstDayOfMonth(TDateTime Date);
// 0 stays 0.
TDateTime LastDayOfMonth(TDateTime Date);
TDateTime FirstDayOfYear(TDateTime Date);
TDateTime LastDayOfYear(TDateTime Date);
TDateTime FirstDayOfPrevMonth(TDateTime Date);
// Month may run outside 1..12 (0 is December of the year before, 14 February of the next) and
// Day past the month's end (it runs on into the following month).
TDateTime DateFromYearMonthDay(int Year, int Month, int Day);
// 28..31; 0 for a month outside 1..12.
int DaysOfMonth(int Year, int Month);
// Moves Date by Months months; the last day of a month stays the last day of the target month,
// another day is kept when the target month has it, else becomes its last day.
TDateTime IncMonthKeepMonthEnd(int Months, TDateTime Date);
// Whole months from FromDate to ToDate when both share the day number or both end their
// months; otherwise 0.
int MonthsBetweenAligned(TDateTime FromDate, TDateTime ToDate);
// "yy" year, "mm" month, "dd" day, "qq" quarter (any case); 0 for another part name.
int DatePart(const QString& Part, TDateTime Date);

// "за январь 2005 г.", "с января по март 2005 г.", "с 05.01.2005 по 31.01.2005", ...; ByMonths
// ignores the days of both dates.
QString PeriodText(bool ByMonths, TDateTime DateBeg, TDateTime DateEnd);
// As PeriodText, with "за I квартал 2005 г.", "за II полугодие 2005 г." and "за 9 месяцев 2005 г."
// for such whole periods; QuarterOnly names the quarter of the start (else of the end) alone.
QString PeriodTextQuarters(bool ByMonths, bool QuarterOnly, TDateTime DateBeg, TDateTime DateEnd);
