// The arithmetic and checks of a stock line, as tables of cases.
#include "StorLsnRules.h"
#include "TableRec.h"

#include <gtest/gtest.h>

namespace {

Currency C(const char* S) { return Currency::Parse(QLatin1String(S)); }
Quantity Q(const char* S) { return Quantity::Parse(QLatin1String(S)); }

TEST(StorLsnRules, LineSumRoundsToThreeDecimalsHalfAway) {
  struct Case {
    const char *Price, *Packs, *Sum;
  } cases[] = {{"12.5", "10", "125"}, {"0.3333", "3", "1"}, {"0.3331", "3", "0.999"}, {"1.0005", "1", "1.001"}, {"-1.0005", "1", "-1.001"},
               {"0.0001", "0.5", "0"}, {"2.25", "0.001", "0.002"}};
  for (const Case& c : cases) EXPECT_EQ(StorLineSum(C(c.Price), Q(c.Packs)), C(c.Sum)) << c.Price << " x " << c.Packs;
}

TEST(StorLsnRules, AveragePriceRule) {
  // The card holds 3 packs for 100.00 (price 33.33).
  struct Case {
    const char *Packs, *Typed, *Sum, *Cost;
    bool ByCostDst;
  } cases[] = {
      {"3", "100.90", "100", "33.33", false},  // whole remainder within a rouble: the card's exact sum
      {"3", "99", "100", "33.33", false},      // a rouble below still counts
      {"3", "101.01", "101.01", "33.67", false},  // outside: the typed sum, price to 2 decimals
      {"2", "66.67", "66.67", "33.34", false},  // part of the remainder never snaps
      {"3", "0", "0", "0", false},
      {"0", "5", "5", "0", false},  // no packs: no price instead of a division by zero
      {"3", "100.5", "100", "33.33", true},
  };
  for (const Case& c : cases) {
    TStorAvgDst l;
    l.CPacSrc = Q(c.Packs);
    l.RefQty = Q("3");
    l.RefPrice = C("33.33");
    l.RefSum = C("100");
    l.SumDst = C(c.Typed);
    l.ByCostDst = c.ByCostDst;
    ApplyStorAvgDstSum(l);
    EXPECT_EQ(l.SumDst, C(c.Sum)) << c.Packs << " " << c.Typed;
    EXPECT_EQ(l.CostDst, C(c.Cost)) << c.Packs << " " << c.Typed;
    EXPECT_EQ(l.SrcFollows, c.ByCostDst);
    if (c.ByCostDst) {
      EXPECT_EQ(l.SumSrc, l.SumDst);
      EXPECT_EQ(l.CostSrc, l.CostDst);
    }
  }
}

TEST(StorLsnRules, RemainderCheck) {
  // The line had 4 packs of card 7, which kept 6 when the window opened; card 8 holds 2.
  struct Case {
    int Card;
    const char* Packs;
    bool Ok;
    const char* Message;
  } cases[] = {
      {7, "4", true, ""},       {7, "10", true, ""}, {7, "10.001", false, "-0,001"}, {7, "11", false, "-1,0"},
      {8, "2", true, ""},       {8, "3", false, "-1,0"}, {0, "100", true, ""},
  };
  for (const Case& c : cases) {
    TStorLineRest l{7, Q("6"), Q("4"), c.Card, c.Card == 8 ? Q("2") : Quantity(), Q(c.Packs)};
    QString message;
    EXPECT_EQ(StorLineRestAllowed(l, message), c.Ok) << c.Card << " " << c.Packs;
    if (!c.Ok) {
      EXPECT_EQ(message, QStringLiteral("НЕЛЬЗЯ СПИСАТЬ!!!\r\nНа карточке останется отрицательное количество: ") + QLatin1String(c.Message));
    }
  }
}

TEST(StorLsnRules, HeaderVisibilityCodesAndDuplicateFields) {
  struct Case {
    int Code;
    bool Visible, Mandatory;
  } codes[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
  for (const Case& c : codes) {
    const TStorShowCode s = StorShowCode(c.Code);
    EXPECT_EQ(s.Visible, c.Visible) << c.Code;
    EXPECT_EQ(s.Mandatory, c.Mandatory) << c.Code;
  }
  TFldsRec type;
  AddRecField(&type, ftInteger, QStringLiteral("sprsrc"))->SetAsInteger(2);
  AddRecField(&type, ftInteger, QStringLiteral("sprpay"))->SetAsInteger(0);
  AddRecField(&type, ftInteger, QStringLiteral("skldst"))->SetAsInteger(1);
  AddRecField(&type, ftInteger, QStringLiteral("accdst"))->SetAsInteger(1);
  EXPECT_EQ(StorDocHeaderUniqFields(type), QStringLiteral("defcode;numreg;DateReg;numdem;datedem;sprsrc;codesrc;skldst;accdst"));
}

}  // namespace
