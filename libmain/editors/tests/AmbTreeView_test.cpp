// The tree view with nodes built on demand and its own multi-selection, and the splitter bar
// that is dragged inside its limits.
#include "AmbSplitter.h"
#include "AmbTreeView.h"
#include "EditorTestSupport.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>

using namespace edtest;

namespace {

class TNoMultiNode : public TAmbTreeNode {
public:
  using TAmbTreeNode::TAmbTreeNode;
  bool IsMultiSelect() const override { return false; }
};

void Mouse(QWidget* W, QEvent::Type Type, QPoint Pos, Qt::MouseButtons Buttons) {
  QMouseEvent e(Type, QPointF(Pos), QPointF(W->mapToGlobal(Pos)), Qt::LeftButton, Buttons, Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

}  // namespace

// Activation builds through OnBuild (none: no nodes) and tells OnChangeActive; deactivation
// clears every node and the lists that held them.
TEST(AmbTreeView, ActivationAndNodeLists) {
  TAmbTreeView view;
  int changes = 0;
  view.OnChangeActive = [&](QObject*) { ++changes; };
  view.Activate();
  EXPECT_TRUE(view.Active());
  EXPECT_EQ(view.NodeCount(), 0);
  EXPECT_EQ(changes, 1);
  view.Activate();
  EXPECT_EQ(changes, 1) << "already active";

  view.Deactivate();
  view.OnBuild = [&](QObject*) {
    TAmbTreeNode* root = view.AddNode(nullptr, QStringLiteral("Корень"));
    view.AddNode(view.AddNode(root, QStringLiteral("А")), QStringLiteral("Б"));
  };
  view.SetMultiSelect(true);
  view.SetActive(true);
  ASSERT_EQ(view.NodeCount(), 3);
  EXPECT_EQ(view.Nodes(2)->text(0), QStringLiteral("Б"));
  EXPECT_EQ(view.Nodes(3), nullptr);
  view.Nodes(1)->SetSelected(true);
  delete view.Nodes(1);  // its child goes with it
  EXPECT_EQ(view.NodeCount(), 1);
  EXPECT_EQ(view.SelCount(), 0);
  view.SetActive(false);
  EXPECT_EQ(view.NodeCount(), 0);
  EXPECT_EQ(changes, 4);
}

// The multi-selection keeps the order of adding; turning it off empties it; a node that keeps
// out of it can leave it but never join.
TEST(AmbTreeView, MultiSelection) {
  TAmbTreeView view;
  bool noMulti = false;
  view.NodeClass = [&](TAmbTreeView* View) -> TAmbTreeNode* {
    return noMulti ? new TNoMultiNode(View) : new TAmbTreeNode(View);
  };
  TAmbTreeNode* a = view.AddNode(nullptr, QStringLiteral("a"));
  TAmbTreeNode* b = view.AddNode(nullptr, QStringLiteral("b"));
  TAmbTreeNode* c = view.AddNode(nullptr, QStringLiteral("c"));
  a->SetSelected(true);
  EXPECT_EQ(view.SelCount(), 0) << "without MultiSelect nothing joins";
  view.SetMultiSelect(true);
  c->SetSelected(true);
  a->SetSelected(true);
  b->SetSelected(true);
  a->SetSelected(true);
  ASSERT_EQ(view.SelCount(), 3);
  EXPECT_EQ(view.Selections(0), c);
  EXPECT_EQ(view.IndexOfSelected(b), 2);
  EXPECT_TRUE(b->Selected());
  view.SetMultiSelect(false);
  EXPECT_EQ(view.SelCount(), 0);

  view.SetMultiSelect(true);
  noMulti = true;
  auto* d = view.AddNode(nullptr, QStringLiteral("d"));
  d->SetSelected(true);
  EXPECT_FALSE(d->Selected());
  view.SetNodeSelected(d, true);  // the view itself may put it there
  d->SetSelected(false);
  EXPECT_FALSE(d->Selected()) << "leaving is always allowed";
  EXPECT_EQ(view.IndexOfSelected(d), -1);
}

// Without CanDblClickExpand a double click leaves a parent as it is (unless the handler allows),
// while the keyboard still expands it.
TEST(AmbTreeView, DoubleClickExpand) {
  TTestForm form;
  auto* view = form.Add<TAmbTreeView>("Tree");
  TAmbTreeNode* parent = view->AddNode(nullptr, QStringLiteral("Группа"));
  view->AddNode(parent, QStringLiteral("Член"));
  view->SetCanDblClickExpand(false);
  form.Show();
  bool allow = false, seenDbl = false;
  view->OnExpanding = [&](TAmbTreeNode*, bool& Allow) {
    seenDbl = view->DblClicking();
    Allow = allow;
  };
  const QPoint at = view->visualItemRect(parent).center();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(parent->isExpanded());
  EXPECT_TRUE(seenDbl);
  EXPECT_FALSE(view->DblClicking());
  allow = true;
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(parent->isExpanded()) << "the handler may allow it";
  parent->setExpanded(false);
  view->setCurrentItem(parent);
  view->setFocus();
  Key(view, Qt::Key_Right);
  EXPECT_TRUE(parent->isExpanded()) << "the keyboard still expands";
}

// The bar keeps its limits from the edges, moves only on release, and Esc gives the drag up.
TEST(AmbTreeView, SplitterDrag) {
  TTestForm form;
  auto* splitter = form.Add<TAmbSplitter>("Split");
  auto* left = new QLabel(QStringLiteral("дерево"));
  auto* right = new QLabel(QStringLiteral("список"));
  left->setMinimumSize(1, 1);  // the bar's limits decide, not the label's text
  splitter->SetControlFirst(left);
  splitter->SetControlSecond(right);
  form.resize(400, 200);
  form.Show();
  splitter->setSizes({150, 247});
  Settle();
  ASSERT_EQ(splitter->Mode(), 3);
  EXPECT_EQ(splitter->handleWidth(), 3);
  int changed = 0;
  splitter->OnPosChanged = [&](QObject*) { ++changed; };
  QSplitterHandle* bar = splitter->handle(1);
  const int start = splitter->sizes().at(0);

  // Far past the left edge: stopped 20 pixels from it, with the "no" cursor.
  Mouse(bar, QEvent::MouseButtonPress, QPoint(0, 5), Qt::LeftButton);
  EXPECT_TRUE(splitter->Dragging());
  Mouse(bar, QEvent::MouseMove, QPoint(-300, 5), Qt::LeftButton);
  EXPECT_TRUE(splitter->NoDrop());
  EXPECT_EQ(splitter->LinePos(), 20);
  EXPECT_EQ(splitter->sizes().at(0), start) << "nothing moves while dragging";
  Mouse(bar, QEvent::MouseButtonRelease, QPoint(-300, 5), Qt::NoButton);
  EXPECT_FALSE(splitter->Dragging());
  EXPECT_EQ(splitter->sizes().at(0), 20);
  EXPECT_EQ(changed, 1);

  // Esc during a drag: both sizes stay, no OnPosChanged.
  const QList<int> before = splitter->sizes();
  bar = splitter->handle(1);
  Mouse(bar, QEvent::MouseButtonPress, QPoint(0, 5), Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, QPoint(60, 5), Qt::LeftButton);
  EXPECT_EQ(splitter->LinePos(), before.at(0) + 60);
  Key(bar, Qt::Key_Escape);
  EXPECT_FALSE(splitter->Dragging());
  Mouse(bar, QEvent::MouseButtonRelease, QPoint(60, 5), Qt::NoButton);
  EXPECT_EQ(splitter->sizes(), before);
  EXPECT_EQ(changed, 1);

  // A refused position is not taken: the last allowed line is.
  splitter->OnPosChanging = [](QObject*, int X, int, bool& Allow) { Allow = X <= 100; };
  Mouse(bar, QEvent::MouseButtonPress, QPoint(0, 5), Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, QPoint(50, 5), Qt::LeftButton);
  const int allowed = splitter->LinePos();
  EXPECT_EQ(allowed, 20 + 50);
  Mouse(bar, QEvent::MouseMove, QPoint(150, 5), Qt::LeftButton);
  EXPECT_TRUE(splitter->NoDrop());
  EXPECT_EQ(splitter->LinePos(), allowed);
  Mouse(bar, QEvent::MouseButtonRelease, QPoint(150, 5), Qt::NoButton);
  EXPECT_EQ(splitter->sizes().at(0), allowed);
  EXPECT_EQ(changed, 2);
}

// A node drawn in the colour its host gives the marked nodes shows it on the screen, and a node
// leaving the marks is drawn plain again.
TEST(AmbTreeView, MarkedNodesAreDrawnAsTheHostSays) {
  TAmbTreeView view;
  view.SetMultiSelect(true);
  view.OnCustomDrawItem = [](TAmbTreeNode* Node, QStyleOptionViewItem& Option) {
    if (Node->Selected()) Option.palette.setColor(QPalette::Text, QColor(0, 0, 128));
  };
  TAmbTreeNode* first = view.AddNode(nullptr, QStringLiteral("WWWWWWWW"));
  view.AddNode(nullptr, QStringLiteral("WWWWWWWW"));
  view.resize(200, 100);
  view.show();
  const auto navyIn = [&](int Row) {
    const QImage image = view.viewport()->grab().toImage();
    const QRect rect = view.visualItemRect(view.topLevelItem(Row));
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 0, 128)) return true;
    return false;
  };
  EXPECT_FALSE(navyIn(0));
  first->SetSelected(true);
  EXPECT_TRUE(navyIn(0));
  EXPECT_FALSE(navyIn(1));
  first->SetSelected(false);
  EXPECT_FALSE(navyIn(0));
}
