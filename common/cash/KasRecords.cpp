/*
 * Stores cash orders and balances so that a row and the rows depending on it are committed or
 * rolled back together. For an order, Insert and Update stamp the user and compare the fields with
 * a snapshot, BuildSql composes the statements, and DoInsert, DoUpdate and DoDelete run them.
 * SyncAdvanceDoc and SyncEntries are one-shot requests, dropped once they have been served, so a
 * caller sets them anew before each save. A balance first deletes the other rows of its own key
 * under a lock and then writes itself in the same transaction.
 */
#include "KasRecords.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "CustomArm.h"
#include "KasNumbering.h"
#include "QueryException.h"
#include "RspRecords.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WriteJournal.h"


namespace {

// An empty Database means the session's current one, which is what the records' default
// constructor argument relies on. The single Key column serves as both arguments of SetKeyFields.
void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, Key);
}

// A record without a database gives an empty login instead of dereferencing null.
QString LoginOf(const TTableRec& Rec) {
  const TAmbVirtualDatabase* db = Rec.GetDatabase();
  return db ? db->LoginName() : QString();
}

// Adds the closing semicolon only where it is missing and leaves an empty list alone. BuildSql
// needs it after the base class's statement, because DoUpdate may append another statement to the
// same list.
void Terminate(QStringList& Lines) {
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

QString WorkstationTitle() {
  const TVirtualArm* arm = CurrentVirtualArm();
  return arm ? arm->GetTitle() : QString();
}

}  // namespace

// DoInsert writes this name to DstTbl and the delete in BuildSql looks for it there. If the two
// spelled it differently, deleting an order would leave its link rows behind.
QString KasOrdLinkName() { return QStringLiteral("Кассовый ордер").toLower(); }

void AddDelPayGroupSql(QStringList& Sql, int KeyGroup) {
  // Without this test the statement would call AmbDelPay for every pay row whose KeyGroup is 0.
  if (KeyGroup == 0) return;
  // Each payment through the database's own routine, which keeps the invoices' paid sums.
  Sql << QStringLiteral("SELECT AmbDelPay(keypay) FROM pay WHERE KeyGroup=") + SqlIntLiteral(KeyGroup) + QLatin1Char(';');
}

// ---- cash order ----

TKasOrdRec::TKasOrdRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("KASSORDER"), QStringLiteral("code"));
  Snapshot();
}

TKasOrdRec::~TKasOrdRec() = default;

// The cast copies just the TFldsRec part, the fields. Update compares against this copy, which is
// renewed by Read, ClearValues and each successful save.
void TKasOrdRec::Snapshot() { FCopy = std::make_unique<TFldsRec>(static_cast<const TFldsRec&>(*this)); }

bool TKasOrdRec::Read() {
  // A request made for the order held before must not be carried out on the one being read.
  SyncAdvanceDoc = false;
  const bool found = TTableRec::Read();
  Snapshot();
  return found;
}

void TKasOrdRec::ClearValues() {
  SyncAdvanceDoc = false;
  TTableRec::ClearValues();
  Snapshot();
}

bool TKasOrdRec::Insert() {
  // The stamps go in before the base insert so that the statement carries them. FindField lets a
  // table without one of these columns be saved all the same.
  if (TFldRec* f = FindField(QStringLiteral("Shuser"))) f->SetAsString(LoginOf(*this));
  if (TFldRec* f = FindField(QStringLiteral("Place"))) f->SetAsString(CurrentPlace());
  const bool ok = TTableRec::Insert();
  if (ok) Snapshot();
  return ok;
}

bool TKasOrdRec::Update() {
  // An unchanged order keeps its last author.
  if (!FCopy || CompareRecords(*this, *FCopy, QStringLiteral("Code"), false) != 0)
    if (TFldRec* f = FindField(QStringLiteral("Shuser"))) f->SetAsString(LoginOf(*this));
  const bool ok = TTableRec::Update();
  // A failed save keeps the old copy, so that its retry still counts as a change.
  if (ok) Snapshot();
  return ok;
}

// Runs first in the save's transaction, because BuildSql takes numdoc from the fields. The lock
// must come before the number is looked up: if two cashiers both read 41 as the last number before
// locking, both would store 42. An update with NumberOnSave set overwrites numdoc too.
void TKasOrdRec::AssignNumber() {
  if (!NumberOnSave) return;
  LockOrderSeries(Query(), *this, *NumberOnSave);
  FieldByName(QStringLiteral("numdoc"))->SetAsInteger(NextOrderNumber(Query(), *this, *NumberOnSave));
}

// Kind is 1 for insert, 2 for update and 3 for delete. The key comes from FldsSav(), as it does in
// NoteOwnWrites, so both address the same advance document.
void TKasOrdRec::BuildSql(int Kind, QStringList& Lines) {
  const int code = FieldIntOf(*FldsSav(), QStringLiteral("code"));
  switch (Kind) {
    case 2: {
      // The flag is copied and cleared before use, so one request gives one synchronisation even
      // if the update is built again.
      const bool sync = SyncAdvanceDoc;
      SyncAdvanceDoc = false;
      if (sync) {
        // A non-zero FlgAcc writes the advance document from the order's fields. Zero deletes the
        // document that an earlier save of the same order may have left.
        if (FieldIntOf(*this, QStringLiteral("FlgAcc")) != 0) {
          TLinkedRspDoc doc;
          doc.NumDoc = FieldIntOf(*this, QStringLiteral("NumDoc"));
          doc.Comm = FieldTextOf(*this, QStringLiteral("Osnov"));
          doc.DateReg = FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
          doc.SumDoc = FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency();
          // A receipt order is money the person returns, an expense order money issued.
          doc.FlgDir = FieldIntOf(*this, QStringLiteral("FlgDir")) != 0 ? 0 : 1;
          doc.CodeType = FieldIntOf(*this, QStringLiteral("CodeType"));
          doc.CodeEmp = FieldIntOf(*this, QStringLiteral("CodeKor"));
          doc.SourceTable = kKasOrdTable;
          doc.SourceKey = code;
          doc.BudCode = FieldIntOf(*this, QStringLiteral("BudCode"));
          doc.Reg = FieldIntOf(*this, QStringLiteral("RegCode"));
          UpsertLinkedRspDoc(Lines, doc, CurrentPlace(), LoginOf(*this));
        } else {
          DeleteLinkedRspDoc(Lines, kKasOrdTable, code);
        }
      }
      TTableRec::BuildSql(Kind, Lines);
      Terminate(Lines);
      break;
    }
    // Everything that hangs on the order goes first and its own row last. TblToTbl loses just the
    // links in which the order is the destination.
    case 3:
      AddDelPayGroupSql(Lines, FieldIntOf(*this, QStringLiteral("KeyPay")));
      AddDelDocEntriesSql(Lines, kKasOrdTable, code);
      DeleteLinkedRspDoc(Lines, kKasOrdTable, code);
      Lines << QStringLiteral("DELETE FROM TblToTbl") << QStringLiteral("WHERE DstTbl=") + SqlStrLiteral(KasOrdLinkName())
            << QStringLiteral("AND DstId=") + SqlIntLiteral(code) + QLatin1Char(';');
      TTableRec::BuildSql(Kind, Lines);
      Terminate(Lines);
      break;
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

bool TKasOrdRec::DoInsert() {
  bool ok = RunRecordTransaction(*this, [this] {
    AssignNumber();
    QStringList insert;
    BuildSql(1, insert);
    // The returned row is copied into the fields of the same names. This has to happen before the
    // link is written, since DstId is taken from the record's code.
    const bool returns = AddKeyReadBack(insert);
    TAmbQuery* q = Query();
    q->Close();
    RunQueryLines(q, returns, insert);
    if (q->Active() && !q->IsEmpty())
      for (int i = 0; i < q->FieldCount(); ++i)
        if (TFldRec* f = FindField(q->Fields(i)->FieldName())) f->SetValue(q->Fields(i)->Value());
    q->Close();
    if (SrcId != 0) {
      // The link is written with the order or not at all.
      QStringList values;
      // The values stand in the column order of the INSERT below: Arm, SrcTbl, SrcId, SrcHTbl,
      // SrcHId, DstTbl, DstId. Moving one here means moving it there.
      values << SqlStrLiteral(WorkstationTitle()) << SqlStrLiteral(SrcTbl.toLower()) << SqlIntLiteral(SrcId) << SqlStrLiteral(SrcHTbl.toLower())
             << SqlIntLiteral(SrcHId) << SqlStrLiteral(KasOrdLinkName()) << SqlIntLiteral(FieldIntOf(*this, QStringLiteral("code")));
      RunQueryLines(q, false,
                    {QStringLiteral("INSERT INTO TblToTbl(Arm,SrcTbl,SrcId,SrcHTbl,SrcHId,DstTbl,DstId)"),
                     QStringLiteral("VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(");")});
    }
    // A row inserted a moment ago has no entries to bring in step, so a pending request is
    // dropped.
    SyncEntries = false;
    if (InSaveTransaction) InSaveTransaction(*this);
    return true;
  });
  if (!ok) {
    // A rolled-back insert leaves no key behind.
    if (TFldRec* f = FindField(QStringLiteral("code"))) f->Clear();
  }
  // The saved key changes after a success only, while AfterWrite runs after a failure as well.
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TKasOrdRec::DoUpdate() {
  // Without key fields the update could not be limited to one row, so nothing is run.
  if (PrimaryFields().isEmpty()) return false;
  const bool ok = RunRecordTransaction(*this, [this] {
    AssignNumber();
    QStringList lines;
    BuildSql(2, lines);
    AfterBuildSql(2, lines);
    if (SyncEntries) {
      SyncEntries = false;
      const int code = FieldIntOf(*this, QStringLiteral("code"));
      // Reads number and dates back from KASSORDER, so it must stand after the order's own update
      // in the batch. left(..., 10) cuts the number's text to ten characters: 1234 stays '1234'.
      lines << QStringLiteral("UPDATE BUHPROV p SET NumDoc=left(k.NumDoc::text, 10), DateReg=k.DateReg, DateDoc=k.DateDoc")
            << QStringLiteral("FROM KASSORDER k WHERE k.Code=") + SqlIntLiteral(code) + QStringLiteral(" AND p.Table_Id=") +
                   SqlStrLiteral(kKasOrdTable) + QStringLiteral(" AND p.Doc_Id=k.Code;");
    }
    RunQueryLines(Query(), false, lines);
    if (InSaveTransaction) InSaveTransaction(*this);
    return true;
  });
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

// Called once before and once after the write. The decision is kept in FNotingAdvanceDoc because
// BuildSql clears SyncAdvanceDoc, so the second call could no longer tell that an update had
// touched the advance document. An insert (Action 1) notes nothing here.
void TKasOrdRec::NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) {
  // The advance document an update brings in step, or a delete removes, is taken back with the order.
  if (!After) FNotingAdvanceDoc = Action == 3 || (Action == 2 && SyncAdvanceDoc);
  if (!FNotingAdvanceDoc) return;
  const QString condition = QStringLiteral("Table_Id=") + SqlStrLiteral(kKasOrdTable) + QStringLiteral(" AND CodeDoc=") +
                            SqlIntLiteral(FieldIntOf(*FldsSav(), QStringLiteral("code")));
  if (After) {
    Journal.NoteRowsInserted(DatabaseName(), QStringLiteral("RSPDOC"), QStringLiteral("Code"), condition);
    FNotingAdvanceDoc = false;
  } else {
    Journal.NoteRowsBefore(DatabaseName(), QStringLiteral("RSPDOC"), QStringLiteral("Code"), condition);
  }
}

bool TKasOrdRec::DoDelete() {
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines;
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  return RunRecordBatch(*this, lines);
}

// ---- the other records ----

TKasOstRec::TKasOstRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("KassOst"), QStringLiteral("Id")); }

namespace {

// The steps inside the balance's transaction raise, so that a failed one rolls back the others;
// the caller's own setting is back before the failure is reported.
struct TRaiseGuard {
  explicit TRaiseGuard(bool Saved) : Saved(Saved) { RaiseRecordErrors = true; }
  ~TRaiseGuard() { RaiseRecordErrors = Saved; }
  bool Saved;
};

}  // namespace

// Matches the key null-safely: with a plain "=" a NULL in Place or BudCode would match nothing and
// the old balance would stay. For CBC, COSGU and FondStat, NULL also equals '' or 0, so a balance
// with CBC NULL replaces one with CBC ''.
void TKasOstRec::DeleteOthers(int Id) {
  // Gives the field's value as an SQL literal, or NULL when the record has no such field. The
  // casts below fix the type in either case.
  const auto value = [this](const char* Name) {
    const TFldRec* f = FindField(QLatin1String(Name));
    QString text = QStringLiteral("NULL");
    if (f) GetValueLiteral(f, text);
    return text;
  };
  QStringList lines{QStringLiteral("DELETE FROM KassOst WHERE Place IS NOT DISTINCT FROM ") + value("Place"),
                    QStringLiteral("AND BudCode IS NOT DISTINCT FROM ") + value("BudCode") + QStringLiteral("::int"),
                    QStringLiteral("AND SrcFin IS NOT DISTINCT FROM ") + value("SrcFin") + QStringLiteral("::int"),
                    QStringLiteral("AND DateReg IS NOT DISTINCT FROM ") + value("DateReg") + QStringLiteral("::timestamp"),
                    QStringLiteral("AND RegCode IS NOT DISTINCT FROM ") + value("RegCode") + QStringLiteral("::smallint")};
  if (FindField(QStringLiteral("CBC")))
    lines << QStringLiteral("AND COALESCE(CBC,'')=COALESCE(") + value("CBC") + QStringLiteral("::text,'')")
          << QStringLiteral("AND COALESCE(COSGU,'')=COALESCE(") + value("COSGU") + QStringLiteral("::text,'')");
  if (FindField(QStringLiteral("FondStat")))
    lines << QStringLiteral("AND COALESCE(FondStat,0)=COALESCE(") + value("FondStat") + QStringLiteral("::int,0)");
  if (Id != 0) lines << QStringLiteral("AND Id<>") + SqlIntLiteral(Id);
  // Savers of balances queue here, so the later one removes what the earlier one committed.
  RunQueryLines(Query(), false, {QStringLiteral("SELECT AmbSerialize('kassost')")});
  Query()->Close();
  RunQueryLines(Query(), false, lines);
  Query()->Close();
}

bool TKasOstRec::DoInsert() {
  bool ok = false;
  const bool saved = RaiseRecordErrors;
  const bool done = RunRecordTransaction(*this, [&] {
    TRaiseGuard guard(saved);
    DeleteOthers(0);
    ok = TTableRec::DoInsert();
    // Returning normally here would commit the deletion of the other balances without the new row;
    // the exception rolls both back.
    if (!ok) throw EAbort();
    return true;
  });
  RaiseRecordErrors = saved;
  if (!done) {
    if (TFldRec* f = FindField(QStringLiteral("Id"))) f->Clear();
  }
  return done && ok;
}

bool TKasOstRec::DoUpdate() {
  bool ok = false;
  const bool saved = RaiseRecordErrors;
  const bool done = RunRecordTransaction(*this, [&] {
    TRaiseGuard guard(saved);
    // The row's own Id is passed so that the balance being updated is not deleted along with its
    // rivals.
    DeleteOthers(FieldIntOf(*this, QStringLiteral("Id")));
    ok = TTableRec::DoUpdate();
    if (!ok) throw EAbort();
    return true;
  });
  RaiseRecordErrors = saved;
  return done && ok;
}

TKasCBCRec::TKasCBCRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("KassCBC"), QStringLiteral("Id")); }

TKasCBCOperRec::TKasCBCOperRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("KassCBCOper"), QStringLiteral("Id"));
}
