#pragma once
#include <functional>
#include "DataSet.h"
#include "IAmbDBGrid.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <memory>
#include <vector>

class TAmbDBGridModel;
class TDBGridColumns;

// How a column's in-place editor offers values: by its field's kind, always with an ellipsis
// button, or plainly.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// One column of the data grid: the field it shows, its title, width, visibility, alignment and
// colours. Unset width, caption and alignment follow the field.
class TColumn : public TGridColumnItem {
public:
  explicit TColumn(TDBGridColumns* Owner, int Id);

  int Index() const override;
  void SetIndex(int Value) override;
  int ID() const override { return FId; }

  const QString& FieldName() const { return FFieldName; }
  void SetFieldName(const QString& Value);
  // The field of the grid's data set with that name; null when closed or absent.
  TField* Field() const;

  QString Caption() const;
  void SetCaption(const QString& Value);
  bool CaptionAssigned() const { return FCaptionAssigned; }
  // Pixels; the default width until one is set.
  int Width() const;
  void SetWidth(int Value);
  // The field's display width in characters of the grid font, or 64 without a field.
  int DefaultWidth() const;
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TColumnButtonStyle ButtonStyle = cbsAuto;
  // Its texts wrap within the cell (the grid view's columns).
  bool WordWrap = false;
  QStringList PickList;
  int DropDownRows = 7;

private:
  friend class TDBGridColumns;
  friend class TAmbDBGridModel;
  TDBGridColumns* FOwner;
  int FId;
  QString FFieldName;
  mutable TField* FField = nullptr;
  mutable bool FFieldBound = false;
  QString FCaption;
  bool FCaptionAssigned = false;
  int FWidth = -1;
  bool FVisible = true;
  TAlignment FAlignment = taLeftJustify;
  bool FAlignmentAssigned = false;
  TColor FColor = clWindow;
  TColor FFontColor = clWindowText;
  bool FReadOnly = false;
};

// The columns of a data grid. Without columns of its own (default columns) the grid shows a
// column per visible field of its data set, rebuilt whenever the fields change.
class TDBGridColumns {
public:
  explicit TDBGridColumns(TAmbDBGridModel* Model) : FModel(Model) {}
  int Count() const { return int(FItems.size()); }
  TColumn* operator[](int Index) const { return FItems[size_t(Index)].get(); }
  TColumn* Items(int Index) const { return FItems[size_t(Index)].get(); }
  // A new last column; the first one added to default columns replaces them.
  TColumn* Add();
  void Clear();
  void Delete(int Index);
  void Move(int From, int To);
  int IndexOf(const TColumn* Column) const;
  // The first column on the field (ignoring case); null when none.
  TColumn* FindByFieldName(const QString& Name) const;
  bool IsDefault() const { return !FCustomized; }
  // Back to default columns.
  void RestoreDefaults();
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdate > 0; }
  TAmbDBGridModel* Model() const { return FModel; }

private:
  friend class TAmbDBGridModel;
  friend class TColumn;
  void RebuildDefaults();
  TAmbDBGridModel* FModel;
  std::vector<std::unique_ptr<TColumn>> FItems;
  bool FCustomized = false;
  int FUpdate = 0;
  int FNextId = 0;
};

// The data grid's link to its data set: everything the data set tells goes to the grid model.
class TAmbGridDataLink : public TDataLink {
public:
  explicit TAmbGridDataLink(TAmbDBGridModel* Model) : FModel(Model) {}
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void RecordChanged(TField* Field) override;
  void LayoutChanged() override;
  void EditingChanged() override;
  void RowsInserted(int First, int Count) override;
  void RowsRemoved(int First, int Count) override;
  void RowsChanged(int First, int Count) override;
  void DataSourceFreed() override;

private:
  TAmbDBGridModel* FModel;
};

// The table model of the data grid over any data set (queries and in-memory tables alike): a
// row per row the data set has read, a column per grid column. It follows the data set's
// notifications and fetches further rows in batches as the view asks, so a large result shows
// its first screen at once.
class TAmbDBGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TAmbDBGridModel(QObject* Parent = nullptr);
  ~TAmbDBGridModel() override;

  TDataSource* DataSource() const { return FLink.DataSource(); }
  void SetDataSource(TDataSource* Source);
  // Runs Open (which opens the data set and may set the columns) and tells the views once,
  // afterwards, as one opening: they never lay out the columns the data set alone would give.
  void OpenAsOne(const std::function<void()>& Open);
  TDataSet* DataSet() const;
  bool Active() const { return FLink.Active(); }
  TAmbGridDataLink& Link() { return FLink; }
  TDBGridColumns& Columns() { return FColumns; }
  const TDBGridColumns& Columns() const { return FColumns; }
  TColumn* Column(int Index) const;

  // The font default widths are measured in.
  void SetFont(const QFont& Font) { FFont = Font; }
  const QFont& Font() const { return FFont; }
  // Cells may be edited when their field and column allow.
  bool AllowEdit = true;
  // Stores a typed cell text in place of the field's own conversion (the data set stands on the
  // cell's row); false when nothing was stored.
  std::function<bool(TField* Field, const QString& Text)> OnSetText;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool canFetchMore(const QModelIndex& Parent) const override;
  void fetchMore(const QModelIndex& Parent) override;
  // While locked the views' requests for further rows are refused (locks nest); the data set
  // itself still reads on as its cursor moves.
  void LockFetch() { ++FFetchLock; }
  void UnlockFetch() { --FFetchLock; }

  // The display text of a column's field at a row (empty without field or data).
  QString CellText(int Row, int Column) const;
  // The data set's row that model row Row shows (the two differ only while a change is being
  // announced); -1 when none.
  int DataSetRow(int Row) const;

signals:
  // The data set's current row moved (or its state changed): Row is the new current row.
  void CurrentRowChanged(int Row);
  // A column's width or visibility changed, or the columns were rebuilt (Column -1).
  void ColumnGeometryChanged(int Column);
  // The data set opened or closed.
  void ActiveChanged(bool Active);
  // The set of rows the grid shows changed as a whole (opened, refreshed, filtered, sorted).
  void RowsReset();

private:
  friend class TAmbGridDataLink;
  friend class TDBGridColumns;
  friend class TColumn;
  enum TPending { pdNone, pdInsert, pdRemove };

  void OnActiveChanged();
  void OnDataSetChanged();
  void OnScrolled();
  void OnRecordChanged();
  void OnLayoutChanged();
  void OnRowsInserted(int First, int Count);
  void OnRowsRemoved(int First, int Count);
  void OnRowsChanged(int First, int Count);
  void ColumnDataChanged(const TColumn* Column);
  void ColumnTitleChanged(const TColumn* Column);
  void ColumnGeometry(const TColumn* Column);
  void ColumnMoved(int From, int To);
  void UnbindFields();

  TAmbGridDataLink FLink;
  TDBGridColumns FColumns;
  QFont FFont;
  int FRows = 0;
  // A change is being announced: the view's handlers must not start another one.
  int FAnnouncing = 0;
  int FFetchLock = 0;
  int FOpeningAsOne = 0;
  TPending FPending = pdNone;
  int FPendingFirst = 0;
  int FPendingCount = 0;
};
