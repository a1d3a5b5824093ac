/*
 * Provides the table records for the RSPCARD, RSPDOC, RspMission and RspTmpVed tables, and builds
 * the SQL that keeps linked RSPDOC rows in step with their source documents. Cards and documents
 * keep a copy of their last read or saved values and compare with it on update, so the author is
 * stamped only on a real change. Deletes that touch dependent rows are gathered into one batch,
 * with the dependent rows handled first.
 */
#include "RspRecords.h"

#include "AmbDatabase.h"
#include "BuhPosting.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

namespace {

void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key) {
  // An empty database name means the current one.
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, QString());
}

// Takes the key from FldsSav() and not from the live fields, so deletes built on it do not follow
// an edit of the live key.
int SavedKey(const TTableRec& Rec) { return FieldIntOf(*Rec.FldsSav(), Rec.PrimaryFields()); }

QString LoginOf(const TTableRec& Rec) {
  const TAmbVirtualDatabase* db = Rec.GetDatabase();
  return db ? db->LoginName() : QString();
}

void SetText(TTableRec& Rec, const char* Name, const QString& Value) {
  // A field the table lacks is skipped silently, so the same stamping serves tables with and
  // without it.
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsString(Value);
}

void StampAuthor(TTableRec& Rec) {
  SetText(Rec, "Shuser", LoginOf(Rec));
  SetText(Rec, "Place", CurrentPlace());
}

void Snapshot(std::unique_ptr<TFldsRec>& Copy, const TFldsRec& Rec) { Copy = std::make_unique<TFldsRec>(Rec); }

// Some field other than the key differs from the copy.
bool Changed(const TFldsRec& Rec, const std::unique_ptr<TFldsRec>& Copy, const QString& Key) {
  // A missing copy counts as a change.
  return !Copy || CompareRecords(Rec, *Copy, Key, false) != 0;
}

void Terminate(QStringList& Lines) {
  // Closes the last statement so that another can follow in the batch: "WHERE Id=5" becomes "WHERE
  // Id=5;". An empty list and an already closed line stay as they are.
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

// The record's delete statements run as one batch.
bool DeleteInBatch(TTableRec& Rec) {
  // Without key fields a delete could not be limited to one row, so it is refused.
  if (Rec.PrimaryFields().isEmpty()) return false;
  QStringList lines;
  // Kind 3 is the delete. BuildSql is virtual, so the statements a derived record adds for its
  // dependent rows join the batch here.
  Rec.BuildSql(3, lines);
  Rec.AfterBuildSql(3, lines);
  return RunRecordBatch(Rec, lines);
}

}  // namespace

// ---- card ----

TRspCardRec::TRspCardRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("RSPCARD"), QStringLiteral("KeyRsp"));
  Snapshot(FCopy, *this);
}

TRspCardRec::~TRspCardRec() = default;

bool TRspCardRec::Read() {
  const bool found = TTableRec::Read();
  // The copy is renewed even when no row was found, so that it matches what the record now holds
  // and not the row before.
  Snapshot(FCopy, *this);
  return found;
}

bool TRspCardRec::Insert() {
  StampAuthor(*this);
  const bool ok = TTableRec::Insert();
  if (ok) Snapshot(FCopy, *this);
  return ok;
}

bool TRspCardRec::Update() {
  // An unchanged record keeps its former author. The stamp comes before the update so that it is
  // saved with it.
  if (Changed(*this, FCopy, QStringLiteral("KeyRsp"))) SetText(*this, "Shuser", LoginOf(*this));
  const bool ok = TTableRec::Update();
  // A failed save keeps the old copy, so that its retry still counts as a change.
  if (ok) Snapshot(FCopy, *this);
  return ok;
}

void TRspCardRec::ClearValues() {
  TTableRec::ClearValues();
  Snapshot(FCopy, *this);
}

bool TRspCardRec::Delete() {
  const int emp = FieldIntOf(*this, QStringLiteral("CodeEmp"));
  const bool byBudget = FindField(QStringLiteral("BudCode")) != nullptr;
  const QString budget = byBudget ? SqlIntLiteral(FieldIntOf(*this, QStringLiteral("BudCode"))) : QString();
  // The order matters: the postings are found by joining RSPDOC, so they must go before the
  // documents, and the card goes last. With CodeEmp 12 and BudCode 3 only documents matching both
  // are removed; when the card has no BudCode field, all documents of CodeEmp 12 go. Only postings
  // whose Table_Id is kRspOwnTable are touched.
  QStringList sql{QStringLiteral("DELETE FROM BUHPROV Prv USING RSPDOC Doc"), QStringLiteral("WHERE Doc.CodeEmp=") + SqlIntLiteral(emp)};
  if (byBudget) sql << QStringLiteral("AND Doc.BudCode=") + budget;
  sql << QStringLiteral("AND Prv.Table_Id=") + SqlStrLiteral(kRspOwnTable) << QStringLiteral("AND Prv.Doc_Id=Doc.Code;");
  sql << QStringLiteral("DELETE FROM RSPDOC") << QStringLiteral("WHERE CodeEmp=") + SqlIntLiteral(emp);
  if (byBudget) sql << QStringLiteral("AND BudCode=") + budget;
  Terminate(sql);
  sql << QStringLiteral("DELETE FROM RSPCARD WHERE KeyRsp=") + SqlIntLiteral(SavedKey(*this)) + QLatin1Char(';');
  return RunRecordBatch(*this, sql);
}

// ---- document ----

TRspDocRec::TRspDocRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("RSPDOC"), QStringLiteral("Code"));
  Snapshot(FCopy, *this);
}

TRspDocRec::~TRspDocRec() = default;

bool TRspDocRec::Read() {
  const bool found = TTableRec::Read();
  Snapshot(FCopy, *this);
  return found;
}

bool TRspDocRec::Insert() {
  StampAuthor(*this);
  SetText(*this, "Table_Id", kRspOwnTable);
  const bool ok = TTableRec::Insert();
  if (ok)
    if (TFldRec* doc = FindField(QStringLiteral("CodeDoc")); doc && doc->GetAsInteger() == 0) {
      // A document without a source points to itself: if the insert gave Code 40, a CodeDoc of 0
      // becomes 40. The modified flag is cleared and the copy is taken afterwards, so this filling
      // in does not count as a user's change at the next Update.
      doc->SetAsInteger(FieldIntOf(*this, QStringLiteral("Code")));
      SetModified(false);
    }
  if (ok) Snapshot(FCopy, *this);
  return ok;
}

bool TRspDocRec::Update() {
  if (Changed(*this, FCopy, QStringLiteral("Code"))) SetText(*this, "Shuser", LoginOf(*this));
  const bool ok = TTableRec::Update();
  // A failed save keeps the old copy, so that its retry still counts as a change.
  if (ok) Snapshot(FCopy, *this);
  return ok;
}

void TRspDocRec::ClearValues() {
  TTableRec::ClearValues();
  Snapshot(FCopy, *this);
}

void TRspDocRec::BuildSql(int Kind, QStringList& Lines) {
  // The document's entries are deleted ahead of its own row, in the same batch.
  if (Kind == 3) AddDelDocEntriesSql(Lines, kRspOwnTable, SavedKey(*this));
  TTableRec::BuildSql(Kind, Lines);
  if (Kind == 3) Terminate(Lines);
}

bool TRspDocRec::DoDelete() { return DeleteInBatch(*this); }

// ---- the others ----

TRspMisRec::TRspMisRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("RspMission"), QStringLiteral("Id")); }

void TRspMisRec::BuildSql(int Kind, QStringList& Lines) {
  // Documents that refer to the mission are kept and only detached, before the mission row
  // disappears.
  if (Kind == 3) Lines << QStringLiteral("UPDATE RSPDOC SET RspMis=0 WHERE RspMis=") + SqlIntLiteral(SavedKey(*this)) + QLatin1Char(';');
  TTableRec::BuildSql(Kind, Lines);
  if (Kind == 3) Terminate(Lines);
}

bool TRspMisRec::DoDelete() { return DeleteInBatch(*this); }

TRspTmpVedHdrRec::TRspTmpVedHdrRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("RspTmpVedHdr"), QStringLiteral("Id"));
}

TRspTmpVedColRec::TRspTmpVedColRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("RspTmpVedCol"), QStringLiteral("Id"));
}

// ---- advance documents of source documents ----

void UpsertLinkedRspDoc(QStringList& Sql, const TLinkedRspDoc& Doc, const QString& Place, const QString& Login) {
  // The values must stay in the order of the column list below. The last one, 0, is keypay; it is
  // missing from the update part, so a repeated call leaves the stored keypay alone. The conflict
  // clause covers only rows whose table_id is not 'rspdoc', so the source table must be another
  // one for the update to work. Nothing is run here: the statement is appended for the caller's
  // batch.
  const QString values = QStringList{SqlIntLiteral(Doc.NumDoc),
                                     SqlDateLiteral(Doc.DateReg),
                                     SqlCurrExactLiteral(Doc.SumDoc),
                                     SqlStrLiteral(Doc.Comm),
                                     SqlIntLiteral(Doc.FlgDir),
                                     SqlIntLiteral(Doc.CodeType),
                                     SqlIntLiteral(Doc.CodeEmp),
                                     SqlStrLiteral(Place),
                                     SqlStrLiteral(Login),
                                     SqlStrLiteral(Doc.SourceTable.toLower()),
                                     SqlIntLiteral(Doc.SourceKey),
                                     SqlIntLiteral(Doc.BudCode),
                                     SqlIntLiteral(Doc.Reg),
                                     QStringLiteral("0")}
                             .join(QLatin1Char(','));
  // The partial unique index over linked documents makes a second writer update the row the
  // first one made.
  Sql << QStringLiteral("INSERT INTO RSPDOC(numdoc,datereg,sumdoc,comm,flgdir,codetype,codeemp,place,shuser,table_id,codedoc,BudCode,Reg,keypay)")
      << QStringLiteral("VALUES (") + values + QLatin1Char(')')
      << QStringLiteral("ON CONFLICT (table_id,codedoc) WHERE table_id <> 'rspdoc' DO UPDATE SET")
      << QStringLiteral("numdoc=EXCLUDED.numdoc,datereg=EXCLUDED.datereg,sumdoc=EXCLUDED.sumdoc,comm=EXCLUDED.comm,"
                        "flgdir=EXCLUDED.flgdir,codetype=EXCLUDED.codetype,CodeEmp=EXCLUDED.codeemp,BudCode=EXCLUDED.budcode,"
                        "Reg=EXCLUDED.reg,place=EXCLUDED.place,shuser=EXCLUDED.shuser;");
}

void DeleteLinkedRspDoc(QStringList& Sql, const QString& SourceTable, int SourceKey) {
  // Uses the same lowered table name and key as the upsert, so it finds the row made there; when
  // there is none, nothing is deleted.
  Sql << QStringLiteral("DELETE FROM RSPDOC") << QStringLiteral("WHERE table_id=") + SqlStrLiteral(SourceTable.toLower())
      << QStringLiteral("AND codedoc=") + SqlIntLiteral(SourceKey) + QLatin1Char(';');
}
