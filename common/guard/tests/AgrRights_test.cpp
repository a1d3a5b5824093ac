// The window action sets of the contract rights by level.
#include "AgrRights.h"

#include <gtest/gtest.h>

namespace {

TActionSet Set(std::initializer_list<int> Codes) {
  TActionSet s;
  for (int c : Codes) s.set(size_t(c));
  return s;
}

TEST(AgrRights, ActionSetsByLevel) {
  struct Case {
    int Level;
    TActionSet Payments, Claims, Individual;
  } cases[] = {
      {0, {}, {}, {}},
      {1, Set({4}), Set({4}), Set({4})},
      {2, Set({4, 1, 2, 8}), Set({4, 2, 3}), Set({4, 1, 2, 3, 8})},
      {3, Set({4, 1, 2, 8, 3}), Set({4, 1, 2, 3}), Set({4, 1, 2, 3, 8})},
  };
  for (const Case& c : cases) {
    TAgrRights r;
    r.LegalPaymentsLevel = c.Level;
    r.IndividualPaymentsLevel = 0;
    r.ClaimsLevel = c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(1), c.Payments) << c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(2), TActionSet()) << c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(0), TActionSet()) << c.Level;
    EXPECT_EQ(r.ClaimActions(), c.Claims) << c.Level;
    r.IndividualPaymentsLevel = c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(2), c.Payments) << c.Level;
    EXPECT_EQ(r.IndividualPaymentActions(), c.Individual) << c.Level;
    EXPECT_EQ(r.ClaimsAbove(1), c.Level > 1);
  }
  TAgrRights r;
  r.SettingsBits = 4;
  EXPECT_TRUE(r.SettingsAllowed(4 | 1));
  EXPECT_FALSE(r.SettingsAllowed(3));
  r.ContractNumbers = true;
  EXPECT_TRUE(r.Allowed(2));
  EXPECT_FALSE(r.Allowed(0));
  EXPECT_FALSE(r.Allowed(3));
}

}  // namespace
