/*
 * Checks calendar arithmetic and the Russian wording of periods, mostly through tables of inputs
 * and expected results that a loop feeds to one function. The functions are called with plain
 * values and the tests share no state, so they can run in any order and a new case is usually one
 * more row. Two conventions run through the tables: a zero TDateTime means no date, and a time of
 * day can change the outcome, because a last day of the month with a time is not treated as the
 * month's end.
 */
#include "DateUtils.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n) {
  return TDateTime::Combine(D(y, m, d), TDateTime::EncodeTime(h, n, 0, 0));
}
// Text for failure messages. The time is printed too, since two values with the same date but
// different times are unequal and would otherwise look alike.
std::string Dmy(TDateTime d) { return d.ToDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")).toStdString(); }

}  // namespace

TEST(DateUtils, MonthAndYearBounds) {
  struct Row {
    const char* Name;
    TDateTime Got;
    TDateTime Want;
  };
  // DateFromYearMonthDay accepts parts out of range and rolls them over. Month 14 of 2005 is two
  // months into 2006, month 0 is December 2004 and month -1 November 2004. Day 30 of a 28-day
  // February is two days past its end, 2 March, and day 0 is the last day of the month before.
  // LastDayOfMonth passes a zero date through as zero.
  const Row rows[] = {
      {"first of month", FirstDayOfMonth(DT(2005, 3, 17, 10, 30)), D(2005, 3, 1)},
      {"last of leap February, time dropped", LastDayOfMonth(DT(2004, 2, 15, 10, 30)), D(2004, 2, 29)},
      {"last of common February", LastDayOfMonth(D(2005, 2, 1)), D(2005, 2, 28)},
      {"last of month of no date", LastDayOfMonth(TDateTime()), TDateTime()},
      {"first of year", FirstDayOfYear(DT(2005, 7, 4, 8, 0)), D(2005, 1, 1)},
      {"last of year", LastDayOfYear(D(2005, 7, 4)), D(2005, 12, 31)},
      {"previous month", FirstDayOfPrevMonth(D(2005, 3, 31)), D(2005, 2, 1)},
      {"previous month of January", FirstDayOfPrevMonth(D(2005, 1, 15)), D(2004, 12, 1)},
      {"plain", DateFromYearMonthDay(2005, 3, 15), D(2005, 3, 15)},
      {"month 14", DateFromYearMonthDay(2005, 14, 1), D(2006, 2, 1)},
      {"month 0", DateFromYearMonthDay(2005, 0, 1), D(2004, 12, 1)},
      {"negative month", DateFromYearMonthDay(2005, -1, 10), D(2004, 11, 10)},
      {"day past the end", DateFromYearMonthDay(2005, 2, 30), D(2005, 3, 2)},
      {"day 0", DateFromYearMonthDay(2004, 3, 0), D(2004, 2, 29)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.Got, r.Want) << r.Name << ": " << Dmy(r.Got);
}

TEST(DateUtils, DaysOfMonth) {
  struct Row {
    int Year, Month, Days;
  };
  // A century year is a leap year if it divides by 400, hence 28 days in February 1900 and 29 in
  // 2000. Months 0 and 13 give 0 days; they do not roll into the next year as in
  // DateFromYearMonthDay.
  const Row rows[] = {{2005, 1, 31}, {2005, 2, 28}, {2004, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
                      {2005, 4, 30}, {2005, 12, 31}, {2005, 0, 0}, {2005, 13, 0}};
  for (const Row& r : rows) EXPECT_EQ(DaysOfMonth(r.Year, r.Month), r.Days) << r.Year << "-" << r.Month;
}

TEST(DateUtils, IncMonthKeepMonthEnd) {
  struct Row {
    const char* Name;
    int Months;
    TDateTime From;
    TDateTime Want;
  };
  // A last day of the month at midnight goes to the last day of the target month, so 28.02.2005
  // plus 1 is 31.03.2005. Other days keep their number, cut to the length of the target: 30
  // January becomes 28 February. A shift of 0 returns the date with its time, while other shifts
  // drop the time. That is why 30 April gives 31 May, but 30 April at 09:00 gives 30 May.
  const Row rows[] = {
      {"31 Jan + 1", 1, D(2005, 1, 31), D(2005, 2, 28)},
      {"31 Jan + 1 leap", 1, D(2004, 1, 31), D(2004, 2, 29)},
      {"30 Jan + 1", 1, D(2005, 1, 30), D(2005, 2, 28)},
      {"28 Feb is the month end", 1, D(2005, 2, 28), D(2005, 3, 31)},
      {"15 Jan - 2", -2, D(2005, 1, 15), D(2004, 11, 15)},
      {"29 Feb 2004 + 12", 12, D(2004, 2, 29), D(2005, 2, 28)},
      {"31 Mar - 1", -1, D(2005, 3, 31), D(2005, 2, 28)},
      {"30 Apr + 1 keeps the end", 1, D(2005, 4, 30), D(2005, 5, 31)},
      {"30 Mar + 1 keeps the day", 1, D(2005, 3, 30), D(2005, 4, 30)},
      {"zero keeps the time", 0, DT(2005, 1, 31, 10, 30), DT(2005, 1, 31, 10, 30)},
      {"time dropped", 1, DT(2005, 1, 15, 10, 30), D(2005, 2, 15)},
      // With a time the last day is not "the month's end", yet the day still does not fit.
      {"time on the last day", 1, DT(2005, 3, 31, 10, 30), D(2005, 4, 30)},
      {"time on 30 April", 1, DT(2005, 4, 30, 9, 0), D(2005, 5, 30)},
  };
  for (const Row& r : rows) {
    const TDateTime got = IncMonthKeepMonthEnd(r.Months, r.From);
    EXPECT_EQ(got, r.Want) << r.Name << ": " << Dmy(got);
  }
}

TEST(DateUtils, MonthsBetweenAligned) {
  struct Row {
    const char* Name;
    TDateTime From, To;
    int Want;
  };
  // Months are counted if both dates have the same day number or both are month ends; otherwise
  // the result is 0. So 0 does not tell equal dates from unaligned ones. The count is signed and
  // crosses years: November 2004 to January 2006 is 2 * 12 + (1 - 11) = 14.
  const Row rows[] = {
      {"both month ends", D(2005, 1, 31), D(2005, 2, 28), 1},
      {"days differ", D(2005, 1, 15), D(2005, 2, 16), 0},
      {"backwards", D(2005, 3, 15), D(2005, 1, 15), -2},
      {"over a year", D(2004, 11, 1), D(2006, 1, 1), 14},
      {"same date", D(2005, 5, 5), D(2005, 5, 5), 0},
      {"one end only", D(2005, 1, 31), D(2005, 3, 30), 0},
      {"end with a time", DT(2005, 1, 31, 10, 0), D(2005, 2, 28), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(MonthsBetweenAligned(r.From, r.To), r.Want) << r.Name;
}

TEST(DateUtils, DatePart) {
  struct Row {
    const char* Part;
    int Want;
  };
  const TDateTime date = D(2005, 11, 7);
  // Part codes are matched without regard to case, and an unknown one such as hh or yyyy gives 0
  // instead of an error. The quarter of November is 4.
  const Row rows[] = {{"yy", 2005}, {"MM", 11}, {"Dd", 7}, {"QQ", 4}, {"qq", 4}, {"hh", 0}, {"", 0}, {"yyyy", 0}};
  for (const Row& r : rows) EXPECT_EQ(DatePart(QString::fromLatin1(r.Part), date), r.Want) << r.Part;
  // The two sides of a quarter's border: 31 March still belongs to the first, 1 April to the
  // second.
  EXPECT_EQ(DatePart(QStringLiteral("qq"), D(2005, 3, 31)), 1);
  EXPECT_EQ(DatePart(QStringLiteral("qq"), D(2005, 4, 1)), 2);
}

TEST(DateUtils, PeriodText) {
  struct Row {
    bool ByMonths;
    TDateTime Beg, End;
    const char* Want;
  };
  // A default TDateTime is zero and stands for an open side of the period.
  const TDateTime none;
  // Without ByMonths, month or year names are used when the period runs from a first day to a last
  // day; 1 to 30 January falls short by a day and is written with full dates. ByMonths ignores the
  // days, so 5 January to 10 March reads as January to March. 30.12.1899 is day zero of TDateTime,
  // so a start holding just 12:00 counts as no start.
  const Row rows[] = {
      {false, none, none, ""},
      {true, none, none, ""},
      {false, D(2005, 1, 1), D(2005, 12, 31), "за 2005 г."},
      {false, D(2005, 1, 1), D(2005, 1, 31), "за январь 2005 г."},
      {false, D(2005, 1, 1), D(2005, 3, 31), "с января по март 2005 г."},
      {false, D(2004, 11, 1), D(2005, 2, 28), "с ноября 2004 г. по февраль 2005"},
      {false, D(2004, 1, 1), D(2005, 12, 31), "с 2004 г. по 2005 г."},
      {false, D(2005, 1, 5), D(2005, 1, 31), "с 05.01.2005 по 31.01.2005"},
      {false, D(2005, 1, 1), D(2005, 1, 30), "с 01.01.2005 по 30.01.2005"},
      {false, D(2005, 3, 10), D(2005, 3, 10), "за 10.03.2005"},
      // The same day at two times is a span of days, not one day.
      {false, D(2005, 3, 10), DT(2005, 3, 10, 12, 0), "с 10.03.2005 по 10.03.2005"},
      {false, none, D(2005, 3, 10), "на 10.03.2005"},
      {false, D(2005, 3, 10), none, "с 10.03.2005"},
      {false, DT(1899, 12, 30, 12, 0), D(2005, 3, 10), "на 10.03.2005"},
      {true, D(2005, 1, 5), D(2005, 3, 10), "с января по март 2005 г."},
      {true, none, D(2005, 3, 10), "на март 2005 г."},
      {true, D(2005, 3, 10), none, "с марта 2005 г."},
      {true, D(2005, 3, 10), D(2005, 3, 10), "за март 2005 г."},
      {true, D(2005, 1, 20), D(2005, 12, 2), "за 2005 г."},
      {true, D(2004, 12, 20), D(2005, 1, 2), "с декабря 2004 г. по январь 2005"},
      // A start after the end is taken as it is.
      {false, D(2005, 5, 1), D(2005, 2, 28), "с мая по февраль 2005 г."},
  };
  // toStdString yields UTF-8, so the Cyrillic literals in the table must be compiled as UTF-8 to
  // match.
  for (const Row& r : rows)
    EXPECT_EQ(PeriodText(r.ByMonths, r.Beg, r.End).toStdString(), r.Want)
        << (r.ByMonths ? "by months " : "") << Dmy(r.Beg) << " - " << Dmy(r.End);
}

TEST(DateUtils, PeriodTextQuarters) {
  struct Row {
    bool ByMonths, QuarterOnly;
    TDateTime Beg, End;
    const char* Want;
  };
  const TDateTime none;
  // A quarter, half-year or nine months is named if the span is exact and begins where such a
  // period begins: February to April is three full months, yet it is written by months. ByMonths
  // does not round a start on 2 January into a quarter. QuarterOnly takes the quarter of the
  // start, or of the end if there is no start, so 5 February to 5 August gives the first quarter.
  const Row rows[] = {
      {false, false, D(2005, 1, 1), D(2005, 3, 31), "за I квартал 2005 г."},
      {false, false, D(2005, 4, 1), D(2005, 6, 30), "за II квартал 2005 г."},
      {false, false, D(2005, 10, 1), D(2005, 12, 31), "за IV квартал 2005 г."},
      {false, false, D(2005, 1, 1), D(2005, 6, 30), "за I полугодие 2005 г."},
      {false, false, D(2005, 7, 1), D(2005, 12, 31), "за II полугодие 2005 г."},
      {false, false, D(2005, 1, 1), D(2005, 9, 30), "за 9 месяцев 2005 г."},
      {false, false, D(2005, 1, 1), D(2005, 12, 31), "за 2005 г."},
      {false, false, D(2005, 2, 1), D(2005, 4, 30), "с февраля по апрель 2005 г."},
      {false, false, D(2005, 1, 1), D(2006, 3, 31), "с января 2005 г. по март 2006"},
      {false, false, D(2005, 1, 2), D(2005, 3, 31), "с 02.01.2005 по 31.03.2005"},
      {true, false, D(2005, 1, 2), D(2005, 3, 31), "с января по март 2005 г."},
      {false, true, none, D(2005, 8, 5), "за III квартал 2005 г."},
      {false, true, D(2005, 2, 5), D(2005, 8, 5), "за I квартал 2005 г."},
      {false, true, D(2004, 12, 5), none, "за IV квартал 2004 г."},
      {false, true, none, none, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(PeriodTextQuarters(r.ByMonths, r.QuarterOnly, r.Beg, r.End).toStdString(), r.Want)
        << (r.QuarterOnly ? "quarter only " : "") << Dmy(r.Beg) << " - " << Dmy(r.End);
}
