/*
 * Multiplies money by a float factor in 128-bit integers, dropping to double only when the product
 * overflows.
 */
#include "DecimalFactor.h"

#include <cmath>

__int128 DecimalOfTenPlaces(double Factor) {
  return static_cast<__int128>(std::roundl(static_cast<long double>(Factor) * 1e10L));
}

Currency MulByDecimal(Currency Amount, double Factor, int Digits, TRoundMode Mode) {
  const int digits = Digits < 0 ? 0 : (Digits > 4 ? 4 : Digits);
  __int128 unit = 1;  // one unit of the last kept digit, in raw money units
  for (int i = digits; i < 4; ++i) unit *= 10;
  constexpr __int128 kFactorScale = 10000000000LL;
  __int128 product = 0;
  if (__builtin_mul_overflow(static_cast<__int128>(Amount.Raw()), DecimalOfTenPlaces(Factor), &product))
    return Currency::FromDouble(Amount.ToDouble() * Factor, Mode).Round(digits, Mode);
  // For 10.00 × 0.152542 to 2 digits: 100000 * 1525420000 / 1e12 = 152.542, rounded to 153, times
  // 100 is raw 15300, or 1.53.
  return Currency::FromRaw(amb::DivRound(product, kFactorScale * unit, Mode) * static_cast<std::int64_t>(unit));
}
