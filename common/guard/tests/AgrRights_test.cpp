// The window action sets of the contract rights by level.
#include "AgrRights.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// One right of the group "Договорная".
void AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  // The group row is made by the first call and found by name in later ones, so rights added one
  // after another land in the same group.
  TUsrRight* group = Rights.FindByName(U("Договорная"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U("Договорная"), true, 0, QString(), QString(), QString());
  }
  group->SubRights().AddKind(Kind)->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
}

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
    // Holding this level at 0 while the legal one varies proves that kind 2 does not read the
    // legal level; kind 0 stays empty at every level.
    r.IndividualPaymentsLevel = 0;
    r.ClaimsLevel = c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(1), c.Payments) << c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(2), TActionSet()) << c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(0), TActionSet()) << c.Level;
    EXPECT_EQ(r.ClaimActions(), c.Claims) << c.Level;
    r.IndividualPaymentsLevel = c.Level;
    EXPECT_EQ(r.PaymentActionsByKind(2), c.Payments) << c.Level;
    EXPECT_EQ(r.IndividualPaymentActions(), c.Individual) << c.Level;
    // The comparison is strict: level 1 is not above 1.
    EXPECT_EQ(r.ClaimsAbove(1), c.Level > 1);
  }
  TAgrRights r;
  r.SettingsBits = 4;
  // One shared bit is enough: 4 | 1 meets the stored 4, while 3 (bits 1 and 2) meets nothing.
  EXPECT_TRUE(r.SettingsAllowed(4 | 1));
  EXPECT_FALSE(r.SettingsAllowed(3));
  r.ContractNumbers = true;
  EXPECT_TRUE(r.Allowed(2));
  EXPECT_FALSE(r.Allowed(0));
  EXPECT_FALSE(r.Allowed(3));
}

TEST(AgrRights, LoadFromTheRightsGroup) {
  TUsrRights rights;
  AddRight(rights, "Договоры с юр.лицами", 2, "Нет;Просмотр;Изменение;Полный", "Изменение");
  AddRight(rights, "Требования", 2, "Нет;Просмотр;Изменение;Полный", "Полный");
  // Each chosen item sets the bit of its place in the list: places 0 and 2 give 1 + 4 = 5. Kind 2
  // rights above load instead as the place of their single value, so "Изменение" is 2.
  AddRight(rights, "Настройка", 3, "Общие параметры;Платежи;Строки параметров", "Общие параметры;Строки параметров");
  AddRight(rights, "Изменение адреса", 3, "Объекты;Квартиры", "Квартиры");
  // Not a boolean right: the contract numbers stay locked.
  AddRight(rights, "Договоры (Изменение номера)", 2, "Нет;Да", "Да");
  TAgrRights r;
  r.Load(rights);
  EXPECT_EQ(r.LegalContractsLevel, 2);
  EXPECT_EQ(r.IndividualContractsLevel, 0);  // absent
  EXPECT_EQ(r.ClaimsLevel, 3);
  EXPECT_EQ(r.SettingsBits, 5);
  EXPECT_FALSE(r.Allowed(0));
  EXPECT_TRUE(r.Allowed(1));
  EXPECT_FALSE(r.Allowed(2));
  TUsrRights other;
  AddRight(other, "Договоры (Изменение номера)", 1, "", "1");
  // Loading into the used object shows that rights missing from the new set are cleared: the bits
  // fall from 5 to 0.
  r.Load(other);
  EXPECT_TRUE(r.Allowed(2));
  EXPECT_EQ(r.SettingsBits, 0);
  EXPECT_FALSE(r.Allowed(1));
}

}  // namespace
