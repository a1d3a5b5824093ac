#pragma once
#include "AmbForm.h"
#include "AmbTreeView.h"
#include "AmbVariant.h"

#include <QtCore/QPointer>

class QToolBar;
class TAmbFormIni;
class TAmbQuery;
class TCustomRef;
class TGridSpr;

// A group row as a node of the tree panel: its key and its parent's key.
class TGridCustomTreeNode : public TAmbTreeNode {
public:
  explicit TGridCustomTreeNode(TAmbTreeView* View) : TAmbTreeNode(View) {}
  Variant Key;
  Variant ParentKey;
  bool ExpandAfterBuild = false;
  bool Deleted = false;
  // A node without a key (the root) stays out of the multi-selection.
  bool IsMultiSelect() const override;
  void AssignKeys(const TGridCustomTreeNode& Source) {
    Key = Source.Key;
    ParentKey = Source.ParentKey;
  }
};

// A group of a path reference: its full path too.
class TGridPathTreeNode : public TGridCustomTreeNode {
public:
  explicit TGridPathTreeNode(TAmbTreeView* View) : TGridCustomTreeNode(View) {}
  QString FullPath;
};

// The window of the tree panel beside a reference list: a tree of the group rows built from
// one query. Clicking a group moves the list; rows dragged from the list onto a group move
// into it.
class TGridTreeGrp : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTreeGrp(QWidget* Parent = nullptr);
  ~TGridTreeGrp() override;

  QWidget* PTree;
  TAmbTreeView* Grid;
  TAmbFormIni* AmbFormIni1;
  TAmbQuery* QSelect;

  // The node to select after the next build (Empty: none).
  Variant KeyToSelect;

  TGridSpr* ListWindow() const { return FList; }
  TCustomRef* Ref() const { return FRef; }
  Variant SelectedKey() const;
  Variant SelectedParentKey() const;

  virtual void SetRef(TCustomRef* Ref);
  virtual void SetListWindow(TGridSpr* List) { FList = List; }
  virtual QString GetGroupCondition();
  virtual QString GetTreeOrder() { return {}; }
  virtual void BeforeBuild() {}
  virtual void BuildTree();
  virtual void OpenQuery();
  virtual QString GetRootText();
  virtual TGridCustomTreeNode* CreateRootNode();
  virtual QString GetNodeText();
  virtual TGridCustomTreeNode* AddNode(TGridCustomTreeNode* Parent);
  virtual void NodeClick(TGridCustomTreeNode* Node) { (void)Node; }
  virtual bool AcceptDrop(QObject* Source);
  virtual void ShowPanel();
  virtual void Refresh();
  virtual void AttachButtonBar(QToolBar* Bar) { (void)Bar; }
  virtual bool MoveIntoGroup(TGridCustomTreeNode* Node);

  // ---- handlers ----
  void GridBuild();
  void GridClick();
  // Drops from Source onto the node at Pos: the move and what the list does after it.
  void GridDragOver(QObject* Source, const QPoint& Pos, bool& Accept);
  void GridDragDrop(QObject* Source, const QPoint& Pos);
  // The drop itself on Node (GridDragDrop finds the node); failures raise.
  void DropOnNode(QObject* Source, TGridCustomTreeNode* Node);
  TGridCustomTreeNode* FindNode(const Variant& Key) const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  // Column names of the reference's roles.
  QString FCodeCol, FShifrCol, FPathCol, FDelCol, FNameCol, FFlgGrpCol;

private:
  void DrawNode(TAmbTreeNode* Node, QStyleOptionViewItem& Option);
  TCustomRef* FRef = nullptr;
  QPointer<TGridSpr> FList;
};

// The tree panel of path references: groups and their parents linked through the paths, rows
// moved between groups by rewriting their paths.
class TGridTreePath : public TGridTreeGrp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTreePath(QWidget* Parent = nullptr);

  QString GetGroupCondition() override;
  QString GetTreeOrder() override;
  void BeforeBuild() override;
  void OpenQuery() override;
  TGridCustomTreeNode* CreateRootNode() override;
  TGridCustomTreeNode* AddNode(TGridCustomTreeNode* Parent) override;
  void NodeClick(TGridCustomTreeNode* Node) override;
  bool MoveIntoGroup(TGridCustomTreeNode* Node) override;
};
