/*
 * Pins the exact Russian texts for dates and the display formats for money and quantities,
 * including what a zero date, a day or month out of range, and a zero total produce.
 */
#include "DateTexts.h"
#include <gtest/gtest.h>

namespace {

TEST(DateTexts, DayAndMonth) {
  EXPECT_EQ(DayTwoDigits(1), QStringLiteral("01"));
  EXPECT_EQ(DayTwoDigits(31), QStringLiteral("31"));
  // Numbers just outside the range, on either side, give an empty text instead of an exception.
  EXPECT_EQ(DayTwoDigits(0), QString());
  EXPECT_EQ(DayTwoDigits(32), QString());
  EXPECT_EQ(MonthNameGenitive(1), QStringLiteral("января"));
  EXPECT_EQ(MonthNameGenitive(5), QStringLiteral("мая"));
  EXPECT_EQ(MonthNameGenitive(12), QStringLiteral("декабря"));
  EXPECT_EQ(MonthNameGenitive(0), QString());
  EXPECT_EQ(MonthNameGenitive(13), QString());
}

TEST(DateTexts, DocumentDates) {
  // The time of day is set to show that it leaves no trace in the texts.
  const TDateTime d = TDateTime::Combine(TDateTime::EncodeDate(2005, 3, 5), TDateTime::EncodeTime(15, 30, 0, 0));
  EXPECT_EQ(DateTextLong(d), QStringLiteral("05 марта 2005г."));
  EXPECT_EQ(DateTextQuoted(d), QStringLiteral("\"05\" марта 2005г."));
  EXPECT_EQ(DateTextGuillemets(d), QStringLiteral("« 05 » марта 2005 г."));
  EXPECT_EQ(DateTextQuotedOrBlank(QStringLiteral("20__"), d), QStringLiteral("\"05\" марта 2005г."));

  const TDateTime zero;
  EXPECT_EQ(DateTextLong(zero), QString());
  EXPECT_EQ(DateTextQuoted(zero), QString());
  // The blank form takes its century from today's date, so the expected text is computed and does
  // not expire.
  const QString century = QString::number(QDate::currentDate().year()).left(2);
  EXPECT_EQ(DateTextGuillemets(zero), QStringLiteral("«") + QString(4, u' ') + QStringLiteral("»") + QString(12, u' ') +
                                          century + QString(4, u' ') + QStringLiteral("г."));
  // Without a date the given year text is printed; with one, as "20__" above shows, it is ignored.
  EXPECT_EQ(DateTextQuotedOrBlank(QStringLiteral("2005"), zero),
            QStringLiteral("\"") + QString(4, u' ') + QStringLiteral("\" ") + QString(16, u' ') + QStringLiteral(" 2005г."));
}

TEST(DateTexts, DisplayFormats) {
  EXPECT_EQ(MoneyDisplayFormat(), QStringLiteral("#,##0.00р.;; "));
  EXPECT_EQ(QtyDisplayFormat(), QStringLiteral("#,##0.###;; "));
  // A total reads as the list's column beside it, without the symbol.
  EXPECT_EQ(MoneyTotalText(Currency::Parse(QStringLiteral("1234567.505"))), QString::fromUtf8("1\u00A0234\u00A0567,51"));
  EXPECT_EQ(MoneyTotalText(Currency::Parse(QStringLiteral("-9500.5"))), QString::fromUtf8("-9\u00A0500,50"));
  // A zero total is written out, although the display formats above show a space for zero.
  EXPECT_EQ(MoneyTotalText(Currency()), QStringLiteral("0,00"));
}

}  // namespace
