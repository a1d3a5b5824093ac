#pragma once
#include "AmbContainers.h"
#include "AmbDBGrid.h"

#include <QtWidgets/QHeaderView>
#include <functional>
#include <memory>
#include <vector>

class TAmbDBGridView;
class THeaderSection;

// A list of header sections: the top row of a multi-level header, or a group's children.
class THeaderSections : public TGridSectionList {
public:
  explicit THeaderSections(TAmbDBGridView* View, THeaderSection* Owner = nullptr) : FView(View), FOwner(Owner) {}
  int Count() const { return int(FItems.size()); }
  THeaderSection* Items(int Index) const { return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr; }
  THeaderSection* Add();
  void Clear();
  THeaderSection* Owner() const { return FOwner; }

private:
  TAmbDBGridView* FView;
  THeaderSection* FOwner;
  std::vector<std::unique_ptr<THeaderSection>> FItems;
};

// A caption over one column (a leaf, ColumnIndex set) or over the columns of its sections (a
// group).
class THeaderSection : public TGridHeaderSection {
public:
  THeaderSection(TAmbDBGridView* View, THeaderSection* Parent) : Sections(View, this), FParent(Parent) {}
  QString Caption;
  TAlignment Alignment = taCenter;
  bool WordWrap = false;
  // The header lines the caption spans (0: not set).
  int Lines = 0;
  // The grid column of a leaf; -1 for a group.
  int ColumnIndex = -1;
  THeaderSections Sections;
  THeaderSection* Parent() const { return FParent; }
  bool IsLeaf() const { return Sections.Count() == 0; }
  // 0 for a top section.
  int Level() const;

private:
  THeaderSection* FParent;
};

// The marks of a grid view: bookmarks kept sorted in the data set's order and found by a binary
// search, with the last lookup remembered.
class TExBookmarkList : public TBookmarkList {
public:
  explicit TExBookmarkList(TAmbDBGrid* View) : TBookmarkList(View) {}
  ~TExBookmarkList() override = default;
  int Count() const override { return int(FList.size()); }
  TBookmark Items(int Index) const override;
  bool Contains(const TBookmark& Bookmark) const override;
  void Insert(const TBookmark& Bookmark) override;
  void Remove(const TBookmark& Bookmark) override;
  // Raises "DataSetClosed" while the marks are not in force.
  bool CurrentRowSelected() const override;
  bool RowSelected(int Row) const override;
  void Clear() override;
  void InsertAll(const std::vector<TBookmark>& Bookmarks) override;
  // Where Bookmark stands (true) or would stand (false) in the sorted list.
  bool Find(const TBookmark& Bookmark, int& Index) const;
  bool Active() const { return FActive; }
  // Follows the data link; every change clears the marks.
  void SetActive(bool Value);

private:
  void Invalidate() { FCacheIndex = -1; }
  std::vector<TBookmark> FList;
  bool FActive = false;
  mutable TBookmark FCacheBookmark;
  mutable int FCacheIndex = -1;
  mutable bool FCacheFound = false;
};

// The grid view's second link to its data set: the record numbers of the rows a filter handler
// lets through, so that the number band counts 1, 2, 3 ... in tab mode.
class TAmbDBGridDataLink : public TDataLink {
public:
  explicit TAmbDBGridDataLink(TAmbDBGridView* View) : FView(View) {}
  void ActiveChanged() override;
  void DataSetChanged() override;
  // The current record's number for the number band.
  int RecordNumber() const;
  // The number the band shows for the record whose number in the data set is RecNo.
  int RecordNumberOf(int RecNo) const;
  int RecordCount() const;
  const TIntArray* Numbers() const { return FNumbers.get(); }

private:
  void Build();
  TAmbDBGridView* FView;
  std::unique_ptr<TIntArray> FNumbers;
  bool FBuilding = false;
};

// The title row of the grid view: one line per level of its header sections, group captions
// spanning their columns.
class TAmbGridViewHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit TAmbGridViewHeader(TAmbDBGridView* View);
  QSize sizeHint() const override;

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int Logical) const override;

private:
  void PaintCaption(QPainter* Painter, const QRect& Rect, const QString& Caption, TAlignment Alignment, bool WordWrap) const;
  TAmbDBGridView* FView;
};

// The second grid kind: the data grid with multi-level header sections, marks kept in a sorted
// bookmark list, an indicator of fixed widths (row arrow 12, check box 17, number band 25
// pixels), numbering that follows a filter handler, highlighting of the cell that holds the
// search text, and its own answers of the grid interface.
class TAmbDBGridView : public TAmbDBGrid {
  Q_OBJECT
public:
  explicit TAmbDBGridView(QWidget* Parent = nullptr);
  ~TAmbDBGridView() override;

  bool MultiSelect() const { return MultiSelected(); }
  void SetMultiSelect(bool Value);
  const QString& MarkFieldName() const { return SelectionField(); }
  void SetMarkFieldName(const QString& Name) { SetSelectionField(Name); }
  TExBookmarkList& Marks() { return static_cast<TExBookmarkList&>(SelectedRows()); }
  int PaintLockCount() const { return FPaintLockCount; }
  void BeginPaintLock();
  void EndPaintLock();
  TAmbDBGridDataLink& ViewLink() { return FViewLink; }
  void SetDataSource(TDataSource* Source) override;

  // ---- header sections ----
  THeaderSections& HeaderSections() { return FSections; }
  // Text lines per header level.
  int HeaderLines = 1;
  // Height of one header text line.
  int SectionHeight() const;
  // The deepest nesting below the top sections (0: none).
  int SectionsMaxLevel() const;
  // The leaf over a column; null when no section names it.
  THeaderSection* LeafOfColumn(int Column) const;
  int SectionFirstColumn(const THeaderSection* Section) const;
  int SectionLastColumn(const THeaderSection* Section) const;
  int SectionWidth(const THeaderSection* Section) const;
  bool SectionVisible(const THeaderSection* Section) const;
  // In unscrolled column space: x from the first column's left edge, y from the header's top.
  QRect SectionRect(const THeaderSection* Section) const;
  // The header's sections changed: its height and painting follow.
  void HeaderChanged();

  // ---- events ----
  std::function<void(TAmbDBGridView*, int& Key, Qt::KeyboardModifiers)> OnBeforeKeyDown;
  std::function<void(TAmbDBGridView*, int& Key, Qt::KeyboardModifiers)> OnAfterKeyDown;

  // ---- the data grid's operations answered the view's way ----
  int IndicatorWidth() const override;
  void IndicatorAreas(const QRect& Cell, QRect& CheckBox, QRect& Number) const override;
  int RecordNumber(int Row) const override;
  // The data link's count: the rows a filter handler lets through.
  int RecordCount() const override { return FViewLink.RecordCount(); }
  bool IndicatorChecked(int Row) const override;
  bool CellHighlighted(int Col, int Row) const override;
  IAmbDBGrid* AmbDBGridInterface() override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  bool IndicatorClickMarks(int X) const override;
  QHeaderView* CreateFrozenHeader() override;

private:
  friend class TAmbDBGridDataLink;
  THeaderSections FSections;
  TAmbDBGridDataLink FViewLink;
  std::unique_ptr<class TAmbDBGridViewInterface> FViewInterface;
  int FPaintLockCount = 0;
};

// The grid view's answers of the grid interface.
class TAmbDBGridViewInterface : public TAmbDBGridInterface {
public:
  explicit TAmbDBGridViewInterface(TAmbDBGridView* View) : TAmbDBGridInterface(View), FView(View) {}
  bool IsDefaultColumns() override { return true; }
  void SetDataSource(TDataSource* Value) override { FView->SetDataSource(Value); }
  TField* GetSelectedField() override;
  bool GetColumnWordWrap(int Index) override;
  void SetColumnFontColor(int, TColor) override {}
  TColor GetColumnFontColor(int) override { return clWindowText; }
  void SetColumnColor(int, TColor) override {}
  TColor GetColumnColor(int) override { return clWindow; }
  int GetHeaderSectionHeight() override { return FView->SectionHeight(); }
  int GetHeaderLineCount() override { return FView->HeaderLines; }
  TGridSectionList* GetHeaderSections() override { return &FView->HeaderSections(); }
  int GetSectionCount(TGridSectionList* Sections) override;
  TGridHeaderSection* GetSection(TGridSectionList* Sections, int Index) override;
  int GetSectionsMaxLevel() override { return FView->SectionsMaxLevel(); }
  TGridSectionList* GetSubSections(TGridHeaderSection* Section) override;
  void GetSectionCaption(TGridHeaderSection* Section, QString& Caption) override;
  bool GetSectionVisible(TGridHeaderSection* Section) override;
  TAlignment GetSectionAlignment(TGridHeaderSection* Section) override;
  int GetSectionWidth(TGridHeaderSection* Section) override;
  bool GetSectionWordWrap(TGridHeaderSection* Section) override;
  int GetSectionColumnIndex(TGridHeaderSection* Section) override;
  int GetSectionFirstColumnIndex(TGridHeaderSection* Section) override;
  QRect GetSectionRect(TGridHeaderSection* Section) override;
  int GetSectionLines(TGridHeaderSection* Section) override;
  void BeginPaintLock() override { FView->BeginPaintLock(); }
  void EndPaintLock() override { FView->EndPaintLock(); }
  // The view deletes no records itself.
  void DeleteSelectedRecords() override {}

private:
  static THeaderSection* Sec(TGridHeaderSection* Section) { return static_cast<THeaderSection*>(Section); }
  TAmbDBGridView* FView;
};
