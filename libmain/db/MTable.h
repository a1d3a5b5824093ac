#pragma once
#include "DataSet.h"
#include <QtCore/QBuffer>
#include <QtCore/QIODevice>
#include <memory>

class TMTable;

// Failures the in-memory table raises itself.
class EMTableError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// Bits of the CSV options: which kinds of fields go into the file.
enum TMTableCsvOption : int {
  mcsvDataFields = 1,
  mcsvCalcFields = 2,
  mcsvLookupFields = 4,
  mcsvInvisibleFields = 8,
};

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// A memory stream over one blob value of the table's current record. Opened for writing it
// hands its content to the field when it is destroyed (the record keeps it when posted).
class TMTableBlobStream : public QBuffer {
public:
  TMTableBlobStream(TField* field, TMTable* table, TBlobStreamMode mode);
  ~TMTableBlobStream() override;
  bool Modified() const { return FModified; }

protected:
  qint64 writeData(const char* data, qint64 len) override;

private:
  TField* FField;
  TMTable* FTable;
  TBlobStreamMode FMode;
  QByteArray FContent;
  bool FModified = false;
};

// The suite's own in-memory data set: lists a window reorders or marks, copies of query
// results, check lists. Copies structure and rows of any data set, sorts, moves records, reads
// and writes CSV (windows-1251) and can keep itself in a file.
class TMTable : public TDataSet {
public:
  TMTable();
  ~TMTable() override;

  // Comma-separated fields SortRecords sorts by.
  QString IndexFields;
  bool CaseInsensitiveSort = false;
  bool DescendingSort = false;
  bool ReadOnly = false;
  bool Persistent = false;
  QString PersistentFile;
  TDataSetNotifyEvent OnBeforeCreateFields;

  // A detail table shows the records whose IndexFieldNames (';'-list; empty: the names of
  // MasterFields) equal the MasterFields of the master's current record.
  TDataSource* MasterSource() const { return DataSource(); }
  void SetMasterSource(TDataSource* source) { SetDataSource(source); }
  QString MasterFields;
  QString IndexFieldNames;

  void CopyStructure(TDataSet* source);
  void CopyDataSet(TDataSet* source);
  // Appends Source's records from its current one to its end (at most MaxCount when above 0)
  // to Dest, matching fields by name; the number of records copied.
  static int CopyRecords(TDataSet* source, TDataSet* dest, int maxCount);
  void SortRecords();
  bool MoveRecord(int from, int to);
  bool MoveCurrentRecord(int delta, bool relative);
  void DeleteAllRecords();
  bool IsIndexField(const TField* field) const;

  bool SaveToCsvFile(const QString& fileName, int options, int format);
  bool SaveToCsvStream(QIODevice& stream, int options, int format);
  bool LoadFromCsvFile(const QString& fileName, int format);
  bool LoadFromCsvStream(QIODevice& stream, int format);

  std::unique_ptr<TMTableBlobStream> CreateBlobStream(TField* field, TBlobStreamMode mode);

  bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options) override;
  // True unless Filtered.
  bool IsSequenced() const { return !Filtered(); }

  // The field kinds the table keeps values for.
  static bool HasStorage(TFieldType type);

protected:
  void InternalOpen() override;
  // The definitions follow the field objects when there are any.
  void InternalInitFieldDefs() override;
  bool GetCanModify() const override { return !ReadOnly; }
  bool IsStoredType(TFieldType type) const override { return HasStorage(type); }
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  virtual void DoBeforeCreateFields();
  void MasterChanged() override;
  void MasterDisabled() override;
  bool HasRecordCondition() const override;
  bool RecordCondition() override;

private:
  std::vector<TField*> FIndexFieldList;
};

// The memory table the windows of the framework make: a TMTable whose OnAfterCreateFields (of
// every data set) fires right after the table has made its fields.
class TAmbMemTable : public TMTable {
public:
  using TMTable::TMTable;
};
