#pragma once
#include "Currency.h"

// Money times a factor kept as a float (a quantity, a rate, a coefficient), computed exactly:
// the factor is taken as the decimal of ten places nearest to it, so that a typed 0.152542 or 18
// counts as typed and not as its binary neighbour, and the result is rounded once.

// The factor as an integer count of 1e-10.
__int128 DecimalOfTenPlaces(double Factor);
// Amount × Factor rounded to Digits decimals (0..4) in Mode.
Currency MulByDecimal(Currency Amount, double Factor, int Digits, TRoundMode Mode);
