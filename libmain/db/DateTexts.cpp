/*
 * Builds the Russian date phrases of printed forms, composes number formats and reads dates out of
 * sheet cells. The date functions test for the zero date first, then decode the date and join its
 * parts. The number formats have up to three sections, positive, negative and zero, which
 * FormatDecimalText interprets; MoneyTotalText applies its own format at once through FormatCurr.
 */
#include "DateTexts.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "StrUtils.h"

#include <QtCore/QStringList>

QString DayTwoDigits(int Day) {
  if (Day < 1 || Day > 31) return {};
  return QStringLiteral("%1").arg(Day, 2, 10, QLatin1Char('0'));
}

QString MonthNameGenitive(int Month) {
  static const char* const names[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                      "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  if (Month < 1 || Month > 12) return {};
  return QString::fromUtf8(names[Month - 1]);
}

QString DateTextLong(TDateTime Date) {
  if (Date.IsZero()) return {};
  int y, m, d;
  Date.DecodeDate(y, m, d);
  return DayTwoDigits(d) + QLatin1Char(' ') + MonthNameGenitive(m) + QLatin1Char(' ') + QString::number(y) +
         QStringLiteral("г.");
}

QString DateTextQuoted(TDateTime Date) {
  if (Date.IsZero()) return {};
  int y, m, d;
  Date.DecodeDate(y, m, d);
  return QStringLiteral("\"%1\" %2 %3г.").arg(DayTwoDigits(d), MonthNameGenitive(m), QString::number(y));
}

QString MonthYearText(TDateTime Date) {
  if (Date.IsZero()) return {};
  int y = 0, m = 0, d = 0;
  Date.DecodeDate(y, m, d);
  return MonthNameNominative(m).toLower() + QLatin1Char(' ') + QString::number(y);
}

QString DateTextGuillemets(TDateTime Date) {
  if (Date.IsZero()) {
    // The first two digits of the current year, so 2024 gives "20" and the last two are left to be
    // written by hand.
    const QString century = QString::number(TDateTime::Today().Year()).left(2);
    return QStringLiteral("«    »            ") + century + QStringLiteral("    г.");
  }
  int y, m, d;
  Date.DecodeDate(y, m, d);
  return QStringLiteral("« %1 » %2 %3 г.").arg(DayTwoDigits(d), MonthNameGenitive(m), QString::number(y));
}

QString DateTextQuotedOrBlank(const QString& YearText, TDateTime Date) {
  if (!Date.IsZero()) return DateTextQuoted(Date);
  // Each blank is padded to a width, 4 for the day and 16 for the month. YearText goes in last, so
  // a percent sign in it is not taken for a marker.
  return QStringLiteral("\"%1\" %2 %3г.")
      .arg(QStringLiteral(" "), 4)
      .arg(QStringLiteral(" "), 16)
      .arg(YearText);
}

QString MoneyDisplayFormat() {
  const TFormatSettings& fs = FormatSettings();
  QString f = QStringLiteral("#,##0");
  if (fs.CurrencyDecimals > 0) f += QLatin1Char('.') + QString(fs.CurrencyDecimals, QLatin1Char('0'));
  if (!fs.CurrencyString.trimmed().isEmpty()) f += fs.CurrencyString;
  // The empty second section makes negatives use the first one with a minus; the third prints a
  // blank for zero.
  return f + QStringLiteral(";; ");
}

QString MoneyTotalText(Currency Value) {
  const int decimals = FormatSettings().CurrencyDecimals;
  QString f = QStringLiteral("#,##0");
  if (decimals > 0) f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  return FormatCurr(f, Value);
}

QString QtyDisplayFormat() { return QStringLiteral("#,##0.###;; "); }

TDateTime ParseSheetDate(const QString& S, bool Required) {
  const QString t = S.trimmed();
  if (t.isEmpty()) {
    if (Required) throw EAmbError(QStringLiteral("Отсутствует дата"));
    return {};
  }
  const QStringList parts = t.split(QLatin1Char('.'));
  bool okD = false, okM = false, okY = false;
  int day = 0, month = 0, year = 0;
  if (parts.size() == 3) {
    day = parts[0].toInt(&okD);
    month = parts[1].toInt(&okM);
    year = parts[2].toInt(&okY);
    // The length of the text decides, not its value: "5.3.05" gives 2005, while "5.3.005" stays in
    // year 5.
    if (parts[2].size() <= 2) year += 2000;
  }
  TDateTime d;
  if (!okD || !okM || !okY || !TDateTime::TryEncodeDate(year, month, day, d)) throw EAmbError(QStringLiteral("Недопустимая дата: ") + S);
  return d;
}
