#pragma once
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>
#include <compare>

// A moment as the suite counts it: days since 30.12.1899 with the time of day as the
// fraction; 0 means "no date". Before the epoch the day count is negative and the time still
// adds its fraction to the magnitude (-1.25 is 29.12.1899 06:00).
class TDateTime {
public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double value) : FValue(value) {}

  static TDateTime EncodeDate(int year, int month, int day);              // EConvertError when invalid
  static bool TryEncodeDate(int year, int month, int day, TDateTime& out);
  static TDateTime EncodeTime(int hour, int min, int sec, int msec);      // EConvertError when invalid
  static bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
  static TDateTime FromDate(const QDate& d);                             // 0 for an invalid date
  static TDateTime FromDateTime(const QDateTime& dt);                    // local wall time
  static TDateTime Now();
  static TDateTime Today();
  // Date part plus time part, by the platform's rule for negative dates.
  static TDateTime Combine(TDateTime date, TDateTime time);

  constexpr double Value() const { return FValue; }
  constexpr bool IsZero() const { return FValue == 0.0; }
  TDateTime DatePart() const;  // the day, midnight
  TDateTime TimePart() const;  // the time of day alone (0 <= x < 1)
  int DayNumber() const;       // whole days since the epoch (trunc)

  // Calendar fields; the time is rounded to the millisecond (23:59:59.9996 gives the next day).
  void DecodeDate(int& year, int& month, int& day) const;
  void DecodeTime(int& hour, int& min, int& sec, int& msec) const;
  void DecodeDateTime(int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) const;
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfWeekMonday() const;  // 1 = Monday .. 7 = Sunday

  QDate ToDate() const;          // invalid for 0
  QTime ToTime() const;
  QDateTime ToDateTime() const;  // invalid for 0

  TDateTime AddDays(double days) const { return TDateTime(FValue + days); }

  friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.FValue == b.FValue; }
  friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.FValue <=> b.FValue; }

private:
  double FValue = 0.0;
};

// 30.12.1899 as a Julian day: day 0 of TDateTime.
inline constexpr qint64 kDateTimeEpochJd = 2415019;
