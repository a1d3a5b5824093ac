#pragma once
#include "FldRec.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TAmbQuery;
class TAmbVirtualDatabase;
class TDataSet;
class TRecLink;
class TRecSource;
class TTableRecList;
class TWriteJournal;

// What the record layer is doing, for the SQL monitor: Kind "TableRec", the table, the action.
// Per thread, since each thread works on its own connection.
struct TQueryRec {
  QString Kind;
  QString Name;
  QString Action;
};
TQueryRec& SqlMonContext();

// Statement failures of table records raise instead of being shown (off by default).
extern thread_local bool RaiseRecordErrors;

// A field list bound to one table of one open database. It learns the table's columns from the
// server once per table and session, reads a row by its key, and writes it with statements it
// builds itself: new keys from an identity column, a counter column (MAX + step under a lock)
// or new GUIDs. UPDATE and DELETE address the row as it was last read or written.
class TTableRec : public TFldsRec {
public:
  TTableRec();
  // The fields of Source with their values; not active.
  explicit TTableRec(const TFldsRec& Source);
  TTableRec(const TTableRec& Source) : TTableRec(static_cast<const TFldsRec&>(Source)) {}
  TTableRec& operator=(const TTableRec&) = delete;
  ~TTableRec() override;

  // -- set-up --
  // SetDatabaseName, then Active := true. Descendants set their table name first and their
  // keys after it.
  void CreateOn(const QString& DatabaseName);
  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& Name);
  bool Active() const { return FActive; }
  void SetActive(bool B);
  // Closes and opens again (the structure is taken again).
  void Reopen();
  // The open database of DatabaseName; nullptr when there is none.
  TAmbVirtualDatabase* GetDatabase() const;

  const QString& PrimaryFields() const { return FPrimaryFields; }
  void SetPrimaryFields(const QString& List);
  void SetKeyFields(const QString& PrimaryFields, const QString& CounterField);
  const QString& NewGuidKeys() const { return FNewGuidKeys; }
  TFldRec* IdentityField() const { return FIdentityField; }
  void SetIdentityField(TFldRec* Field);
  // Each declaration ("Name VARCHAR(40)") adds a field unless the record has that name.
  void DeclareFields(const QStringList& Declarations);
  void DeclareFields(std::initializer_list<const char*> Declarations);

  TFldsRec* FldsSav() const { return FFldsSav.get(); }
  TAmbQuery* Query() const { return FQuery.get(); }
  int MonitorAction() const { return FMonitorAction; }
  const std::vector<TRecSource*>& Sources() const { return FSources; }

  bool ReReading = false;
  bool IsKeeper = false;
  QString CounterField;
  int CounterMin = 1;
  int CounterStep = 1;
  unsigned char Dialect = 1;
  QString SelectList;

  // -- rows --
  virtual bool Read();
  virtual bool Insert();
  virtual bool Update();
  virtual bool Delete();
  // 1 Insert, 2 Update, 3 Delete; false for other kinds.
  virtual bool Apply(int Kind);
  // Insert with statement failures raised, whatever RaiseRecordErrors says.
  bool InsertRaising();
  // Update with statement failures raised, whatever RaiseRecordErrors says.
  bool UpdateRaising();
  bool ReadByKey(const Variant& Key);
  // The blob field's value from the row into Stream (unpacked when the field is packed);
  // false for a field that is no blob or when the statement fails.
  bool ReadBlob(const QString& FieldName, QByteArray& Stream);
  // Stream into the row's blob column (packed when the field is packed). Stream keeps what it
  // held; false for a field that is no blob. Statement failures raise.
  bool WriteBlob(const QString& FieldName, QByteArray& Stream);

  // -- values --
  void SaveKeyValues();
  void LoadFromDataSet(const TDataSet& DataSet);
  void AssignValues(const TFldsRec& Source);
  void AssignValues(const TDataSet& Source);
  void ClearValues() override;
  void SetRecName(const QString& Text) override;

  // -- statement text --
  virtual void BuildSql(int Kind, QStringList& Lines);
  virtual void AfterBuildSql(int Kind, QStringList& Lines) { (void)Kind; (void)Lines; }
  // Statements of an insert's transaction run before its counter's lock and the insert: what
  // waits on other rows is done before every other insert into the table waits for this one.
  virtual void BeforeInsertSql(QStringList& Lines) { (void)Lines; }
  virtual void GetValueLiteral(const TFldRec* Field, QString& Text);
  // name=value of every saved key field joined by " AND " (IS NULL for a null key).
  virtual void GetKeyCondition(QString& Text) const;
  void AddKeyWhere(QStringList& Lines) const;
  // Narrows the counter's MAX (without the word WHERE); descendants fill it.
  virtual void GetExtraWhere(QString& Text) const { Text.clear(); }
  // The columns an insert returns: the identity column and the new GUID keys.
  virtual void GetReturningList(QString& Text) const;
  void GetFieldList(const QStringList& Exclude, QString& Text, const QString& Prefix) const;
  void GetAllFieldList(QString& Text) const { GetFieldList({}, Text, QString()); }
  void GetFieldListExcept(const QString& Names, const QString& Prefix, QString& Text) const;
  void GetValueListExcept(const QString& Names, QString& Text) const;
  void GetAssignListExcept(const QString& Names, const QString& Prefix, QString& Text) const;

protected:
  virtual bool DoRead();
  virtual bool DoInsert();
  virtual bool DoUpdate();
  virtual bool DoDelete();
  // After every read and write, and after ClearValues.
  virtual void AfterWrite() {}
  // Rows of other tables that the record's own statements change on a write (Action 1 insert,
  // 2 update, 3 delete), noted into a document window's journal before (After false) and after
  // the write, so that leaving the document unsaved takes them back too.
  virtual void NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) {
    (void)Journal;
    (void)Action;
    (void)After;
  }
  void FieldChanged(TFldRec* Field) override;
  void SetMonitorAction(int Action);
  // The record's statement through the central runner: shown and false on failure, or raised
  // when RaiseRecordErrors is on.
  bool RunSql(bool Open);
  // Appends to an insert's text what reads the new row's keys (GetReturningList) back; false
  // when it reads nothing.
  bool AddKeyReadBack(QStringList& Lines) const;
  // Runs Lines (open when Open) on the record's query as one step of a multi-step write;
  // failures raise.
  void RunStep(const QStringList& Lines, bool Open);

private:
  friend class TRecSource;
  friend class TRecLink;
  friend class TTableRecList;
  void Open();
  void Close();
  void ReadStructure();
  void CopyStructure(const TTableRec& Source);
  bool RunInsert(const QStringList& BeforeLines, const QStringList& InsertLines, const QStringList& AfterLines, bool Counter, bool Returns);
  void NotifyRecordChanged();
  bool DoAction(int Action, bool (TTableRec::*Step)());

  QString FDatabaseName;
  bool FActive = false;
  TFldRec* FIdentityField = nullptr;
  QString FIdentitySequence;  // the sequence every new key is drawn from, or empty
  QString FStructureName;     // the table the fields were read for
  std::unique_ptr<TFldsRec> FFldsSav;
  std::unique_ptr<TAmbQuery> FQuery;
  int FMonitorAction = 0;
  QString FPrimaryFields;
  QString FNewGuidKeys;
  bool FCounterInsert = false;  // BuildSql(1) makes the counter form
  TTableRecList* FList = nullptr;
  std::vector<TRecSource*> FSources;
  std::vector<TRecLink*> FDirectLinks;
};

// A record whose one-field key is taken from its identity column after an insert.
class TDblKeyRec : public TTableRec {
public:
  using TTableRec::TTableRec;
  bool Insert() override;
};

// The table records of one database, structure keepers included. Made with the database's
// first record and freed with the database.
class TTableRecList {
public:
  TTableRecList() = default;
  ~TTableRecList();
  TTableRecList(const TTableRecList&) = delete;
  TTableRecList& operator=(const TTableRecList&) = delete;

  bool KeepStructures = true;
  void Add(TTableRec* Rec);
  void Remove(TTableRec* Rec);
  int Count() const { return static_cast<int>(FItems.size()); }
  TTableRec* Items(int I) const { return FItems.at(static_cast<size_t>(I)); }
  int CountOf(const QString& TableName) const;
  TTableRec* Find(const QString& TableName) const;
  // From the last entry: keepers are destroyed, other records leave the list.
  void Clear();

private:
  std::vector<TTableRec*> FItems;
};

// The list of a database (made on first use).
TTableRecList* TableRecListOf(TAmbVirtualDatabase* Database);

// A new plain table record: database, table, structure and keys.
std::unique_ptr<TTableRec> CreateTableRec(const QString& DatabaseName, const QString& TableName,
                                          const QString& PrimaryFields, const QString& CounterField);

// Runs a write batch of Rec as one transaction: its own when the connection is idle, else the
// caller's. A failure rolls back what the batch did and is raised or shown as the record layer
// does it (RaiseRecordErrors). False for an empty batch or a failure.
bool RunRecordBatch(TTableRec& Rec, const QStringList& Lines);
// Runs Work in one transaction on Rec's connection (the caller's when one is open); Work's false
// or a failure takes back what it did. A failure is raised or shown as the record layer does it
// (RaiseRecordErrors): false then.
bool RunRecordTransaction(TTableRec& Rec, const std::function<bool()>& Work);
