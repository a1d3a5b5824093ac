#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include <QtCore/QString>

// Date texts of printed forms and the display formats of money and quantities. The zero date
// gives an empty text unless said otherwise.

QString DayTwoDigits(int Day);         // "01".."31"; empty outside
QString MonthNameGenitive(int Month);  // "января".."декабря"; empty outside 1..12
// 05 марта 2005г.
QString DateTextLong(TDateTime Date);
// "05" марта 2005г.
QString DateTextQuoted(TDateTime Date);
// « 05 » марта 2005 г.; the zero date gives a blank form with the century of today filled in.
QString DateTextGuillemets(TDateTime Date);
// As DateTextQuoted; the zero date gives a blank form with YearText in the year.
QString DateTextQuotedOrBlank(const QString& YearText, TDateTime Date);

// "март 2005"; empty for the zero date.
QString MonthYearText(TDateTime Date);

// "#,##0.00р.;; ": thousands, the currency decimals and symbol, zero shown blank.
QString MoneyDisplayFormat();
// A sum outside a grid (totals, titles, messages): the digits of the money display format
// without its symbol, zero shown "0,00".
QString MoneyTotalText(Currency Value);
// "#,##0.###;; "
QString QtyDisplayFormat();

// A date as a workbook cell holds it: "d.m.y", a year of one or two digits in this century;
// "" is 0 unless Required ("Отсутствует дата"); anything else raises "Недопустимая дата: " + S.
TDateTime ParseSheetDate(const QString& S, bool Required);
