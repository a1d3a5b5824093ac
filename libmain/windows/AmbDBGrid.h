#pragma once
#include "AmbDBGridModel.h"
#include "AmbFont.h"
#include "IAmbDBGrid.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <functional>
#include <memory>
#include <vector>

class TAmbDBGrid;
class TAmbDBGridInterface;
class TAmbGridIndicator;
class TAmbGridCorner;
class TAmbGridTipsWindow;
class TAmbLocator;
class TAmbDBInplaceEdit;
class QToolButton;

// Options of the data grid, numbered as the platform's grid numbered them.
enum TDBGridOption : unsigned {
  dgEditing = 0x1,
  dgAlwaysShowEditor = 0x2,
  dgTitles = 0x4,
  dgIndicator = 0x8,
  dgColumnResize = 0x10,
  dgColLines = 0x20,
  dgRowLines = 0x40,
  dgTabs = 0x80,
  dgRowSelect = 0x100,
  dgAlwaysShowSelection = 0x200,
  dgConfirmDelete = 0x400,
  dgCancelOnExit = 0x800,
  dgMultiSelect = 0x1000,
};
using TDBGridOptions = unsigned;
inline constexpr TDBGridOptions DefaultDBGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize |
                                                       dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
                                                       dgCancelOnExit;

// A cell of the grid: X the column (grid columns, hidden ones included), Y the data row;
// Y -1 is the title row.
struct TGridCoord {
  int X = -1;
  int Y = -1;
};

// How a cell is drawn.
enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

// The marked rows of a grid: a set of bookmarks, listed in the order of their rows.
class TBookmarkList {
public:
  explicit TBookmarkList(TAmbDBGrid* Grid) : FGrid(Grid) {}
  virtual ~TBookmarkList() = default;
  virtual int Count() const { return int(FItems.size()); }
  // The Index-th mark in row order.
  virtual TBookmark Items(int Index) const;
  virtual bool Contains(const TBookmark& Bookmark) const { return FItems.contains(Bookmark); }
  virtual void Insert(const TBookmark& Bookmark);
  virtual void Remove(const TBookmark& Bookmark);
  virtual bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool Value);
  virtual bool RowSelected(int Row) const;
  virtual void Clear();
  // Many marks at once (mark all).
  virtual void InsertAll(const std::vector<TBookmark>& Bookmarks);
  // Deletes the marked records from the data set.
  void Delete();

protected:
  void Changed();
  TAmbDBGrid* FGrid;

private:
  friend class TAmbDBGrid;
  QSet<TBookmark> FItems;
  mutable std::vector<TBookmark> FOrdered;
  mutable bool FOrderedValid = false;
};

// The framework's data grid: a table view over a data set with its own indicator column (row
// arrow, marks with check boxes, row numbers, the mark-all and clear boxes in the corner),
// marks kept as bookmarks, search highlighting, tips for truncated cells, the locator that
// opens when a letter is typed into a read-only grid, and the grid interface IAmbDBGrid.
class TAmbDBGrid : public QTableView, public IAmbDBGridSupport {
  Q_OBJECT
public:
  explicit TAmbDBGrid(QWidget* Parent = nullptr);
  ~TAmbDBGrid() override;
  // A grid whose marks are kept by a list of the caller's kind.
  using TMarksFactory = std::function<std::unique_ptr<TBookmarkList>(TAmbDBGrid*)>;
  TAmbDBGrid(QWidget* Parent, const TMarksFactory& Marks);

  TAmbDBGridModel* GridModel() const { return FModel; }
  TDataSource* DataSource() const { return FModel->DataSource(); }
  virtual void SetDataSource(TDataSource* Source);
  TDataSet* DataSet() const { return FModel->DataSet(); }
  TAmbGridDataLink& DataLink() { return FModel->Link(); }
  TDBGridColumns& Columns() { return FModel->Columns(); }
  // The window whose settings keys the grid's settings use; the nearest window of the suite
  // above the grid unless set.
  QObject* Owner() const;
  void SetOwner(QObject* Value) { FOwner = Value; }

  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool DefaultDrawing() const { return false; }
  bool UserStyle() const { return FUserStyle; }
  void SetUserStyle(bool Value);
  const QString& SubType() const { return FSubType; }
  void SetSubType(const QString& Value) { FSubType = Value; }
  bool MultiSelected() const { return FMultiSelected; }
  void SetMultiSelected(bool Value);
  bool Numerated() const { return FNumerated; }
  void SetNumerated(bool Value);
  bool CellTips() const { return FCellTips; }
  void SetCellTips(bool Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  const QString& HighlightText() const { return FHighlightText; }
  void SetHighlightText(const QString& Value);
  const QString& HighlightFields() const { return FHighlightFields; }
  void SetHighlightFields(const QString& Value);
  const QString& SelectionField() const { return FSelectionField; }
  // A different field clears the marks.
  void SetSelectionField(const QString& FieldName);

  // The current column (grid column index) and its field.
  int SelectedIndex() const;
  void SetSelectedIndex(int Value);
  TField* SelectedField() const;
  void SetSelectedField(TField* Value);
  int DefaultRowHeight() const;
  // The indicator column's width for the current options.
  virtual int IndicatorWidth() const;
  // Where a row's mark box and number go in the indicator cell Cell.
  virtual void IndicatorAreas(const QRect& Cell, QRect& CheckBox, QRect& Number) const;
  TBookmarkList& SelectedRows() { return *FMarks; }
  // The row's mark box is drawn checked.
  virtual bool IndicatorChecked(int Row) const;
  // Record number shown for a row: its position among the rows the data set shows, from 1.
  virtual int RecordNumber(int Row) const;
  // Rows of the data set (all of them: a query reads every row first).
  virtual int RecordCount() const;
  // Every row of the data set marked, rows not read yet included.
  void MarkAll();
  // The data set's current row and column as a cell.
  TGridCoord CurrentCell() const;

  void DefaultDrawCell(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State);
  // The same in Font (a reference's group rows bold, its deleted rows italic).
  void DefaultDrawCell(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State, const QFont& Font);
  // The cell's text in Font on Back with Pen, aligned as the cell is: what list windows draw for
  // rows they mark (bold, italic, struck out or coloured).
  void DrawCellStyled(QPainter* Painter, TGridCoord Cell, const QRect& Rect, const QColor& Back, const QColor& Pen,
                      const QFont& Font);
  // The cell's text in Font on Back with Pen, framed when it has the focus, then the window's own
  // drawing (OnDrawColumnCell): a data cell drawn in colours and a font of the window's choice.
  void DrawCellFramed(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State, const QColor& Back,
                      const QColor& Pen, const QFont& Font);
  // A cell not selected nor focused on the colour Back gives for its column, asked with the cell's
  // row made current (styled as DrawCellStyled); a cell without one, or whose rule fails, is drawn
  // as usual.
  void DrawCellOnRowColour(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State,
                           const std::function<QColor(TColumn*)>& Back);
  void HideEditor();
  void BeginUpdate();
  void EndUpdate();
  bool PaintLocked() const { return FPaintLock > 0; }
  // An in-place editor is open.
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // The open locator, if any.
  TAmbLocator* Locator() const { return FLocator; }
  // The tips window while it shows a tip.
  TAmbGridTipsWindow* TipsWindow() const;

  IAmbDBGrid* AmbDBGridInterface() override;

  // Margins of cell texts (left, right, top).
  int LeftMargin = 2;
  int RightMargin = 2;
  int TopMargin = 2;

  // ---- events ----
  std::function<void(TAmbDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnBeforeMouseDown;
  std::function<void(TAmbDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnAfterMouseDown;
  std::function<void(TAmbDBGrid*, bool& Enabled)> OnCanEditShow;
  std::function<void(TAmbDBGrid*, int Col, int Row, QPainter*, const QRect&, TGridDrawState)> OnDrawCell;
  std::function<void(TAmbDBGrid*, TColumn*, TAlignment&)> OnGetCellTextAlignment;
  std::function<void(TAmbDBGrid*)> OnChgRecords;
  std::function<void(TAmbDBGrid*, TGridCoord, QString& Text)> OnTipText;
  std::function<void(TAmbDBGrid*, TGridCoord, QRect& Rect)> OnCellRect;
  // After a data cell was drawn (the window's column cell drawing).
  std::function<void(TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState)> OnDrawColumnCell;
  std::function<void(TAmbDBGrid*)> OnEditButtonClick;
  // Makes the in-place editor of a column (a TAmbDBInplaceEdit when not set).
  std::function<TAmbDBInplaceEdit*(TAmbDBGrid*, TColumn*, QWidget* Parent)> InplaceEditorClass;

  // ---- cell geometry, texts and tips ----
  virtual void GetCellMargins(TGridCoord Cell, QPoint& Margins);
  virtual void DrawCellText(QPainter* Painter, const QRect& Rect, const QString& Text, bool WordWrap, bool MultiLine,
                            TAlignment Alignment, int TopMargin, int LeftMargin);
  virtual void CalcTipRect(TGridCoord Cell, QRect& Rect);
  virtual void CanShowTip(TGridCoord Cell, bool& Allowed);
  virtual void GetTipCellRect(TGridCoord Cell, QRect& Rect);
  virtual void CalcCellTextRect(TGridCoord Cell, QRect& Rect);
  virtual void GetTipText(TGridCoord Cell, QString& Text);
  virtual TAmbGridTipsWindow* CreateTipsWindow();
  virtual void CalcTextExtent(const QFont& Font, const QRect& CellRect, QRect& Rect, const QString& Text, bool WordWrap,
                              bool MultiLine, TAlignment Alignment, int TopMargin, int LeftMargin);
  virtual int GetCellRect(TGridCoord Cell, QRect& Rect);
  virtual TAlignment GetCellAlignment(TGridCoord Cell);
  virtual void GetCellText(TGridCoord Cell, QString& Text);

  // Whether a cell needs a tip (its text does not fit); the tip's text and rectangle in
  // viewport coordinates.
  bool TipForCell(TGridCoord Cell, QString& Text, QRect& Rect);
  // The cell is drawn selected: marked rows (only in the selection field's column when set).
  bool HighlightCell(int Col, int Row) const;
  // Some cell of the row (the column itself, or a hidden one) contains the highlight text.
  virtual bool CellHighlighted(int Col, int Row) const;
  // Lays out rows, header and scroll bars now rather than on the view's next timer, so a
  // window shown over a list just opened is painted once, not again a moment later.
  void SettleLayout();
  // The leading grid columns (hidden ones counted) that stay in place while the rest scroll
  // sideways; 0: none.
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  // The view that shows the fixed columns over the grid's left edge; null without any.
  QTableView* FrozenView() const { return FFrozen; }
  void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;

signals:
  void SelectedIndexChanged(int Column);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void horizontalScrollbarValueChanged(int Value) override;
  void updateGeometries() override;
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void keyboardSearch(const QString& Search) override;
  // May the in-place editor show (the grid's options and data allow, then OnCanEditShow)?
  virtual bool CanEditShow();
  // A left click in the indicator at X toggles the row's mark.
  virtual bool IndicatorClickMarks(int X) const { (void)X; return true; }
  // The title row: resizing and moving its sections resize and move the columns.
  void SetupHeader(QHeaderView* Header);
  // The title row of the fixed columns' view.
  virtual QHeaderView* CreateFrozenHeader();
  bool MarksActive() const;
  void MoveRows(int Distance);

private:
  friend class TAmbGridIndicator;
  friend class TAmbGridCorner;
  friend class TAmbGridDelegate;
  friend class TAmbLocator;
  friend class TBookmarkList;
  friend class TAmbDBGridInterface;

  void SyncCurrentFromDataSet();
  void ApplyColumnGeometry(int Column);
  void SectionResized(int Logical, int OldSize, int NewSize);
  void SectionMoved(int Logical, int OldVisual, int NewVisual);
  void UpdateIndicator();
  void ApplyStyleFont();
  void ApplyRowHeight();
  bool AllowsEditing() const;
  void OpenLocator(const QString& Text);
  void IndicatorMouseDown(int Row, QMouseEvent* Event);
  void CornerMouseDown(int X, QMouseEvent* Event);
  bool TakeFocusForMouse();
  // What every press starts with: the tip hidden, the focus taken, OnBeforeMouseDown told of the
  // press at At. False when the press goes no further (no focus, or the grid was closed meanwhile).
  bool StartMouseDown(QMouseEvent* Event, QPoint At);
  void PaintCell(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
  void HideTip();
  // The fixed columns' view follows the grid's columns, rows, header and place.
  void UpdateFrozen();
  int FrozenWidth() const;

  TAmbDBGridModel* FModel;
  std::unique_ptr<TAmbDBGridInterface> FInterface;
  TAmbGridIndicator* FIndicator;
  TAmbGridCorner* FCorner;
  std::unique_ptr<TBookmarkList> FMarks;
  QPointer<TAmbLocator> FLocator;
  QPointer<TAmbGridTipsWindow> FTips;
  TGridCoord FTipCell;
  QString FTipText;
  TAmbFontLink FFontLink;
  QPointer<QObject> FOwner;
  TDBGridOptions FOptions = DefaultDBGridOptions;
  bool FReadOnly = false;
  bool FUserStyle = false;
  QString FSubType;
  bool FMultiSelected = false;
  bool FNumerated = false;
  bool FCellTips = false;
  bool FShowHint = false;
  QString FHighlightText;
  QString FHighlightFields;
  QString FSelectionField;
  Qt::KeyboardModifiers FLastModifiers;
  int FPaintLock = 0;
  bool FSyncing = false;
  bool FApplyingGeometry = false;
  bool FHoldGeometry = false;
  int FWheelDelta = 0;
  int FFixedCols = 0;
  QTableView* FFrozen = nullptr;
  bool FSyncingFrozen = false;
};

// The grid interface object of a data grid: answers IAmbDBGrid from its grid.
class TAmbDBGridInterface : public IAmbDBGrid {
public:
  explicit TAmbDBGridInterface(TAmbDBGrid* Grid) : FGrid(Grid) {}

  QWidget* GetGrid() override;
  QObject* GetOwner() override;
  void GetName(QString& Name) override;
  QPaintDevice* GetCanvas() override;
  QFont GetTitleFont() override;
  QFont GetFont() override;
  bool IsDefaultColumns() override;
  TDataSource* GetDataSource() override;
  void SetDataSource(TDataSource* Value) override;
  bool GetAllowEdit() override;
  void SetAllowEdit(bool Value) override;
  bool GetRowSelect() override;
  void SetRowSelect(bool Value) override;
  void GetSubType(QString& Value) override;
  void SetSubType(const QString& Value) override;
  int GetSelectedIndex() override;
  void SetSelectedIndex(int Value) override;
  TField* GetSelectedField() override;
  void SetSelectedField(TField* Value) override;
  int GetFieldCount() override;
  TField* GetField(int Index) override;
  int GetColumnCount() override;
  TGridColumnItem* GetColumn(int Index) override;
  TField* GetColumnField(int Index) override;
  void GetColumnFieldName(int Index, QString& Name) override;
  void SetColumnFieldName(int Index, const QString& Name) override;
  void GetColumnCaption(int Index, QString& Caption) override;
  void SetColumnCaption(int Index, const QString& Caption) override;
  bool GetColumnVisible(int Index) override;
  void SetColumnVisible(int Index, bool Value) override;
  TAlignment GetColumnAlignment(int Index) override;
  void SetColumnAlignment(int Index, TAlignment Value) override;
  bool GetColumnWordWrap(int Index) override { (void)Index; return false; }
  int GetColumnWidth(int Index) override;
  void SetColumnWidth(int Index, int Value) override;
  int GetColumnDefaultWidth(int Index) override;
  void SetColumnFontColor(int Index, TColor Value) override;
  TColor GetColumnFontColor(int Index) override;
  void SetColumnColor(int Index, TColor Value) override;
  TColor GetColumnColor(int Index) override;
  int GetRowHeight() override;
  int GetSelectedCount() override;
  QByteArray GetSelectedBookmark(int Index) override;
  bool GetCurrentRowSelected() override;
  void SetCurrentRowSelected(bool Value) override;
  void BeginPaintLock() override;
  void EndPaintLock() override;
  void ClearSelection() override;
  void DeleteSelectedRecords() override;
  void BeginColumnsUpdate() override;
  void EndColumnsUpdate() override;
  void ClearColumns() override;
  TGridColumnItem* AddColumn() override;

protected:
  TColumn* Column(int Index);
  TAmbDBGrid* FGrid;
};

// The window that shows the whole text of a truncated cell: a thin black frame, the tip
// colours, the text wrapped as the grid draws it. It never takes the focus.
class TAmbGridTipsWindow : public QWidget {
  Q_OBJECT
public:
  explicit TAmbGridTipsWindow(TAmbDBGrid* Grid);
  TAmbDBGrid* Grid() const { return FGrid; }
  const QString& Text() const { return FText; }
  // Shows Text in Rect (screen coordinates), aligned as the cell's column.
  void ActivateTip(const QRect& Rect, const QString& Text, TAlignment Alignment);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TAmbDBGrid* FGrid;
  QString FText;
  TAlignment FAlignment = taLeftJustify;
};

// The incremental search box over the title of the selected column: every change of its text
// searches the data set from the first row (or filters it, with the locator filter option);
// Enter finds the next match; leaving it frees it.
class TAmbLocator : public QLineEdit {
  Q_OBJECT
public:
  explicit TAmbLocator(TAmbDBGrid* Grid);
  TAmbDBGrid* Grid() const { return FGrid; }
  bool Filtering() const;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void TextChanged(const QString& Text);
  void Search(int Mode);
  QPointer<TAmbDBGrid> FGrid;
  bool FReleasing = false;
};

// The pick list of the in-place editor: a top-most list with type-ahead search.
class TPopupListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TPopupListBox(QWidget* Parent = nullptr);
  const QString& SearchText() const { return FSearchText; }

signals:
  void Accepted(const QString& Text);
  void Cancelled();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  QString FSearchText;
  QElapsedTimer FLastKey;
};

// The grid's in-place editor: a line edit with an ellipsis button or a drop-down pick list
// as the current column asks.
class TAmbDBInplaceEdit : public QLineEdit {
  Q_OBJECT
public:
  enum TEditStyle { esSimple, esEllipsis, esPickList, esDataList };
  TAmbDBInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent);
  TEditStyle EditStyle() const { return FEditStyle; }
  TAmbDBGrid* Grid() const { return FGrid; }
  TColumn* Column() const { return FColumn; }
  int ButtonWidth() const { return FButtonWidth; }
  bool ListVisible() const { return FListVisible; }
  TPopupListBox* PickList() const { return FPickList; }
  // Takes the column's read-only flag, font and colours.
  virtual void UpdateContents();
  void DropDown();
  void CloseUp(bool Accept);

protected:
  // An editor whose style its class decides.
  TAmbDBInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent, TEditStyle Style);
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void SetupButton();
  void ButtonClicked();
  TAmbDBGrid* FGrid;
  TColumn* FColumn;
  TEditStyle FEditStyle = esSimple;
  int FButtonWidth;
  QToolButton* FButton = nullptr;
  TPopupListBox* FPickList = nullptr;
  bool FListVisible = false;
};
