#pragma once
#include "Currency.h"
#include <QtCore/QString>
#include <cstdint>

// Russian numbers and amounts in words for payment documents and printed forms.

// Gender of the units: masculine (один), feminine (одна), neuter (одно).
enum : int { GenderMasculine = 0, GenderFeminine = 1, GenderNeuter = 2 };

// Words for 0..999 ("сто двадцать один"); the tens and units carry a leading blank; empty for
// 1000 and above.
QString HundredsInWords(int N, int Gender);

// The form of a counted word that Russian gives N: One for 1, 21, ..., Few for 2-4, 22-24,
// ..., Many for the rest, 11-14 included ("год", "года", "лет"); by the last two digits.
QString CountedWord(std::int64_t N, const char* One, const char* Few, const char* Many);
// N and its counted word: "1 год", "2 года", "5 лет", "21 год".
QString CountedText(std::int64_t N, const char* One, const char* Few, const char* Many);

// Endings by the last two digits (by the last digit from 20 on).
QString ThousandsEnding(std::int64_t N);  // after "тысяч": а / и / -
QString MillionsEnding(std::int64_t N);   // after "миллион", "миллиард", "триллион": - / а / ов
QString KopecksEnding(std::int64_t N);    // after "копе": йка / йки / ек
QString RublesWord(std::int64_t N);       // " рубль" / " рубля" / " рублей"
QString TonnesEnding(std::int64_t N);     // after "тонн": а / ы / -

// " тысяча ", " миллиона ", ... for a group value N of group 1..4 (thousands .. trillions);
// empty for group 0.
QString GroupNameInWords(std::int64_t N, int Group);

// The whole part of |Value| (after rounding to 2 decimals) in words, "минус " in front of a
// negative value, first letter capitalised; ZeroText for zero.
QString NumberInWords(int Gender, const QString& ZeroText, Currency Value);
QString NumberInWords(int Gender, const QString& ZeroText, double Value);

// "Двадцать один рубль 01 копейка"; the sign of Sum is not shown.
QString MoneyInWordsEx(const QString& ZeroText, bool WithKopecks, bool WithRubles, Currency Sum);
QString MoneyInWords(Currency Sum);
QString MoneyInWordsNoKop(Currency Sum);
// Without kopecks for a whole sum unless AlwaysKopecks.
QString MoneyInWordsOpt(bool AlwaysKopecks, Currency Sum);

// A weight given in tonnes: "Одна тонна 500 килограмм".
QString WeightInWords(const QString& ZeroText, bool WithKg, bool FullKgWord, double Value);

// "1500 руб. 50 коп. "
QString MoneyRubKopText(Currency Sum);
// Payment-order notation: 1500-50, and 1500= for a whole sum with the mark "=".
QString PaySumText(QChar DecSep, const QString& WholeMark, Currency Sum);
