/*
 * Maps one row of a PostgreSQL table to a set of field objects and reads, inserts, updates and
 * deletes it by key. Opening a record takes its columns from another record of the same table and
 * database session, or else from the server, and enters the record in a list kept per database.
 * Row calls pass through DoAction, which sets the monitor context and notes writes in the journal,
 * then runs a step that builds SQL text from the fields. The key values last saved, not the
 * fields' present ones, decide which row a statement touches, so they are saved again after each
 * successful read, insert or update. Failures end in an exception or in a message and false, by
 * the thread's RaiseRecordErrors flag.
 */
#include "TableRec.h"
#include "WriteJournal.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "BlobColumn.h"
#include "FldParser.h"
#include "QueryUtils.h"
#include "RecSource.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QScopeGuard>
#include <libpq-fe.h>
#include <algorithm>
#include <unordered_map>
#include <utility>

// Separate for each thread: one thread asking for exceptions leaves the others with messages.
// InsertRaising and UpdateRaising set it for the length of one call.
thread_local bool RaiseRecordErrors = false;

// One context per thread, filled by SetMonitorAction before a step and reset to a blank TQueryRec
// after it.
TQueryRec& SqlMonContext() {
  thread_local TQueryRec context;
  return context;
}

namespace {

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Names are compared whole and without trimming, so "A, B" does not contain "B". The early return
// matters: splitting an empty list gives one empty item, which would match an empty name.
bool InNameList(const QString& list, const QString& name) {
  if (list.isEmpty()) return false;
  for (const QString& n : list.split(QLatin1Char(',')))
    if (SameText(n, name)) return true;
  return false;
}

// Fields failing this test can still be read, but BuildSql leaves them out of INSERT and UPDATE.
bool IsWritten(const TFldRec* f) { return !f->NotWritten() && !f->Calculated(); }

// SQLSTATE 40P01 is a detected deadlock and 40001 a serialization failure. Both undo the whole
// transaction, and the same text may succeed when run again.
bool Retryable(const EQueryException& e) {
  return e.SqlState() == QLatin1String("40P01") || e.SqlState() == QLatin1String("40001");
}

// Goes straight to libpq, past the record's query, so it works after that query has failed. An
// idle connection is left alone, and so is a broken one, where there is nothing to send ROLLBACK
// to.
void RollbackOpenTransaction(TAmbVirtualDatabase* db) {
  if (!db || !db->Handle() || PQstatus(db->Handle()) != CONNECTION_OK) return;
  const auto st = PQtransactionStatus(db->Handle());
  if (st == PQTRANS_INTRANS || st == PQTRANS_INERROR) PQclear(PQexec(db->Handle(), "ROLLBACK"));
}

// Counts all runs, the first included: the tenth failure is reported, not repeated.
constexpr int kInsertAttempts = 10;

// The session of its database in which each record learnt its columns: a record of an earlier
// session (the database closed and opened again, maybe on another catalogue) is no model.
QMutex gSessionLock;
// Keyed by the record's address. The destructor has to erase its entry, or a later record
// allocated at the same address would inherit a foreign session number.
std::unordered_map<const TTableRec*, int>& StructureSessions() {
  static std::unordered_map<const TTableRec*, int> sessions;
  return sessions;
}
void SetStructureSession(const TTableRec* Rec, int Session) {
  QMutexLocker lock(&gSessionLock);
  StructureSessions()[Rec] = Session;
}
int StructureSession(const TTableRec* Rec) {
  QMutexLocker lock(&gSessionLock);
  // -1 stands for a record that never learnt its columns in a session, so Open does not take it as
  // a model.
  const auto it = StructureSessions().find(Rec);
  return it == StructureSessions().end() ? -1 : it->second;
}
void ForgetStructureSession(const TTableRec* Rec) {
  QMutexLocker lock(&gSessionLock);
  StructureSessions().erase(Rec);
}

}  // namespace

// ---- TTableRec ----

TTableRec::TTableRec() : FFldsSav(std::make_unique<TFldsRec>()), FQuery(std::make_unique<TAmbQuery>()) {}

TTableRec::TTableRec(const TFldsRec& Source)
    : TFldsRec(Source), FFldsSav(std::make_unique<TFldsRec>()), FQuery(std::make_unique<TAmbQuery>()) {}

TTableRec::~TTableRec() {
  // Closing may allocate a keeper and so may throw; an exception must not leave a destructor.
  try {
    Close();
  } catch (...) {
  }
  ForgetStructureSession(this);
  // Walks a copy, because Unbind may take the source out of FSources while the loop runs.
  const std::vector<TRecSource*> sources = FSources;
  for (TRecSource* s : sources) s->Unbind();
  const std::vector<TRecLink*> links = FDirectLinks;
  FDirectLinks.clear();
  for (TRecLink* l : links) {
    // The link loses its pointer before it is told of the change, so whatever it refreshes finds
    // no record instead of a half-destroyed one.
    l->FTableRec = nullptr;
    l->RecordChanged();
  }
  DeleteFields();
}

void TTableRec::CreateOn(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName);
  SetActive(true);
}

// The query gets the name too: record and query must stay on the same database, and Open repeats
// the call if their connections differ.
void TTableRec::SetDatabaseName(const QString& Name) {
  FDatabaseName = Name;
  FQuery->SetDatabaseName(Name);
}

// FActive is changed at the end of Open and Close, so an Open that throws leaves the record
// inactive and can be tried again.
void TTableRec::SetActive(bool B) {
  if (B == FActive) return;
  if (B)
    Open();
  else
    Close();
}

// The field objects are replaced, so TFldRec pointers taken before the call must not be used after
// it. Unless ReReading is set, the columns may come from the keeper that closing has just left
// behind.
void TTableRec::Reopen() {
  SetActive(false);
  SetActive(true);
}

TAmbVirtualDatabase* TTableRec::GetDatabase() const {
  if (FDatabaseName.isEmpty()) return nullptr;
  return DatabaseList().FindDatabase(FDatabaseName);
}

void TTableRec::SetRecName(const QString& Text) { TFldsRec::SetRecName(Text); }

void TTableRec::Open() {
  // The three checks come before any field is touched, so a failed one leaves the old fields in
  // place.
  if (FDatabaseName.isEmpty()) throw EAmbError(QStringLiteral("TableRec DatabaseName is empty"));
  TAmbVirtualDatabase* db = GetDatabase();
  if (!db) throw EAmbError(QStringLiteral("Not find database ") + FDatabaseName + QStringLiteral(" for TableRec"));
  if (!db->Connected()) throw EAmbError(QStringLiteral("Database ") + FDatabaseName + QStringLiteral(" not connected"));
  if (FQuery->Connection() != db) FQuery->SetDatabaseName(FDatabaseName);

  // FIdentityField points at one of the fields being deleted and has to be cleared along with
  // them.
  DeleteFields();
  FIdentityField = nullptr;
  FIdentitySequence.clear();
  TTableRecList* list = TableRecListOf(db);
  const int session = db->SessionNumber();
  const TTableRec* known = nullptr;
  if (!ReReading) {
    // Runs from the end because the body may remove item i: the indexes still to be visited stay
    // valid.
    for (int i = list->Count() - 1; i >= 0 && !known; --i) {
      TTableRec* r = list->Items(i);
      // Compares the name under which the other record read its columns, not its present one,
      // since a record can be renamed while open.
      if (r == this || !SameText(r->FStructureName, RecName())) continue;
      if (StructureSession(r) == session) {
        known = r;
      } else if (r->IsKeeper) {
        // A keeper of an earlier session only misleads.
        list->Remove(r);
        // Its destructor calls Close, which asks the list to remove it a second time; Remove
        // ignores a record it does not hold. A keeper leaves no further keeper.
        delete r;
      }
    }
  }
  if (known)
    CopyStructure(*known);
  else
    ReadStructure();
  // Recorded only after the columns are in place, so a failed read never makes this record a model
  // for others.
  SetStructureSession(this, session);
  FStructureName = RecName();
  if (FieldCount() > 0 && FIdentityField) FIdentityField->SetNotWritten(true);
  list->Add(this);
  FList = list;
  FActive = true;
  SetModified(false);
  // The fields are new objects: bound editors resolve their names again.
  NotifyRecordChanged();
}

// Copies columns and their settings, not values. The key fields are not copied either: the caller
// sets them afterwards.
void TTableRec::CopyStructure(const TTableRec& Source) {
  Dialect = Source.Dialect;
  for (const TFldRec* s : Source.Fields()) {
    TFldRec* f = AddRecField(this, s->DataType(), s->FieldName());
    CopyKindSettings(*s, *f);
    f->SetNotWritten(s->NotWritten());
    f->SetCalculated(s->Calculated());
  }
  // Looked up by name in this record, because the source's pointer belongs to the source's own
  // field and dies with it.
  FIdentityField = Source.FIdentityField ? FindField(Source.FIdentityField->FieldName()) : nullptr;
  FIdentitySequence = FIdentityField ? Source.FIdentitySequence : QString();
}

void TTableRec::ReadStructure() {
  FQuery->Close();
  FQuery->SetParamCheck(false);
  // The condition is never true, so the server sends column descriptions and no rows.
  RunQueryLines(FQuery.get(), true, {QStringLiteral("SELECT * FROM ") + RecName(), QStringLiteral("WHERE 1=0")});
  TFldRec* autoInc = nullptr;
  const TFieldDefs& defs = FQuery->FieldDefs();
  for (int i = 0; i < defs.Count(); ++i) {
    const TFieldDef& d = defs[i];
    // NUMERIC(p,s) columns other than money are the old server's BCD columns.
    const TFieldType code = d.DataType == ftFMTBcd ? ftBCD : d.DataType;
    // A column of any other type gets no field at all: it is neither selected by the default field
    // list nor written.
    const bool usable = (code >= ftString && code <= ftTypedBinary) || code == ftFixedChar || code == ftWideString ||
                        code == ftGuid;
    if (!usable) continue;
    // A TEXT column is text like any other: read and written with the row, never left out as a
    // memo.
    TFldRec* f = AddRecField(this, code == ftMemo ? ftString : code, d.Name);
    // A binary column of this name can be read but is kept out of INSERT and UPDATE.
    if (SameText(d.Name, QStringLiteral("TimeStamp")) && (code == ftBytes || code == ftVarBytes)) f->SetNotWritten(true);
    if (auto* s = dynamic_cast<TFldString*>(f)) s->SetSize(d.Size);
    // For a BCD column d.Size is the number of decimals: NUMERIC(12,3) gives 3. With precision 0
    // the field keeps its own default.
    if (auto* fl = dynamic_cast<TFldFloat*>(f); fl && code == ftBCD && d.Precision > 0) fl->SetDecimals(d.Size);
    // Only the first auto-increment column becomes the identity, even if the metadata reports
    // several.
    if (code == ftAutoInc && !autoInc) autoInc = f;
  }
  FQuery->Close();
  if (autoInc) SetIdentityField(autoInc);
  if (FieldCount() > 0) {
    // Result metadata does not tell serial columns, nor the sequence of either kind: the
    // catalogue does. The sequence is kept only where every new row's key is drawn from it.
    // The table's name as a literal of the text, not a parameter: a text naming one of the
    // session's temporary tables is asked on the session's own connection, where that table
    // hides the shared one of its name, as it does for the insert.
    const QString tbl = SqlStrLiteral(RecName());
    // Parameters are on for this one query, which binds :col. They are switched off again on
    // success and on failure alike, as later texts carry their values as literals.
    FQuery->SetParamCheck(true);
    // Yields at most one row: a column's name and its sequence. The sequence comes back NULL when
    // the column is no identity column and its default is anything but a plain nextval of that
    // sequence, since currval would then not tell the new key.
    FQuery->SQL().Assign({QStringLiteral("SELECT a.attname, CASE WHEN a.attidentity <> '' OR pg_get_expr(d.adbin, d.adrelid) ="),
                          QStringLiteral("         format('nextval(%L::regclass)', s.seq::regclass) THEN s.seq END"),
                          QStringLiteral("FROM pg_attribute a"),
                          QStringLiteral("LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"),
                          QStringLiteral("CROSS JOIN LATERAL (SELECT pg_get_serial_sequence(") + tbl + QStringLiteral(", a.attname) AS seq) s"),
                          QStringLiteral("WHERE a.attrelid = to_regclass(") + tbl + QStringLiteral(") AND a.attnum > 0 AND NOT a.attisdropped"),
                          QStringLiteral("  AND (a.attidentity <> '' OR s.seq IS NOT NULL) AND (COALESCE(:col, '') = '' OR a.attname = :col)"),
                          QStringLiteral("ORDER BY a.attnum LIMIT 1")});
    // An empty name lifts the restriction: the query then picks the first identity or serial
    // column in table order.
    FQuery->SetParamValue(QStringLiteral("col"), Variant(autoInc ? autoInc->FieldName() : QString()));
    try {
      RunQuery(FQuery.get(), true);
    } catch (...) {
      FQuery->SetParamCheck(false);
      throw;
    }
    if (!FQuery->IsEmpty()) {
      // A column the metadata already marked as auto-increment wins; the catalogue's answer then
      // only adds its sequence.
      TFldRec* f = autoInc ? autoInc : FindField(FQuery->Fields(0)->AsString());
      if (f && !autoInc) SetIdentityField(f);
      if (f) FIdentitySequence = FQuery->Fields(1)->AsString();
    }
    FQuery->Close();
    FQuery->SetParamCheck(false);
  }
}

// The field objects and their values stay after closing; the next Open deletes them.
void TTableRec::Close() {
  if (!FActive) return;
  if (FList) {
    // A record renamed since it opened holds another table's structure: it leaves none behind.
    if (!IsKeeper && !ReReading && FList->KeepStructures && SameText(RecName(), FStructureName) && FList->CountOf(RecName()) == 1) {
      // The last record of its table leaves the structure behind for the next one.
      auto* keeper = new TTableRec();
      keeper->IsKeeper = true;
      keeper->FDatabaseName = FDatabaseName;
      keeper->SetRecName(RecName());
      keeper->FStructureName = RecName();
      keeper->CopyStructure(*this);
      // The keeper takes over the session in which the columns were read, not the current one, so
      // that Open can still tell when they have become stale.
      SetStructureSession(keeper, StructureSession(this));
      // Has to follow CopyStructure: names without a field would be dropped from the key.
      keeper->SetPrimaryFields(FPrimaryFields);
      if (!keeper->FIdentityField) keeper->CounterField = CounterField;
      // Set by hand, as a keeper never goes through Open. With it, deleting the keeper runs the
      // normal Close and takes it off the list.
      keeper->FActive = true;
      keeper->FList = FList;
      keeper->SetModified(false);
      FList->Add(keeper);
    }
    FList->Remove(this);
    FList = nullptr;
  }
  FActive = false;
}

// Builds the empty key copies that SaveKeyValues fills. Names without a field are skipped:
// "id,foo" becomes "id" in a table without foo. An unchanged list returns at once and so keeps the
// key values already saved.
void TTableRec::SetPrimaryFields(const QString& List) {
  if (SameText(List, FPrimaryFields)) return;
  FFldsSav->DeleteFields();
  FPrimaryFields.clear();
  FNewGuidKeys.clear();
  if (List.isEmpty()) return;
  for (const QString& token : List.split(QLatin1Char(','))) {
    TFldRec* f = FindField(token);
    if (!f) continue;
    TFldRec* copy = AddRecField(FFldsSav.get(), f->DataType(), f->FieldName());
    copy->SetNotWritten(f->NotWritten());
    AppendDelimited(FPrimaryFields, QStringLiteral(","), f->FieldName());
    // These keys are drawn by the server: an INSERT writes gen_random_uuid() for them and reads
    // the result back.
    if (f->DataType() == ftGuid && !f->NotWritten()) AppendDelimited(FNewGuidKeys, QStringLiteral(","), f->FieldName());
  }
}

void TTableRec::SetKeyFields(const QString& PrimaryFields, const QString& CounterFieldName) {
  SetPrimaryFields(PrimaryFields);
  // An identity column already numbers the rows, so no MAX-based counter is set up beside it.
  if (FIdentityField) return;
  CounterField.clear();
  if (CounterFieldName.isEmpty()) return;
  TFldRec* f = FindField(CounterFieldName);
  // An unknown counter name falls back to the primary key. This finds a field only for a key of
  // one column: "Code" can match, "A,B" cannot. A GUID key cannot be counted and is refused below.
  if (!f) f = FindField(FPrimaryFields);
  if (f && !dynamic_cast<TFldGUID*>(f)) CounterField = f->FieldName();
}

// Marks the field as not written, which leaves the column to its server default on INSERT. Passing
// null clears the identity but leaves CounterField as it was.
void TTableRec::SetIdentityField(TFldRec* Field) {
  FIdentityField = Field;
  if (Field) {
    Field->SetNotWritten(true);
    CounterField = Field->FieldName();
  }
}

void TTableRec::DeclareFields(const QStringList& Declarations) {
  TFldParser parser;
  for (const QString& d : Declarations) {
    const QString text = d.trimmed();
    if (text.isEmpty()) continue;
    parser.Parse(text);
    // Fields that already exist win, so a declaration only adds what is lacking and does not alter
    // a column read from the table.
    if (FindField(parser.Name)) continue;
    TFldRec* f = AddRecField(this, parser.DataType, parser.Name);
    if (auto* s = dynamic_cast<TFldString*>(f)) s->SetSize(parser.Width);
    if (auto* fl = dynamic_cast<TFldFloat*>(f); fl && parser.DataType == ftBCD) fl->SetDecimals(parser.Decimals);
  }
}

void TTableRec::DeclareFields(std::initializer_list<const char*> Declarations) {
  QStringList list;
  for (const char* d : Declarations) list << QString::fromUtf8(d);
  DeclareFields(list);
}

// ---- rows ----

void TTableRec::SetMonitorAction(int Action) {
  // More than monitoring hangs on this number: GetValueLiteral draws new GUID keys only while it
  // is 1, so it must be set before the INSERT text is built.
  FMonitorAction = Action;
  TQueryRec& c = SqlMonContext();
  if (Action == 0) {
    c = TQueryRec();
    return;
  }
  c.Kind = QStringLiteral("TableRec");
  c.Name = RecName();
  switch (Action) {
    case 5: c.Action = QStringLiteral("Выбор"); break;
    case 1: c.Action = QStringLiteral("Добавление"); break;
    case 2: c.Action = QStringLiteral("Изменение"); break;
    case 3: c.Action = QStringLiteral("Удаление"); break;
    default: c.Action.clear(); break;
  }
}

// Common frame of the four row calls. Both exits end the update block and reset the monitor
// action; an exception travels on and leaves the modified flag untouched.
bool TTableRec::DoAction(int Action, bool (TTableRec::*Step)()) {
  SetMonitorAction(Action);
  // A window that may have to take its writes back keeps the rows as they were.
  TWriteJournal* journal = Action >= 1 && Action <= 3 && !FPrimaryFields.isEmpty() ? TWriteJournal::Active() : nullptr;
  BeginUpdate();
  bool result = false;
  try {
    // For an update or delete the old row must be noted before the step, while it still exists in
    // its former state.
    if (journal && Action != 1) {
      QString key;
      GetKeyCondition(key);
      journal->NoteBefore(FDatabaseName, RecName(), key);
    }
    if (journal) NoteOwnWrites(*journal, Action, false);
    result = (this->*Step)();
    // An inserted row can be noted only afterwards: its key may come from the server, and DoInsert
    // has saved it by now.
    if (journal && result && Action == 1) {
      QString key;
      GetKeyCondition(key);
      journal->NoteInserted(FDatabaseName, RecName(), key);
    }
    if (journal && result) NoteOwnWrites(*journal, Action, true);
  } catch (...) {
    EndUpdate();
    SetMonitorAction(0);
    throw;
  }
  EndUpdate();
  SetModified(false);
  SetMonitorAction(0);
  return result;
}

bool TTableRec::Read() { return DoAction(5, &TTableRec::DoRead); }
bool TTableRec::Insert() { return DoAction(1, &TTableRec::DoInsert); }
bool TTableRec::Update() { return DoAction(2, &TTableRec::DoUpdate); }
bool TTableRec::Delete() { return DoAction(3, &TTableRec::DoDelete); }

// Uses the same numbers as DoAction. Any other Kind returns false without touching the database.
bool TTableRec::Apply(int Kind) {
  switch (Kind) {
    case 1: return Insert();
    case 2: return Update();
    case 3: return Delete();
    default: return false;
  }
}

// Restores the flag's former value instead of false, so a caller that had already asked for
// exceptions keeps them, whether the insert returns or throws.
bool TTableRec::InsertRaising() {
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  try {
    const bool r = Insert();
    RaiseRecordErrors = saved;
    return r;
  } catch (...) {
    RaiseRecordErrors = saved;
    throw;
  }
}

// Saves and restores the flag as InsertRaising does, so the two can be nested.
bool TTableRec::UpdateRaising() {
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  try {
    const bool r = Update();
    RaiseRecordErrors = saved;
    return r;
  } catch (...) {
    RaiseRecordErrors = saved;
    throw;
  }
}

// FPrimaryFields is used here as one field name, so this needs a key of a single column. All other
// values are cleared first and stay so if the row is not found.
bool TTableRec::ReadByKey(const Variant& Key) {
  ClearValues();
  FieldByName(FPrimaryFields)->SetValue(Key);
  return Read();
}

// The only place where a row statement's failure becomes either an exception or false.
bool TTableRec::RunSql(bool Open) {
  if (RaiseRecordErrors) {
    RunQuery(FQuery.get(), Open);
    return true;
  }
  return TryRunQuery(FQuery.get(), Open);
}

// Does not look at RaiseRecordErrors: errors are raised to the caller, which may have to roll back
// before deciding how to report them.
void TTableRec::RunStep(const QStringList& Lines, bool Open) {
  FQuery->Close();
  RunQueryLines(FQuery.get(), Open, Lines);
}

bool TTableRec::DoRead() {
  // TimeStamp is emptied even if no row is found, while the other fields then keep their values.
  if (TFldRec* ts = FindField(QStringLiteral("TimeStamp"))) ts->Clear();
  // The row to read is named by the fields' present values, so they become the saved key before
  // the WHERE is built.
  SaveKeyValues();
  if (FFldsSav->FieldCount() == 0) {
    AmbHooks::Message(QStringLiteral("Не определен первичный ключ в таблице ") + RecName());
    return false;
  }
  // The list is built on the first read and kept for later ones; a list set beforehand is used as
  // it stands.
  if (SelectList.isEmpty()) GetAllFieldList(SelectList);
  QStringList lines{QStringLiteral("SELECT"), SelectList, QStringLiteral("FROM ") + RecName()};
  AddKeyWhere(lines);
  lines << QStringLiteral("LIMIT 1");
  FQuery->Close();
  FQuery->SQL().Assign(lines);
  bool found = false;
  if (RunSql(true)) {
    if (FQuery->Active() && !FQuery->IsEmpty()) {
      LoadFromDataSet(*FQuery);
      // Saved again from the loaded row, so the key is held as the server returned it.
      SaveKeyValues();
      found = true;
    }
    FQuery->Close();
  }
  AfterWrite();
  return found;
}

// Names the columns whose new values only the server knows: the identity, or else the counter, and
// the generated GUID keys. A counter that is itself such a key is listed once.
void TTableRec::GetReturningList(QString& Text) const {
  Text.clear();
  if (FIdentityField) AppendDelimited(Text, QStringLiteral(","), FIdentityField->FieldName());
  if (!FIdentityField)
    if (const TFldRec* counter = FindField(CounterField); counter && IsWritten(counter))
      AppendDelimited(Text, QStringLiteral(","), counter->FieldName());
  if (!FNewGuidKeys.isEmpty())
    for (const QString& k : FNewGuidKeys.split(QLatin1Char(',')))
      if (!InNameList(Text, k)) AppendDelimited(Text, QStringLiteral(","), k);
}

// Returns whether the insert's text yields a row, which RunInsert needs to know to open it as a
// query.
bool TTableRec::AddKeyReadBack(QStringList& Lines) const {
  QString returning;
  GetReturningList(returning);
  if (returning.isEmpty()) return false;
  // The sequence serves only if the identity is the sole value to fetch; with a GUID key as well,
  // RETURNING has to bring both. The identity must also be left to its default, or currval would
  // not be this row's key.
  if (FIdentityField && !FIdentitySequence.isEmpty() && !IsWritten(FIdentityField) && SameText(returning, FIdentityField->FieldName())) {
    // The sequence's value of this session, read in the same text: a RETURNING would also pass
    // the new row through the table's read policy.
    const QString cast = FIdentityField->DataType() == ftLargeint ? QString() : QStringLiteral("::integer");
    Lines << QStringLiteral(";") << QStringLiteral("SELECT currval(") + SqlStrLiteral(FIdentitySequence) + QStringLiteral(")") + cast +
                                        QStringLiteral(" AS ") + FIdentityField->FieldName();
  } else {
    Lines << QStringLiteral("RETURNING ") + returning;
  }
  return true;
}

bool TTableRec::DoInsert() {
  const TFldRec* counter = FindField(CounterField);
  const bool useCounter = !FIdentityField && counter && IsWritten(counter);
  QStringList insert;
  // The flag lives only while the text is built, as it changes what GetValueLiteral and BuildSql
  // write. It is reset on an exception too, or the next text would be built as a counter insert.
  FCounterInsert = useCounter;
  try {
    BuildSql(1, insert);
  } catch (...) {
    FCounterInsert = false;
    throw;
  }
  FCounterInsert = false;
  // BuildSql adds nothing when no field is written, for example in a table with just an identity
  // column; this form still creates the row.
  if (insert.isEmpty()) insert << QStringLiteral("INSERT INTO ") + RecName() + QStringLiteral(" DEFAULT VALUES");
  const bool returns = AddKeyReadBack(insert);
  QStringList before, after;
  BeforeInsertSql(before);
  AfterBuildSql(1, after);
  const bool ok = RunInsert(before, insert, after, useCounter, returns);
  // The server's key is in the fields by now. Saving it lets a following Update or Delete address
  // the new row.
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TTableRec::RunInsert(const QStringList& BeforeLines, const QStringList& InsertLines, const QStringList& AfterLines, bool Counter,
                          bool Returns) {
  TAmbVirtualDatabase* db = FQuery->Connection();
  // Stands outside the try so that the handlers can see it: only a transaction started here may be
  // rolled back here.
  bool own = false;
  for (int attempt = 1;; ++attempt) {
    // Created anew for each attempt, so values from a failed run never reach the fields.
    std::vector<std::pair<QString, Variant>> returned;
    try {
      if (db && !db->Connected()) db->Open();
      // Comes before the status check below, which decides whether a transaction of our own is
      // needed.
      if (db) db->FinishPending();
      // The lock and the insert must share a transaction; a caller's open one is used as it is.
      own = db && (Counter || !AfterLines.isEmpty() || !BeforeLines.isEmpty()) && PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
      // Under a counter every other insert into the table waits for the lock until this one
      // commits: a transaction of our own goes to the server in one text, from its start to its
      // commit, and nothing under the lock waits for this workstation.
      QStringList insert = InsertLines;
      // The lock's name holds the table in lower case and the extra condition. Table Docs with the
      // condition kind=2 gives "amb counter docs kind=2", so different spellings of the table
      // share one lock, while groups numbered apart have different names.
      if (Counter) {
        // A statement of its own before the insert: a MAX in the statement that took the lock
        // would see the rows of a snapshot older than the lock. It returns no rows, so the
        // insert's are the text's result.
        QString extra;
        GetExtraWhere(extra);
        insert.prepend(QStringLiteral("DO $amb$BEGIN PERFORM AmbSerialize(") +
                       SqlStrLiteral(QStringLiteral("amb counter ") + RecName().toLower() + QLatin1Char(' ') + extra) +
                       QStringLiteral("); END$amb$;"));
      }
      // The finished text runs in the order BEGIN, the before lines, the counter lock, the insert,
      // the after lines, COMMIT. In a caller's transaction, or when none is needed, the before and
      // after lines are sent as separate steps instead.
      if (own) {
        if (!BeforeLines.isEmpty()) insert = BeforeLines + QStringList{QStringLiteral(";")} + insert;
        insert.prepend(QStringLiteral("BEGIN;"));
        insert << QStringLiteral(";") << AfterLines << QStringLiteral(";COMMIT");
      }
      if (!own && !BeforeLines.isEmpty()) RunStep(BeforeLines, false);
      {
        // The insert's rows are the text's first; a later statement's error still raises.
        const auto keep = qScopeGuard([this, was = FQuery->AllResults] { FQuery->AllResults = was; });
        FQuery->AllResults = own && Returns;
        RunStep(insert, Returns);
        if (Returns && FQuery->Active() && !FQuery->IsEmpty())
          for (int i = 0; i < FQuery->FieldCount(); ++i)
            returned.emplace_back(FQuery->Fields(i)->FieldName(), FQuery->Fields(i)->Value());
        if (FQuery->AllResults) FQuery->RaiseKeptError();
      }
      FQuery->Close();
      if (!own && !AfterLines.isEmpty()) RunStep(AfterLines, false);
    } catch (const EQueryException& e) {
      FQuery->Close();
      // An error leaves the session inside an aborted transaction, as the COMMIT at the end of the
      // text was not reached. It is ended before any message, so no locks are held while one is
      // shown.
      if (own) RollbackOpenTransaction(db);
      // Repeated only in our own transaction. In a caller's transaction the earlier work would be
      // undone as well, and running the insert alone could not bring it back.
      if (own && Retryable(e) && attempt < kInsertAttempts) continue;
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (const EAbort&) {
      // An abort is deliberate: it returns false with no message.
      FQuery->Close();
      if (own) RollbackOpenTransaction(db);
      if (RaiseRecordErrors) throw;
      return false;
    } catch (const EAmbError& e) {
      FQuery->Close();
      if (own) RollbackOpenTransaction(db);
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (...) {
      FQuery->Close();
      if (own) RollbackOpenTransaction(db);
      throw;
    }
    // The values of a committed row only.
    for (const auto& [name, value] : returned)
      if (TFldRec* f = FindField(name)) f->SetValue(value);
    return true;
  }
}

namespace {
QString RecordGoneText() { return QStringLiteral("Запись не найдена!"); }
}  // namespace

bool TTableRec::DoUpdate() {
  // Without a key the text would have no WHERE and would change every row.
  if (FPrimaryFields.isEmpty()) return false;
  QStringList own, lines;
  // The base class's text is built separately as a yardstick. If the real text starts with the
  // same lines, its first count belongs to this row. Only the last line may go on: after "WHERE
  // id=5" it may read "WHERE id=5 AND kind=2".
  TTableRec::BuildSql(2, own);
  BuildSql(2, lines);
  AfterBuildSql(2, lines);
  // The row's own UPDATE leads the text: its count tells whether the row is still there (deleted,
  // or its key changed, at another workstation meanwhile).
  const bool counted = !own.isEmpty() && lines.size() >= own.size() && lines.mid(0, own.size() - 1) == own.mid(0, own.size() - 1) &&
                       lines[own.size() - 1].startsWith(own.last());
  // What follows it must not stay behind when the row is gone.
  const bool more = counted && lines.size() > own.size();
  TAmbVirtualDatabase* db = FQuery->Connection();
  if (more && db && !db->Connected()) db->Open();
  if (more && db) db->FinishPending();
  // Inside a caller's transaction a savepoint takes the place of BEGIN, so undoing this update
  // spares the caller's earlier work.
  const bool inTx = more && db && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE;
  bool ok = false;
  try {
    if (more) RunStep({inTx ? QStringLiteral("SAVEPOINT amb_record") : QStringLiteral("BEGIN")}, false);
    FQuery->Close();
    FQuery->SQL().Assign(lines);
    ok = RunSql(false);
    // Counts the first statement alone; the rows of those appended by AfterBuildSql say nothing
    // about whether this row still exists.
    const bool gone = ok && counted && FQuery->FirstRowsAffected() == 0;
    // Also runs after a failed statement: going back to the savepoint makes a caller's aborted
    // transaction usable again.
    if (more && (gone || !ok)) RunStep({inTx ? QStringLiteral("ROLLBACK TO SAVEPOINT amb_record") : QStringLiteral("ROLLBACK")}, false);
    else if (more) RunStep({inTx ? QStringLiteral("RELEASE SAVEPOINT amb_record") : QStringLiteral("COMMIT")}, false);
    if (gone) {
      // The rollback has already been done here, so the handler below finds our own transaction
      // closed and only passes the error on.
      if (RaiseRecordErrors) throw EDatabaseError(RecordGoneText());
      AmbHooks::Message(RecordGoneText());
      ok = false;
    }
  } catch (...) {
    if (more && !inTx) RollbackOpenTransaction(db);
    AfterWrite();
    throw;
  }
  // The saved key moves on only after success. When a key was changed from 5 to 7 and the update
  // failed, the next try must still look for 5.
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TTableRec::DoDelete() {
  // With no key the DELETE would have no WHERE and would empty the table.
  if (FPrimaryFields.isEmpty()) return false;
  QStringList lines;
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  FQuery->Close();
  FQuery->SQL().Assign(lines);
  return RunSql(false);
}

namespace {
// A TEXT column's string field, which the blob routines read and write as a memo.
TFldString* TextColumnField(TFldRec* Field) {
  // Size 0 marks a string without a declared width. A field of limited width gives null, and
  // ReadBlob and WriteBlob then return false for it.
  auto* s = dynamic_cast<TFldString*>(Field);
  return s && s->Size() == 0 ? s : nullptr;
}
}  // namespace

// Looks the row up by the saved key, not by edited field values. True means the query ran: a
// missing row also gives true, with an empty Stream.
bool TTableRec::ReadBlob(const QString& FieldName, QByteArray& Stream) {
  if (TFldString* text = TextColumnField(FindField(FieldName))) {
    QStringList lines{QStringLiteral("SELECT ") + text->FieldName(), QStringLiteral("FROM ") + RecName()};
    AddKeyWhere(lines);
    FQuery->Close();
    FQuery->SQL().Assign(lines);
    if (!RunSql(true)) return false;
    // Copied out before the query is closed, as the result's fields belong to it.
    const QString value = FQuery->Active() && !FQuery->IsEmpty() ? FQuery->Fields(0)->AsString() : QString();
    FQuery->Close();
    Stream = value.toUtf8();
    text->SetAsString(value);
    return true;
  }
  auto* blob = dynamic_cast<TFldBlob*>(FindField(FieldName));
  if (!blob) return false;
  QStringList lines{QStringLiteral("SELECT ") + blob->FieldName(), QStringLiteral("FROM ") + RecName()};
  AddKeyWhere(lines);
  FQuery->Close();
  FQuery->SQL().Assign(lines);
  if (!RunSql(true)) return false;
  if (!FQuery->Active() || FQuery->IsEmpty())
    Stream.clear();
  else
    ReadBlobField(*FQuery->Fields(0), Stream, blob->Packed());
  FQuery->Close();
  return true;
}

// The row is found by the saved key. False is returned only when FieldName is neither a text
// column without a width nor a blob field.
bool TTableRec::WriteBlob(const QString& FieldName, QByteArray& Stream) {
  QString cond;
  GetKeyCondition(cond);
  if (TFldString* text = TextColumnField(FindField(FieldName))) {
    WriteBlobColumn(FQuery.get(), RecName(), text->FieldName(), cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond, ftMemo,
                    &Stream, false, false);
    // The field holds what the column now holds: a later update writes it again unchanged.
    const bool modified = Modified();
    text->SetAsString(QString::fromUtf8(Stream));
    // Puts back the former flag: storing the text is no new edit, and edits still waiting in other
    // fields must not be lost from view.
    SetModified(modified);
    return true;
  }
  auto* blob = dynamic_cast<TFldBlob*>(FindField(FieldName));
  if (!blob) return false;
  WriteBlobColumn(FQuery.get(), RecName(), blob->FieldName(), cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond,
                  blob->DataType(), &Stream, blob->Packed(), false);
  return true;
}

// ---- values ----

void TTableRec::SaveKeyValues() {
  // Saved copies stand for the row as the server knows it. If the user changes id from 5 to 7, the
  // WHERE keeps saying 5 until the update has succeeded and this is called.
  for (TFldRec* s : FFldsSav->Fields())
    if (const TFldRec* f = FindField(s->FieldName())) s->Assign(*f);
}

void TTableRec::LoadFromDataSet(const TDataSet& DataSet) {
  // Fields without a column in the data set keep their values, so a partial SELECT may be loaded.
  for (TFldRec* f : Fields())
    if (const TField* col = DataSet.FindField(f->FieldName())) f->LoadFromField(*col);
}

void TTableRec::AssignValues(const TFldsRec& Source) {
  // Matches by name and skips what the source lacks. The saved key stays, so a record filled this
  // way still addresses its old row until it is read or inserted.
  for (TFldRec* f : Fields())
    if (const TFldRec* s = Source.FindField(f->FieldName())) f->AssignValue(*s);
}

void TTableRec::AssignValues(const TDataSet& Source) {
  for (TFldRec* f : Fields())
    if (const TField* s = Source.FindField(f->FieldName())) f->AssignValue(*s);
}

void TTableRec::ClearValues() {
  TFldsRec::ClearValues();
  // The cleared values become the saved key as well; otherwise an Update after clearing would
  // overwrite the former row.
  SaveKeyValues();
  AfterWrite();
}

void TTableRec::FieldChanged(TFldRec* Field) {
  // A copy, because an editor may bind or unbind sources while it handles the change.
  const std::vector<TRecSource*> sources = FSources;
  for (TRecSource* s : sources) s->FieldChanged(Field);
}

void TTableRec::NotifyRecordChanged() {
  // Sources and links are both walked as copies, as RecordChanged may alter either list.
  const std::vector<TRecSource*> sources = FSources;
  for (TRecSource* s : sources) {
    const std::vector<TRecLink*> links = s->Links();
    for (TRecLink* l : links) l->RecordChanged();
  }
  const std::vector<TRecLink*> links = FDirectLinks;
  for (TRecLink* l : links) l->RecordChanged();
}

// ---- statement text ----

void TTableRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  // Holds for the whole Insert call and overrides any value the field already has; the key drawn
  // by the server comes back through RETURNING.
  if (FMonitorAction == 1 && InNameList(FNewGuidKeys, Field->FieldName())) {
    Text = QStringLiteral("gen_random_uuid()");
    return;
  }
  if (FCounterInsert && SameText(Field->FieldName(), CounterField)) {
    // With a step of 10 and a minimum of 100, an empty table gives GREATEST(0+10,100) = 100, and a
    // highest number of 250 gives 260.
    Text = QStringLiteral("GREATEST(COALESCE(MAX(%1),0)+%2,%3)").arg(Field->FieldName()).arg(CounterStep).arg(CounterMin);
    return;
  }
  Field->GetSqlLiteral(Text);
}

// Appends to Lines and does not clear them. With no written field, kinds 1 and 2 add nothing,
// which callers detect by the empty list.
void TTableRec::BuildSql(int Kind, QStringList& Lines) {
  std::vector<TFldRec*> written;
  for (TFldRec* f : Fields())
    if (IsWritten(f)) written.push_back(f);
  switch (Kind) {
    case 1: {
      if (written.empty()) return;
      QStringList names, values;
      for (TFldRec* f : written) {
        QString v;
        GetValueLiteral(f, v);
        names << f->FieldName();
        values << v;
      }
      Lines << QStringLiteral("INSERT INTO ") + RecName() + QLatin1Char('(') << names.join(QLatin1Char(','));
      // A SELECT of MAX and literals without GROUP BY returns exactly one row even when nothing
      // matches, so the first row of a table is inserted too. The extra condition limits MAX to
      // the same group that the lock's name covers.
      if (FCounterInsert) {
        // The counter's MAX is read by the inserting statement itself, under the lock.
        Lines << QStringLiteral(") SELECT") << values.join(QLatin1Char(',')) << QStringLiteral("FROM ") + RecName();
        QString extra;
        GetExtraWhere(extra);
        if (!extra.isEmpty()) Lines << QStringLiteral("WHERE ") + extra;
      } else {
        Lines << QStringLiteral(") VALUES(") << values.join(QLatin1Char(',')) << QStringLiteral(")");
      }
      break;
    }
    case 2: {
      if (written.empty()) return;
      QStringList assigns;
      for (TFldRec* f : written) {
        QString v;
        // Only an INSERT draws a new key: an UPDATE, also one built while inserting, writes the
        // key the record has.
        if (InNameList(FNewGuidKeys, f->FieldName())) f->GetSqlLiteral(v);
        else GetValueLiteral(f, v);
        assigns << f->FieldName() + QLatin1Char('=') + v;
      }
      Lines << QStringLiteral("UPDATE ") + RecName() + QStringLiteral(" SET") << assigns.join(QLatin1Char(','));
      AddKeyWhere(Lines);
      break;
    }
    case 3:
      Lines << QStringLiteral("DELETE FROM ") + RecName();
      AddKeyWhere(Lines);
      break;
    default: break;
  }
}

// Built from the saved key copies: keys A=1 and B empty give "A=1 AND B IS NULL". The text is
// empty when no key is set, and AddKeyWhere then adds no WHERE at all.
void TTableRec::GetKeyCondition(QString& Text) const {
  QStringList terms;
  for (const TFldRec* s : FFldsSav->Fields()) {
    const QString lit = s->SqlLiteral();
    // A key that may be NULL never reaches "=".
    terms << (lit == QLatin1String("NULL") ? s->FieldName() + QStringLiteral(" IS NULL") : s->FieldName() + QLatin1Char('=') + lit);
  }
  Text = terms.join(QStringLiteral(" AND "));
}

void TTableRec::AddKeyWhere(QStringList& Lines) const {
  QString cond;
  GetKeyCondition(cond);
  if (!cond.isEmpty()) Lines << QStringLiteral("WHERE ") + cond;
}

// Prefix is put before the name as it is, so an alias needs its own dot: "t." gives "t.Name".
// Calculated fields and blobs that are not written are left out.
void TTableRec::GetFieldList(const QStringList& Exclude, QString& Text, const QString& Prefix) const {
  QStringList names;
  for (const TFldRec* f : Fields()) {
    if (f->Calculated()) continue;
    if (f->NotWritten() && dynamic_cast<const TFldBlob*>(f)) continue;
    if (std::any_of(Exclude.begin(), Exclude.end(), [f](const QString& n) { return SameText(n, f->FieldName()); })) continue;
    names << Prefix + f->FieldName();
  }
  Text = names.join(QLatin1Char(','));
}

// Unlike GetFieldList this adds the dot itself and also lists calculated and unwritten fields,
// unless Names holds them.
void TTableRec::GetFieldListExcept(const QString& Names, const QString& Prefix, QString& Text) const {
  QStringList names;
  for (const TFldRec* f : Fields())
    if (!InNameList(Names, f->FieldName()))
      names << (Prefix.isEmpty() ? f->FieldName() : Prefix + QLatin1Char('.') + f->FieldName());
  Text = names.join(QLatin1Char(','));
}

// Goes through the fields in the same order as GetFieldListExcept, so with equal Names the two
// lists match position by position as columns and values.
void TTableRec::GetValueListExcept(const QString& Names, QString& Text) const {
  QStringList values;
  for (const TFldRec* f : Fields())
    if (!InNameList(Names, f->FieldName())) values << f->SqlLiteral();
  Text = values.join(QLatin1Char(','));
}

// Prefix is required, since the dot is always written: prefix s gives A=s.A, B=s.B. Each item ends
// in a line break, with the comma at the start of the next line.
void TTableRec::GetAssignListExcept(const QString& Names, const QString& Prefix, QString& Text) const {
  QStringList items;
  for (const TFldRec* f : Fields())
    if (!InNameList(Names, f->FieldName()))
      items << f->FieldName() + QLatin1Char('=') + Prefix + QLatin1Char('.') + f->FieldName() + QStringLiteral("\r\n");
  Text = items.join(QLatin1Char(','));
}

// ---- TDblKeyRec ----

bool TDblKeyRec::Insert() {
  if (!TTableRec::Insert()) return false;
  // With no key or one of several columns there is no single field to take the identity's value,
  // so the plain insert is all.
  if (PrimaryFields().isEmpty() || PrimaryFields().contains(QLatin1Char(','))) return true;
  TFldRec* key = FindField(PrimaryFields());
  TAmbVirtualDatabase* db = GetDatabase();
  if (key && db && db->IsSqlServer() && IdentityField() && key != IdentityField()) {
    // Copies the new number within the record and sends no statement. Saving it as the key makes
    // later calls look for the row under that value.
    key->AssignValue(*IdentityField());
    SaveKeyValues();
    // The insert was noted before the key came from the identity: the row is known by it now.
    if (TWriteJournal* journal = TWriteJournal::Active()) {
      QString condition;
      GetKeyCondition(condition);
      journal->NoteInserted(DatabaseName(), RecName(), condition);
    }
  }
  return true;
}

// ---- TTableRecList ----

TTableRecList::~TTableRecList() {
  // Switched off first so that no keeper is left in a list that is about to disappear.
  KeepStructures = false;
  Clear();
}

// The list owns only its keepers; other records belong to their creators and take themselves off
// in Close.
void TTableRecList::Add(TTableRec* Rec) { FItems.push_back(Rec); }

void TTableRecList::Remove(TTableRec* Rec) {
  auto it = std::find(FItems.begin(), FItems.end(), Rec);
  // A record that is not in the list is passed over, which the removal of old keepers in Open
  // relies on.
  if (it != FItems.end()) FItems.erase(it);
}

// Counts keepers as well. Close relies on this: with a keeper already present the count is at
// least 2, and no second one is made.
int TTableRecList::CountOf(const QString& TableName) const {
  return static_cast<int>(
      std::count_if(FItems.begin(), FItems.end(), [&](const TTableRec* r) { return SameText(r->RecName(), TableName); }));
}

// Returns the earliest match in the list, which may be a keeper, or null.
TTableRec* TTableRecList::Find(const QString& TableName) const {
  for (TTableRec* r : FItems)
    if (SameText(r->RecName(), TableName)) return r;
  return nullptr;
}

void TTableRecList::Clear() {
  while (!FItems.empty()) {
    TTableRec* r = FItems.back();
    FItems.pop_back();
    // A record that outlives the list must not reach back into it when it closes later.
    r->FList = nullptr;
    if (r->IsKeeper) {
      // Makes the Close in the keeper's destructor return at once, as the item is already off the
      // list.
      r->FActive = false;
      delete r;
    }
  }
}

namespace {

// A database's list lives exactly as long as the database: the database keeps the only strong
// reference (in a callback it holds for its whole life), the registry a weak one.
struct TListRegistry {
  // Guards the registry only; the lists it hands out are used without this lock.
  QMutex Lock;
  std::vector<std::pair<TAmbVirtualDatabase*, std::weak_ptr<TTableRecList>>> Items;
};

TListRegistry& Registry() {
  static TListRegistry r;
  return r;
}

}  // namespace

TTableRecList* TableRecListOf(TAmbVirtualDatabase* Database) {
  if (!Database) return nullptr;
  TListRegistry& reg = Registry();
  QMutexLocker lock(&reg.Lock);
  // Expired entries go first, so a new database created at a destroyed one's address cannot be
  // taken for it.
  reg.Items.erase(std::remove_if(reg.Items.begin(), reg.Items.end(), [](const auto& e) { return e.second.expired(); }),
                  reg.Items.end());
  for (const auto& e : reg.Items)
    if (e.first == Database)
      if (auto list = e.second.lock()) return list.get();
  auto list = std::make_shared<TTableRecList>();
  // The callback does nothing when called: its captured pointer is what keeps the list alive.
  Database->AddSessionRebuilt([list](TAmbVirtualDatabase&) {});
  reg.Items.emplace_back(Database, list);
  // The plain pointer stays valid as long as the database does, so callers must not hold it
  // longer.
  return list.get();
}

std::unique_ptr<TTableRec> CreateTableRec(const QString& DatabaseName, const QString& TableName,
                                          const QString& PrimaryFields, const QString& CounterField) {
  auto rec = std::make_unique<TTableRec>();
  rec->SetDatabaseName(DatabaseName);
  rec->SetRecName(TableName);
  // Table name and database must be set before this line, and the keys after it, because they are
  // looked up among the fields it creates.
  rec->Reopen();
  rec->SetKeyFields(PrimaryFields, CounterField);
  return rec;
}

// Gives a whole piece of work the error handling of a single row call: an abort returns false in
// silence, and an EAmbError is shown first. Other exceptions pass through.
bool RunRecordTransaction(TTableRec& Rec, const std::function<bool()>& Work) {
  try {
    return RunInTransaction(Rec.Query(), Work);
  } catch (const EAbort&) {
    if (RaiseRecordErrors) throw;
    return false;
  } catch (const EAmbError& e) {
    if (RaiseRecordErrors) throw;
    ShowQueryError(e);
    return false;
  }
}

// Sends all lines as one text, within a transaction of its own if none is open. The lines must
// bring their own semicolons, the last one too, since COMMIT follows directly.
bool RunRecordBatch(TTableRec& Rec, const QStringList& Lines) {
  if (Lines.isEmpty()) return false;
  TAmbQuery* q = Rec.Query();
  q->Close();
  TAmbVirtualDatabase* db = Rec.GetDatabase();
  bool own = false;
  auto rollback = [&] {
    // Only a transaction started here is rolled back; a caller's open one is left for the caller
    // to end.
    if (own && db && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK &&
        PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
      PQclear(PQexec(db->Handle(), "ROLLBACK"));
  };
  try {
    if (db && !db->Connected()) db->Open();
    if (db) db->FinishPending();
    // Read only after the database is open and pending work is finished, so the status is that of
    // the moment the text is sent.
    own = !db || !db->Handle() || PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
    QStringList text;
    if (own) text << QStringLiteral("BEGIN;");
    text << Lines;
    if (own) text << QStringLiteral("COMMIT;");
    q->SQL().Assign(text);
    RunQuery(q, false);
    q->Close();
    return true;
  } catch (const EAbort&) {
    q->Close();
    rollback();
    if (RaiseRecordErrors) throw;
    return false;
  } catch (const EAmbError& e) {
    q->Close();
    rollback();
    if (RaiseRecordErrors) throw;
    ShowQueryError(e);
    return false;
  }
}
