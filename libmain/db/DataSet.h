#pragma once
#include "AmbError.h"
#include "AmbVariant.h"
#include "FieldTypes.h"
#include "RecordStore.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

// The suite's data-set framework: fields, cursor, editing, bookmarks, locate, filter, events
// and the data links through which controls and grid models follow a data set. The rows live
// in a TRecordStore; a TRecordSource may deliver them in batches.

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
  dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// An opaque bookmark: it names a row and stays with it through sorting and moving. Empty means
// "no bookmark".
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;
using TFieldGetTextEvent = std::function<void(TField&, QString& text, bool displayText)>;
using TFieldNotifyEvent = std::function<void(TField&)>;

// ---- field definitions ----

class TFieldDef {
public:
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;       // text length; decimals of a BCD
  int Precision = 0;  // digits of a BCD
  bool Required = false;
  int FieldNo = 0;    // 1-based position; the store column is FieldNo - 1
};

class TFieldDefs {
public:
  explicit TFieldDefs(TDataSet* dataSet) : FDataSet(dataSet) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  TFieldDef& operator[](int i) { return FItems[static_cast<size_t>(i)]; }
  const TFieldDef& operator[](int i) const { return FItems[static_cast<size_t>(i)]; }
  // Adds a definition; a name already present (ignoring case) becomes Name_1, Name_2, ...
  TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
  void Clear() { FItems.clear(); Updated = false; }
  int IndexOf(const QString& name) const;  // ignoring case; -1 when absent
  TFieldDef* Find(const QString& name);
  QString UniqueName(const QString& name) const;
  // Asks the data set for its definitions (a closed query describes its statement).
  void Update();
  bool Updated = false;

private:
  TDataSet* FDataSet;
  std::vector<TFieldDef> FItems;
};

// ---- fields ----

// One column of a data set as the program sees it. It reads the data set's active record: the
// current one, the edit buffer while editing, or a row a grid or filter looks at.
class TField {
public:
  TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size = 0, TFieldKind kind = fkData);
  ~TField();
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet* DataSet() const { return FDataSet; }
  const QString& FieldName() const { return FFieldName; }
  void SetFieldName(const QString& name);
  TFieldType DataType() const { return FDataType; }
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size < 0 ? 0 : size; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int precision) { FPrecision = precision; }
  TFieldKind FieldKind() const { return FFieldKind; }
  bool Calculated() const { return FFieldKind != fkData; }
  bool IsBlob() const;
  // 1-based column of the data set's rows; 0 for calculated fields and unbound ones.
  int FieldNo() const { return FFieldNo; }

  QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const QString& label);
  QString DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const;
  void SetDisplayWidth(int width);
  const QString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& format);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // Position among the data set's fields; setting it moves the field.
  int Index() const;
  void SetIndex(int index);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  bool Required() const { return FRequired; }
  void SetRequired(bool required) { FRequired = required; }
  bool CanModify() const;

  bool IsNull() const;
  Variant Value() const;  // Null when null
  void SetValue(const Variant& value);
  Variant AsVariant() const { return Value(); }
  void SetAsVariant(const Variant& value) { SetValue(value); }
  QString AsString() const;
  void SetAsString(const QString& value);
  int AsInteger() const;
  void SetAsInteger(int value) { SetValue(Variant(value)); }
  std::int64_t AsInt64() const;
  void SetAsInt64(std::int64_t value) { SetValue(Variant(value)); }
  double AsFloat() const;
  void SetAsFloat(double value) { SetValue(Variant(value)); }
  Currency AsCurrency() const;
  void SetAsCurrency(Currency value) { SetValue(Variant(value)); }
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
  bool AsBoolean() const;
  void SetAsBoolean(bool value) { SetValue(Variant(value)); }
  QByteArray AsBytes() const;  // blob and byte fields; text fields as UTF-8
  void SetAsBytes(const QByteArray& value) { SetValue(Variant(value)); }
  void Clear();

  // The text for showing (DisplayText) and for editing (Text), through OnGetText when set.
  QString DisplayText() const { return GetText(true); }
  QString Text() const { return GetText(false); }
  void SetText(const QString& text) { SetAsString(text); }
  // The field's own text, OnGetText left aside.
  QString DefaultText(bool displayText) const;

  TFieldGetTextEvent OnGetText;
  TFieldNotifyEvent OnChange;
  int Tag = 0;

  // The value in storage form (FieldConvert.h), as the record buffer holds it.
  Variant StorageValue() const;

private:
  friend class TDataSet;
  QString GetText(bool displayText) const;
  void CheckActive() const;

  TDataSet* FDataSet;
  QString FFieldName;
  QString FDisplayLabel;
  TFieldType FDataType;
  int FSize = 0;
  int FPrecision = 0;
  int FDisplayWidth = -1;
  QString FDisplayFormat;
  bool FVisible = true;
  bool FReadOnly = false;
  bool FRequired = false;
  TFieldKind FFieldKind;
  int FFieldNo = 0;
  int FCalcIndex = -1;
  bool FDefaultField = false;
};

// ---- data sources and links ----

// Ties controls to a data set: every link of the source hears what happens to the data set.
class TDataSource {
public:
  explicit TDataSource(TDataSet* dataSet = nullptr);
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* dataSet);
  // A disabled source makes its links see an inactive data set and hear nothing.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  TDataSetState State() const;
  bool AutoEdit = true;
  // Puts the data set into edit state when AutoEdit allows.
  void Edit();

  std::function<void(TDataSource&, TField*)> OnDataChange;
  std::function<void(TDataSource&)> OnStateChange;
  std::function<void(TDataSource&)> OnUpdateData;

  const std::vector<TDataLink*>& Links() const { return FLinks; }

private:
  friend class TDataLink;
  friend class TDataSet;
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);
  template <class F> void ForEachLink(F f);

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  std::vector<TDataLink*> FLinks;
};

// What a control or grid model hears of a data set. Rows are counted as TDataSet::RowCount
// counts them (0-based, a pending inserted row included). The defaults pass everything on to
// DataSetChanged, so a simple control overrides only what it needs.
class TDataLink {
public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;
  // The source is enabled and its data set open.
  bool Active() const;
  // The data set is in edit or insert state.
  bool Editing() const;
  // Puts the data set into edit state when the source allows; true when it is editing then.
  bool Edit();
  bool ReadOnly = false;

  // The data set opened or closed (or the link moved to another source).
  virtual void ActiveChanged() {}
  // Anything may have changed: rows, their order, the fields. A grid resets itself.
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // The current row moved by Distance rows (TDataSet::CurrentRow tells where it is now).
  virtual void DataSetScrolled(int distance) { (void)distance; DataSetChanged(); }
  // A field of the current record changed (nullptr: the whole record).
  virtual void RecordChanged(TField* field) { (void)field; }
  // Fields were added, removed, moved, hidden or relabelled.
  virtual void LayoutChanged() { DataSetChanged(); }
  // The data set entered or left edit or insert state.
  virtual void EditingChanged() {}
  // Controls write their pending text into the fields (before a post).
  virtual void UpdateData() {}
  // Rows First .. First + Count - 1 appeared (a fetched batch, an insert).
  virtual void RowsInserted(int first, int count) { (void)first; (void)count; DataSetChanged(); }
  // Rows First .. First + Count - 1 went away (delete, a cancelled insert, filtered out).
  virtual void RowsRemoved(int first, int count) { (void)first; (void)count; DataSetChanged(); }
  // The values of rows First .. First + Count - 1 changed (a post).
  virtual void RowsChanged(int first, int count) { (void)first; (void)count; DataSetChanged(); }
  // The source this link listens to is being destroyed.
  virtual void DataSourceFreed() {}

private:
  friend class TDataSource;
  TDataSource* FDataSource = nullptr;
};

// ---- the data set ----

class TDataSet {
public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  const QString& Name() const { return FName; }
  void SetName(const QString& name) { FName = name; }

  // -- state --
  bool Active() const { return FActive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool CanModify() const { return FActive && GetCanModify(); }
  bool Modified() const { return FModified; }

  // -- fields --
  TFieldDefs& FieldDefs() { return FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int index) const { return FFields[static_cast<size_t>(index)].get(); }
  TField* FindField(const QString& name) const;  // ignoring case; nullptr when absent
  // As FindField; raises EDatabaseError "Поле 'Name' не найдено" when absent.
  TField* FieldByName(const QString& name) const;
  // Makes a field of this data set (a persistent one: it stays when the data set closes).
  // Data fields are bound by name to the field definitions when the data set opens.
  TField* CreateField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  void DeleteField(TField* field);
  void DestroyFields();
  // The fields named in a ';'-list, in that order; raises for a missing one.
  std::vector<TField*> GetFieldList(const QString& names) const;
  // Values of the fields of a ';'-list: one name gives its value, several a variant array.
  Variant FieldValues(const QString& names) const;
  void SetFieldValues(const QString& names, const Variant& values);

  // -- cursor --
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  // 1-based number of the current record; 0 when empty.
  int RecNo() const;
  void SetRecNo(int recNo);
  // Number of records; reads every row of the source first.
  int RecordCount();
  bool IsEmpty();

  // -- rows delivered in batches --
  void SetRecordSource(TRecordSource* source);  // not owned
  TRecordSource* RecordSource() const { return FSource; }
  int FetchBatchSize() const { return FFetchBatch; }
  void SetFetchBatchSize(int rows) { FFetchBatch = rows > 0 ? rows : 1; }
  // More rows can be had from the source.
  bool CanFetchMore() const;
  // Reads one more batch (raises the source's error when it was lost); false when none came.
  bool FetchMore();
  void FetchAll();
  // The source was lost before every row was read.
  bool Incomplete() const;

  // -- rows as a grid sees them --
  // Rows read so far that pass the filter, a pending inserted row included.
  int RowCount() const;
  // 0-based row of the current record; -1 when there is none.
  int CurrentRow() const { return FCur; }
  // Makes Row current (as SetRecNo(Row + 1) without reading further rows).
  void SetCurrentRow(int row);
  TBookmark RowBookmark(int row) const;
  TRecordStore& Store() { return FStore; }
  const TRecordStore& Store() const { return FStore; }

  // -- editing --
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Posts a modified record, cancels an unmodified one.
  void CheckBrowseMode();
  // Lets the controls write their pending text into the fields.
  void UpdateRecord();
  // Reads the current record again from where it came (a query asks the server); the default
  // keeps it as it is.
  virtual void RefreshRecord() {}
  void AppendRecord(const std::vector<Variant>& values);
  void InsertRecord(const std::vector<Variant>& values);
  void ClearFields();

  // -- bookmarks --
  TBookmark GetBookmark() const;
  TBookmark Bookmark() const { return GetBookmark(); }
  void GotoBookmark(const TBookmark& bookmark);
  bool BookmarkValid(const TBookmark& bookmark) const;
  // Two empty bookmarks are equal, an empty one orders after a valid one; valid ones compare
  // by the rows' current positions.
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
  void FreeBookmark(TBookmark&) const {}

  // -- searching --
  // KeyFields a ';'-list; KeyValues one value or a variant array of them. Reads every row first.
  virtual bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options);
  // The values of ResultFields in the first row matching the keys, without moving; Null when none.
  Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);

  // -- filtering --
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool filtered);
  const TFilterRecordEvent& OnFilterRecord() const { return FOnFilterRecord; }
  void SetOnFilterRecord(TFilterRecordEvent handler);
  // The filter text property exists for the controls that show it; rows are tested only by
  // OnFilterRecord.
  const QString& Filter() const { return FFilter; }
  void SetFilter(const QString& filter) { FFilter = filter; }
  // Tests every row again (the filter's conditions changed).
  void Refilter();

  // -- controls --
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // -- master and detail --
  // The master data source of a detail data set: when the master scrolls or changes, the
  // detail hears MasterChanged.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);

  // -- events --
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnCalcFields, OnNewRecord;
  // After the default fields were made at opening.
  TDataSetNotifyEvent OnAfterCreateFields;

  // -- for fields --
  Variant FieldStorage(const TField& field) const;
  void SetFieldStorage(TField& field, const Variant& storageValue);
  // The fields' layout changed (labels, widths, visibility, order).
  void NotifyLayoutChanged();

protected:
  // Fills FieldDefs and lays out the store (Store().Reset(columns)); may set a record source
  // and fetch a first batch. The default takes the definitions InternalInitFieldDefs gives.
  virtual void InternalOpen();
  virtual void InternalClose() {}
  // Refreshes FieldDefs (FieldDefs.Update). The default leaves them as they are.
  virtual void InternalInitFieldDefs() {}
  // Makes the default fields from FieldDefs when there are no data fields.
  virtual void CreateFields();
  virtual bool GetCanModify() const { return true; }
  // Whether a field type keeps values here; writes to others are dropped and they read null.
  virtual bool IsStoredType(TFieldType) const { return true; }
  // Writing the edit buffer: Pos the store position (edit), or where the new row goes (insert;
  // Count() appends). Returns the store position of the written row.
  virtual int InternalPost(bool inserting, int pos, const std::vector<Variant>& values);
  virtual void InternalDelete(int pos);
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  // The master's current record changed (or it opened); MasterDisabled: it closed.
  virtual void MasterChanged() {}
  virtual void MasterDisabled() {}
  // An extra record condition of a subclass (a detail's master fields), tested with the row
  // active as the filter is; HasRecordCondition tells whether there is one.
  virtual bool HasRecordCondition() const { return false; }
  virtual bool RecordCondition() { return true; }

  // Notifications to every link of every source of this data set.
  void NotifyDataSetChanged();
  void NotifyRowsInserted(int first, int count);
  void NotifyRowsRemoved(int first, int count);
  void NotifyRowsChanged(int first, int count);
  void NotifyScrolled(int distance);
  void NotifyRecordChanged(TField* field);
  void NotifyEditingChanged();
  void NotifyActiveChanged();
  void CheckActive() const;
  void CheckEditing() const;
  // Raises unless GetCanModify.
  void CheckCanModify() const;
  // Rebuilds the filtered view, keeping the current record when it still passes.
  void ApplyFilterView(bool notify = true);
  // Store position of a row (-2: the pending inserted row; -1: none).
  int RowToStorePos(int row) const;
  // Row of a store position; -1 when filtered out.
  int StorePosToRow(int pos) const;
  // The store position fields read at the moment (-2: the edit buffer; -1: none).
  int ActivePos() const;
  // Moves without events or checks (used by subclasses that restore positions).
  void SetCurrentRowSilently(int row);
  // After the store's rows were reordered or moved (a sort): rebuilds the filtered view, keeps
  // the current record (KeepRecord) or the current row number, and tells the links.
  void ResyncAfterReorder(bool keepRecord);
  // The first row (0-based) whose Fields match KeyValues; -1 when none. Reads no further rows.
  int FindRow(const std::vector<TField*>& fields, const Variant& keyValues, TLocateOptions options);
  // Makes Row current with the given Bof/Eof flags, fires AfterScroll and tells the links.
  void ScrollTo(int row, bool bof, bool eof);
  void FireEvent(const TDataSetNotifyEvent& event) {
    if (event) event(*this);
  }

private:
  friend class TField;
  friend class TFieldDefs;
  friend class TDataSource;
  friend class TActiveRowScope;
  class TMasterLink;

  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  void BindFields();
  bool FetchRows(int wanted);
  void EnsureFirstBatch();
  void EnsureCalc() const;
  void InitEditBuffer(bool fromCurrent);
  int StoreCount() const { return FViewActive ? static_cast<int>(FView.size()) : FStore.Count(); }
  bool RowPasses(int pos);
  void InvalidateViewIndex() { FViewIndexValid = false; }
  std::vector<TFieldType> StoreTypes() const;
  template <class F> void ForEachLink(F f);

  QString FName;
  bool FActive = false;
  TDataSetState FState = dsInactive;
  TDataSetState FEditState = dsInactive;  // dsBrowse, dsEdit or dsInsert under passing states
  TFieldDefs FFieldDefs;
  std::vector<std::unique_ptr<TField>> FFields;
  int FCalcCount = 0;
  TRecordStore FStore;
  TRecordSource* FSource = nullptr;
  int FFetchBatch = 100;

  bool FViewActive = false;
  std::vector<int> FView;
  mutable std::vector<int> FViewIndex;
  mutable bool FViewIndexValid = false;

  int FCur = -1;
  bool FBof = true;
  bool FEof = true;
  int FInsertRow = -1;
  int FInsertStorePos = -1;

  std::vector<Variant> FEditBuffer;
  bool FModified = false;
  mutable std::vector<Variant> FCalcBuffer;
  mutable int FCalcPos = -1;
  mutable unsigned FCalcStamp = 0;
  mutable bool FCalcValid = false;
  mutable bool FCalculating = false;
  unsigned FChangeStamp = 1;
  int FActiveOverride = kNoOverride;
  static constexpr int kNoOverride = -100;

  bool FFiltered = false;
  TFilterRecordEvent FOnFilterRecord;
  QString FFilter;

  int FDisableCount = 0;
  bool FPendingActive = false;
  bool FPendingChange = false;
  std::vector<TDataSource*> FDataSources;
  std::unique_ptr<TMasterLink> FMasterLink;
};

// Points the fields of a data set at one of its rows for a while (a grid painting a cell, a
// CSV writer, a filter test), without moving the cursor or firing events.
class TActiveRowScope {
public:
  TActiveRowScope(TDataSet& dataSet, int row);
  ~TActiveRowScope();
  TActiveRowScope(const TActiveRowScope&) = delete;
  TActiveRowScope& operator=(const TActiveRowScope&) = delete;

private:
  TDataSet& FDataSet;
  int FOld;
};
