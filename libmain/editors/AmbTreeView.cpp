/*
 * Runs a tree whose nodes come and go with its active state. Activate lets OnBuild fill it, and
 * AddNode lists each node it makes in FAllNodes; Deactivate clears the tree. A node's destructor
 * calls Forget, so both FAllNodes and FSelected, the view's own multi-selection, lose the node
 * whoever deletes it. Drags, double clicks and drawing are passed to the windows' handlers, the
 * drawing by way of the delegate.
 */
#include "AmbTreeView.h"

#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <algorithm>

// ---- TAmbTreeNode ----

TAmbTreeNode::TAmbTreeNode(TAmbTreeView* View) : QTreeWidgetItem(QTreeWidgetItem::UserType), FView(View) {}

TAmbTreeNode::~TAmbTreeNode() {
  if (FView) FView->Forget(this);
}

bool TAmbTreeNode::IsMultiSelect() const { return FView && FView->MultiSelect(); }

bool TAmbTreeNode::Selected() const { return FView && FView->IndexOfSelected(this) >= 0; }

// Only selecting asks the node's IsMultiSelect; taking a node out works for every class as long as
// the view has MultiSelect on.
void TAmbTreeNode::SetSelected(bool Flag) {
  if (!FView || !FView->MultiSelect()) return;
  if (Flag && !IsMultiSelect()) return;
  FView->SetNodeSelected(this, Flag);
}

// ---- TAmbTreeView ----

TAmbTreeView::TAmbTreeView(QWidget* Parent) : QTreeWidget(Parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setItemDelegate(new TAmbTreeDelegate(this));
}

TAmbTreeView::~TAmbTreeView() {
  // The nodes go while the lists they leave still exist.
  clear();
  // Nodes taken out of the tree but not deleted outlive the view; without the null their
  // destructors would call Forget on a dead view.
  for (TAmbTreeNode* n : FAllNodes) n->FView = nullptr;
}

TAmbTreeNode* TAmbTreeView::AddNode(TAmbTreeNode* Parent, const QString& Text) {
  TAmbTreeNode* node = NodeClass ? NodeClass(this) : new TAmbTreeNode(this);
  // Set here too, so that Forget reaches this view whatever NodeClass passed to the constructor.
  node->FView = this;
  node->setText(0, Text);
  if (Parent) Parent->addChild(node);
  else addTopLevelItem(node);
  FAllNodes.push_back(node);
  return node;
}

TAmbTreeNode* TAmbTreeView::Nodes(int Index) const {
  return Index >= 0 && Index < NodeCount() ? FAllNodes[size_t(Index)] : nullptr;
}

TAmbTreeNode* TAmbTreeView::NodeAt(const QPoint& Pos) const { return dynamic_cast<TAmbTreeNode*>(itemAt(Pos)); }

TAmbTreeNode* TAmbTreeView::SelectedNode() const { return dynamic_cast<TAmbTreeNode*>(currentItem()); }

TAmbTreeNode* TAmbTreeView::NodeFromIndex(const QModelIndex& Index) const {
  return dynamic_cast<TAmbTreeNode*>(itemFromIndex(Index));
}

// Compares pointers only, as the node is already in its destructor. Removal moves later entries
// down, so an index into either list does not outlast a deletion.
void TAmbTreeView::Forget(TAmbTreeNode* Node) {
  FAllNodes.erase(std::remove(FAllNodes.begin(), FAllNodes.end(), Node), FAllNodes.end());
  FSelected.erase(std::remove(FSelected.begin(), FSelected.end(), Node), FSelected.end());
}

void TAmbTreeView::SetActive(bool Value) {
  if (Value) Activate();
  else Deactivate();
}

void TAmbTreeView::Activate() {
  if (FActive) return;
  setUpdatesEnabled(false);
  try {
    if (OnBuild) OnBuild(this);
  } catch (...) {
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
  // Set only after OnBuild has returned: during the build Active() is false, and after an error
  // the next Activate builds again.
  FActive = true;
  if (OnChangeActive) OnChangeActive(this);
}

void TAmbTreeView::Deactivate() {
  if (!FActive) return;
  setUpdatesEnabled(false);
  clear();
  setUpdatesEnabled(true);
  FActive = false;
  if (OnChangeActive) OnChangeActive(this);
}

void TAmbTreeView::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  if (!Value && !FSelected.empty()) {
    FSelected.clear();
    viewport()->update();
  }
}

void TAmbTreeView::SetCanDblClickExpand(bool Value) {
  FCanDblClickExpand = Value;
  setExpandsOnDoubleClick(Value);
}

TAmbTreeNode* TAmbTreeView::Selections(int Index) const {
  return Index >= 0 && Index < SelCount() ? FSelected[size_t(Index)] : nullptr;
}

int TAmbTreeView::IndexOfSelected(const TAmbTreeNode* Node) const {
  const auto it = std::find(FSelected.begin(), FSelected.end(), Node);
  return it == FSelected.end() ? -1 : int(it - FSelected.begin());
}

// Adds at the end and never twice, and repaints only on a change. MultiSelect and IsMultiSelect
// are not asked here; TAmbTreeNode::SetSelected does that.
void TAmbTreeView::SetNodeSelected(TAmbTreeNode* Node, bool Flag) {
  if (!Node) return;
  const int at = IndexOfSelected(Node);
  if (Flag && at < 0) FSelected.push_back(Node);
  else if (!Flag && at >= 0) FSelected.erase(FSelected.begin() + at);
  else return;
  viewport()->update();
}

void TAmbTreeView::mouseDoubleClickEvent(QMouseEvent* Event) {
  FDblClicking = true;
  try {
    // Comes first, as its signals may change the tree; the node is looked up only afterwards.
    QTreeWidget::mouseDoubleClickEvent(Event);
    // Off, a double click expands or collapses only when the handlers say so.
    if (!FCanDblClickExpand && Event->button() == Qt::LeftButton)
      if (TAmbTreeNode* node = NodeAt(Event->position().toPoint()); node && node->childCount() > 0) {
        bool allow = false;
        if (node->isExpanded()) {
          if (OnCollapsing) OnCollapsing(node, allow);
        } else if (OnExpanding) {
          OnExpanding(node, allow);
        }
        if (allow) node->setExpanded(!node->isExpanded());
      }
  } catch (...) {
    FDblClicking = false;
    throw;
  }
  FDblClicking = false;
}

void TAmbTreeView::dragEnterEvent(QDragEnterEvent* Event) {
  // Stays false without OnDragOver, so such a view takes no drops.
  bool accept = false;
  if (OnDragOver) OnDragOver(Event->source(), Event->position().toPoint(), accept);
  if (accept) Event->acceptProposedAction();
  else Event->ignore();
}

void TAmbTreeView::dragMoveEvent(QDragMoveEvent* Event) {
  bool accept = false;
  if (OnDragOver) OnDragOver(Event->source(), Event->position().toPoint(), accept);
  if (accept) Event->acceptProposedAction();
  else Event->ignore();
}

void TAmbTreeView::dropEvent(QDropEvent* Event) {
  if (OnDragDrop) OnDragDrop(Event->source(), Event->position().toPoint());
  Event->acceptProposedAction();
}

// ---- TAmbTreeDelegate ----

TAmbTreeDelegate::TAmbTreeDelegate(TAmbTreeView* View) : QStyledItemDelegate(View), FView(View) {}

void TAmbTreeDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
  // Fills the option first; otherwise it would overwrite the handler's font and colours.
  QStyledItemDelegate::initStyleOption(Option, Index);
  if (!FView->OnCustomDrawItem) return;
  if (TAmbTreeNode* node = FView->NodeFromIndex(Index)) FView->OnCustomDrawItem(node, *Option);
}
