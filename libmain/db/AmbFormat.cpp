/*
 * Turns numbers and dates into text. FloatToStrDotGeneral does the number work with a point, and
 * FloatToStr then puts in the separator from FormatSettings, one shared object that callers may
 * change. DateTimeToStr writes fixed separators and does not consult those settings.
 */
#include "AmbFormat.h"
#include "AmbDateTime.h"
#include <cmath>

TFormatSettings& FormatSettings() {
  // Built once, on the first call; later calls return the same object, so a changed
  // DecimalSeparator shows in every following FloatToStr.
  static TFormatSettings settings = [] {
    TFormatSettings s;
    s.LongMonthNames = {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                        QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
                        QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
    s.ShortMonthNames = {QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"),
                         QStringLiteral("апр"), QStringLiteral("май"), QStringLiteral("июн"),
                         QStringLiteral("июл"), QStringLiteral("авг"), QStringLiteral("сен"),
                         QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};
    // Monday comes first, in step with DayOfWeekMonday, where 1 is Monday.
    s.LongDayNames = {QStringLiteral("понедельник"), QStringLiteral("вторник"), QStringLiteral("среда"),
                      QStringLiteral("четверг"), QStringLiteral("пятница"), QStringLiteral("суббота"),
                      QStringLiteral("воскресенье")};
    s.ShortDayNames = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
                       QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
    return s;
  }();
  return settings;
}

QString FloatToStrDotGeneral(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  QString s = QString::number(value, 'g', 15);
  if (s.contains(QLatin1Char('e'))) {
    // Fixed notation down to 1e-5 and up to 15 integer digits, as the platform wrote floats.
    double a = std::fabs(value);
    if (a >= 1e-5 && a < 1e15) {
      // The decimals are chosen to keep 15 significant digits: 0.00001234 arrives as 1.234e-05,
      // its log10 floors to -5, so 19 decimals are written and the zeros trimmed back to
      // 0.00001234.
      s = QString::number(value, 'f', 15 - static_cast<int>(std::floor(std::log10(a))) - 1);
      if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
      }
    } else {
      // Outside that range the exponent stays: 1e-7 gives 1E-07 and 1e15 gives 1E+15.
      s = s.toUpper();
    }
  }
  return s;
}

QString FloatToStr(double value) {
  QString s = FloatToStrDotGeneral(value);
  s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
  return s;
}

QString DateTimeToStr(TDateTime value) {
  if (value.IsZero()) return {};
  int y, m, d, h, n, sec, ms;
  value.DecodeDateTime(y, m, d, h, n, sec, ms);
  QString s = QStringLiteral("%1.%2.%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
  // Midnight shows the date alone. Milliseconds are dropped and the hour is not padded: 1.25 gives
  // 31.12.1899 6:00:00.
  if (h || n || sec)
    s += QStringLiteral(" %1:%2:%3").arg(h).arg(n, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
  return s;
}
