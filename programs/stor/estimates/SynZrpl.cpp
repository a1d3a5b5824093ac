/*
 * Colours formula text in a Qt document, one line at a time. Tokens cuts a line into adjoining
 * pieces with a kind each, and highlightBlock turns each kind into a text format through
 * Attributes. Words get their kind from a hash that RebuildHash refills whenever a word list
 * changes. Characters are classified by their windows-1251 codes, while token positions count
 * characters of the original string. The colour and style helpers convert attributes to and from
 * integers and flag words.
 */
#include "SynZrpl.h"

#include "TextCodec.h"

#include <QtGui/QTextCharFormat>
#include <QtGui/QTextDocument>

namespace {

// The windows-1251 byte of a character; 0x98 (undefined in the page) for one it lacks.
int Code(QChar C) {
  std::uint8_t b = 0;
  return TTextCodec::Win1251().TryEncodeChar(C.unicode(), b) ? b : 0x98;
}

// From 192 up the page holds the Russian letters except Ё and ё, which sit apart at 168 and 184.
// The underscore may continue a word but not start one here; Tokens gives it a branch of its own.
bool IsWordStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192 || c == 168 || c == 184; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(int c) { return IsWordStart(c) || IsDigit(c) || c == '_'; }
bool IsHex(int c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

// Red goes to the low byte and blue to the high one: a blue of 128 alone gives 128 * 65536 =
// 8388608. Transparency is not kept.
int ColorToInt(const QColor& Color) {
  if (!Color.isValid()) return kNoColor;
  return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

// Numbers outside the 24 bits of a colour give an invalid QColor, which highlightBlock treats as
// "leave as is".
QColor IntToColor(int Value) {
  if (Value == kNoColor || Value < 0 || Value > 0xFFFFFF) return QColor();
  return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

QString StyleText(const TZrplAttr& Attr) {
  QStringList words;
  if (Attr.Bold) words << QStringLiteral("FSBOLD");
  if (Attr.Italic) words << QStringLiteral("FSITALIC");
  if (Attr.Underline) words << QStringLiteral("FSUNDERLINE");
  if (Attr.StrikeOut) words << QStringLiteral("FSSTRIKEOUT");
  return words.join(QLatin1Char(','));
}

// Sets all four flags, so a word missing from the text switches its style off. It searches for
// substrings, which makes case, order and separators irrelevant.
void ParseStyleText(const QString& Text, TZrplAttr& Attr) {
  const QString t = Text.toUpper();
  Attr.Bold = t.contains(QLatin1String("FSBOLD"));
  Attr.Italic = t.contains(QLatin1String("FSITALIC"));
  Attr.Underline = t.contains(QLatin1String("FSUNDERLINE"));
  Attr.StrikeOut = t.contains(QLatin1String("FSSTRIKEOUT"));
}

TSynZrplSyn::TSynZrplSyn(QObject* Parent) : QSyntaxHighlighter(Parent), Attributes(DefaultAttributes()) {
  // Parent arrives as a plain QObject, so the base class does not attach to a document by itself;
  // this line does it when the parent is one.
  if (auto* doc = qobject_cast<QTextDocument*>(Parent)) setDocument(doc);
  RebuildHash();
}

const QStringList& TSynZrplSyn::KeyWords() {
  static const QStringList words = QStringLiteral("ЕСЛИ,ТО,ИНАЧЕ,НАЧАЛО,КОНЕЦ,ПОВТОРИТЬ").split(QLatin1Char(','));
  return words;
}

std::vector<TZrplAttr> TSynZrplSyn::DefaultAttributes() {
  std::vector<TZrplAttr> a;
  // The names stand in the order of TKind, one for each kind before tkNone, because the enum
  // values index this vector. A new kind needs its name at the same place.
  for (const char* name : {"Пробелы", "Комментарии", "Идентификаторы", "Ключевые слова", "Процедуры", "Переменные и параметры задания",
                           "Внешние параметры", "Коды начислений", "Числа", "Строки", "Символы"})
    a.push_back({QString::fromUtf8(name), {}, {}, false, false, false, false});
  // With red in the low byte, 8388608 is dark blue, 16711680 below is pure blue and 255 is red.
  a[tkComment].Foreground = IntToColor(8388608);
  a[tkComment].Italic = true;
  a[tkNumber].Foreground = IntToColor(16711680);
  a[tkString].Foreground = IntToColor(255);
  a[tkKey].Bold = a[tkExt].Bold = a[tkProc].Bold = true;
  return a;
}

void TSynZrplSyn::SetAttributes(const std::vector<TZrplAttr>& Value) {
  // A list of another length is ignored, since highlightBlock looks attributes up by kind and
  // needs an entry for each one.
  if (Value.size() == Attributes.size()) Attributes = Value;
  rehighlight();
}

void TSynZrplSyn::SetProcWords(const QStringList& Words) {
  FProc = Words;
  RebuildHash();
}

void TSynZrplSyn::SetVarWords(const QStringList& Words) {
  FVar = Words;
  RebuildHash();
}

void TSynZrplSyn::SetExtWords(const QStringList& Words) {
  FExt = Words;
  RebuildHash();
}

// The order of the add calls is the priority: a word already in the hash is not replaced, so one
// found in both FProc and FVar stays tkProc. Keys are upper-cased to match the lookup in WordKind.
void TSynZrplSyn::RebuildHash() {
  FWords.clear();
  auto add = [this](const QStringList& Words, int Kind) {
    for (const QString& w : Words) {
      const QString key = w.toUpper();
      if (!key.isEmpty() && !FWords.contains(key)) FWords.insert(key, Kind);
    }
  };
  add(KeyWords(), tkKey);
  add(FProc, tkProc);
  add(FVar, tkVar);
  add(FExt, tkExt);
  // The constructor may get here without a document, and then there is nothing to recolour.
  if (document()) rehighlight();
}

int TSynZrplSyn::WordKind(const QString& Word) const { return FWords.value(Word.toUpper(), tkIdent); }

// Each pass of the loop takes at least one character and emits one token, so the tokens cover the
// line without gaps or overlaps. No state passes to the next line: an unclosed string ends with
// its line.
std::vector<TSynZrplSyn::TToken> TSynZrplSyn::Tokens(const QString& Line) const {
  std::vector<TToken> out;
  const int n = int(Line.size());
  // Past the end it returns -1, which belongs to no character class, so looking ahead needs no
  // separate bounds check.
  auto at = [&](int i) { return i < n ? Code(Line.at(i)) : -1; };
  int i = 0;
  while (i < n) {
    const int start = i;
    const int c = at(i);
    int kind = tkSymbol;
    if (c >= 1 && c <= 32) {
      while (i < n && at(i) >= 1 && at(i) <= 32) ++i;
      kind = tkSpace;
    } else if (c == '/' && at(i + 1) == '/') {
      i = n;
      kind = tkComment;
    } else if (IsWordStart(c)) {
      while (i < n && IsIdentChar(at(i))) ++i;
      kind = WordKind(Line.mid(start, i - start));
    } else if (c == '_') {
      // An underscore followed by digits is a code, as "_12", unless letters or another underscore
      // join on: "_12a" is an identifier.
      ++i;
      if (IsDigit(at(i))) {
        while (IsDigit(at(i))) ++i;
        if (IsIdentChar(at(i))) {
          while (i < n && IsIdentChar(at(i))) ++i;
          kind = tkIdent;
        } else {
          kind = tkCode;
        }
      } else {
        if (i < n) ++i;
        kind = tkIdent;
      }
    } else if (IsDigit(c)) {
      while (i < n && (IsDigit(at(i)) || at(i) == '-' || at(i) == '.')) {
        // Two points in a row end the number, so "1..5" gives the number 1, two point symbols and
        // the number 5.
        if (at(i) == '.' && at(i + 1) == '.') break;
        ++i;
      }
      kind = tkNumber;
    } else if (c == '$') {
      ++i;
      while (IsHex(at(i))) ++i;
      kind = tkNumber;
    } else if (c == '"' || c == '\'') {
      ++i;
      while (i < n && at(i) != '"' && at(i) != '\'') ++i;
      if (i < n) ++i;
      kind = tkString;
    } else if (c == '#' || c == '?' || c == '@' || c == '{' || c == '}') {
      ++i;
      kind = tkKey;
    } else if (c == ':' || c == '\\' || c == '`' || c == '~' || c == 127 || (c >= 128 && c <= 191) || c <= 0) {
      ++i;
      kind = tkNone;
    } else {
      ++i;
      const int d = at(i);
      // Joins two-character operators such as ">=", "&&" and "+=" into one token; "<<=" is the one
      // of three characters. Other pairs, "<>" for example, come out as two symbols.
      if (((c == '=' || c == '>') && (d == '=' || d == '>')) || (c == '&' && (d == '&' || d == '=')) ||
          (c == '+' && (d == '+' || d == '=')) || (c == '|' && (d == '=' || d == '|'))) {
        ++i;
      } else if (c == '<' && d == '=') {
        ++i;
      } else if (c == '<' && d == '<') {
        ++i;
        if (at(i) == '=') ++i;
      }
      kind = tkSymbol;
    }
    out.push_back({start, i - start, kind});
  }
  return out;
}

// Scans the line anew on each call. A negative Pos or one past the end matches no token.
int TSynZrplSyn::KindAt(const QString& Line, int Pos) const {
  for (const TToken& t : Tokens(Line))
    if (Pos >= t.Start && Pos < t.Start + t.Length) return t.Kind;
  return tkNone;
}

void TSynZrplSyn::highlightBlock(const QString& Text) {
  for (const TToken& t : Tokens(Text)) {
    // tkNone has no entry in Attributes, so indexing with it would be out of range.
    if (t.Kind == tkNone) continue;
    const TZrplAttr& a = Attributes.at(size_t(t.Kind));
    QTextCharFormat f;
    if (a.Foreground.isValid()) f.setForeground(a.Foreground);
    if (a.Background.isValid()) f.setBackground(a.Background);
    f.setFontWeight(a.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(a.Italic);
    f.setFontUnderline(a.Underline);
    f.setFontStrikeOut(a.StrikeOut);
    setFormat(t.Start, t.Length, f);
  }
}
