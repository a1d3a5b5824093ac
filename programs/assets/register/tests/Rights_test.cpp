// The rights of the assets program: action sets of "Картотека" and levels of "Движение".
#include "AssetsFixture.h"
#include "FormMain.h"
#include "GuiTest.h"
#include "WindowActions.h"

#include <QtWidgets/QToolBar>

using namespace assetstest;

namespace {

TActionSet Set(std::initializer_list<int> Codes) { return MakeActionSet(Codes); }

// A rights tree with the group and one right of that kind and value.
struct TRightsTree {
  TUsrRights Rights;
  TUsrRight* Add(int Kind, const QString& Name, const QStringList& Vars) {
    TUsrRight* group = Rights.FindByName(AssetsRightGroup());
    if (!group) {
      group = Rights.AddKind(0);
      group->Name = AssetsRightGroup();
      group->IsGroup = true;
    }
    TUsrRight* r = group->SubRights().AddKind(Kind);
    r->Name = Name;
    r->SetVarList(&Vars);
    return r;
  }
};

TEST(MfRightTest, MovementLevelsGiveTheActionSets) {
  struct Case {
    int Level;
    TActionSet Docs;
    TActionSet Lines;
  };
  const Case cases[] = {
      {0, Set({}), Set({})},
      {1, Set({4, 8, 9, 10}), Set({4, 9, 10})},
      {2, Set({4, 8, 9, 10, 1, 51, 55, 61}), Set({4, 9, 10})},
      {3, Set({4, 8, 9, 10, 1, 51, 55, 61, 2}), Set({4, 9, 10, 2})},
      {4, Set({4, 8, 9, 10, 1, 51, 55, 61, 2, 3}), Set({4, 9, 10, 2, 3})},
  };
  for (const Case& c : cases) {
    TMfRight r;
    r.Movement = c.Level;
    EXPECT_EQ(r.MoveDocActions(), c.Docs) << "level " << c.Level;
    EXPECT_EQ(r.MoveLineActions(), c.Lines) << "level " << c.Level;
  }
}

TEST(MfRightTest, CardFileActionsFromSetAndLevel) {
  const QStringList members{QStringLiteral("Просмотр"), QStringLiteral("Добавление"), QStringLiteral("Изменение"),
                            QStringLiteral("Удаление")};
  TRightsTree tree;
  TUsrRight* set = tree.Add(3, QStringLiteral("Картотека"), members);
  set->SetValueAt(QStringLiteral("Добавление"), true);
  EXPECT_EQ(AssetsActionSet(set), Set({1, 8}));
  set->SetValueAt(QStringLiteral("Просмотр"), true);
  EXPECT_EQ(AssetsActionSet(set), Set({1, 4, 8}));

  const QStringList levels{QStringLiteral("Нет"), QStringLiteral("Просмотр"), QStringLiteral("Изменение"), QStringLiteral("Все")};
  for (const auto& [level, expected] : {std::pair{0, Set({})}, std::pair{1, Set({4})}, std::pair{2, Set({4, 1, 2, 8})},
                                        std::pair{3, Set({4, 1, 2, 3, 8})}}) {
    TRightsTree t;
    TUsrRight* r = t.Add(2, QStringLiteral("Картотека"), levels);
    r->StoreIntValue(level);
    EXPECT_EQ(AssetsActionSet(r), expected) << level;
  }
  EXPECT_EQ(AssetsActionSet(nullptr), Set({}));

  // The rights object reads the tree; a missing right is level 0.
  TMfRight rights;
  tree.Add(2, QStringLiteral("Движение"), levels)->StoreIntValue(2);
  rights.ReadRights(tree.Rights);
  EXPECT_EQ(rights.Movement, 2);
  EXPECT_EQ(rights.Settings, 0);
  EXPECT_EQ(rights.CardFileActions, Set({1, 4, 8}));
}

class MainFormTest : public AssetsTest {};

TEST_F(MainFormTest, CardFileItemFollowsTheViewRight) {
  TFormMain main;
  Rights = AssetsRights;
  ASSERT_NE(AssetsRights, nullptr);
  AssetsRights->CardFileActions = Set({1, 8});
  main.ApplyVisibility();
  EXPECT_FALSE(main.nCards->isVisible());
  AssetsRights->CardFileActions = Set({1, 4, 8});
  main.ApplyVisibility();
  EXPECT_TRUE(main.nCards->isVisible());
}

// Another chart reloads its own period; cancelling the question leaves the period unset.
TEST_F(MainFormTest, SwitchingTheChartReloadsItsPeriod) {
  int asked = 0;
  PickCalcPeriodHook = [&](const QString&, TDateTime&) {
    ++asked;
    return false;
  };
  TFormMain main;
  // The main window made its own workstation: give it the fixture's sections.
  TVirtualArm* arm = CurrentVirtualArm();
  TCouSection* cou = static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = 20;
  auto* section = static_cast<TMfSection*>(arm->AddSection(ArmSectionClass<TMfSection>(), QStringLiteral("Assets")));
  section->SetDatabase(Db);
  section->Open();
  section->SetPlace(QStringLiteral("04"));
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Рабочее место20 04\\P2','Расчетный период','01.09.2026')"));
  SetCurrentPlanId(QStringLiteral("P2"));
  main.BuhDSRecordChanged();
  EXPECT_EQ(main.ECalcMY->text(), U("Период: ") + MonthNameNominative(9) + QStringLiteral(" 2026"));
  EXPECT_TRUE(main.nNextMonth->isEnabled());
  EXPECT_EQ(asked, 0);
  Rights->CardFileActions = Set({1, 2, 3, 4, 8});
  main.ApplyVisibility();
  main.resize(900, 400);
  // The workstation of the fixture has started already.
  main.Arm->Started = true;
  amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/assets_main_window.png"));

  // The chart record's source tells the main window once it is bound; else the call does.
  SetCurrentPlanId(QStringLiteral("P1"));
  if (asked == 0) main.BuhDSRecordChanged();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(main.ECalcMY->text(), U("Период: не определен"));
  EXPECT_FALSE(main.nNextMonth->isEnabled());
  EXPECT_FALSE(main.nPrevMonth->isEnabled());
}

}  // namespace
