/*
 * Checks how money, plain numbers and weights are spelled out in Russian, together with the
 * helpers that supply word endings and group names. Tables of inputs and expected texts drive the
 * longer tests, and the input is streamed into the failure message so that a broken row names
 * itself. Money amounts enter as text through one parsing helper. The tests share no state and can
 * run in any order. Spaces and the closing full stop count in the comparison, except where a
 * result is trimmed first.
 */
#include "MoneyWords.h"
#include <gtest/gtest.h>

namespace {

// Takes text, not a double: 922337203685477.5807 has 19 significant digits, and the nearest double
// would end in .625, giving other kopecks.
Currency Money(const char* text) { return Currency::Parse(QString::fromLatin1(text)); }

// Exact zero ends with a full stop while 0.0001 gives the same words without one, so the two take
// different paths. Rounding to kopecks carries into the rubles: 1.995 becomes 2.00. The sign is
// dropped, so -5.5 reads like 5.5.
TEST(MoneyWords, MoneyInWords) {
  struct Row { const char* sum; const char* words; };
  const Row rows[] = {
      {"0", "Ноль рублей 00 копеек."},
      {"1", "Один рубль 00 копеек"},
      {"21.01", "Двадцать один рубль 01 копейка"},
      {"1000", "Одна тысяча рублей 00 копеек"},
      {"2000000", "Два миллиона рублей 00 копеек"},
      {"0.05", "Ноль рублей 05 копеек"},
      {"22.22", "Двадцать два рубля 22 копейки"},
      {"111.11", "Сто одиннадцать рублей 11 копеек"},
      {"3004.5", "Три тысячи четыре рубля 50 копеек"},
      {"1.995", "Два рубля 00 копеек"},
      {"-5.5", "Пять рублей 50 копеек"},
      {"0.0001", "Ноль рублей 00 копеек"},
      // beyond 32 bits
      {"2147483648", "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок "
                     "восемь рублей 00 копеек"},
      {"5000001000000", "Пять триллионов один миллион рублей 00 копеек"},
      {"922337203685477.5807", "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три "
                               "миллиона шестьсот восемьдесят пять тысяч четыреста семьдесят семь рублей 58 копеек"},
  };
  for (const Row& r : rows) EXPECT_EQ(MoneyInWords(Money(r.sum)), QString::fromUtf8(r.words)) << r.sum;
}

TEST(MoneyWords, VariantsWithoutKopecksOrRubles) {
  EXPECT_EQ(MoneyInWordsNoKop(Money("0")), QStringLiteral("Ноль рублей."));
  // Kopecks are cut here, not rounded: 24.99 stays at twenty-four.
  EXPECT_EQ(MoneyInWordsNoKop(Money("24.99")), QStringLiteral("Двадцать четыре рубля"));
  // With false the kopecks are left out when they are zero and kept otherwise; with true a whole
  // sum still ends in 00.
  EXPECT_EQ(MoneyInWordsOpt(false, Money("24")), QStringLiteral("Двадцать четыре рубля"));
  EXPECT_EQ(MoneyInWordsOpt(false, Money("24.01")), QStringLiteral("Двадцать четыре рубля 01 копейка"));
  EXPECT_EQ(MoneyInWordsOpt(true, Money("24")), QStringLiteral("Двадцать четыре рубля 00 копеек"));
  // The first argument is the text for a zero sum. Under these flags 12.03 keeps its kopecks but
  // loses the word for rubles.
  EXPECT_EQ(MoneyInWordsEx(QStringLiteral("-"), true, false, Money("12.03")), QStringLiteral("Двенадцать 03 копейки"));
  EXPECT_EQ(MoneyInWordsEx(QStringLiteral("-"), true, false, Money("0")), QStringLiteral("-"));
}

// The gender applies to the last group, while thousands stay feminine: masculine 2002 has "Две"
// before the thousands and "два" at the end. The fraction is not rounded straight to a whole
// number: 2.995 gives three, 2.99495 gives two.
TEST(MoneyWords, NumberInWords) {
  struct Row { int gender; double value; const char* words; };
  const Row rows[] = {
      {GenderFeminine, 2, "Две"},
      {GenderMasculine, -12, "Минус двенадцать"},
      {GenderNeuter, 1, "Одно"},
      {GenderFeminine, 21, "Двадцать одна"},
      {GenderMasculine, 1001, "Одна тысяча один"},
      {GenderMasculine, 2002, "Две тысячи два"},
      {GenderMasculine, 999999, "Девятьсот девяносто девять тысяч девятьсот девяносто девять"},
      {GenderMasculine, 2.995, "Три"},
      {GenderMasculine, 2.99495, "Два"},
      {GenderMasculine, 1e-11, "ноль"},
      {GenderMasculine, 3000000000.0, "Три миллиарда"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(NumberInWords(r.gender, QStringLiteral("ноль"), r.value).trimmed(), QString::fromUtf8(r.words)) << r.value;
  // The millions and thousands groups are empty here and must leave neither a name nor a doubled
  // space.
  EXPECT_EQ(NumberInWords(GenderMasculine, QStringLiteral("ноль"), Currency::FromInt(4000000000001LL)),
            QStringLiteral("Четыре триллиона один"));
  // One below the 32-bit minimum, so the minus and the magnitude both have to survive in a wider
  // type.
  EXPECT_EQ(NumberInWords(GenderMasculine, QString(), Currency::FromInt(-2147483649LL)),
            QStringLiteral("Минус два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот "
                           "сорок девять"));
  EXPECT_EQ(NumberInWords(GenderMasculine, QStringLiteral("ноль"), Currency()), QStringLiteral("ноль"));
}

// Covers one group of up to three digits; 0 and 1000 both give empty text. Spacing is uneven: 12
// starts with a space, 120 does not, and callers have to allow for that.
TEST(MoneyWords, HundredsAndGroupNames) {
  EXPECT_EQ(HundredsInWords(0, GenderMasculine), QString());
  EXPECT_EQ(HundredsInWords(1000, GenderMasculine), QString());
  EXPECT_EQ(HundredsInWords(12, GenderMasculine), QStringLiteral(" двенадцать"));
  EXPECT_EQ(HundredsInWords(120, GenderMasculine), QStringLiteral("сто двадцать"));
  EXPECT_EQ(HundredsInWords(999, GenderMasculine), QStringLiteral("девятьсот девяносто девять"));
  EXPECT_EQ(HundredsInWords(302, GenderFeminine), QStringLiteral("триста две"));
  EXPECT_EQ(HundredsInWords(302, GenderNeuter), QStringLiteral("триста два"));
  // A gender code of 3 yields no word for the unit.
  EXPECT_EQ(HundredsInWords(1, 3), QString());
  // Group 0 is the units and has no name. The other names carry a space on both sides, ready to
  // stand between two groups.
  EXPECT_EQ(GroupNameInWords(5, 0), QString());
  EXPECT_EQ(GroupNameInWords(1, 1), QStringLiteral(" тысяча "));
  EXPECT_EQ(GroupNameInWords(3, 3), QStringLiteral(" миллиарда "));
  EXPECT_EQ(GroupNameInWords(5, 4), QStringLiteral(" триллионов "));
}

TEST(MoneyWords, Endings) {
  struct Row { std::int64_t n; const char* thousands; const char* millions; const char* kopecks; const char* rubles; const char* tonnes; };
  // The last two digits decide first: 11 to 14 take the plural, so 111 goes with 11. Otherwise the
  // last digit decides, so 1001 goes with 1 and 2000000002 with 2. Rubles come as a whole word
  // with a leading space, the rest as letters to append to a stem.
  const Row rows[] = {
      {0, "", "ов", "ек", " рублей", ""},       {1, "а", "", "йка", " рубль", "а"},
      {2, "и", "а", "йки", " рубля", "ы"},      {4, "и", "а", "йки", " рубля", "ы"},
      {5, "", "ов", "ек", " рублей", ""},       {11, "", "ов", "ек", " рублей", ""},
      {12, "", "ов", "ек", " рублей", ""},      {13, "", "ов", "ек", " рублей", ""},
      {14, "", "ов", "ек", " рублей", ""},      {20, "", "ов", "ек", " рублей", ""},
      {21, "а", "", "йка", " рубль", "а"},      {22, "и", "а", "йки", " рубля", "ы"},
      {111, "", "ов", "ек", " рублей", ""},     {1001, "а", "", "йка", " рубль", "а"},
      {2000000002, "и", "а", "йки", " рубля", "ы"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ThousandsEnding(r.n), QString::fromUtf8(r.thousands)) << r.n;
    EXPECT_EQ(MillionsEnding(r.n), QString::fromUtf8(r.millions)) << r.n;
    EXPECT_EQ(KopecksEnding(r.n), QString::fromUtf8(r.kopecks)) << r.n;
    EXPECT_EQ(RublesWord(r.n), QString::fromUtf8(r.rubles)) << r.n;
    EXPECT_EQ(TonnesEnding(r.n), QString::fromUtf8(r.tonnes)) << r.n;
  }
}

// The value is in tonnes and its thousandths are kilograms. 0.9996 rounds to 1000 kg and carries
// into a full tonne; -0.5 loses its sign and its empty tonnes; a whole weight such as 111 has no
// kilograms at all.
TEST(MoneyWords, WeightInWords) {
  struct Row { bool withKg, fullKg; double value; const char* words; };
  const Row rows[] = {
      {true, true, 1.5, "Одна тонна 500 килограмм"},
      {true, false, 1.5, "Одна тонна 500 кг"},
      {false, true, 1.5, "Одна тонна"},
      {true, true, 2.003, "Две тонны 3 килограмма"},
      {true, true, 21.022, "Двадцать одна тонна 22 килограмма"},
      {true, true, 5.112, "Пять тонн 112 килограмм"},
      {true, true, 111, "Сто одиннадцать тонн"},
      {true, false, -0.5, "500 кг"},
      {true, true, 1000, "Одна тысяча тонн"},
      {true, true, 0.9996, "Одна тонна"},
      {true, true, 0, "ноль"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(WeightInWords(QStringLiteral("ноль"), r.withKg, r.fullKg, r.value), QString::fromUtf8(r.words)) << r.value;
}

TEST(MoneyWords, DigitTexts) {
  EXPECT_EQ(MoneyRubKopText(Money("1500.5")), QStringLiteral("1500 руб. 50 коп. "));
  EXPECT_EQ(MoneyRubKopText(Money("0")), QStringLiteral("0 руб. 00 коп. "));
  // Unlike the sums in words, the digits keep the minus: -3.456 rounds to -3.46. The trailing
  // space belongs to the result.
  EXPECT_EQ(MoneyRubKopText(Money("-3.456")), QStringLiteral("-3 руб. 46 коп. "));
  struct Row { const char* sum; const char* text; };
  // The suffix replaces the kopecks when they round to zero: 0.004 gives "0=", while 1500.005
  // rounds up to "1500-01".
  const Row rows[] = {{"1500", "1500="}, {"1500.50", "1500-50"}, {"1500.005", "1500-01"}, {"0.004", "0="},
                      {"3000000000.07", "3000000000-07"}};
  for (const Row& r : rows) EXPECT_EQ(PaySumText(QLatin1Char('-'), QStringLiteral("="), Money(r.sum)), QString::fromUtf8(r.text)) << r.sum;
}

}  // namespace
