#include "AmbError.h"
#include "AmbFormat.h"
#include "StrUtils.h"
#include "TextCodec.h"
#include <QtCore/QLocale>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(StrUtils, TokenListsCountEmptyTokensButNoTrailingOne) {
  struct Row {
    const char* s;
    const char* delim;
    int count;
    const char* joined;  // the tokens joined by '|'
  } rows[] = {
      {"a;;b;", ";", 3, "a||b"},  {"", ";", 0, ""},       {";", ";", 1, ""},   {"abc", ";", 1, "abc"},
      {"a;b", "", 1, "a;b"},      {"a;b", ";;", 1, "a;b"}, {";a", ";", 2, "|a"},
  };
  for (const Row& r : rows) {
    const QString s = U(r.s), d = U(r.delim);
    EXPECT_EQ(TokenCount(s, d), r.count) << r.s;
    QStringList tokens{QStringLiteral("keep")};
    SplitToStrings(s, tokens, d);
    EXPECT_EQ(tokens.takeFirst(), QStringLiteral("keep")) << "list is not cleared";
    EXPECT_EQ(tokens.join(QLatin1Char('|')), U(r.joined)) << r.s;
    for (int i = 0; i < r.count; ++i) EXPECT_EQ(TokenAt(s, d, i), tokens.value(i)) << r.s << " #" << i;
  }
  EXPECT_EQ(TokenAt(QStringLiteral("a;;b;"), QStringLiteral(";"), 3), QString());
  EXPECT_EQ(TokenAt(QStringLiteral("a;;b;"), QStringLiteral(";"), -1), QString());
}

TEST(StrUtils, NextTokenKeepsQuotedDelimitersInQuoteAwareMode) {
  const QString s = QStringLiteral("a='x;y';b;\"c;d\";e'f");
  int pos = 1;
  QStringList quoted, plain;
  while (pos <= s.size()) quoted << NextToken(s, QStringLiteral(";"), pos, true);
  EXPECT_EQ(quoted, (QStringList{QStringLiteral("a='x;y'"), QStringLiteral("b"), QStringLiteral("\"c;d\""), QStringLiteral("e'f")}));
  SplitToStrings(s, plain, QStringLiteral(";"));
  EXPECT_EQ(plain.size(), 6);
  pos = 3;
  EXPECT_EQ(NextToken(QStringLiteral("ab;cd"), QStringLiteral(";"), pos), QString());
  EXPECT_EQ(pos, 4);
  pos = 10;
  EXPECT_EQ(NextToken(QStringLiteral("ab"), QStringLiteral(";"), pos), QString());
}

TEST(StrUtils, TokenIndexIgnoresCaseAndSmallListHelpersAppend) {
  const QString list = U("Vosk;ЁлКа;LocalAliases");
  EXPECT_EQ(TokenIndex(list, QStringLiteral(";"), U("ёлка")), 1);
  EXPECT_EQ(TokenIndex(list, QStringLiteral(";"), QStringLiteral("localaliases")), 2);
  EXPECT_EQ(TokenIndex(list, QStringLiteral(";"), QStringLiteral("Vos")), -1);
  EXPECT_TRUE(TokenInList(list, QStringLiteral(";"), QStringLiteral("VOSK")));

  QString s;
  AppendDelimited(s, QStringLiteral(";"), QString());
  AppendDelimited(s, QStringLiteral(";"), QStringLiteral("a"));
  AppendDelimited(s, QStringLiteral(";"), QStringLiteral("b"));
  EXPECT_EQ(s, QStringLiteral("a;b"));

  QStringList lines{QStringLiteral("old")};
  AddLines(lines, {QStringLiteral("x"), QStringLiteral("y")}, false);
  EXPECT_EQ(lines.size(), 3);
  AddLines(lines, {QStringLiteral("z")}, true);
  EXPECT_EQ(lines, QStringList{QStringLiteral("z")});
  QString text = QStringLiteral(">");
  AppendLinesText(text, {QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_EQ(text, QStringLiteral(">a\r\nb\r\n"));

  QStringList sql{QStringLiteral("select Name, Name2 from t"), QStringLiteral("where name = 1")};
  ReplaceInLines(sql, QStringLiteral("name"), QStringLiteral("Code"), true, false);
  EXPECT_EQ(sql, (QStringList{QStringLiteral("select Code, Name2 from t"), QStringLiteral("where Code = 1")}));
}

TEST(StrUtils, FindHonoursWordsCaseAndStart) {
  struct Row {
    const char* s;
    const char* sub;
    int from;
    bool caseSensitive;
    bool wholeWord;
    int expected;
  } rows[] = {
      {"abc abcd", "abc", 0, false, true, 1},
      {"xabc abc", "abc", 0, false, true, 6},
      {"abcabc", "abc", 0, false, true, 0},
      {"a b a b", "a b", 0, false, true, 0},   // a blank is no word character
      {"a b a b", "a b", 0, false, false, 1},
      {"abc abc", "abc", 2, false, false, 5},
      {"abc abc", "abc", 5, false, true, 5},
      {"xabc", "abc", 2, false, true, 0},      // starting inside a word finds no word there
      {"Ёлка ЁЛКА", "ёлка", 0, false, false, 1},
      {"Ёлка ЁЛКА", "ЁЛКА", 0, true, false, 6},
      {"домик дом", "дом", 0, false, true, 7},
      {"№дом", "дом", 0, false, true, 2},       // № is no word character
      {"a_b a", "a", 0, false, true, 5},        // _ is one
      {"abc", "abc", 4, false, false, 0},
      {"abc", "abc", -1, false, false, 0},
      {"", "a", 0, false, false, 0},
      {"abc", "", 0, false, false, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(StrFind(U(r.s), U(r.sub), r.from, r.caseSensitive, r.wholeWord), r.expected) << r.s << " / " << r.sub;

  TAmbStrSearch search;
  EXPECT_TRUE(search.IsAllWordChars(QString()));
  EXPECT_FALSE(search.IsAllWordChars(QStringLiteral("a-b")));
  search.AddWordChars(QStringLiteral("-"));
  EXPECT_TRUE(search.IsAllWordChars(QStringLiteral("a-b")));
  EXPECT_EQ(search.Find(QStringLiteral("x-a a"), QStringLiteral("a"), 0, false, true), 5);
  EXPECT_EQ(StrFind(QStringLiteral("x-a a"), QStringLiteral("a"), 0, false, true), 3) << "extra word characters stay private";
}

TEST(StrUtils, ReplaceSubStrDoesNotSearchItsReplacements) {
  struct Row {
    const char* s;
    const char* oldText;
    const char* newText;
    bool wholeWord, caseSensitive, all;
    const char* expected;
  } rows[] = {
      {"aXa", "a", "aa", false, true, true, "aaXaa"},
      {"aXa", "a", "aa", false, true, false, "aaXa"},
      {"aXA", "a", "b", false, false, true, "bXb"},
      {"aXA", "a", "b", false, true, true, "bXA"},
      {"t.id, tt.id, t.idx", "t.id", "r.k", true, true, true, "r.k, tt.id, t.idx"},  // "." of Old counts as a word character
      {"Сумма СуммаНДС сумма", "сумма", "S", true, false, true, "S СуммаНДС S"},
      {"abc", "", "x", false, true, true, "abc"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ReplaceSubStr(U(r.s), U(r.oldText), U(r.newText), r.wholeWord, r.caseSensitive, r.all), U(r.expected)) << r.s;
}

TEST(StrUtils, TextMatchesByMode) {
  struct Row {
    const char* pattern;
    const char* text;
    int mode;
    bool caseSensitive;
    bool expected;
  } rows[] = {
      {"", "abc", 1, false, false},       {"БВ", "абвг", 1, false, true},     {"БВ", "абвг", 1, true, false},
      {"абвг", "АБВГ", 2, false, true},   {"вг", "абвг", 3, false, true},     {"аб", "абвг", 0, false, true},
      {"аб", "абвг", 7, false, true},     {"вг", "абвг", 0, false, false},    {"a b", "a\xC2\xA0" "b", 2, false, true},
      {" ab", "  ab", 0, false, false},   {" ab", "x ab ", 3, false, true},  // the text is trimmed, the pattern is not
  };
  for (const Row& r : rows)
    EXPECT_EQ(TextMatches(U(r.pattern), U(r.text), r.mode, r.caseSensitive), r.expected) << r.pattern << " ~ " << r.text << " mode " << r.mode;
}

TEST(StrUtils, SmallTextHelpers) {
  struct Row {
    const char* name;
    QString actual;
    const char* expected;
  };
  QString left, right, prefix, rest;
  auto split = [&](const QString& s, QChar c) { SplitAtLastChar(s, c, left, right); return left + QLatin1Char('|') + right; };
  auto paren = [&](const char* s) { SplitParenPrefix(U(s), prefix, rest); return prefix + QLatin1Char('|') + rest; };
  const Row rows[] = {
      {"LastCharPos", QString::number(LastCharPos(QStringLiteral("/\\"), QStringLiteral("a/b\\c"))), "4"},
      {"LastCharPos none", QString::number(LastCharPos(QStringLiteral("/"), QStringLiteral("abc"))), "0"},
      {"SplitAtLastChar", split(QStringLiteral("a.b.c"), QLatin1Char('.')), "a.b|c"},
      {"SplitAtLastChar none", split(QStringLiteral("abc"), QLatin1Char('.')), "|abc"},
      {"JoinWithSep", JoinWithSep(QStringLiteral("/"), QStringLiteral("a"), QStringLiteral("b")), "a/b"},
      {"JoinWithSep ends", JoinWithSep(QStringLiteral("/"), QStringLiteral("a/"), QStringLiteral("b")), "a/b"},
      {"JoinWithSep empty", JoinWithSep(QStringLiteral("/"), QString(), QStringLiteral("b")), "b"},
      {"RepeatStr", RepeatStr(QStringLiteral("ab"), 3), "ababab"},
      {"RepeatStr none", RepeatStr(QStringLiteral("ab"), -1), ""},
      {"PadLeftTrimmed", PadLeftTrimmed(QStringLiteral("  12 "), 5, QStringLiteral("0")), "00012"},
      {"PadLeftTrimmed long", PadLeftTrimmed(QStringLiteral("123456"), 3, QStringLiteral("0")), "123456"},
      {"RemoveLineBreaks", RemoveLineBreaks(QStringLiteral("a\r\nb\nc\rd\r")), "a bc  "},
      {"WrapInSlashes", WrapInSlashes(QStringLiteral("x")), "/ x /"},
      {"WrapInSlashes empty", WrapInSlashes(QString()), ""},
      {"SplitParenPrefix", paren(" (01) Касса "), "01|Касса"},
      {"SplitParenPrefix open", paren("( 01 Касса"), "01 Касса|"},
      {"SplitParenPrefix none", paren(" Касса "), "Касса|"},
      {"JoinParenPrefix", JoinParenPrefix(QStringLiteral(" 01 "), U(" Касса")), "(01)Касса"},
      {"JoinParenPrefix no rest", JoinParenPrefix(QStringLiteral("01"), QStringLiteral(" ")), "01"},
      {"JoinParenPrefix empty", JoinParenPrefix(QString(), QString()), ""},
      {"Shorten three", ShortenPersonName(U("Абв Где Жзи")), "Абв Г. Ж."},
      {"Shorten two", ShortenPersonName(U("Абв  Где")), "Абв Г."},
      {"Shorten four", ShortenPersonName(U("Абв Где Жзи Клм")), "Абв Г. Ж."},
      {"Shorten dotted", ShortenPersonName(U("Абв Г.Ж.")), "Абв Г.Ж."},
      {"Shorten one", ShortenPersonName(U("Абв")), "Абв"},
      {"Shorten padded", ShortenPersonName(U(" Абв Где ")), "Абв Г."},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, U(r.expected)) << r.name;
}

TEST(StrUtils, NumbersIgnoreTheUserLocale) {
  // A German default locale must change nothing.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct ReadRow {
    const char* text;
    double expected;
  } dots[] = {{"12.5", 12.5}, {" -0.25 ", -0.25}, {"1e3", 1000}, {".5", 0.5}, {"1,5", 0}, {"abc", 0}, {"", 0}, {"1.2.3", 0}, {"inf", 0}};
  for (const auto& r : dots) EXPECT_DOUBLE_EQ(StrToFloatDot(QString::fromUtf8(r.text)), r.expected) << r.text;
  EXPECT_DOUBLE_EQ(StrToFloatSep(QStringLiteral("12,5"), QChar()), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloatSep(QStringLiteral("12;5"), QLatin1Char(';')), 12.5);
  EXPECT_THROW(StrToFloatSep(QStringLiteral("12.5"), QChar()), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatOrZero(QString()), 0);
  EXPECT_THROW(StrToFloatOrZero(QStringLiteral("x")), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatLoose(U("12 345,67 р.")), 12345.67);
  EXPECT_DOUBLE_EQ(StrToFloatLoose(U("1\xC2\xA0" "000,5")), 1000.5);
  EXPECT_DOUBLE_EQ(StrToFloatLoose(U(" р. ")), 0);
  EXPECT_THROW(StrToFloatLoose(QStringLiteral("12.5")), EConvertError);

  struct WriteRow {
    double value;
    int decimals;
    bool fixed;
    const char* expected;
  } writes[] = {
      {2.5, 2, true, "2.50"},     {2.5, 2, false, "2.5"},   {3.0, 3, false, "3"},      {2.675, 2, false, "2.68"},
      {-2.675, 2, false, "-2.68"}, {9.999, 2, false, "10"}, {-0.0001, 3, false, "0"},  {0.0005, 3, false, "0.001"},
      {1e20, 3, false, "100000000000000000000"},            {1234567.891, 0, true, "1234568"},
      {std::nan(""), 3, false, ""},                         {std::numeric_limits<double>::infinity(), 3, false, ""},
  };
  for (const auto& w : writes) EXPECT_EQ(FloatToStrDot(w.value, w.decimals, w.fixed), QString::fromLatin1(w.expected)) << w.value;
  EXPECT_EQ(FloatToStrDot3(1.23456), QStringLiteral("1.235"));
  EXPECT_EQ(FloatToStrSep(QLatin1Char(','), 1234.56789), QStringLiteral("1234,5679"));
  EXPECT_EQ(FloatToStrSep(QLatin1Char(','), 1, 0.05), QStringLiteral("0,1"));
  QLocale::setDefault(saved);

  struct Base32Row {
    std::int64_t n;
    const char* expected;
  } b32[] = {{0, "0"}, {31, "V"}, {32, "10"}, {-33, "-11"}, {INT64_MAX, "7VVVVVVVVVVVV"}, {INT64_MIN, "-8000000000000"}};
  for (const auto& r : b32) EXPECT_EQ(IntToBase32(r.n), QString::fromLatin1(r.expected)) << r.n;
}

TEST(StrUtils, DatesAndNames) {
  const TDateTime d = TDateTime::EncodeDate(2024, 3, 5);
  const TDateTime dt = TDateTime::Combine(d, TDateTime::EncodeTime(7, 8, 9, 0));
  EXPECT_EQ(DateToStrDmy(d), QStringLiteral("05.03.2024"));
  EXPECT_EQ(DateToStrDmy(dt), QStringLiteral("05.03.2024"));
  EXPECT_EQ(DateToStrDmy(TDateTime()), QString());
  EXPECT_EQ(DateTimeToStrDmy(dt), QStringLiteral("05.03.2024 07:08:09"));
  EXPECT_EQ(DateTimeToStrDmy(d), QStringLiteral("05.03.2024"));
  EXPECT_EQ(DateTimeToStrDmy(TDateTime()), QString());

  const int year = QDate::currentDate().year();
  struct Row {
    const char* text;
    int y, m, d;  // 0: no date
  } dmy[] = {
      {"15.03.2024", 2024, 3, 15}, {" 1.2.2024 ", 2024, 2, 1}, {"29.02.2023", 0, 0, 0}, {"", 0, 0, 0},
      {"15/03/2024", 0, 0, 0},     {"15.03.2024 10:00", 0, 0, 0}, {"15.03.", 0, 0, 0}, {"a.b.c", 0, 0, 0},
      {"15.03", year, 3, 15},      {"15.03.24", 2024, 3, 15},
  };
  for (const Row& r : dmy) {
    const TDateTime expected = r.y ? TDateTime::EncodeDate(r.y, r.m, r.d) : TDateTime();
    EXPECT_EQ(StrToDateDmy(QString::fromLatin1(r.text)), expected) << r.text;
  }
  Row mdy[] = {
      {"12/31/99", 1999, 12, 31}, {"01/02/05", 2005, 1, 2},   {"00/10/2020", 0, 0, 0}, {"02/30/2020", 0, 0, 0},
      {"03/15/2024", 2024, 3, 15}, {"03/15/51", 1951, 3, 15}, {"03/15/50", 2050, 3, 15}, {"xx/15/2024", 0, 0, 0},
  };
  for (const Row& r : mdy) {
    const TDateTime expected = r.y ? TDateTime::EncodeDate(r.y, r.m, r.d) : TDateTime();
    EXPECT_EQ(ParseMdyDate(QString::fromLatin1(r.text)), expected) << r.text;
  }

  EXPECT_EQ(ShortMonthName(1), U("Янв."));
  EXPECT_EQ(ShortMonthName(9), U("Сент."));
  EXPECT_EQ(ShortMonthName(13), QString());
  EXPECT_EQ(MonthNameNominative(3), U("Март"));
  EXPECT_EQ(MonthNameNominative(0), QString());
  EXPECT_EQ(ShortDayName(1), U("Пн"));
  EXPECT_EQ(ShortDayName(7), U("Вс"));
  EXPECT_EQ(ShortDayName(8), QString());
}

TEST(StrUtils, CodePaths) {
  const QString sep = QStringLiteral("\\");
  struct JoinRow {
    const char* a;
    const char* b;
    const char* expected;
  } joins[] = {
      {"01", "02", "01\\02\\"}, {"", "01", "01\\"},     {"01\\", "\\02\\", "01\\02\\"},
      {"01", "", "01"},         {"01", "\\", "01\\"},   {"", "", ""},
  };
  for (const auto& r : joins) EXPECT_EQ(JoinCodePath(sep, QString::fromLatin1(r.a), QString::fromLatin1(r.b)), QString::fromLatin1(r.expected)) << r.a << " + " << r.b;

  struct SplitRow {
    const char* path;
    const char* first;
    const char* second;
  } codes[] = {{"01\\02\\03\\", "01\\02\\", "03"}, {"01\\02", "01\\", "02"}, {"01", "\\", "01"}, {"01\\", "\\", "01"}};
  QString a, b;
  for (const auto& r : codes) {
    SplitCodePath(QString::fromLatin1(r.path), sep, a, b);
    EXPECT_EQ(a + QLatin1Char('|') + b, QString::fromLatin1(r.first) + QLatin1Char('|') + QString::fromLatin1(r.second)) << r.path;
  }
  SplitRow parts[] = {{"c:\\dir\\file.txt", "c:\\dir\\", "file.txt"}, {"c:\\dir\\sub\\\\", "c:\\dir\\", "sub"}, {"file", "", "file"}};
  for (const auto& r : parts) {
    SplitLastPathPart(QString::fromLatin1(r.path), a, b);
    EXPECT_EQ(a + QLatin1Char('|') + b, QString::fromLatin1(r.first) + QLatin1Char('|') + QString::fromLatin1(r.second)) << r.path;
  }
}

TEST(TextCodec, EveryByteRoundTripsAndUnencodableCharactersAreCounted) {
  QByteArray all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  for (const TTextCodec* codec : {&TTextCodec::Win1251(), &TTextCodec::Ibm866()}) {
    const QString text = codec->Decode(all);
    ASSERT_EQ(text.size(), 256);
    int bad = -1;
    EXPECT_EQ(codec->Encode(text, &bad), all);
    EXPECT_EQ(bad, 0);
  }
  struct Row {
    const TTextCodec* codec;
    const char* text;
    const char* hex;
    int unencodable;
  } rows[] = {
      {&TTextCodec::Win1251(), "Ёё№€", "a8b8b988", 0},
      {&TTextCodec::Ibm866(), "Ёё№", "f0f1fc", 0},
      {&TTextCodec::Ibm866(), "a€b", "613f62", 1},
      {&TTextCodec::Win1251(), "x\xF0\x9F\x98\x80y─", "783f793f", 2},  // a surrogate pair is one character
      {&TTextCodec::Win1251(), "\xC2\x98", "98", 0},
  };
  for (const Row& r : rows) {
    int bad = -1;
    EXPECT_EQ(r.codec->Encode(U(r.text), &bad).toHex(), QByteArray(r.hex)) << r.text;
    EXPECT_EQ(bad, r.unencodable) << r.text;
  }
  int bad = -1;
  EXPECT_EQ(StrToOem(U("Итог: 5 №"), &bad).toHex(), QByteArray("88e2aea33a203520fc"));
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(OemToStr(QByteArray::fromHex("88e2aea3")), U("Итог"));
  EXPECT_TRUE(StrToOem(QString()).isEmpty());
}

TEST(StrUtils, ClipboardGoesThroughTheHooks) {
  ClipboardHooks() = {};
  CopyTextToClipboard(QStringLiteral("x"));  // no GUI: nothing happens
  EXPECT_EQ(GetClipboardText(), QString());
  QString board;
  ClipboardHooks().SetText = [&](const QString& s) { board = s; };
  ClipboardHooks().GetText = [&] { return board; };
  CopyTextToClipboard(U("Ёлка"));
  EXPECT_EQ(GetClipboardText(), U("Ёлка"));
  ClipboardHooks() = {};
}

}  // namespace
