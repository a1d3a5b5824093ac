/*
 * Turns PostgreSQL cell text and program values into one storage form per field type, and that
 * form into the value a field answers with. PgTextToStorage and ToStorage are the two ways in:
 * both ask FieldClassOf for the family of the type and branch on it, the first through the typed
 * PgTextTo* readers, the second through the variant's own conversions. The readers answer
 * unreadable text with false, which PgTextToStorage turns into an EConvertError. Decimal fields
 * are held as normalised text whichever way they came, and CompareDecimalText relies on that
 * shape. StorageToValue is the way out and changes nothing but decimal texts.
 */
#include "FieldConvert.h"
#include "AmbError.h"
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace amb {

namespace {

// Does not return, so callers may use the value they tried to read right after the check.
[[noreturn]] void BadText(TFieldType type, const char* data, qsizetype size) {
  throw EConvertError(QStringLiteral("Значение '%1' не соответствует типу поля (%2)")
                          .arg(QString::fromUtf8(data, size))
                          .arg(static_cast<int>(type)));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads N digits at P as a number; false when one is no digit.
bool Digits(const char* p, int n, int& out) {
  // P must have at least N readable bytes: the callers check the length, not this loop.
  out = 0;
  for (int i = 0; i < n; ++i) {
    if (!IsDigit(p[i])) return false;
    out = out * 10 + (p[i] - '0');
  }
  return true;
}

// "HH:MM:SS[.ffffff]" at P (at most End); the time of day in microseconds. P moves past it.
bool ParseTime(const char*& p, const char* end, double& micros) {
  int h, m, s = 0;
  // HH:MM is the shortest form taken; seconds stay 0 when they are missing.
  if (end - p < 5 || !Digits(p, 2, h) || p[2] != ':' || !Digits(p + 3, 2, m)) return false;
  p += 5;
  if (end - p >= 3 && *p == ':') {
    if (!Digits(p + 1, 2, s)) return false;
    p += 3;
  }
  std::int64_t frac = 0;
  int fracDigits = 0;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && IsDigit(*p)) {
      // Digits past the sixth are read over, not rounded, so P still ends behind the whole
      // fraction.
      if (fracDigits < 6) {
        frac = frac * 10 + (*p - '0');
        ++fracDigits;
      }
      ++p;
    }
  }
  // Pads a short fraction to microseconds: ".25" arrives as 25 with two digits and becomes 250000.
  while (fracDigits < 6) {
    frac *= 10;
    ++fracDigits;
  }
  // 24:00:00 passes, as PostgreSQL has it as a time value, and comes out as one full day of
  // microseconds.
  if (h > 24 || m > 59 || s > 60) return false;
  micros = (h * 3600.0 + m * 60.0 + s) * 1000000.0 + static_cast<double>(frac);
  return true;
}

constexpr double kMicrosPerDay = 86400000000.0;

// Exact decimal text -> units of 10^-4, rounding further digits half away from zero.
bool DecimalToRaw(const char* p, const char* end, std::int64_t& raw) {
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  // 128 bits leave room for the scaling below before CheckedInt64 narrows the result.
  __int128 v = 0;
  // Counts the decimals seen; -1 means no point yet, which is how a second point is told from the
  // first. For "-12.34567" the digits give v = 123456, the 7 sets roundUp, and the result is
  // -123457, that is -12.3457.
  int frac = -1;
  bool any = false, roundUp = false;
  for (; p < end; ++p) {
    if (*p == '.') {
      if (frac >= 0) return false;
      frac = 0;
      continue;
    }
    if (!IsDigit(*p)) return false;
    any = true;
    if (frac >= 4) {
      // The fifth decimal alone decides: for half away from zero the digits behind it cannot
      // change the outcome. Counting on past 4 keeps them from being looked at.
      if (frac == 4 && *p >= '5') roundUp = true;
      ++frac;
      continue;
    }
    v = v * 10 + (*p - '0');
    // With v held to 2^100, the next digit and the later factor of up to 10^4 both stay well
    // inside 128 bits.
    if (v > (static_cast<__int128>(1) << 100)) return false;
    if (frac >= 0) ++frac;
  }
  if (!any) return false;
  for (int f = frac < 0 ? 0 : std::min(frac, 4); f < 4; ++f) v *= 10;
  // Rounding comes before the sign, so -0.00005 goes to -0.0001, away from zero.
  if (roundUp) v += 1;
  if (neg) v = -v;
  raw = CheckedInt64(v, "NUMERIC");
  return true;
}

// Fifteen significant digits hide the binary tail of a double, so 0.1 gives "0.1". QString::number
// may answer with an exponent, such as "1e+20", and NormalizeDecimalText writes it out in full
// digits.
QString DoubleToDecimalText(double d) {
  if (std::isnan(d)) return QStringLiteral("NaN");
  QString out;
  NormalizeDecimalText(QString::number(d, 'g', 15), out);
  return out;
}

}  // namespace

// ftMemo and ftFmtMemo count as String here although IsBlobFieldType claims them too; ftBytes and
// ftVarBytes are the reverse, Blob here but no blob field there. The two tests are not
// interchangeable.
TFieldClass FieldClassOf(TFieldType type) {
  switch (type) {
    case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftFmtMemo: case ftGuid:
      return TFieldClass::String;
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return TFieldClass::Integer;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
      return TFieldClass::Float;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      return TFieldClass::Date;
    case ftBoolean:
      return TFieldClass::Boolean;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob:
      return TFieldClass::Blob;
    default:
      return TFieldClass::Other;
  }
}

bool IsBlobFieldType(TFieldType type) {
  switch (type) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob: case ftOraClob:
      return true;
    default:
      return false;
  }
}

bool IsTrimmedTextType(TFieldType type) { return type == ftString || type == ftFixedChar; }

// The number must take up the whole text, so "42.00" and an empty text are refused, as is a value
// beyond 64 bits. A leading '+' is skipped by hand because from_chars does not take one.
bool PgTextToInt64(const char* data, qsizetype size, std::int64_t& out) {
  const char* end = data + size;
  if (size > 0 && *data == '+') ++data;
  auto r = std::from_chars(data, end, out);
  return r.ec == std::errc() && r.ptr == end && size > 0;
}

bool PgTextToDouble(const char* data, qsizetype size, double& out) {
  if (size <= 0) return false;
  // Short texts go through a stack copy: strtod wants a terminated string.
  char buf[64];
  std::string big;
  const char* s;
  // Strictly less than the buffer, so a text of up to 63 bytes still has room for the terminator.
  if (size < static_cast<qsizetype>(sizeof buf)) {
    std::memcpy(buf, data, static_cast<size_t>(size));
    buf[size] = 0;
    s = buf;
  } else {
    big.assign(data, static_cast<size_t>(size));
    s = big.c_str();
  }
  char* e = nullptr;
  out = std::strtod(s, &e);
  // Anything strtod did not consume makes the text invalid.
  return e == s + size;
}

bool PgTextToCurrency(const char* data, qsizetype size, Currency& out) {
  std::int64_t raw;
  if (!DecimalToRaw(data, data + size, raw)) return false;
  out = Currency::FromRaw(raw);
  return true;
}

// Tells the forms apart by punctuation: a ':' at index 2 means a bare time, which becomes a
// fraction of day zero; otherwise a yyyy-mm-dd date must lead. "2024-03-05 06:00:00+03" gives that
// date plus 0.25, with the offset not applied.
bool PgTextToDateTime(const char* data, qsizetype size, TDateTime& out) {
  const char* p = data;
  const char* end = data + size;
  // A bare time of day.
  if (size >= 5 && p[2] == ':') {
    double micros;
    if (!ParseTime(p, end, micros)) return false;
    out = TDateTime(micros / kMicrosPerDay);
    return true;
  }
  int y, m, d;
  // The length test must come first: the digit and separator checks read up to index 9 without
  // looking at the end.
  if (size < 10 || !Digits(p, 4, y) || p[4] != '-' || !Digits(p + 5, 2, m) || p[7] != '-' || !Digits(p + 8, 2, d))
    return false;
  TDateTime date;
  if (!TDateTime::TryEncodeDate(y, m, d, date)) return false;
  p += 10;
  if (p == end) {
    out = date;
    return true;
  }
  if (*p != ' ' && *p != 'T') return false;
  ++p;
  double micros;
  if (!ParseTime(p, end, micros)) return false;
  // A zone offset (timestamptz) is the session's own zone: the wall time stands.
  if (p < end && *p != '+' && *p != '-') return false;
  out = TDateTime::Combine(date, TDateTime(micros / kMicrosPerDay));
  return true;
}

// One-letter forms come first, as PostgreSQL itself sends t or f; words and then integers follow,
// where non-zero means true. Out is written only on success.
bool PgTextToBool(const char* data, qsizetype size, bool& out) {
  if (size == 1) {
    switch (data[0]) {
      case 't': case 'T': case '1': case 'y': case 'Y': out = true; return true;
      case 'f': case 'F': case '0': case 'n': case 'N': out = false; return true;
      default: break;
    }
  }
  const QByteArray t = QByteArray(data, size).toLower();
  if (t == "true" || t == "yes" || t == "on") { out = true; return true; }
  if (t == "false" || t == "no" || t == "off") { out = false; return true; }
  std::int64_t n;
  if (PgTextToInt64(data, size, n)) { out = n != 0; return true; }
  return false;
}

QByteArray PgTextToBytes(const char* data, qsizetype size) {
  // fromRawData wraps the hex digits without copying, which is enough because fromHex builds its
  // own array while Data is still there.
  if (size >= 2 && data[0] == '\\' && data[1] == 'x')
    return QByteArray::fromHex(QByteArray::fromRawData(data + 2, size - 2));
  return QByteArray(data, size);
}

QString PgUuidToGuid(const char* data, qsizetype size) {
  QString s = QString::fromLatin1(data, size).toUpper();
  // Text already in braces is left as it is, so converting twice does no harm.
  if (!s.startsWith(QLatin1Char('{'))) s = QLatin1Char('{') + s + QLatin1Char('}');
  return s;
}

QString PgTextToString(TFieldType type, const char* data, qsizetype size) {
  if (type == ftGuid) return PgUuidToGuid(data, size);
  // Blanks are cut from the bytes before decoding; in UTF-8 a 0x20 byte is never part of a longer
  // character.
  if (IsTrimmedTextType(type)) {
    while (size > 0 && data[size - 1] == ' ') --size;
  }
  return QString::fromUtf8(data, size);
}

Variant PgTextToStorage(TFieldType type, const char* data, qsizetype size) {
  switch (FieldClassOf(type)) {
    case TFieldClass::String:
      return Variant(PgTextToString(type, data, size));
    case TFieldClass::Integer: {
      std::int64_t n;
      // "42.00" fails as an integer, reads as 42.0 and equals its truncation, so 42 is stored;
      // "42.5" goes to BadText.
      if (!PgTextToInt64(data, size, n)) {
        // A NUMERIC(p,0) typed as an integer may arrive with a fraction of zeros.
        double d;
        if (!PgTextToDouble(data, size, d) || d != std::trunc(d)) BadText(type, data, size);
        n = static_cast<std::int64_t>(d);
      }
      // Large integers keep 64 bits. The other integer kinds are stored as int, so a value beyond
      // 32 bits raises EOverflow instead of being cut.
      if (type == ftLargeint) return Variant(n);
      if (n > INT32_MAX || n < INT32_MIN)
        throw EOverflow(QStringLiteral("Значение %1 вне диапазона целых").arg(n));
      return Variant(static_cast<int>(n));
    }
    case TFieldClass::Float: {
      if (type == ftCurrency) {
        Currency c;
        if (!PgTextToCurrency(data, size, c)) BadText(type, data, size);
        return Variant(c);
      }
      // Kept as text so that no digit is lost to a double.
      if (IsDecimalFieldType(type)) {
        QString t;
        if (!NormalizeDecimalText(QString::fromLatin1(data, size), t)) BadText(type, data, size);
        return Variant(t);
      }
      double d;
      if (!PgTextToDouble(data, size, d)) BadText(type, data, size);
      return Variant(d);
    }
    case TFieldClass::Date: {
      TDateTime t;
      if (!PgTextToDateTime(data, size, t)) BadText(type, data, size);
      return Variant(t);
    }
    case TFieldClass::Boolean: {
      bool b;
      if (!PgTextToBool(data, size, b)) BadText(type, data, size);
      return Variant(b);
    }
    case TFieldClass::Blob:
      return Variant(PgTextToBytes(data, size));
    case TFieldClass::Other:
      break;
  }
  return Variant(QString::fromUtf8(data, size));
}

Variant ToStorage(TFieldType type, const Variant& v) {
  // Empty and Null meet here as Null, before a conversion could turn them into a zero or an empty
  // text.
  if (v.IsEmptyOrNull()) return Variant::Null();
  switch (FieldClassOf(type)) {
    case TFieldClass::String:
      // Bytes given to a text field are taken as UTF-8, the encoding PgTextToString assumes too.
      if (v.IsByteArray()) return Variant(QString::fromUtf8(v.ToBytes()));
      return Variant(v.ToString());
    case TFieldClass::Integer:
      if (type == ftLargeint) return Variant(v.ToInt64());
      return Variant(v.ToInt());
    case TFieldClass::Float:
      if (type == ftCurrency) return Variant(v.ToCurrency());
      // Exact sources do not pass through double: currency and text are normalised as text,
      // integers are written from their digits. What is left goes through DoubleToDecimalText.
      if (IsDecimalFieldType(type)) {
        if (v.VarType() == varCurrency) {
          QString t;
          NormalizeDecimalText(v.ToCurrency().ToString(), t);
          return Variant(t);
        }
        if (v.IsIntegerType()) return Variant(QString::number(v.ToInt64()));
        if (v.IsStringType()) {
          QString t;
          if (!NormalizeDecimalText(v.ToString(), t))
            throw EConvertError(QStringLiteral("'%1' - неверное число").arg(v.ToString()));
          return Variant(t);
        }
        return Variant(DoubleToDecimalText(v.ToDouble()));
      }
      return Variant(v.ToDouble());
    case TFieldClass::Date:
      return Variant(v.ToDateTime());
    case TFieldClass::Boolean:
      return Variant(v.ToBool());
    case TFieldClass::Blob:
      if (v.IsByteArray()) return v;
      return Variant(v.ToString().toLatin1());
    case TFieldClass::Other:
      break;
  }
  return v;
}

// "12.5" answers as currency; "0.12345" has five decimals, so DecimalTextToCurrency declines and
// the answer is a double. A stored "NaN" also ends as a double, since it has no digits for the
// currency reader.
Variant StorageToValue(TFieldType type, const Variant& stored) {
  if (IsDecimalFieldType(type) && stored.IsStringType()) {
    Currency c;
    const QString t = stored.ToString();
    if (DecimalTextToCurrency(t, c)) return Variant(c);
    double d = 0;
    const QByteArray b = t.toLatin1();
    PgTextToDouble(b.constData(), b.size(), d);
    return Variant(d);
  }
  return stored;
}

// Works in steps: blanks out and comma to point, digits split around the point, an exponent
// expanded, then outer zeros cut. Out is left alone on failure.
bool NormalizeDecimalText(const QString& text, QString& out) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c == QLatin1Char(' ') || c == QChar(0xA0)) continue;
    s += c == QLatin1Char(',') ? QLatin1Char('.') : c;
  }
  if (s.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0) {
    out = QStringLiteral("NaN");
    return true;
  }
  int i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) neg = s[i++] == QLatin1Char('-');
  QString intPart, fracPart;
  bool seenDot = false, any = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('.')) {
      if (seenDot) return false;
      seenDot = true;
    } else if (c.isDigit() && c.unicode() < 128) {
      any = true;
      (seenDot ? fracPart : intPart) += c;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < s.size()) {
    // An exponent: shift the point.
    if (s[i] != QLatin1Char('e') && s[i] != QLatin1Char('E')) return false;
    bool ok = false;
    const int exp = s.mid(i + 1).toInt(&ok);
    // The bound on the exponent also bounds the zeros padded below.
    if (!ok || exp > 400 || exp < -400) return false;
    QString digits = intPart + fracPart;
    // Moves the point within the joined digits, padding zeros on the side that runs short.
    // "1.25e-3" has digits "125" and point 1 - 3 = -2, so they become "00125" with the point in
    // front, giving "0.00125". "1.5e3" becomes "1500".
    int point = static_cast<int>(intPart.size()) + exp;
    if (point < 0) {
      digits = QString(-point, QLatin1Char('0')) + digits;
      point = 0;
    }
    if (point > digits.size()) digits += QString(point - digits.size(), QLatin1Char('0'));
    intPart = digits.left(point);
    fracPart = digits.mid(point);
  }
  qsizetype lead = 0;
  while (lead < intPart.size() && intPart[lead] == QLatin1Char('0')) ++lead;
  intPart = intPart.mid(lead);
  qsizetype fracLen = fracPart.size();
  while (fracLen > 0 && fracPart[fracLen - 1] == QLatin1Char('0')) --fracLen;
  fracPart.truncate(fracLen);
  if (intPart.isEmpty()) intPart = QStringLiteral("0");
  out = intPart;
  if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
  // Zero loses its sign, so "-0.00" and "0" end up as the same text.
  if (neg && out != QLatin1String("0")) out.prepend(QLatin1Char('-'));
  return true;
}

int CompareDecimalText(const QString& a, const QString& b) {
  const bool aNan = a == QLatin1String("NaN"), bNan = b == QLatin1String("NaN");
  if (aNan || bNan) return aNan == bNan ? 0 : (aNan ? 1 : -1);
  const bool aNeg = a.startsWith(QLatin1Char('-')), bNeg = b.startsWith(QLatin1Char('-'));
  if (aNeg != bNeg) return aNeg ? -1 : 1;
  const QStringView x = QStringView(a).mid(aNeg ? 1 : 0), y = QStringView(b).mid(bNeg ? 1 : 0);
  const qsizetype xi = x.indexOf(QLatin1Char('.')), yi = y.indexOf(QLatin1Char('.'));
  const QStringView xInt = xi < 0 ? x : x.left(xi), yInt = yi < 0 ? y : y.left(yi);
  const QStringView xFrac = xi < 0 ? QStringView() : x.mid(xi + 1), yFrac = yi < 0 ? QStringView() : y.mid(yi + 1);
  int r;
  // Without leading zeros a longer integer part is the larger number, so digits are compared only
  // at equal length. For "-12.5" and "-9" the sizes 2 and 1 give 1, and the sign turned round at
  // the end makes it -1.
  if (xInt.size() != yInt.size()) {
    r = xInt.size() < yInt.size() ? -1 : 1;
  } else {
    r = xInt.compare(yInt);
    if (r == 0) r = xFrac.compare(yFrac);  // no trailing zeros: plain text order is value order
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  return aNeg ? -r : r;
}

bool DecimalTextToCurrency(const QString& text, Currency& out) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  // More than four decimals would be rounded by PgTextToCurrency, so they are refused here to keep
  // the result exact.
  if (dot >= 0 && text.size() - dot - 1 > 4) return false;
  const QByteArray b = text.toLatin1();
  // Too large a number is an ordinary "does not fit" here, which lets StorageToValue fall back to
  // double.
  try {
    return PgTextToCurrency(b.constData(), b.size(), out);
  } catch (const EOverflow&) {
    return false;
  }
}

QCollator DatabaseTextCollator(Qt::CaseSensitivity Case) {
  QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
  c.setCaseSensitivity(Case);
  return c;
}

}  // namespace amb
