/*
 * Presents a data set to Qt views as a table, one row per row the data set has read and one column
 * per TColumn. Notifications reach the data link, which hands them to the model's On... handlers;
 * these turn them into row insertions, removals, dataChanged or a reset. FRows is the row count
 * the views have been told, so it changes between the begin and end calls of an announcement and
 * may differ from the data set's count until then. Larger changes run between BeginUpdate and
 * EndUpdate of the columns: meanwhile the handlers hold back, and the last EndUpdate rebinds the
 * fields, rereads the row count and ends the reset.
 */
#include "AmbDBGridModel.h"

#include "AmbApplication.h"
#include "FieldConvert.h"
#include "ModelCells.h"

#include <QtGui/QBrush>
#include <QtGui/QFontMetrics>
#include <algorithm>

namespace {

// Marks a change being announced to the views for as long as it lives.
struct TAnnouncing {
  // A counter rather than a flag, so announcements can nest; canFetchMore refuses while it is
  // above zero. The destructor lowers it again on early returns and exceptions too.
  explicit TAnnouncing(int& counter) : FCounter(counter) { ++FCounter; }
  ~TAnnouncing() { --FCounter; }
  int& FCounter;
};

}  // namespace

TAlignment FieldAlignment(const TField* Field) {
  // Numbers stand right-aligned, everything else left, as the fields of the platform did.
  if (!Field) return taLeftJustify;
  switch (amb::FieldClassOf(Field->DataType())) {
    case amb::TFieldClass::Integer:
    case amb::TFieldClass::Float: return taRightJustify;
    default: return taLeftJustify;
  }
}

// ==== TColumn ====

TColumn::TColumn(TDBGridColumns* Owner, int Id) : FOwner(Owner), FId(Id) {}

// Searched in the owner's list on each call, so it follows moves and deletions of other columns;
// -1 when the column is not in the list.
int TColumn::Index() const { return FOwner->IndexOf(this); }

void TColumn::SetIndex(int Value) {
  const int from = Index();
  // Kept within the existing positions: with 4 columns, 9 becomes 3 and -2 becomes 0.
  Value = std::clamp(Value, 0, FOwner->Count() - 1);
  if (from >= 0 && from != Value) FOwner->Move(from, Value);
}

void TColumn::SetFieldName(const QString& Value) {
  if (FFieldName == Value) return;
  FFieldName = Value;
  // The next Field() looks the new name up. The title is announced as well, because a caption that
  // was not assigned comes from the field or its name.
  FFieldBound = false;
  FField = nullptr;
  FOwner->FModel->ColumnDataChanged(this);
  FOwner->FModel->ColumnTitleChanged(this);
}

// Looks the field up once and keeps the answer, a null one included, so painting many cells does
// not search by name each time. The pointer holds only as long as the data set keeps its fields;
// whoever changes those must clear FFieldBound, as UnbindFields and EndUpdate do.
TField* TColumn::Field() const {
  if (!FFieldBound) {
    TDataSet* ds = FOwner->FModel->DataSet();
    FField = ds && ds->Active() && !FFieldName.isEmpty() ? ds->FindField(FFieldName) : nullptr;
    FFieldBound = true;
  }
  return FField;
}

QString TColumn::Caption() const {
  // An assigned caption wins even when it is empty.
  if (FCaptionAssigned) return FCaption;
  if (TField* f = Field()) return f->DisplayLabel();
  return FFieldName;
}

void TColumn::SetCaption(const QString& Value) {
  FCaption = Value;
  FCaptionAssigned = true;
  FOwner->FModel->ColumnTitleChanged(this);
}

// A negative FWidth means unset, so 0 is a width like any other and a negative SetWidth brings the
// default back.
int TColumn::Width() const { return FWidth >= 0 ? FWidth : DefaultWidth(); }

void TColumn::SetWidth(int Value) {
  if (FWidth == Value) return;
  FWidth = Value;
  FOwner->FModel->ColumnGeometry(this);
}

int TColumn::DefaultWidth() const {
  TField* f = Field();
  if (!f) return 64;
  const QFontMetrics fm(FOwner->FModel->Font());
  // Measured in zeros of the grid font plus 4 pixels: 10 characters of 7 pixels give 74, and a
  // caption 90 pixels wide raises the result to 94.
  const int width = f->DisplayWidth() * fm.horizontalAdvance(QLatin1Char('0')) + 4;
  return std::max(width, fm.horizontalAdvance(Caption()) + 4);
}

void TColumn::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  FOwner->FModel->ColumnGeometry(this);
}

TAlignment TColumn::Alignment() const { return FAlignmentAssigned ? FAlignment : FieldAlignment(Field()); }

void TColumn::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  FAlignmentAssigned = true;
  FOwner->FModel->ColumnDataChanged(this);
}

void TColumn::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FOwner->FModel->ColumnDataChanged(this);
}

void TColumn::SetFontColor(TColor Value) {
  if (FFontColor == Value) return;
  FFontColor = Value;
  FOwner->FModel->ColumnDataChanged(this);
}

// ==== TDBGridColumns ====

TColumn* TDBGridColumns::Add() {
  BeginUpdate();
  // The first own column throws the default ones out; from then on changes of the fields no longer
  // rebuild the list.
  if (!FCustomized) {
    FItems.clear();
    FCustomized = true;
  }
  // Ids count up and are not given out again, so they tell columns apart after moves and
  // deletions, which positions cannot.
  FItems.push_back(std::make_unique<TColumn>(this, FNextId++));
  TColumn* c = FItems.back().get();
  EndUpdate();
  return c;
}

void TDBGridColumns::Clear() {
  BeginUpdate();
  FItems.clear();
  // The last EndUpdate fills the list from the visible fields again if the data set is open. When
  // Add follows inside the same outer update, the default columns are not built at all.
  FCustomized = false;
  EndUpdate();
}

void TDBGridColumns::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  BeginUpdate();
  FItems.erase(FItems.begin() + Index);
  // What is left of default columns becomes the grid's own; otherwise EndUpdate would rebuild the
  // list and bring the deleted column back.
  FCustomized = true;
  EndUpdate();
}

void TDBGridColumns::Move(int From, int To) {
  if (From < 0 || From >= Count() || To < 0 || To >= Count() || From == To) return;
  FCustomized = true;
  // Inside an update the reset is open already, so the list is reordered without a move of its own
  // being announced.
  if (FUpdate > 0) {
    auto item = std::move(FItems[size_t(From)]);
    FItems.erase(FItems.begin() + From);
    // To counts without the moved item, which has been erased: in A B C D, moving 0 to 2 gives B C
    // A D.
    FItems.insert(FItems.begin() + To, std::move(item));
    return;
  }
  FModel->ColumnMoved(From, To);
}

int TDBGridColumns::IndexOf(const TColumn* Column) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)].get() == Column) return i;
  return -1;
}

TColumn* TDBGridColumns::FindByFieldName(const QString& Name) const {
  for (const auto& c : FItems)
    if (c->FieldName().compare(Name, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

void TDBGridColumns::RestoreDefaults() {
  BeginUpdate();
  FItems.clear();
  FCustomized = false;
  EndUpdate();
}

void TDBGridColumns::BeginUpdate() {
  // Only the outermost call opens the reset. Each call needs its EndUpdate, or the views stay in
  // the middle of a reset.
  if (FUpdate++ == 0) FModel->beginResetModel();
}

void TDBGridColumns::EndUpdate() {
  // A surplus call is ignored, and inner levels stop here; the work below belongs to the outermost
  // one.
  if (FUpdate == 0 || --FUpdate > 0) return;
  if (!FCustomized) RebuildDefaults();
  // Fields may have been replaced during the update, so each column has to look its field up anew.
  for (auto& c : FItems) c->FFieldBound = false;
  // Must be set before endResetModel, as the views ask for the row count while it runs.
  FModel->FRows = FModel->Active() ? FModel->DataSet()->RowCount() : 0;
  // FUpdate is 0 again by now and no longer holds fetching back; this counter does so while the
  // views take in the reset.
  ++FModel->FAnnouncing;
  FModel->endResetModel();
  --FModel->FAnnouncing;
  emit FModel->ColumnGeometryChanged(-1);
}

// Replaces the items without telling the views, so it may only run inside an open model reset, as
// both callers ensure.
void TDBGridColumns::RebuildDefaults() {
  FItems.clear();
  TDataSet* ds = FModel->DataSet();
  if (!ds || !ds->Active()) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (!f->Visible()) continue;
    FItems.push_back(std::make_unique<TColumn>(this, FNextId++));
    // Set directly, since SetFieldName would announce a change of a column the views have not
    // heard of yet.
    FItems.back()->FFieldName = f->FieldName();
  }
}

// ==== TAmbGridDataLink ====

void TAmbGridDataLink::ActiveChanged() { FModel->OnActiveChanged(); }
void TAmbGridDataLink::DataSetChanged() { FModel->OnDataSetChanged(); }
void TAmbGridDataLink::DataSetScrolled(int) { FModel->OnScrolled(); }
void TAmbGridDataLink::RecordChanged(TField*) { FModel->OnRecordChanged(); }
void TAmbGridDataLink::LayoutChanged() { FModel->OnLayoutChanged(); }
// Passed on like a cursor move: CurrentRowChanged goes out even though the row may be the same.
void TAmbGridDataLink::EditingChanged() { FModel->OnScrolled(); }
void TAmbGridDataLink::RowsInserted(int First, int Count) { FModel->OnRowsInserted(First, Count); }
void TAmbGridDataLink::RowsRemoved(int First, int Count) { FModel->OnRowsRemoved(First, Count); }
void TAmbGridDataLink::RowsChanged(int First, int Count) { FModel->OnRowsChanged(First, Count); }
void TAmbGridDataLink::DataSourceFreed() { FModel->SetDataSource(nullptr); }

// ==== TAmbDBGridModel ====

TAmbDBGridModel::TAmbDBGridModel(QObject* Parent) : QAbstractTableModel(Parent), FLink(this), FColumns(this) {}

// Let go while all members still exist: FColumns is destroyed before FLink, and a link still
// attached could call into columns that are gone.
TAmbDBGridModel::~TAmbDBGridModel() { FLink.SetDataSource(nullptr); }

void TAmbDBGridModel::SetDataSource(TDataSource* Source) {
  if (Source == FLink.DataSource()) return;
  // The link may call back while it moves; the model is rebuilt once afterwards.
  FColumns.BeginUpdate();
  FLink.SetDataSource(Source);
  FRows = Active() ? DataSet()->RowCount() : 0;
  FColumns.EndUpdate();
  // Sent after the reset, so listeners find the new columns and rows in place.
  emit ActiveChanged(Active());
  emit RowsReset();
}

void TAmbDBGridModel::OpenAsOne(const std::function<void()>& Open) {
  const bool wasActive = Active();
  // While Open runs, the raised update counter keeps the handlers from touching rows or columns in
  // the views, while FOpeningAsOne still lets ActiveChanged through. If Open throws, both counters
  // are brought down before the exception goes on, so the reset is closed on that path too.
  FColumns.BeginUpdate();
  ++FOpeningAsOne;
  try {
    Open();
  } catch (...) {
    --FOpeningAsOne;
    FColumns.EndUpdate();
    throw;
  }
  --FOpeningAsOne;
  FColumns.EndUpdate();
  // When Open leaves the data set as open or closed as it was, the reset is all the views get.
  if (Active() == wasActive) return;
  // What an opening tells the views beyond the reset and the change of state.
  emit RowsReset();
  emit CurrentRowChanged(Active() ? DataSet()->CurrentRow() : -1);
}

TDataSet* TAmbDBGridModel::DataSet() const { return FLink.DataSet(); }

TColumn* TAmbDBGridModel::Column(int Index) const {
  return Index >= 0 && Index < FColumns.Count() ? FColumns[Index] : nullptr;
}

// Answered from FRows and not from the data set, because Qt expects the old count until the change
// has been announced.
int TAmbDBGridModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

int TAmbDBGridModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FColumns.Count(); }

int TAmbDBGridModel::DataSetRow(int Row) const {
  if (Row < 0 || Row >= FRows || !Active()) return -1;
  // Translates between the begin call and the new FRows. With 3 rows inserted at 5, model row 5 is
  // row 8 of the data set already; with 3 removed at 5, rows 5 to 7 have none left and row 8 has
  // become row 5.
  if (FPending == pdInsert && Row >= FPendingFirst) Row += FPendingCount;
  else if (FPending == pdRemove && Row >= FPendingFirst) {
    if (Row < FPendingFirst + FPendingCount) return -1;
    Row -= FPendingCount;
  }
  return Row < DataSet()->RowCount() ? Row : -1;
}

QString TAmbDBGridModel::CellText(int Row, int Column) const {
  const TColumn* c = this->Column(Column);
  const int row = DataSetRow(Row);
  TField* f = c ? c->Field() : nullptr;
  if (!f || row < 0) return {};
  try {
    TActiveRowScope scope(*DataSet(), row);
    return f->DisplayText();
  } catch (const std::exception&) {
    // A text handler that fails must not take the painting down with it.
    return {};
  }
}

QVariant TAmbDBGridModel::data(const QModelIndex& Index, int Role) const {
  // Turns away invalid indexes and those out of range, so the column can be used unchecked below.
  if (!checkIndex(Index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TColumn* c = FColumns[Index.column()];
  switch (Role) {
    case Qt::DisplayRole: return CellText(Index.row(), Index.column());
    // An editor starts from the field's Text, while the cell shows its DisplayText. A failing
    // handler gives an empty string here as well.
    case Qt::EditRole: {
      TField* f = c->Field();
      const int row = DataSetRow(Index.row());
      if (!f || row < 0) return QString();
      try {
        TActiveRowScope scope(*DataSet(), row);
        return f->Text();
      } catch (const std::exception&) {
        return QString();
      }
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToQtAlignment(c->Alignment()));
    case Qt::ForegroundRole:
      return ColumnBrush(c->FontColor(), clWindowText);
    case Qt::BackgroundRole: return ColumnBrush(c->Color(), clWindow);
    default: return {};
  }
}

bool TAmbDBGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (Role != Qt::EditRole || !checkIndex(Index, CheckIndexOption::IndexIsValid)) return false;
  TField* f = FColumns[Index.column()]->Field();
  const int row = DataSetRow(Index.row());
  if (!f || row < 0) return false;
  // No dataChanged is sent from here; the views hear of a stored value through the data link's
  // notifications.
  return SetCellText(DataSet(), row, FLink, f, Value.toString(), OnSetText);
}

QVariant TAmbDBGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation == Qt::Horizontal) {
    const TColumn* c = Column(Section);
    if (!c) return {};
    if (Role == Qt::DisplayRole) return c->Caption();
    // Titles stay left even above right-aligned numbers.
    if (Role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
  }
  if (Role == Qt::DisplayRole && Section >= 0 && Section < FRows) return Section + 1;
  return {};
}

Qt::ItemFlags TAmbDBGridModel::flags(const QModelIndex& Index) const {
  if (!checkIndex(Index, CheckIndexOption::IndexIsValid)) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TColumn* c = FColumns[Index.column()];
  TField* f = c->Field();
  // The settings are read on each call, so a changed one acts at the next edit attempt without a
  // signal. A column without a field has nothing to edit.
  if (AllowEdit && f && !c->ReadOnly() && !FLink.ReadOnly && f->CanModify()) result |= Qt::ItemIsEditable;
  return result;
}

bool TAmbDBGridModel::canFetchMore(const QModelIndex& Parent) const {
  // Fetching adds rows, and Qt does not allow one row change to begin inside another; hence the
  // refusal during an announcement or an update.
  return !Parent.isValid() && FAnnouncing == 0 && FFetchLock == 0 && !FColumns.Updating() && Active() &&
         DataSet()->CanFetchMore();
}

void TAmbDBGridModel::fetchMore(const QModelIndex& Parent) {
  if (!canFetchMore(Parent)) return;
  try {
    // The rows read are not announced here; the data set reports them through the link, and the
    // handlers below tell the views.
    DataSet()->FetchMore();
  } catch (...) {
    // Caught here because a view called this method, and exceptions must not run through Qt's own
    // code.
    TAmbApplication::HandleException(std::current_exception());
  }
}

// ---- what the data set tells ----

void TAmbDBGridModel::UnbindFields() {
  // Sends no signal; each column binds again when its Field() is next asked for.
  for (auto& c : FColumns.FItems) {
    c->FFieldBound = false;
    c->FField = nullptr;
  }
}

void TAmbDBGridModel::OnActiveChanged() {
  if (FColumns.Updating()) {
    UnbindFields();
    // The views drop what belonged to the rows before at once, as they always did, so what is
    // done on the opened rows before the reset (rows marked again) stays.
    if (FOpeningAsOne > 0) emit ActiveChanged(Active());
    return;
  }
  {
    // This block ends before the signals below, so their listeners can have further rows fetched.
    TAnnouncing announcing(FAnnouncing);
    beginResetModel();
    // Old field pointers must be gone before endResetModel, which makes the views read cells and
    // titles.
    UnbindFields();
    FRows = Active() ? DataSet()->RowCount() : 0;
    if (!FColumns.FCustomized) FColumns.RebuildDefaults();
    endResetModel();
  }
  emit ColumnGeometryChanged(-1);
  emit ActiveChanged(Active());
  emit RowsReset();
  emit CurrentRowChanged(Active() ? DataSet()->CurrentRow() : -1);
}

void TAmbDBGridModel::OnDataSetChanged() {
  if (FColumns.Updating()) return;
  // Rows came or went at the end as one block, and every row may show something else now:
  // the view keeps its position and current cell, which a reset would lose.
  const int rows = Active() ? DataSet()->RowCount() : 0;
  {
    TAnnouncing announcing(FAnnouncing);
    // From 50 to 80 rows, rows 50 to 79 are inserted; from 80 back to 50, the same rows are
    // removed.
    if (rows > FRows) {
      beginInsertRows(QModelIndex(), FRows, rows - 1);
      FRows = rows;
      endInsertRows();
    } else if (rows < FRows) {
      beginRemoveRows(QModelIndex(), rows, FRows - 1);
      FRows = rows;
      endRemoveRows();
    }
    // Without rows or columns there is no valid corner index to name.
    if (FRows > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
    if (FRows > 0) emit headerDataChanged(Qt::Vertical, 0, FRows - 1);
  }
  emit RowsReset();
  emit CurrentRowChanged(Active() ? DataSet()->CurrentRow() : -1);
}

void TAmbDBGridModel::OnScrolled() {
  if (FColumns.Updating()) return;
  // Moving the cursor can make the data set read on. The new rows are announced first, so that
  // CurrentRowChanged does not name a row unknown to the views.
  if (Active() && DataSet()->RowCount() != FRows) {
    OnDataSetChanged();
    return;
  }
  emit CurrentRowChanged(Active() ? DataSet()->CurrentRow() : -1);
}

void TAmbDBGridModel::OnRecordChanged() {
  if (FColumns.Updating() || !Active()) return;
  const int row = DataSet()->CurrentRow();
  // Which field changed is not passed on by the link, so the whole row is refreshed.
  if (row >= 0 && row < FRows && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TAmbDBGridModel::OnLayoutChanged() {
  if (FColumns.Updating()) {
    UnbindFields();
    return;
  }
  // Default columns follow the fields; own columns only rebind and show new labels.
  if (!FColumns.FCustomized) {
    // This empty pair is a complete reset: EndUpdate finds default columns and rebuilds them from
    // the fields.
    FColumns.BeginUpdate();
    FColumns.EndUpdate();
    return;
  }
  UnbindFields();
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (FRows > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
  emit ColumnGeometryChanged(-1);
}

void TAmbDBGridModel::OnRowsInserted(int First, int Count) {
  if (FColumns.Updating()) return;
  // The counts have to add up: 10 known rows and 3 new ones must be the 13 of the data set. If
  // they do not, the block cannot be placed, and the totals are compared instead.
  if (First < 0 || First > FRows || FRows + Count != DataSet()->RowCount()) {
    OnDataSetChanged();
    return;
  }
  // The rows are in the data set already; until the view has heard of them, model rows from
  // First on still mean the rows that were there before.
  TAnnouncing announcing(FAnnouncing);
  FPending = pdInsert;
  FPendingFirst = First;
  FPendingCount = Count;
  beginInsertRows(QModelIndex(), First, First + Count - 1);
  // Model rows and data set rows agree again once FRows has grown, so the translation ends here,
  // before endInsertRows lets the views read the new rows.
  FPending = pdNone;
  FRows += Count;
  endInsertRows();
}

void TAmbDBGridModel::OnRowsRemoved(int First, int Count) {
  if (FColumns.Updating()) return;
  if (First < 0 || First + Count > FRows || FRows - Count != DataSet()->RowCount()) {
    OnDataSetChanged();
    return;
  }
  TAnnouncing announcing(FAnnouncing);
  // The rows have left the data set, but the views may still ask for them during beginRemoveRows;
  // DataSetRow then answers -1 for them and shifts those behind.
  FPending = pdRemove;
  FPendingFirst = First;
  FPendingCount = Count;
  beginRemoveRows(QModelIndex(), First, First + Count - 1);
  FPending = pdNone;
  FRows -= Count;
  endRemoveRows();
}

void TAmbDBGridModel::OnRowsChanged(int First, int Count) {
  if (FColumns.Updating()) return;
  // Cut to the rows the views know: with 10 rows, First 8 and Count 5, last is 9. A block wholly
  // beyond them leaves last below First and is dropped.
  const int last = std::min(First + Count, FRows) - 1;
  if (First < 0 || last < First || columnCount() == 0) return;
  emit dataChanged(index(First, 0), index(last, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, First, last);
}

// ---- what the columns tell ----

void TAmbDBGridModel::ColumnDataChanged(const TColumn* Column) {
  // The reset at the end of the update shows the change anyway.
  if (FColumns.Updating()) return;
  const int col = FColumns.IndexOf(Column);
  if (col < 0 || FRows == 0) return;
  emit dataChanged(index(0, col), index(FRows - 1, col));
}

void TAmbDBGridModel::ColumnTitleChanged(const TColumn* Column) {
  if (FColumns.Updating()) return;
  const int col = FColumns.IndexOf(Column);
  if (col >= 0) emit headerDataChanged(Qt::Horizontal, col, col);
}

void TAmbDBGridModel::ColumnGeometry(const TColumn* Column) {
  if (FColumns.Updating()) return;
  const int col = FColumns.IndexOf(Column);
  if (col >= 0) emit ColumnGeometryChanged(col);
}

void TAmbDBGridModel::ColumnMoved(int From, int To) {
  // Qt wants the position to insert before, counted with the column still in place: moving 1 to 3
  // passes 4, moving 3 to 1 passes 1. From and To must differ, which Move has checked.
  beginMoveColumns(QModelIndex(), From, From, QModelIndex(), To > From ? To + 1 : To);
  auto item = std::move(FColumns.FItems[size_t(From)]);
  FColumns.FItems.erase(FColumns.FItems.begin() + From);
  FColumns.FItems.insert(FColumns.FItems.begin() + To, std::move(item));
  endMoveColumns();
  // The columns between From and To have shifted too, hence -1 for all of them.
  emit ColumnGeometryChanged(-1);
}
