#pragma once
#include "AmbTreeView.h"
#include "ChildFormAvto.h"

#include <QtCore/QPointer>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>

class QMenu;
class QSplitter;
class QToolBar;
class TCustomXLLstForm;
class TGridToolBarStyle;
class TXLTreeData;

// A cell of the property inspector: column 0 caption, 1 value; the row is the property.
struct TXLCell {
  int Col = 1;
  int Row = 0;
};

enum TXLEditStyle { esSimple, esEllipsis, esPickList };

// A node of a definition's tree: the key of the item it shows (0 for the root) and of its parent.
class TXLTreeNode : public TAmbTreeNode {
public:
  using TAmbTreeNode::TAmbTreeNode;
  int Key = 0;
  int ParentKey = 0;
};

// The two-column property inspector of the definition pages. It holds no values: every text,
// style, list and change goes through the owning page form.
class TXLPropGrid : public QTableWidget {
  Q_OBJECT
public:
  TXLPropGrid(TCustomXLLstForm* Owner, QWidget* Parent);

  // The host editor is in an editing mode.
  bool AllowEdit = false;
  void SetRowCount(int Count);
  // Texts read again from the page form.
  void Refresh();
  QString CellText(int Row, int Col = 1) const;

  // The user's gestures on the value of Row (the inplace editors end in them too).
  // CommitText answers false when the page refused the text (its message shown).
  bool CommitText(int Row, const QString& Text);
  void PressButton(int Row);
  void SelectNext(int Row);
  // The choice of item Index of Row's list, as the drop-down makes it.
  bool ChooseItem(int Row, int Index);

  TXLEditStyle EditStyle(int Row) const;
  bool IsCellReadOnly(int Row) const;
  QStringList PickList(int Row) const;
  bool CanModify(int Row) const;
  TCustomXLLstForm* Owner() const { return FOwner; }

protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
  TCustomXLLstForm* FOwner;
};

// Makes the inplace editor a row asks for: a line (with its mask and key check), a line with
// the "…" button, or a pick list.
class TXLPropDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TXLPropDelegate(TXLPropGrid* Grid);
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TXLPropGrid* FGrid;
};

// The common base of the definition editor's pages: the sub-list as a tree on the left, the
// selected item's properties in the inspector on the right, and the item commands on a toolbar
// (or in the tree's popup menu when the toolbar style hides it).
class TCustomXLLstForm : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TCustomXLLstForm(QWidget* Parent = nullptr);
  ~TCustomXLLstForm() override;

  QWidget* pView;
  TAmbTreeView* eTree;
  QWidget* DockTop;
  QWidget* DockBottom;
  QWidget* DockLeft;
  QWidget* DockRight;
  QToolBar* ButtonBar;
  QMenu* eMenu;
  QSplitter* Splitter1;
  QWidget* pProp;
  TXLPropGrid* Prop;
  TGridToolBarStyle* ToolBarStyle;
  // The key of the current item; 0 selects the root.
  int CurrentKey = 0;

  // ---- operations the inspector and the tree are bound to ----
  virtual void NodeChanged(TAmbTreeView* Tree, TAmbTreeNode* Node);
  virtual void GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style);
  virtual void GetCellText(const TXLCell& Cell, QString& Text);
  virtual void SetEditText(const TXLCell& Cell, const QString& Text);
  virtual void GetEditList(const TXLCell& Cell, QStringList& Items);
  virtual void CellClick(const TXLCell& Cell, Qt::KeyboardModifiers Shift, int X, int Y);
  virtual void GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly);
  virtual void EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept);
  virtual void EditButtonPress(const TXLCell& Cell);
  virtual void EditCanceled(const TXLCell& Cell);
  virtual void EditCanModify(const TXLCell& Cell, bool& CanModify);
  virtual void EditChange(const TXLCell& Cell);
  virtual void EditCloseUp(const TXLCell& Cell, int ItemIndex, bool& Accept);
  virtual void EditSelectNext(const TXLCell& Cell, QString& Value);
  virtual void GetEditMask(const TXLCell& Cell, QString& Mask);
  virtual void ShowNodeMenu(TAmbTreeNode* Node, int X, int Y);
  virtual void PopupAt(int X, int Y);
  virtual TXLTreeNode* FindNodeByKey(int Key, TXLTreeNode* Default);
  virtual void SelectCurrentNode();
  virtual void RebuildTree();

  // The page's tree filled from its sub-list.
  virtual void eTreeBuild() {}
  // The sub-list whose Ord the tree order renumbers (none for pages without one).
  virtual TXLTreeData* ItemList() { return nullptr; }
  // Ord of every item 0, 1, 2, ... in tree order (depth first, the root left out).
  void RenumberItems();
  TXLTreeNode* SelectedNode() const;
  TXLTreeNode* RootNode() const;
  TXLTreeNode* AddNode(TXLTreeNode* Parent, const QString& Text, int Key, int ParentKey);
  // Moves Node under NewParent at Index (-1: last).
  static void MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* NewParent, int Index);
  // Node is Target or lies under it.
  static bool IsInside(const QTreeWidgetItem* Node, const QTreeWidgetItem* Target);
  // The inspector allows editing (the host is in an editing mode).
  bool CanEdit() const { return Prop->AllowEdit; }
  // A command on the toolbar, in the popup menu while the toolbar is hidden.
  QAction* AddCommand(const char* Name, const QString& Caption, const std::function<void()>& Slot);
  // Toolbar items moved between the toolbar and the popup menu.
  void MoveToolbarItemsToMenu();
  void MoveMenuItemsToToolbar();
  bool CommandsInMenu() const { return FMenuGroup != nullptr; }
  // Answers the drop the tree was given: Ctrl held during a drop (tests set it).
  Qt::KeyboardModifiers DropModifiers;

  // The settings section: the class name without "T".
  QString SettingsSection() const;
  void SetupToolbar();

  void FormShow() override;

protected:
  void FormCreate();
  void eTreeMouseDown(const QPoint& Pos, Qt::MouseButton Button);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Drag and drop inside the tree; Node dropped on Target.
  virtual bool CanDrop(TXLTreeNode* Node, TXLTreeNode* Target);
  virtual void DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) { (void)Node; (void)Target; (void)Ctrl; }
  virtual void eTreeKeyDown(int Key);
  virtual void eTreeDblClick(TXLTreeNode* Node) { (void)Node; }

public:
  // The drag of Node onto Target as a user makes it: refused drops answer false.
  bool DragDrop(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl);

private:
  QMenu* FMenuGroup = nullptr;
  QAction* FMenuSeparator = nullptr;
  bool FHooked = true;
  bool FToolbarSet = false;
  QString FSection;
};

// The text of a yes/no value.
QString XLYesNo(bool Value);
// The empty/filled mark of an SQL text and of a value list.
QString XLSqlMark(const QStringList& Lines);
QString XLListMark(const QStringList& Lines);
