/*
 * Implements fixed-point decimals held as a 64-bit integer scaled by a power of ten. Parsing,
 * rounding and division work in 128 bits and meet in amb::DivRound, which applies the rounding
 * mode and checks that the result fits 64 bits. Doubles enter through their decimal text, so
 * FromDouble and Parse share the rules of TryParse.
 */
#include "Currency.h"
#include "AmbError.h"
#include <cmath>

namespace amb {

// n must not exceed 18, as 10^19 no longer fits 64 bits.
std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::int64_t CheckedInt64(__int128 value, const char* what) {
  if (value > INT64_MAX || value < INT64_MIN)
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(QLatin1String(what)));
  return static_cast<std::int64_t>(value);
}

std::int64_t DivRound(__int128 value, __int128 divisor, TRoundMode mode) {
  if (divisor == 0) throw EZeroDivide(QStringLiteral("Деление на ноль"));
  // Makes the divisor positive, so that below only the sign of value matters.
  if (divisor < 0) { value = -value; divisor = -divisor; }
  __int128 q = value / divisor;  // truncated toward zero
  __int128 r = value % divisor;  // sign of value
  if (r != 0 && mode != TRoundMode::Truncate) {
    __int128 twice = (r < 0 ? -r : r) * 2;
    // Doubling the remainder finds the half without fractions. 25 / 10 has q 2 and twice 10, a
    // tie: HalfEven keeps 2, HalfAway gives 3. 35 / 10 gives 4 in both modes.
    bool up = twice > divisor || (twice == divisor && (mode == TRoundMode::HalfAway || (q % 2 != 0)));
    if (up) q += value < 0 ? -1 : 1;
  }
  return CheckedInt64(q, "round");
}

}  // namespace amb

template <int D>
TFixed<D> TFixed<D>::FromDouble(double x, TRoundMode mode) {
  if (!std::isfinite(x) || std::fabs(x) * Scale >= 9.2e18)
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(x));
  // The shortest decimal text of the double gives what the user sees (2.675 stays 2.675).
  TFixed f;
  // Fifteen significant digits drop the binary noise: 0.1 + 0.2 is read as 0.3.
  if (!TryParse(QString::number(x, 'g', 15), f, mode))
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(x));
  return f;
}

template <int D>
bool TFixed<D>::TryParse(const QString& text, TFixed& out, TRoundMode mode) {
  bool neg = false, seenDigit = false, seenSep = false, seenExp = false, signAllowed = true;
  __int128 mant = 0;
  int fracDigits = 0;
  int expSign = 1, exp = 0, sigDigits = 0;
  for (QChar ch : text) {
    char16_t c = ch.unicode();
    // Blanks are skipped before an exponent, so grouped text such as "1 234,50" is accepted.
    if (!seenExp && (c == u' ' || c == 0xA0 || c == u'\t')) continue;
    if (seenExp) {
      if ((c == u'+' || c == u'-') && signAllowed) { expSign = c == u'-' ? -1 : 1; signAllowed = false; continue; }
      if (c >= u'0' && c <= u'9') { signAllowed = false; exp = exp * 10 + (c - u'0'); if (exp > 400) return false; continue; }
      return false;
    }
    if ((c == u'+' || c == u'-') && signAllowed) { neg = c == u'-'; signAllowed = false; continue; }
    signAllowed = false;
    if (c >= u'0' && c <= u'9') {
      seenDigit = true;
      if (mant == 0 && c == u'0' && !seenSep) continue;
      if (sigDigits >= 36) {  // beyond any range: only the magnitude matters
        if (!seenSep) { ++exp; }
        continue;
      }
      mant = mant * 10 + (c - u'0');
      ++sigDigits;
      if (seenSep) ++fracDigits;
      continue;
    }
    if ((c == u'.' || c == u',') && !seenSep) { seenSep = true; continue; }
    if ((c == u'e' || c == u'E') && seenDigit) { seenExp = true; signAllowed = true; continue; }
    return false;
  }
  if (!seenDigit) return false;
  // value = mant * 10^(exp*expSign - fracDigits); wanted raw = value * 10^D
  int shift = D - fracDigits + expSign * exp;
  __int128 raw;
  try {
    // With D = 4, "12,345" gives mant 12345 and shift 1, raw 123450. With D = 3, "1.2345" gives
    // shift -1, and 12345 / 10 rounds half to even to 1234, that is 1.234.
    if (shift >= 0) {
      if (mant != 0 && shift > 38) return false;
      raw = mant;
      for (int i = 0; i < shift; ++i) {
        raw *= 10;
        // Checked after each step, so raw stops growing long before 128 bits overflow.
        if (raw > INT64_MAX) return false;
      }
      if (raw > INT64_MAX) return false;
    } else {
      // The mantissa has at most 36 digits, so dropping more than 38 leaves zero; 10^38 is also
      // the largest power that fits div.
      if (-shift > 38) raw = 0;
      else {
        __int128 div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        raw = amb::DivRound(mant, div, mode);
      }
    }
  } catch (const EOverflow&) {
    return false;
  }
  if (raw > INT64_MAX) return false;
  // The sign is applied after rounding, so both signs round alike. out is written only on success.
  out = FromRaw(static_cast<std::int64_t>(neg ? -raw : raw));
  return true;
}

template <int D>
TFixed<D> TFixed<D>::Parse(const QString& text, TRoundMode mode) {
  TFixed f;
  if (!TryParse(text, f, mode))
    throw EConvertError(QStringLiteral("'%1' не является числом").arg(text));
  return f;
}

template <int D>
TFixed<D> TFixed<D>::Round(int digits, TRoundMode mode) const {
  if (digits >= D) return *this;
  int drop = D - digits;
  // Pow10 cannot represent a larger unit. Negative digits round to tens and beyond.
  if (drop > 18) return TFixed();
  std::int64_t unit = amb::Pow10(drop);
  // For D = 4, 12.3456 to 2 digits is 123456 / 100, rounded to 1235 and scaled back to 123500.
  // Scaling back can exceed 64 bits, hence the second check.
  return FromRaw(amb::CheckedInt64(static_cast<__int128>(amb::DivRound(FRaw, unit, mode)) * unit, "round"));
}

template <int D>
QString TFixed<D>::ToString(int digits, QChar decimalSep) const {
  // Rounds first, then cuts the surplus zeros: "12.3500" loses two characters for 2 digits. For 0
  // digits the separator goes as well.
  if (digits >= 0 && digits < D) {
    QString s = Round(digits, TRoundMode::HalfAway).ToString(D, decimalSep);
    s.chop(D - digits + (digits == 0 ? 1 : 0));
    return s;
  }
  // Widened so that the lowest 64-bit value can be negated.
  __int128 v = FRaw;
  bool neg = v < 0;
  if (neg) v = -v;
  std::int64_t ip = static_cast<std::int64_t>(v / Scale);
  std::int64_t fp = static_cast<std::int64_t>(v % Scale);
  QString frac = D > 0 ? QString::number(fp).rightJustified(D, QLatin1Char('0')) : QString();
  if (digits < 0) {
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  } else {
    frac = frac.leftJustified(digits, QLatin1Char('0'));
  }
  QString s = QString::number(ip);
  if (!frac.isEmpty()) s += decimalSep + frac;
  if (neg && (ip != 0 || fp != 0)) s.prepend(QLatin1Char('-'));
  return s;
}

template <int D>
TFixed<D> TFixed<D>::Div(TFixed o, TRoundMode mode) const {
  // Dividing raw values cancels the scale, so it is multiplied in first: for D = 4, 1 / 3 is 10000
  // * 10000 / 30000 = 3333, that is 0.3333.
  return FromRaw(amb::DivRound(static_cast<__int128>(FRaw) * Scale, o.FRaw, mode));
}

template <int D>
TFixed<D> TFixed<D>::Div(std::int64_t n, TRoundMode mode) const {
  return FromRaw(amb::DivRound(FRaw, n, mode));
}

// The template bodies live in this source file, so a further scale needs its own instantiation
// here to link.
template class TFixed<4>;
template class TFixed<3>;
