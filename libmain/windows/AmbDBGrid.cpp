#include "AmbDBGrid.h"

#include "AmbApplication.h"
#include "AmbForm.h"
#include "AmbStyle.h"
#include "DataSetUtils.h"
#include "GridFindOptions.h"
#include "StrUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <climits>

namespace {

Qt::Alignment TextFlags(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// A check box of the platform's look, centred in Rect.
void DrawCheckBox(QPainter* painter, const QWidget* widget, const QRect& rect, bool checked) {
  QStyleOptionButton opt;
  const int side = std::min({rect.width(), rect.height(), widget->style()->pixelMetric(QStyle::PM_IndicatorWidth)});
  opt.rect = QRect(0, 0, side, side);
  opt.rect.moveCenter(rect.center());
  opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, widget);
}

// A raised button face, as the fixed cells of the platform's grid.
void DrawRaised(QPainter* painter, const QPalette& palette, const QRect& rect) {
  painter->fillRect(rect, palette.button());
  painter->setPen(palette.light().color());
  painter->drawLine(rect.topLeft(), rect.topRight());
  painter->drawLine(rect.topLeft(), rect.bottomLeft());
  painter->setPen(palette.dark().color());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->drawLine(rect.topRight(), rect.bottomRight());
}

bool IsEditingState(TDataSet* ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

}  // namespace

// ==== indicator column, corner and delegate ====

// The grid's indicator column as its vertical header: the row arrow, the mark check boxes and
// the row numbers.
class TAmbGridIndicator : public QHeaderView {
public:
  explicit TAmbGridIndicator(TAmbDBGrid* grid) : QHeaderView(Qt::Vertical, grid), FGrid(grid) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
  }
  QSize sizeHint() const override { return QSize(FGrid->IndicatorWidth(), defaultSectionSize()); }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int row) const override {
    DrawRaised(painter, palette(), rect);
    QRect square, numberArea;
    FGrid->IndicatorAreas(rect, square, numberArea);
    if (FGrid->MultiSelected() && (FGrid->Options() & dgRowLines) && (FGrid->Options() & dgColLines)) {
      DrawRaised(painter, palette(), square);
      DrawCheckBox(painter, this, square.adjusted(2, 2, -2, -2), FGrid->IndicatorChecked(row));
    }
    if (FGrid->Numerated()) {
      const int number = FGrid->RecordNumber(row);
      if (number >= 0) {
        painter->setPen(Qt::black);
        painter->setFont(FGrid->font());
        painter->drawText(numberArea, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
      }
    }
    TDataSet* ds = FGrid->DataSet();
    if (ds && ds->Active() && row == ds->CurrentRow()) {
      const QRect mark(rect.right() - 10, rect.top(), 9, rect.height());
      painter->setPen(Qt::black);
      painter->setBrush(Qt::black);
      const QPoint c = mark.center();
      if (ds->State() == dsInsert) {
        painter->drawText(mark, Qt::AlignCenter, QStringLiteral("*"));
      } else if (ds->State() == dsEdit) {
        painter->drawLine(c.x(), c.y() - 5, c.x(), c.y() + 5);
        painter->drawLine(c.x() - 2, c.y() - 5, c.x() + 2, c.y() - 5);
        painter->drawLine(c.x() - 2, c.y() + 5, c.x() + 2, c.y() + 5);
      } else {
        const QPoint pts[3] = {{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}};
        painter->drawPolygon(pts, 3);
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override { FGrid->IndicatorMouseDown(logicalIndexAt(e->pos()), e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { FGrid->IndicatorMouseDown(logicalIndexAt(e->pos()), e); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

private:
  TAmbDBGrid* FGrid;
};

// The title cell of the indicator column: with marks on, the box that marks every row and the
// box that clears the marks.
class TAmbGridCorner : public QWidget {
public:
  explicit TAmbGridCorner(TAmbDBGrid* grid) : QWidget(grid), FGrid(grid) { setObjectName(QStringLiteral("GridCorner")); }
  int BoxSide() const { return std::min(FGrid->DefaultRowHeight(), width() / 2); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawRaised(&p, palette(), rect());
    if (FGrid->MultiSelected() && (FGrid->Options() & dgRowLines) && (FGrid->Options() & dgColLines)) {
      const int side = BoxSide();
      const int top = (height() - side) / 2;
      DrawCheckBox(&p, this, QRect(0, top, side, side).adjusted(2, 2, -2, -2), true);
      DrawCheckBox(&p, this, QRect(side, top, side, side).adjusted(2, 2, -2, -2), false);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { FGrid->CornerMouseDown(int(e->position().x()), e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { FGrid->CornerMouseDown(int(e->position().x()), e); }

private:
  TAmbDBGrid* FGrid;
};

// Paints data cells through the grid and makes its in-place editors.
class TAmbGridDelegate : public QStyledItemDelegate {
public:
  explicit TAmbGridDelegate(TAmbDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    FGrid->PaintCell(painter, option, index);
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    TColumn* column = FGrid->GridModel()->Column(index.column());
    if (FGrid->InplaceEditorClass) return FGrid->InplaceEditorClass(FGrid, column, parent);
    return new TAmbDBInplaceEdit(FGrid, column, parent);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<TAmbDBInplaceEdit*>(editor);
    e->setText(index.data(Qt::EditRole).toString());
    e->setModified(false);
    e->UpdateContents();
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* e = static_cast<TAmbDBInplaceEdit*>(editor);
    // A read-only editor has nothing of the user's to write (a colour cell changes through its dialog).
    if (e->isReadOnly()) return;
    if (e->text() != index.data(Qt::EditRole).toString()) model->setData(index, e->text(), Qt::EditRole);
  }

private:
  TAmbDBGrid* FGrid;
};

// The fixed columns' view: the grid's model, selection and cell painting over the grid's left
// edge; it never takes the focus, and what the user does in it the grid does.
class TAmbGridFrozenView : public QTableView {
public:
  explicit TAmbGridFrozenView(TAmbDBGrid* Grid) : QTableView(Grid), FGrid(Grid) {
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
  }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex index = indexAt(e->position().toPoint());
    FGrid->setFocus(Qt::MouseFocusReason);
    if (index.isValid()) FGrid->setCurrentIndex(index);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    mousePressEvent(e);
    // The grid's window answers a double click on the grid's own cells.
    const QPoint at(FGrid->viewport()->mapFromGlobal(viewport()->mapToGlobal(e->position().toPoint())));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, FGrid->viewport()->mapToGlobal(at), e->button(), e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(FGrid->viewport(), &dbl);
  }
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent* e) override { QCoreApplication::sendEvent(FGrid->viewport(), e); }
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override {
    QTableView::currentChanged(Current, Previous);
    viewport()->update();
  }

private:
  TAmbDBGrid* FGrid;
};

// ==== TBookmarkList ====

TBookmark TBookmarkList::Items(int Index) const {
  if (!FOrderedValid) {
    FOrdered.assign(FItems.cbegin(), FItems.cend());
    if (TDataSet* ds = FGrid->DataSet(); ds && ds->Active())
      std::sort(FOrdered.begin(), FOrdered.end(),
                [ds](const TBookmark& a, const TBookmark& b) { return ds->CompareBookmarks(a, b) < 0; });
    FOrderedValid = true;
  }
  return Index >= 0 && Index < int(FOrdered.size()) ? FOrdered[size_t(Index)] : TBookmark();
}

void TBookmarkList::InsertAll(const std::vector<TBookmark>& Bookmarks) {
  for (const TBookmark& b : Bookmarks)
    if (!b.isEmpty()) FItems.insert(b);
  Changed();
}

void TBookmarkList::Changed() {
  FOrderedValid = false;
  FGrid->viewport()->update();
  FGrid->FIndicator->viewport()->update();
}

void TBookmarkList::Insert(const TBookmark& Bookmark) {
  if (Bookmark.isEmpty()) return;
  FItems.insert(Bookmark);
  Changed();
}

void TBookmarkList::Remove(const TBookmark& Bookmark) {
  FItems.remove(Bookmark);
  Changed();
}

bool TBookmarkList::CurrentRowSelected() const {
  TDataSet* ds = FGrid->DataSet();
  return ds && ds->Active() && FItems.contains(ds->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
  TDataSet* ds = FGrid->DataSet();
  if (!ds || !ds->Active()) return;
  const TBookmark bm = ds->GetBookmark();
  if (bm.isEmpty()) return;
  if (Value) Insert(bm);
  else Remove(bm);
}

bool TBookmarkList::RowSelected(int Row) const {
  if (FItems.isEmpty()) return false;
  TDataSet* ds = FGrid->DataSet();
  return ds && ds->Active() && FItems.contains(ds->RowBookmark(Row));
}

void TBookmarkList::Clear() {
  if (FItems.isEmpty()) return;
  FItems.clear();
  Changed();
}

void TBookmarkList::Delete() {
  TDataSet* ds = FGrid->DataSet();
  if (!ds || !ds->Active() || Count() == 0) return;
  ds->DisableControls();
  try {
    for (int i = Count() - 1; i >= 0; --i) {
      const TBookmark bm = Items(i);
      if (ds->BookmarkValid(bm)) {
        ds->GotoBookmark(bm);
        ds->Delete();
      }
      Remove(bm);
    }
  } catch (...) {
    Changed();
    ds->EnableControls();
    throw;
  }
  Changed();
  ds->EnableControls();
}

// ==== TAmbDBGrid ====

TAmbDBGrid::TAmbDBGrid(QWidget* Parent)
    : TAmbDBGrid(Parent, [](TAmbDBGrid* Grid) { return std::make_unique<TBookmarkList>(Grid); }) {}

TAmbDBGrid::TAmbDBGrid(QWidget* Parent, const TMarksFactory& Marks)
    : QTableView(Parent),
      FModel(new TAmbDBGridModel(this)),
      FInterface(std::make_unique<TAmbDBGridInterface>(this)),
      FIndicator(new TAmbGridIndicator(this)),
      FCorner(nullptr),
      FMarks(Marks(this)) {
  // Connected before the views' own answers to a reset, which each lay the grid out again: it
  // is laid out once, after its columns took their widths.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { FHoldGeometry = true; });
  // The indicator takes the model with the table: the default vertical header never gets it.
  setVerticalHeader(FIndicator);
  setModel(FModel);
  setItemDelegate(new TAmbGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setCornerButtonEnabled(false);
  setMouseTracking(true);
  SetupHeader(horizontalHeader());
  FCorner = new TAmbGridCorner(this);
  FFontLink.OnChange = [this](TAmbFont*) { ApplyStyleFont(); };

  connect(FModel, &TAmbDBGridModel::CurrentRowChanged, this, [this](int) { SyncCurrentFromDataSet(); });
  connect(FModel, &TAmbDBGridModel::ColumnGeometryChanged, this, [this](int col) { ApplyColumnGeometry(col); });
  connect(FModel, &TAmbDBGridModel::ActiveChanged, this, [this](bool) {
    FMarks->Clear();
    HideTip();
    if (FLocator) FLocator->deleteLater();
  });
  connect(FModel, &TAmbDBGridModel::RowsReset, this, [this] {
    UpdateIndicator();
    if (OnChgRecords) OnChgRecords(this);
  });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    ApplyColumnGeometry(-1);
    if (FHoldGeometry) {
      FHoldGeometry = false;
      executeDelayedItemsLayout();
    }
    SyncCurrentFromDataSet();
  });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { UpdateIndicator(); });
  ApplyRowHeight();
  SetOptions(FOptions);
}

void TAmbDBGrid::SetupHeader(QHeaderView* Header) {
  Header->setSectionsMovable(true);
  Header->setHighlightSections(false);
  Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Header->setMinimumSectionSize(0);
  connect(Header, &QHeaderView::sectionResized, this, &TAmbDBGrid::SectionResized);
  connect(Header, &QHeaderView::sectionMoved, this, &TAmbDBGrid::SectionMoved);
}

TAmbDBGrid::~TAmbDBGrid() {
  HideTip();
  delete FTips;
  // The model's link must not call back into a half-destroyed view.
  FModel->SetDataSource(nullptr);
}

void TAmbDBGrid::SetDataSource(TDataSource* Source) {
  FMarks->Clear();
  FModel->SetDataSource(Source);
}

QObject* TAmbDBGrid::Owner() const {
  if (FOwner) return FOwner;
  for (QObject* p = parent(); p; p = p->parent())
    if (qobject_cast<TAmbForm*>(p)) return p;
  return parent();
}

void TAmbDBGrid::SetOptions(TDBGridOptions Value) {
  FOptions = Value;
  horizontalHeader()->setVisible(Value & dgTitles);
  verticalHeader()->setVisible(Value & dgIndicator);
  setShowGrid((Value & dgRowLines) || (Value & dgColLines));
  horizontalHeader()->setSectionsMovable(Value & dgColumnResize);
  horizontalHeader()->setSectionResizeMode((Value & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
  setTabKeyNavigation(Value & dgTabs);
  FModel->AllowEdit = (Value & dgEditing) && !FReadOnly;
  UpdateIndicator();
  viewport()->update();
}

void TAmbDBGrid::SetReadOnly(bool Value) {
  FReadOnly = Value;
  FModel->AllowEdit = (FOptions & dgEditing) && !FReadOnly;
}

void TAmbDBGrid::SetUserStyle(bool Value) {
  if (FUserStyle == Value) return;
  FUserStyle = Value;
  FFontLink.SetFont(Value ? &CommonStyle->GridFont : nullptr);
  ApplyStyleFont();
}

void TAmbDBGrid::ApplyStyleFont() {
  if (!FUserStyle || !FFontLink.Font()) return;
  const QFont f = FontToQFont(FFontLink.Font()->Font());
  setFont(f);
  horizontalHeader()->setFont(f);
}

void TAmbDBGrid::changeEvent(QEvent* Event) {
  QTableView::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) {
    ApplyRowHeight();
    FModel->SetFont(font());
    UpdateIndicator();
  }
}

void TAmbDBGrid::ApplyRowHeight() {
  const int rh = QFontMetrics(font()).height() + 4;
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rh);
  FModel->SetFont(font());
  UpdateFrozen();
}

int TAmbDBGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TAmbDBGrid::SetMultiSelected(bool Value) {
  if (FMultiSelected == Value) return;
  FMultiSelected = Value;
  if (Value) FOptions &= ~unsigned(dgMultiSelect);
  UpdateIndicator();
}

void TAmbDBGrid::SetNumerated(bool Value) {
  if (FNumerated == Value) return;
  FNumerated = Value;
  UpdateIndicator();
}

void TAmbDBGrid::SetCellTips(bool Value) {
  if (FCellTips == Value) return;
  FCellTips = Value;
  FShowHint = Value || FShowHint;
  if (!Value) HideTip();
}

void TAmbDBGrid::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) SetCellTips(false);
}

void TAmbDBGrid::SetHighlightText(const QString& Value) {
  if (FHighlightText == Value) return;
  FHighlightText = Value;
  viewport()->update();
}

void TAmbDBGrid::SetHighlightFields(const QString& Value) {
  if (FHighlightFields == Value) return;
  FHighlightFields = Value;
  viewport()->update();
}

void TAmbDBGrid::SetSelectionField(const QString& FieldName) {
  if (FSelectionField == FieldName) return;
  FSelectionField = FieldName;
  FMarks->Clear();
  viewport()->update();
}

int TAmbDBGrid::IndicatorWidth() const {
  const int rh = DefaultRowHeight();
  int width = 11;
  if (FMultiSelected) width += rh;
  if (FNumerated) {
    // The largest number shown must fit, however many rows came.
    const int digits = int(QString::number(std::max(FModel->rowCount(), 1)).size());
    width += std::max(rh * 3 / 2, QFontMetrics(font()).horizontalAdvance(QString(digits, QLatin1Char('0'))) + 4);
  }
  return width;
}

void TAmbDBGrid::UpdateIndicator() {
  updateGeometries();
  FIndicator->viewport()->update();
  if (FCorner) FCorner->update();
}

void TAmbDBGrid::SettleLayout() {
  executeDelayedItemsLayout();
  // The view answers its scroll bars' new ranges through queued calls, which lay it out again.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  executeDelayedItemsLayout();
}

void TAmbDBGrid::updateGeometries() {
  if (FHoldGeometry) return;
  QTableView::updateGeometries();
  UpdateFrozen();
  if (!FCorner) return;
  const bool show = verticalHeader()->isVisible() && horizontalHeader()->isVisible();
  FCorner->setVisible(show);
  if (show) {
    FCorner->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    FCorner->raise();
  }
}

QHeaderView* TAmbDBGrid::CreateFrozenHeader() {
  auto* header = new QHeaderView(Qt::Horizontal);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return header;
}

void TAmbDBGrid::SetFixedCols(int Value) {
  Value = std::max(0, Value);
  if (Value == FFixedCols) return;
  FFixedCols = Value;
  if (FFixedCols == 0) {
    delete FFrozen;
    FFrozen = nullptr;
    return;
  }
  if (!FFrozen) {
    FFrozen = new TAmbGridFrozenView(this);
    QHeaderView* header = CreateFrozenHeader();
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(0);
    FFrozen->setHorizontalHeader(header);
    FFrozen->setModel(FModel);
    FFrozen->setSelectionModel(selectionModel());
    FFrozen->setItemDelegate(itemDelegate());
    FFrozen->setVerticalScrollMode(verticalScrollMode());
    // A fixed column resized in its own title resizes the grid's column.
    connect(header, &QHeaderView::sectionResized, this, [this](int Logical, int, int NewSize) {
      if (!FSyncingFrozen && NewSize > 0) horizontalHeader()->resizeSection(Logical, NewSize);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, FFrozen, [this] { UpdateFrozen(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, FFrozen, [this](int Pos) { FFrozen->verticalScrollBar()->setValue(Pos); });
    connect(FModel, &QAbstractItemModel::modelReset, FFrozen, [this] { UpdateFrozen(); });
  }
  UpdateFrozen();
}

int TAmbDBGrid::FrozenWidth() const {
  int width = 0;
  const int count = std::min(FFixedCols, FModel->columnCount());
  for (int c = 0; c < count; ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  return width;
}

void TAmbDBGrid::UpdateFrozen() {
  if (!FFrozen || FSyncingFrozen) return;
  FSyncingFrozen = true;
  for (int c = 0; c < FModel->columnCount(); ++c) {
    const bool hidden = c >= FFixedCols || isColumnHidden(c);
    FFrozen->setColumnHidden(c, hidden);
    if (!hidden) FFrozen->setColumnWidth(c, columnWidth(c));
  }
  FFrozen->verticalHeader()->setMinimumSectionSize(1);
  FFrozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  FFrozen->setShowGrid(showGrid());
  FFrozen->setGridStyle(gridStyle());
  const bool titles = horizontalHeader()->isVisible();
  FFrozen->horizontalHeader()->setVisible(titles);
  if (titles) FFrozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  const QRect port = viewport()->geometry();
  const int top = titles ? horizontalHeader()->geometry().top() : port.top();
  const int width = std::min(FrozenWidth(), port.width());
  FFrozen->setGeometry(port.left(), top, width, port.bottom() + 1 - top);
  FFrozen->setVisible(width > 0);
  FFrozen->raise();
  FFrozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
  FSyncingFrozen = false;
}

void TAmbDBGrid::scrollTo(const QModelIndex& Index, ScrollHint Hint) {
  if (!FFrozen || !Index.isValid()) {
    QTableView::scrollTo(Index, Hint);
    return;
  }
  QScrollBar* bar = horizontalScrollBar();
  const int before = bar->value();
  QTableView::scrollTo(Index, Hint);
  // A fixed column is always in sight; any other is brought out from under the fixed ones.
  if (Index.column() < FFixedCols) {
    bar->setValue(before);
    return;
  }
  const int width = FrozenWidth();
  while (columnViewportPosition(Index.column()) < width && bar->value() > bar->minimum()) {
    const int step = horizontalScrollMode() == ScrollPerPixel ? width - columnViewportPosition(Index.column()) : 1;
    bar->setValue(bar->value() - step);
  }
}

void TAmbDBGrid::IndicatorAreas(const QRect& Cell, QRect& CheckBox, QRect& Number) const {
  const int rh = DefaultRowHeight();
  CheckBox = QRect(Cell.left(), Cell.top(), FMultiSelected ? rh : 0, Cell.height());
  const int left = CheckBox.right() + 1;
  Number = QRect(left, Cell.top() + 1, Cell.right() - 11 - left, Cell.height() - 2);
}

bool TAmbDBGrid::IndicatorChecked(int Row) const { return FMarks->RowSelected(Row); }

int TAmbDBGrid::RecordNumber(int Row) const {
  if (!DataSet() || !DataSet()->Active()) return 0;
  return Row + 1;
}

int TAmbDBGrid::RecordCount() const {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return 0;
  return ds->Filtered() ? ds->RowCount() : ds->RecordCount();
}

int TAmbDBGrid::SelectedIndex() const {
  const QModelIndex cur = currentIndex();
  if (cur.isValid()) return cur.column();
  for (int i = 0; i < FModel->columnCount(); ++i)
    if (!isColumnHidden(i)) return i;
  return FModel->columnCount() > 0 ? 0 : -1;
}

void TAmbDBGrid::SetSelectedIndex(int Value) {
  if (Value < 0 || Value >= FModel->columnCount()) return;
  const int row = DataSet() && DataSet()->Active() ? DataSet()->CurrentRow() : -1;
  FSyncing = true;
  selectionModel()->setCurrentIndex(FModel->index(std::max(row, 0), Value), QItemSelectionModel::NoUpdate);
  FSyncing = false;
  emit SelectedIndexChanged(Value);
}

TField* TAmbDBGrid::SelectedField() const {
  TColumn* c = FModel->Column(SelectedIndex());
  return c ? c->Field() : nullptr;
}

void TAmbDBGrid::SetSelectedField(TField* Value) {
  if (!Value) return;
  for (int i = 0; i < FModel->columnCount(); ++i)
    if (FModel->Column(i)->Field() == Value) {
      SetSelectedIndex(i);
      return;
    }
}

TGridCoord TAmbDBGrid::CurrentCell() const {
  return {SelectedIndex(), DataSet() && DataSet()->Active() ? DataSet()->CurrentRow() : -1};
}

void TAmbDBGrid::SyncCurrentFromDataSet() {
  TDataSet* ds = DataSet();
  FIndicator->viewport()->update();
  if (!ds || !ds->Active() || FSyncing) return;
  const int row = ds->CurrentRow();
  if (row < 0 || row >= FModel->rowCount()) return;
  const QModelIndex cur = currentIndex();
  const int col = cur.isValid() ? cur.column() : SelectedIndex();
  if (col < 0) return;
  const QModelIndex idx = FModel->index(row, col);
  FSyncing = true;
  if (idx != cur) selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
  if (!FPaintLock) scrollTo(idx);
  FSyncing = false;
  viewport()->update();
}

void TAmbDBGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  QTableView::currentChanged(Current, Previous);
  if (!Current.isValid()) return;
  if (!FSyncing) {
    TDataSet* ds = DataSet();
    if (ds && ds->Active() && Current.row() != ds->CurrentRow()) {
      try {
        ds->SetCurrentRow(Current.row());
      } catch (...) {
        // A refused post keeps the cursor where it was.
        SyncCurrentFromDataSet();
        TAmbApplication::HandleException(std::current_exception());
      }
    }
  }
  if (Current.column() != Previous.column()) emit SelectedIndexChanged(Current.column());
  FIndicator->viewport()->update();
  viewport()->update();
}

void TAmbDBGrid::ApplyColumnGeometry(int Column) {
  FApplyingGeometry = true;
  const int from = Column < 0 ? 0 : Column;
  const int to = Column < 0 ? FModel->columnCount() - 1 : Column;
  bool changed = false;
  {
    // The table's own answer to a resized section is a timer that paints the grid again after
    // the window's first paint; the geometry is brought up to date here instead.
    const QSignalBlocker quiet(horizontalHeader());
    for (int i = from; i <= to && i < FModel->columnCount(); ++i) {
      TColumn* c = FModel->Column(i);
      if (horizontalHeader()->sectionSize(i) != c->Width()) {
        horizontalHeader()->resizeSection(i, c->Width());
        changed = true;
      }
      if (isColumnHidden(i) == c->Visible()) {
        setColumnHidden(i, !c->Visible());
        changed = true;
      }
    }
  }
  if (changed) {
    updateGeometries();
    viewport()->update();
  }
  FApplyingGeometry = false;
}

void TAmbDBGrid::SectionResized(int Logical, int, int NewSize) {
  if (FApplyingGeometry || NewSize <= 0) return;
  if (TColumn* c = FModel->Column(Logical)) {
    FApplyingGeometry = true;
    c->SetWidth(NewSize);
    FApplyingGeometry = false;
  }
}

void TAmbDBGrid::SectionMoved(int, int OldVisual, int NewVisual) {
  if (FApplyingGeometry) return;
  // The header's own order is put back: the grid's column list is the one order there is.
  FApplyingGeometry = true;
  horizontalHeader()->blockSignals(true);
  horizontalHeader()->moveSection(NewVisual, OldVisual);
  horizontalHeader()->blockSignals(false);
  FApplyingGeometry = false;
  Columns().Move(OldVisual, NewVisual);
}

void TAmbDBGrid::BeginUpdate() {
  if (FPaintLock++ == 0) viewport()->setUpdatesEnabled(false);
}

void TAmbDBGrid::EndUpdate() {
  if (FPaintLock == 0 || --FPaintLock > 0) return;
  viewport()->setUpdatesEnabled(true);
  viewport()->update();
  FIndicator->viewport()->update();
  SyncCurrentFromDataSet();
}

void TAmbDBGrid::paintEvent(QPaintEvent* Event) {
  if (FPaintLock > 0) return;
  QTableView::paintEvent(Event);
  // Marks, highlights and the current row reach the fixed columns with the grid's own repaint.
  if (FFrozen) FFrozen->viewport()->update();
}

void TAmbDBGrid::scrollContentsBy(int Dx, int Dy) {
  HideTip();
  QTableView::scrollContentsBy(Dx, Dy);
}

void TAmbDBGrid::horizontalScrollbarValueChanged(int Value) {
  // The view asks for more rows whenever the bar reaches its end, but the last column is no
  // reason to read a batch: rows come as the cursor or the vertical bar goes down.
  FModel->LockFetch();
  QTableView::horizontalScrollbarValueChanged(Value);
  FModel->UnlockFetch();
}

void TAmbDBGrid::HideEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  // The open editor is the viewport's in-place editor; it goes without writing its text.
  for (TAmbDBInplaceEdit* editor : viewport()->findChildren<TAmbDBInplaceEdit*>(Qt::FindDirectChildrenOnly)) {
    if (!editor->isVisible()) continue;
    // Hiding a widget that holds the focus would pass it on like Tab, moving the cursor.
    if (QWidget* fw = QApplication::focusWidget(); fw && (fw == editor || editor->isAncestorOf(fw))) setFocus();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

IAmbDBGrid* TAmbDBGrid::AmbDBGridInterface() { return FInterface.get(); }

TAmbGridTipsWindow* TAmbDBGrid::TipsWindow() const {
  return FTips && FTips->isVisible() ? FTips.data() : nullptr;
}

// ---- marks ----

bool TAmbDBGrid::MarksActive() const {
  return FMultiSelected && FModel->Link().Active() && !FModel->Link().Editing();
}

bool TAmbDBGrid::HighlightCell(int Col, int Row) const {
  if (!FMultiSelected || !FModel->Link().Active() || !FMarks->RowSelected(Row)) return false;
  if (FSelectionField.isEmpty()) return true;
  const TColumn* c = FModel->Column(Col);
  return c && c->FieldName().compare(FSelectionField, Qt::CaseInsensitive) == 0;
}

void TAmbDBGrid::MarkAll() {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return;
  ds->DisableControls();
  const TBookmark current = ds->GetBookmark();
  try {
    ds->FetchAll();
    const int n = ds->RowCount();
    std::vector<TBookmark> all;
    all.reserve(size_t(n));
    for (int row = 0; row < n; ++row) all.push_back(ds->RowBookmark(row));
    FMarks->InsertAll(all);
  } catch (...) {
    if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
    ds->EnableControls();
    FMarks->Changed();
    throw;
  }
  if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
  ds->EnableControls();
  FMarks->Changed();
}

// ---- mouse ----

bool TAmbDBGrid::TakeFocusForMouse() {
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  QWidget* fw = window()->focusWidget();
  return fw == this || isAncestorOf(fw);
}

bool TAmbDBGrid::StartMouseDown(QMouseEvent* Event, QPoint At) {
  HideTip();
  if (!TakeFocusForMouse()) return false;
  QPointer<TAmbDBGrid> self(this);
  if (OnBeforeMouseDown) OnBeforeMouseDown(this, Event->button(), Event->modifiers(), At.x(), At.y());
  return self;
}

void TAmbDBGrid::mousePressEvent(QMouseEvent* Event) {
  const QPoint p = Event->position().toPoint();
  QPointer<TAmbDBGrid> self(this);
  if (!StartMouseDown(Event, p)) return;
  QTableView::mousePressEvent(Event);
  if (!self) return;
  if (OnAfterMouseDown) OnAfterMouseDown(this, Event->button(), Event->modifiers(), p.x(), p.y());
}

void TAmbDBGrid::IndicatorMouseDown(int Row, QMouseEvent* Event) {
  const QPoint p = Event->position().toPoint();
  QPointer<TAmbDBGrid> self(this);
  if (!StartMouseDown(Event, p)) return;
  const bool toggle =
      Event->button() == Qt::LeftButton && MarksActive() && Row >= 0 && IndicatorClickMarks(int(Event->position().x()));
  TDataSet* ds = DataSet();
  if (Row >= 0 && ds && ds->Active()) {
    try {
      ds->SetCurrentRow(Row);
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
      return;
    }
  }
  if (!self) return;
  if (toggle && ds->CurrentRow() == Row) {
    SetSelectionField(QString());
    FMarks->SetCurrentRowSelected(!FMarks->CurrentRowSelected());
  }
  if (OnAfterMouseDown) OnAfterMouseDown(this, Event->button(), Event->modifiers(), p.x(), p.y());
}

void TAmbDBGrid::CornerMouseDown(int X, QMouseEvent* Event) {
  QPointer<TAmbDBGrid> self(this);
  if (!StartMouseDown(Event, QPoint(X, 0))) return;
  if (Event->button() == Qt::LeftButton && MarksActive()) {
    SetSelectionField(QString());
    try {
      if (X < FCorner->BoxSide()) MarkAll();
      else FMarks->Clear();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  }
  if (!self) return;
  if (OnAfterMouseDown) OnAfterMouseDown(this, Event->button(), Event->modifiers(), X, 0);
}

void TAmbDBGrid::wheelEvent(QWheelEvent* Event) {
  Event->accept();
  HideTip();
  if (!FModel->Link().Active()) return;
  FWheelDelta += Event->angleDelta().y();
  while (FWheelDelta >= 120) {
    FWheelDelta -= 120;
    MoveRows(-1);
  }
  while (FWheelDelta <= -120) {
    FWheelDelta += 120;
    MoveRows(1);
  }
}

void TAmbDBGrid::MoveRows(int Distance) {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || Distance == 0) return;
  try {
    ds->MoveBy(Distance);
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}

// ---- keys ----

bool TAmbDBGrid::AllowsEditing() const {
  TDataSet* ds = DataSet();
  return ds && ds->CanModify() && !FReadOnly && (FOptions & dgEditing) && !FModel->Link().ReadOnly;
}

bool TAmbDBGrid::CanEditShow() {
  bool enabled = AllowsEditing();
  if (enabled) {
    TColumn* c = FModel->Column(SelectedIndex());
    TField* f = c ? c->Field() : nullptr;
    enabled = f && !c->ReadOnly() && f->CanModify();
  }
  if (OnCanEditShow) OnCanEditShow(this, enabled);
  return enabled;
}

bool TAmbDBGrid::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
  if (Trigger != QAbstractItemView::NoEditTriggers && Trigger != QAbstractItemView::CurrentChanged &&
      Index.isValid() && !CanEditShow())
    return false;
  return QTableView::edit(Index, Trigger, Event);
}

void TAmbDBGrid::keyboardSearch(const QString&) {}

void TAmbDBGrid::keyPressEvent(QKeyEvent* Event) {
  FLastModifiers = Event->modifiers();
  HideTip();
  const int key = Event->key();
  const Qt::KeyboardModifiers mods =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (MarksActive() && (key == Qt::Key_Up || key == Qt::Key_Down) &&
      (mods == Qt::ShiftModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))) {
    // The row the cursor leaves changes its mark; with Ctrl the marks belong to one column.
    if (mods & Qt::ControlModifier) {
      TField* f = SelectedField();
      SetSelectionField(f ? f->FieldName() : QString());
    } else {
      SetSelectionField(QString());
    }
    FMarks->SetCurrentRowSelected(!FMarks->CurrentRowSelected());
    MoveRows(key == Qt::Key_Down ? 1 : -1);
    Event->accept();
    return;
  }
  TDataSet* ds = DataSet();
  if (key == Qt::Key_Escape && state() != QAbstractItemView::EditingState && IsEditingState(ds)) {
    try {
      ds->Cancel();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
    Event->accept();
    return;
  }
  const QString text = Event->text();
  if (!text.isEmpty() && state() != QAbstractItemView::EditingState) {
    const QChar ch = text.at(0);
    const bool filtering = GlbLocatorFilter;
    const bool printable = ch.unicode() >= (filtering ? 32 : 33) && ch.unicode() != 127;
    const bool noModifier = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && noModifier && (FOptions & dgTitles) && FModel->Link().Active() && !FModel->Link().Editing() &&
        !AllowsEditing()) {
      OpenLocator(text);
      Event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(Event);
}

QModelIndex TAmbDBGrid::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || FModel->columnCount() == 0) return QTableView::moveCursor(Action, Modifiers);
  const int col = SelectedIndex();
  const int page = std::max(1, viewport()->height() / std::max(1, DefaultRowHeight()) - 1);
  // Rows move the data set's cursor, which reads further rows as it goes; columns are the view's.
  try {
    switch (Action) {
      case MoveUp: ds->MoveBy(-1); break;
      case MoveDown: ds->MoveBy(1); break;
      case MovePageUp: ds->MoveBy(-page); break;
      case MovePageDown: ds->MoveBy(page); break;
      case MoveHome:
        if (!(Modifiers & Qt::ControlModifier)) return QTableView::moveCursor(Action, Modifiers);
        ds->First();
        break;
      case MoveEnd:
        if (!(Modifiers & Qt::ControlModifier)) return QTableView::moveCursor(Action, Modifiers);
        ds->Last();
        break;
      default: return QTableView::moveCursor(Action, Modifiers);
    }
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
  return ds->CurrentRow() >= 0 ? FModel->index(ds->CurrentRow(), col) : QModelIndex();
}

void TAmbDBGrid::focusInEvent(QFocusEvent* Event) {
  QTableView::focusInEvent(Event);
  viewport()->update();
}

void TAmbDBGrid::focusOutEvent(QFocusEvent* Event) {
  QTableView::focusOutEvent(Event);
  HideTip();
  viewport()->update();
}

// ---- locator ----

void TAmbDBGrid::OpenLocator(const QString& Text) {
  const int col = SelectedIndex();
  if (col < 0) return;
  if (FLocator) delete FLocator.data();
  auto* locator = new TAmbLocator(this);
  FLocator = locator;
  QHeaderView* h = horizontalHeader();
  locator->setGeometry(frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0) +
                           h->sectionViewportPosition(col),
                       frameWidth(), h->sectionSize(col), h->height());
  locator->show();
  locator->raise();
  locator->setText(Text);
  locator->deselect();
  locator->setFocus(Qt::OtherFocusReason);
}

TAmbLocator::TAmbLocator(TAmbDBGrid* Grid) : QLineEdit(Grid), FGrid(Grid) {
  setObjectName(QStringLiteral("AmbLocator"));
  setFont(Grid->font());
  connect(this, &QLineEdit::textChanged, this, &TAmbLocator::TextChanged);
}

bool TAmbLocator::Filtering() const {
  return GlbLocatorFilter && FGrid && FGrid->state() != QAbstractItemView::EditingState;
}

void TAmbLocator::TextChanged(const QString& Text) {
  if (!FGrid) return;
  TField* field = FGrid->SelectedField();
  try {
    if (Filtering()) ApplyTextFilter(Text, field ? field->FieldName() : QString(), FGrid->DataSource());
    else if (field) Search(1);
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}

void TAmbLocator::Search(int Mode) {
  TField* field = FGrid ? FGrid->SelectedField() : nullptr;
  if (!field) return;
  const TGridFindOptions& o = GridFindOptions();
  LocateText(text(), field->FieldName(), FGrid->DataSet(), Mode, o.MatchMode, o.CaseSensitive, o.Centered);
  if (o.Centered && FGrid->currentIndex().isValid())
    FGrid->scrollTo(FGrid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TAmbLocator::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  const Qt::KeyboardModifiers mods =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool commandModifier = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    if (!Filtering()) {
      try {
        Search(0);
      } catch (...) {
        TAmbApplication::HandleException(std::current_exception());
      }
    }
    Event->accept();
    return;
  }
  if (key == Qt::Key_Escape) {
    if (FGrid) FGrid->setFocus(Qt::OtherFocusReason);
    Event->accept();
    return;
  }
  const QString text = Event->text();
  bool stays = !commandModifier && !text.isEmpty() && (text.at(0).isPrint() || key == Qt::Key_Backspace);
  if (!stays && mods == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Insert:
      case Qt::Key_Delete: case Qt::Key_Backspace: stays = true; break;
      default: break;
    }
  }
  if (stays) {
    QLineEdit::keyPressEvent(Event);
    return;
  }
  // Anything else is the grid's: it takes the focus back and hears the key.
  QPointer<TAmbDBGrid> grid = FGrid;
  Event->accept();
  if (!grid) return;
  grid->setFocus(Qt::OtherFocusReason);
  QKeyEvent copy(Event->type(), key, Event->modifiers(), text, Event->isAutoRepeat(), ushort(Event->count()));
  QCoreApplication::sendEvent(grid, &copy);
}

void TAmbLocator::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  deselect();
  setCursorPosition(int(text().size()));
}

void TAmbLocator::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (FReleasing) return;
  FReleasing = true;
  hide();
  deleteLater();
}

// ---- painting ----

void TAmbDBGrid::PaintCell(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) {
  const QModelIndex cur = currentIndex();
  const bool current = cur.isValid() && cur.row() == Index.row() &&
                       ((FOptions & dgRowSelect) || cur.column() == Index.column());
  QWidget* fw = QApplication::focusWidget();
  const bool focused = fw == this || (fw && isAncestorOf(fw) && fw != FLocator);
  TGridDrawState state = 0;
  if (HighlightCell(Index.column(), Index.row()) || (current && (focused || (FOptions & dgAlwaysShowSelection))))
    state |= gdSelected;
  if (current && focused) state |= gdFocused;
  if (OnDrawCell) {
    OnDrawCell(this, Index.column(), Index.row(), Painter, Option.rect, state);
    return;
  }
  DefaultDrawCell(Painter, {Index.column(), Index.row()}, Option.rect, state);
}

void TAmbDBGrid::DrawCellStyled(QPainter* Painter, TGridCoord Cell, const QRect& Rect, const QColor& Back, const QColor& Pen,
                                const QFont& Font) {
  QString text;
  GetCellText(Cell, text);
  Painter->save();
  Painter->fillRect(Rect, Back);
  Painter->setPen(Pen);
  Painter->setFont(Font);
  const TColumn* column = FModel->Column(Cell.X);
  DrawCellText(Painter, Rect, text, column && column->WordWrap, false, GetCellAlignment(Cell), TopMargin, LeftMargin);
  Painter->restore();
}

void TAmbDBGrid::DefaultDrawCell(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State) {
  DefaultDrawCell(Painter, Cell, Rect, State, font());
}

void TAmbDBGrid::DefaultDrawCell(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State,
                                 const QFont& Font) {
  TColumn* column = FModel->Column(Cell.X);
  if (!column) return;
  const QPalette& pal = palette();
  QColor background = (State & gdSelected) ? pal.color(QPalette::Highlight) : ColorToQColor(column->Color(), &pal);
  const QColor foreground =
      (State & gdSelected) ? pal.color(QPalette::HighlightedText) : ColorToQColor(column->FontColor(), &pal);
  if (!FHighlightText.isEmpty() && CellHighlighted(Cell.X, Cell.Y))
    background = (State & (gdSelected | gdFocused)) ? QColor(255, 128, 64) : QColor(Qt::yellow);
  DrawCellFramed(Painter, Cell, Rect, State, background, foreground, Font);
}

void TAmbDBGrid::DrawCellFramed(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State,
                                const QColor& Back, const QColor& Pen, const QFont& Font) {
  TColumn* column = FModel->Column(Cell.X);
  if (!column) return;
  DrawCellStyled(Painter, Cell, Rect, Back, Pen, Font);
  if (State & gdFocused) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = Rect.adjusted(0, 0, -1, -1);
    fr.backgroundColor = Back;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, Painter, this);
  }
  if (OnDrawColumnCell) OnDrawColumnCell(this, Painter, Rect, column, State);
}

void TAmbDBGrid::DrawCellOnRowColour(QPainter* Painter, TGridCoord Cell, const QRect& Rect, TGridDrawState State,
                                     const std::function<QColor(TColumn*)>& Back) {
  TColumn* column = FModel->Column(Cell.X);
  TDataSet* ds = FModel->DataSet();
  const int row = FModel->DataSetRow(Cell.Y);
  QColor color;
  if (column && ds && row >= 0 && !(State & (gdSelected | gdFocused))) {
    TActiveRowScope scope(*ds, row);
    try {
      color = Back(column);
    } catch (const std::exception&) {
      // The cell is painted plain.
    }
  }
  if (!color.isValid()) {
    DefaultDrawCell(Painter, Cell, Rect, State);
    return;
  }
  DrawCellStyled(Painter, Cell, Rect, color, ColorToQColor(column->FontColor(), &palette()), font());
}

bool TAmbDBGrid::CellHighlighted(int Col, int Row) const {
  if (FHighlightText.isEmpty()) return false;
  const auto allowed = [this](const TColumn* c) {
    return FHighlightFields.isEmpty() || TokenInList(FHighlightFields, QStringLiteral(";"), c->FieldName());
  };
  const auto matches = [&](int col) { return TextMatches(FHighlightText, FModel->CellText(Row, col), 1, false); };
  const TColumn* own = FModel->Column(Col);
  if (own && allowed(own) && matches(Col)) return true;
  for (int i = 0; i < FModel->columnCount(); ++i) {
    const TColumn* c = FModel->Column(i);
    if (i == Col || (c->Visible() && c->Width() > 0)) continue;
    if (allowed(c) && matches(i)) return true;
  }
  return false;
}

void TAmbDBGrid::GetCellMargins(TGridCoord, QPoint& Margins) { Margins = QPoint(LeftMargin, TopMargin); }

void TAmbDBGrid::DrawCellText(QPainter* Painter, const QRect& Rect, const QString& Text, bool WordWrap, bool MultiLine,
                              TAlignment Alignment, int TopMargin, int LeftMargin) {
  Painter->save();
  Painter->setClipRect(Rect, Qt::IntersectClip);
  const QRect area(Rect.left() + LeftMargin, Rect.top() + TopMargin, Rect.width() - LeftMargin - RightMargin,
                   Rect.height() - TopMargin);
  if (WordWrap || MultiLine) {
    Painter->drawText(area, TextFlags(Alignment) | Qt::AlignTop | (WordWrap ? Qt::TextWordWrap : 0), Text);
  } else {
    // One line, clipped at the cell: it may run past the margin but never past the cell.
    const int width = Painter->fontMetrics().horizontalAdvance(Text);
    int x = area.left();
    if (Alignment == taRightJustify) x = Rect.right() + 1 - RightMargin - width;
    else if (Alignment == taCenter) x = Rect.left() + (Rect.width() - width) / 2;
    Painter->drawText(QRect(x, area.top(), std::max(width, 1), area.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      Text);
  }
  Painter->restore();
}

void TAmbDBGrid::CalcTextExtent(const QFont& Font, const QRect& CellRect, QRect& Rect, const QString& Text,
                                bool WordWrap, bool MultiLine, TAlignment Alignment, int TopMargin, int LeftMargin) {
  const QFontMetrics fm(Font);
  QSize size;
  if (WordWrap || MultiLine) {
    const int width = std::max(1, CellRect.width() - LeftMargin - RightMargin);
    const QRect br = fm.boundingRect(QRect(0, 0, width, INT_MAX / 4),
                                     TextFlags(Alignment) | Qt::AlignTop | (WordWrap ? Qt::TextWordWrap : 0), Text);
    size = QSize(br.width() + LeftMargin + RightMargin, br.height() + TopMargin);
  } else {
    size = QSize(fm.horizontalAdvance(Text) + LeftMargin + RightMargin, fm.height());
  }
  size = size.expandedTo(CellRect.size());
  Rect = QRect(CellRect.topLeft(), size);
  if (Alignment == taRightJustify) Rect.moveRight(CellRect.right());
  else if (Alignment == taCenter) Rect.moveLeft(CellRect.left() + (CellRect.width() - size.width()) / 2);
}

void TAmbDBGrid::CalcCellTextRect(TGridCoord Cell, QRect& Rect) {
  QRect cell;
  GetCellRect(Cell, cell);
  QString text;
  GetCellText(Cell, text);
  QPoint margins;
  GetCellMargins(Cell, margins);
  CalcTextExtent(font(), QRect(QPoint(0, 0), cell.size()), Rect, text, true, false, GetCellAlignment(Cell), margins.y(),
                 margins.x());
}

void TAmbDBGrid::CanShowTip(TGridCoord, bool& Allowed) { Allowed = true; }

void TAmbDBGrid::GetTipCellRect(TGridCoord Cell, QRect& Rect) { GetCellRect(Cell, Rect); }

void TAmbDBGrid::GetTipText(TGridCoord Cell, QString& Text) {
  GetCellText(Cell, Text);
  if (OnTipText) OnTipText(this, Cell, Text);
}

TAmbGridTipsWindow* TAmbDBGrid::CreateTipsWindow() { return new TAmbGridTipsWindow(this); }

int TAmbDBGrid::GetCellRect(TGridCoord Cell, QRect& Rect) {
  Rect = visualRect(FModel->index(Cell.Y, Cell.X));
  if (Rect.right() < Rect.left()) Rect.setRight(Rect.left());
  if (OnCellRect) OnCellRect(this, Cell, Rect);
  return Rect.width();
}

TAlignment TAmbDBGrid::GetCellAlignment(TGridCoord Cell) {
  TColumn* c = FModel->Column(Cell.X);
  TAlignment a = c ? c->Alignment() : taLeftJustify;
  if (c && OnGetCellTextAlignment) OnGetCellTextAlignment(this, c, a);
  return a;
}

void TAmbDBGrid::GetCellText(TGridCoord Cell, QString& Text) { Text = FModel->CellText(Cell.Y, Cell.X); }

void TAmbDBGrid::CalcTipRect(TGridCoord Cell, QRect& Rect) {
  QRect cell;
  GetTipCellRect(Cell, cell);
  QString text;
  GetTipText(Cell, text);
  // Measured as the tips window writes it: wrapped to the cell, the grid's margins.
  QRect extent;
  CalcTextExtent(font(), QRect(QPoint(0, 0), cell.size()), extent, text, true, false, GetCellAlignment(Cell), TopMargin,
                 LeftMargin);
  if (extent.height() > DefaultRowHeight()) extent.setHeight(extent.height() + 2 * TopMargin);
  extent.adjust(-1, -1, 1, 1);
  extent.translate(cell.topLeft());
  Rect = extent;
}

bool TAmbDBGrid::TipForCell(TGridCoord Cell, QString& Text, QRect& Rect) {
  if (Cell.X < 0 || Cell.Y < 0 || Cell.X >= FModel->columnCount() || Cell.Y >= FModel->rowCount()) return false;
  bool allowed = true;
  CanShowTip(Cell, allowed);
  if (!allowed) return false;
  QRect cell;
  GetCellRect(Cell, cell);
  QRect extent;
  CalcCellTextRect(Cell, extent);
  extent.translate(cell.topLeft());
  const QRect visible = cell.intersected(viewport()->rect());
  if (extent.left() >= visible.left() && extent.right() <= visible.right() && extent.height() <= visible.height())
    return false;
  GetTipText(Cell, Text);
  CalcTipRect(Cell, Rect);
  return true;
}

bool TAmbDBGrid::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    if (!FCellTips) return QTableView::viewportEvent(Event);
    auto* help = static_cast<QHelpEvent*>(Event);
    const QModelIndex idx = indexAt(help->pos());
    const TGridCoord cell{idx.column(), idx.row()};
    QWidget* editor = idx.isValid() ? indexWidget(idx) : nullptr;
    QString text;
    QRect rect;
    if (!idx.isValid() || (editor && editor->isVisible()) || !TipForCell(cell, text, rect)) {
      HideTip();
      return true;
    }
    if (!FTips) FTips = CreateTipsWindow();
    FTipCell = cell;
    FTipText = text;
    FTips->ActivateTip(QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()), text, GetCellAlignment(cell));
    return true;
  }
  if (Event->type() == QEvent::Leave) HideTip();
  return QTableView::viewportEvent(Event);
}

void TAmbDBGrid::mouseMoveEvent(QMouseEvent* Event) {
  if (FTips && FTips->isVisible()) {
    QRect cell;
    GetCellRect(FTipCell, cell);
    if (!cell.adjusted(-1, -1, 1, 1).contains(Event->position().toPoint())) HideTip();
  }
  QTableView::mouseMoveEvent(Event);
}

void TAmbDBGrid::HideTip() {
  if (FTips) FTips->hide();
  FTipCell = TGridCoord();
}

// ==== TAmbGridTipsWindow ====

TAmbGridTipsWindow::TAmbGridTipsWindow(TAmbDBGrid* Grid)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FGrid(Grid) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("AmbGridTipsWindow"));
}

void TAmbGridTipsWindow::ActivateTip(const QRect& Rect, const QString& Text, TAlignment Alignment) {
  FText = Text;
  FAlignment = Alignment;
  setFont(FGrid->font());
  setGeometry(Rect);
  show();
  raise();
  update();
}

void TAmbGridTipsWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::ToolTipText));
  p.setFont(font());
  FGrid->DrawCellText(&p, rect().adjusted(1, 1, -1, -1), FText, true, false, FAlignment, FGrid->TopMargin,
                      FGrid->LeftMargin);
}

// ==== TPopupListBox ====

TPopupListBox::TPopupListBox(QWidget* Parent) : QListWidget(Parent) {
  setWindowFlags(Qt::Popup);
  setFrameShape(QFrame::Box);
  setObjectName(QStringLiteral("PopupListBox"));
  FLastKey.start();
}

void TPopupListBox::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  if (key == Qt::Key_Escape) {
    FSearchText.clear();
    emit Cancelled();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    emit Accepted(currentItem() ? currentItem()->text() : QString());
    return;
  }
  if (key == Qt::Key_Backspace) {
    FSearchText.clear();
    return;
  }
  const QString text = Event->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    if (FLastKey.elapsed() > 2000) FSearchText.clear();
    FLastKey.restart();
    if (FSearchText.size() < 32) FSearchText += text;
    for (int i = 0; i < count(); ++i)
      if (item(i)->text().startsWith(FSearchText, Qt::CaseInsensitive)) {
        setCurrentRow(i);
        break;
      }
    return;
  }
  QListWidget::keyPressEvent(Event);
}

void TPopupListBox::mouseReleaseEvent(QMouseEvent* Event) {
  QListWidget::mouseReleaseEvent(Event);
  if (QListWidgetItem* it = itemAt(Event->position().toPoint())) emit Accepted(it->text());
}

void TPopupListBox::hideEvent(QHideEvent* Event) {
  QListWidget::hideEvent(Event);
  emit Cancelled();
}

// ==== TAmbDBInplaceEdit ====

TAmbDBInplaceEdit::TAmbDBInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent)
    : QLineEdit(Parent), FGrid(Grid), FColumn(Column) {
  setObjectName(QStringLiteral("AmbDBInplaceEdit"));
  setFrame(false);
  FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  TField* f = Column ? Column->Field() : nullptr;
  if (Column && (Column->ButtonStyle == cbsEllipsis ||
                 (Column->ButtonStyle == cbsAuto && f && (f->DataType() == ftReference || f->DataType() == ftDataSet))))
    FEditStyle = esEllipsis;
  else if (Column && !Column->PickList.isEmpty() && !Column->ReadOnly())
    FEditStyle = esPickList;
  SetupButton();
  UpdateContents();
}

TAmbDBInplaceEdit::TAmbDBInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent, TEditStyle Style)
    : QLineEdit(Parent), FGrid(Grid), FColumn(Column), FEditStyle(Style) {
  setObjectName(QStringLiteral("AmbDBInplaceEdit"));
  setFrame(false);
  FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  SetupButton();
}

void TAmbDBInplaceEdit::SetupButton() {
  if (FEditStyle != esSimple) {
    FButton = new QToolButton(this);
    FButton->setObjectName(QStringLiteral("InplaceButton"));
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    if (FEditStyle == esEllipsis) FButton->setText(QStringLiteral("..."));
    else FButton->setArrowType(Qt::DownArrow);
    connect(FButton, &QToolButton::clicked, this, &TAmbDBInplaceEdit::ButtonClicked);
    setTextMargins(0, 0, FButtonWidth, 0);
  }
}

void TAmbDBInplaceEdit::UpdateContents() {
  if (!FColumn) return;
  TField* f = FColumn->Field();
  setReadOnly(FColumn->ReadOnly() || (f && !f->CanModify()));
  setFont(FGrid->font());
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ColorToQColor(FColumn->Color(), &FGrid->palette()));
  pal.setColor(QPalette::Text, ColorToQColor(FColumn->FontColor(), &FGrid->palette()));
  setPalette(pal);
  setAlignment(FColumn->Alignment() == taRightJustify ? Qt::AlignRight
               : FColumn->Alignment() == taCenter   ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
}

void TAmbDBInplaceEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  if (FButton) FButton->setGeometry(width() - FButtonWidth, 0, FButtonWidth, height());
}

void TAmbDBInplaceEdit::ButtonClicked() {
  if (FEditStyle == esEllipsis) {
    if (FGrid->OnEditButtonClick) FGrid->OnEditButtonClick(FGrid);
  } else if (FListVisible) {
    CloseUp(false);
  } else {
    DropDown();
  }
}

void TAmbDBInplaceEdit::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (FEditStyle == esEllipsis && enter && (Event->modifiers() & Qt::ControlModifier)) {
    if (FGrid->OnEditButtonClick) FGrid->OnEditButtonClick(FGrid);
    Event->accept();
    return;
  }
  if (FEditStyle == esPickList && (key == Qt::Key_Up || key == Qt::Key_Down) && (Event->modifiers() & Qt::AltModifier)) {
    if (FListVisible) CloseUp(true);
    else DropDown();
    Event->accept();
    return;
  }
  if (FListVisible && (enter || key == Qt::Key_Escape)) {
    CloseUp(enter);
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TAmbDBInplaceEdit::DropDown() {
  if (FEditStyle != esPickList || FListVisible || !FColumn) return;
  if (!FPickList) {
    FPickList = new TPopupListBox(this);
    connect(FPickList, &TPopupListBox::Accepted, this, [this](const QString&) { CloseUp(true); });
    connect(FPickList, &TPopupListBox::Cancelled, this, [this] {
      if (FListVisible) CloseUp(false);
    });
  }
  FPickList->clear();
  FPickList->addItems(FColumn->PickList);
  const int rows = std::max(1, std::min(int(FColumn->PickList.size()), FColumn->DropDownRows));
  const int rowHeight = std::max(1, FPickList->sizeHintForRow(0));
  int width = this->width();
  for (int i = 0; i < FPickList->count(); ++i)
    width = std::max(width, FPickList->fontMetrics().horizontalAdvance(FPickList->item(i)->text()) + 2 * FButtonWidth);
  const QSize size(width, rows * rowHeight + 2 * FPickList->frameWidth());
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen(); s && at.y() + size.height() > s->availableGeometry().bottom())
    at = mapToGlobal(QPoint(0, -size.height()));
  const QList<QListWidgetItem*> same = FPickList->findItems(text(), Qt::MatchExactly);
  FPickList->setCurrentItem(same.isEmpty() ? nullptr : same.front());
  FPickList->setGeometry(QRect(at, size));
  FListVisible = true;
  FPickList->show();
  FPickList->setFocus();
}

void TAmbDBInplaceEdit::CloseUp(bool Accept) {
  if (!FListVisible || !FPickList) return;
  FListVisible = false;
  const QString value = FPickList->currentItem() ? FPickList->currentItem()->text() : QString();
  FPickList->hide();
  setFocus();
  if (Accept && FPickList->currentItem()) {
    setText(value);
    const QModelIndex cur = FGrid->currentIndex();
    if (cur.isValid()) FGrid->model()->setData(cur, value, Qt::EditRole);
  }
}

// ==== TAmbDBGridInterface ====

TColumn* TAmbDBGridInterface::Column(int Index) { return FGrid->GridModel()->Column(Index); }

QWidget* TAmbDBGridInterface::GetGrid() { return FGrid; }
QObject* TAmbDBGridInterface::GetOwner() { return FGrid->Owner(); }
void TAmbDBGridInterface::GetName(QString& Name) { Name = FGrid->objectName(); }
QPaintDevice* TAmbDBGridInterface::GetCanvas() { return FGrid->viewport(); }
QFont TAmbDBGridInterface::GetTitleFont() { return FGrid->horizontalHeader()->font(); }
QFont TAmbDBGridInterface::GetFont() { return FGrid->font(); }
bool TAmbDBGridInterface::IsDefaultColumns() { return FGrid->Columns().IsDefault(); }
TDataSource* TAmbDBGridInterface::GetDataSource() { return FGrid->DataSource(); }
void TAmbDBGridInterface::SetDataSource(TDataSource* Value) { FGrid->SetDataSource(Value); }
bool TAmbDBGridInterface::GetAllowEdit() { return FGrid->Options() & dgEditing; }
void TAmbDBGridInterface::SetAllowEdit(bool Value) {
  FGrid->SetOptions(Value ? FGrid->Options() | dgEditing : FGrid->Options() & ~unsigned(dgEditing));
}
bool TAmbDBGridInterface::GetRowSelect() { return FGrid->Options() & dgRowSelect; }
void TAmbDBGridInterface::SetRowSelect(bool Value) {
  // Options set again re-lay the headers and repaint the whole grid: every activation of a list
  // asks for the stored cursor.
  if (bool(FGrid->Options() & dgRowSelect) == Value) return;
  FGrid->SetOptions(Value ? FGrid->Options() | dgRowSelect : FGrid->Options() & ~unsigned(dgRowSelect));
}
void TAmbDBGridInterface::GetSubType(QString& Value) { Value = FGrid->SubType(); }
void TAmbDBGridInterface::SetSubType(const QString& Value) { FGrid->SetSubType(Value); }
int TAmbDBGridInterface::GetSelectedIndex() { return FGrid->SelectedIndex(); }
void TAmbDBGridInterface::SetSelectedIndex(int Value) { FGrid->SetSelectedIndex(Value); }
TField* TAmbDBGridInterface::GetSelectedField() { return FGrid->SelectedField(); }
void TAmbDBGridInterface::SetSelectedField(TField* Value) { FGrid->SetSelectedField(Value); }
int TAmbDBGridInterface::GetFieldCount() {
  TDataSet* ds = FGrid->DataSet();
  return ds && ds->Active() ? ds->FieldCount() : 0;
}
TField* TAmbDBGridInterface::GetField(int Index) {
  TDataSet* ds = FGrid->DataSet();
  return ds && Index >= 0 && Index < ds->FieldCount() ? ds->Fields(Index) : nullptr;
}
int TAmbDBGridInterface::GetColumnCount() { return FGrid->Columns().Count(); }
TGridColumnItem* TAmbDBGridInterface::GetColumn(int Index) { return Column(Index); }
TField* TAmbDBGridInterface::GetColumnField(int Index) {
  TColumn* c = Column(Index);
  return c ? c->Field() : nullptr;
}
void TAmbDBGridInterface::GetColumnFieldName(int Index, QString& Name) {
  TColumn* c = Column(Index);
  Name = c ? c->FieldName() : QString();
}
void TAmbDBGridInterface::SetColumnFieldName(int Index, const QString& Name) {
  if (TColumn* c = Column(Index)) c->SetFieldName(Name);
}
void TAmbDBGridInterface::GetColumnCaption(int Index, QString& Caption) {
  TColumn* c = Column(Index);
  Caption = c ? c->Caption() : QString();
}
void TAmbDBGridInterface::SetColumnCaption(int Index, const QString& Caption) {
  if (TColumn* c = Column(Index)) c->SetCaption(Caption);
}
bool TAmbDBGridInterface::GetColumnVisible(int Index) {
  TColumn* c = Column(Index);
  return c && c->Visible();
}
void TAmbDBGridInterface::SetColumnVisible(int Index, bool Value) {
  if (TColumn* c = Column(Index)) c->SetVisible(Value);
}
TAlignment TAmbDBGridInterface::GetColumnAlignment(int Index) {
  return Column(Index) ? FGrid->GetCellAlignment({Index, -1}) : taLeftJustify;
}
void TAmbDBGridInterface::SetColumnAlignment(int Index, TAlignment Value) {
  if (TColumn* c = Column(Index)) c->SetAlignment(Value);
}
int TAmbDBGridInterface::GetColumnWidth(int Index) {
  TColumn* c = Column(Index);
  return c ? c->Width() : 0;
}
void TAmbDBGridInterface::SetColumnWidth(int Index, int Value) {
  if (TColumn* c = Column(Index)) c->SetWidth(Value);
}
int TAmbDBGridInterface::GetColumnDefaultWidth(int Index) {
  TColumn* c = Column(Index);
  return c ? c->DefaultWidth() : 0;
}
void TAmbDBGridInterface::SetColumnFontColor(int Index, TColor Value) {
  if (TColumn* c = Column(Index)) c->SetFontColor(Value);
}
TColor TAmbDBGridInterface::GetColumnFontColor(int Index) {
  TColumn* c = Column(Index);
  return c ? c->FontColor() : clWindowText;
}
void TAmbDBGridInterface::SetColumnColor(int Index, TColor Value) {
  if (TColumn* c = Column(Index)) c->SetColor(Value);
}
TColor TAmbDBGridInterface::GetColumnColor(int Index) {
  TColumn* c = Column(Index);
  return c ? c->Color() : clWindow;
}
int TAmbDBGridInterface::GetRowHeight() { return FGrid->DefaultRowHeight(); }
int TAmbDBGridInterface::GetSelectedCount() { return FGrid->SelectedRows().Count(); }
QByteArray TAmbDBGridInterface::GetSelectedBookmark(int Index) { return FGrid->SelectedRows().Items(Index); }
bool TAmbDBGridInterface::GetCurrentRowSelected() { return FGrid->SelectedRows().CurrentRowSelected(); }
void TAmbDBGridInterface::SetCurrentRowSelected(bool Value) { FGrid->SelectedRows().SetCurrentRowSelected(Value); }
void TAmbDBGridInterface::BeginPaintLock() { FGrid->BeginUpdate(); }
void TAmbDBGridInterface::EndPaintLock() { FGrid->EndUpdate(); }
void TAmbDBGridInterface::ClearSelection() { FGrid->SelectedRows().Clear(); }
void TAmbDBGridInterface::DeleteSelectedRecords() { FGrid->SelectedRows().Delete(); }
void TAmbDBGridInterface::BeginColumnsUpdate() { FGrid->Columns().BeginUpdate(); }
void TAmbDBGridInterface::EndColumnsUpdate() { FGrid->Columns().EndUpdate(); }
void TAmbDBGridInterface::ClearColumns() { FGrid->Columns().Clear(); }
TGridColumnItem* TAmbDBGridInterface::AddColumn() { return FGrid->Columns().Add(); }

bool SupportsAmbDBGrid(QObject* Component, IAmbDBGrid*& Intf) {
  auto* support = dynamic_cast<IAmbDBGridSupport*>(Component);
  Intf = support ? support->AmbDBGridInterface() : nullptr;
  return Intf != nullptr;
}
