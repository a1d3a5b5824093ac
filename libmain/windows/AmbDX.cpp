/*
 * Shows the rows of a flat data set as a tree: an item model, a header, a cell delegate, a tree
 * view and an adapter that answers the common grid interface. The model reads a key and a parent
 * key from the rows, links them into nodes, and rebuilds the nodes when those keys or the row
 * count change. The view keeps its current index in step with the data set's current row in both
 * directions, and carries expanded and selected nodes over a model reset by their key text.
 * FBuilding, FSyncing and FApplying keep the resulting notifications from running in circles. A
 * node has two numbers: Row is its place in the data set, Order its place in a depth-first walk,
 * and the view's int Node arguments mean Order.
 */
#include "AmbDX.h"

#include "AmbApplication.h"
#include "AmbError.h"
#include "AmbForm.h"
#include "AmbIniFile.h"
#include "AmbStyle.h"
#include "DMBmp.h"
#include "ModelCells.h"
#include "ShellSettings.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QClipboard>
#include <QtGui/QIcon>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>

// ==== TTreeListColumn ====

int TTreeListColumn::Index() const { return FModel->ColumnIndex(this); }

// The value is clamped to the list, so 9 among four columns means 3. A column that is no longer in
// the list has index -1 and is not moved.
void TTreeListColumn::SetIndex(int Value) {
  const int from = Index();
  Value = std::clamp(Value, 0, FModel->ColumnCount() - 1);
  if (from >= 0 && from != Value) FModel->MoveColumn(from, Value);
}

void TTreeListColumn::SetFieldName(const QString& Value) {
  FFieldName = Value;
  Changed(false);
}

// The field is looked up by name at each call and not stored, so no pointer outlives a closed data
// set. Callers must expect null while the data set is closed, the name is empty or the field is
// unknown.
TField* TTreeListColumn::Field() const {
  TDataSet* ds = FModel->DataSet();
  return ds && ds->Active() && !FFieldName.isEmpty() ? ds->FindField(FFieldName) : nullptr;
}

// An assigned caption wins, even an empty one, which is why a flag is tested and not the text.
// Without it the field's label is used, and the bare field name while there is no open data set to
// ask.
QString TTreeListColumn::Caption() const {
  if (FCaptionAssigned) return FCaption;
  if (TField* f = Field()) return f->DisplayLabel();
  return FFieldName;
}

void TTreeListColumn::SetCaption(const QString& Value) {
  FCaption = Value;
  FCaptionAssigned = true;
  Changed(false);
}

// An unchanged width returns early because Changed(true) makes the view go over its whole header
// again.
void TTreeListColumn::SetWidth(int Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  Changed(true);
}

void TTreeListColumn::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed(true);
}

void TTreeListColumn::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  FAlignmentAssigned = true;
  Changed(false);
}

void TTreeListColumn::SetFontColor(TColor Value) {
  FFontColor = Value;
  Changed(false);
}

void TTreeListColumn::SetColor(TColor Value) {
  FColor = Value;
  Changed(false);
}

void TTreeListColumn::SetSortGlyph(TTreeSortGlyph Value) {
  FSortGlyph = Value;
  Changed(false);
}

// Geometry is true for width and visibility, which the view must carry over to header sections;
// false means that a repaint of captions and cells is enough.
void TTreeListColumn::Changed(bool Geometry) { FModel->ColumnChanged(this, Geometry); }

// ==== TAmbDBTreeModel ====

TAmbDBTreeModel::TAmbDBTreeModel(QObject* Parent) : QAbstractItemModel(Parent), FLink(this) {}

// The link lets go of its source while the model's members still exist, so a notification sent
// during the detach finds them whole.
TAmbDBTreeModel::~TAmbDBTreeModel() { FLink.SetDataSource(nullptr); }

void TAmbDBTreeModel::SetDataSource(TDataSource* Source) {
  if (Source == FLink.DataSource()) return;
  FLink.SetDataSource(Source);
  Rebuild();
}

TTreeListColumn* TAmbDBTreeModel::Column(int Index) const {
  return Index >= 0 && Index < ColumnCount() ? FColumns[size_t(Index)].get() : nullptr;
}

int TAmbDBTreeModel::ColumnIndex(const TTreeListColumn* Column) const {
  for (int i = 0; i < ColumnCount(); ++i)
    if (FColumns[size_t(i)].get() == Column) return i;
  return -1;
}

// Calls nest, and the outermost one opens the model reset. While the counter is above zero
// ColumnChanged stays silent. A Begin without its End would leave the views waiting inside an open
// reset.
void TAmbDBTreeModel::BeginColumnsUpdate() {
  if (FColumnsUpdate++ == 0) beginResetModel();
}

// An End without a Begin is ignored. After two Begins the first End takes the counter from 2 to 1
// and returns; the second reaches 0 and closes the reset. The geometry signal follows the reset,
// because the header has sections for the new columns only then.
void TAmbDBTreeModel::EndColumnsUpdate() {
  if (FColumnsUpdate == 0 || --FColumnsUpdate > 0) return;
  endResetModel();
  emit ColumnGeometryChanged();
}

// The model owns the column. The list holds pointers, so the returned address survives later
// additions and moves, until the column is removed from the list.
TTreeListColumn* TAmbDBTreeModel::AddColumn() {
  BeginColumnsUpdate();
  FColumns.push_back(std::make_unique<TTreeListColumn>(this, FNextColumnId++));
  TTreeListColumn* c = FColumns.back().get();
  EndColumnsUpdate();
  return c;
}

void TAmbDBTreeModel::ClearColumns() {
  BeginColumnsUpdate();
  FColumns.clear();
  EndColumnsUpdate();
}

// To is the index the column has afterwards. Moving A from 0 to 2 in A, B, C, D first leaves B, C,
// D and then inserts at 2, giving B, C, A, D.
void TAmbDBTreeModel::MoveColumn(int From, int To) {
  if (From < 0 || From >= ColumnCount() || To < 0 || To >= ColumnCount() || From == To) return;
  BeginColumnsUpdate();
  auto item = std::move(FColumns[size_t(From)]);
  FColumns.erase(FColumns.begin() + From);
  FColumns.insert(FColumns.begin() + To, std::move(item));
  EndColumnsUpdate();
}

// During a bulk update nothing is sent, since the closing reset refreshes the views anyway. A
// column outside the list is ignored as well.
void TAmbDBTreeModel::ColumnChanged(const TTreeListColumn* Column, bool Geometry) {
  if (FColumnsUpdate > 0) return;
  const int col = ColumnIndex(Column);
  if (col < 0) return;
  emit headerDataChanged(Qt::Horizontal, col, col);
  if (Geometry) emit ColumnGeometryChanged();
  else if (!FOrder.empty()) {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }
}

TAmbDBTreeModel::TNode* TAmbDBTreeModel::NodeOfRow(int Row) const {
  return Row >= 0 && Row < int(FNodes.size()) ? FNodes[size_t(Row)].get() : nullptr;
}

// The internal pointer is a TNode only in indexes made by this model, so both tests must come
// before the cast. Null also stands for the invisible root, as index() and rowCount() read it.
TAmbDBTreeModel::TNode* TAmbDBTreeModel::NodeOf(const QModelIndex& Index) const {
  return Index.isValid() && Index.model() == this ? static_cast<TNode*>(Index.internalPointer()) : nullptr;
}

// The row of an index is the node's position among its siblings, not its data set row. It is found
// by a linear search, so the cost grows with the number of siblings. A null node gives an invalid
// index, which callers use as their check.
QModelIndex TAmbDBTreeModel::IndexOf(const TNode* Node, int Column) const {
  if (!Node || Column < 0 || Column >= ColumnCount()) return {};
  const std::vector<TNode*>& siblings = Node->Parent ? Node->Parent->Children : FRoots;
  const auto it = std::find(siblings.begin(), siblings.end(), Node);
  return createIndex(int(it - siblings.begin()), Column, const_cast<TNode*>(Node));
}

// Builds the nodes in passes: read the keys, resolve the parents, cut cycles, link the nodes,
// number them. FBuilding turns away a nested call, which would otherwise open a second reset
// inside the first and clear lists that are being filled.
void TAmbDBTreeModel::Rebuild() {
  if (FBuilding) return;
  FBuilding = true;
  // This must precede the clearing: the view answers the signal by saving which nodes are expanded
  // and selected, and it needs the old nodes for that.
  beginResetModel();
  FNodes.clear();
  FRoots.clear();
  FOrder.clear();
  FShape.clear();
  TDataSet* ds = DataSet();
  try {
    if (ds && ds->Active()) {
      // Rows still to be fetched are brought in before counting, since a parent may stand anywhere
      // in the data set, also behind its children.
      ds->FetchAll();
      const int n = ds->RowCount();
      TField* key = ds->FindField(KeyField);
      TField* parentField = ds->FindField(ParentField);
      FShape.reserve(size_t(n));
      QHash<QString, int> byKey;
      for (int row = 0; row < n; ++row) {
        // Field reads inside the scope give the values of this row, so the loop walks the rows
        // without calling SetCurrentRow.
        TActiveRowScope scope(*ds, row);
        const QString k = key && !key->IsNull() ? key->AsString() : QString();
        const QString p = parentField && !parentField->IsNull() ? parentField->AsString() : QString();
        // The key pairs are kept after the build; DataSetChanged compares them with the data set
        // to tell a changed tree from changed cell values.
        FShape.emplace_back(k, p);
        // With duplicate keys the first row gets the children. A row with an empty key cannot be a
        // parent.
        if (!k.isEmpty() && !byKey.contains(k)) byKey.insert(k, row);
      }
      std::vector<int> parentOf(size_t(n), -1);
      for (int row = 0; row < n; ++row) {
        const QString& p = FShape[size_t(row)].second;
        const int up = p.isEmpty() ? -1 : byKey.value(p, -1);
        // A row goes to the top level (-1) when its parent key is empty, matches no row, or leads
        // back to the row itself.
        parentOf[size_t(row)] = up == row ? -1 : up;
      }
      // A row on a parent cycle would never reach the top: it stands there itself.
      std::vector<char> state(size_t(n), 0);  // 0 not seen, 1 on the current walk, 2 settled
      std::vector<int> path;
      for (int row = 0; row < n; ++row) {
        path.clear();
        int cur = row;
        // Follows the parents until the top or a row seen before. With parents 0→1, 1→2 and 2→1
        // the walk from 0 collects 0, 1, 2 and meets 1 again, still in state 1. The part of the
        // path from 1 onward is the cycle, so rows 1 and 2 become top rows while 0 stays under 1.
        while (cur >= 0 && state[size_t(cur)] == 0) {
          state[size_t(cur)] = 1;
          path.push_back(cur);
          cur = parentOf[size_t(cur)];
        }
        if (cur >= 0 && state[size_t(cur)] == 1) {
          const auto from = std::find(path.begin(), path.end(), cur);
          for (auto it = from; it != path.end(); ++it) parentOf[size_t(*it)] = -1;
        }
        // Settled rows stop later walks, so a row is put on a path once and the whole check stays
        // linear in the number of rows.
        for (int r : path) state[size_t(r)] = 2;
      }
      FNodes.reserve(size_t(n));
      // The nodes are all created before they are linked, because a child's row may come before
      // its parent's. Linking in row order keeps siblings in data set order.
      for (int row = 0; row < n; ++row) {
        FNodes.push_back(std::make_unique<TNode>());
        FNodes.back()->Row = row;
      }
      for (int row = 0; row < n; ++row) {
        TNode* node = FNodes[size_t(row)].get();
        const int up = parentOf[size_t(row)];
        if (up < 0) {
          FRoots.push_back(node);
        } else {
          node->Parent = FNodes[size_t(up)].get();
          node->Parent->Children.push_back(node);
        }
      }
      FOrder.reserve(size_t(n));
      // An explicit stack replaces recursion, so a deep tree does not use up the call stack. Nodes
      // go on in reverse so that the first one comes off first: roots A (with children B, C) and D
      // are numbered A 0, B 1, C 2, D 3.
      std::vector<TNode*> stack(FRoots.rbegin(), FRoots.rend());
      while (!stack.empty()) {
        TNode* node = stack.back();
        stack.pop_back();
        node->Order = int(FOrder.size());
        FOrder.push_back(node);
        stack.insert(stack.end(), node->Children.rbegin(), node->Children.rend());
      }
    }
  } catch (...) {
    // The reset is closed on failure too, or the views would stay in the middle of it. The
    // exception goes to the application's handler and does not reach the caller.
    endResetModel();
    FBuilding = false;
    TAmbApplication::HandleException(std::current_exception());
    return;
  }
  endResetModel();
  FBuilding = false;
  // Sent after FBuilding is cleared and the reset is closed, so listeners work with the finished
  // nodes. -1 says that there is no current row.
  emit CurrentRowChanged(ds && ds->Active() ? ds->CurrentRow() : -1);
}

// Rebuilds only when the tree's shape has changed. An edit in some other field keeps the nodes,
// and with them the indexes, expansion and selection the view holds.
void TAmbDBTreeModel::DataSetChanged() {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) {
    if (!FNodes.empty()) Rebuild();
    return;
  }
  // Unfetched rows count as a difference, because Rebuild fetches them. The row counts are
  // compared first, since FShape is indexed by data set row in the loop below.
  bool same = ds->RowCount() == int(FNodes.size()) && !ds->CanFetchMore();
  if (same) {
    TField* key = ds->FindField(KeyField);
    TField* parentField = ds->FindField(ParentField);
    for (int row = 0; same && row < ds->RowCount(); ++row) {
      TActiveRowScope scope(*ds, row);
      const QString k = key && !key->IsNull() ? key->AsString() : QString();
      const QString p = parentField && !parentField->IsNull() ? parentField->AsString() : QString();
      same = FShape[size_t(row)] == std::make_pair(k, p);
    }
  }
  if (!same) {
    Rebuild();
    return;
  }
  // The rows stand as they were: views repaint them, as a layout change tells, announced first.
  if (!FOrder.empty() && ColumnCount() > 0) {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }
  emit CurrentRowChanged(ds->CurrentRow());
}

// A move of the current row needs no comparison of keys; a different row count shows that rows
// came or went and forces a rebuild.
void TAmbDBTreeModel::Scrolled() {
  TDataSet* ds = DataSet();
  if (ds && ds->Active() && ds->RowCount() != int(FNodes.size())) {
    Rebuild();
    return;
  }
  emit CurrentRowChanged(ds && ds->Active() ? ds->CurrentRow() : -1);
}

// Repaints the whole current row, whichever field changed, since other columns and the picture may
// depend on it. Keys are not compared here: a changed parent moves the node at the next
// DataSetChanged or rebuild.
void TAmbDBTreeModel::RecordChanged(TField*) {
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return;
  if (ds->RowCount() != int(FNodes.size())) {
    Rebuild();
    return;
  }
  if (TNode* node = NodeOfRow(ds->CurrentRow()); node && ColumnCount() > 0)
    emit dataChanged(IndexOf(node, 0), IndexOf(node, ColumnCount() - 1));
}

// The data set may have fewer rows than at the last rebuild, hence the check of Row. A read that
// throws gives empty text, so that painting goes on.
QString TAmbDBTreeModel::CellText(const TNode* Node, int Column) const {
  const TTreeListColumn* c = this->Column(Column);
  TField* f = c ? c->Field() : nullptr;
  TDataSet* ds = DataSet();
  if (!f || !Node || !ds || Node->Row >= ds->RowCount()) return {};
  try {
    TActiveRowScope scope(*ds, Node->Row);
    return f->DisplayText();
  } catch (const std::exception&) {
    return {};
  }
}

QModelIndex TAmbDBTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (Column < 0 || Column >= ColumnCount() || Row < 0) return {};
  const TNode* parent = NodeOf(Parent);
  const std::vector<TNode*>& list = parent ? parent->Children : FRoots;
  if (Row >= int(list.size())) return {};
  return createIndex(Row, Column, list[size_t(Row)]);
}

// A parent index is given in column 0, the Qt convention for trees, and rowCount() matches it by
// reporting no children under other columns.
QModelIndex TAmbDBTreeModel::parent(const QModelIndex& Child) const {
  const TNode* node = NodeOf(Child);
  return node && node->Parent ? IndexOf(node->Parent, 0) : QModelIndex();
}

// With no columns the tree reports no rows either, as index() could not make an index for them.
int TAmbDBTreeModel::rowCount(const QModelIndex& Parent) const {
  if (Parent.isValid() && Parent.column() != 0) return 0;
  const TNode* node = NodeOf(Parent);
  if (ColumnCount() == 0) return 0;
  return int(node ? node->Children.size() : FRoots.size());
}

int TAmbDBTreeModel::columnCount(const QModelIndex&) const { return ColumnCount(); }

bool TAmbDBTreeModel::hasChildren(const QModelIndex& Parent) const { return rowCount(Parent) > 0; }

QVariant TAmbDBTreeModel::data(const QModelIndex& Index, int Role) const {
  const TNode* node = NodeOf(Index);
  const TTreeListColumn* c = Column(Index.column());
  if (!node || !c) return {};
  // The handler is asked first, for whichever role is wanted. When it returns true its value
  // replaces the model's own; otherwise the switch below answers.
  if (OnCellData) {
    QVariant v;
    if (OnCellData(node->Row, Index.column(), Role, v)) return v;
  }
  switch (Role) {
    case Qt::DisplayRole: return CellText(node, Index.column());
    case Qt::EditRole: {
      TField* f = c->Field();
      if (!f) return QString();
      // A column's field is non-null only with an open data set, so DataSet() needs no test of its
      // own here. The scope is needed because the edited node need not be the current row.
      TActiveRowScope scope(*DataSet(), node->Row);
      return f->Text();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToQtAlignment(c->Alignment()));
    case Qt::DecorationRole: {
      // The picture belongs to the first column. A null or negative image number means that the
      // node has none.
      if (Index.column() != 0 || !Images || ImageField.isEmpty()) return {};
      TField* f = DataSet()->FindField(ImageField);
      if (!f) return {};
      TActiveRowScope scope(*DataSet(), node->Row);
      if (f->IsNull() || f->AsInteger() < 0) return {};
      return Images->Icon(f->AsInteger());
    }
    case Qt::ForegroundRole:
      return ColumnBrush(c->FontColor(), clWindowText);
    case Qt::BackgroundRole: return ColumnBrush(c->Color(), clWindow);
    default: return {};
  }
}

bool TAmbDBTreeModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  const TNode* node = NodeOf(Index);
  const TTreeListColumn* c = Column(Index.column());
  TField* f = c ? c->Field() : nullptr;
  if (Role != Qt::EditRole || !node || !f) return false;
  return SetCellText(DataSet(), node->Row, FLink, f, Value.toString());
}

// UserRole carries the column's sort glyph as an int; TTreeListHeader reads it back under the same
// role when it paints.
QVariant TAmbDBTreeModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  const TTreeListColumn* c = Orientation == Qt::Horizontal ? Column(Section) : nullptr;
  if (!c) return {};
  if (Role == Qt::DisplayRole) return c->Caption();
  if (Role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  if (Role == Qt::UserRole) return int(c->SortGlyph());
  return {};
}

// Editing needs AllowEdit, a field that can be modified and a link that is not read-only. With the
// data set closed the column has no field, so its cells can be selected but not edited.
Qt::ItemFlags TAmbDBTreeModel::flags(const QModelIndex& Index) const {
  if (!NodeOf(Index)) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TTreeListColumn* c = Column(Index.column());
  TField* f = c ? c->Field() : nullptr;
  if (AllowEdit && f && f->CanModify() && !FLink.ReadOnly) result |= Qt::ItemIsEditable;
  return result;
}

// ==== header and delegate ====

// The tree's header: captions and the columns' sort glyphs.
class TTreeListHeader : public QHeaderView {
public:
  explicit TTreeListHeader(QWidget* Parent) : QHeaderView(Qt::Horizontal, Parent) {}

protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int Logical) const override {
    // The painter's state is saved around the base painting so that pens, fonts or clips set there
    // do not carry over to the glyph.
    Painter->save();
    QHeaderView::paintSection(Painter, Rect, Logical);
    Painter->restore();
    const int glyph = model() ? model()->headerData(Logical, Qt::Horizontal, Qt::UserRole).toInt() : 0;
    if (glyph == tsNone) return;
    // The triangle shrinks in low headers. At height 20 side is 8 and the centre lies 10 pixels
    // left of the right edge; the up glyph then has its base 2 pixels below the centre line, 4 to
    // either side, and its tip 3 pixels above.
    const int side = std::min(8, Rect.height() / 2);
    const QPoint c(Rect.right() - side - 2, Rect.center().y());
    const QPoint up[3] = {{c.x() - side / 2, c.y() + side / 4}, {c.x() + side / 2, c.y() + side / 4}, {c.x(), c.y() - side / 4 - 1}};
    const QPoint down[3] = {{c.x() - side / 2, c.y() - side / 4}, {c.x() + side / 2, c.y() - side / 4}, {c.x(), c.y() + side / 4 + 1}};
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(palette().color(QPalette::ButtonText));
    Painter->drawPolygon(glyph == tsUp ? up : down, 3);
    Painter->restore();
  }
};

// Paints the tree's cells: column colours, selected nodes, the focused cell or row, grid lines.
class TTreeListDelegate : public QStyledItemDelegate {
public:
  explicit TTreeListDelegate(TAmbdxDBTreeList* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}
  // Draws the whole cell itself without calling the base class, so whatever a cell should show
  // must be handled here.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TTreeListColumn* c = FTree->FModel->Column(Index.column());
    if (!c) return;
    const QPalette& pal = FTree->palette();
    const bool selected = FTree->selectionModel()->isSelected(Index);
    const bool current = FTree->PaintCurrent(Index);
    const bool focused = FTree->hasFocus();
    QColor background = ColorToQColor(c->Color(), &pal);
    QColor foreground = ColorToQColor(c->FontColor(), &pal);
    // A selected cell stays highlighted without the focus, in the inactive colours; the current
    // cell is highlighted only while the tree has the focus. Other cells take the model's
    // foreground brush, through which a cell handler can change the text colour.
    if (selected || (current && focused)) {
      background = pal.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
      foreground = pal.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
    } else if (const QVariant brush = Index.data(Qt::ForegroundRole); brush.canConvert<QBrush>()) {
      foreground = brush.value<QBrush>().color();
    }
    const QVariant font = Index.data(Qt::FontRole);
    Painter->save();
    Painter->fillRect(Option.rect, background);
    Painter->setPen(foreground);
    Painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : FTree->font());
    QRect text = Option.rect.adjusted(2, 0, -2, 0);
    // The node's picture stands before its text.
    if (const QVariant icon = Index.data(Qt::DecorationRole); icon.canConvert<QIcon>() && !icon.value<QIcon>().isNull()) {
      // The picture is at most 16 pixels and is centred vertically: 2 pixels from the top in a row
      // of 20. QRect::right() is the last pixel inside, so a picture from 2 to 17 lets the text
      // begin at 20.
      const int side = std::min(16, Option.rect.height());
      const QRect place(text.left(), Option.rect.top() + (Option.rect.height() - side) / 2, side, side);
      icon.value<QIcon>().paint(Painter, place, Qt::AlignCenter, selected || (current && focused) ? QIcon::Selected : QIcon::Normal);
      text.setLeft(place.right() + 3);
    }
    Painter->drawText(text, int(ToQtAlignment(c->Alignment())) | Qt::TextSingleLine, Index.data().toString());
    // Lines run along the right and bottom edges alone, so neighbouring cells do not draw a double
    // line.
    if (FTree->ShowGrid()) {
      Painter->setPen(pal.color(QPalette::Mid));
      Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
      Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
    }
    // With row select the highlight covers the row and no single cell is marked, so the frame is
    // left out.
    if (current && focused && !FTree->RowSelect()) {
      QStyleOptionFocusRect fr;
      fr.initFrom(FTree);
      fr.rect = Option.rect.adjusted(0, 0, -1, -1);
      fr.backgroundColor = background;
      FTree->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, Painter, FTree);
    }
    Painter->restore();
  }
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(Parent);
    e->setFrame(false);
    return e;
  }

private:
  TAmbdxDBTreeList* FTree;
};

// ==== TAmbdxDBTreeList ====

TAmbdxDBTreeList::TAmbdxDBTreeList(QWidget* Parent)
    : QTreeView(Parent), FModel(new TAmbDBTreeModel(this)), FInterface(std::make_unique<TAmbdxDBTreeListInterface>(this)) {
  FModel->KeyField = QStringLiteral("Code");
  FModel->ParentField = QStringLiteral("Parent");
  setHeader(new TTreeListHeader(this));
  setModel(FModel);
  setItemDelegate(new TTreeListDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  // The view measures one row and uses its height for the others, which keeps large trees fast but
  // requires rows of equal height.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(false);
  setExpandsOnDoubleClick(false);
  header()->setSectionsMovable(true);
  header()->setStretchLastSection(false);
  // Without this the style's minimum would widen narrow columns beyond their stored width.
  header()->setMinimumSectionSize(0);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FFontLink.OnChange = [this](TAmbFont*) { ApplyStyleFont(); };
  // These connections come after setModel, because Qt calls slots in the order of connection: when
  // modelReset arrives, the view has already dropped its old state, and RestoreViewState then puts
  // the saved one back.
  connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { SaveViewState(); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { RestoreViewState(); });
  connect(FModel, &TAmbDBTreeModel::CurrentRowChanged, this, [this](int) { SyncCurrentFromDataSet(); });
  connect(FModel, &TAmbDBTreeModel::ColumnGeometryChanged, this, [this] { ApplyColumnGeometry(); });
  connect(header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // Stores a width the user has dragged. Sizes set by ApplyColumnGeometry and stretched sizes
    // are not the user's choice, and hiding a section reports size 0, which must not overwrite the
    // stored width.
    if (FApplying || FAutoWidth || size <= 0) return;
    if (TTreeListColumn* c = FModel->Column(logical)) {
      FApplying = true;
      c->SetWidth(size);
      FApplying = false;
    }
  });
  connect(header(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    if (FApplying) return;
    // The header's own order is put back: the column list is the one order there is.
    FApplying = true;
    // Moving the section back would send sectionMoved again, so the header's signals are blocked.
    // After a drag from 0 to 2 the section returns to 0 and MoveColumn(0, 2) makes the same move
    // in the column list. Since visual and logical order stay equal, the visual positions can
    // serve as column indexes.
    header()->blockSignals(true);
    header()->moveSection(to, from);
    header()->blockSignals(false);
    FApplying = false;
    FModel->MoveColumn(from, to);
  });
  ApplyColumnGeometry();
}

// The model is a child object and goes only with the QObject base. Detaching the source here lets
// the last reset run its handlers while this view's members still exist.
TAmbdxDBTreeList::~TAmbdxDBTreeList() { FModel->SetDataSource(nullptr); }

void TAmbdxDBTreeList::SetDataSource(TDataSource* Source) {
  FSavedExpanded.clear();
  FSavedSelected.clear();
  FModel->SetDataSource(Source);
}

void TAmbdxDBTreeList::SetKeyField(const QString& Value) {
  if (FModel->KeyField == Value) return;
  FModel->KeyField = Value;
  FModel->Rebuild();
}

void TAmbdxDBTreeList::SetParentField(const QString& Value) {
  if (FModel->ParentField == Value) return;
  FModel->ParentField = Value;
  FModel->Rebuild();
}

void TAmbdxDBTreeList::SetImageField(const QString& Value, TAmbImageList* Images) {
  FModel->ImageField = Value;
  FModel->Images = Images;
  viewport()->update();
}

// Gives the nearest form above the tree, or the direct parent when no form is found, which may be
// null.
QObject* TAmbdxDBTreeList::Owner() const {
  for (QObject* p = parent(); p; p = p->parent())
    if (qobject_cast<TAmbForm*>(p)) return p;
  return parent();
}

TTreeListColumn* TAmbdxDBTreeList::FindColumnByFieldName(const QString& Name) const {
  for (int i = 0; i < FModel->ColumnCount(); ++i)
    if (FModel->Column(i)->FieldName().compare(Name, Qt::CaseInsensitive) == 0) return FModel->Column(i);
  return nullptr;
}

// Without a current cell the first visible column counts as focused, then column 0 if the columns
// are all hidden, and -1 if there are none.
int TAmbdxDBTreeList::FocusedColumn() const {
  const QModelIndex cur = currentIndex();
  if (cur.isValid()) return cur.column();
  for (int i = 0; i < FModel->ColumnCount(); ++i)
    if (FModel->Column(i)->Visible()) return i;
  return FModel->ColumnCount() > 0 ? 0 : -1;
}

void TAmbdxDBTreeList::SetFocusedColumn(int Index) {
  if (Index < 0 || Index >= FModel->ColumnCount()) return;
  const QModelIndex cur = currentIndex();
  TDataSet* ds = DataSet();
  const auto* node = cur.isValid() ? FModel->NodeOf(cur)
                                   : FModel->NodeOfRow(ds && ds->Active() ? ds->CurrentRow() : -1);
  // FSyncing keeps currentChanged from moving the data set's row, and NoUpdate leaves the
  // selection alone. The column is remembered below even when no node was found, so the next sync
  // from the data set uses it.
  FSyncing = true;
  if (node) selectionModel()->setCurrentIndex(FModel->IndexOf(node, Index), QItemSelectionModel::NoUpdate);
  FSyncing = false;
  FSavedColumn = Index;
  emit FocusedColumnChanged(Index);
  viewport()->update();
}

// ---- nodes ----

int TAmbdxDBTreeList::FocusedNode() const {
  const auto* node = FModel->NodeOf(currentIndex());
  // Before the view has a current index, the node of the data set's current row answers instead.
  if (!node) {
    TDataSet* ds = FModel->DataSet();
    node = FModel->NodeOfRow(ds && ds->Active() ? ds->CurrentRow() : -1);
  }
  return node ? node->Order : -1;
}

bool TAmbdxDBTreeList::NodeHasChildren(int Node) const {
  const auto* n = FModel->NodeAt(Node);
  return n && !n->Children.empty();
}

bool TAmbdxDBTreeList::NodeExpanded(int Node) const { return isExpanded(FModel->IndexOf(FModel->NodeAt(Node))); }

void TAmbdxDBTreeList::ExpandNode(int Node) { expand(FModel->IndexOf(FModel->NodeAt(Node))); }

void TAmbdxDBTreeList::CollapseNode(int Node) { collapse(FModel->IndexOf(FModel->NodeAt(Node))); }

void TAmbdxDBTreeList::FullExpand() { expandAll(); }

// The sync afterwards opens the parents of the data set's current row again, so the branch with
// the cursor does not stay closed.
void TAmbdxDBTreeList::FullCollapse() {
  collapseAll();
  SyncCurrentFromDataSet();
}

// Counts the steps up to the root: 0 for a top node, 1 for its child, and -1 when there is no such
// node.
int TAmbdxDBTreeList::NodeLevel(int Node) const {
  int level = -1;
  for (const auto* n = FModel->NodeAt(Node); n; n = n->Parent) ++level;
  return level;
}

QString TAmbdxDBTreeList::NodeText(int Node, int Column) const { return FModel->CellText(FModel->NodeAt(Node), Column); }

// ---- selected nodes ----

std::vector<int> TAmbdxDBTreeList::SelectedNodes() const {
  std::vector<int> nodes;
  if (!selectionModel()) return nodes;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    if (const auto* n = FModel->NodeOf(i)) nodes.push_back(n->Order);
  // The selection model gives rows in the order of its ranges, so they are sorted into tree order,
  // top to bottom. SelectedBookmark, SelectedNode and NodesText rely on that order.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

int TAmbdxDBTreeList::SelectedNodeCount() const { return selectionModel() ? int(selectionModel()->selectedRows().size()) : 0; }

// Index counts among the selected nodes from the top. The list is built and sorted anew at each
// call, so a loop over a large selection is costly, and a change of selection shifts the indexes.
TBookmark TAmbdxDBTreeList::SelectedBookmark(int Index) const {
  const std::vector<int> nodes = SelectedNodes();
  TDataSet* ds = FModel->DataSet();
  if (Index < 0 || Index >= int(nodes.size()) || !ds || !ds->Active()) return {};
  return ds->RowBookmark(FModel->NodeAt(nodes[size_t(Index)])->Row);
}

int TAmbdxDBTreeList::SelectedNode(int Index) {
  const std::vector<int> nodes = SelectedNodes();
  return Index >= 0 && Index < int(nodes.size()) ? nodes[size_t(Index)] : -1;
}

bool TAmbdxDBTreeList::NodeSelected(int Node) const {
  const QModelIndex i = FModel->IndexOf(FModel->NodeAt(Node));
  return i.isValid() && selectionModel()->isSelected(i);
}

void TAmbdxDBTreeList::SelectNode(int Node, bool Value) {
  const QModelIndex i = FModel->IndexOf(FModel->NodeAt(Node));
  if (!i.isValid()) return;
  selectionModel()->select(i, (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void TAmbdxDBTreeList::SelectAll() {
  QItemSelection all;
  // Goes by node number and not by what is on screen, so nodes under closed parents are included.
  // The selection is applied in one step, which spares the listeners a signal per node; the Rows
  // flag extends column 0 to whole rows.
  for (int n = 0; n < Count(); ++n) {
    const QModelIndex i = FModel->IndexOf(FModel->NodeAt(n));
    all.select(i, i);
  }
  selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TAmbdxDBTreeList::ClearNodeSelection() { selectionModel()->clearSelection(); }

void TAmbdxDBTreeList::InvertSelection() {
  QItemSelection others;
  for (int n = 0; n < Count(); ++n) {
    const QModelIndex i = FModel->IndexOf(FModel->NodeAt(n));
    // The old selection is read to the end before it is replaced below; toggling nodes inside the
    // loop would send a signal for each change.
    if (!selectionModel()->isSelected(i)) others.select(i, i);
  }
  selectionModel()->select(others, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- the cursor ----

void TAmbdxDBTreeList::SyncCurrentFromDataSet() {
  TDataSet* ds = FModel->DataSet();
  // During a sync already under way, in either direction, the call returns, since the cursor is
  // just being set.
  if (FSyncing || !ds || !ds->Active()) return;
  const auto* node = FModel->NodeOfRow(ds->CurrentRow());
  if (!node) return;
  const QModelIndex cur = currentIndex();
  // The cursor keeps its column. After a reset there is no current index, so the remembered column
  // is used, clamped because there may be fewer columns now: column 5 becomes 2 when three are
  // left.
  const int col = cur.isValid() ? cur.column() : std::clamp(FSavedColumn, 0, std::max(0, FModel->ColumnCount() - 1));
  const QModelIndex idx = FModel->IndexOf(node, col);
  if (!idx.isValid()) return;
  FSyncing = true;
  // The node the cursor stands on is shown: its parents open.
  for (const auto* p = node->Parent; p; p = p->Parent)
    if (!isExpanded(FModel->IndexOf(p))) expand(FModel->IndexOf(p));
  if (idx != cur) selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
  // Under a paint lock the scrolling is put off; EndPaintLock runs this sync again.
  if (FPaintLock == 0) scrollTo(idx);
  FSyncing = false;
  viewport()->update();
}

// The opposite direction to SyncCurrentFromDataSet: a cursor moved by mouse or keyboard moves the
// data set. Moves made by the sync itself have FSyncing set and skip that part.
void TAmbdxDBTreeList::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
  QTreeView::currentChanged(Current, Previous);
  if (!Current.isValid()) return;
  FSavedColumn = Current.column();
  if (!FSyncing) {
    TDataSet* ds = FModel->DataSet();
    const auto* node = FModel->NodeOf(Current);
    if (ds && ds->Active() && node && node->Row != ds->CurrentRow()) {
      FSyncing = true;
      try {
        ds->SetCurrentRow(node->Row);
      } catch (...) {
        // The data set may refuse the move by throwing. The flag is cleared first, because the
        // sync would return at once otherwise; then the cursor goes back to the data set's row,
        // before the error is handled.
        FSyncing = false;
        SyncCurrentFromDataSet();
        TAmbApplication::HandleException(std::current_exception());
        return;
      }
      FSyncing = false;
    }
  }
  if (Current.column() != Previous.column()) emit FocusedColumnChanged(Current.column());
  viewport()->update();
}

// Moves the data set first and lets the cursor follow, so a refused move leaves both where they
// were. Unlike in currentChanged, the exception goes to the caller.
void TAmbdxDBTreeList::FocusNode(int Node) {
  const auto* node = FModel->NodeAt(Node);
  TDataSet* ds = FModel->DataSet();
  if (!node || !ds || !ds->Active()) return;
  ds->SetCurrentRow(node->Row);
  SyncCurrentFromDataSet();
}

// Gives Null for an unknown node or key field. The row is read through a scope, so the node need
// not be the current one.
Variant TAmbdxDBTreeList::NodeKeyValue(int Node) {
  const auto* node = FModel->NodeAt(Node);
  TDataSet* ds = FModel->DataSet();
  TField* key = ds ? ds->FindField(KeyField()) : nullptr;
  if (!node || !key) return Variant::Null();
  TActiveRowScope scope(*ds, node->Row);
  return key->Value();
}

TField* TAmbdxDBTreeList::ColumnField(int Index) {
  TTreeListColumn* c = FModel->Column(Index);
  return c ? c->Field() : nullptr;
}

QString TAmbdxDBTreeList::ColumnCaption(int Index) {
  TTreeListColumn* c = FModel->Column(Index);
  return c ? c->Caption() : QString();
}

// Row and parent are compared instead of whole indexes, because with row select the cells of the
// current row count as current in every column.
bool TAmbdxDBTreeList::PaintCurrent(const QModelIndex& Index) const {
  const QModelIndex cur = currentIndex();
  return cur.isValid() && cur.row() == Index.row() && cur.parent() == Index.parent() &&
         (FRowSelect || cur.column() == Index.column());
}

// ---- rebuilds ----

void TAmbdxDBTreeList::SaveViewState() {
  // An empty model has nothing to save, and the sets from an earlier reset are kept for the next
  // restore.
  if (FModel->NodeCount() == 0 || !FModel->DataSet()) return;
  // The model still holds the old nodes: their keys stand for them over the rebuild.
  FSavedExpanded.clear();
  FSavedSelected.clear();
  for (int n = 0; n < FModel->NodeCount(); ++n) {
    const QModelIndex i = FModel->IndexOf(FModel->NodeAt(n));
    const QString key = NodeKeyValue(n).ToString();
    if (isExpanded(i)) FSavedExpanded.insert(key);
    if (selectionModel() && selectionModel()->isSelected(i)) FSavedSelected.insert(key);
  }
}

void TAmbdxDBTreeList::RestoreViewState() {
  // Column changes arrive as resets too, so hiding and widths are applied to the header before the
  // nodes are restored.
  ApplyColumnGeometry();
  if (!FSavedExpanded.isEmpty() || !FSavedSelected.isEmpty()) {
    QItemSelection selection;
    for (int n = 0; n < FModel->NodeCount(); ++n) {
      const QString key = NodeKeyValue(n).ToString();
      const QModelIndex i = FModel->IndexOf(FModel->NodeAt(n));
      // Saved keys without a node are passed over, and nodes that share a key text are all
      // restored. The selection is gathered and applied once after the loop.
      if (FSavedExpanded.contains(key)) setExpanded(i, true);
      if (FSavedSelected.contains(key)) selection.select(i, i);
    }
    if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  SyncCurrentFromDataSet();
}

// Carries the column list over to the header. FApplying tells the sectionResized handler that
// these sizes come from the list and are not to be written back. Stretching leaves the stored
// widths untouched, so they return when automatic width is switched off.
void TAmbdxDBTreeList::ApplyColumnGeometry() {
  FApplying = true;
  for (int i = 0; i < FModel->ColumnCount(); ++i) {
    TTreeListColumn* c = FModel->Column(i);
    setColumnHidden(i, !c->Visible());
    if (FAutoWidth) {
      header()->setSectionResizeMode(i, QHeaderView::Stretch);
    } else {
      header()->setSectionResizeMode(i, QHeaderView::Interactive);
      if (header()->sectionSize(i) != c->Width()) header()->resizeSection(i, c->Width());
    }
  }
  FApplying = false;
}

// ---- options ----

void TAmbdxDBTreeList::SetAutoWidth(bool Value) {
  if (FAutoWidth == Value) return;
  FAutoWidth = Value;
  ApplyColumnGeometry();
}

void TAmbdxDBTreeList::SetRowSelect(bool Value) {
  FRowSelect = Value;
  viewport()->update();
}

void TAmbdxDBTreeList::SetShowGrid(bool Value) {
  FShowGrid = Value;
  viewport()->update();
}

void TAmbdxDBTreeList::SetShowTreeLines(bool Value) {
  FShowTreeLines = Value;
  viewport()->update();
}

void TAmbdxDBTreeList::SetInplaceEditing(bool Value) {
  FModel->AllowEdit = Value;
  viewport()->update();
}

void TAmbdxDBTreeList::SetUserStyle(bool Value) {
  if (FUserStyle == Value) return;
  FUserStyle = Value;
  // While linked to the shared grid font the tree follows its changes through FFontLink.OnChange;
  // null ends the link.
  FFontLink.SetFont(Value ? &CommonStyle->GridFont : nullptr);
  ApplyStyleFont();
}

void TAmbdxDBTreeList::SetSubType(const QString& Value) {
  if (FSubType.compare(Value, Qt::CaseInsensitive) != 0) FSubType = Value;
}

void TAmbdxDBTreeList::ApplyStyleFont() {
  if (!FUserStyle || !FFontLink.Font()) return;
  const QFont f = FontToQFont(FFontLink.Font()->Font());
  setFont(f);
  header()->setFont(f);
}

void TAmbdxDBTreeList::changeEvent(QEvent* Event) {
  QTreeView::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) viewport()->update();
}

// ---- painting ----

void TAmbdxDBTreeList::BeginPaintLock() {
  // Locks nest, and the first one alone switches updates off. Each Begin needs its End, or the
  // tree stays frozen.
  if (FPaintLock++ == 0) viewport()->setUpdatesEnabled(false);
}

void TAmbdxDBTreeList::EndPaintLock() {
  // A surplus End is ignored. The last one runs the sync again, since scrolling to the cursor was
  // put off during the lock.
  if (FPaintLock == 0 || --FPaintLock > 0) return;
  viewport()->setUpdatesEnabled(true);
  SyncCurrentFromDataSet();
  viewport()->update();
}

void TAmbdxDBTreeList::paintEvent(QPaintEvent* Event) {
  if (FPaintLock > 0) return;
  QTreeView::paintEvent(Event);
}

void TAmbdxDBTreeList::drawBranches(QPainter* Painter, const QRect& Rect, const QModelIndex& Index) const {
  QTreeView::drawBranches(Painter, Rect, Index);
  if (!FShowTreeLines) return;
  const auto* node = FModel->NodeOf(Index);
  if (!node) return;
  const int step = indentation();
  const bool decorated = rootIsDecorated();
  // Lines between a node and its parent, and down past nodes that have later siblings.
  const auto hasLaterSibling = [this](const TAmbDBTreeModel::TNode* n) {
    const std::vector<TAmbDBTreeModel::TNode*>& list = n->Parent ? n->Parent->Children : FModel->Roots();
    return !list.empty() && list.back() != n;
  };
  Painter->save();
  QPen pen(palette().color(QPalette::Mid));
  pen.setStyle(Qt::DotLine);
  Painter->setPen(pen);
  int level = 0;
  for (const auto* p = node->Parent; p; p = p->Parent) ++level;
  const int cy = Rect.center().y();
  // Finds the middle of the node's own indentation step. With a step of 20 and a right edge of 39
  // the step covers 20 to 39 and x is 30.
  int x = Rect.right() - step / 2 + 1;
  // Top nodes get lines only when the root is decorated, as they have no indentation of their own
  // otherwise. The first root has nothing above it, so its upright line starts at the centre.
  if (decorated || node->Parent) {
    const bool expander = !node->Children.empty();
    Painter->drawLine(x, cy, x + step / 2 - 2, cy);
    const bool first = !node->Parent && FModel->Roots().front() == node;
    Painter->drawLine(x, first ? cy : Rect.top(), x, expander ? cy : cy);
    if (hasLaterSibling(node)) Painter->drawLine(x, cy, x, Rect.bottom());
  }
  // Goes one step left per ancestor and draws a through line where that ancestor has a later
  // sibling further down. A node two levels deep with step 20 checks its parent at x - 20 and its
  // grandparent at x - 40, the latter only with a decorated root.
  int ax = x - step;
  for (const auto* p = node->Parent; p && (decorated || p->Parent); p = p->Parent, ax -= step)
    if (hasLaterSibling(p)) Painter->drawLine(ax, Rect.top(), ax, Rect.bottom());
  Painter->restore();
}

// ---- output and layout ----

QString TAmbdxDBTreeList::NodesText(bool SelectedOnly) const {
  // With nothing selected, a request for the selected nodes gives the whole tree. Nodes under
  // closed parents are included, since the loop goes by node number.
  std::vector<int> nodes = SelectedOnly ? SelectedNodes() : std::vector<int>();
  if (nodes.empty())
    for (int n = 0; n < Count(); ++n) nodes.push_back(n);
  QStringList lines;
  QStringList captions;
  std::vector<int> columns;
  for (int i = 0; i < FModel->ColumnCount(); ++i)
    if (FModel->Column(i)->Visible()) {
      columns.push_back(i);
      captions << FModel->Column(i)->Caption();
    }
  lines << captions.join(QLatin1Char('\t'));
  for (int n : nodes) {
    QStringList cells;
    for (int c : columns) cells << NodeText(n, c);
    lines << cells.join(QLatin1Char('\t'));
  }
  // The last line ends with a line break as well, so texts can be joined without running two rows
  // together.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TAmbdxDBTreeList::SaveToTextFile(const QString& FileName, bool SelectedOnly) const {
  QFile file(FileName);
  // The file is opened without Text mode: the lines already end in "\r\n", and on Windows that
  // mode would turn the "\n" into a second "\r\n" sequence.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
  file.write(NodesText(SelectedOnly).toUtf8());
}

void TAmbdxDBTreeList::CopyToClipboard(bool SelectedOnly) const {
  if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(NodesText(SelectedOnly));
}

void TAmbdxDBTreeList::SaveLayout(const QString& Name) {
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!ini || Name.isEmpty()) return;
  // Erasing the section removes columns that are gone and lets the keys be written in column
  // order, from which LoadLayout takes the positions.
  ini->EraseSection(Name);
  for (int i = 0; i < FModel->ColumnCount(); ++i) {
    const TTreeListColumn* c = FModel->Column(i);
    if (c->FieldName().isEmpty()) continue;
    // A visible column 120 wide is stored as "120", a hidden one as "120;v". The field name is the
    // key, so columns without one are skipped above.
    ini->WriteString(Name, c->FieldName(), QString::number(c->Width()) + (c->Visible() ? QString() : QStringLiteral(";v")));
  }
}

void TAmbdxDBTreeList::LoadLayout(const QString& Name) {
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!ini || Name.isEmpty() || !ini->SectionExists(Name)) return;
  QStringList keys;
  ini->ReadSection(Name, keys);
  // The widths, visibility and moves of the whole layout are gathered into one reset. The catch
  // below must close it before passing the exception on.
  FModel->BeginColumnsUpdate();
  try {
    int position = 0;
    for (const QString& key : keys) {
      TTreeListColumn* c = FindColumnByFieldName(key);
      if (!c) continue;
      const QStringList parts = ini->ReadString(Name, key, QString()).split(QLatin1Char(';'));
      bool ok = false;
      const int width = parts.value(0).trimmed().toInt(&ok);
      // Text that is no number, or a width of 0 or less, leaves the present width as it is.
      if (ok && width > 0) c->SetWidth(width);
      // A missing second part reads as empty text and so means visible.
      c->SetVisible(parts.value(1).trimmed().compare(QLatin1String("v"), Qt::CaseInsensitive) != 0);
      // Columns take places 0, 1, 2 in the order of the keys, and columns the layout does not know
      // end up behind them: for A, B, C, D and the keys C, B the result is C, B, A, D. The index
      // is asked anew because earlier moves shift it.
      FModel->MoveColumn(c->Index(), std::min(position++, FModel->ColumnCount() - 1));
    }
  } catch (...) {
    FModel->EndColumnsUpdate();
    throw;
  }
  FModel->EndColumnsUpdate();
}

// The view keeps ownership of the interface object, so the pointer must not be deleted or used
// after the view is gone.
IAmbDBGrid* TAmbdxDBTreeList::AmbDBGridInterface() { return FInterface.get(); }

// ==== TAmbdxDBTreeListInterface ====

QPaintDevice* TAmbdxDBTreeListInterface::GetCanvas() { return FTree->viewport(); }
QFont TAmbdxDBTreeListInterface::GetTitleFont() { return FTree->header()->font(); }

TField* TAmbdxDBTreeListInterface::GetSelectedField() {
  TTreeListColumn* c = Column(FTree->FocusedColumn());
  return c ? c->Field() : nullptr;
}

// Focuses the first column that shows this field. Null, or a field without a column, leaves the
// focus where it is.
void TAmbdxDBTreeListInterface::SetSelectedField(TField* Value) {
  if (!Value) return;
  for (int i = 0; i < FTree->ColumnCount(); ++i)
    if (Column(i)->Field() == Value) {
      FTree->SetFocusedColumn(i);
      return;
    }
}

// Counts the fields of the data set, not the tree's columns, so field and column indexes must not
// be mixed.
int TAmbdxDBTreeListInterface::GetFieldCount() {
  TDataSet* ds = FTree->DataSet();
  return ds && ds->Active() ? ds->FieldCount() : 0;
}

TField* TAmbdxDBTreeListInterface::GetField(int Index) {
  TDataSet* ds = FTree->DataSet();
  return ds && Index >= 0 && Index < ds->FieldCount() ? ds->Fields(Index) : nullptr;
}

TField* TAmbdxDBTreeListInterface::GetColumnField(int Index) {
  TTreeListColumn* c = Column(Index);
  return c ? c->Field() : nullptr;
}

// Without a column at Index the getters here give a neutral answer, such as empty text, width 0 or
// the default window colours, and the setters do nothing. Callers therefore need no range check.
void TAmbdxDBTreeListInterface::GetColumnFieldName(int Index, QString& Name) {
  TTreeListColumn* c = Column(Index);
  Name = c ? c->FieldName() : QString();
}

void TAmbdxDBTreeListInterface::SetColumnFieldName(int Index, const QString& Name) {
  if (TTreeListColumn* c = Column(Index)) c->SetFieldName(Name);
}

void TAmbdxDBTreeListInterface::GetColumnCaption(int Index, QString& Caption) {
  TTreeListColumn* c = Column(Index);
  Caption = c ? c->Caption() : QString();
}

void TAmbdxDBTreeListInterface::SetColumnCaption(int Index, const QString& Caption) {
  if (TTreeListColumn* c = Column(Index)) c->SetCaption(Caption);
}

bool TAmbdxDBTreeListInterface::GetColumnVisible(int Index) {
  TTreeListColumn* c = Column(Index);
  return c && c->Visible();
}

void TAmbdxDBTreeListInterface::SetColumnVisible(int Index, bool Value) {
  if (TTreeListColumn* c = Column(Index)) c->SetVisible(Value);
}

TAlignment TAmbdxDBTreeListInterface::GetColumnAlignment(int Index) {
  TTreeListColumn* c = Column(Index);
  return c ? c->Alignment() : taLeftJustify;
}

void TAmbdxDBTreeListInterface::SetColumnAlignment(int Index, TAlignment Value) {
  if (TTreeListColumn* c = Column(Index)) c->SetAlignment(Value);
}

int TAmbdxDBTreeListInterface::GetColumnWidth(int Index) {
  TTreeListColumn* c = Column(Index);
  return c ? c->Width() : 0;
}

void TAmbdxDBTreeListInterface::SetColumnWidth(int Index, int Value) {
  if (TTreeListColumn* c = Column(Index)) c->SetWidth(Value);
}

void TAmbdxDBTreeListInterface::SetColumnFontColor(int Index, TColor Value) {
  if (TTreeListColumn* c = Column(Index)) c->SetFontColor(Value);
}

TColor TAmbdxDBTreeListInterface::GetColumnFontColor(int Index) {
  TTreeListColumn* c = Column(Index);
  return c ? c->FontColor() : clWindowText;
}

void TAmbdxDBTreeListInterface::SetColumnColor(int Index, TColor Value) {
  if (TTreeListColumn* c = Column(Index)) c->SetColor(Value);
}

TColor TAmbdxDBTreeListInterface::GetColumnColor(int Index) {
  TTreeListColumn* c = Column(Index);
  return c ? c->Color() : clWindow;
}

// Derived from the font and not from the laid-out rows, so it also answers for an empty tree: a
// font height of 16 gives 20.
int TAmbdxDBTreeListInterface::GetRowHeight() { return QFontMetrics(FTree->font()).height() + 4; }

bool TAmbdxDBTreeListInterface::GetCurrentRowSelected() {
  const int node = FTree->FocusedNode();
  return node >= 0 && FTree->NodeSelected(node);
}

// SelectNode ignores a number that has no node, so nothing happens when no node is focused.
void TAmbdxDBTreeListInterface::SetCurrentRowSelected(bool Value) { FTree->SelectNode(FTree->FocusedNode(), Value); }

// ==== TAmbdxDBGrid ====

TAmbdxDBGrid::TAmbdxDBGrid(QWidget* Parent) : TAmbDBGrid(Parent) {}
