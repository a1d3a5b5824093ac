// Money times a float factor, rounded once as a decimal product would be.
#include "DecimalFactor.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalFactor, ProductsRoundOnceAsDecimals) {
  const struct {
    const char* Amount;
    double Factor;
    int Digits;
    TRoundMode Mode;
    const char* Expected;
  } cases[] = {
      {"118000.00", 0.152542, 4, TRoundMode::HalfEven, "17999.956"},
      {"2.01", 0.5, 2, TRoundMode::HalfAway, "1.01"},      // 1.005 is 1.00499… as a double
      {"0.01", 0.495, 2, TRoundMode::HalfAway, "0"},       // 0.00495: rounding first to 4 places gave 0.01
      {"1.005", 3, 4, TRoundMode::HalfAway, "3.015"},
      {"100.00", -0.18, 2, TRoundMode::HalfAway, "-18"},
      {"123.45", 0, 2, TRoundMode::HalfAway, "0"},
      {"0.0003", 0.5, 4, TRoundMode::HalfEven, "0.0002"},  // 0.00015 to even
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulByDecimal(Currency::Parse(QString::fromLatin1(c.Amount)), c.Factor, c.Digits, c.Mode),
              Currency::Parse(QString::fromLatin1(c.Expected)))
        << c.Amount << " x " << c.Factor;
}

}  // namespace
