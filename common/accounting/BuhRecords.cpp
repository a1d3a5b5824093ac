/*
 * Builds the record classes for the accounting tables: entries, chart of accounts, balances,
 * templates and the documents that post entries. Constructors open the table and set its key
 * through one helper. The overrides of clearing, reading and saving then fill in the current
 * chart, place and login around the inherited call. The two documents with a RePost flag generate
 * their BUHPROV statements in BuildSql, as text appended to the row's own update, and PostEntries
 * there deletes the old entries before it inserts new ones. NoteOwnWrites tells the write journal
 * about those rows before and after the write, which hidden SQL would otherwise escape.
 */
#include "BuhRecords.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WriteJournal.h"

namespace {

// Entries a document's own statements replace or remove are noted before the write (when
// Writes), and those it posted after it.
void NoteDocEntries(TWriteJournal& Journal, const QString& Database, const QString& Condition, bool After, bool Writes, bool& Noted) {
  // The decision is stored in Noted at the first call because it cannot be repeated at the second:
  // BuildSql clears RePost in between, so a caller's Writes may be false by then. Noted is cleared
  // at the end, so one write's state does not reach the next.
  if (!After) {
    Noted = Writes;
    if (Noted) Journal.NoteRowsBefore(Database, QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"), Condition);
    return;
  }
  if (Noted) Journal.NoteRowsInserted(Database, QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"), Condition);
  Noted = false;
}

const QString kPlanId = QStringLiteral("Plan_Id");

// Opens Rec on Database (the accounting database when empty) for Table, keyed by Key.
void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key, const QString& Counter = QString()) {
  // The database and table name are set before Reopen, and the fields are there once this returns;
  // TBuhOstRec relies on that to choose its key.
  Rec.SetDatabaseName(Database.isEmpty() ? BuhDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, Counter);
}

// A table without the field is skipped silently, so the shared fill-in code serves tables with
// different sets of columns.
void SetIfPresent(TFldsRec& Rec, const QString& Name, const QString& Value) {
  if (TFldRec* f = Rec.FindField(Name)) f->SetAsString(Value);
}

void SetCurrentPlan(TFldsRec& Rec) { SetIfPresent(Rec, kPlanId, CurrentPlanId()); }

QString Text(const TFldsRec& Rec, const QString& Name) {
  const TFldRec* f = Rec.FindField(Name);
  return f ? f->GetAsString() : QString();
}

// A missing field reads as 0, which callers treat the same as an unset key or a switched-off flag.
int Int(const TFldsRec& Rec, const QString& Name) {
  const TFldRec* f = Rec.FindField(Name);
  return f ? f->GetAsInteger() : 0;
}

// Table ids are kept in lower case.
void LowerTableIds(TFldsRec& Rec) {
  // Null ids stay null; only a filled id is rewritten.
  for (const char* name : {"Table_Id", "HTable_Id"})
    if (TFldRec* f = Rec.FindField(QString::fromLatin1(name)); f && !f->IsNull()) f->SetAsString(f->GetAsString().toLower());
}

// Without a settings store the entry is stamped with 0.
int ExeId() { return SettingsStore() ? SettingsStore()->FileId() : 0; }

}  // namespace

// ---- entries ----

TProvRec::TProvRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BUHPROV"), QStringLiteral("KeyProv")); }

TProvRec::~TProvRec() = default;

// The cast copies just the field set into the snapshot, not a second complete entry record with a
// snapshot of its own.
void TProvRec::SaveSnapshot() { FSaved = std::make_unique<TFldsRec>(static_cast<const TFldsRec&>(*this)); }

// With no snapshot the entry counts as changed, so it gets stamped. A field that the snapshot
// lacks also counts as a change.
bool TProvRec::ChangedSinceSnapshot() const {
  if (!FSaved) return true;
  for (const TFldRec* f : Fields()) {
    const QString& name = f->FieldName();
    // The key and the change stamps are left out: they are bookkeeping, and a difference in them
    // alone must not make an entry look edited.
    if (name.compare(QLatin1String("KeyProv"), Qt::CaseInsensitive) == 0 || name.compare(UserIDName(), Qt::CaseInsensitive) == 0 ||
        name.compare(ChgDateName(), Qt::CaseInsensitive) == 0)
      continue;
    if (!FSaved->FindField(name) || CompareField(*FSaved, name) != 0) return true;
  }
  return false;
}

// The snapshot comes last, so the chart filled in here is part of the starting state and does not
// count as an edit.
void TProvRec::ClearValues() {
  TLogRecCustom::ClearValues();
  SetCurrentPlan(*this);
  SaveSnapshot();
}

bool TProvRec::DoRead() {
  const bool found = TLogRecCustom::DoRead();
  SaveSnapshot();
  return found;
}

// Shared by DoInsert and InsertColumns, so both ways of writing an entry fill the same fields.
// Lowering precedes the copy to HTable_Id, which therefore gets the lowered id. With Doc_Id 15 and
// no header given, HDoc_Id becomes 15; with Doc_Id 0 both stay 0, and DoInsert resolves them from
// the new key.
void TProvRec::CompleteForInsert() {
  SetIfPresent(*this, QStringLiteral("Shuser"), CurrentLoginName().left(8));
  SetCurrentPlan(*this);
  SetIfPresent(*this, QStringLiteral("Place"), CurrentPlace());
  LowerTableIds(*this);
  if (Text(*this, QStringLiteral("HTable_Id")).isEmpty())
    SetIfPresent(*this, QStringLiteral("HTable_Id"), Text(*this, QStringLiteral("Table_Id")));
  if (Int(*this, QStringLiteral("HDoc_Id")) == 0) FieldByName(QStringLiteral("HDoc_Id"))->SetAsInteger(Int(*this, QStringLiteral("Doc_Id")));
  if (TFldRec* exe = FindField(QStringLiteral("ExeId"))) exe->SetAsInteger(ExeId());
}

// Returns matching lists of column names and SQL literals for a caller that writes the INSERT
// itself. Nothing is executed here, and the self-reference that DoInsert arranges for an entry
// with Doc_Id 0 is not part of the result. StampChanges is on only while the literals are made.
void TProvRec::InsertColumns(QStringList& Names, QStringList& Values) {
  CompleteForInsert();
  Names.clear();
  Values.clear();
  StampChanges = true;
  for (TFldRec* f : Fields()) {
    if (f->NotWritten() || f->Calculated()) continue;
    QString v;
    GetValueLiteral(f, v);
    Names << f->FieldName();
    Values << v;
  }
  StampChanges = false;
}

bool TProvRec::DoInsert() {
  StampChanges = true;
  CompleteForInsert();
  // An entry without a document points to itself: set in the insert's own transaction, so
  // that no entry is ever left with Doc_Id 0.
  FSelfDoc = Int(*this, QStringLiteral("Doc_Id")) == 0;
  bool ok = false;
  // Both flags are reset before the exception goes on; a leftover FSelfDoc would make a later
  // insert statement of this object point an entry with a real document to itself.
  try {
    ok = TLogRecCustom::DoInsert();
  } catch (...) {
    FSelfDoc = false;
    StampChanges = false;
    throw;
  }
  StampChanges = false;
  // Repeats in memory what AfterBuildSql's UPDATE did in the table, so the record matches its row
  // without a new read. With key 512, Doc_Id becomes 512, and HDoc_Id too if it was 0; a given
  // HDoc_Id of 40 stays 40.
  if (ok && FSelfDoc) {
    const int key = Int(*this, QStringLiteral("KeyProv"));
    FieldByName(QStringLiteral("Doc_Id"))->SetAsInteger(key);
    if (Int(*this, QStringLiteral("HDoc_Id")) == 0) FieldByName(QStringLiteral("HDoc_Id"))->SetAsInteger(key);
  }
  FSelfDoc = false;
  SaveSnapshot();
  return ok;
}

// Kind 1 is the insert. The key is not known while the text is built, so the UPDATE asks for it
// with currval, which returns the last number this session drew from the sequence; inserts by
// other sessions do not affect it.
void TProvRec::AfterBuildSql(int Kind, QStringList& Lines) {
  if (Kind != 1 || !FSelfDoc) return;
  const QString table = RecName().toLower();
  Lines << QStringLiteral("UPDATE ") + RecName() + QStringLiteral(" SET Doc_Id=KeyProv,") +
               QStringLiteral("HDoc_Id=CASE WHEN COALESCE(HDoc_Id,0)=0 THEN KeyProv ELSE HDoc_Id END")
        << QStringLiteral("WHERE KeyProv=currval(pg_get_serial_sequence(") + QuoteSqlStr(table) + QStringLiteral(",'keyprov'))");
}

// Login and ExeId are renewed only when something differs from the snapshot, so saving an
// untouched entry leaves its last editor in place. The check runs before LowerTableIds, so a
// change of letter case made there does not count as an edit.
bool TProvRec::DoUpdate() {
  if (ChangedSinceSnapshot()) {
    StampChanges = true;
    SetIfPresent(*this, QStringLiteral("Shuser"), CurrentLoginName().left(8));
    if (TFldRec* exe = FindField(QStringLiteral("ExeId"))) exe->SetAsInteger(ExeId());
  }
  LowerTableIds(*this);
  bool ok = false;
  try {
    ok = TLogRecCustom::DoUpdate();
  } catch (...) {
    StampChanges = false;
    throw;
  }
  StampChanges = false;
  SaveSnapshot();
  return ok;
}

// ---- chart of accounts ----

TPlanRec::TPlanRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("buhplan"), QStringLiteral("Code")); }

void TPlanRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

// A failed read leaves the record ready for a new account of the current chart.
bool TPlanRec::DoRead() {
  const bool found = TTableRec::DoRead();
  if (!found) SetCurrentPlan(*this);
  return found;
}

bool TPlanRec::DoInsert() {
  SetCurrentPlan(*this);
  return TTableRec::DoInsert();
}

// Saving puts the account into the current chart, whatever Plan_Id the record held before.
bool TPlanRec::DoUpdate() {
  SetCurrentPlan(*this);
  return TTableRec::DoUpdate();
}

void TPlanRec::BuildSql(int Kind, QStringList& Lines) {
  // Kind 3 is the delete. The row's own statement follows from the base class, after this one is
  // closed with a semicolon.
  if (Kind == 3) {
    // The balances of the account first, of its own chart only.
    Lines << QStringLiteral("DELETE FROM buhost WHERE Plan_Id=") + QuoteSqlStr(Text(*this, kPlanId)) +
                 QStringLiteral(" AND Path=") + QuoteSqlStr(Text(*this, QStringLiteral("Path"))) + QLatin1Char(';');
  }
  TTableRec::BuildSql(Kind, Lines);
}

// ---- balances, COSGU, journals, templates ----

TBuhOstRec::TBuhOstRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("buhost"), QStringLiteral("Id"));
  // The key depends on the table opened: without an Id column, a balance is identified by chart,
  // account path, closing date and budget code together.
  if (!FindField(QStringLiteral("Id"))) SetKeyFields(QStringLiteral("Plan_id,Path,dateclose,BudCode"), QString());
}

// The chart is only a default here. This class does not override the save, so a Plan_Id set after
// clearing is not replaced by it.
void TBuhOstRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

TBuhCOSGURec::TBuhCOSGURec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BuhCOSGU"), QStringLiteral("Id")); }

TBuhCOSGUByPlanRec::TBuhCOSGUByPlanRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("BuhCOSGUByPlan"), QStringLiteral("Id"));
}

void TBuhCOSGUByPlanRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

TZhoRec::TZhoRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BUHZHO"), QStringLiteral("Id")); }

void TZhoRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

TOrvRec::TOrvRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("buhorved"), QStringLiteral("code"), QStringLiteral("code"));
}

THboRec::THboRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("buhhoper"), QStringLiteral("code"), QStringLiteral("code"));
}

bool THboRec::DoInsert() {
  SetIfPresent(*this, QStringLiteral("place"), CurrentPlace());
  SetCurrentPlan(*this);
  return TTableRec::DoInsert();
}

// Unlike the insert, the update leaves Plan_Id alone, so editing a template does not move it to
// the chart that happens to be current.
bool THboRec::DoUpdate() {
  SetIfPresent(*this, QStringLiteral("place"), CurrentPlace());
  return TTableRec::DoUpdate();
}

void THboRec::BuildSql(int Kind, QStringList& Lines) {
  // The template's lines go before its header. The code comes from the saved field values when
  // there are any, so that an edited code in the record does not direct the deletion at another
  // template's lines.
  if (Kind == 3) {
    const TFldRec* code = FldsSav() ? FldsSav()->FindField(QStringLiteral("code")) : nullptr;
    Lines << QStringLiteral("DELETE FROM buhdoper WHERE hcode=") + SqlIntStr(code ? code->GetAsInteger() : Int(*this, QStringLiteral("code"))) +
                 QLatin1Char(';');
  }
  TTableRec::BuildSql(Kind, Lines);
}

TDboRec::TDboRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("buhdoper"), QStringLiteral("code"), QStringLiteral("code"));
}

void TDboRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

bool TDboRec::DoInsert() {
  SetCurrentPlan(*this);
  return TTableRec::DoInsert();
}

bool TDboRec::DoUpdate() {
  SetCurrentPlan(*this);
  return TTableRec::DoUpdate();
}

TPrvRuleRec::TPrvRuleRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BuhPrvRule"), QStringLiteral("Id")); }

void TPrvRuleRec::ClearValues() {
  TTableRec::ClearValues();
  SetCurrentPlan(*this);
}

TPrvInvalidRec::TPrvInvalidRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("BuhPrvInvalid"), QStringLiteral("Id"));
}

// User name and time are set when the record is cleared, not when it is saved, so they show in a
// new record at once.
void TPrvInvalidRec::ClearValues() {
  TLogRecCustom::ClearValues();
  if (auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase())) SetIfPresent(*this, QStringLiteral("UserName"), db->GetUserFullName());
  if (TFldRec* f = FindField(QStringLiteral("ChgDate"))) f->SetAsDateTime(TDateTime::Now());
  SetCurrentPlan(*this);
}

// ---- typical-operation documents ----

TBODTableRec::TBODTableRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BuhOperDoc"), QStringLiteral("Code")); }

bool TBODTableRec::DoInsert() {
  SetCurrentPlan(*this);
  SetIfPresent(*this, QStringLiteral("Place"), CurrentPlace());
  SetIfPresent(*this, QStringLiteral("Shuser"), CurrentLoginName().left(8));
  LowerTableIds(*this);
  if (!TTableRec::DoInsert()) return false;
  // The new code exists only after the insert. A document that has a table id but no document id
  // stands for itself, so the code is put in as its id, and the step below can find its entries:
  // with Code 70 and Doc_Id 0 it looks for Doc_Id=70.
  const int code = Int(*this, QStringLiteral("Code"));
  if (Int(*this, QStringLiteral("Doc_Id")) == 0 && !Text(*this, QStringLiteral("Table_Id")).isEmpty())
    FieldByName(QStringLiteral("Doc_Id"))->SetAsInteger(code);
  if (Int(*this, QStringLiteral("HDoc_Id")) == 0 && !Text(*this, QStringLiteral("HTable_Id")).isEmpty())
    FieldByName(QStringLiteral("HDoc_Id"))->SetAsInteger(code);
  const QString reg = SqlIntStr(OwnCouNo());
  RunStep({QStringLiteral("UPDATE BUHPROV SET Reg=") + reg + QStringLiteral(",DebReg=") + reg + QStringLiteral(",CreReg=") + reg,
           QStringLiteral("WHERE OperDocCode=") + SqlIntStr(code),
           QStringLiteral("AND HTable_Id=") + QuoteSqlStr(Text(*this, QStringLiteral("HTable_Id"))),
           QStringLiteral("AND HDoc_Id=") + SqlIntStr(Int(*this, QStringLiteral("HDoc_Id"))),
           QStringLiteral("AND Table_Id=") + QuoteSqlStr(Text(*this, QStringLiteral("Table_Id"))),
           QStringLiteral("AND Doc_Id=") + SqlIntStr(Int(*this, QStringLiteral("Doc_Id")))},
          false);
  return true;
}

bool TBODTableRec::DoUpdate() {
  SetIfPresent(*this, QStringLiteral("Shuser"), CurrentLoginName().left(8));
  LowerTableIds(*this);
  if (!TTableRec::DoUpdate()) return false;
  // The database keeps the centres of the entries it replaces; entries that had none before
  // (the first template of a document) take the own centre, as on insert.
  const QString reg = SqlIntStr(OwnCouNo());
  // COALESCE fills only the gaps: with own centre 5, an entry holding Reg 3 and no DebReg ends
  // with 3 and 5. The last condition keeps complete entries from being rewritten at all.
  RunStep({QStringLiteral("UPDATE BUHPROV SET Reg=COALESCE(Reg,") + reg + QStringLiteral("),DebReg=COALESCE(DebReg,") + reg +
               QStringLiteral("),CreReg=COALESCE(CreReg,") + reg + QLatin1Char(')'),
           QStringLiteral("WHERE OperDocCode=") + SqlIntStr(Int(*this, QStringLiteral("Code"))),
           QStringLiteral("AND (Reg IS NULL OR DebReg IS NULL OR CreReg IS NULL)")},
          false);
  return true;
}

TBuhRbsLstRec::TBuhRbsLstRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BuhRbsLst"), QStringLiteral("Id")); }

// ---- limits documents ----

TBuhRbsHdrRec::TBuhRbsHdrRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BuhRbsHdr"), QStringLiteral("Id")); }

void TBuhRbsHdrRec::BuildSql(int Kind, QStringList& Lines) {
  const QString id = SqlIntStr(Int(*this, QStringLiteral("Id")));
  if (Kind == 3)
    Lines << QStringLiteral("DELETE FROM BUHPROV WHERE HTable_Id=") + QuoteSqlStr(BuhRbsHdrTableId()) + QStringLiteral(" AND HDoc_Id=") + id +
                 QLatin1Char(';');
  TTableRec::BuildSql(Kind, Lines);
  // Order matters: the posting statements select from BuhRbsHdr, so the header's UPDATE must run
  // first for them to see the new dates and accounts. RePost is cleared once used, so the caller
  // has to set it again for each reposting.
  if (Kind == 2 && RePost && !Lines.isEmpty()) {
    // One batch: the row and its entries change together or not at all.
    Lines.last() += QLatin1Char(';');
    PostEntries(Lines);
    RePost = false;
  }
}

// The condition is the same one the DELETE statements use, so the journal covers the rows that
// they remove. The call before the write must come while RePost is still set.
void TBuhRbsHdrRec::NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) {
  const QString condition = QStringLiteral("HTable_Id=") + QuoteSqlStr(BuhRbsHdrTableId()) + QStringLiteral(" AND HDoc_Id=") +
                            SqlIntStr(Int(*this, QStringLiteral("Id")));
  NoteDocEntries(Journal, DatabaseName(), condition, After, Action == 3 || (Action == 2 && RePost), FEntriesNoted);
}

// Replaces all entries of the document by one entry per list line. The entries carry the line's Id
// in Doc_Id and the header's Id in HDoc_Id; the opening DELETE goes by the header pair, so it also
// removes entries whose list line no longer exists.
void TBuhRbsHdrRec::PostEntries(QStringList& Lines) {
  const QString id = SqlIntStr(Int(*this, QStringLiteral("Id")));
  auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase());
  const QString user = SqlIntStr(db ? db->GetUserCode() : 0);
  Lines << QStringLiteral("DELETE FROM BUHPROV WHERE HTable_Id=") + QuoteSqlStr(BuhRbsHdrTableId()) + QStringLiteral(" AND HDoc_Id=") + id +
               QLatin1Char(';');
  const struct {
    int Type;
    const char* Deb;
    const char* Cre;
  } kinds[] = {{0, "DebLBO", "CreLBO"}, {1, "DebBA", "CreBA"}};
  // One INSERT per line type, since each type takes its accounts from its own pair of header
  // columns: FlgType 0 from DebLBO and CreLBO, 1 from DebBA and CreBA. Lines with another FlgType
  // produce no entry.
  for (const auto& k : kinds) {
    const QString deb = QStringLiteral("Hdr.") + QString::fromLatin1(k.Deb), cre = QStringLiteral("Hdr.") + QString::fromLatin1(k.Cre);
    Lines << QStringLiteral("INSERT INTO BUHPROV (Plan_Id,Place,Shuser,DateReg,DateDoc,Deb,Cre,SumPrv,NumDoc,Comm,Sign,Value,Doc_Id,Table_Id,")
          << QStringLiteral("HTable_Id,HDoc_Id,OperDocCode,BudCode,ZhoCode,DebCBC,DebCOSGU,CreCBC,CreCOSGU,DebReg,CreReg,Reg,UserID,ChgDate)")
          << QStringLiteral("SELECT Hdr.Plan_Id,") + QuoteSqlStr(CurrentPlace()) + QLatin1Char(',') + QuoteSqlStr(CurrentLoginName().left(8)) +
                 QStringLiteral(",Hdr.DateReg,Hdr.DateReg,") + deb + QLatin1Char(',') + cre + QStringLiteral(",Lst.SumLst,Hdr.NumReg,")
          << QStringLiteral("left(COALESCE(ADeb.Name,'')||'-'||COALESCE(ACre.Name,''),255),'=',0,Lst.Id,") + QuoteSqlStr(BuhRbsLstTableId()) +
                 QLatin1Char(',') + QuoteSqlStr(BuhRbsHdrTableId()) + QStringLiteral(",Hdr.Id,0,Hdr.BudCode,Hdr.ZhoCode,")
          << QStringLiteral("Lst.CBC,Lst.COSGU,Lst.CBC,Lst.COSGU,Hdr.DebReg,Hdr.CreReg,Hdr.Reg,") + user + QStringLiteral(",LOCALTIMESTAMP")
          << QStringLiteral("FROM BuhRbsHdr Hdr JOIN BuhRbsLst Lst ON Lst.HdrCode=Hdr.Id")
          // An account missing from the chart leaves the text short, never the entry out.
          << QStringLiteral("LEFT JOIN buhplan ADeb ON ADeb.Plan_Id=Hdr.Plan_Id AND ADeb.Path=") + deb
          << QStringLiteral("LEFT JOIN buhplan ACre ON ACre.Plan_Id=Hdr.Plan_Id AND ACre.Path=") + cre
          << QStringLiteral("WHERE Hdr.Id=") + id + QStringLiteral(" AND Lst.FlgType=") + QString::number(k.Type) + QLatin1Char(';');
  }
}

// ---- budget obligations ----

namespace {

// One condition for both the deletion and the journal, so the two cannot drift apart.
QString ObligationEntries(int KeyCnt) {
  return QStringLiteral("HTable_Id=") + QuoteSqlStr(AmbContractTableId()) + QStringLiteral(" AND HDoc_Id=") + SqlIntStr(KeyCnt);
}

QString DeleteObligationEntries(int KeyCnt) { return QStringLiteral("DELETE FROM BUHPROV WHERE ") + ObligationEntries(KeyCnt); }

// A missing or null date comes back as the empty TDateTime, which PostStep takes as a reason to
// post nothing.
TDateTime DateOf(const TFldsRec& Rec, const QString& Name) {
  const TFldRec* f = Rec.FindField(Name);
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

}  // namespace

TBuhBOHdrRec::TBuhBOHdrRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("AmbContract"), QStringLiteral("KeyCnt"));
}

void TBuhBOHdrRec::BuildSql(int Kind, QStringList& Lines) {
  const int key = Int(*this, QStringLiteral("KeyCnt"));
  const bool deleted = Int(*this, QStringLiteral("Del")) != 0;
  // An update that marks the obligation as deleted removes its entries like a real delete, and the
  // test on the posting branch below keeps them from being written again, even with RePost set.
  if (Kind == 3 || (Kind == 2 && deleted)) Lines << DeleteObligationEntries(key) + QLatin1Char(';');
  TTableRec::BuildSql(Kind, Lines);
  if (Kind == 2 && RePost && !deleted && !Lines.isEmpty()) {
    // One batch: the row and its entries change together or not at all.
    Lines.last() += QLatin1Char(';');
    PostEntries(Lines);
    RePost = false;
  }
}

void TBuhBOHdrRec::NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) {
  // Mirrors the cases in which BuildSql touches BUHPROV. If a case is added there, it has to be
  // added here too, or its entries go unrecorded.
  const bool writes = Action == 3 || (Action == 2 && (RePost || Int(*this, QStringLiteral("Del")) != 0));
  NoteDocEntries(Journal, DatabaseName(), ObligationEntries(Int(*this, QStringLiteral("KeyCnt"))), After, writes, FEntriesNoted);
}

// Deletes the obligation's entries and posts them again step by step: three year amounts, the
// maximum sum and the remainder. Long obligations get the year steps only. What is deleted and
// what is posted must match, or entries would double or vanish.
void TBuhBOHdrRec::PostEntries(QStringList& Lines) {
  const bool isLong = Int(*this, QStringLiteral("IsLong")) != 0;
  bool postMax = !isLong;
  QString openOnly;
  if (!isLong) {
    const int budget = Int(*this, QStringLiteral("BudCode"));
    TBuhSection* section = BuhSection();
    // With no section object the period is taken as open, and everything is replaced.
    if (section && !section->CheckDateOpen(budget, QString(), DateOf(*this, QStringLiteral("DateZaj")))) {
      // The application lies in a closed period: its closed-period entries stay.
      openOnly = QStringLiteral(" AND DateReg>=") + SqlDateLiteral(OpeningBalanceDate()) + QStringLiteral(" AND DateReg>=") +
                 SqlDateLiteral(section->FirstOpenDate(budget));
      // The entries of the maximum sum are dated DateZaj, inside the closed period, and survive
      // the restricted deletion. Posting them again would duplicate them. Both date conditions
      // must hold for a deletion, so the later of the two limits decides.
      postMax = false;
    }
  }
  Lines << DeleteObligationEntries(Int(*this, QStringLiteral("KeyCnt"))) + openOnly + QLatin1Char(';');
  const QString ofk = QStringLiteral("DateBOOFK");
  const struct {
    const char* Column;
    const char* Amount;
  } years[] = {{"Oper", "Lst.Year0"}, {"Oper1", "Lst.Year1"}, {"Oper2", "Lst.Year2"}};
  for (const auto& y : years) {
    // The first call posts the obligation's own lines, the second reverses those of the obligation
    // it refers to; PostStep drops the second where it does not apply.
    PostStep(Lines, QString::fromLatin1(y.Column), QString::fromLatin1(y.Amount), ofk, false);
    PostStep(Lines, QString::fromLatin1(y.Column), QString::fromLatin1(y.Amount), ofk, true);
  }
  if (postMax) PostStep(Lines, QStringLiteral("OperMax"), QStringLiteral("Lst.SumMax"), QStringLiteral("DateZaj"), false);
  // The part of the maximum that the first year's amount did not use: a maximum of 100 with 90 in
  // Year0 posts 10. Nulls count as 0, so a line without Year0 posts its whole maximum.
  if (!isLong)
    PostStep(Lines, QStringLiteral("OperEkon"), QStringLiteral("(COALESCE(Lst.SumMax,0)-COALESCE(Lst.Year0,0))"), ofk, false);
}

// Posts one amount through the template whose code is in Column. A zero code or an empty date
// means that the step is not in use, and it adds no statements.
void TBuhBOHdrRec::PostStep(QStringList& Lines, const QString& Column, const QString& Amount, const QString& DateField, bool Referenced) {
  const int oper = Int(*this, Column);
  const TDateTime date = DateOf(*this, DateField);
  if (oper == 0 || date == TDateTime()) return;
  const bool isLong = Int(*this, QStringLiteral("IsLong")) != 0;
  // Reversal needs a long obligation with a BOCode. Its lines are then read through that code and
  // negated: with 300 on the earlier obligation and 500 on this one, the entries are -300 and 500,
  // a net 200.
  if (Referenced && (!isLong || Int(*this, QStringLiteral("BOCode")) == 0)) return;
  // For a long obligation DateField only decides whether the step is posted; the date written is
  // the header's DateBO, read by the statement itself.
  const QString when = isLong ? QStringLiteral("Hdr.DateBO") : SqlDateLiteral(date);
  const QString sum = Referenced ? QStringLiteral("-(") + Amount + QLatin1Char(')') : Amount;
  auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase());
  const QString user = SqlIntStr(db ? db->GetUserCode() : 0);
  // Two statements split the lines by whether Cosgu is filled, so each line is posted by exactly
  // one of them. With Cosgu, 20 characters of Cbc are kept beside it. Without it, a 20-character
  // Cbc is cut into its first 17 characters and its last three, which serve as the Cosgu.
  for (bool withCosgu : {false, true}) {
    const QString cbc = withCosgu ? QStringLiteral("left(Lst.Cbc,20)") : QStringLiteral("left(Lst.Cbc,17)");
    const QString cosgu = withCosgu ? QStringLiteral("Lst.Cosgu") : QStringLiteral("substr(Lst.Cbc,18,3)");
    // The CBC and COSGU columns stand in a different order here than in
    // TBuhRbsHdrRec::PostEntries, so select lists cannot be copied between the two. The join with
    // buhdoper gives one entry per pair of obligation line and template line: three lines under a
    // template of two make six entries.
    Lines << QStringLiteral("INSERT INTO BUHPROV (Plan_Id,Place,Shuser,DateReg,DateDoc,Deb,Cre,SumPrv,NumDoc,Comm,Sign,Value,Doc_Id,Table_Id,")
          << QStringLiteral("HTable_Id,HDoc_Id,OperDocCode,BudCode,ZhoCode,DebCBC,CreCBC,DebCOSGU,CreCOSGU,DebReg,CreReg,Reg,UserID,ChgDate)")
          << QStringLiteral("SELECT Op.Plan_Id,") + QuoteSqlStr(CurrentPlace()) + QLatin1Char(',') + QuoteSqlStr(CurrentLoginName().left(8)) +
                 QLatin1Char(',') + when + QLatin1Char(',') + when + QStringLiteral(",Op.Deb,Op.Cre,") + sum +
                 QStringLiteral(",Hdr.NumCnt,Op.Comm,'=',0,Lst.Id,") + QuoteSqlStr(AmbContractLstTableId()) + QLatin1Char(',') +
                 QuoteSqlStr(AmbContractTableId()) + QStringLiteral(",Hdr.KeyCnt,0,Hdr.BudCode,Op.ZhoCode,")
          << cbc + QLatin1Char(',') + cbc + QLatin1Char(',') + cosgu + QLatin1Char(',') + cosgu +
                 QStringLiteral(",Hdr.RegCode,Hdr.RegCode,Hdr.RegCode,") + user + QStringLiteral(",LOCALTIMESTAMP")
          << QStringLiteral("FROM AmbContract Hdr")
          << QStringLiteral("JOIN AmbContractLst Lst ON Lst.HdrCode=") + (Referenced ? QStringLiteral("Hdr.BOCode") : QStringLiteral("Hdr.KeyCnt"))
          << QStringLiteral("JOIN buhdoper Op ON Op.HCode=") + SqlIntStr(oper)
          << QStringLiteral("WHERE Hdr.KeyCnt=") + SqlIntStr(Int(*this, QStringLiteral("KeyCnt"))) +
                 (withCosgu ? QStringLiteral(" AND COALESCE(Lst.Cosgu,'')<>''") : QStringLiteral(" AND COALESCE(Lst.Cosgu,'')=''")) +
                 QLatin1Char(';');
  }
}
