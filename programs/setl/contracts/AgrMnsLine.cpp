/*
 * Turns a guard line's time range and conventional units into hours and money, and names the range
 * choices and line states for display.
 */
#include "AgrMnsLine.h"

#include "DisplayFormats.h"

QStringList TimeRangeItems(double ObjMonthTime, double ObjDayMdl) {
  const auto N = [](double X) { return FormatFloat(QStringLiteral("#.##"), X); };
  return {QStringLiteral("Рабочие по объекту ") + N(ObjMonthTime),
          QStringLiteral("Не рабочие по объекту ") + N(ObjDayMdl * 24 - ObjMonthTime),
          QStringLiteral("Круглосуточно по объекту ") + N(ObjDayMdl * 24), QStringLiteral("Рабочие по виду охраны")};
}

// TimeFlg follows the order of TimeRangeItems, so the two change together. With 30 days and 200
// working hours, flag 1 gives 30 * 24 - 200 = 520.
double LineHours(int TimeFlg, double ObjMonthTime, double ObjDayMdl, double LineMonthTime) {
  switch (TimeFlg) {
    case 0: return ObjMonthTime;
    case 1: return ObjDayMdl * 24 - ObjMonthTime;
    case 2: return ObjDayMdl * 24;
    case 3: return LineMonthTime;
    default: return 0;
  }
}

void ComputeTimeSum(bool ClcAtSum, double H, Currency& TimeTrf, Currency& TimeSum) {
  // Zero hours leave before the division below, and the tariff keeps its value.
  if (H == 0) {
    TimeSum = Currency();
    return;
  }
  if (ClcAtSum) TimeTrf = Currency::FromDouble(TimeSum.ToDouble() / H);
  else TimeSum = Currency::FromDouble(TimeTrf.ToDouble() * H);
}

Currency UnitsSum(double PlnQnt, Currency PlnTrf) { return Currency::FromDouble(PlnQnt * PlnTrf.ToDouble()); }

QString LineStateName(int State) {
  static const char* const kNames[4] = {"предварит.", "на охране", "приостановл.", "расторгнут"};
  return State >= 0 && State < 4 ? QString::fromUtf8(kNames[State]) : QString();
}
