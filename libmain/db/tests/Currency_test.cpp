/*
 * Pins the fixed-point arithmetic of Currency, whose raw 64-bit integer counts ten-thousandths:
 * 1234.5678 is 12345678. The tests parse text, round, calculate and write the value back, mostly
 * comparing raw integers or text so that the checks add no floating error of their own. Overflow,
 * a zero divisor and unreadable text must be reported instead of producing a number.
 */
#include "AmbError.h"
#include "Currency.h"
#include <gtest/gtest.h>

namespace {

struct RoundCase {
  const char* value;
  int digits;
  TRoundMode mode;
  const char* expected;
};

// The two half modes part only at exact halves: 2.345 gives 2.35 or 2.34. Rounding happens in one
// step, so 1249.9999 at -2 digits gives 1200 and does not pass through 1250 to 1300. A negative
// value that rounds to zero is written without a minus.
TEST(Currency, RoundsOnItsIntegerValueInTheNamedMode) {
  const RoundCase cases[] = {
      {"2.345", 2, TRoundMode::HalfAway, "2.35"},   {"-2.345", 2, TRoundMode::HalfAway, "-2.35"},
      {"2.345", 2, TRoundMode::HalfEven, "2.34"},   {"2.355", 2, TRoundMode::HalfEven, "2.36"},
      {"2.349", 2, TRoundMode::Truncate, "2.34"},   {"-2.349", 2, TRoundMode::Truncate, "-2.34"},
      {"1250", -2, TRoundMode::HalfAway, "1300"},   {"1249.9999", -2, TRoundMode::HalfAway, "1200"},
      {"0.5", 0, TRoundMode::HalfEven, "0"},        {"1.5", 0, TRoundMode::HalfEven, "2"},
      {"-0.0001", 2, TRoundMode::HalfAway, "0"},    {"922337203685477.5807", 0, TRoundMode::Truncate, "922337203685477"},
  };
  for (const auto& c : cases) {
    const Currency v = Currency::Parse(QString::fromLatin1(c.value));
    EXPECT_EQ(v.Round(c.digits, c.mode).ToString(), QString::fromLatin1(c.expected)) << c.value << " digits " << c.digits;
  }
}

TEST(Currency, ParsesExactlyAndRefusesWhatIsNoNumber) {
  EXPECT_EQ(Currency::Parse(QStringLiteral("1 234,5678")).Raw(), 12345678);
  // -0.00005 is half of the smallest unit, so the mode decides between -1 and 0.
  EXPECT_EQ(Currency::Parse(QStringLiteral("-0.00005"), TRoundMode::HalfAway).Raw(), -1);
  EXPECT_EQ(Currency::Parse(QStringLiteral("-0.00005"), TRoundMode::HalfEven).Raw(), 0);
  EXPECT_EQ(Currency::Parse(QStringLiteral("1e3")).Raw(), 10000000);
  // This is the largest value; one unit more, ending in 5808, is among the refused texts below.
  EXPECT_EQ(Currency::Parse(QStringLiteral("922337203685477.5807")).Raw(), INT64_MAX);
  Currency c;
  for (const char* bad : {"", "-", "1.2.3", "12a", "922337203685477.5808", "1e20", "--1"})
    EXPECT_FALSE(Currency::TryParse(QString::fromLatin1(bad), c)) << bad;
  EXPECT_THROW(Currency::Parse(QStringLiteral("x")), EConvertError);
}

TEST(Currency, ArithmeticReportsOverflowInsteadOfWrapping) {
  const Currency max = Currency::FromRaw(INT64_MAX);
  EXPECT_THROW(max + Currency::FromRaw(1), EOverflow);
  // The smallest int64 has no positive counterpart, so negating it overflows.
  EXPECT_THROW(-Currency::FromRaw(INT64_MIN), EOverflow);
  EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
  EXPECT_THROW(Currency::FromInt(1).Div(Currency(), TRoundMode::HalfAway), EZeroDivide);
  EXPECT_EQ(Currency::Parse(QStringLiteral("10")).Div(Currency::FromInt(3), TRoundMode::HalfAway).ToString(), QStringLiteral("3.3333"));
  // 1.25 x 0.0002 is 0.00025, or 2.5 units, which rounds away from zero to 3.
  EXPECT_EQ(Currency::Parse(QStringLiteral("1.25")).Mul(Currency::Parse(QStringLiteral("0.0002")), TRoundMode::HalfAway).Raw(), 3);
  EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).ToString(), QStringLiteral("0.3"));
  // The double 2.675 lies slightly below its decimal value; FromDouble first settles it at 2.6750,
  // so the half rounds up.
  EXPECT_EQ(Currency::FromDouble(2.675).Round(2, TRoundMode::HalfAway).ToString(2), QStringLiteral("2.68"));
}

TEST(Currency, WritesFixedDecimals) {
  EXPECT_EQ(Currency::Parse(QStringLiteral("1500")).ToString(2), QStringLiteral("1500.00"));
  EXPECT_EQ(Currency::Parse(QStringLiteral("1.2349")).ToString(2), QStringLiteral("1.23"));
  // Writing fewer decimals rounds halves away from zero too, so -1.005 becomes -1,01 and 2.5
  // becomes 3.
  EXPECT_EQ(Currency::Parse(QStringLiteral("-1.005")).ToString(2, QLatin1Char(',')), QStringLiteral("-1,01"));
  EXPECT_EQ(Currency::Parse(QStringLiteral("2.5")).ToString(0), QStringLiteral("3"));
  // Quantity keeps three decimals, so the fourth is rounded away while parsing.
  EXPECT_EQ(Quantity::Parse(QStringLiteral("1.0005")).ToString(), QStringLiteral("1.001"));
}

}  // namespace
