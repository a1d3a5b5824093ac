/*
 * Checks how server text becomes typed values, how decimals are compared, how numbers and dates
 * are formatted for display, and how the record store keeps, moves and sorts rows. Most tests run
 * a table of inputs and expected results through one function. The store tests feed text rows
 * through Cells and read them back with Storage, which is told the field type at the time of
 * reading, so one stored text can serve different types.
 */
#include "AmbError.h"
#include "DisplayFormats.h"
#include "FieldConvert.h"
#include "RecordStore.h"
#include <gtest/gtest.h>

using namespace amb;

namespace {

// One server text with the Variant it must become; expected fixes both the variant type and the
// value.
struct TextCase {
  TFieldType type;
  const char* text;
  Variant expected;
};

// Currency counts in ten-thousandths, so "0.5000" is raw 5000. Day 0 is 1899-12-30, and the
// fraction of a negative date still counts forward in the day: -1.25 is 1899-12-29 at 06:00. A
// zone offset is dropped without moving the hour. Trailing blanks go from string and fixed-char
// values but stay in a memo.
TEST(FieldConvert, ServerTextBecomesTheValueOfItsFieldType) {
  const TextCase cases[] = {
      {ftInteger, "-42", Variant(-42)},
      {ftLargeint, "9000000000", Variant(std::int64_t(9000000000))},
      {ftSmallint, "7", Variant(7)},
      {ftFloat, "1.5e3", Variant(1500.0)},
      {ftCurrency, "-123456789012345.6789", Variant(Currency::FromRaw(-1234567890123456789LL))},
      {ftCurrency, "0.5000", Variant(Currency::FromRaw(5000))},
      {ftBCD, "0012.500", Variant(QStringLiteral("12.5"))},
      {ftFMTBcd, "-0.000001", Variant(QStringLiteral("-0.000001"))},
      {ftBoolean, "t", Variant(true)},
      {ftBoolean, "f", Variant(false)},
      {ftDate, "2024-02-29", Variant(TDateTime::EncodeDate(2024, 2, 29))},
      {ftDateTime, "2024-02-29 13:45:10.250",
       Variant(TDateTime::Combine(TDateTime::EncodeDate(2024, 2, 29), TDateTime::EncodeTime(13, 45, 10, 250)))},
      {ftDateTime, "1899-12-29 06:00:00", Variant(TDateTime(-1.25))},
      {ftDateTime, "2024-01-02 10:00:00+03", Variant(TDateTime::Combine(TDateTime::EncodeDate(2024, 1, 2), TDateTime::EncodeTime(10, 0, 0, 0)))},
      {ftTime, "14:05:09", Variant(TDateTime::EncodeTime(14, 5, 9, 0))},
      {ftString, "abc   ", Variant(QStringLiteral("abc"))},
      {ftFixedChar, "ab        ", Variant(QStringLiteral("ab"))},
      {ftMemo, "line  ", Variant(QStringLiteral("line  "))},
      {ftString, "Ёжик", Variant(QStringLiteral("Ёжик"))},
      {ftGuid, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", Variant(QStringLiteral("{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}"))},
      {ftBlob, "\\x00ff41", Variant(QByteArray("\x00\xff" "A", 3))},
  };
  for (const auto& c : cases) {
    const Variant v = PgTextToStorage(c.type, c.text, qstrlen(c.text));
    // The type is checked apart from the value, so a right number in the wrong kind of Variant
    // still fails.
    EXPECT_EQ(v.VarType(), c.expected.VarType()) << c.text;
    EXPECT_TRUE(v == c.expected) << c.text << " -> " << v.ToString().toStdString();
  }
}

// Unreadable text and a readable number out of range raise different errors. Scaled by 10000,
// 999999999999999.9999 passes the 64-bit limit of about 9.22e18; 3000000000 passes the 32-bit
// limit of 2147483647.
TEST(FieldConvert, BadTextAndMoneyBeyondRangeAreRefused) {
  EXPECT_THROW(PgTextToStorage(ftInteger, "x1", 2), EConvertError);
  EXPECT_THROW(PgTextToStorage(ftDate, "2024-13-01", 10), EConvertError);
  EXPECT_THROW(PgTextToStorage(ftCurrency, "999999999999999.9999", 20), EOverflow);
  EXPECT_THROW(PgTextToStorage(ftInteger, "3000000000", 10), EOverflow);
}

// Four decimals fit Currency, while the six of 1.123456 force a double. In the other direction the
// stored form is plain decimal text with a point and no trailing zeros, so "1 234,50" becomes
// "1234.5".
TEST(FieldConvert, DecimalsAnswerAsExactMoneyWhenTheyFitElseAsDouble) {
  EXPECT_EQ(StorageToValue(ftBCD, Variant(QStringLiteral("12.3456"))).VarType(), varCurrency);
  const Variant wide = StorageToValue(ftFMTBcd, Variant(QStringLiteral("1.123456")));
  EXPECT_EQ(wide.VarType(), varDouble);
  EXPECT_DOUBLE_EQ(wide.ToDouble(), 1.123456);
  EXPECT_TRUE(ToStorage(ftBCD, Variant(Currency::FromRaw(15000))) == Variant(QStringLiteral("1.5")));
  EXPECT_TRUE(ToStorage(ftBCD, Variant(QStringLiteral("1 234,50"))) == Variant(QStringLiteral("1234.5")));
  EXPECT_THROW(ToStorage(ftBCD, Variant(QStringLiteral("abc"))), EConvertError);
}

// Comparing as plain text would put "10" before "2". Both sides are normalized first, and NaN
// ranks above the number it is compared with.
TEST(FieldConvert, DecimalTextsCompareByValue) {
  struct Row {
    const char* a;
    const char* b;
    int expected;
  };
  const Row rows[] = {{"2", "10", -1},     {"-2", "-10", 1}, {"1.5", "1.25", 1}, {"0", "-0.1", 1},
                      {"12.5", "12.5", 0}, {"NaN", "1e9", 1}, {"0.001", "0.01", -1}, {"-1", "1", -1}};
  for (const auto& r : rows) {
    QString a, b;
    ASSERT_TRUE(NormalizeDecimalText(QString::fromLatin1(r.a), a)) << r.a;
    ASSERT_TRUE(NormalizeDecimalText(QString::fromLatin1(r.b), b)) << r.b;
    EXPECT_EQ(CompareDecimalText(a, b), r.expected) << r.a << " vs " << r.b;
  }
}

// Sections are split by semicolons: positive, negative, zero. An empty negative section falls back
// to the first one with a minus, so -1500.5 keeps its sign, while zero takes the third section, a
// single blank. Halves round away from zero as written in decimal: 2.675 gives 2,68 although the
// nearest double lies slightly below it.
TEST(DisplayFormats, NumbersFollowTheFormatLanguageWithRussianSeparators) {
  struct Row {
    const char* format;
    double value;
    const char* expected;
  };
  const Row rows[] = {
      {"#,##0.00", 1234567.891, "1\u00a0234\u00a0567,89"},
      {"0.00", 2.675, "2,68"},
      {"0.##", 2.5, "2,5"},
      {"0.##", 2.0, "2"},
      {"#,##0.00р.;; ", 0.0, " "},
      {"#,##0.00р.;; ", -1500.5, "-1\u00a0500,50р"},
      {"0.0;(0.0)", -3.25, "(3,3)"},
      {"000", 7, "007"},
      {"#", 0.4, ""},
      {"0.00E+00", 12345, "1,23E+04"},
      {"'Итого: '0", 5, "Итого: 5"},
      // A blank between the whole part's digit places groups thousands; elsewhere it is a blank.
      {"# ##0.00", 150, "150,00"},
      {"# ##0.00", 1234567.5, "1\u00a0234\u00a0567,50"},
      {"0.00 р", 3, "3,00 р"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(FormatFloat(QString::fromUtf8(r.format), r.value), QString::fromUtf8(r.expected)) << r.format << " " << r.value;
  // Raw -1 is the smallest money step, -0.0001. The decimal text on the next check has 21 whole
  // digits, more than a double can hold, so it has to be rounded as text: .005 goes up to ,01.
  EXPECT_EQ(FormatCurr(QStringLiteral("0.0000"), Currency::FromRaw(-1)), QStringLiteral("-0,0001"));
  EXPECT_EQ(FormatDecimalText(QStringLiteral("0.00"), QStringLiteral("123456789012345678901.005")),
            QStringLiteral("123456789012345678901,01"));
}

TEST(DisplayFormats, DatesFollowTheFormatLanguage) {
  const TDateTime t = TDateTime::Combine(TDateTime::EncodeDate(2024, 3, 5), TDateTime::EncodeTime(9, 7, 3, 45));
  struct Row {
    const char* format;
    const char* expected;
  };
  // The letters mm mean minutes after an hour and the month elsewhere, so "hh:mm" gives 09:07 but
  // "dd.mm.yyyy" gives 05.03.2024. Quoted text is copied as it is.
  const Row rows[] = {{"dd.mm.yyyy", "05.03.2024"}, {"d/m/yy", "5.3.24"},      {"hh:mm", "09:07"},
                      {"hh:nn:ss.zzz", "09:07:03.045"}, {"c", "05.03.2024 9:07:03"}, {"mmmm yyyy", "Март 2024"},
                      {"\"г.\" yyyy", "г. 2024"}};
  for (const auto& r : rows)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(r.format), t), QString::fromUtf8(r.expected)) << r.format;
}

// ---- record store ----

std::vector<TTextCell> Cells(std::initializer_list<const char*> texts) {
  std::vector<TTextCell> cells;
  // A null pointer becomes a default cell, which the store reads as NULL; an empty text becomes a
  // cell of length 0, which is a value.
  for (const char* t : texts) cells.push_back(t ? TTextCell{t, static_cast<int>(qstrlen(t)), false} : TTextCell{});
  return cells;
}

TEST(RecordStore, KeepsTextAndValueCellsAndNumbersRecordsByTheTableRule) {
  TRecordStore store(3);
  store.AppendTextRow(Cells({"1", "alpha", nullptr}).data());
  store.AppendTextRow(Cells({"2", "", "5.5000"}).data());
  store.AppendRow({Variant(3), Variant(QStringLiteral("гамма")), Variant(Currency::FromRaw(70000))});
  ASSERT_EQ(store.Count(), 3);
  EXPECT_TRUE(store.IsNull(0, 2));
  EXPECT_FALSE(store.IsNull(1, 1));  // an empty text is no NULL
  EXPECT_TRUE(store.Storage(1, 2, ftCurrency) == Variant(Currency::FromRaw(55000)));
  EXPECT_TRUE(store.Storage(2, 1, ftString) == Variant(QStringLiteral("гамма")));
  // Rows appended as values stay values; rows appended as text are converted when read.
  EXPECT_EQ(store.Cell(2, 0).Kind, TCellRef::ckValue);

  // Insert at 1: the new row gets 1, those after it move up; delete at 0 moves them back.
  const int id0 = store.RowId(0);
  store.InsertRow(1, {Variant(9), Variant::Null(), Variant::Null()});
  EXPECT_EQ((std::vector<int>{store.RecordNo(0), store.RecordNo(1), store.RecordNo(2), store.RecordNo(3)}),
            (std::vector<int>{0, 1, 2, 3}));
  store.DeleteRow(0);
  EXPECT_EQ((std::vector<int>{store.RecordNo(0), store.RecordNo(1), store.RecordNo(2)}), (std::vector<int>{0, 1, 2}));
  // The id was taken before the insert and the delete; once its row is gone, the lookup answers
  // -1.
  EXPECT_EQ(store.PositionOfId(id0), -1);

  // Rewriting one cell keeps the other cells as they were.
  store.SetCell(1, 1, Variant(QStringLiteral("beta")));
  // Row 1 is now the one appended second, as text. Replacing its middle cell must not turn its
  // neighbours into values.
  EXPECT_EQ(store.Cell(1, 0).Kind, TCellRef::ckText);
  EXPECT_TRUE(store.Storage(1, 1, ftString) == Variant(QStringLiteral("beta")));
  EXPECT_TRUE(store.Storage(1, 2, ftCurrency) == Variant(Currency::FromRaw(55000)));
}

// The sort gives 10, 20, 30, so the id of "10" is found at 0. Moving row 0 to 2 gives 20, 30, 10,
// and the same id is found at 2.
TEST(RecordStore, IdsFollowRowsThroughSortAndMove) {
  TRecordStore store(1);
  for (const char* t : {"30", "10", "20"}) store.AppendTextRow(Cells({t}).data());
  const int id10 = store.RowId(1);
  store.SortRows({TSortKey{0, ftInteger}}, false);
  EXPECT_EQ(store.PositionOfId(id10), 0);
  store.MoveRow(0, 2);
  EXPECT_EQ(store.PositionOfId(id10), 2);
  EXPECT_TRUE(store.Storage(2, 0, ftInteger) == Variant(10));
}

TEST(RecordStore, RewrittenRowsDoNotGrowTheArenaWithoutBound) {
  TRecordStore store(1);
  for (int i = 0; i < 1000; ++i) store.AppendRow({Variant(QString(200, QLatin1Char('x')))});
  const std::size_t before = store.MemoryUsed();
  for (int round = 0; round < 50; ++round)
    for (int i = 0; i < 1000; ++i) store.SetRow(i, {Variant(QString(200, QLatin1Char('y')))});
  // Fifty rounds rewrite every row with a text of the same length. If old texts were never
  // reclaimed, the memory would grow to about fifty times the first fill; six times leaves room
  // for slack between clean-ups.
  EXPECT_LT(store.MemoryUsed(), before * 6);
  EXPECT_TRUE(store.Storage(999, 0, ftString) == Variant(QString(200, QLatin1Char('y'))));
}

// Column 0 is the sort key and column 1 carries the original index, so the order can be read back
// after the sort. For 10, 9, NULL, -1 the result is 2, 3, 1, 0: NULL first, then -1, 9 and 10.
TEST(RecordStore, SortComparesEveryKeyKindByValueNullsFirst) {
  struct Row {
    TFieldType type;
    std::vector<const char*> values;  // nullptr = NULL
    std::vector<int> order;           // original indexes after an ascending sort
  };
  // The inputs are picked so that a plain text comparison would go wrong, as with "100" and "20".
  // In the Russian row Ё sorts beside Е, not before А as its code would place it, and a capital
  // letter does not outrank a small one.
  const Row rows[] = {
      {ftInteger, {"10", "9", nullptr, "-1"}, {2, 3, 1, 0}},
      {ftFloat, {"2.5", "-1e3", "2.25"}, {1, 2, 0}},
      {ftCurrency, {"0.0002", "0.0001", "-5"}, {2, 1, 0}},
      {ftBCD, {"10.01", "9.999", "10.001"}, {1, 2, 0}},
      {ftFMTBcd, {"100", "20"}, {1, 0}},
      {ftFixedChar, {"b  ", "a  "}, {1, 0}},
      {ftDateTime, {"2024-01-02 00:00:00", "2023-12-31 23:59:59"}, {1, 0}},
      {ftBoolean, {"t", "f"}, {1, 0}},
      {ftString, {"яма", "Ёж", "Аист", "Ель"}, {2, 1, 3, 0}},
  };
  for (const auto& r : rows) {
    TRecordStore store(2);
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      // Cells takes bare pointers, so the index text is kept in a named object that lives until
      // the row has been appended.
      const QByteArray idx = QByteArray::number(static_cast<int>(i));
      std::vector<TTextCell> cells = Cells({r.values[i], idx.constData()});
      store.AppendTextRow(cells.data());
    }
    store.SortRows({TSortKey{0, r.type}}, false);
    std::vector<int> got;
    for (int i = 0; i < store.Count(); ++i) got.push_back(store.Storage(i, 1, ftInteger).ToInt());
    EXPECT_EQ(got, r.order) << "type " << int(r.type);
  }
}

}  // namespace
