// chiefacc's own rights: the documents as window actions, the two switches by their value, and
// the defaults when the group or a right is missing.
#include "HeadRight.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Finds chiefacc's group and creates it on the first call, so later calls with the same Rights put
// their rights side by side in one group. VarList holds the choices of the right and Value the
// chosen ones, both joined with semicolons.
TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(ChiefaccRightGroup());
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(ChiefaccRightGroup(), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
  return r;
}

const char* kDocActions = "Просмотр;Добавление;Изменение;Удаление;Печать";

TEST(HeadRight, GroupIsTheMainWindowCaption) { EXPECT_EQ(ChiefaccRightGroup(), U("АРМ \"Итогар\"")); }

TEST(HeadRight, DocumentsAndSwitchesFromTheRights) {
  struct Row {
    const char* Name;
    // An empty string differs from nullptr: the right then exists with nothing chosen, and the
    // expected set is empty instead of the defaults.
    const char* Docs;      // nullptr: no right "Документы"
    int Move;              // -1: no right
    int Cou;
    TActionSet DocRights;
    bool CanMoveChart;
    bool CanEditCouRights;
  };
  // Copy belongs to the defaults, print does not. In the rows below copy comes along with
  // "Добавление" and has no choice of its own in kDocActions.
  const TActionSet defaults = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  const Row rows[] = {
      {"view only", "Просмотр", 1, 1, MakeActionSet({actView}), true, true},
      {"no view: no 4", "Добавление;Изменение", 0, 0, MakeActionSet({actAdd, actCopy, actChange}), false, false},
      {"print among them", "Просмотр;Печать", -1, -1, MakeActionSet({actView, actPrint}), false, false},
      {"nothing given", "", 1, -1, TActionSet(), true, false},
      {"no documents right keeps the defaults", nullptr, -1, 1, defaults, false, true},
  };
  for (const Row& row : rows) {
    TUsrRights rights;
    if (row.Docs) AddRight(rights, "Документы", 3, kDocActions, row.Docs);
    if (row.Move >= 0) AddRight(rights, "Переход на новый план счетов", 2, "Нет;Да", row.Move ? "Да" : "Нет");
    // 0 writes the right with "Нет" and -1 leaves it out; both are expected to end as false.
    if (row.Cou >= 0) AddRight(rights, "Изменение доступов к ЦОУ", 2, "Нет;Да", row.Cou ? "Да" : "Нет");
    THeadRight head;
    // Both switches start as true, so a false afterwards can come only from ReadRights and not
    // from the initial value.
    head.CanMoveChart = true;
    head.CanEditCouRights = true;
    head.ReadRights(rights);
    EXPECT_EQ(head.DocRights, row.DocRights) << row.Name;
    EXPECT_EQ(head.CanMoveChart, row.CanMoveChart) << row.Name;
    EXPECT_EQ(head.CanEditCouRights, row.CanEditCouRights) << row.Name;
  }
}

TEST(HeadRight, WithoutTheGroupDocumentsKeepTheirDefaultsAndSwitchesGoOff) {
  TUsrRights rights;
  THeadRight head;
  // Constructing a THeadRight is enough to make it the one that HeadRights points to.
  EXPECT_EQ(HeadRights, &head);
  head.CanMoveChart = true;
  head.ReadRights(rights);
  EXPECT_EQ(head.DocRights, MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  EXPECT_FALSE(head.CanMoveChart);
  EXPECT_FALSE(head.CanEditCouRights);
}

}  // namespace
