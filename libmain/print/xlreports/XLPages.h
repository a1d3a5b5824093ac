/*
 * Declares four editor pages of a report definition (queries, filter, parameters and print
 * points), each a TCustomXLLstForm that shows a tree and edits the current node through cells. The
 * base class is expected to drive them: eTreeBuild fills the tree, NodeChanged reacts to a new
 * node, and the Get..., Set... and Edit... overrides answer for a single TXLCell. The first three
 * pages hand their tree data to the base through ItemList and accept drops. The print point page
 * instead works on its own list of TEditPoint copies, which SavePrintPointLinks takes from the
 * page when the links are written.
 */
#pragma once
#include "XLLstForm.h"
#include "XLReportPoints.h"

#include <QtGui/QAction>
#include <QtWidgets/QListWidget>

// The header handles these types through pointers and references alone, so the declarations are
// enough and their headers stay out of it.
class QTabWidget;
class QToolButton;
class TFltField;
class TXLFltItem;
class TXLParamItem;
class TXLQueryItem;

// "Запросы": the definition's queries as a tree of masters and details.
class TFormXLQuery : public TCustomXLLstForm {
  Q_OBJECT
public:
  explicit TFormXLQuery(QWidget* Parent = nullptr);
  QAction* BtnNew;
  QAction* BtnDel;

  void BtnNewClick();
  void BtnDelClick();
  TXLQueryItem* CurrentQuery() const;

  void eTreeBuild() override;
  TXLTreeData* ItemList() override;
  void NodeChanged(TAmbTreeView* Tree, TAmbTreeNode* Node) override;
  void GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) override;
  void GetEditList(const TXLCell& Cell, QStringList& Items) override;
  void GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) override;
  void GetCellText(const TXLCell& Cell, QString& Text) override;
  void SetEditText(const TXLCell& Cell, const QString& Text) override;
  void EditButtonPress(const TXLCell& Cell) override;
  void EditSelectNext(const TXLCell& Cell, QString& Value) override;
  void EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) override;
  void ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) override;

protected:
  void DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) override;
  void eTreeKeyDown(int Key) override;
  // Of the four pages, this is the one that overrides the double click on a tree node.
  void eTreeDblClick(TXLTreeNode* Node) override;
};

// A kind of the "Стандартные поля фильтра" menu.
class TStdFltTBItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  QString FieldClass;
  // The same sort of number that AddStandard takes; an item that is never given a kind reads as 0.
  int Kind = 0;
};
// A registered definition of the "Зарегистрированные в АРМе поля" menu.
class TRegFltTBItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  // Group and Key go together: they are the pair AddRegistered needs to find one registered
  // definition.
  QString Group;
  QString Key;
};

// "Фильтр": the fields of the report's own filter.
class TFormXLFlt : public TCustomXLLstForm {
  Q_OBJECT
public:
  explicit TFormXLFlt(QWidget* Parent = nullptr);
  QAction* BtnNewStd;
  QAction* BtnNewReg;
  QAction* BtnDel;
  QAction* BtnFilter;
  QMenu* StdMenu;
  QMenu* RegMenu;

  // The kind captions in kind order.
  static const QStringList& KindCaptions();
  void AddStandard(int Kind);
  void AddRegistered(const QString& Group, const QString& Key);
  void BtnDelClick();
  void BtnFilterClick();
  TXLFltItem* CurrentItem() const;

  // The rows of an item: the row captions in order.
  QStringList RowCaptions(const TXLFltItem* Item) const;

  // This and the next three methods are first declared virtual here, so a subclass can replace the
  // list handling or the preview without touching the tree and cell overrides.
  virtual void SaveDropDownLists(QList<TXLFltItem*>& Items);
  virtual void RestoreDropDownLists(QList<TXLFltItem*>& Items);
  virtual void PreviewFilter(TDBFlt* Filter);
  virtual void FillDropDownList(TFltField* Field);

  void eTreeBuild() override;
  TXLTreeData* ItemList() override;
  void NodeChanged(TAmbTreeView* Tree, TAmbTreeNode* Node) override;
  void GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) override;
  void GetCellText(const TXLCell& Cell, QString& Text) override;
  void SetEditText(const TXLCell& Cell, const QString& Text) override;
  void GetEditList(const TXLCell& Cell, QStringList& Items) override;
  void GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) override;
  void EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) override;
  void EditButtonPress(const TXLCell& Cell) override;
  void EditSelectNext(const TXLCell& Cell, QString& Value) override;
  void ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) override;

protected:
  void DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) override;
  void eTreeKeyDown(int Key) override;

private:
  // Besides the returned item, the call can hand back a name, a group and a parent node, because
  // all three parameters are non-const references.
  TXLFltItem* NewItem(QString& Name, TFltField*& Group, TXLTreeNode*& ParentNode);
  QString RowCaption(int Row) const;
  // Pairs an item with a list of strings. The item is a plain pointer that this vector does not
  // own, so an entry must not be followed once its item has been destroyed.
  std::vector<std::pair<TXLFltItem*, QStringList>> FSavedLists;
};

// "Параметры": the values the user enters before the run.
class TFormXLParam : public TCustomXLLstForm {
  Q_OBJECT
public:
  explicit TFormXLParam(QWidget* Parent = nullptr);
  QAction* BtnNew;
  QAction* BtnDel;

  static const QStringList& TypeNames();
  void BtnNewClick();
  void BtnDelClick();
  TXLParamItem* CurrentParam() const;

  void eTreeBuild() override;
  TXLTreeData* ItemList() override;
  void NodeChanged(TAmbTreeView* Tree, TAmbTreeNode* Node) override;
  void GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) override;
  void GetEditList(const TXLCell& Cell, QStringList& Items) override;
  void GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) override;
  void GetCellText(const TXLCell& Cell, QString& Text) override;
  void SetEditText(const TXLCell& Cell, const QString& Text) override;
  void EditCanModify(const TXLCell& Cell, bool& CanModify) override;
  void EditSelectNext(const TXLCell& Cell, QString& Value) override;
  void EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) override;
  void EditButtonPress(const TXLCell& Cell) override;
  // The parameter page is the one page here that supplies an input mask for a cell.
  void GetEditMask(const TXLCell& Cell, QString& Mask) override;
  void ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) override;

protected:
  void DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) override;
  void eTreeKeyDown(int Key) override;
};

// A print point in the page's own copy of the registry.
class TEditPoint : public TXLReportPointItem {
public:
  // A point starts as one copy, not separated and not linked. Copies and Separated are the two
  // values that LinkOptions turns into text.
  int Copies = 1;
  bool Separated = false;
  bool Linked = false;
};

// A node of the point tree: the point, and the report of a report node (0 for a point node).
class TXLPointNode : public TXLTreeNode {
public:
  using TXLTreeNode::TXLTreeNode;
  QString PointID;
  int ReportKey = 0;
};

// An item of the point lists.
class TXLListItem : public QListWidgetItem {
public:
  using QListWidgetItem::QListWidgetItem;
  QString PointID;
};

// "Точки вызова": the print points that offer this report.
class TFormXLPoint : public TCustomXLLstForm {
  Q_OBJECT
public:
  explicit TFormXLPoint(QWidget* Parent = nullptr);
  ~TFormXLPoint() override;

  QTabWidget* Pages;
  QWidget* tsNewstyle;
  QWidget* tsOldStyle;
  QListWidget* GridSel;
  QListWidget* GridList;
  QToolButton* BtnSel;
  QToolButton* BtnList;
  QAction* BtnLink;
  QAction* BtnUnLink;
  // The links need writing at save.
  bool Modified = false;
  // The current point is kept by its identifier, not by pointer, and CurrentEditPoint looks it up
  // again on each call.
  QString CurrentPoint;
  // 0 is also the ReportKey of a tree node that stands for a point and not for a report.
  int CurrentReport = 0;

  // Gives the upper bound for Point: valid indexes run from 0 to PointCount() - 1.
  int PointCount() const { return int(FPoints.size()); }
  // The index is not checked, and a negative one would turn into a huge size_t, so callers must
  // stay within PointCount. FPoints keeps ownership of the returned object; do not delete it.
  TEditPoint* Point(int Index) const { return FPoints[size_t(Index)].get(); }
  TEditPoint* FindPoint(const QString& PointID) const;
  TEditPoint* CurrentEditPoint() const { return FindPoint(CurrentPoint); }
  int HdrID() const;
  QString HdrName() const;

  void BtnLinkClick();
  void BtnUnLinkClick();
  void BtnSelClick();
  void BtnListClick();
  void Link(TEditPoint* Point);
  void Unlink(TEditPoint* Point);
  // The options text of a link.
  static QString LinkOptions(int Copies, bool Separated);

  void eTreeBuild() override;
  void NodeChanged(TAmbTreeView* Tree, TAmbTreeNode* Node) override;
  // This page also overrides node selection, page activation and FormShow, which the other three
  // leave to the base class. It has no ItemList override, since its data lives in FPoints.
  void SelectCurrentNode() override;
  void GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) override;
  void GetEditList(const TXLCell& Cell, QStringList& Items) override;
  void GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) override;
  void GetCellText(const TXLCell& Cell, QString& Text) override;
  void SetEditText(const TXLCell& Cell, const QString& Text) override;
  void EditCanModify(const TXLCell& Cell, bool& CanModify) override;
  void EditSelectNext(const TXLCell& Cell, QString& Value) override;
  void EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) override;
  void EditButtonPress(const TXLCell& Cell) override;
  void ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) override;
  void ActivateCurrentPage() override;
  void FormShow() override;

protected:
  void eTreeKeyDown(int Key) override;
  // Refuses each drop, whatever the two nodes are, which is why this page has no DropNode
  // override.
  bool CanDrop(TXLTreeNode*, TXLTreeNode*) override { return false; }

private:
  void ShowPoint(const QString& PointID, int ReportKey);
  void UpdateButtons();
  // Owns the points. Holding them by unique_ptr keeps each TEditPoint at one address while the
  // vector grows, so pointers from Point stay usable until their entry is removed.
  std::vector<std::unique_ptr<TEditPoint>> FPoints;
  bool FListEvents = true;
};

// Writes the links of Page for the current program and report.
void SavePrintPointLinks(TFormXLPoint* Page);
