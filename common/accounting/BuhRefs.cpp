#include "BuhRefs.h"

Currency TemplateLineSum(const QString& Sign, Currency Value, Currency Sum) {
  const QChar c = Sign.isEmpty() ? QChar() : Sign.at(0);
  if (c == QLatin1Char('*')) return Sum.Mul(Value, TRoundMode::HalfEven);
  if (c == QLatin1Char('/')) return Value.IsZero() ? Currency() : Sum.Div(Value, TRoundMode::HalfEven);
  // One rounding of the exact product.
  if (c == QLatin1Char('%'))
    return Currency::FromRaw(amb::DivRound(static_cast<__int128>(Sum.Raw()) * Value.Raw(), static_cast<__int128>(Currency::Scale) * 100,
                                           TRoundMode::HalfEven));
  return Sum;
}
