// The client's penalty reckoning of one bill.
#include "CFines.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int M, int Day) { return TDateTime::EncodeDate(2026, M, Day); }
Currency C(int Roubles) { return Currency::FromInt(Roubles); }

struct TPayIn {
  TDateTime Date;
  int Sum;
};

// End stands last with a default of 31 March, so only the rounding cases need to give their own.
struct TCase {
  const char* Name;
  int Debt;
  const char* Rate;
  TDateTime Start;
  std::vector<TPayIn> Pays;
  const char* Stretches;  // "from days base penalty; ..."
  TDateTime End = D(3, 31);
};

// Gives the first day, days, base and penalty of each stretch. IntPart drops kopecks, so these
// comparisons see whole roubles only; no stretches give an empty string.
QString Describe(const tCFines& F) {
  QStringList out;
  for (int i = 0; i < F.Count(); ++i)
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(F.FromDate(i).ToDate().toString(QStringLiteral("dd.MM")))
               .arg(F.Days(i))
               .arg(F.Base(i).IntPart())
               .arg(F.Sum(i).IntPart());
  return out.join(QStringLiteral("; "));
}

TEST(CFinesTest, StretchesByItsOwnRules) {
  // At 0.1 percent a day, 1000 from 1 to 30 March makes 30 days and 30 roubles. A payment of 400
  // on 10 March splits this into 10 days on 1000, which is 10, and 20 days on 600, which is 12.
  // Halves go to the even rouble, as the 12.5 and 13.5 cases show.
  const TCase cases[] = {
      {"no payment: the end day is left out", 1000, "0.1", D(3, 1), {}, "01.03 30 1000 30"},
      {"a payment day closes its stretch", 1000, "0.1", D(3, 1), {{D(3, 10), 400}}, "01.03 10 1000 10; 11.03 20 600 12"},
      {"payments of one day together", 1000, "0.1", D(3, 1), {{D(3, 10), 300}, {D(3, 10), 100}}, "01.03 10 1000 10; 11.03 20 600 12"},
      {"a payment before the start lowers the debt", 1000, "0.1", D(3, 1), {{D(2, 20), 400}}, "01.03 30 600 18"},
      {"a payment after the end is ignored", 1000, "0.1", D(3, 1), {{D(4, 5), 400}}, "01.03 30 1000 30"},
      {"paid off: no further stretch", 1000, "0.1", D(3, 1), {{D(3, 10), 1000}, {D(3, 20), 5}}, "01.03 10 1000 10"},
      {"12.5 rounds to 12", 1250, "0.1", D(3, 1), {}, "01.03 10 1250 12", D(3, 11)},
      {"13.5 rounds to 14", 1350, "0.1", D(3, 1), {}, "01.03 10 1350 14", D(3, 11)},
      {"rate 0", 1000, "0", D(3, 1), {{D(3, 10), 400}}, ""},
      {"no start", 1000, "0.1", TDateTime(), {{D(3, 10), 400}}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    tCFines f(c.End, c.Start, FineRateFromReal(QString::fromLatin1(c.Rate).toDouble()), C(c.Debt));
    for (const TPayIn& p : c.Pays) f.AddPay(p.Date, C(p.Sum));
    f.Calculate();
    EXPECT_EQ(Describe(f), QString::fromUtf8(c.Stretches));
  }
}

// The rate of a REAL column is the decimal typed, not its binary neighbour.
TEST(CFinesTest, RateFromRealIsExact) {
  // Raw holds the rate in millionths. The float nearest 0.1 is slightly above it, and the
  // conversion must still land on exactly 100000.
  EXPECT_EQ(FineRateFromReal(static_cast<float>(0.1)).Raw, 100000);
  EXPECT_EQ(FineRateFromReal(static_cast<float>(0.033)).Raw, 33000);
  tCFines f(D(3, 31), D(3, 1), FineRateFromReal(static_cast<float>(0.1)), Currency::Parse(QStringLiteral("5000.00")));
  f.Calculate();
  ASSERT_EQ(f.Count(), 1);
  // 5000 at 0.1 percent for 30 days is 150. The whole Currency is compared, so a stray kopeck
  // would fail here.
  EXPECT_EQ(f.Sum(0), C(150));
}

TEST(CFinesTest, BackwardsPaymentIsRefused) {
  InstallPrompterHooks();
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the payments because the second AddPay raises the message.
  prompter.Answer(IDOK);
  tCFines f(D(3, 31), D(3, 1), FineRateFromReal(0.1), C(1000));
  f.AddPay(D(3, 20), C(100));
  f.AddPay(D(3, 10), C(400));
  f.Calculate();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("error add")});
  // Only the 100 of 20 March counts: 20 days on 1000 give 20, then 10 days on 900 give 9. The
  // refused 400 leaves no trace in the base.
  EXPECT_EQ(Describe(f), QStringLiteral("01.03 20 1000 20; 21.03 10 900 9"));
}

}  // namespace
