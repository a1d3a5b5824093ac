/*
 * Builds, converts and compares tagged values. Each Variant pairs a tag (FType) with a stored
 * alternative (FData): the conversions mostly dispatch on the alternative, while the type tests
 * and much of operator== go by the tag, so the two must agree. Empty and Null share the empty
 * alternative and differ only in the tag. Text conversions meet in ParseFloatText, and impossible
 * ones end in CastError, which raises EConvertError.
 */
#include "AmbVariant.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include <cmath>

namespace {
// Merges several lambdas into one callable, so that std::visit picks the one for the stored
// alternative.
template <class... Ts> struct Overload : Ts... { using Ts::operator()...; };
template <class... Ts> Overload(Ts...) -> Overload<Ts...>;

// Being noreturn, it lets the visitor branches that only fail have a return type without returning
// a value. The tag is shown as four hex digits, 0100 for varString.
[[noreturn]] void CastError(TVarType from, const char* to) {
  throw EConvertError(QStringLiteral("Невозможно преобразовать вариант типа (%1) в тип (%2)")
                          .arg(from, 4, 16, QLatin1Char('0'))
                          .arg(QLatin1String(to)));
}

// Accepts comma or point as the decimal mark and drops no-break spaces used for grouping, so "1
// 234,5" written with such a space reads as 1234.5. Empty text and an ordinary blank inside the
// number raise. The type serves only the error message.
double ParseFloatText(const QString& s, TVarType type) {
  QString t = s.trimmed();
  t.remove(QChar(0x00A0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  double d = t.toDouble(&ok);
  if (!ok) CastError(type, "Double");
  return d;
}
}  // namespace

// Built as a 64-bit integer and then retagged, so v is kept whole and not narrowed to the tag's
// size.
Variant Variant::OfInt(std::int64_t v, TVarType type) {
  Variant r(v);
  r.FType = type;
  return r;
}

// The tag must not be varCurrency: operator== fetches a stored Currency for two values of that
// tag, and here a double is stored.
Variant Variant::OfFloat(double v, TVarType type) {
  Variant r(v);
  r.FType = type;
  return r;
}

Variant Variant::Array(std::vector<Variant> items) {
  Variant r;
  r.FType = TVarType(varArray | 0x000C);  // array of variants
  // The list is shared and const, so copies of the variant refer to one list that none of them can
  // change.
  r.FData = std::make_shared<const std::vector<Variant>>(std::move(items));
  return r;
}

bool Variant::IsIntegerType() const {
  switch (FType) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

bool Variant::IsFloatType() const { return FType == varSingle || FType == varDouble || FType == varCurrency; }
bool Variant::IsStringType() const { return FType == varString || FType == varOleStr; }

std::int64_t Variant::ToInt64() const {
  return std::visit(Overload{
      [](std::monostate) -> std::int64_t { return 0; },
      [](std::int64_t v) { return v; },
      [this](double v) -> std::int64_t {
        double r = std::nearbyint(v);  // banker's rounding, as the platform converted
        if (!std::isfinite(r) || std::fabs(r) >= 9.2e18) CastError(FType, "Int64");
        return static_cast<std::int64_t>(r);
      },
      [](Currency v) { return v.Round(0, TRoundMode::HalfEven).IntPart(); },
      [](TDateTime v) { return static_cast<std::int64_t>(std::nearbyint(v.Value())); },
      [this](const QString& v) -> std::int64_t {
        bool ok = false;
        // Whole numbers are tried first because a double holds only 53 bits: "9007199254740993"
        // would lose its last digit that way. Text such as "2,5" falls through to the double and
        // rounds half to even, giving 2.
        std::int64_t n = v.trimmed().toLongLong(&ok);
        if (ok) return n;
        double d = ParseFloatText(v, FType);
        if (std::fabs(d) >= 9.2e18) CastError(FType, "Int64");
        return static_cast<std::int64_t>(std::nearbyint(d));
      },
      [](bool v) -> std::int64_t { return v ? -1 : 0; },
      [this](const QByteArray&) -> std::int64_t { CastError(FType, "Int64"); },
      [this](const Items&) -> std::int64_t { CastError(FType, "Int64"); },
  }, FData);
}

int Variant::ToInt() const {
  std::int64_t v = ToInt64();
  // Catches values that fit 64 bits but not 32; failures inside ToInt64 pass through unchanged.
  if (v > INT32_MAX || v < INT32_MIN)
    throw EOverflow(QStringLiteral("Значение %1 вне диапазона целых").arg(v));
  return static_cast<int>(v);
}

double Variant::ToDouble() const {
  return std::visit(Overload{
      [](std::monostate) { return 0.0; },
      [](std::int64_t v) { return static_cast<double>(v); },
      [](double v) { return v; },
      [](Currency v) { return v.ToDouble(); },
      [](TDateTime v) { return v.Value(); },
      [this](const QString& v) { return ParseFloatText(v, FType); },
      [](bool v) { return v ? -1.0 : 0.0; },
      [this](const QByteArray&) -> double { CastError(FType, "Double"); },
      [this](const Items&) -> double { CastError(FType, "Double"); },
  }, FData);
}

Currency Variant::ToCurrency() const {
  return std::visit(Overload{
      [](std::monostate) { return Currency(); },
      [](std::int64_t v) { return Currency::FromInt(v); },
      [](double v) { return Currency::FromDouble(v, TRoundMode::HalfEven); },
      [](Currency v) { return v; },
      [](TDateTime v) { return Currency::FromDouble(v.Value(), TRoundMode::HalfEven); },
      [this](const QString& v) {
        Currency c;
        // Parsed straight to fixed point, so long amounts do not lose digits in a double.
        if (!Currency::TryParse(v, c, TRoundMode::HalfEven)) CastError(FType, "Currency");
        return c;
      },
      [](bool v) { return Currency::FromInt(v ? -1 : 0); },
      [this](const QByteArray&) -> Currency { CastError(FType, "Currency"); },
      [this](const Items&) -> Currency { CastError(FType, "Currency"); },
  }, FData);
}

TDateTime Variant::ToDateTime() const {
  if (const auto* s = std::get_if<QString>(&FData)) {
    const QString t = s->trimmed();
    // Blank text is the zero date here, whereas the numeric conversions raise for it.
    if (t.isEmpty()) return TDateTime();
    // The first format that fits the whole text wins: "01.02.2024 5:07" fails the first for lack
    // of seconds and matches the second.
    for (const char* fmt : {"dd.MM.yyyy H:mm:ss", "dd.MM.yyyy H:mm", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss.zzz",
                            "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
      QDateTime dt = QDateTime::fromString(t, QLatin1String(fmt));
      if (dt.isValid()) return TDateTime::FromDateTime(dt);
    }
    CastError(FType, "Date");
  }
  return TDateTime(ToDouble());
}

bool Variant::ToBool() const {
  if (const auto* s = std::get_if<QString>(&FData)) {
    const QString t = s->trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    // Other text must be a number: "2" is true, "0,0" is false, and empty text raises.
    return ParseFloatText(t, FType) != 0.0;
  }
  if (const auto* b = std::get_if<bool>(&FData)) return *b;
  return ToDouble() != 0.0;
}

// Money drops its trailing zeros (12.5000 is written as 12.5 with the suite's separator). Arrays
// of variants have no text form and raise.
QString Variant::ToString() const {
  return std::visit(Overload{
      [](std::monostate) { return QString(); },
      [](std::int64_t v) { return QString::number(v); },
      [](double v) { return FloatToStr(v); },
      [](Currency v) { return v.ToString(-1, FormatSettings().DecimalSeparator); },
      [](TDateTime v) { return DateTimeToStr(v); },
      [](const QString& v) { return v; },
      [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
      [](const QByteArray& v) { return QString::fromLatin1(v); },
      [this](const Items&) -> QString { CastError(FType, "String"); },
  }, FData);
}

QByteArray Variant::ToBytes() const {
  if (const auto* b = std::get_if<QByteArray>(&FData)) return *b;
  return {};
}

// An empty array and a value that is no array both give -1, so a loop from 0 to the high bound
// does nothing.
int Variant::ArrayHighBound() const {
  if (const auto* b = std::get_if<QByteArray>(&FData)) return static_cast<int>(b->size()) - 1;
  if (const auto* a = std::get_if<Items>(&FData)) return static_cast<int>((*a)->size()) - 1;
  return -1;
}

Variant Variant::ArrayItem(int index) const {
  // Also rejects values that are no arrays, since their high bound is -1; the std::get below
  // relies on that.
  if (index < 0 || index > ArrayHighBound())
    throw EAmbError(QStringLiteral("Индекс вариантного массива вне границ"));
  // The cast to unsigned char keeps bytes above 127 positive: 0xFF gives 255, not -1.
  if (const auto* b = std::get_if<QByteArray>(&FData))
    return OfInt(static_cast<unsigned char>(b->at(index)), varByte);
  return (*std::get<Items>(FData))[static_cast<size_t>(index)];
}

bool operator==(const Variant& a, const Variant& b) {
  // Must come first: the conversions turn Empty and Null into 0, which would make them equal to a
  // real zero.
  if (a.IsEmptyOrNull() || b.IsEmptyOrNull()) return a.FType == b.FType;
  if (a.IsArray() || b.IsArray()) {
    // The tags must be the same too, so a byte array never equals an array of variants with the
    // same numbers.
    if (a.FType != b.FType || a.ArrayHighBound() != b.ArrayHighBound()) return false;
    for (int i = 0; i <= a.ArrayHighBound(); ++i)
      if (!(a.ArrayItem(i) == b.ArrayItem(i))) return false;
    return true;
  }
  if (a.IsStringType() && b.IsStringType()) return std::get<QString>(a.FData) == std::get<QString>(b.FData);
  // Compared as integers, since neighbours above 2^53 can become the same double.
  if (a.IsIntegerType() && b.IsIntegerType()) return std::get<std::int64_t>(a.FData) == std::get<std::int64_t>(b.FData);
  if (a.FType == varCurrency && b.FType == varCurrency) return std::get<Currency>(a.FData) == std::get<Currency>(b.FData);
  if (a.FType == varBoolean && b.FType == varBoolean) return std::get<bool>(a.FData) == std::get<bool>(b.FData);
  try {
    // Mixed types meet as doubles: integer 2 equals double 2.0, and True equals -1. An EAmbError
    // from the conversion counts as unequal.
    return a.ToDouble() == b.ToDouble();
  } catch (const EAmbError&) {
    return false;
  }
}
