/*
 * Does month and year arithmetic on dates and words periods in Russian. Month shifts go through
 * DateFromYearMonthDay, which turns year and month into one running month count, so its callers
 * need no year rollover of their own. PeriodTextQuarters tries the quarter, half-year and
 * nine-month wordings first and hands everything else to PeriodText. No function keeps state
 * between calls.
 */
#include "DateUtils.h"

#include "DateTexts.h"
#include "StrUtils.h"

#include <algorithm>

namespace {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool NoDate(TDateTime d) { return d.DayNumber() == 0; }

QString YearText(int year) { return QString::number(year); }

// The nominative month name as it stands inside a sentence.
QString MonthNominativeLower(int month) { return MonthNameNominative(month).toLower(); }

QString QuarterRoman(int month) {
  static const char* const names[] = {"I", "II", "III", "IV"};
  // Needs a month in 1..12, since the result indexes the table: June gives (6 - 1) / 3 = 1, "II".
  return QString::fromLatin1(names[(month - 1) / 3]);
}

QString QuarterText(int month, int year) {
  return QStringLiteral("за ") + QuarterRoman(month) + QStringLiteral(" квартал") + QStringLiteral(" ") + YearText(year) +
         QStringLiteral(" г.");
}

}  // namespace

int DaysOfMonth(int Year, int Month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return days[Month - 1] + (Month == 2 && IsLeap(Year) ? 1 : 0);
}

TDateTime FirstDayOfMonth(TDateTime Date) {
  int y, m, d;
  Date.DecodeDate(y, m, d);
  return TDateTime::EncodeDate(y, m, 1);
}

TDateTime LastDayOfMonth(TDateTime Date) {
  // Without this exit a zero date would turn into a real month end instead of staying empty.
  if (Date.IsZero()) return TDateTime();
  int y, m, d;
  Date.DecodeDate(y, m, d);
  return TDateTime::EncodeDate(y, m, DaysOfMonth(y, m));
}

TDateTime FirstDayOfYear(TDateTime Date) { return TDateTime::EncodeDate(Date.Year(), 1, 1); }

TDateTime LastDayOfYear(TDateTime Date) { return TDateTime::EncodeDate(Date.Year(), 12, 31); }

TDateTime FirstDayOfPrevMonth(TDateTime Date) {
  int y, m, d;
  Date.DecodeDate(y, m, d);
  // In January this passes month 0, which resolves to December of the year before.
  return DateFromYearMonthDay(y, m - 1, 1);
}

TDateTime DateFromYearMonthDay(int Year, int Month, int Day) {
  // Months are counted from zero so that division and remainder split them cleanly: year 2005,
  // month 0 gives 24059, that is year 2004 and remainder 11, December.
  const int months = Year * 12 + Month - 1;
  // The day is added as an offset from the 1st, so day 30 of February 2005 lands on 2 March.
  return TDateTime::EncodeDate(months / 12, months % 12 + 1, 1).AddDays(Day - 1);
}

TDateTime IncMonthKeepMonthEnd(int Months, TDateTime Date) {
  if (Months == 0) return Date;
  int y, m, d;
  Date.DecodeDate(y, m, d);
  const TDateTime target = DateFromYearMonthDay(y, m + Months, 1);
  // Month ends are matched before the day number is looked at: 28 February 2005 plus one month is
  // 31 March, not 28 March.
  if (Date == LastDayOfMonth(Date)) return LastDayOfMonth(target);
  int ty, tm, td;
  target.DecodeDate(ty, tm, td);
  // A day the target month lacks is cut to its last one: 30 January 2005 plus one month is 28
  // February.
  return TDateTime::EncodeDate(ty, tm, std::min(d, DaysOfMonth(ty, tm)));
}

int MonthsBetweenAligned(TDateTime FromDate, TDateTime ToDate) {
  int fy, fm, fd, ty, tm, td;
  FromDate.DecodeDate(fy, fm, fd);
  ToDate.DecodeDate(ty, tm, td);
  // Lets 31 January to 28 February 2005 count as one month although the day numbers differ. The
  // result is negative when ToDate lies in an earlier month, and 0 can also mean two dates in the
  // same month.
  const bool bothEnds = FromDate == LastDayOfMonth(FromDate) && ToDate == LastDayOfMonth(ToDate);
  if (fd != td && !bothEnds) return 0;
  return (ty * 12 + tm) - (fy * 12 + fm);
}

int DatePart(const QString& Part, TDateTime Date) {
  int y, m, d;
  Date.DecodeDate(y, m, d);
  const QString part = Part.toLower();
  if (part == QLatin1String("yy")) return y;
  if (part == QLatin1String("mm")) return m;
  if (part == QLatin1String("dd")) return d;
  if (part == QLatin1String("qq")) return (m - 1) / 3 + 1;
  return 0;
}

QString PeriodText(bool ByMonths, TDateTime DateBeg, TDateTime DateEnd) {
  const bool noBeg = NoDate(DateBeg);
  const bool noEnd = NoDate(DateEnd);
  if (noBeg && noEnd) return {};
  int y1, m1, d1, y2, m2, d2;
  DateBeg.DecodeDate(y1, m1, d1);
  DateEnd.DecodeDate(y2, m2, d2);
  if (noBeg) {
    if (ByMonths)
      return QStringLiteral("на ") + MonthNominativeLower(m2) + QStringLiteral(" ") + YearText(y2) + QStringLiteral(" г.");
    return QStringLiteral("на ") + DateToStrDmy(DateEnd);
  }
  if (noEnd) {
    if (ByMonths)
      return QStringLiteral("с ") + MonthNameGenitive(m1) + QStringLiteral(" ") + YearText(y1) + QStringLiteral(" г.");
    return QStringLiteral("с ") + DateToStrDmy(DateBeg);
  }
  if (!ByMonths) {
    if (DateBeg == DateEnd) return QStringLiteral("за ") + DateToStrDmy(DateBeg);
    // Only a period that is not made of whole months is worded by days. 01.01.2005 to 31.03.2005
    // falls through to the month wording below, while 05.01.2005 to 31.01.2005 returns here.
    if (d1 != 1 || d2 != DaysOfMonth(y2, m2))
      return QStringLiteral("с ") + DateToStrDmy(DateBeg) + QStringLiteral(" по ") + DateToStrDmy(DateEnd);
  }
  if (y1 == y2) {
    // Whole years come before the month forms, otherwise January to December would be spelled out
    // as a range of months.
    if (m1 == 1 && m2 == 12) return QStringLiteral("за ") + YearText(y1) + QStringLiteral(" г.");
    if (m1 == m2)
      return QStringLiteral("за ") + MonthNominativeLower(m1) + QStringLiteral(" ") + YearText(y1) + QStringLiteral(" г.");
    return QStringLiteral("с ") + MonthNameGenitive(m1) + QStringLiteral(" по ") + MonthNominativeLower(m2) +
           QStringLiteral(" ") + YearText(y1) + QStringLiteral(" г.");
  }
  if (m1 == 1 && m2 == 12)
    return QStringLiteral("с ") + YearText(y1) + QStringLiteral(" г. по ") + YearText(y2) + QStringLiteral(" г.");
  return QStringLiteral("с ") + MonthNameGenitive(m1) + QStringLiteral(" ") + YearText(y1) + QStringLiteral(" г. по ") +
         MonthNominativeLower(m2) + QStringLiteral(" ") + YearText(y2);
}

QString PeriodTextQuarters(bool ByMonths, bool QuarterOnly, TDateTime DateBeg, TDateTime DateEnd) {
  if (QuarterOnly) {
    TDateTime date;
    // The start date wins whenever it is set; the end date serves only when the start is empty.
    if (DateBeg.DayNumber() > 0) date = DateBeg;
    else if (DateEnd.DayNumber() > 0) date = DateEnd;
    else return {};
    return QuarterText(date.Month(), date.Year());
  }
  int y1, m1, d1, y2, m2, d2;
  DateBeg.DecodeDate(y1, m1, d1);
  DateEnd.DecodeDate(y2, m2, d2);
  // The special names need whole months within one year, even with ByMonths on. April to June
  // passes as m1 = 4, m2 = 6; a full year matches none of them and is worded by PeriodText.
  if (d1 == 1 && d2 == DaysOfMonth(y2, m2) && y1 == y2) {
    if ((m1 == 1 || m1 == 4 || m1 == 7 || m1 == 10) && m2 == m1 + 2) return QuarterText(m1, y1);
    if ((m1 == 1 || m1 == 7) && m2 == m1 + 5)
      return QStringLiteral("за ") + QString::fromLatin1(m1 == 1 ? "I" : "II") + QStringLiteral(" полугодие") +
             QStringLiteral(" ") + YearText(y1) + QStringLiteral(" г.");
    if (m1 == 1 && m2 == 9) return QStringLiteral("за 9 месяцев ") + YearText(y1) + QStringLiteral(" г.");
  }
  return PeriodText(ByMonths, DateBeg, DateEnd);
}
