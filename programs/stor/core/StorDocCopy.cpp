/*
 * Copies a stock document, optionally with negated sums, and does the follow-up work that belongs
 * to a written document. CopyStorDocLines calls CopyOnce and repeats it after a deadlock or
 * serialization failure. CopyOnce works in one transaction: the new header, the body by a database
 * function, the accounting entries, then StorDocAfterWrite. The order matters, since the body
 * needs the new document's key and the entries need the pairs of old and new row keys.
 * StorDocAfterWrite is also installed as a hook of the stock records.
 */
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "QueryException.h"
#include "RspRecords.h"
#include "SessionSettings.h"
#include "AmbSqlIniFile.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "TableRec.h"

#include <libpq-fe.h>

namespace {

// Columns of an entry that the copy writes itself.
const QStringList kOwnEntryColumns{QStringLiteral("keyprov"), QStringLiteral("numdoc"), QStringLiteral("datedoc"), QStringLiteral("datereg"),
                                   QStringLiteral("sumprv"),  QStringLiteral("doc_id"), QStringLiteral("table_id"), QStringLiteral("hdoc_id"),
                                   QStringLiteral("htable_id"), QStringLiteral("exeid"), QStringLiteral("chgdate"), QStringLiteral("userid")};

void Run(TAmbQuery* Query, const QStringList& Sql) {
  Query->Close();
  RunQueryLines(Query, false, Sql);
  Query->Close();
}

// The entries of the source with the copy's number, dates and rows; every other column as the
// source entry has it. Header and price-difference entries go to the new document, the others
// to the copied rows, paired by the copy's work tables of old and new keys.
QStringList EntryCopySql(int SrcKey, int NewKey, bool Storno, const QString& NumReg, TDateTime DateReg) {
  // The column list is taken from the entry record's own fields, so a column added there is copied
  // without a change here. Columns the copy writes itself are left out, because INSERT accepts a
  // column once.
  TProvRec probe(BuhDatabaseName());
  const bool exe = HasExeIdField(probe);
  const bool log = HasChangeLogFields(probe);
  QStringList cols, vals;
  for (int i = 0; i < probe.FieldCount(); ++i) {
    const TFldRec* f = probe.GetField(i);
    if (f->Calculated() || f->NotWritten()) continue;
    const QString name = f->FieldName().toLower();
    if (kOwnEntryColumns.contains(name) || cols.contains(name)) continue;
    cols << name;
    vals << QStringLiteral("Prv.") + name;
  }
  if (exe) {
    cols << QStringLiteral("ExeId");
    vals << SqlIntLiteral(SettingsStore() ? SettingsStore()->FileId() : 0);
  }
  if (log) {
    TAmbDatabase* db = CurrentDatabase();
    cols << QStringLiteral("ChgDate") << QStringLiteral("UserID");
    vals << QStringLiteral("now()") << SqlIntLiteral(db ? db->GetUserCode() : 0);
  }
  cols << QStringLiteral("numdoc,datedoc,DateReg,SumPrv,Doc_Id,Table_Id,hdoc_id,htable_id");
  // These values follow the order of the eight names above. Doc_Id example for document 50 copied
  // to 80: an entry of 'storlsn' row 7 gets the new key paired with 7, while a header entry with
  // Doc_Id 50 finds no pair and gets 80.
  vals << SqlStrLiteral(NumReg) << SqlDateLiteral(DateReg) << SqlDateLiteral(DateReg)
       << (Storno ? QStringLiteral("-Prv.SumPrv") : QStringLiteral("Prv.SumPrv"))
       << QStringLiteral("COALESCE(CASE lower(Prv.Table_Id) WHEN 'storlsn' THEN Lsn.NewKeyLsn WHEN 'storlsf' THEN Lsf.NewKeyLsf"
                         " WHEN 'storlst' THEN Lst.NewKeyLst END, CASE WHEN Prv.Doc_Id=") +
              SqlIntLiteral(SrcKey) + QStringLiteral(" THEN ") + SqlIntLiteral(NewKey) + QStringLiteral(" END)")
       << QStringLiteral("lower(Prv.Table_Id)") << SqlIntLiteral(NewKey) << SqlStrLiteral(kStorDocTable);
  return {QStringLiteral("INSERT INTO BUHPROV(") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
          QStringLiteral("SELECT ") + vals.join(QLatin1Char(',')),
          // The source entries are read by their document, not by key among all entries; the
          // copies in the order of their sources.
          QStringLiteral("FROM BUHPROV Prv"),
          QStringLiteral("LEFT JOIN tmp_storcopy_lsn Lsn ON lower(Prv.Table_Id)='storlsn' AND Lsn.KeyLsn=Prv.Doc_Id"),
          QStringLiteral("LEFT JOIN tmp_storcopy_lsf Lsf ON lower(Prv.Table_Id)='storlsf' AND Lsf.KeyLsf=Prv.Doc_Id"),
          QStringLiteral("LEFT JOIN tmp_storcopy_lst Lst ON lower(Prv.Table_Id)='storlst' AND Lst.KeyLst=Prv.Doc_Id"),
          QStringLiteral("WHERE Prv.HTable_Id=") + SqlStrLiteral(kStorDocTable) + QStringLiteral(" AND Prv.HDoc_Id=") + SqlIntLiteral(SrcKey) +
              QStringLiteral(" ORDER BY Prv.KeyProv")};
}

void Rollback(TAmbQuery* Query) {
  Query->Close();
  TAmbDatabase* db = FindAmbDatabase(Query->DatabaseName());
  // ROLLBACK is sent just when the connection is alive and a transaction is open, so a lost
  // connection or a failed BEGIN does not bring a second error over the first.
  if (db && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(db->Handle(), "ROLLBACK"));
}

void CopyOnce(TAmbQuery* Query, TStorDocRec* DocRec, bool Storno, bool CopyEntries, const QString& NumReg, TDateTime DateReg,
              bool HeaderOnly, int DefCode, int CardDef, bool ReplaceAcc) {
  // Taken before the insert, after which KeyDoc holds the key of the copy.
  const int src = FieldIntOf(DocRec, "KeyDoc");
  TStorSection* s = FindStorSection();
  if (TAmbDatabase* db = FindAmbDatabase(Query->DatabaseName())) {
    if (!db->Connected()) db->Open();
    db->FinishPending();
  }
  Run(Query, {QStringLiteral("BEGIN")});
  try {
    DocRec->FieldByName(QStringLiteral("Place"))->SetAsString(s ? s->GetPlace() : CurrentPlace());
    DocRec->FieldByName(QStringLiteral("Shuser"))->SetAsString(CurrentLoginName());
    if (s) s->SetNumRegText(*DocRec, NumReg);
    else DocRec->FieldByName(QStringLiteral("NumReg"))->SetAsString(NumReg);
    // An accepting document gets its date in its window.
    if (DateReg == TDateTime()) DocRec->FieldByName(QStringLiteral("DateReg"))->Clear();
    else DocRec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(DateReg);
    // A header-only copy starts with zero totals. A reversal negates them, so 120.50 becomes
    // -120.50 and null becomes 0; a plain copy keeps them.
    for (const char* name : {"SumAll", "SumFull", "SumSrc", "SumDst"}) {
      TFldRec* f = DocRec->FieldByName(QLatin1String(name));
      if (HeaderOnly) f->SetAsCurrency(Currency());
      else if (Storno) f->SetAsCurrency(-(f->IsNull() ? Currency() : f->GetAsCurrency()));
    }
    // With RspDoc at 0, StorDocAfterWrite registers no linked document for the copy.
    DocRec->FieldByName(QStringLiteral("RspDoc"))->SetAsInteger(0);
    // The copy's own lines and after-write step follow here, not from the record's insert.
    DocRec->AfterWritePending = false;
    DocRec->EntriesPending = false;
    if (!DocRec->Insert()) throw EAbort();
    const int key = FieldIntOf(DocRec, "KeyDoc");
    if (!HeaderOnly) {
      Run(Query, {QStringLiteral("SELECT StorDocCopyBody(%1,%2,%3,%4,%5,%6,%7)")
                      .arg(SqlIntLiteral(src), SqlIntLiteral(key), Storno ? QStringLiteral("true") : QStringLiteral("false"),
                           SqlIntLiteral(DefCode), SqlIntLiteral(CardDef), ReplaceAcc ? QStringLiteral("true") : QStringLiteral("false"),
                           SqlIntLiteral(OwnCouNo()))});
      if (CopyEntries) {
        // Posting into the chart waits for a closing of the period, as every posting does.
        Run(Query, QStringList{ChartLockSql(false) + QLatin1Char(';')} + EntryCopySql(src, key, Storno, NumReg, DateReg));
      }
      // Runs on the same query before COMMIT, so a failure here also undoes the header, the body
      // and the entries.
      if (!StorDocAfterWrite(Query, *DocRec)) throw EAbort();
    }
    Run(Query, {QStringLiteral("COMMIT")});
  } catch (...) {
    Rollback(Query);
    throw;
  }
}

}  // namespace

void CopyStorDocLines(TAmbQuery* Query, TStorDocRec* DocRec, bool Storno, bool CopyEntries, const QString& NumReg,
                      TDateTime DateReg, bool HeaderOnly, int DefCode, int CardDef, bool ReplaceAcc) {
  // The incoming field values are kept because CopyOnce changes the record in place. Without
  // restoring them, a second attempt at a reversal would turn -100 back into 100 and would take
  // the failed copy's key as its source.
  const TFldsRec source(*DocRec);
  for (int attempt = 1;; ++attempt) {
    try {
      CopyOnce(Query, DocRec, Storno, CopyEntries, NumReg, DateReg, HeaderOnly, DefCode, CardDef, ReplaceAcc);
      break;
    } catch (const EQueryException& e) {
      // PostgreSQL reports 40001 for a serialization failure and 40P01 for a deadlock; both can
      // pass when the whole transaction is run again.
      const bool retry = e.SqlState() == QLatin1String("40001") || e.SqlState() == QLatin1String("40P01");
      // A failed attempt leaves the record as it came in, key included.
      for (int i = 0; i < DocRec->FieldCount() && i < source.FieldCount(); ++i) DocRec->GetField(i)->AssignValue(*source.GetField(i));
      // Attempts 1 and 2 may be followed by another; the third failure goes to the caller.
      if (!retry || attempt >= 3) throw;
    } catch (...) {
      for (int i = 0; i < DocRec->FieldCount() && i < source.FieldCount(); ++i) DocRec->GetField(i)->AssignValue(*source.GetField(i));
      throw;
    }
  }
  // The record is read again after the commit because the database function and the SQL steps work
  // on the tables, not on this record.
  DocRec->ReadByKey(Variant(FieldIntOf(DocRec, "KeyDoc")));
}

// Both returns answer true; an SQL failure leaves as an exception. A document without a key has
// nothing to follow up.
bool StorDocAfterWrite(TAmbQuery* Query, TStorDocRec& DocRec) {
  const int key = FieldIntOf(&DocRec, "KeyDoc");
  if (key == 0) return true;
  int dir = -1, kind = 0;
  Query->Close();
  // RspDir is stored as 0 undefined, 1 receipt, 2 expense. Less one it becomes -1, 0 or 1, so a
  // type without a direction fails the test dir >= 0 below, as does a missing type row.
  RunQueryLines(Query, true, {QStringLiteral("SELECT COALESCE(RspDir,0)-1,RspType FROM stordocdef WHERE KeyDoc=") +
                              SqlIntLiteral(FieldIntOf(&DocRec, "DefCode"))});
  if (!Query->Eof()) {
    dir = Query->Fields(0)->AsInteger();
    kind = Query->Fields(1)->IsNull() ? 0 : Query->Fields(1)->AsInteger();
  }
  Query->Close();
  TStorSection* s = FindStorSection();
  const int num = s ? s->GetNumRegInt(DocRec) : FieldIntOf(&DocRec, "NumReg");
  TDateTime date;
  if (TFldRec* f = DocRec.FindField(QStringLiteral("DateReg"))) date = f->GetAsDateTime();
  // The old registration goes and the new one comes in the caller's transaction.
  QStringList sql;
  // The delete is queued in every case, so a document whose RspDoc was cleared, or whose type lost
  // its direction, keeps no old registration.
  DeleteLinkedRspDoc(sql, kStorDocTable, key);
  if (FieldIntOf(&DocRec, "RspDoc") != 0 && dir >= 0) {
    TLinkedRspDoc doc;
    doc.NumDoc = num;
    doc.DateReg = date;
    if (TFldRec* f = DocRec.FindField(QStringLiteral("SumFull")); f && !f->IsNull()) doc.SumDoc = f->GetAsCurrency();
    doc.Comm = FieldTextOf(&DocRec, "Comm").trimmed();
    doc.FlgDir = dir;
    doc.CodeType = kind;
    // An expense (1) names the accountable person of the source side, a receipt (0) that of the
    // destination.
    doc.CodeEmp = FieldIntOf(&DocRec, dir != 0 ? "RspSrc" : "RspDst");
    doc.SourceTable = kStorDocTable;
    doc.SourceKey = key;
    doc.BudCode = FieldIntOf(&DocRec, "BudCode");
    doc.Reg = FieldIntOf(&DocRec, "Reg");
    UpsertLinkedRspDoc(sql, doc, CurrentPlace(), CurrentLoginName());
  }
  // Attribute values of the document's lines repeat its date and number, so they are brought in
  // step here, and their sum is worked out again as Cost times Cnt.
  sql << QStringLiteral("UPDATE storapval Dst SET DateReg=") + SqlDateLiteral(date) + QStringLiteral(",NumReg=") + SqlIntLiteral(num) +
             QStringLiteral(",ValSum=Dst.Cost*Dst.Cnt FROM storlsn Lsn WHERE lower(Dst.Tbl_Id)=") + SqlStrLiteral(kStorLsnTable) +
             QStringLiteral(" AND Dst.Doc_Id=Lsn.KeyLsn AND Lsn.DocCode=") + SqlIntLiteral(key) + QLatin1Char(';');
  Run(Query, sql);
  return true;
}

void InstallStorDocAfterWriteHook() {
  StorHooks::StorDocAfterWrite = [](TStorDocRec& Doc) { return StorDocAfterWrite(Doc.Query(), Doc); };
}

namespace {
// The initializer of this constant installs the hook when the program or library is loaded.
const bool GRegistered = [] {
  InstallStorDocAfterWriteHook();
  return true;
}();
}  // namespace
