#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDateTime;

// The suite's own number and date format: Russian, fixed, never the user's locale.
struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char(',');
  QChar ThousandSeparator = QChar(0x00A0);
  QChar DateSeparator = QLatin1Char('.');
  QString CurrencyString = QStringLiteral("р.");
  int CurrencyDecimals = 2;
  QStringList LongMonthNames;   // 1..12 at 0..11; nominative after the session start
  QStringList ShortMonthNames;
  QStringList LongDayNames;     // Monday first
  QStringList ShortDayNames;
};

// The process-wide format; the session start may set the Russian nominative month names.
TFormatSettings& FormatSettings();

// General float text with at most 15 significant digits and the suite's decimal separator
// (the platform's FloatToStr); exponent form only beyond 15 integer digits.
QString FloatToStr(double value);
// The same text with "." as the decimal separator (state lines, SQL).
QString FloatToStrDotGeneral(double value);
// dd.mm.yyyy, and " h:mm:ss" when the time is not midnight; empty for the zero date.
QString DateTimeToStr(TDateTime value);
