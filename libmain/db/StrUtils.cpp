#include "StrUtils.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "TextCodec.h"
#include <QtCore/QLocale>
#include <cmath>

QString amb::TrimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 0x20) ++b;
  while (e > b && s[e - 1].unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

namespace {

QString Trim(const QString& s) { return amb::TrimBlanks(s); }

// Upper case one UTF-16 unit at a time, so positions in the result are positions in the source.
QString UpperSameLength(const QString& s) {
  QString r = s;
  for (QChar& c : r) c = c.toUpper();
  return r;
}

const std::bitset<0x10000>& DefaultWordChars() {
  static const std::bitset<0x10000> table = [] {
    std::bitset<0x10000> t;
    for (char16_t c = u'0'; c <= u'9'; ++c) t.set(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c) t.set(c);
    for (char16_t c = u'a'; c <= u'z'; ++c) t.set(c);
    t.set(u'_');
    for (char16_t c = u'А'; c <= u'я'; ++c) t.set(c);
    t.set(u'Ё');
    t.set(u'ё');
    return t;
  }();
  return table;
}

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// sign, digits with at most one Sep, optional exponent; blanks around are allowed.
bool TryTextToFloat(const QString& s, QChar sep, double& out) {
  const QString t = Trim(s);
  const qsizetype n = t.size();
  qsizetype i = 0;
  QString norm;
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) norm += t[i++];
  int digits = 0;
  while (i < n && IsAsciiDigit(t[i])) norm += t[i++], ++digits;
  if (i < n && t[i] == sep) {
    norm += QLatin1Char('.');
    ++i;
    while (i < n && IsAsciiDigit(t[i])) norm += t[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    norm += QLatin1Char('e');
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) norm += t[i++];
    int expDigits = 0;
    while (i < n && IsAsciiDigit(t[i])) norm += t[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  bool ok = false;
  out = norm.toDouble(&ok);
  return ok && std::isfinite(out);
}

[[noreturn]] void RaiseNotFloat(const QString& s) {
  throw EConvertError(QStringLiteral("'%1' не является числом").arg(s));
}

}  // namespace

// ---- Token lists ----

QString NextToken(const QString& S, const QString& Delim, int& Pos, bool QuoteAware) {
  const int len = static_cast<int>(S.size());
  const int start = qMax(Pos, 1) - 1;
  if (start >= len) {
    Pos = len + 1;
    return {};
  }
  if (Delim.size() != 1) {
    Pos = len + 1;
    return S.mid(start);
  }
  const QChar delim = Delim[0];
  QChar quote;
  int i = start;
  for (; i < len; ++i) {
    const QChar c = S[i];
    if (QuoteAware) {
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        continue;
      }
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        quote = c;
        continue;
      }
    }
    if (c == delim) break;
  }
  Pos = i < len ? i + 2 : len + 1;
  return S.mid(start, i - start);
}

int TokenCount(const QString& S, const QString& Delim) {
  int count = 0;
  for (int pos = 1; pos <= S.size(); ++count) NextToken(S, Delim, pos);
  return count;
}

QString TokenAt(const QString& S, const QString& Delim, int Index) {
  if (Index < 0) return {};
  int pos = 1;
  for (int i = 0; pos <= S.size(); ++i) {
    QString token = NextToken(S, Delim, pos);
    if (i == Index) return token;
  }
  return {};
}

int TokenIndex(const QString& List, const QString& Delim, const QString& Item) {
  int pos = 1;
  for (int i = 0; pos <= List.size(); ++i)
    if (NextToken(List, Delim, pos).compare(Item, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TokenInList(const QString& List, const QString& Delim, const QString& Item) {
  return TokenIndex(List, Delim, Item) != -1;
}

void SplitToStrings(const QString& S, QStringList& Strings, const QString& Delim, bool QuoteAware) {
  for (int pos = 1; pos <= S.size();) Strings << NextToken(S, Delim, pos, QuoteAware);
}

void AppendDelimited(QString& S, const QString& Delim, const QString& Item) {
  if (Item.isEmpty()) return;
  S = S.isEmpty() ? Item : S + Delim + Item;
}

void AddLines(QStringList& Strings, const QStringList& Lines, bool Clear) {
  if (Clear) Strings.clear();
  Strings << Lines;
}

void AppendLinesText(QString& S, const QStringList& Lines) {
  for (const QString& line : Lines) S += line + QLatin1String("\r\n");
}

void ReplaceInLines(QStringList& List, const QString& Old, const QString& New, bool WholeWord, bool CaseSensitive) {
  for (QString& line : List) line = ReplaceSubStr(line, Old, New, WholeWord, CaseSensitive, true);
}

// ---- Search and replace ----

TAmbStrSearch::TAmbStrSearch() : FWordChars(DefaultWordChars()) {}

void TAmbStrSearch::AddWordChars(const QString& S) {
  // Both cases, since a search without case compares upper-cased texts.
  for (QChar c : S) {
    FWordChars.set(c.unicode());
    FWordChars.set(c.toUpper().unicode());
    FWordChars.set(c.toLower().unicode());
  }
}

bool TAmbStrSearch::IsAllWordChars(const QString& S) const {
  for (QChar c : S)
    if (!IsWordChar(c)) return false;
  return true;
}

int TAmbStrSearch::Find(const QString& S, const QString& SubStr, int From, bool CaseSensitive, bool WholeWord) const {
  if (S.isEmpty() || SubStr.isEmpty() || From < 0 || From > S.size()) return 0;
  const QString text = CaseSensitive ? S : UpperSameLength(S);
  const QString sub = CaseSensitive ? SubStr : UpperSameLength(SubStr);
  if (WholeWord && !IsAllWordChars(sub)) return 0;
  for (qsizetype at = text.indexOf(sub, From == 0 ? 0 : From - 1); at >= 0; at = text.indexOf(sub, at + sub.size())) {
    if (!WholeWord) return static_cast<int>(at) + 1;
    // Neighbours are judged in the whole text: a search started inside a word finds no word there.
    const qsizetype end = at + sub.size();
    if ((at == 0 || !IsWordChar(text[at - 1])) && (end >= text.size() || !IsWordChar(text[end])))
      return static_cast<int>(at) + 1;
  }
  return 0;
}

int StrFind(const QString& S, const QString& SubStr, int From, bool CaseSensitive, bool WholeWord) {
  return TAmbStrSearch().Find(S, SubStr, From, CaseSensitive, WholeWord);
}

QString ReplaceSubStr(const QString& S, const QString& Old, const QString& New, bool WholeWord, bool CaseSensitive,
                      bool All) {
  if (Old.isEmpty()) return S;
  TAmbStrSearch search;
  if (WholeWord) search.AddWordChars(Old);
  QString result;
  int done = 0;
  for (;;) {
    const int at = search.Find(S, Old, done + 1, CaseSensitive, WholeWord);
    if (at == 0) break;
    result += S.mid(done, at - 1 - done) + New;
    done = at - 1 + static_cast<int>(Old.size());
    if (!All) break;
  }
  return result + S.mid(done);
}

bool TextMatches(const QString& Pattern, const QString& Text, int Mode, bool CaseSensitive) {
  if (Pattern.isEmpty()) return false;
  QString pattern = Pattern, text = Text;
  text.replace(QChar(0xA0), QLatin1Char(' '));
  if (!CaseSensitive) {
    pattern = pattern.toUpper();
    text = text.toUpper();
  }
  if (pattern.startsWith(QLatin1Char(' '))) text = Trim(text);
  switch (Mode) {
    case 1: return text.contains(pattern);
    case 2: return text == pattern;
    case 3: return text.endsWith(pattern);
    default: return text.startsWith(pattern);
  }
}

int LastCharPos(const QString& Chars, const QString& S) {
  for (qsizetype i = S.size(); i > 0; --i)
    if (Chars.contains(S[i - 1])) return static_cast<int>(i);
  return 0;
}

void SplitAtLastChar(const QString& S, QChar Ch, QString& Left, QString& Right) {
  const qsizetype at = S.lastIndexOf(Ch);
  if (at < 0) {
    Left.clear();
    Right = S;
  } else {
    Left = S.left(at);
    Right = S.mid(at + 1);
  }
}

QString JoinWithSep(const QString& Sep, const QString& A, const QString& B) {
  if (A.isEmpty()) return B;
  return A.endsWith(Sep) ? A + B : A + Sep + B;
}

QString RepeatStr(const QString& S, int Count) { return Count > 0 ? S.repeated(Count) : QString(); }

QString PadLeftTrimmed(const QString& S, int Width, const QString& PadStr) {
  const QString t = Trim(S);
  return RepeatStr(PadStr, Width - static_cast<int>(t.size())) + t;
}

QString RemoveLineBreaks(const QString& S) {
  QString r;
  r.reserve(S.size());
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S[i] == QLatin1Char('\r')) {
      r += QLatin1Char(' ');
      ++i;  // the character after CR goes with it
    } else if (S[i] != QLatin1Char('\n')) {
      r += S[i];
    }
  }
  return r;
}

QString WrapInSlashes(const QString& S) { return S.isEmpty() ? QString() : QStringLiteral("/ ") + S + QStringLiteral(" /"); }

void SplitParenPrefix(const QString& S, QString& Prefix, QString& Rest) {
  const QString t = Trim(S);
  Rest.clear();
  if (!t.startsWith(QLatin1Char('('))) {
    Prefix = t;
    return;
  }
  const qsizetype close = t.indexOf(QLatin1Char(')'));
  if (close < 0) {
    Prefix = Trim(t.mid(1));
  } else {
    Prefix = Trim(t.mid(1, close - 1));
    Rest = Trim(t.mid(close + 1));
  }
}

QString JoinParenPrefix(const QString& Prefix, const QString& Rest) {
  const QString p = Trim(Prefix), r = Trim(Rest);
  if (r.isEmpty()) return p;
  return QLatin1Char('(') + p + QLatin1Char(')') + r;
}

QString ShortenPersonName(const QString& FullName) {
  if (FullName.contains(QLatin1Char('.')) || !FullName.contains(QLatin1Char(' '))) return FullName;
  // Blanks around the name would otherwise take the place of the surname.
  const QString t = Trim(FullName);
  qsizetype i = t.indexOf(QLatin1Char(' '));
  if (i < 0) return t;
  QString r = t.left(i);
  for (int word = 0; word < 2; ++word) {
    while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    if (i >= t.size()) break;
    r += QLatin1Char(' ') + t[i] + QLatin1Char('.');
    while (i < t.size() && t[i] != QLatin1Char(' ')) ++i;
  }
  return r;
}

// ---- Numbers ----

namespace {

// Value with exactly Decimals fraction digits and '.' as separator, rounded half away from
// zero on the shortest decimal form of the double (2.675 gives 2.68, as a person reads it).
// Empty for NaN and infinities.
QString RoundedDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  decimals = qMax(decimals, 0);
  const QString e = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
  const qsizetype ePos = e.indexOf(QLatin1Char('e'));
  QString digits = e.left(ePos);
  digits.remove(QLatin1Char('.'));
  const int intLen = e.mid(ePos + 1).toInt() + 1;
  QString intPart, frac;
  if (intLen <= 0) {
    intPart = QStringLiteral("0");
    frac = QString(-intLen, QLatin1Char('0')) + digits;
  } else if (intLen >= digits.size()) {
    intPart = digits + QString(intLen - digits.size(), QLatin1Char('0'));
  } else {
    intPart = digits.left(intLen);
    frac = digits.mid(intLen);
  }
  if (frac.size() > decimals) {
    const bool up = frac[decimals] >= QLatin1Char('5');
    frac.truncate(decimals);
    if (up) {
      QString all = intPart + frac;
      qsizetype i = all.size() - 1;
      for (; i >= 0 && all[i] == QLatin1Char('9'); --i) all[i] = QLatin1Char('0');
      if (i < 0) {
        all.prepend(QLatin1Char('1'));
        intPart = all.left(intPart.size() + 1);
      } else {
        all[i] = QChar(all[i].unicode() + 1);
        intPart = all.left(intPart.size());
      }
      frac = all.right(decimals);
    }
  }
  frac = frac.leftJustified(decimals, QLatin1Char('0'));
  QString r = decimals > 0 ? intPart + QLatin1Char('.') + frac : intPart;
  bool zero = true;
  for (QChar c : r)
    if (c != QLatin1Char('0') && c != QLatin1Char('.')) zero = false;
  if (value < 0 && !zero) r.prepend(QLatin1Char('-'));
  return r;
}

QString FormatDecimals(double value, int decimals, bool fixed, QChar sep) {
  QString s = RoundedDecimal(value, decimals);
  if (!fixed && s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  s.replace(QLatin1Char('.'), sep);
  return s;
}

}  // namespace

double StrToFloatDot(const QString& S) {
  double v = 0;
  return TryTextToFloat(S, QLatin1Char('.'), v) ? v : 0.0;
}

double StrToFloatSep(const QString& S, QChar Sep) {
  double v = 0;
  if (!TryTextToFloat(S, Sep.isNull() ? FormatSettings().DecimalSeparator : Sep, v)) RaiseNotFloat(S);
  return v;
}

double StrToFloatOrZero(const QString& S) { return S.isEmpty() ? 0.0 : StrToFloatSep(S, QChar()); }

double StrToFloatLoose(const QString& S) {
  const TFormatSettings& fs = FormatSettings();
  QString t = S;
  t.remove(QLatin1Char(' '));
  t.remove(fs.ThousandSeparator);
  t.remove(QChar(0xA0));
  t.remove(fs.CurrencyString);
  t = Trim(t);
  return t.isEmpty() ? 0.0 : StrToFloatSep(t, QChar());
}

QString FloatToStrDot(double Value, int Decimals, bool FixedDecimals) {
  return FormatDecimals(Value, Decimals, FixedDecimals, QLatin1Char('.'));
}

QString FloatToStrDot3(double Value) { return FloatToStrDot(Value, 3, false); }

// Sep 0 is the suite's separator, as for StrToFloatSep (never a NUL in the text).
QString FloatToStrSep(QChar Sep, int Decimals, double Value) {
  return FormatDecimals(Value, Decimals, false, Sep.isNull() ? FormatSettings().DecimalSeparator : Sep);
}

QString FloatToStrSep(QChar Sep, double Value) { return FloatToStrSep(Sep, 4, Value); }

QString IntToBase32(std::int64_t N) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::uint64_t m = N < 0 ? 0 - static_cast<std::uint64_t>(N) : static_cast<std::uint64_t>(N);
  QString r;
  do {
    r.prepend(QLatin1Char(digits[m % 32]));
    m /= 32;
  } while (m);
  if (N < 0) r.prepend(QLatin1Char('-'));
  return r;
}

// ---- Dates ----

QString DateToStrDmy(TDateTime D) {
  if (D.IsZero() || !std::isfinite(D.Value())) return {};
  int y, m, d;
  D.DecodeDate(y, m, d);
  return QString::asprintf("%.2d.%.2d.%.4d", d, m, y);
}

QString DateTimeToStrDmy(TDateTime D) {
  if (D.IsZero() || !std::isfinite(D.Value())) return {};
  int y, m, d, h, n, s, ms;
  D.DecodeDateTime(y, m, d, h, n, s, ms);
  QString r = QString::asprintf("%.2d.%.2d.%.4d", d, m, y);
  if (h || n || s || ms) r += QString::asprintf(" %.2d:%.2d:%.2d", h, n, s);
  return r;
}

TDateTime StrToDateDmy(const QString& S) {
  const QStringList parts = Trim(S).split(FormatSettings().DateSeparator);
  if (parts.size() < 2 || parts.size() > 3) return {};
  int v[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& p = parts[i];
    if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2)) return {};
    for (QChar c : p)
      if (!IsAsciiDigit(c)) return {};
    v[i] = p.toInt();
  }
  const int currentYear = QDate::currentDate().year();
  int year = v[2];
  if (parts.size() == 2) {
    year = currentYear;
  } else if (parts[2].size() <= 2) {
    // Two-digit years fall within the 50 years before and after the current one.
    const int pivot = currentYear - 50;
    year += pivot / 100 * 100;
    if (year < pivot) year += 100;
  }
  TDateTime r;
  return TDateTime::TryEncodeDate(year, v[1], v[0], r) ? r : TDateTime();
}

TDateTime ParseMdyDate(const QString& S) {
  const int m = S.mid(0, 2).toInt(), d = S.mid(3, 2).toInt();
  int y = S.mid(6, 4).toInt();
  if (m == 0 || d == 0 || y == 0) return {};
  if (y >= 51 && y <= 99) y += 1900;
  else if (y >= 1 && y <= 50) y += 2000;
  TDateTime r;
  return TDateTime::TryEncodeDate(y, m, d, r) ? r : TDateTime();
}

QString ShortMonthName(int M) {
  static const QStringList names = {QStringLiteral("Янв."), QStringLiteral("Фев."), QStringLiteral("Март"),
                                    QStringLiteral("Апр."), QStringLiteral("Май"),  QStringLiteral("Июнь"),
                                    QStringLiteral("Июль"), QStringLiteral("Авг."), QStringLiteral("Сент."),
                                    QStringLiteral("Окт."), QStringLiteral("Нояб."), QStringLiteral("Дек.")};
  return M >= 1 && M <= 12 ? names[M - 1] : QString();
}

QString MonthNameNominative(int M) {
  return M >= 1 && M <= 12 ? FormatSettings().LongMonthNames.value(M - 1) : QString();
}

QString ShortDayName(int D) {
  static const QStringList names = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
                                    QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
  return D >= 1 && D <= 7 ? names[D - 1] : QString();
}

// ---- Code paths ----

QString JoinCodePath(const QString& Sep, const QString& A, const QString& B) {
  if (B.isEmpty()) return A;
  QString a = A, b = B;
  if (!a.isEmpty() && !a.endsWith(Sep)) a += Sep;
  if (b.startsWith(Sep)) b.remove(0, Sep.size());
  if (!b.isEmpty() && !b.endsWith(Sep)) b += Sep;
  return a + b;
}

void SplitCodePath(const QString& Path, const QString& Sep, QString& Parent, QString& Last) {
  QString p = Path;
  if (!Sep.isEmpty() && p.endsWith(Sep)) p.chop(Sep.size());
  const qsizetype at = Sep.isEmpty() ? -1 : p.lastIndexOf(Sep);
  if (at < 0) {
    Parent = Sep;
    Last = p;
  } else {
    Parent = p.left(at + Sep.size());
    Last = p.mid(at + Sep.size());
  }
}

void SplitLastPathPart(const QString& S, QString& Dir, QString& Name) {
  QString t = S;
  while (t.endsWith(QLatin1Char('\\'))) t.chop(1);
  const qsizetype at = t.lastIndexOf(QLatin1Char('\\'));
  Dir = at < 0 ? QString() : t.left(at + 1);
  Name = t.mid(at + 1);
}

// ---- Code pages and clipboard ----

QByteArray StrToOem(const QString& S, int* Unencodable) { return TTextCodec::Ibm866().Encode(S, Unencodable); }

QString OemToStr(const QByteArray& S) { return TTextCodec::Ibm866().Decode(S); }

TClipboardHooks& ClipboardHooks() {
  static TClipboardHooks hooks;
  return hooks;
}

void CopyTextToClipboard(const QString& S) {
  if (ClipboardHooks().SetText) ClipboardHooks().SetText(S);
}

QString GetClipboardText() { return ClipboardHooks().GetText ? ClipboardHooks().GetText() : QString(); }
