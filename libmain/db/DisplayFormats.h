#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include <QtCore/QString>

// Display formats of fields, in the platform's format language, always with the suite's own
// Russian settings (decimal ',', thousands non-breaking space).
//
// Numbers: up to three sections "positive;negative;zero"; '0' a digit always shown, '#' a
// digit shown when significant, the first '.' the decimal point, ',' anywhere switches
// thousands grouping on, "E+0"/"E-0" scientific, text in '...' or "..." literal, any other
// character literal. An empty negative section takes the positive one with a leading '-';
// an empty or missing zero section takes the positive one. The value is rounded half away from
// zero to the decimals the section shows.
QString FormatFloat(const QString& format, double value);
QString FormatCurr(const QString& format, Currency value);
// The same on an exact decimal text ("-12.345", '.' as point).
QString FormatDecimalText(const QString& format, const QString& decimalText);

// Dates: c, d, dd, ddd, dddd, ddddd, m, mm, mmm, mmmm (after h or hh: minutes), yy, yyyy, h, hh,
// n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, '/', ':' and quoted text, as the platform read them.
QString FormatDateTime(const QString& format, TDateTime value);
