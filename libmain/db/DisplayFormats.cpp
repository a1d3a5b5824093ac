/*
 * Formats numbers and dates by picture strings. A number arrives as decimal text: FormatFloat and
 * FormatCurr produce it, and FormatDecimalText chooses the section for its sign or for zero and
 * hands it to Apply. Apply first has Scan count the places of the section, rounds the digits to
 * fit, then walks the section again and writes the result. Scan and Apply must read a section by
 * the same rules, or the digits prepared would not match the places written. FormatDateTime is a
 * separate scanner; both sides take separators from FormatSettings.
 */
#include "DisplayFormats.h"
#include "AmbFormat.h"
#include "FieldConvert.h"
#include <cmath>

namespace {

// The sections of a number format, split at ';' outside quotes.
QStringList Sections(const QString& format) {
  QStringList out;
  QString cur;
  QChar quote;
  for (QChar c : format) {
    // A null quote means outside quotes. The marks stay in the section because Scan and Apply look
    // for them again.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      cur += c;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      cur += c;
    } else if (c == QLatin1Char(';')) {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last section is added even when empty, so the list has at least one entry and callers may
  // take the first unchecked.
  out << cur;
  return out;
}

// Digits of an unsigned decimal ("123.45") rounded half away from zero to Decimals places.
void RoundDigits(QString& intPart, QString& fracPart, int decimals) {
  // Nothing to round, only zeros to add: "5" with two decimals becomes "50".
  if (fracPart.size() <= decimals) {
    fracPart = fracPart.leftJustified(decimals, QLatin1Char('0'));
    return;
  }
  // The first dropped digit alone decides, as this is half away from zero on an unsigned number.
  const bool up = fracPart.at(decimals) >= QLatin1Char('5');
  QString digits = intPart + fracPart.left(decimals);
  // The carry runs leftwards through nines. For 9.96 to one place, "99" turns into "00" and gets a
  // 1 in front, which gives 10.0.
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[i] == QLatin1Char('9')) {
        digits[i] = QLatin1Char('0');
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) digits.prepend(QLatin1Char('1'));
  }
  // Split from the right, because the carry may have made the whole part one digit longer.
  intPart = digits.left(digits.size() - decimals);
  fracPart = digits.right(decimals);
}

// What Scan learns about one section: how many digits must or may be shown, and which switches are
// on.
struct TSectionInfo {
  int IntZeros = 0;      // '0' before the point
  int FracZeros = 0;     // '0' after the point
  int FracDigits = 0;    // '0' and '#' after the point
  bool Thousands = false;
  bool Scientific = false;
  bool HasDigits = false;
};

bool IsDigitPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// "# ##0.00": a blank between digit places of the whole part groups thousands, as ',' does.
bool IsGroupingBlank(const QString& section, int i) {
  const QChar c = section[i];
  if (c != QLatin1Char(' ') && c != QChar(0x00A0)) return false;
  if (i == 0 || i + 1 >= section.size()) return false;
  if (!IsDigitPlaceholder(section[i - 1]) || !IsDigitPlaceholder(section[i + 1])) return false;
  // After the point a blank is literal text, so only the whole part can be grouped this way.
  return !section.left(i).contains(QLatin1Char('.'));
}

TSectionInfo Scan(const QString& section) {
  TSectionInfo info;
  bool afterPoint = false;
  QChar quote;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      info.HasDigits = true;
      if (afterPoint) {
        ++info.FracDigits;
        // This is the place of the last '0', not a count of zeros: "0.#0" gives 2, so both digits
        // are kept.
        if (c == QLatin1Char('0')) info.FracZeros = info.FracDigits;
      } else if (c == QLatin1Char('0')) {
        ++info.IntZeros;
      }
    } else if (c == QLatin1Char('.')) {
      afterPoint = true;
    } else if (c == QLatin1Char(',') || IsGroupingBlank(section, i)) {
      info.Thousands = true;
    } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
               (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
      info.Scientific = true;
      // The zeros after the exponent sign set the exponent's width and must not be counted as
      // digit places.
      break;
    }
  }
  return info;
}

// Lays an unsigned decimal (digits, point '.') out into one section.
QString Apply(const QString& section, const QString& absDecimal, bool minus) {
  const TFormatSettings& fs = FormatSettings();
  const TSectionInfo info = Scan(section);
  // A section without digit places is printed as it stands; this is how the third section of
  // "#,##0;; " shows zero as a blank.
  if (!info.HasDigits && !info.Scientific) return (minus ? QStringLiteral("-") : QString()) + section;

  QString intPart = absDecimal.section(QLatin1Char('.'), 0, 0);
  QString fracPart = absDecimal.contains(QLatin1Char('.')) ? absDecimal.section(QLatin1Char('.'), 1) : QString();
  int exponent = 0;
  if (info.Scientific) {
    // Normalise to one digit before the point, shifting the exponent.
    QString all = intPart + fracPart;
    int lead = 0;
    while (lead < all.size() && all[lead] == QLatin1Char('0')) ++lead;
    if (lead == all.size()) {
      intPart = QStringLiteral("0");
      fracPart.clear();
    } else {
      // 123.45 becomes 1.2345 with exponent 3 - 0 - 1 = 2. For 0.0012 the digits are 00012 with
      // three leading zeros, so the exponent is 1 - 3 - 1 = -3.
      exponent = static_cast<int>(intPart.size()) - lead - 1;
      intPart = all.mid(lead, 1);
      fracPart = all.mid(lead + 1);
    }
  }
  // Must come before the zeros are trimmed, since rounding can create new trailing zeros.
  RoundDigits(intPart, fracPart, info.FracDigits);
  // Rounding may have carried into a second digit: 9.99 under "0.0E+0" becomes 10.0 and is shifted
  // back to 1.0 with the exponent raised by one.
  if (info.Scientific && intPart.size() > 1) {
    fracPart = intPart.mid(1) + fracPart;
    fracPart.chop(intPart.size() - 1);
    intPart = intPart.left(1);
    exponent += 1;
  }
  // Leading zeros beyond what the format asks for go; optional fraction digits lose trailing zeros.
  while (intPart.size() > 1 && intPart[0] == QLatin1Char('0')) intPart.remove(0, 1);
  // With no '0' before the point the whole part vanishes, so 0.5 under "#.##" starts with the
  // separator.
  if (intPart == QLatin1String("0") && info.IntZeros == 0) intPart.clear();
  // Short numbers are filled up to the zeros asked for: 7 under "000" gives 007.
  if (intPart.size() < info.IntZeros) intPart = QString(info.IntZeros - intPart.size(), QLatin1Char('0')) + intPart;
  while (fracPart.size() > info.FracZeros && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);

  QString groupedInt = intPart;
  if (info.Thousands) {
    groupedInt.clear();
    for (int i = 0; i < intPart.size(); ++i) {
      // The separator goes where the digits still to come are a multiple of three: 1234567 is
      // split before its second and fifth digits.
      if (i > 0 && (intPart.size() - i) % 3 == 0) groupedInt += fs.ThousandSeparator;
      groupedInt += intPart[i];
    }
  }

  QString out;
  // The minus stands before the whole section, including any literal text at its start.
  if (minus) out += QLatin1Char('-');
  bool intWritten = false, pointWritten = false;
  int fracIndex = 0;
  QChar quote;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else out += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (!pointWritten) {
        // The first digit place writes the entire whole part and later ones add nothing, so a
        // number wider than its format is not cut. Literal text between the places follows the
        // number: 1234 under "00-00" gives "1234-".
        if (!intWritten) {
          out += groupedInt;
          intWritten = true;
        }
      } else {
        // Places beyond the trimmed fraction write nothing, which is how '#' drops trailing zeros.
        if (fracIndex < fracPart.size()) out += fracPart[fracIndex];
        ++fracIndex;
      }
    } else if (c == QLatin1Char('.')) {
      if (!pointWritten) {
        // A format such as ".00" has no digit place before the point, so the whole part is written
        // here.
        if (!intWritten) {
          out += groupedInt;
          intWritten = true;
        }
        // No fraction, no separator: 3 under "0.##" is just 3.
        if (!fracPart.isEmpty()) out += fs.DecimalSeparator;
        pointWritten = true;
      }
    } else if (c == QLatin1Char(',') || IsGroupingBlank(section, i)) {
      // grouping switch, never literal
    } else if (info.Scientific && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
               (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
      // "E+" shows the sign of either direction, "E-" only a minus. The zeros give the least
      // width, so exponent 2 under "E+00" prints as E+02.
      const bool plus = section[i + 1] == QLatin1Char('+');
      int zeros = 0;
      int j = i + 2;
      while (j < section.size() && section[j] == QLatin1Char('0')) {
        ++zeros;
        ++j;
      }
      out += c;
      if (exponent < 0) out += QLatin1Char('-');
      else if (plus) out += QLatin1Char('+');
      out += QString::number(std::abs(exponent)).rightJustified(std::min(zeros, 4), QLatin1Char('0'));
      // The loop adds one more, so this lands on the character after the last zero.
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsZeroDecimal(const QString& d) {
  for (QChar c : d)
    if (c != QLatin1Char('0') && c != QLatin1Char('.')) return false;
  return true;
}

}  // namespace

// Expects an optional '-' and plain digits with '.' as the point. The value is rounded here only
// to choose a section; Apply gets the unrounded digits and rounds them itself.
QString FormatDecimalText(const QString& format, const QString& decimalText) {
  const bool minus = decimalText.startsWith(QLatin1Char('-'));
  const QString abs = minus ? decimalText.mid(1) : decimalText;
  if (format.isEmpty()) {
    QString s = decimalText;
    s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return s;
  }
  const QStringList sections = Sections(format);
  const QString& positive = sections[0];
  // The zero test looks at the value as the positive section rounds it.
  QString intPart = abs.section(QLatin1Char('.'), 0, 0);
  QString fracPart = abs.contains(QLatin1Char('.')) ? abs.section(QLatin1Char('.'), 1) : QString();
  // A negative number is tested at the precision of its own section when there is one. Under
  // "0.00;-0.000" the value -0.004 is not zero, while under "0.00" alone it is.
  const TSectionInfo info = Scan(minus && sections.size() > 1 && !sections[1].isEmpty() ? sections[1] : positive);
  // Scientific notation is not rounded first, as a small number like 0.0001 would be mistaken for
  // zero.
  if (!info.Scientific) RoundDigits(intPart, fracPart, info.FracDigits);
  const bool zero = IsZeroDecimal(intPart + fracPart);
  if (zero && sections.size() > 2 && !sections[2].isEmpty()) return Apply(sections[2], abs, false);
  // Passing false keeps a negative that rounds to zero from showing as "-0,00".
  if (zero) return Apply(positive, abs, false);
  if (minus) {
    // A negative section supplies its own sign or brackets, so no minus is added.
    if (sections.size() > 1 && !sections[1].isEmpty()) return Apply(sections[1], abs, false);
    return Apply(positive, abs, true);
  }
  return Apply(positive, abs, false);
}

QString FormatFloat(const QString& format, double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  QString text;
  // Fifteen significant digits hide the binary noise: 0.1 + 0.2 is formatted as 0.3.
  amb::NormalizeDecimalText(QString::number(value, 'g', 15), text);
  if (format.isEmpty()) return FloatToStr(value);
  return FormatDecimalText(format, text);
}

// Goes from money to text without passing through double, so large sums keep all their digits.
QString FormatCurr(const QString& format, Currency value) {
  QString text;
  amb::NormalizeDecimalText(value.ToString(), text);
  return FormatDecimalText(format, text);
}

QString FormatDateTime(const QString& format, TDateTime value) {
  const TFormatSettings& fs = FormatSettings();
  int y, mo, d, h, mi, s, ms;
  value.DecodeDateTime(y, mo, d, h, mi, s, ms);
  const int dow = value.DayOfWeekMonday();
  const QString fmt = format.isEmpty() ? QStringLiteral("c") : format;
  QString out;
  // Tells minutes from months: in "dd.mm.yyyy hh:mm" the first "mm" is the month and the second,
  // after an hour, the minutes. Separators and quoted text in between leave it set.
  bool lastWasHour = false;
  const auto two = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
  // The order is fixed as day, month and four-digit year; only the separator comes from the
  // settings.
  const auto shortDate = [&] { return two(d) + fs.DateSeparator + two(mo) + fs.DateSeparator + QString::number(y).rightJustified(4, QLatin1Char('0')); };
  const auto longTime = [&] { return QString::number(h) + QLatin1Char(':') + two(mi) + QLatin1Char(':') + two(s); };
  int i = 0;
  const int n = static_cast<int>(fmt.size());
  // Length of the run of one letter from the current position, in either case; ch must be lower
  // case.
  const auto run = [&](QChar ch) {
    int k = i;
    while (k < n && fmt[k].toLower() == ch) ++k;
    return k - i;
  };
  while (i < n) {
    const QChar c = fmt[i];
    const QChar lc = c.toLower();
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // A quote without its partner takes the rest of the format as literal text.
      int j = i + 1;
      while (j < n && fmt[j] != c) out += fmt[j++];
      i = j + 1;
      continue;
    }
    // Tested before the single letters, or the slash would become a date separator and the "m" a
    // month.
    if (fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += h < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (fmt.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += h < 12 ? QStringLiteral("a") : QStringLiteral("p");
      i += 3;
      continue;
    }
    int count = 1;
    if (lc == QLatin1Char('c')) {
      out += shortDate();
      // At midnight the time is left out, so a pure date prints without 0:00:00.
      if (h || mi || s) out += QLatin1Char(' ') + longTime();
    } else if (lc == QLatin1Char('d')) {
      count = run(lc);
      if (count == 1) out += QString::number(d);
      else if (count == 2) out += two(d);
      else if (count == 3) out += fs.ShortDayNames.value(dow - 1);
      else if (count == 4) out += fs.LongDayNames.value(dow - 1);
      else out += shortDate();
      // At most six letters are consumed at a time; a longer run starts another token with the
      // rest.
      if (count > 6) count = 6;
    } else if (lc == QLatin1Char('m')) {
      count = run(lc);
      // Three or more letters name a month even straight after an hour.
      if (lastWasHour && count <= 2) {
        out += count == 1 ? QString::number(mi) : two(mi);
      } else if (count == 1) {
        out += QString::number(mo);
      } else if (count == 2) {
        out += two(mo);
      } else if (count == 3) {
        out += fs.ShortMonthNames.value(mo - 1);
      } else {
        out += fs.LongMonthNames.value(mo - 1);
        count = 4;
      }
    } else if (lc == QLatin1Char('y')) {
      count = run(lc);
      out += count <= 2 ? two(y % 100) : QString::number(y).rightJustified(4, QLatin1Char('0'));
    } else if (lc == QLatin1Char('h')) {
      // A run longer than two is read in pieces, "hhh" as "hh" and then "h".
      count = std::min(run(lc), 2);
      out += count == 1 ? QString::number(h) : two(h);
      lastWasHour = true;
      i += count;
      continue;
    } else if (lc == QLatin1Char('n')) {
      count = std::min(run(lc), 2);
      out += count == 1 ? QString::number(mi) : two(mi);
    } else if (lc == QLatin1Char('s')) {
      count = std::min(run(lc), 2);
      out += count == 1 ? QString::number(s) : two(s);
    } else if (lc == QLatin1Char('z')) {
      count = std::min(run(lc), 3);
      out += count == 1 ? QString::number(ms) : QString::number(ms).rightJustified(3, QLatin1Char('0'));
    } else if (lc == QLatin1Char('t')) {
      count = std::min(run(lc), 2);
      // One letter gives hours and minutes, two add the seconds; the hour has no leading zero in
      // either.
      out += count == 1 ? QString::number(h) + QLatin1Char(':') + two(mi) : longTime();
    } else if (c == QLatin1Char('/')) {
      out += fs.DateSeparator;
    } else {
      out += c;
    }
    // Only a token ends the hour: "hh:mm" still reads minutes.
    if (QStringLiteral("cdmyzsnt").contains(lc)) lastWasHour = false;
    i += count;
  }
  return out;
}
