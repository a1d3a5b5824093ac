// The report functions of the assets program, called by name as a template calls them.
#include "AmbFunctionLibrary.h"

#include "AmbDateTime.h"
#include "Currency.h"
#include "XLReport.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

// EXPECT_TRUE does not stop the test: an unknown name is reported and the text of an unset Variant
// is returned.
QString Call(const char* Name, const Variant& Arg) {
  Variant r;
  EXPECT_TRUE(CallXLFunction(QLatin1String(Name), Arg, r)) << Name;
  return r.ToString();
}

// The rows fix the edge cases: 2.005 rounds up to 01 копейка, 0.004 rounds down to nothing, a
// minus sign is dropped, and the nouns follow the number (рубля, рублей; копейка, копеек). Only an
// exact zero ends with a full stop; 0.004 prints without it.
TEST(AmbFunctionLibrary, SumPropWritesAmountsInWords) {
  InstallAmbFunctionLibrary();
  const struct {
    const char* Amount;
    const char* Text;
  } rows[] = {
      {"1234567.89", "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 копеек"},
      {"21000", "Двадцать одна тысяча рублей 00 копеек"},
      {"1000000", "Один миллион рублей 00 копеек"},
      {"0.5", "Ноль рублей 50 копеек"},
      {"0", "Ноль рублей 00 копеек."},
      {"0.01", "Ноль рублей 01 копейка"},
      {"2.005", "Два рубля 01 копейка"},
      {"111", "Сто одиннадцать рублей 00 копеек"},
      {"2000", "Две тысячи рублей 00 копеек"},
      {"5000000", "Пять миллионов рублей 00 копеек"},
      {"-3", "Три рубля 00 копеек"},
      {"0.004", "Ноль рублей 00 копеек"},
      // Beyond 32-bit roubles.
      {"5000000000", "Пять миллиардов рублей 00 копеек"},
      {"2147483648.12", "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок восемь рублей 12 копеек"},
  };
  // Each amount goes in twice, as Currency and as text, the second time under a lower-case name,
  // so the lookup must ignore case.
  for (const auto& r : rows) {
    EXPECT_EQ(Call("SumProp", Variant(Currency::Parse(QLatin1String(r.Amount)))), QString::fromUtf8(r.Text)) << r.Amount;
    // A template's literal argument arrives as text.
    EXPECT_EQ(Call("sumprop", Variant(QLatin1String(r.Amount))), QString::fromUtf8(r.Text)) << r.Amount;
  }
}

TEST(AmbFunctionLibrary, MonthsDatesAndTheRegistration) {
  InstallAmbFunctionLibrary();
  // Month numbers outside 1 to 12 give an empty text, not an error.
  EXPECT_EQ(Call("MR1", Variant(0)), QString());
  EXPECT_EQ(Call("MR1", Variant(13)), QString());
  EXPECT_EQ(Call("MR1", Variant(12)), QString::fromUtf8("декабря"));
  EXPECT_EQ(Call("DatePropWord", Variant(TDateTime::EncodeDate(2024, 1, 5))), QString::fromUtf8("« 05 » января 2024 г."));
  // The blank date prints the first two digits of the current year, so they are computed: 2026
  // gives "20".
  const QString century = QString::number(QDate::currentDate().year()).left(2);
  EXPECT_EQ(Call("DatePropWord", Variant::Null()), QString::fromUtf8("«    »            ") + century + QString::fromUtf8("    г."));
  // The registry is shared and may hold functions of other categories, so only these are picked,
  // in order of registration.
  std::vector<TXLFunctionInfo> ambrel;
  for (const TXLFunctionInfo& f : XLFunctions())
    if (f.Category == QLatin1String("Ambrel")) ambrel.push_back(f);
  // Must be fatal, since the lines below index up to 2.
  ASSERT_EQ(ambrel.size(), 3u);
  EXPECT_EQ(ambrel[0].Name, QStringLiteral("MR1"));
  EXPECT_EQ(ambrel[1].Name, QStringLiteral("DatePropWord"));
  EXPECT_EQ(ambrel[2].Name, QStringLiteral("SumProp"));
  EXPECT_EQ(ambrel[2].Description, QString::fromUtf8("SumProp(<Сумма>)/Возвращает сумму прописью."));
  // A second library registers nothing; an unknown number gives 0.
  const size_t before = XLFunctions().size();
  {
    // The inner scope destroys the second library before the last check: neither its creation nor
    // its end may change the registry.
    TAmbFunctionLibrary second;
    Variant r;
    second.CallFunction(7, Variant(1), Variant(), Variant(), r);
    EXPECT_EQ(r.ToInt(), 0);
    EXPECT_EQ(XLFunctions().size(), before);
  }
  EXPECT_EQ(XLFunctions().size(), before);
}

}  // namespace
