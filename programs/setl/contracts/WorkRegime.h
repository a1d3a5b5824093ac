#pragma once
#include <QtCore/QString>
#include <array>

class TFldsRec;

// Times of a schedule are packed as hours x 256 + minutes.
int PackTime(int Hours, int Minutes);
// "%.2d:%.2d" of a packed time.
QString TimeText(int Packed);
// The text of a time editor ("hh:mm", fixed positions) as a packed time: hours capped at 23,
// minutes at 59; a part that is no number shows "Неверное число." and counts as 0.
int ParseTimeText(const QString& Text);

// Hours from Begin to End (packed); an end at or before the begin runs past midnight.
double DayHours(int Begin, int End);
// Hours are stored at two decimals, as "#0.0#" shows them.
double RoundHours(double X);

// The working days of a month: the day model less the holidays, unless holidays are working.
double WorkDaysOfMonth(double DayMdl, double HldMdl, bool HolidaysWork);

struct TRegimeTotals {
  double WeekTime = 0;
  double MonthTime = 0;
};
// Totals by the schedule of the seven days' hours.
TRegimeTotals TotalsBySchedule(const std::array<double, 7>& Q, double DayMdl, double HldMdl, bool HolidaysWork);
// Week hours from typed month hours.
TRegimeTotals TotalsByMonth(double MonthTime, double DayMdl, double HldMdl, bool HolidaysWork);

// Non-working hours: per week 168 - WeekTime, per month DayMdl x 24 - MonthTime.
double OffHoursOfWeek(double WeekTime);
double OffHoursOfMonth(double DayMdl, double MonthTime);

// A new object, flat or template object: the main parameters' day model and Monday to Friday
// 09:00-18:00.
void SetNewRegimeDefaults(TFldsRec& Rec, double DayInMonth, double HolInMonth);
// A new guard-kind line: only the day model; its days stay at 0.
void SetNewLineDayModel(TFldsRec& Rec, double DayInMonth, double HolInMonth);
