// Rights of the technical part and of claims and suits.
#include "EngRights.h"

#include <gtest/gtest.h>

namespace {

// Builds small trees of user rights by hand, loads them into TEngRights and TClaimRights, and
// checks the levels, action sets and flags that come out. The tests also cover the state before
// any load and what a second load into the same instance keeps or resets.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The group is created on its first use and found by name afterwards, so several calls with one
// Group add their rights under a single node. Value is one of the choices that VarList separates
// with semicolons.
void AddRight(TUsrRights& Rights, const char* Group, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(U(Group));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U(Group), true, 0, QString(), QString(), QString());
  }
  group->SubRights().AddKind(Kind)->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
}

// Each code is a bit position: Set({4, 10}) has bits 4 and 10 on and the rest off.
TActionSet Set(std::initializer_list<int> Codes) {
  TActionSet s;
  for (int c : Codes) s.set(size_t(c));
  return s;
}

// A choice's position, counted from 0, is its level: "Нет" gives 0 and "Изменение" gives 2.
const char* const kLevels = "Нет;Просмотр;Изменение;Полный";

TEST(EngRights, BeforeAnyRights) {
  TEngRights eng;
  for (int kind : {0, 1, 2, 3}) EXPECT_FALSE(eng.ObjectsAbove(kind, 0)) << kind;
  EXPECT_FALSE(eng.CrossAbove(0));
  EXPECT_FALSE(eng.FalseAlarmsAbove(0));
  EXPECT_TRUE(eng.InspectActions.none());
  EXPECT_FALSE(eng.ExportAllowed);
  // Unlike the technical rights, claims and suits start at level 2, so 0 and 1 pass and 2 does
  // not.
  TClaimRights claims;
  for (int level : {0, 1}) {
    EXPECT_TRUE(claims.ClaimsAbove(level)) << level;
    EXPECT_TRUE(claims.SuitsAbove(level)) << level;
  }
  EXPECT_FALSE(claims.ClaimsAbove(2));
}

// The inspection-act actions by the right's level.
TEST(EngRights, InspectionActsByLevel) {
  const struct {
    const char* Value;
    TActionSet Actions;
  } cases[] = {
      {"Нет", Set({4, 10})},
      {"Просмотр", Set({1, 4, 8, 10})},
      {"Изменение", Set({1, 2, 4, 8, 10})},
      {"Полный", Set({1, 2, 3, 4, 8, 10})},
  };
  for (const auto& c : cases) {
    TUsrRights rights;
    AddRight(rights, "Техническая", "Акты обследований", 2, kLevels, c.Value);
    TEngRights eng;
    eng.Load(rights);
    EXPECT_EQ(eng.InspectActions, c.Actions) << c.Value;
  }
}

// Levels from their rights, kinds 1 and 2 by their own level; a reload with fewer rights keeps
// the missing levels but no longer grants the acts or the export of the earlier load.
TEST(EngRights, LoadAndReload) {
  TUsrRights full;
  AddRight(full, "Техническая", "Объекты", 2, kLevels, "Изменение");
  AddRight(full, "Техническая", "Квартиры", 2, kLevels, "Просмотр");
  AddRight(full, "Техническая", "Кросс", 2, kLevels, "Полный");
  AddRight(full, "Техническая", "Ложные сработки", 2, kLevels, "Просмотр");
  AddRight(full, "Техническая", "Акты обследований", 2, kLevels, "Полный");
  AddRight(full, "Техническая", "Экспорт тех.объектов", 2, "Нет;Да", "Да");
  TEngRights eng;
  eng.Load(full);
  // "Above" is strict: "Изменение" is level 2, which is above 1 but not above 2.
  EXPECT_TRUE(eng.ObjectsAbove(1, 1));
  EXPECT_FALSE(eng.ObjectsAbove(1, 2));
  EXPECT_TRUE(eng.ObjectsAbove(2, 0));
  EXPECT_FALSE(eng.ObjectsAbove(2, 1));
  // Kind 3 is refused even at -1, a bound that level 0 would pass.
  EXPECT_FALSE(eng.ObjectsAbove(3, -1));
  EXPECT_TRUE(eng.CrossAbove(2));
  EXPECT_TRUE(eng.FalseAlarmsAbove(0));
  EXPECT_FALSE(eng.FalseAlarmsAbove(1));
  EXPECT_TRUE(eng.InspectActions.test(3));
  EXPECT_TRUE(eng.ExportAllowed);

  TUsrRights fewer;
  AddRight(fewer, "Техническая", "Кросс", 2, kLevels, "Нет");
  AddRight(fewer, "Техническая", "Экспорт тех.объектов", 2, "Нет;Да", "Нет");
  eng.Load(fewer);
  // "Объекты" is missing from the second load, so its 2 stays, while "Кросс" is present with "Нет"
  // and drops to 0.
  EXPECT_EQ(eng.ObjectsLevel, 2);
  EXPECT_FALSE(eng.CrossAbove(0));
  EXPECT_TRUE(eng.InspectActions.none());
  EXPECT_FALSE(eng.ExportAllowed);
}

TEST(ClaimRights, ClaimsAndSuits) {
  TUsrRights rights;
  AddRight(rights, "Договорная", "Иски", 2, kLevels, "Нет");
  AddRight(rights, "Договорная", "Претензии", 2, kLevels, "Изменение");
  TClaimRights claims;
  claims.Load(rights);
  EXPECT_TRUE(claims.ClaimsAbove(1));
  EXPECT_FALSE(claims.SuitsAbove(0));
  // A missing right gives full rights, also after a user whose right was lower.
  TUsrRights none;
  claims.Load(none);
  EXPECT_EQ(claims.ClaimsLevel, 2);
  EXPECT_EQ(claims.SuitsLevel, 2);
  // Repeated calls must return the same shared instance; both are freed at the end of the test.
  EXPECT_EQ(ClaimRightsInstance(), ClaimRightsInstance());
  EXPECT_EQ(EngRightsInstance(), EngRightsInstance());
  FreeClaimRights();
  FreeEngRights();
}

}  // namespace
