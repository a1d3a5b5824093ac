/*
 * Checks the list of open windows, the window menu built from it and the commands that arrange MDI
 * sub-windows. The list is a global reached through FormList(), so the fixture creates it before
 * each of its tests and frees it afterwards. A lookup returns true when it made a window and false
 * when it handed back a registered one, and the tests read both that result and the pointer it
 * fills in. The MDI test works on a bare area with plain widgets and does without the fixture.
 */
#include "AmbApplication.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "ScriptedPrompter.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {

class TFormA : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormA(QWidget* parent = nullptr) : TAmbForm(parent) {}
  // Read at each close query, so a test can flip it between two attempts to close the same window.
  bool Refuse = false;

protected:
  void CloseQuery(bool& canClose) override { canClose = !Refuse; }
};

// Each test starts with an empty list, which exact counts such as the 4 below rely on.
class FormListTest : public ::testing::Test {
protected:
  void SetUp() override { CreateFormList(); }
  void TearDown() override { FreeFormList(); }
};

TEST_F(FormListTest, FindsTheOpenWindowAndReusesOnlyWhereAllowed) {
  QWidget main;
  TFormA* first = nullptr;
  EXPECT_TRUE(FormList()->FindOrCreateForm(&main, 0, &main, false, first));
  TFormA* again = nullptr;
  EXPECT_FALSE(FormList()->FindOrCreateForm(&main, 0, &main, false, again));
  EXPECT_EQ(again, first);
  TFormA* other = nullptr;
  EXPECT_TRUE(FormList()->FindOrCreateForm(&main, 7, &main, false, other));  // another tag
  EXPECT_NE(other, first);
  // Two of one class and tag: without a new instance the newer one answers.
  first->ShowPlain();
  TFormA* second = nullptr;
  // The same request gives a different answer at the end of the test: here first is on screen, so
  // a new window is made; there it is hidden and alone, so it is handed back.
  EXPECT_TRUE(FormList()->FindOrCreateForm(&main, 0, &main, true, second));
  EXPECT_NE(second, first);
  TFormA* found = nullptr;
  EXPECT_FALSE(FormList()->FindOrCreateForm(&main, 0, &main, false, found));
  EXPECT_EQ(found, second);
  // A hidden one is reused only when no twin is registered.
  EXPECT_FALSE(FormList()->CanReuse(second));
  first->hide();
  TFormA* third = nullptr;
  // Although first is hidden now, second is still registered with the same class and tag, so a
  // third window is made.
  EXPECT_TRUE(FormList()->FindOrCreateForm(&main, 0, &main, true, third));
  // first, other, second and third; the lookups that returned false added nothing.
  EXPECT_EQ(FormList()->Count(), 4);
  // Deleting a form also takes it off the list, which leaves first without a twin. The window with
  // tag 7 does not count as one.
  delete third;
  delete second;
  EXPECT_TRUE(FormList()->CanReuse(first));
  TFormA* reused = nullptr;
  EXPECT_FALSE(FormList()->FindOrCreateForm(&main, 0, &main, true, reused));
  EXPECT_EQ(reused, first);
  EXPECT_EQ(FormList()->FindItemByForm(other)->Tag, 7);
}

TEST_F(FormListTest, ARefusingChildKeepsItsParentOpen) {
  QWidget main;
  TFormA* child = nullptr;
  FormList()->FindOrCreateForm(&main, 0, &main, false, child);
  child->ShowPlain();
  child->Refuse = true;
  EXPECT_FALSE(FormList()->CloseChildren(&main));
  child->Refuse = false;
  EXPECT_TRUE(FormList()->CloseChildren(&main));
  // The pointer is still used after the close, so closing must hide the child without destroying
  // it.
  EXPECT_FALSE(child->isVisible());
}

TEST_F(FormListTest, WindowMenuListsTheRootsWindowsNewestFirst) {
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("Главное"));
  main.show();
  TAmbApplication::SetMainForm(&main);
  QMenu menu;
  BuildWindowMenu(&menu, &main);
  QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 6);  // five commands and a separator
  // The window the menu is built for is not listed, so with the main window alone these four have
  // nothing to act on.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(actions[i]->isEnabled()) << i;
  EXPECT_TRUE(actions[4]->isEnabled());
  EXPECT_EQ(actions[4]->text(), QStringLiteral("Список окон..."));

  TFormA* a = nullptr;
  TFormA* b = nullptr;
  FormList()->FindOrCreateForm(&main, 1, &main, false, a);
  FormList()->FindOrCreateForm(&main, 2, &main, false, b);
  a->setWindowTitle(QStringLiteral("Платежи"));
  b->setWindowTitle(QStringLiteral("Выписки"));
  a->ShowPlain();
  b->ShowPlain();
  // The same menu is filled again and ends with 8 entries, not 14, so building it drops the old
  // ones first. Six fixed entries are followed by two windows; a is left out because the menu is
  // built for it.
  BuildWindowMenu(&menu, a);
  actions = menu.actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_EQ(actions[6]->text(), QStringLiteral("&1 Выписки"));
  EXPECT_EQ(actions[7]->text(), QStringLiteral("&2 Главное"));  // the main window comes last
  EXPECT_TRUE(actions[0]->isEnabled());
  actions[0]->trigger();  // minimise the listed windows
  EXPECT_TRUE(FormFrame(b)->isMinimized());
  // The main window is listed too, yet the command passes over it.
  EXPECT_FALSE(main.isMinimized());
  // The main form is global state and main is a local, so the pointer is cleared before main goes
  // out of scope.
  TAmbApplication::SetMainForm(nullptr);
  delete a;
  delete b;
}

}  // namespace

#include "AmbFormList_test.moc"

namespace {

// The MDI frame's window commands arrange the windows the area shows; with none shown (a hidden
// one left by a closed list does not count) they are off, and they leave a hidden one hidden.
TEST(MdiWindowCommands, CascadeTileMinimiseAndCloseCurrent) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.resize(900, 700);
  main.show();
  QMdiSubWindow* hidden = area->addSubWindow(new QWidget);
  hidden->hide();
  QMenu menu;
  AddMdiWindowCommands(&menu, area);
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
  QList<QMdiSubWindow*> windows;
  for (int i = 0; i < 3; ++i) {
    windows << area->addSubWindow(new QWidget);
    windows.back()->resize(200, 150);
    windows.back()->show();
  }
  QApplication::processEvents();
  // The commands are appended and their enabled state is settled when they are added, so the menu
  // is emptied and filled again now that windows are shown.
  menu.clear();
  AddMdiWindowCommands(&menu, area);
  // Finds a command by its caption, triggers it and lets the resulting events run before geometry
  // is read. An unknown caption fails the test without stopping it.
  const auto run = [&](const char* Caption) {
    for (QAction* a : menu.actions())
      if (a->text() == QString::fromUtf8(Caption)) {
        EXPECT_TRUE(a->isEnabled()) << Caption;
        a->trigger();
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no item " << Caption;
  };
  const QRect r = area->viewport()->rect();
  run("Мозаика горизонтально");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windows[i]->geometry().width(), r.width()) << i;
    // Multiplying before dividing spreads the rounding: a height of 100 gives tops at 0, 33 and
    // 66.
    EXPECT_EQ(windows[i]->geometry().top(), r.height() * i / 3) << i;
  }
  run("Мозаика вертикально");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windows[i]->geometry().height(), r.height()) << i;
    EXPECT_EQ(windows[i]->geometry().left(), r.width() * i / 3) << i;
  }
  run("Каскадом");
  EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
  EXPECT_LT(windows[1]->geometry().top(), windows[2]->geometry().top());
  // The close command acts on the active sub-window, so the middle one is made active first.
  area->setActiveSubWindow(windows[1]);
  run("Закрыть текущее");
  // The area held four sub-windows with the hidden one, and the closed one has left it.
  EXPECT_EQ(area->subWindowList().size(), 3);
  run("Свернуть все");
  // Index 1 is skipped because that sub-window was closed and its pointer must no longer be used.
  for (int i : {0, 2}) EXPECT_TRUE(windows[i]->isMinimized()) << i;
  EXPECT_FALSE(hidden->isVisible());
}

}  // namespace
