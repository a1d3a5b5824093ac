// The editable tree window: which key runs which action, how rights and the present items
// combine, and which node it reselects after a record action.
#include "GridSpr.h"
#include "GridTrefEdit.h"
#include "GuiTest.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

// Records the action instead of opening an edit window; the rebuild is left out.
class TTrefProbe : public TGridTrefEdit {
public:
  QList<int> Ran;
  bool ExecuteRecordAction(int Action) override {
    Ran << Action;
    return TGridTrefEdit::ExecuteRecordAction(Action);
  }
  bool PrepareRecord(int, const Variant&) override { return true; }
  bool ShowEditForm(TAmbForm*) override { return true; }
  void Refresh() override {}
};

TGridCustomTreeNode* AddNode(TTrefProbe& W, TGridCustomTreeNode* Parent, int Key, int ParentKey) {
  auto* n = static_cast<TGridCustomTreeNode*>(W.Grid->AddNode(Parent, QString::number(Key)));
  n->Key = Variant(Key);
  n->ParentKey = Variant(ParentKey);
  return n;
}

TEST(GridTrefEdit, KeysRunTheirActions) {
  TTrefProbe w;
  w.show();
  auto* top = AddNode(w, nullptr, 10, 0);
  w.Grid->setCurrentItem(top);
  struct {
    int Key;
    Qt::KeyboardModifiers Shift;
    int Action;
  } cases[] = {
      {Qt::Key_Insert, Qt::ControlModifier, actCopy}, {Qt::Key_Insert, Qt::NoModifier, actAdd},
      {Qt::Key_Delete, Qt::NoModifier, actDelete},    {Qt::Key_Return, Qt::NoModifier, actChange},
      {Qt::Key_Return, Qt::ControlModifier, actChange}, {Qt::Key_Delete, Qt::ShiftModifier, 0},
      {Qt::Key_F2, Qt::NoModifier, 0},                {Qt::Key_Insert, Qt::AltModifier, 0},
  };
  for (const auto& c : cases) {
    w.Ran.clear();
    QTest::keyClick(w.Grid, Qt::Key(c.Key), c.Shift);
    EXPECT_EQ(w.Ran, c.Action ? QList<int>{c.Action} : QList<int>{}) << c.Key << " " << int(c.Shift);
  }
  // Change hidden, view shown: Enter views.
  w.BtnChange->setVisible(false);
  w.Ran.clear();
  QTest::keyClick(w.Grid, Qt::Key_Return);
  EXPECT_EQ(w.Ran, QList<int>{actView});
  // Neither usable: nothing.
  w.BtnView->setVisible(false);
  w.Ran.clear();
  QTest::keyClick(w.Grid, Qt::Key_Return);
  EXPECT_TRUE(w.Ran.isEmpty());
}

TEST(GridTrefEdit, RightsAndPresentItems) {
  TTrefProbe w;
  TActionSet record;
  for (int a : {actAdd, actChange, actDelete, actView, actCopy}) record.set(size_t(a));
  // The stored set again changes nothing, though ApplyActions hid every item meanwhile.
  w.ApplyActions(TActionSet());
  w.SetRights(record);
  EXPECT_TRUE(w.GetPresentActions().none());
  EXPECT_FALSE(w.BtnAdd->isVisible());

  // Without the delete right its item goes; filter and sort stay, needing no right.
  TTrefProbe v;
  TActionSet noDelete = record;
  noDelete.reset(actDelete);
  v.SetRights(noDelete);
  const TActionSet present = v.GetPresentActions();
  EXPECT_FALSE(present.test(actDelete));
  EXPECT_TRUE(present.test(actAdd) && present.test(9) && present.test(10));
  EXPECT_FALSE(present.test(5));  // select is hidden from the start
  // Delete then finds no usable item.
  auto* n = AddNode(v, nullptr, 1, 0);
  v.show();
  v.Grid->setCurrentItem(n);
  QTest::keyClick(v.Grid, Qt::Key_Delete);
  EXPECT_TRUE(v.Ran.isEmpty());
}

TEST(GridTrefEdit, ReselectsParentAfterDeleteAndNodeAfterChange) {
  TTrefProbe w;
  w.show();
  auto* top = AddNode(w, nullptr, 10, 0);
  auto* child = AddNode(w, top, 11, 10);
  w.Grid->setCurrentItem(child);
  w.BtnDelete->trigger();
  EXPECT_EQ(w.Ran, QList<int>{actDelete});
  EXPECT_EQ(w.KeyToSelect.ToString(), QStringLiteral("10"));
  w.BtnChange->trigger();
  EXPECT_EQ(w.KeyToSelect.ToString(), QStringLiteral("11"));
}

}  // namespace
