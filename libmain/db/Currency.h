#pragma once
#include <QtCore/QString>
#include <cstdint>
#include <compare>

// How a value is brought to fewer decimals. Every call that rounds names its mode.
enum class TRoundMode {
  HalfAway,  // half away from zero (the suite's default, and NUMERIC's own)
  HalfEven,  // half to the even neighbour (banker's rounding)
  Truncate,  // toward zero
};

namespace amb {
// Rounds Value / Divisor to an integer in the given mode. Divisor > 0.
std::int64_t DivRound(__int128 value, __int128 divisor, TRoundMode mode);
// Throws EOverflow unless Value fits in 64 bits.
std::int64_t CheckedInt64(__int128 value, const char* what);
std::int64_t Pow10(int n);
}  // namespace amb

// An exact decimal with Decimals fraction digits kept as a 64-bit integer count of units.
// Arithmetic that leaves the range raises EOverflow; nothing goes through a double unless asked.
template <int Decimals>
class TFixed {
  static_assert(Decimals >= 0 && Decimals <= 9);

public:
  static constexpr std::int64_t Scale = [] {
    std::int64_t s = 1;
    for (int i = 0; i < Decimals; ++i) s *= 10;
    return s;
  }();

  constexpr TFixed() = default;
  static constexpr TFixed FromRaw(std::int64_t raw) { TFixed f; f.FRaw = raw; return f; }
  static TFixed FromInt(std::int64_t units) {
    return FromRaw(amb::CheckedInt64(static_cast<__int128>(units) * Scale, "TFixed::FromInt"));
  }
  // The nearest value in the given mode; NaN or a value out of range raises EOverflow.
  static TFixed FromDouble(double x, TRoundMode mode = TRoundMode::HalfAway);
  // Exact decimal text: optional sign, digits, one '.' or ',' and digits; blanks and
  // thousands separators (blank, non-breaking space) are skipped. More decimals than the type
  // holds are rounded in the given mode. Returns false for anything else.
  static bool TryParse(const QString& text, TFixed& out, TRoundMode mode = TRoundMode::HalfAway);
  // As TryParse; raises EConvertError on bad text.
  static TFixed Parse(const QString& text, TRoundMode mode = TRoundMode::HalfAway);

  constexpr std::int64_t Raw() const { return FRaw; }
  double ToDouble() const { return static_cast<double>(FRaw) / static_cast<double>(Scale); }
  // Whole units, truncated toward zero.
  constexpr std::int64_t IntPart() const { return FRaw / Scale; }
  // Fraction units (sign of the value), 0..Scale-1 in magnitude.
  constexpr std::int64_t FracPart() const { return FRaw % Scale; }
  constexpr bool IsZero() const { return FRaw == 0; }

  // Rounded to Digits fraction digits (0..Decimals); Digits below 0 round to tens, hundreds, ...
  TFixed Round(int digits, TRoundMode mode) const;
  TFixed Abs() const { return FRaw < 0 ? -*this : *this; }

  // Plain decimal text with exactly Digits fraction digits, rounded half away from zero
  // (Digits < 0: all of them, trailing zeros dropped, no trailing point).
  QString ToString(int digits = -1, QChar decimalSep = QLatin1Char('.')) const;

  TFixed operator-() const { return FromRaw(amb::CheckedInt64(-static_cast<__int128>(FRaw), "TFixed::neg")); }
  TFixed operator+(TFixed o) const { return FromRaw(amb::CheckedInt64(static_cast<__int128>(FRaw) + o.FRaw, "TFixed::+")); }
  TFixed operator-(TFixed o) const { return FromRaw(amb::CheckedInt64(static_cast<__int128>(FRaw) - o.FRaw, "TFixed::-")); }
  TFixed& operator+=(TFixed o) { return *this = *this + o; }
  TFixed& operator-=(TFixed o) { return *this = *this - o; }
  TFixed operator*(std::int64_t n) const { return FromRaw(amb::CheckedInt64(static_cast<__int128>(FRaw) * n, "TFixed::*")); }
  // Product of two fixed values, rounded back to Decimals in the given mode.
  TFixed Mul(TFixed o, TRoundMode mode) const {
    return FromRaw(amb::DivRound(static_cast<__int128>(FRaw) * o.FRaw, Scale, mode));
  }
  // Quotient rounded to Decimals in the given mode; a zero divisor raises EZeroDivide.
  TFixed Div(TFixed o, TRoundMode mode) const;
  TFixed Div(std::int64_t n, TRoundMode mode) const;

  friend constexpr bool operator==(TFixed a, TFixed b) { return a.FRaw == b.FRaw; }
  friend constexpr auto operator<=>(TFixed a, TFixed b) { return a.FRaw <=> b.FRaw; }

private:
  std::int64_t FRaw = 0;
};

// Money: the platform's currency type, 4 decimals, exact to and from NUMERIC(19,4).
using Currency = TFixed<4>;
// Stock quantities: 3 decimals.
using Quantity = TFixed<3>;

extern template class TFixed<4>;
extern template class TFixed<3>;
