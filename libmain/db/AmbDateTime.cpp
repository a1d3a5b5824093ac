/*
 * Converts between calendar fields, Qt dates and the day count held in FValue. Encoding takes
 * QDate's Julian day less kDateTimeEpochJd, and Combine adds the time as a fraction. Reading
 * fields back goes through DecodeDateTime and its Split, so the date and time of one value share
 * the same rounding. DatePart, TimePart and DayNumber only truncate, so just before midnight they
 * can differ from the decoded fields.
 */
#include "AmbDateTime.h"
#include "AmbError.h"
#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 86400000;

// Whole days and milliseconds of the day, the milliseconds rounded with carry into the day.
void Split(double v, qint64& days, qint64& ms) {
  // trunc goes toward zero and fabs drops the sign, so -1.25 gives day -1 and 21600000 ms, which
  // is 06:00.
  double ip = std::trunc(v);
  double frac = std::fabs(v - ip);
  days = static_cast<qint64>(ip);
  ms = std::llround(frac * kMsPerDay);
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 0 ms.
  // Left alone it would decode as hour 24, which QTime rejects.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += v < 0 ? -1 : 1;
  }
}
}  // namespace

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& out) {
  // QDate itself accepts years beyond this range, so they are refused first; on failure out keeps
  // its old value.
  if (year < 1 || year > 9999) return false;
  QDate d(year, month, day);
  if (!d.isValid()) return false;
  out = TDateTime(static_cast<double>(d.toJulianDay() - kDateTimeEpochJd));
  return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r))
    throw EConvertError(QStringLiteral("Неверная дата: %1.%2.%3").arg(day).arg(month).arg(year));
  return r;
}

bool TDateTime::TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  // The bounds above keep the result below 1: 06:00 is 21600000 ms, hence 0.25.
  out = TDateTime(((hour * 3600.0 + min * 60.0 + sec) * 1000.0 + msec) / kMsPerDay);
  return true;
}

TDateTime TDateTime::EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, min, sec, msec, r))
    throw EConvertError(QStringLiteral("Неверное время: %1:%2:%3.%4").arg(hour).arg(min).arg(sec).arg(msec));
  return r;
}

TDateTime TDateTime::FromDate(const QDate& d) {
  if (!d.isValid()) return TDateTime();
  return TDateTime(static_cast<double>(d.toJulianDay() - kDateTimeEpochJd));
}

TDateTime TDateTime::FromDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return TDateTime();
  const QTime t = dt.time();
  TDateTime time;
  // The time of a valid QDateTime is within the bounds, so the result is not checked.
  TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
  return Combine(FromDate(dt.date()), time);
}

TDateTime TDateTime::Now() { return FromDateTime(QDateTime::currentDateTime()); }
TDateTime TDateTime::Today() { return FromDate(QDate::currentDate()); }

TDateTime TDateTime::Combine(TDateTime date, TDateTime time) {
  double d = std::trunc(date.FValue);
  double t = std::fabs(time.FValue - std::trunc(time.FValue));
  // The time widens the magnitude: day -1 with 0.25 gives -1.25. Plain addition would give -0.75,
  // which trunc reads as day 0.
  return TDateTime(d < 0 ? d - t : d + t);
}

TDateTime TDateTime::DatePart() const { return TDateTime(std::trunc(FValue)); }
TDateTime TDateTime::TimePart() const { return TDateTime(std::fabs(FValue - std::trunc(FValue))); }
int TDateTime::DayNumber() const { return static_cast<int>(std::trunc(FValue)); }

void TDateTime::DecodeDateTime(int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) const {
  qint64 days, ms;
  Split(FValue, days, ms);
  QDate d = QDate::fromJulianDay(days + kDateTimeEpochJd);
  year = d.year();
  month = d.month();
  day = d.day();
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

void TDateTime::DecodeDate(int& year, int& month, int& day) const {
  int h, n, s, z;
  DecodeDateTime(year, month, day, h, n, s, z);
}

void TDateTime::DecodeTime(int& hour, int& min, int& sec, int& msec) const {
  int y, m, d;
  DecodeDateTime(y, m, d, hour, min, sec, msec);
}

int TDateTime::Year() const { int y, m, d; DecodeDate(y, m, d); return y; }
int TDateTime::Month() const { int y, m, d; DecodeDate(y, m, d); return m; }
int TDateTime::Day() const { int y, m, d; DecodeDate(y, m, d); return d; }

int TDateTime::DayOfWeekMonday() const {
  int y, m, d;
  DecodeDate(y, m, d);
  // Day 0 was a Saturday, so a zero value answers 6.
  return QDate(y, m, d).dayOfWeek();
}

QDate TDateTime::ToDate() const {
  // Only exactly 0 means no date; 0.25 still gives 30.12.1899.
  if (IsZero()) return QDate();
  int y, m, d;
  DecodeDate(y, m, d);
  return QDate(y, m, d);
}

QTime TDateTime::ToTime() const {
  int h, n, s, z;
  DecodeTime(h, n, s, z);
  return QTime(h, n, s, z);
}

QDateTime TDateTime::ToDateTime() const {
  if (IsZero()) return QDateTime();
  int y, m, d, h, n, s, z;
  DecodeDateTime(y, m, d, h, n, s, z);
  return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}
