#pragma once
#include "AmbDBGrid.h"
#include "AmbFont.h"
#include "DataSet.h"
#include "IAmbDBGrid.h"
#include "ITreeExportList.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QSet>
#include <QtWidgets/QTreeView>
#include <functional>
#include <memory>
#include <vector>

class TAmbdxDBTreeList;
class TAmbDBTreeModel;
class TAmbdxDBTreeListInterface;

// The sort glyph a tree column shows in its header.
enum TTreeSortGlyph { tsNone, tsDown, tsUp };

// One column of the tree list: the field it shows, its caption, width, visibility, colours and
// sort glyph.
class TTreeListColumn : public TGridColumnItem {
public:
  TTreeListColumn(TAmbDBTreeModel* Model, int Id) : FModel(Model), FId(Id) {}
  int Index() const override;
  void SetIndex(int Value) override;
  int ID() const override { return FId; }

  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Value);
  TField* Field() const;
  // Unset, the field's display label.
  QString Caption() const;
  void SetCaption(const QString& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TAlignment Alignment() const { return FAlignmentAssigned ? FAlignment : FieldAlignment(Field()); }
  void SetAlignment(TAlignment Value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TTreeSortGlyph SortGlyph() const { return FSortGlyph; }
  void SetSortGlyph(TTreeSortGlyph Value);

private:
  void Changed(bool Geometry);
  TAmbDBTreeModel* FModel;
  int FId;
  QString FFieldName;
  QString FCaption;
  bool FCaptionAssigned = false;
  int FWidth = 64;
  bool FVisible = true;
  TAlignment FAlignment = taLeftJustify;
  bool FAlignmentAssigned = false;
  TColor FFontColor = clWindowText;
  TColor FColor = clWindow;
  TTreeSortGlyph FSortGlyph = tsNone;
};

// The tree model over a data set: every row is a node whose parent is the row whose key field
// equals the row's parent field. Rows whose parent is missing, or that lie on a parent cycle,
// stand at the top level, so that no row is lost and building always ends. The tree needs all
// rows: the data set is read to its end when the tree is built.
class TAmbDBTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  struct TNode {
    int Row = -1;  // the data set's row
    int Order = -1;  // position in tree order
    TNode* Parent = nullptr;
    std::vector<TNode*> Children;
  };

  explicit TAmbDBTreeModel(QObject* Parent = nullptr);
  ~TAmbDBTreeModel() override;

  TDataSource* DataSource() const { return FLink.DataSource(); }
  void SetDataSource(TDataSource* Source);
  TDataSet* DataSet() const { return FLink.DataSet(); }
  bool Active() const { return FLink.Active(); }
  QString KeyField;
  QString ParentField;
  // The field that names each node's picture in Images, shown before the first column's text.
  QString ImageField;
  class TAmbImageList* Images = nullptr;
  // A window's own look of a cell (font, colour, text) for the data set's Row; true when Value
  // answers the role, false for the column's default.
  std::function<bool(int Row, int Column, int Role, QVariant& Value)> OnCellData;
  bool AllowEdit = false;

  // ---- columns ----
  int ColumnCount() const { return int(FColumns.size()); }
  TTreeListColumn* Column(int Index) const;
  TTreeListColumn* AddColumn();
  void ClearColumns();
  void MoveColumn(int From, int To);
  int ColumnIndex(const TTreeListColumn* Column) const;
  void BeginColumnsUpdate();
  void EndColumnsUpdate();

  // ---- nodes ----
  int NodeCount() const { return int(FOrder.size()); }
  TNode* NodeAt(int Order) const { return Order >= 0 && Order < NodeCount() ? FOrder[size_t(Order)] : nullptr; }
  TNode* NodeOfRow(int Row) const;
  TNode* NodeOf(const QModelIndex& Index) const;
  QModelIndex IndexOf(const TNode* Node, int Column = 0) const;
  const std::vector<TNode*>& Roots() const { return FRoots; }
  // The rows again, as the data set has them now.
  void Rebuild();
  QString CellText(const TNode* Node, int Column) const;

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

signals:
  void CurrentRowChanged(int Row);
  void ColumnGeometryChanged();

private:
  friend class TTreeListColumn;
  class TLink : public TDataLink {
  public:
    explicit TLink(TAmbDBTreeModel* Model) : FModel(Model) {}
    void ActiveChanged() override { FModel->Rebuild(); }
    void DataSetChanged() override { FModel->DataSetChanged(); }
    void DataSetScrolled(int) override { FModel->Scrolled(); }
    void RecordChanged(TField* Field) override { FModel->RecordChanged(Field); }
    void LayoutChanged() override { FModel->Rebuild(); }
    void RowsInserted(int, int) override { FModel->Rebuild(); }
    void RowsRemoved(int, int) override { FModel->Rebuild(); }
    void RowsChanged(int, int) override { FModel->DataSetChanged(); }
    void DataSourceFreed() override { FModel->SetDataSource(nullptr); }

  private:
    TAmbDBTreeModel* FModel;
  };
  void DataSetChanged();
  void Scrolled();
  void RecordChanged(TField* Field);
  void ColumnChanged(const TTreeListColumn* Column, bool Geometry);
  QString NodeText(int Row, TField* Field) const;

  TLink FLink;
  std::vector<std::unique_ptr<TTreeListColumn>> FColumns;
  int FNextColumnId = 0;
  int FColumnsUpdate = 0;
  std::vector<std::unique_ptr<TNode>> FNodes;  // by data set row
  std::vector<TNode*> FRoots;
  std::vector<TNode*> FOrder;
  // The tree's shape: the key and parent of each row when it was built.
  std::vector<std::pair<QString, QString>> FShape;
  bool FBuilding = false;
};

// The framework's DB tree list: a tree view over a data set with key and parent fields, its own
// columns (caption, field, width, visibility, colours, sort glyph), the focused node following
// the data set's cursor, multi-selection of nodes, grid and tree lines, root indent, in-place
// editing, text output of all or the selected nodes, a layout stored in the user's settings
// file, and the style's grid font. It answers the grid interface, so column templates and the
// list window's commands work on it, and the export interface of the office layer.
class TAmbdxDBTreeList : public QTreeView, public IAmbDBGridSupport, public ITreeExportList {
  Q_OBJECT
public:
  explicit TAmbdxDBTreeList(QWidget* Parent = nullptr);
  ~TAmbdxDBTreeList() override;

  TAmbDBTreeModel* TreeModel() const { return FModel; }
  TDataSource* DataSource() const { return FModel->DataSource(); }
  void SetDataSource(TDataSource* Source);
  const QString& KeyField() const { return FModel->KeyField; }
  void SetKeyField(const QString& Value);
  const QString& ParentField() const { return FModel->ParentField; }
  void SetParentField(const QString& Value);
  const QString& ImageField() const { return FModel->ImageField; }
  void SetImageField(const QString& Value, class TAmbImageList* Images);
  QObject* Owner() const;

  // ---- columns ----
  int ColumnCount() override { return FModel->ColumnCount(); }
  TTreeListColumn* Columns(int Index) const { return FModel->Column(Index); }
  TTreeListColumn* CreateColumn() { return FModel->AddColumn(); }
  void DestroyColumns() { FModel->ClearColumns(); }
  TTreeListColumn* FindColumnByFieldName(const QString& Name) const;
  // The focused column (index among all columns), -1 without columns.
  int FocusedColumn() const;
  void SetFocusedColumn(int Index);

  // ---- nodes (numbered in tree order) ----
  int Count() const { return FModel->NodeCount(); }
  int FocusedNode() const;
  bool NodeHasChildren(int Node) const;
  bool NodeExpanded(int Node) const;
  void ExpandNode(int Node);
  void CollapseNode(int Node);
  void FullExpand();
  void FullCollapse();
  int NodeLevel(int Node) const;
  QString NodeText(int Node, int Column) const;

  // ---- selected nodes ----
  int SelectedNodeCount() const;
  // The data set's bookmark of the Index-th selected node in tree order.
  TBookmark SelectedBookmark(int Index) const;
  bool NodeSelected(int Node) const;
  void SelectNode(int Node, bool Value);
  void SelectAll();
  void ClearNodeSelection();
  void InvertSelection();

  // ---- options ----
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool Value);
  bool ShowRoot() const { return rootIsDecorated(); }
  void SetShowRoot(bool Value) { setRootIsDecorated(Value); }
  bool ShowTreeLines() const { return FShowTreeLines; }
  void SetShowTreeLines(bool Value);
  bool InplaceEditing() const { return FModel->AllowEdit; }
  void SetInplaceEditing(bool Value);
  // A double click on a parent node expands or collapses it.
  bool ExpandOnDblClick = true;
  bool UserStyle() const { return FUserStyle; }
  void SetUserStyle(bool Value);
  const QString& SubType() const { return FSubType; }
  void SetSubType(const QString& Value);

  // ---- output ----
  // The visible columns' texts of the selected nodes (all nodes when SelectedOnly is false or
  // none is selected), TAB between cells, one line per node, captions first.
  QString NodesText(bool SelectedOnly) const;
  void SaveToTextFile(const QString& FileName, bool SelectedOnly) const;
  void CopyToClipboard(bool SelectedOnly) const;
  // The layout (column order, widths, hidden columns) in the user's settings file, section Name.
  void SaveLayout(const QString& Name);
  void LoadLayout(const QString& Name);

  // Nested paint suspension.
  void BeginPaintLock();
  void EndPaintLock();

  IAmbDBGrid* AmbDBGridInterface() override;

  // ---- ITreeExportList ----
  TDataSet* DataSet() override { return FModel->DataSet(); }
  QString KeyFieldName() override { return KeyField(); }
  TField* ColumnField(int Index) override;
  QString ColumnCaption(int Index) override;
  void BeginUpdate() override { BeginPaintLock(); }
  void EndUpdate() override { EndPaintLock(); }
  int FirstNode() override { return Count() > 0 ? 0 : -1; }
  int NextNode(int Node) override { return Node >= 0 && Node + 1 < Count() ? Node + 1 : -1; }
  int SelectedCount() override { return SelectedNodeCount(); }
  int SelectedNode(int Index) override;
  void FocusNode(int Node) override;
  Variant NodeKeyValue(int Node) override;

signals:
  void FocusedColumnChanged(int Column);

protected:
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
  void paintEvent(QPaintEvent* Event) override;
  void drawBranches(QPainter* Painter, const QRect& Rect, const QModelIndex& Index) const override;
  void changeEvent(QEvent* Event) override;

private:
  friend class TTreeListDelegate;
  void SyncCurrentFromDataSet();
  void ApplyColumnGeometry();
  void SaveViewState();
  void RestoreViewState();
  void ApplyStyleFont();
  std::vector<int> SelectedNodes() const;
  bool PaintCurrent(const QModelIndex& Index) const;

  TAmbDBTreeModel* FModel;
  std::unique_ptr<TAmbdxDBTreeListInterface> FInterface;
  TAmbFontLink FFontLink;
  bool FUserStyle = false;
  QString FSubType;
  bool FAutoWidth = true;
  bool FRowSelect = true;
  bool FShowGrid = true;
  bool FShowTreeLines = true;
  int FPaintLock = 0;
  bool FSyncing = false;
  bool FApplying = false;
  // Kept over a rebuild: expanded and selected keys, the focused column.
  QSet<QString> FSavedExpanded;
  QSet<QString> FSavedSelected;
  int FSavedColumn = 0;
};

// The grid interface of the tree list: columns, fields, selection and painting as the list
// window and the column set-up see them. The tree has no header sections.
class TAmbdxDBTreeListInterface : public IAmbDBGrid {
public:
  explicit TAmbdxDBTreeListInterface(TAmbdxDBTreeList* Tree) : FTree(Tree) {}
  QWidget* GetGrid() override { return FTree; }
  QObject* GetOwner() override { return FTree->Owner(); }
  void GetName(QString& Name) override { Name = FTree->objectName(); }
  QPaintDevice* GetCanvas() override;
  QFont GetTitleFont() override;
  QFont GetFont() override { return FTree->font(); }
  bool IsDefaultColumns() override { return FTree->ColumnCount() == 0; }
  TDataSource* GetDataSource() override { return FTree->DataSource(); }
  void SetDataSource(TDataSource* Value) override { FTree->SetDataSource(Value); }
  bool GetAllowEdit() override { return FTree->InplaceEditing(); }
  void SetAllowEdit(bool Value) override { FTree->SetInplaceEditing(Value); }
  bool GetRowSelect() override { return FTree->RowSelect(); }
  void SetRowSelect(bool Value) override { FTree->SetRowSelect(Value); }
  void GetSubType(QString& Value) override { Value = FTree->SubType(); }
  void SetSubType(const QString& Value) override { FTree->SetSubType(Value); }
  int GetSelectedIndex() override { return FTree->FocusedColumn(); }
  void SetSelectedIndex(int Value) override { FTree->SetFocusedColumn(Value); }
  TField* GetSelectedField() override;
  void SetSelectedField(TField* Value) override;
  int GetFieldCount() override;
  TField* GetField(int Index) override;
  int GetColumnCount() override { return FTree->ColumnCount(); }
  TGridColumnItem* GetColumn(int Index) override { return FTree->Columns(Index); }
  TField* GetColumnField(int Index) override;
  void GetColumnFieldName(int Index, QString& Name) override;
  void SetColumnFieldName(int Index, const QString& Name) override;
  void GetColumnCaption(int Index, QString& Caption) override;
  void SetColumnCaption(int Index, const QString& Caption) override;
  bool GetColumnVisible(int Index) override;
  void SetColumnVisible(int Index, bool Value) override;
  TAlignment GetColumnAlignment(int Index) override;
  void SetColumnAlignment(int Index, TAlignment Value) override;
  bool GetColumnWordWrap(int) override { return false; }
  int GetColumnWidth(int Index) override;
  void SetColumnWidth(int Index, int Value) override;
  int GetColumnDefaultWidth(int) override { return 64; }
  void SetColumnFontColor(int Index, TColor Value) override;
  TColor GetColumnFontColor(int Index) override;
  void SetColumnColor(int Index, TColor Value) override;
  TColor GetColumnColor(int Index) override;
  int GetRowHeight() override;
  int GetSelectedCount() override { return FTree->SelectedNodeCount(); }
  QByteArray GetSelectedBookmark(int Index) override { return FTree->SelectedBookmark(Index); }
  bool GetCurrentRowSelected() override;
  void SetCurrentRowSelected(bool Value) override;
  void BeginPaintLock() override { FTree->BeginPaintLock(); }
  void EndPaintLock() override { FTree->EndPaintLock(); }
  void ClearSelection() override { FTree->ClearNodeSelection(); }
  // The tree deletes through its window, never by itself.
  void DeleteSelectedRecords() override {}
  void BeginColumnsUpdate() override { FTree->TreeModel()->BeginColumnsUpdate(); }
  void EndColumnsUpdate() override { FTree->TreeModel()->EndColumnsUpdate(); }
  void ClearColumns() override { FTree->DestroyColumns(); }
  TGridColumnItem* AddColumn() override { return FTree->CreateColumn(); }

private:
  TTreeListColumn* Column(int Index) { return FTree->Columns(Index); }
  TAmbdxDBTreeList* FTree;
};

// The data grid under the name some windows give their grid (the merge of duplicate reference
// rows); it follows the style's grid font and carries a settings sub-type.
class TAmbdxDBGrid : public TAmbDBGrid {
  Q_OBJECT
public:
  explicit TAmbdxDBGrid(QWidget* Parent = nullptr);
};
