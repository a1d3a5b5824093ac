/*
 * Converts packed times to text, back again and to hours, and turns a week's hours into week and
 * month totals or month hours into a week figure. The two totals functions share one working-day
 * count and one rounding step, so both paths give comparable figures. The last two functions write
 * the starting values of a new record through its named fields.
 */
#include "WorkRegime.h"

#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "Prompter.h"

#include <algorithm>

int PackTime(int Hours, int Minutes) { return Hours * 256 + Minutes; }

QString TimeText(int Packed) {
  return QString::asprintf("%.2d:%.2d", Packed / 256, Packed % 256);
}

// Each part reports for itself, so text with two bad parts shows the message twice.
static int TimePart(const QString& Text, int Cap) {
  bool Ok = false;
  const int N = Text.trimmed().toInt(&Ok);
  if (!Ok) {
    ShowMessage(QStringLiteral("Неверное число."));
    return 0;
  }
  return std::clamp(N, 0, Cap);
}

int ParseTimeText(const QString& Text) {
  // Padding keeps both cuts at fixed positions for short text; "09:30" gives 9 * 256 + 30 = 2334.
  const QString T = Text.leftJustified(5, QLatin1Char(' '));
  return PackTime(TimePart(T.mid(0, 2), 23), TimePart(T.mid(3, 2), 59));
}

double DayHours(int Begin, int End) {
  const int B = (Begin / 256) * 60 + Begin % 256;
  const int E = (End / 256) * 60 + End % 256;
  // 18:00 to 09:00 gives (1440 - 540) / 60 = 15 hours, and equal times give 24.
  return E > B ? (E - B) / 60.0 : (1440 - (B - E)) / 60.0;
}

double RoundHours(double X) {
  return FormatFloat(QStringLiteral("0.00"), X).replace(FormatSettings().DecimalSeparator, QLatin1Char('.')).toDouble();
}

double WorkDaysOfMonth(double DayMdl, double HldMdl, bool HolidaysWork) {
  return HolidaysWork ? DayMdl : DayMdl - HldMdl;
}

TRegimeTotals TotalsBySchedule(const std::array<double, 7>& Q, double DayMdl, double HldMdl, bool HolidaysWork) {
  const double W = WorkDaysOfMonth(DayMdl, HldMdl, HolidaysWork);
  double Week = 0;
  double Month = 0;
  for (double q : Q) {
    Week += q;
    Month += q * W / 7;
  }
  return {RoundHours(Week), RoundHours(Month)};
}

TRegimeTotals TotalsByMonth(double MonthTime, double DayMdl, double HldMdl, bool HolidaysWork) {
  const double W = WorkDaysOfMonth(DayMdl, HldMdl, HolidaysWork);
  // With 28 working days, 180 month hours give 180 / 4 = 45; zero working days would otherwise
  // divide by zero.
  const double Week = W != 0 ? MonthTime / (W / 7) : 0;
  return {RoundHours(Week), RoundHours(MonthTime)};
}

double OffHoursOfWeek(double WeekTime) { return 168 - WeekTime; }
double OffHoursOfMonth(double DayMdl, double MonthTime) { return DayMdl * 24 - MonthTime; }

void SetNewLineDayModel(TFldsRec& Rec, double DayInMonth, double HolInMonth) {
  Rec.FieldByName(QStringLiteral("daymdl"))->SetAsFloat(DayInMonth);
  Rec.FieldByName(QStringLiteral("hldmdl"))->SetAsFloat(HolInMonth);
}

void SetNewRegimeDefaults(TFldsRec& Rec, double DayInMonth, double HolInMonth) {
  SetNewLineDayModel(Rec, DayInMonth, HolInMonth);
  for (int d = 1; d <= 7; ++d) {
    const bool Working = d <= 5;
    Rec.FieldByName(QStringLiteral("b%1").arg(d))->SetAsInteger(Working ? PackTime(9, 0) : 0);
    Rec.FieldByName(QStringLiteral("e%1").arg(d))->SetAsInteger(Working ? PackTime(18, 0) : 0);
    Rec.FieldByName(QStringLiteral("q%1").arg(d))->SetAsFloat(Working ? 9 : 0);
  }
  Rec.FieldByName(QStringLiteral("WeekTime"))->SetAsFloat(45);
  Rec.FieldByName(QStringLiteral("MonthTime"))->SetAsFloat(DayInMonth / 7 * 45);
}
