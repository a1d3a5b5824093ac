// The OKDP and OKPD classifiers on the real test cluster: the list over a four-level fixture,
// group navigation by Id, code levels, drops on the tree, the group mark and the bulk code.
#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "DataSet.h"
#include "GridOkdp.h"
#include "GuiTest.h"
#include "OkdpRef.h"
#include "FltField.h"
#include "GridZakNom.h"
#include "LibMainHooks.h"
#include "FldEdit.h"
#include <QtWidgets/QPushButton>
#include "Nomenclature.h"
#include "Ord273Ref.h"
#include "TableRec.h"
#include "FltField.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives each test a freshly filled classifier, and reads it both as plain SQL and through the list
// window. The rows differ in depth, deletion mark and order number, so that one small tree serves
// navigation, filtering and code lookup.
class GridOkdpTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // 1 > 2 > 3 > 4 (groups 1..3), a live leaf 5 under 2, a deleted leaf 6 under 1, top-level leaf 7.
    Admin->Exec(U("TRUNCATE BuhOKDP; DELETE FROM Nomenclature WHERE keyNom IN (9001, 9002, 9003, 9004);"
                  "INSERT INTO BuhOKDP (Id, ParentID, Ord, Shifr, Del, Name, FlgGrp) VALUES"
                  " (1, 0, 1, '1000000', 0, 'Продукция', '*'), (2, 1, 1, '1200000', 0, 'Машины', '*'),"
                  " (3, 2, 1, '1230000', 0, 'Станки', '*'), (4, 3, 1, '1234567', 0, 'Токарные', NULL),"
                  " (5, 2, 2, '1250000', 0, 'Прессы', NULL), (6, 1, 1, '1300000', 1, 'Старое', NULL),"
                  " (7, 0, 5, '2000000', 0, 'Услуги', NULL);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, OKDP) VALUES"
                  " (9001, 'N1', 'Токарный станок', 0, '\\', '1234567'), (9002, 'N2', 'Станок 2', 0, '\\', '1234567'),"
                  " (9003, 'N3', 'Бумага', 0, '\\', NULL), (9004, 'N4', 'Картон', 0, '\\', NULL)"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  QStringList Ids(const QString& Sql) {
    // Keeps the order in which the rows arrive, so the expected lists below check sorting as well
    // as content.
    QStringList ids;
    for (const auto& row : Admin->Rows(Sql)) ids << row.at(0);
    return ids;
  }
  QString ListSql(int Group, bool Zoomed, const QString& Where = {}) {
    // Wrapped in an outer SELECT because the list statement returns more than the Id compared
    // here. The order asked for is by Id, yet in the flat list from the top 7 comes before 2,
    // since the statement itself puts the top level first.
    return U("SELECT Id FROM (") + IdTreeListSql(QStringLiteral("BuhOKDP"), QStringLiteral("Okdp"), true, Group, Zoomed,
                                                 Where, QStringLiteral("ORDER BY Okdp.Id")) + U(") x");
  }
  std::unique_ptr<TGridOkdp> Open(int Group = 0) {
    auto grid = std::make_unique<TGridOkdp>();
    grid->AskFilter = false;
    grid->SetRef(OkdpRef());
    // Set before the window is shown, so that its first opening is already at this group; 0 leaves
    // the list at the top.
    if (Group) grid->SetGroupKey(Variant(Group));
    grid->resize(700, 300);
    grid->show();
    QApplication::processEvents();
    return grid;
  }
  QStringList Rows(TGridOkdp& Grid) {
    QStringList rows;
    // Moves the cursor to the end of the list, so tests locate a row again before they act on it.
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(QStringLiteral("Id"))->AsString();
    return rows;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST(OkdpCodeLevel, TrailingZerosDoNotCount) {
  // The level does not simply follow the number of digits left: 1000000 and 1200000 both give 1,
  // 1230000 gives 2 and the full 1234567 gives 6. A code of one character and one of zeros alone
  // give 0.
  const std::pair<const char*, int> cases[] = {{"1", 0},       {"1000000", 1}, {"1200000", 1},
                                               {"1230000", 2}, {"1234567", 6}, {"0000000", 0}};
  for (const auto& [code, level] : cases) EXPECT_EQ(CodeLevel(QString::fromLatin1(code)), level) << code;
}

TEST_F(GridOkdpTest, ListStatementCoversEveryMode) {
  // Not zoomed, a group: its row and every descendant passing the filter.
  EXPECT_EQ(Ids(ListSql(1, false)), (QStringList{"1", "2", "3", "4", "5", "6"}));
  // The same group without its deleted descendant, row 6.
  EXPECT_EQ(Ids(ListSql(1, false, U("Okdp.Del=0"))), (QStringList{"1", "2", "3", "4", "5"}));
  // A group without children: only its row.
  EXPECT_EQ(Ids(ListSql(3, false, U("Okdp.Id<>4"))), (QStringList{"3"}));
  // At the top: every row, top level first.
  EXPECT_EQ(Ids(ListSql(0, false)), (QStringList{"1", "7", "2", "3", "4", "5", "6"}));
  // Zoomed: the group's row and its filtered children.
  EXPECT_EQ(Ids(ListSql(2, true, U("Okdp.Shifr<>'1250000'"))), (QStringList{"2", "3"}));
  // Zoomed at the top there is no group row to put first, so just the rows with parent 0 remain.
  EXPECT_EQ(Ids(ListSql(0, true)), (QStringList{"1", "7"}));
  // A parent cycle ends the descent instead of running on.
  Admin->Exec("UPDATE BuhOKDP SET ParentID = 4 WHERE Id = 1");
  // Row 1 now hangs under its own descendant, a loop of 1, 2, 3, 4 and back to 1. Each row must
  // still come out once, and the statement must end.
  EXPECT_EQ(Ids(ListSql(1, false)), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(GridOkdpTest, ListNavigatesByIdAndCountsNomenclature) {
  auto grid = Open(2);
  EXPECT_EQ(grid->EGrpCaption->text(), U("1200000 - Машины"));
  // The group's own row comes first, then its direct children 3 and 5. Row 4 lies one level
  // deeper, under 3, and is not shown.
  EXPECT_EQ(Rows(*grid), (QStringList{"2", "3", "5"}));
  // Enter on the group's own row goes up and stays on that row.
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("Id"), Variant(2), 0));
  QTest::keyClick(grid->Grid, Qt::Key_Return);
  // Group 1 is the parent of 2. The list keeps its place on row 2, so a user who goes up sees
  // where he came from.
  EXPECT_EQ(grid->Group(), 1);
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("Id"))->AsInteger(), 2);
  // Enter on a child group goes into it; its leaf shows its count, indented by level.
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("Id"), Variant(2), 0));
  grid->ZoomIntoRow();
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("Id"), Variant(3), 0));
  grid->ZoomIntoRow();
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("Id"), Variant(4), 0));
  // Two items of the fixture, 9001 and 9002, carry the code 1234567.
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("NomCnt"))->DisplayText(), U("2"));
  // CodeLevel of this code is 6 and twelve spaces stand before it, two for each level.
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("Shifr"))->DisplayText(), U("            1234567"));
  grid->ZoomOut();
  // Going out of group 3 leads to its parent 2, not straight to the top.
  EXPECT_EQ(grid->Group(), 2);
}

TEST_F(GridOkdpTest, DropsMoveIntoGroupsButNeverIntoThemselves) {
  // A leaf dropped on a node becomes a group row of that node.
  EXPECT_TRUE(MoveIntoIdGroup(QString(), QStringLiteral("BuhOKDP"), 7, 3));
  // Row 7 had no group mark before the move, so both the parent and the mark were written by it.
  EXPECT_EQ(Admin->Rows("SELECT ParentID, FlgGrp FROM BuhOKDP WHERE Id = 7").at(0), (QStringList{"3", "*"}));
  // On itself or a descendant: refused, nothing written.
  EXPECT_FALSE(MoveIntoIdGroup(QString(), QStringLiteral("BuhOKDP"), 2, 2));
  // Row 4 is below row 1 by way of 2 and 3, so the refusal has to look further than the direct
  // parent. Allowing the move would make the very loop that the list test builds by hand.
  EXPECT_FALSE(MoveIntoIdGroup(QString(), QStringLiteral("BuhOKDP"), 1, 4));
  EXPECT_EQ(Admin->Rows("SELECT ParentID FROM BuhOKDP WHERE Id IN (1, 2) ORDER BY Id"),
            (std::vector<QStringList>{{"0"}, {"1"}}));
}

TEST_F(GridOkdpTest, BulkCodeWritesAllOrNone) {
  // Item 9002 is not in the list of keys and must keep its old code.
  SetNomenclatureCode(QString(), QStringLiteral("OKDP"), QStringLiteral("2000000"), {9001, 9003, 9004});
  EXPECT_EQ(Admin->Rows("SELECT keyNom, OKDP FROM Nomenclature WHERE keyNom IN (9001,9002,9003,9004) ORDER BY keyNom"),
            (std::vector<QStringList>{{"9001", "2000000"}, {"9002", "1234567"}, {"9003", "2000000"}, {"9004", "2000000"}}));
  // A failure on one item changes none of them.
  Admin->Exec("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
              " IF NEW.keyNom = 9004 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
              "CREATE TRIGGER t_refuse BEFORE UPDATE ON Nomenclature FOR EACH ROW EXECUTE FUNCTION t_refuse()");
  // 9004, the item the trigger refuses, is last in the list of keys. If the items were written one
  // after another without a common transaction, 9001 and 9003 would already hold the new code, and
  // the count below would not be 0.
  EXPECT_ANY_THROW(SetNomenclatureCode(QString(), QStringLiteral("OKDP"), QStringLiteral("1000000"), {9001, 9003, 9004}));
  // Removed before the last check, so a failure there does not leave the trigger behind for other
  // tests. The trigger goes first because it depends on the function.
  Admin->Exec("DROP TRIGGER t_refuse ON Nomenclature; DROP FUNCTION t_refuse()");
  EXPECT_EQ(Admin->Rows("SELECT COUNT(*) FROM Nomenclature WHERE OKDP = '1000000'").at(0).at(0), U("0"));
}

TEST_F(GridOkdpTest, GroupWithChildrenKeepsItsMark) {
  // Row 3 has the child 4, so its mark may not be taken off; row 4 has no children, so its mark
  // may be.
  for (const auto& [id, enabled] : {std::pair{3, false}, std::pair{4, true}}) {
    TCustomRef* ref = OkdpRef();
    TTableRec* rec = ref->Record();
    // Both rounds take the record from the same reference, so the values of the previous row are
    // cleared before the next key is set and read.
    rec->ClearValues();
    rec->FindField(QStringLiteral("Id"))->SetValue(Variant(id));
    ASSERT_TRUE(rec->Read());
    // The table holds no mark for row 4. It is set in memory only, to get a marked row without
    // children.
    if (id == 4) rec->FindField(QStringLiteral("flggrp"))->SetAsString(QStringLiteral("*"));
    TFormOkdp form;
    form.SetModeAndRecord(actChange, rec);
    form.SetRef(ref);
    form.SetupGroupFlag();
    EXPECT_TRUE(form.eFlgGrp->isChecked()) << id;
    EXPECT_EQ(form.eFlgGrp->isEnabled(), enabled) << id;
  }
}

TEST_F(GridOkdpTest, OrderNumbersOfCodes) {
  // Row 1300000 has the order number 1 but is deleted, so it gives 0, as an empty or an unknown
  // code does.
  const std::pair<const char*, int> cases[] = {{"2000000", 5}, {"1300000", 0}, {"", 0}, {"9999999", 0}};
  for (const auto& [code, order] : cases) EXPECT_EQ(OkdpOrderOfCode(nullptr, QString::fromLatin1(code)), order) << code;
  // The first new row of an empty order list gets number 1, the next one more than the largest.
  Admin->Exec("TRUNCATE BuhOrd273");
  // The inserted row is marked deleted and still counts: its number 7 makes the next one 8.
  // Numbers of deleted rows are thus not handed out again.
  for (const auto& [rows, next] : {std::pair{"", 1}, std::pair{"INSERT INTO BuhOrd273 (Ord, Name, Del) VALUES (7, 'x', 1)", 8}}) {
    // The first round has an empty statement and leaves the table empty.
    if (*rows) Admin->Exec(rows);
    TGridOrd273 grid;
    grid.AskFilter = false;
    grid.SetRef(Ord273Ref());
    int action = actAdd;
    // The number is already in the reference's record once adding has been prepared; no edit
    // window is opened and nothing is saved.
    grid.CheckAction(action, Variant());
    EXPECT_EQ(Ord273Ref()->Record()->FindField(QStringLiteral("Ord"))->GetAsInteger(), next);
  }
}

TEST_F(GridOkdpTest, OrderPresetOpensTheListFlatOnce) {
  // The preset is a global that takes effect while the window opens. It is put back to 0 right
  // after, so the second window below opens as usual.
  OkdpOrderPreset = 5;
  auto narrowed = Open();
  OkdpOrderPreset = 0;
  EXPECT_FALSE(narrowed->IsZoomed());
  ASSERT_NE(narrowed->FltOrd, nullptr);
  EXPECT_TRUE(narrowed->FltOrd->GetIsOn());
  // Row 7 is the one row with the order number 5. The search runs over the whole tree and not one
  // level, which is why the list must not be zoomed.
  EXPECT_EQ(Rows(*narrowed), (QStringList{"7"}));
  narrowed.reset();
  auto next = Open();
  EXPECT_TRUE(next->IsZoomed());
  EXPECT_FALSE(next->FltOrd->GetIsOn());
  // The filter of the first window must not carry over: the second starts at the top level with
  // both rows.
  EXPECT_EQ(Rows(*next), (QStringList{"1", "7"}));
}

// A choice opened on a stored code opens at that code's level.
TEST_F(GridOkdpTest, SelectionOpensAtTheLevelOfTheStoredRow) {
  InstallLibMainHooks();
  // No group has the key -1, so the last check fails if the selection window never opens.
  int group = -1;
  amb::test::onModal([&](QWidget* W) {
    auto* grid = qobject_cast<TGridIdTree*>(W);
    ASSERT_NE(grid, nullptr) << W->metaObject()->className();
    group = grid->Group();
    // Closes the modal window without a choice, so that SelectValue can return.
    grid->reject();
  });
  Variant key(4);
  QString text = QStringLiteral("1234567");
  OkdpRef()->SelectValue(key, text, false, true);
  // Row 4 holds the stored code and its parent is 3; the list opens there, with the row in sight,
  // and not at the top.
  EXPECT_EQ(group, 3);
}

TEST_F(GridOkdpTest, TreeClickMovesTheList) {
  auto grid = Open();
  grid->resize(900, 320);
  grid->ShowTreePanel();
  QApplication::processEvents();
  auto* tree = qobject_cast<TGridTreeOkdp*>(grid->TreeGrid.data());
  ASSERT_NE(tree, nullptr);
  // Group rows only, under the root; the tree offers no record actions.
  QStringList texts;
  // Takes every node and not just the visible ones, so a leaf hidden in a collapsed branch would
  // be found too.
  for (TAmbTreeNode* n : tree->Grid->AllNodes()) texts << n->text(0);
  EXPECT_EQ(texts.first(), U("Общий список"));
  EXPECT_TRUE(texts.contains(U("1230000 - Станки")));
  EXPECT_FALSE(texts.contains(U("1234567 - Токарные")));
  EXPECT_TRUE(tree->GetPresentActions().none());
  TGridCustomTreeNode* node = tree->FindNode(Variant(2));
  ASSERT_NE(node, nullptr);
  // The click needs the node's rectangle within the viewport, and an item scrolled out of view has
  // none that can be hit.
  tree->Grid->scrollToItem(node);
  QTest::mouseClick(tree->Grid->viewport(), Qt::LeftButton, {}, tree->Grid->visualItemRect(node).center());
  QApplication::processEvents();
  EXPECT_EQ(grid->Group(), 2);
  // The list follows the tree just as if the group had been entered in the list itself.
  EXPECT_EQ(Rows(*grid), (QStringList{"2", "3", "5"}));
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_okdp_list_tree.png")));
}

TEST_F(GridOkdpTest, NomenclatureCodeToMarkedItemsOrTheCurrentOne) {
  TGridZakNom grid;
  grid.AskFilter = false;
  grid.SetRef(NomenclatureRef());
  grid.show();
  QApplication::processEvents();
  ASSERT_NE(grid.NSetOkdp, nullptr);
  TDataSet* ds = grid.GetDataSet();
  // Prepares the reply to the next code dialog, so it has to be called before the menu item is
  // triggered. Code is captured by value because the handler runs after this lambda has returned.
  const auto answer = [](const char* Code) {
    amb::test::onModal([Code](QWidget* W) {
      auto* dialog = qobject_cast<TFormOkdpSel*>(W);
      ASSERT_NE(dialog, nullptr);
      dialog->EOKDP->setText(QString::fromLatin1(Code));
      dialog->BtnOk->click();
    });
  };
  for (int key : {9001, 9003, 9004}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("keyNom"), Variant(key), 0)) << key;
    // A row is marked by its bookmark, which is taken from the current position; hence the Locate
    // before it.
    grid.DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  }
  amb::test::ScriptedPrompter prompter;
  // One answer for the whole test: marked items raise a question, and the later run on the current
  // item must not.
  prompter.Answer(IDYES);
  answer("2000000");
  grid.NSetOkdp->trigger();
  EXPECT_EQ(prompter.Asked().size(), 1);
  // Item 9002 was not marked and is absent, although it is in the same list.
  EXPECT_EQ(Admin->Rows("SELECT keyNom FROM Nomenclature WHERE OKDP = '2000000' ORDER BY keyNom"),
            (std::vector<QStringList>{{"9001"}, {"9003"}, {"9004"}}));
  // Nothing marked: the current item, without a question.
  grid.DataGrid()->SelectedRows().Clear();
  ASSERT_TRUE(ds->Locate(QStringLiteral("keyNom"), Variant(9002), 0));
  answer("1000000");
  grid.NSetOkdp->trigger();
  // Still 1, the question of the first run.
  EXPECT_EQ(prompter.Asked().size(), 1);
  EXPECT_EQ(Admin->Scalar("SELECT OKDP FROM Nomenclature WHERE keyNom = 9002"), U("1000000"));
}


// The nomenclature list shows each item's order number from its OKDP code (empty for a code
// the classifier lacks) and narrows to a preset order for one opening only.
TEST_F(GridOkdpTest, NomenclatureOrderColumnAndPreset) {
  // Makes three cases: 9001 and 9002 keep a code whose row has the order 1, 9003 gets one with the
  // order 5, and 9004 one that is not in the classifier.
  Admin->Exec(U("UPDATE Nomenclature SET OKDP = '9999999' WHERE keyNom = 9004; UPDATE Nomenclature SET OKDP = '2000000' WHERE keyNom = 9003"));
  const auto orders = [](TGridZakNom& Grid) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int key = ds->FieldByName(QStringLiteral("keyNom"))->AsInteger();
      // The table may hold other items, so just the four of the fixture are compared. They are
      // sorted afterwards, which makes the result independent of the list's own order.
      if (key >= 9001 && key <= 9004) rows << QString::number(key) + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Ord"))->DisplayText().trimmed();
    }
    rows.sort();
    return rows;
  };
  {
    TGridZakNom grid;
    grid.AskFilter = false;
    grid.SetRef(NomenclatureRef());
    grid.show();
    QApplication::processEvents();
    ASSERT_NE(grid.FltOrd, nullptr);
    EXPECT_FALSE(grid.FltOrd->GetIsOn());
    EXPECT_EQ(orders(grid), (QStringList{QStringLiteral("9001|1"), QStringLiteral("9002|1"), QStringLiteral("9003|5"), QStringLiteral("9004|")}));
  }
  // Set before the window is created and cleared once it is shown. The filter must stay on after
  // the clearing, since it belongs to the window by then.
  NomOrderPreset = 5;
  {
    TGridZakNom grid;
    grid.AskFilter = false;
    grid.SetRef(NomenclatureRef());
    grid.show();
    QApplication::processEvents();
    NomOrderPreset = 0;
    EXPECT_TRUE(grid.FltOrd->GetIsOn());
    // Items of order 1 and the one without an order number are both filtered out.
    EXPECT_EQ(orders(grid), QStringList{QStringLiteral("9003|5")});
  }
}

}  // namespace
