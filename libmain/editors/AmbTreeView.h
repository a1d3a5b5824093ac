#pragma once
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <vector>

class TAmbTreeView;

// A node of TAmbTreeView. Nodes of other windows derive from it; IsMultiSelect lets a class
// keep some nodes out of the view's multi-selection.
class TAmbTreeNode : public QTreeWidgetItem {
public:
  explicit TAmbTreeNode(TAmbTreeView* View);
  ~TAmbTreeNode() override;

  TAmbTreeView* View() const { return FView; }
  virtual bool IsMultiSelect() const;
  // The node is in the view's multi-selection (not Qt's current item).
  bool Selected() const;
  void SetSelected(bool Flag);

private:
  friend class TAmbTreeView;
  TAmbTreeView* FView;
};

// The tree view whose nodes are built on demand (OnBuild when it becomes active), which keeps
// every node it made, offers a multi-selection of its own (Ctrl+click in the windows that use
// it) and can keep a double click from expanding or collapsing a node.
class TAmbTreeView : public QTreeWidget {
  Q_OBJECT
public:
  explicit TAmbTreeView(QWidget* Parent = nullptr);
  ~TAmbTreeView() override;

  // Makes the nodes; none: TAmbTreeNode.
  std::function<TAmbTreeNode*(TAmbTreeView* View)> NodeClass;
  std::function<void(QObject* Sender)> OnBuild;
  std::function<void(QObject* Sender)> OnChangeActive;
  // (Node, AllowChange) before a node expands or collapses by a double click.
  std::function<void(TAmbTreeNode* Node, bool& AllowChange)> OnExpanding;
  std::function<void(TAmbTreeNode* Node, bool& AllowChange)> OnCollapsing;
  // Before a node is drawn: the windows set its font and colours here.
  std::function<void(TAmbTreeNode* Node, QStyleOptionViewItem& Option)> OnCustomDrawItem;
  // Drag and drop onto the view: Source is the widget the drag came from (null from outside).
  std::function<void(QObject* Source, const QPoint& Pos, bool& Accept)> OnDragOver;
  std::function<void(QObject* Source, const QPoint& Pos)> OnDragDrop;

  // A new node under Parent (at the top without one), of NodeClass, listed in AllNodes.
  TAmbTreeNode* AddNode(TAmbTreeNode* Parent, const QString& Text);
  int NodeCount() const { return int(FAllNodes.size()); }
  TAmbTreeNode* Nodes(int Index) const;
  const std::vector<TAmbTreeNode*>& AllNodes() const { return FAllNodes; }
  TAmbTreeNode* NodeAt(const QPoint& Pos) const;
  TAmbTreeNode* SelectedNode() const;
  TAmbTreeNode* NodeFromIndex(const QModelIndex& Index) const;

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  void Activate();
  void Deactivate();

  bool MultiSelect() const { return FMultiSelect; }
  // Turning it off empties the multi-selection.
  void SetMultiSelect(bool Value);
  bool CanDblClickExpand() const { return FCanDblClickExpand; }
  void SetCanDblClickExpand(bool Value);
  bool DblClicking() const { return FDblClicking; }

  int SelCount() const { return int(FSelected.size()); }
  TAmbTreeNode* Selections(int Index) const;
  int IndexOfSelected(const TAmbTreeNode* Node) const;
  void SetNodeSelected(TAmbTreeNode* Node, bool Flag);

protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  friend class TAmbTreeNode;
  void Forget(TAmbTreeNode* Node);
  std::vector<TAmbTreeNode*> FAllNodes;
  std::vector<TAmbTreeNode*> FSelected;
  bool FActive = false;
  bool FMultiSelect = false;
  bool FCanDblClickExpand = true;
  bool FDblClicking = false;
};

// Draws the nodes of a TAmbTreeView through its OnCustomDrawItem.
class TAmbTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TAmbTreeDelegate(TAmbTreeView* View);

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;

private:
  TAmbTreeView* FView;
};
