/*
 * Extends the base data grid with row marks, record numbers beside the rows, highlighted text and
 * a header of several levels. It keeps a data link of its own, FViewLink, next to the base grid's;
 * that link clears the marks when the data set opens or closes and rebuilds the list of record
 * numbers needed under a filter. Marks are bookmarks held in the data set's order, so finding one
 * is a binary search. The header is a tree of sections whose leaves name grid columns by index,
 * and each column paints its own slice of the groups above it. The interface class at the end
 * hands the same tree and columns to callers that know only the general types.
 */
#include "AmbDBGridView.h"

#include "AmbError.h"
#include "GridOptions.h"
#include "StrUtils.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionHeader>
#include <algorithm>

namespace {

// Pixel widths of the indicator column's bands. Its total width, the areas within it and the test
// for a marking click are all worked out from these and must agree.
constexpr int kArrowBand = 12;
constexpr int kCheckBand = 17;
constexpr int kNumberBand = 25;

}  // namespace

// ==== header sections ====

THeaderSection* THeaderSections::Add() {
  // The list owns the section. The pointer stays good while further sections are added, until the
  // list is cleared or destroyed.
  FItems.push_back(std::make_unique<THeaderSection>(FView, FOwner));
  return FItems.back().get();
}

void THeaderSections::Clear() { FItems.clear(); }

int THeaderSection::Level() const {
  int level = 0;
  // A top section is at 0, one inside two groups at 2; the level is also the header line the
  // section starts on.
  for (const THeaderSection* p = FParent; p; p = p->Parent()) ++level;
  return level;
}

// ==== TExBookmarkList ====

bool TExBookmarkList::Find(const TBookmark& Bookmark, int& Index) const {
  // The last answer, hit or miss, is kept for repeated questions about the same bookmark. Each
  // change of FList must be followed by Invalidate, or a position from before the change would be
  // returned.
  if (FCacheIndex >= 0 && Bookmark == FCacheBookmark) {
    Index = FCacheIndex;
    return FCacheFound;
  }
  TDataSet* ds = FGrid->DataSet();
  // Needs the list sorted by CompareBookmarks. Index ends at the match or, without one, at the
  // place to insert: with marks on rows 2, 5 and 9, row 7 gives index 2 and false.
  int lo = 0;
  int hi = Count() - 1;
  bool found = false;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    const int c = ds ? ds->CompareBookmarks(FList[size_t(mid)], Bookmark) : 0;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        // With hi just below mid, this ends the loop on the match.
        lo = mid;
        found = true;
      }
    }
  }
  Index = lo;
  FCacheBookmark = Bookmark;
  FCacheIndex = lo;
  FCacheFound = found;
  return found;
}

TBookmark TExBookmarkList::Items(int Index) const {
  return Index >= 0 && Index < Count() ? FList[size_t(Index)] : TBookmark();
}

bool TExBookmarkList::Contains(const TBookmark& Bookmark) const {
  int index = 0;
  return !Bookmark.isEmpty() && Find(Bookmark, index);
}

void TExBookmarkList::Insert(const TBookmark& Bookmark) {
  int index = 0;
  if (Bookmark.isEmpty() || Find(Bookmark, index)) return;
  // The place Find left in index keeps the list sorted and free of duplicates.
  FList.insert(FList.begin() + index, Bookmark);
  Invalidate();
  Changed();
}

void TExBookmarkList::Remove(const TBookmark& Bookmark) {
  int index = 0;
  if (!Find(Bookmark, index)) return;
  FList.erase(FList.begin() + index);
  Invalidate();
  Changed();
}

bool TExBookmarkList::CurrentRowSelected() const {
  TDataSet* ds = FGrid->DataSet();
  // Asking about the current row without an open data set is an error, while RowSelected simply
  // answers false.
  if (!FActive || !ds || !ds->Active()) throw EAmbError(QStringLiteral("DataSetClosed"));
  return Contains(ds->GetBookmark());
}

bool TExBookmarkList::RowSelected(int Row) const {
  TDataSet* ds = FGrid->DataSet();
  // The list is tested first, so a grid without marks does not fetch a bookmark for each row asked
  // about.
  return !FList.empty() && ds && ds->Active() && Contains(ds->RowBookmark(Row));
}

void TExBookmarkList::Clear() {
  if (FList.empty()) return;
  FList.clear();
  Invalidate();
  Changed();
}

void TExBookmarkList::InsertAll(const std::vector<TBookmark>& Bookmarks) {
  for (const TBookmark& b : Bookmarks) {
    int index = 0;
    if (!b.isEmpty() && !Find(b, index)) {
      // Inserted one by one, as the next Find needs a sorted list that already holds this
      // bookmark; Changed is called once for the whole batch.
      FList.insert(FList.begin() + index, b);
      Invalidate();
    }
  }
  Changed();
}

void TExBookmarkList::SetActive(bool Value) {
  // Marks live from one activation of the link to its end.
  Clear();
  FActive = Value;
}

// ==== TAmbDBGridDataLink ====

void TAmbDBGridDataLink::ActiveChanged() {
  // Comes before Build, which may end in OnChgRecords: a handler asking about marks then finds
  // them in their new state.
  FView->Marks().SetActive(Active());
  Build();
}

void TAmbDBGridDataLink::DataSetChanged() { Build(); }

// Collects the RecNo of each record that passes the filter handler, from which RecordNumberOf
// tells a record's place. This walks the data set from first to last on each call, so it is done
// only with numbering on, TabMode set and a filter handler in use.
void TAmbDBGridDataLink::Build() {
  if (!FView->Numerated() || FBuilding || !TabMode) return;
  // The walk below moves the cursor and may bring notifications back to this method; the flag
  // turns those away.
  FBuilding = true;
  if (!FNumbers) FNumbers = std::make_unique<TIntArray>();
  FNumbers->Clear();
  TDataSet* ds = DataSet();
  try {
    if (Active() && ds->Filtered() && ds->OnFilterRecord()) {
      // Keeps the linked controls from following each step of the walk. Both ways out of the inner
      // block enable them again.
      ds->DisableControls();
      const TBookmark mark = ds->GetBookmark();
      try {
        for (ds->First(); !ds->Eof(); ds->Next()) FNumbers->Add(ds->RecNo());
        FNumbers->Sort();
        // The walk leaves the cursor at the end; it goes back to its record if that still exists.
        if (!mark.isEmpty() && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
      } catch (...) {
        ds->EnableControls();
        throw;
      }
      ds->EnableControls();
    }
  } catch (...) {
    // Must be lowered before the exception goes on, or later builds would all be refused.
    FBuilding = false;
    throw;
  }
  FBuilding = false;
  // Called with the flag down again, so a change the handler makes to the data set can start a new
  // build.
  if (Active() && FView->OnChgRecords) FView->OnChgRecords(FView);
}

int TAmbDBGridDataLink::RecordNumber() const { return Active() ? RecordNumberOf(DataSet()->RecNo()) : 0; }

int TAmbDBGridDataLink::RecordNumberOf(int RecNo) const {
  TDataSet* ds = DataSet();
  if (!Active()) return 0;
  if (!ds->Filtered()) return RecNo;
  if (!FNumbers) return 0;
  // The place in the sorted list is the number: when records 3, 8 and 12 pass the filter, record 8
  // is number 2.
  return FNumbers->IndexOf(RecNo) + 1;
}

int TAmbDBGridDataLink::RecordCount() const {
  TDataSet* ds = DataSet();
  if (!Active()) return 0;
  // Under a filter the collected list gives the count, so it fits the numbers shown beside the
  // rows.
  if (ds->Filtered() && FNumbers) return FNumbers->Count();
  return ds->RecordCount();
}

// ==== TAmbGridViewHeader ====

TAmbGridViewHeader::TAmbGridViewHeader(TAmbDBGridView* View) : QHeaderView(Qt::Horizontal, View), FView(View) {}

// With a section height of 20, HeaderLines 2 and a deepest level of 1, the header is 20 * 2 * 2 =
// 80 pixels high.
QSize TAmbGridViewHeader::sizeHint() const {
  // With sections the height is theirs, and the view reads only the height of its top header:
  // the base class would measure up to two hundred captions after every reset just to be
  // overruled.
  if (FView->HeaderSections().Count() > 0)
    return {defaultSectionSize(), FView->SectionHeight() * std::max(1, FView->HeaderLines) * (FView->SectionsMaxLevel() + 1)};
  return QHeaderView::sizeHint();
}

void TAmbGridViewHeader::PaintCaption(QPainter* Painter, const QRect& Rect, const QString& Caption, TAlignment Alignment,
                                      bool WordWrap) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = Rect;
  opt.section = 0;
  // Emptied so that the style paints only the section's surface. The caption is drawn afterwards
  // with its own alignment and wrapping, over a rectangle that may span several columns.
  opt.text.clear();
  style()->drawControl(QStyle::CE_HeaderSection, &opt, Painter, this);
  Painter->setPen(palette().color(QPalette::ButtonText));
  const int align = Alignment == taRightJustify ? Qt::AlignRight : Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  Painter->drawText(Rect.adjusted(3, 1, -3, -1), align | Qt::AlignVCenter | (WordWrap ? Qt::TextWordWrap : 0), Caption);
}

void TAmbGridViewHeader::paintSection(QPainter* Painter, const QRect& Rect, int Logical) const {
  const THeaderSection* leaf = FView->LeafOfColumn(Logical);
  if (!leaf) {
    // Without any sections Qt's own painting does. Where sections exist but none names this
    // column, its plain title fills the whole height.
    if (FView->HeaderSections().Count() == 0) {
      QHeaderView::paintSection(Painter, Rect, Logical);
      return;
    }
    Painter->save();
    PaintCaption(Painter, Rect, model()->headerData(Logical, Qt::Horizontal).toString(), taLeftJustify, false);
    Painter->restore();
    return;
  }
  // Height of one level; the levels are stacked from the top of the header.
  const int line = FView->SectionHeight() * std::max(1, FView->HeaderLines);
  Painter->save();
  Painter->setClipRect(Rect, Qt::IntersectClip);
  // The groups above the leaf, each over all of its columns; the clip keeps this column's part.
  for (const THeaderSection* g = leaf->Parent(); g; g = g->Parent()) {
    const int first = FView->SectionFirstColumn(g);
    const int last = FView->SectionLastColumn(g);
    // The span is taken from the columns still shown, by smallest and largest position, so it
    // holds whatever order they stand in. If all are hidden, left stays above right and the group
    // is skipped.
    int left = INT_MAX;
    int right = INT_MIN;
    for (int c = first; c <= last; ++c) {
      if (isSectionHidden(c)) continue;
      left = std::min(left, sectionViewportPosition(c));
      right = std::max(right, sectionViewportPosition(c) + sectionSize(c));
    }
    if (left > right) continue;
    const QRect r(left, Rect.top() + g->Level() * line, right - left, line);
    PaintCaption(Painter, r, g->Caption, g->Alignment, g->WordWrap);
  }
  // A leaf reaches from its level down to the bottom: in a header of three lines of 20, a leaf at
  // level 1 starts at 20 and is 40 high. The + 1 is there because QRect's bottom() is the last row
  // inside.
  const QRect own(Rect.left(), Rect.top() + leaf->Level() * line, Rect.width(), Rect.bottom() + 1 - (Rect.top() + leaf->Level() * line));
  // A leaf without a caption shows the column's title from the model.
  PaintCaption(Painter, own, leaf->Caption.isEmpty() ? model()->headerData(Logical, Qt::Horizontal).toString() : leaf->Caption,
               leaf->Alignment, leaf->WordWrap);
  Painter->restore();
}

// ==== TAmbDBGridView ====

TAmbDBGridView::TAmbDBGridView(QWidget* Parent)
    : TAmbDBGrid(Parent, [](TAmbDBGrid* Grid) { return std::make_unique<TExBookmarkList>(Grid); }),
      FSections(this),
      FViewLink(this),
      FViewInterface(std::make_unique<TAmbDBGridViewInterface>(this)) {
  // The base constructor has finished by now, so the setup and the current options have to be
  // applied to this new header.
  auto* header = new TAmbGridViewHeader(this);
  setHorizontalHeader(header);
  SetupHeader(header);
  SetOptions(Options());
}

TAmbDBGridView::~TAmbDBGridView() {
  // Both links let go here, while the sections and the other members they reach still exist.
  FViewLink.SetDataSource(nullptr);
  SetDataSource(nullptr);
}

void TAmbDBGridView::SetDataSource(TDataSource* Source) {
  // Bookmarks of one data set mean nothing in another.
  if (Source != DataSource()) SelectedRows().Clear();
  FViewLink.SetDataSource(Source);
  TAmbDBGrid::SetDataSource(Source);
  // Done once both links stand on the new source. SetActive also empties the list, so marks do not
  // outlive this call even when the source stays the same.
  Marks().SetActive(FViewLink.Active());
}

void TAmbDBGridView::SetMultiSelect(bool Value) {
  // Without multiple selection the check-box band is gone, and marks left behind could not be seen
  // there.
  if (!Value) SelectedRows().Clear();
  SetMultiSelected(Value);
}

void TAmbDBGridView::BeginPaintLock() {
  ++FPaintLockCount;
  BeginUpdate();
}

void TAmbDBGridView::EndPaintLock() {
  // The separate count makes a surplus call harmless: it cannot end an update that was begun by
  // BeginUpdate alone.
  if (FPaintLockCount == 0) return;
  --FPaintLockCount;
  EndUpdate();
}

int TAmbDBGridView::IndicatorWidth() const {
  // 12 pixels for the arrow alone, 29 with check boxes, 54 with numbers as well.
  return kArrowBand + (MultiSelected() ? kCheckBand : 0) + (Numerated() ? kNumberBand : 0);
}

void TAmbDBGridView::IndicatorAreas(const QRect& Cell, QRect& CheckBox, QRect& Number) const {
  const int band = Numerated() ? kNumberBand : 0;
  // From the left come check box, number and arrow. In a cell 54 wide at x 0, the check box takes
  // 0 to 16, the number 18 to 41 and the arrow the last 12 pixels. Cell.right() - 11 is where the
  // arrow band begins, so that 11 goes with kArrowBand.
  CheckBox = QRect(Cell.left(), Cell.top(), std::max(0, Cell.width() - kArrowBand - band), Cell.height());
  Number = QRect(Cell.right() - 11 - kNumberBand + 1, Cell.top() + 1, kNumberBand - 1, Cell.height() - 2);
}

bool TAmbDBGridView::IndicatorClickMarks(int X) const {
  // Only the check-box area marks; the arrow and number bands only move the cursor.
  return X < verticalHeader()->width() - kArrowBand - (Numerated() ? kNumberBand : 0);
}

int TAmbDBGridView::RecordNumber(int Row) const {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || Row < 0 || Row >= ds->RowCount()) return 0;
  // Rows are the records the data set shows, numbered from 1.
  return FViewLink.Active() ? FViewLink.RecordNumberOf(Row + 1) : Row + 1;
}

bool TAmbDBGridView::IndicatorChecked(int Row) const { return HighlightCell(SelectedIndex(), Row); }

bool TAmbDBGridView::CellHighlighted(int Col, int Row) const {
  if (HighlightText().isEmpty()) return false;
  const TColumn* c = GridModel()->Column(Col);
  if (!c || !c->Field()) return false;
  // An empty HighlightFields lets each column with a field take part; otherwise the column's field
  // must be in the semicolon-separated list.
  if (!HighlightFields().isEmpty() && !TokenInList(HighlightFields(), QStringLiteral(";"), c->FieldName())) return false;
  return TextMatches(HighlightText(), GridModel()->CellText(Row, Col), 1, false);
}

IAmbDBGrid* TAmbDBGridView::AmbDBGridInterface() { return FViewInterface.get(); }

void TAmbDBGridView::keyPressEvent(QKeyEvent* Event) {
  int key = Event->key();
  if (OnBeforeKeyDown) OnBeforeKeyDown(this, key, Event->modifiers());
  // A key of 0 after the first handler swallows the press: neither the base grid nor
  // OnAfterKeyDown gets it.
  if (key == 0) {
    Event->accept();
    return;
  }
  TAmbDBGrid::keyPressEvent(Event);
  if (OnAfterKeyDown) OnAfterKeyDown(this, key, Event->modifiers());
}

void TAmbDBGridView::mousePressEvent(QMouseEvent* Event) {
  const bool ctrl = Event->button() == Qt::LeftButton && (Event->modifiers() & Qt::ControlModifier);
  // Goes first, because the toggle below works on the current record, which the click has to have
  // reached by then.
  TAmbDBGrid::mousePressEvent(Event);
  // Ctrl+click on a data cell marks or unmarks its record.
  if (ctrl && MarksActive() && indexAt(Event->position().toPoint()).isValid()) {
    SetSelectionField(QString());
    SelectedRows().SetCurrentRowSelected(!SelectedRows().CurrentRowSelected());
  }
}

// ---- header sections ----

int TAmbDBGridView::SectionHeight() const { return QFontMetrics(horizontalHeader()->font()).height() + 4; }

int TAmbDBGridView::SectionsMaxLevel() const {
  int level = 0;
  // Levels count from 0, and an empty tree gives 0 just like a flat one; callers add 1 to get the
  // number of lines.
  std::function<void(const THeaderSections&, int)> walk = [&](const THeaderSections& list, int depth) {
    for (int i = 0; i < list.Count(); ++i) {
      level = std::max(level, depth);
      walk(list.Items(i)->Sections, depth + 1);
    }
  };
  walk(FSections, 0);
  return level;
}

THeaderSection* TAmbDBGridView::LeafOfColumn(int Column) const {
  std::function<THeaderSection*(const THeaderSections&)> find = [&](const THeaderSections& list) -> THeaderSection* {
    for (int i = 0; i < list.Count(); ++i) {
      THeaderSection* s = list.Items(i);
      // The tree is searched depth first and the first match wins. The ColumnIndex of a group is
      // ignored, since only leaves stand for columns.
      if (s->IsLeaf() && s->ColumnIndex == Column) return s;
      if (THeaderSection* hit = find(s->Sections)) return hit;
    }
    return nullptr;
  };
  return find(FSections);
}

int TAmbDBGridView::SectionFirstColumn(const THeaderSection* Section) const {
  if (!Section) return -1;
  if (Section->IsLeaf()) return Section->ColumnIndex;
  // Follows the first child down to a leaf, as SectionLastColumn follows the last. This relies on
  // leaves standing in column order: for a group over columns 2, 3 and 4 the two give 2 and 4.
  return SectionFirstColumn(Section->Sections.Items(0));
}

int TAmbDBGridView::SectionLastColumn(const THeaderSection* Section) const {
  if (!Section) return -1;
  if (Section->IsLeaf()) return Section->ColumnIndex;
  return SectionLastColumn(Section->Sections.Items(Section->Sections.Count() - 1));
}

int TAmbDBGridView::SectionWidth(const THeaderSection* Section) const {
  if (!Section) return 0;
  if (Section->IsLeaf()) {
    const TColumn* c = GridModel()->Column(Section->ColumnIndex);
    // Hidden columns add nothing: leaves of 80, 50 (hidden) and 60 make a group of 140.
    return c && c->Visible() ? c->Width() : 0;
  }
  int width = 0;
  for (int i = 0; i < Section->Sections.Count(); ++i) width += SectionWidth(Section->Sections.Items(i));
  return width;
}

bool TAmbDBGridView::SectionVisible(const THeaderSection* Section) const {
  if (!Section) return false;
  if (Section->IsLeaf()) {
    const TColumn* c = GridModel()->Column(Section->ColumnIndex);
    return c && c->Visible();
  }
  // A group stays visible as long as one leaf below it does.
  for (int i = 0; i < Section->Sections.Count(); ++i)
    if (SectionVisible(Section->Sections.Items(i))) return true;
  return false;
}

QRect TAmbDBGridView::SectionRect(const THeaderSection* Section) const {
  if (!Section) return {};
  const int first = SectionFirstColumn(Section);
  // Measured from the start of the first column, without regard to scrolling: after visible
  // columns of 60 and 80, a section beginning at column 2 has x 140.
  int x = 0;
  for (int c = 0; c < first && c < GridModel()->columnCount(); ++c)
    if (GridModel()->Column(c)->Visible()) x += GridModel()->Column(c)->Width();
  const int line = SectionHeight() * std::max(1, HeaderLines);
  const int top = Section->Level() * line;
  // A leaf fills the lines down to the bottom, while a group takes one. With a deepest level of 2,
  // a leaf at level 1 is two lines high.
  const int height = Section->IsLeaf() ? (SectionsMaxLevel() + 1 - Section->Level()) * line : line;
  return QRect(x, top, SectionWidth(Section), height);
}

void TAmbDBGridView::HeaderChanged() {
  horizontalHeader()->updateGeometry();
  // The line before only reports that the size hint has changed; this lays the table out with the
  // new header height at once.
  updateGeometries();
  horizontalHeader()->viewport()->update();
  if (FrozenView()) FrozenView()->horizontalHeader()->viewport()->update();
}

// Built on this view and not on the frozen one, so both headers read the same sections.
QHeaderView* TAmbDBGridView::CreateFrozenHeader() { return new TAmbGridViewHeader(this); }

// ==== TAmbDBGridViewInterface ====

TField* TAmbDBGridViewInterface::GetSelectedField() {
  // The current cell decides; SelectedIndex stands in when there is none.
  const int col = FView->currentIndex().isValid() ? FView->currentIndex().column() : FView->SelectedIndex();
  TColumn* c = Column(col);
  return c ? c->Field() : nullptr;
}

bool TAmbDBGridViewInterface::GetColumnWordWrap(int Index) {
  TColumn* c = Column(Index);
  return c && c->WordWrap;
}

int TAmbDBGridViewInterface::GetSectionCount(TGridSectionList* Sections) {
  // The cast is unchecked, so the list passed in must be a THeaderSections, such as GetSubSections
  // returns. A null list counts as empty.
  auto* list = static_cast<THeaderSections*>(Sections);
  return list ? list->Count() : 0;
}

TGridHeaderSection* TAmbDBGridViewInterface::GetSection(TGridSectionList* Sections, int Index) {
  auto* list = static_cast<THeaderSections*>(Sections);
  return list ? list->Items(Index) : nullptr;
}

TGridSectionList* TAmbDBGridViewInterface::GetSubSections(TGridHeaderSection* Section) {
  // A section without children still gives a list, with a count of 0; null comes back only for a
  // null section.
  return Section ? &Sec(Section)->Sections : nullptr;
}

void TAmbDBGridViewInterface::GetSectionCaption(TGridHeaderSection* Section, QString& Caption) {
  Caption = Section ? Sec(Section)->Caption : QString();
}

bool TAmbDBGridViewInterface::GetSectionVisible(TGridHeaderSection* Section) { return FView->SectionVisible(Sec(Section)); }

TAlignment TAmbDBGridViewInterface::GetSectionAlignment(TGridHeaderSection* Section) {
  return Section ? Sec(Section)->Alignment : taLeftJustify;
}

int TAmbDBGridViewInterface::GetSectionWidth(TGridHeaderSection* Section) { return FView->SectionWidth(Sec(Section)); }

bool TAmbDBGridViewInterface::GetSectionWordWrap(TGridHeaderSection* Section) { return Section && Sec(Section)->WordWrap; }

int TAmbDBGridViewInterface::GetSectionColumnIndex(TGridHeaderSection* Section) {
  // For a group this is its last column, and GetSectionFirstColumnIndex gives the other end; for a
  // leaf both are the same.
  return FView->SectionLastColumn(Sec(Section));
}

int TAmbDBGridViewInterface::GetSectionFirstColumnIndex(TGridHeaderSection* Section) {
  return FView->SectionFirstColumn(Sec(Section));
}

QRect TAmbDBGridViewInterface::GetSectionRect(TGridHeaderSection* Section) { return FView->SectionRect(Sec(Section)); }

int TAmbDBGridViewInterface::GetSectionLines(TGridHeaderSection* Section) { return Section ? Sec(Section)->Lines : 0; }
