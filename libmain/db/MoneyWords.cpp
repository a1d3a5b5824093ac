/*
 * Spells numbers, ruble sums and weights in Russian words and formats sums in figures for payment
 * papers. A value is rounded as a magnitude and cut into groups of three digits; HundredsInWords
 * and GroupNameInWords word each group, and the sign and the capital letter come last. The money
 * and weight functions pass NumberInWords just the whole part and append the unit and the fraction
 * themselves. EndingForm chooses the grammatical form for all of them.
 */
#include "MoneyWords.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "AmbUtils.h"
#include <cmath>

namespace {

// 0 for the form of 1, 1 for 2..4, 2 for the rest (0, 5..20, ...): by the last two digits,
// from 20 on by the last digit.
int EndingForm(std::int64_t n) {
  // The remainder is taken before the sign is dropped, so negating the smallest 64-bit value
  // cannot overflow. 111 leaves 11 and takes the third form; 121 leaves 21, then 1, and takes the
  // first.
  n = n < 0 ? -(n % 100) : n % 100;
  if (n >= 20) n %= 10;
  if (n == 1) return 0;
  if (n >= 2 && n <= 4) return 1;
  return 2;
}

QString TrimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s.at(i) == QLatin1Char(' ')) ++i;
  return s.mid(i);
}

QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}

// Whole is the magnitude already rounded; the zero test is the caller's.
QString WholeInWords(int gender, std::int64_t whole, bool negative) {
  QString result;
  std::int64_t rest = whole;
  // Groups run from the units up, each put in front of the text so far: 2021 gives "двадцать
  // один", then value 2 of group 1 makes it "две тысячи двадцать один".
  for (int group = 0; rest > 0 && group <= 4; ++group) {
    const std::int64_t value = rest % 1000;
    rest /= 1000;
    // An empty group must not leave its name behind: 1000005 skips the thousands and reads "один
    // миллион пять".
    if (group > 0 && value == 0) continue;
    const int g = group == 0 ? gender : group == 1 ? GenderFeminine : GenderMasculine;
    result = TrimLeft(HundredsInWords(static_cast<int>(value), g) + GroupNameInWords(value, group) + result);
  }
  if (negative) result = QStringLiteral("минус ") + result;
  return CapitalizeFirst(result);
}

// The magnitude of a float rounded half away from zero to 2 decimals, exactly: the shortest text
// of the double truncated to 4 decimals decides the same as the full value would.
Currency AbsToCents(double value) {
  Currency c;
  // Cutting to 4 decimals avoids rounding twice: 0.99499996 becomes 0.9949 and then 0.99, where
  // rounding at this step would give 0.9950 and then 1.00, a different whole part.
  if (!Currency::TryParse(QString::number(std::fabs(value), 'g', 15), c, TRoundMode::Truncate))
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(value));
  return c.Round(2, TRoundMode::HalfAway);
}

}  // namespace

QString HundredsInWords(int N, int Gender) {
  if (N < 0 || N >= 1000) return {};
  static const char* const hundreds[] = {"", "сто", "двести", "триста", "четыреста", "пятьсот",
                                         "шестьсот", "семьсот", "восемьсот", "девятьсот"};
  static const char* const tens[] = {"", "", " двадцать", " тридцать", " сорок", " пятьдесят",
                                     " шестьдесят", " семьдесят", " восемьдесят", " девяносто"};
  static const char* const units[] = {"", "", "", " три", " четыре", " пять", " шесть", " семь",
                                      " восемь", " девять", " десять", " одиннадцать", " двенадцать",
                                      " тринадцать", " четырнадцать", " пятнадцать", " шестнадцать",
                                      " семнадцать", " восемнадцать", " девятнадцать"};
  QString s = QString::fromUtf8(hundreds[N / 100]) + QString::fromUtf8(tens[N / 10 % 10]);
  // 10 to 19 have words of their own, so there the last two digits index units: 112 gives "сто"
  // and 12, 121 gives "сто двадцать" and 1. Entries 1 and 2 are blank because their words depend
  // on Gender.
  const int u = N / 10 % 10 < 2 ? N % 100 : N % 10;
  if (u == 1) {
    if (Gender == GenderMasculine) s += QStringLiteral(" один");
    else if (Gender == GenderFeminine) s += QStringLiteral(" одна");
    else if (Gender == GenderNeuter) s += QStringLiteral(" одно");
  } else if (u == 2) {
    s += Gender == GenderFeminine ? QStringLiteral(" две") : QStringLiteral(" два");
  } else {
    s += QString::fromUtf8(units[u]);
  }
  return s;
}

QString CountedWord(std::int64_t N, const char* One, const char* Few, const char* Many) {
  const char* forms[] = {One, Few, Many};
  return QString::fromUtf8(forms[EndingForm(N)]);
}

QString CountedText(std::int64_t N, const char* One, const char* Few, const char* Many) {
  return QString::number(N) + QLatin1Char(' ') + CountedWord(N, One, Few, Many);
}

QString ThousandsEnding(std::int64_t N) { return CountedWord(N, "а", "и", ""); }
QString MillionsEnding(std::int64_t N) { return CountedWord(N, "", "а", "ов"); }
QString KopecksEnding(std::int64_t N) { return CountedWord(N, "йка", "йки", "ек"); }
QString RublesWord(std::int64_t N) { return CountedWord(N, " рубль", " рубля", " рублей"); }
QString TonnesEnding(std::int64_t N) { return CountedWord(N % 1000, "а", "ы", ""); }

// The blanks on both sides part the name from its number and from the lower groups. With nothing
// below, the last blank stays, so callers that append a unit trim it.
QString GroupNameInWords(std::int64_t N, int Group) {
  switch (Group) {
    case 1: return QStringLiteral(" тысяч") + ThousandsEnding(N) + QLatin1Char(' ');
    case 2: return QStringLiteral(" миллион") + MillionsEnding(N) + QLatin1Char(' ');
    case 3: return QStringLiteral(" миллиард") + MillionsEnding(N) + QLatin1Char(' ');
    case 4: return QStringLiteral(" триллион") + MillionsEnding(N) + QLatin1Char(' ');
    default: return {};
  }
}

QString NumberInWords(int Gender, const QString& ZeroText, Currency Value) {
  if (Value.IsZero()) return ZeroText;
  // Rounding precedes taking the whole part, so kopecks can carry into it: 1.995 becomes 2.00 and
  // reads "Два". The sign comes from Value because Abs has dropped it.
  return WholeInWords(Gender, Value.Abs().Round(2, TRoundMode::HalfAway).IntPart(), Value.Raw() < 0);
}

QString NumberInWords(int Gender, const QString& ZeroText, double Value) {
  if (std::fabs(Value) <= 1e-10) return ZeroText;
  return WholeInWords(Gender, AbsToCents(Value).IntPart(), Value < 0);
}

QString MoneyInWordsEx(const QString& ZeroText, bool WithKopecks, bool WithRubles, Currency Sum) {
  if (Sum.IsZero()) return ZeroText;
  const Currency a = Sum.Abs().Round(2, TRoundMode::HalfAway);
  const std::int64_t rubles = a.IntPart();
  // FracPart counts ten-thousandths: for 21.01 it is 100, which makes 1 kopeck.
  const std::int64_t kopecks = a.FracPart() / 100;
  // The rubles go in as a value of their own, so 0.50 meets the zero test there and reads "Ноль
  // рублей 50 копеек".
  QString s = TrimRight(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), Currency::FromInt(rubles)));
  if (WithRubles) s += RublesWord(rubles);
  if (WithKopecks)
    s += QStringLiteral(" %1 копе").arg(kopecks, 2, 10, QLatin1Char('0')) + KopecksEnding(kopecks);
  return s;
}

QString MoneyInWords(Currency Sum) { return MoneyInWordsEx(QStringLiteral("Ноль рублей 00 копеек."), true, true, Sum); }

// Kopecks are left out, not rounded into the rubles: 1.99 gives "Один рубль".
QString MoneyInWordsNoKop(Currency Sum) { return MoneyInWordsEx(QStringLiteral("Ноль рублей."), false, true, Sum); }

QString MoneyInWordsOpt(bool AlwaysKopecks, Currency Sum) {
  // The test sees the unrounded sum: 100.004 still has a fraction and is written with "00 копеек".
  if (!AlwaysKopecks && Sum.FracPart() == 0) return MoneyInWordsNoKop(Sum);
  return MoneyInWords(Sum);
}

QString WeightInWords(const QString& ZeroText, bool WithKg, bool FullKgWord, double Value) {
  if (std::fabs(Value) <= 1e-10) return ZeroText;
  Quantity q;
  if (!Quantity::TryParse(QString::number(std::fabs(Value), 'g', 15), q, TRoundMode::HalfAway))
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(Value));
  const std::int64_t tonnes = q.IntPart();
  // The fraction of a tonne is read as whole kilograms: 1.5 gives 1 and 500.
  const std::int64_t kg = q.FracPart();
  QString kgText;
  if (WithKg && kg != 0) {
    kgText = QString::number(kg) + QLatin1Char(' ');
    if (!FullKgWord) kgText += QStringLiteral("кг");
    else kgText += QStringLiteral("килограмм") + (EndingForm(kg) == 1 ? QStringLiteral("а") : QString());
  }
  // NumberInWords leaves a blank after a round thousand ("Одна тысяча "): drop it before the unit.
  QString s = TrimRight(NumberInWords(GenderFeminine, QString(), Currency::FromInt(tonnes)));
  // Below one tonne s is empty and the kilograms stand alone, without a leading blank: 0.5 gives
  // "500 кг".
  if (!s.isEmpty()) s += QStringLiteral(" тонн") + TonnesEnding(tonnes);
  if (!kgText.isEmpty()) s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + kgText;
  return s;
}

QString MoneyRubKopText(Currency Sum) {
  const QChar sep = FormatSettings().DecimalSeparator;
  const QString s = Sum.ToString(2, sep);
  const qsizetype at = s.indexOf(sep);
  return s.left(at) + QStringLiteral(" руб. ") + s.mid(at + 1) + QStringLiteral(" коп. ");
}

QString PaySumText(QChar DecSep, const QString& WholeMark, Currency Sum) {
  QString s = Sum.ToString(2, DecSep);
  // Two decimals are written even for a whole sum, so the three characters cut are the separator
  // and both zeros: 1500-00 becomes 1500 plus the mark.
  if (s.endsWith(QLatin1String("00"))) {
    s.chop(3);
    s += WholeMark;
  }
  return s;
}
