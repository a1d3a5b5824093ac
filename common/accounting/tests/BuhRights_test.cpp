// The accounting rights: set rights as window actions, members and levels as flags, absent
// rights and rights of another kind leaving the defaults, and a reload of the user's rights.
#include "AmbDatabase.h"
#include "BuhRights.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks how user rights turn into window actions and flags, first on trees of rights built in
// memory by AddRight, then on rights loaded from the database. RightsToActions is tried on single
// rights, and TBuhRights on its defaults, on an explicit load and on a reload it hears of by
// itself. The last test needs the cluster and removes its DefRights rows when done.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// One right of the group "Бухгалтерские проводки".
TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  // The group is made by the first call and found by later ones, so all rights added to one tree
  // share it.
  TUsrRight* group = Rights.FindByName(U("Бухгалтерские проводки"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U("Бухгалтерские проводки"), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
  return r;
}

const char* kActions = "Просмотр;Добавление;Изменение;Удаление";

TEST(BuhRights, SetRightsBecomeWindowActions) {
  struct Row {
    const char* Value;
    TActionSet Expected;
  };
  const Row rows[] = {
      {"Добавление", MakeActionSet({actAdd, actCopy})},
      {"Просмотр", MakeActionSet({actView})},
      {"Изменение;Удаление", MakeActionSet({actChange, actDelete})},
      {"", TActionSet()},
  };
  for (const Row& row : rows) {
    // A fresh tree for each row keeps the rights of earlier rows out of the result.
    TUsrRights rights;
    const TUsrRight* r = AddRight(rights, "Проводки", 3, kActions, row.Value);
    EXPECT_EQ(RightsToActions(*r), row.Expected) << row.Value;
  }
}

TEST(BuhRights, DefaultsAndLoadedValues) {
  TBuhRights b;
  const TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  EXPECT_EQ(b.PlanRights, all);
  EXPECT_EQ(b.EntryRights, all);
  // The one flag that starts denied, so the load below has to grant it to show an effect.
  EXPECT_FALSE(b.ChangeBalances);
  EXPECT_TRUE(b.Reorganize && b.ChangePlan && b.Archive && b.OtherUsers && b.OtherPlaces && b.ChangePlace);

  TUsrRights rights;
  // One right feeds three members: Просмотр goes to PlanRights, Смена keeps ChangePlan, and the
  // absence of Реорганизация from the value clears Reorganize.
  AddRight(rights, "План счетов", 3, "Просмотр;Добавление;Изменение;Удаление;Реорганизация;Смена", "Просмотр;Смена");
  AddRight(rights, "Изменение остатков по счетам", 3, "Изменение", "Изменение");
  AddRight(rights, "Архив", 2, "Нет;Да", "Нет");
  AddRight(rights, "Проводки", 3, kActions, "Добавление");
  AddRight(rights, "Фильтр проводок", 3, "Прочие пользователи;Прочие места", "Прочие места");
  // Of another kind than expected: left alone.
  AddRight(rights, "Рабочее место", 1, "", "Нет");
  b.LoadFromRights(rights);
  EXPECT_EQ(b.PlanRights, MakeActionSet({actView}));
  EXPECT_FALSE(b.Reorganize);
  EXPECT_TRUE(b.ChangePlan);
  EXPECT_TRUE(b.ChangeBalances);
  EXPECT_FALSE(b.Archive);
  EXPECT_EQ(b.EntryRights, MakeActionSet({actAdd, actCopy}));
  EXPECT_FALSE(b.OtherUsers);
  EXPECT_TRUE(b.OtherPlaces);
  EXPECT_TRUE(b.ChangePlace);
}

// The object follows every load of the rights of the current database.
TEST(BuhRights, FollowsReloadOfTheUsersRights) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // UsrRights is left empty, so the user gets the default value Нет from DefRights.
  admin.Exec(U("DELETE FROM UsrRights; DELETE FROM DefRights;"
               "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
               " (1, 'Бухгалтерские проводки', '', 0, NULL, NULL, 1),"
               " (2, 'Рабочее место', 'Бухгалтерские проводки', 2, 'Нет;Да', 'Нет', 0)"));
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  TUsrRights& rights = db->Rights();
  // Switched off before the object is created, so that it starts with its defaults and the later
  // activation is a real load.
  rights.SetActive(false);
  auto b = std::make_unique<TBuhRights>();
  EXPECT_TRUE(b->ChangePlace);
  // Nothing is called on the object here; the change reaches it through the notify list of the
  // rights.
  rights.SetActive(true);
  EXPECT_FALSE(b->ChangePlace);
  // Freed, it no longer listens.
  const int listeners = rights.NotifyList().Count();
  // The destructor must take the object off the list, or the next notification would reach freed
  // memory.
  b.reset();
  EXPECT_EQ(rights.NotifyList().Count(), listeners - 1);
  rights.SetActive(false);
  admin.Exec(U("DELETE FROM DefRights"));
  FreeCurrentDatabase();
}

}  // namespace
