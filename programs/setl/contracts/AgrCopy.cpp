/*
 * Copies a contract with what hangs on it into a new preliminary one, and removes contracts that
 * were never signed. A copy runs in two steps: the header record is first turned in memory into
 * that of the new contract, then stored, and the key it receives is written into each copied row.
 * Objects go one by one, because their lines, terms and properties need the new object's key. Both
 * ways of removing share one routine that checks and deletes under a row lock. Storing and
 * removing run inside RunAgrTransaction, so the steps stand or fall together.
 */
#include "AgrCopy.h"

#include "AgrRecords.h"
#include "AgrSums.h"
#include "AgrTransaction.h"
#include "AmbDateTime.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "LogRecCustom.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <vector>

namespace {

QString Int(int V) { return SqlIntLiteral(V); }

// Reads the whole key list and closes the query before returning. StoreAgreementCopy depends on
// this, as it runs other statements on the same query while it walks the list.
std::vector<int> Keys(TAmbQuery& Q, const QString& Sql) {
  std::vector<int> keys;
  RunQueryLines(&Q, true, {Sql});
  for (Q.First(); !Q.Eof(); Q.Next()) keys.push_back(Q.Fields(0)->AsInteger());
  Q.Close();
  return keys;
}

// The statements that copy what hangs on the old object OldObj, in the old contract's step
// OldHst, onto the new object NewObj as pending edits.
// Lst and Sch are the copied columns of the lines and the terms.
QStringList ObjectCopySql(const QString& Lst, const QString& Sch, int NewAgr, int OldObj, int NewObj, int OldHst) {
  const QString& lst = Lst;
  const QString& sch = Sch;
  // Goes into the SELECT lists as two constants, so its order must match the AgrCode,ObjCode pair
  // that opens the INSERT columns. For contract 50 and object 70 it is "50,70".
  const QString ids = Int(NewAgr) + QLatin1Char(',') + Int(NewObj);
  return {
      QStringLiteral("INSERT INTO AgrObjLst (AgrCode,ObjCode,HstCode,SqnStat,") + lst + QStringLiteral(") SELECT ") + ids +
          QStringLiteral(",0,0,") + lst + QStringLiteral(" FROM AgrObjLst WHERE ObjCode=") + Int(OldObj) +
          QStringLiteral(" AND HstCode=") + Int(OldHst) + QStringLiteral(" ORDER BY LstKey;"),
      QStringLiteral("INSERT INTO AgrObjSch (AgrCode,ObjCode,HstCode,Oper,SqnStat,SgnDate,") + sch + QStringLiteral(") SELECT ") + ids +
          QStringLiteral(",0,0,0,NULL,") + sch + QStringLiteral(" FROM AgrObjSch WHERE ObjCode=") + Int(OldObj) +
          QStringLiteral(" AND COALESCE(HstCode,0)=") + Int(OldHst) + QStringLiteral(" ORDER BY SchKey;"),
      // The property keys are the database's own.
      QStringLiteral("INSERT INTO AgrObjPrp (AgrCode,ObjCode,PrpCode) SELECT ") + ids +
          QStringLiteral(",PrpCode FROM AgrObjPrp WHERE ObjCode=") + Int(OldObj) +
          QStringLiteral(" ORDER BY AOPKey ON CONFLICT (ObjCode, PrpCode) DO NOTHING;"),
      // Links of a technical key stay with the old object; links of a whole technical object travel.
      QStringLiteral("INSERT INTO EngObjCluMns (EngObjCode,EngCluCode,AgrObjLstCode) SELECT EngObjCode,EngCluCode,") + Int(NewObj) +
          QStringLiteral(" FROM EngObjCluMns WHERE AgrObjLstCode=") + Int(OldObj) + QStringLiteral(" AND COALESCE(EngCluCode,0)=0;")};
}

}  // namespace

// Changes Header in memory and stores nothing. The step has to be read before HstCode is set to 0,
// since StoreAgreementCopy needs it to choose the lines and terms to copy. A null Header answers
// 0.
int PrepareAgreementCopy(TAgrHRec* Header) {
  if (!Header) return 0;
  const int oldHst = FieldIntOf(Header, QStringLiteral("HstCode"));
  Header->FieldByName(QStringLiteral("AgrKey"))->Clear();
  SetFieldOf(Header, QStringLiteral("BegDate"), Variant(TDateTime::Today()));
  Header->FieldByName(QStringLiteral("SgnDate"))->Clear();
  Header->FieldByName(QStringLiteral("CurDate"))->Clear();
  SetFieldOf(Header, QStringLiteral("CurStat"), Variant(std::int64_t(0)));
  SetFieldOf(Header, QStringLiteral("HstCode"), Variant(std::int64_t(0)));
  // Another contract, another number: the next free one among the contracts of its kind.
  SetNextFieldNumber(*Header, QStringLiteral("AgrNum"), QStringLiteral("Kind=") + Int(FieldIntOf(Header, QStringLiteral("Kind"))), false,
                     true);
  return oldHst;
}

// Header must not be null here; CopyAgreement checks that first. On success Header holds the new
// key, its own type again and the sums of the copied lines.
void StoreAgreementCopy(int OldAgrKey, int OldHst, TAgrHRec* Header) {
  TFldRec* key = Header->FieldByName(QStringLiteral("AgrKey"));
  // Kept outside the transaction, because both the second write of the header and the failure path
  // need the real type after the field was set to -1.
  const int type = FieldIntOf(Header, QStringLiteral("TypeCode"));
  TAmbQuery q;
  q.SetDatabaseName(Header->DatabaseName());
  try {
    RunAgrTransaction(&q, [&] {
      // An empty key makes the insert create a new contract, even if the caller left a key in the
      // record.
      key->Clear();
      // The header is written with type -1 and only then given its type.
      SetFieldOf(Header, QStringLiteral("TypeCode"), Variant(std::int64_t(-1)));
      Header->InsertRaising();
      // The insert has filled the key field. Every statement below uses this value as the AgrCode
      // of the copied rows.
      const int agr = key->GetAsInteger();
      SetFieldOf(Header, QStringLiteral("TypeCode"), Variant(std::int64_t(type)));
      Header->UpdateRaising();

      const QString oldAgr = Int(OldAgrKey), newAgr = Int(agr);
      RunQueryLines(
          &q, false,
          {QStringLiteral("INSERT INTO AgrTrust (AgrCode,Name,TrsKind,Address,HomePhone,WorkPhone,Comm) SELECT ") + newAgr +
               QStringLiteral(",Name,TrsKind,Address,HomePhone,WorkPhone,Comm FROM AgrTrust WHERE AgrCode=") + oldAgr +
               QStringLiteral(" ORDER BY KeyTrs;"),
           QStringLiteral("INSERT INTO AgrPrvlg (AgrCode,PrvCode,DocNum) SELECT ") + newAgr +
               QStringLiteral(",PrvCode,DocNum FROM AgrPrvlg WHERE AgrCode=") + oldAgr + QStringLiteral(" ORDER BY Prvkey;"),
           // Values of claims and suits are keyed by their own documents, not by the contract.
           QStringLiteral("INSERT INTO AgrParValue (AgrCode,ParName,ParComm,ParValue,Agr_ID) SELECT ") + newAgr +
               QStringLiteral(",ParName,ParComm,ParValue,Agr_ID FROM AgrParValue WHERE AgrCode=") + oldAgr +
               QStringLiteral(" AND COALESCE(Agr_ID,0)=0;")});
      q.Close();

      // The begin date is written only where the table has that column. It is also on the excluded
      // list below, so it cannot appear twice in the INSERT.
      const bool hasBegDate = ColumnExists(Header->DatabaseName(), QStringLiteral("AgrObj"), QStringLiteral("BegDate"));
      // The excluded columns are the key, the owner and the state, which the copy must set itself;
      // the other columns are carried over by name. The same list serves as INSERT columns and as
      // SELECT list, so the two stay in step.
      const QString obj = AgrColumnsExcept(&q, QStringLiteral("AgrObj"),
                                           {QStringLiteral("ObjKey"), QStringLiteral("AgrCode"), QStringLiteral("BegDate"),
                                            QStringLiteral("SgnDate"), QStringLiteral("CurDate"), QStringLiteral("CurStat")});
      const QString lst = AgrColumnsExcept(&q, QStringLiteral("AgrObjLst"),
                                           {QStringLiteral("LstKey"), QStringLiteral("HstCode"), QStringLiteral("SqnStat"),
                                            QStringLiteral("AgrCode"), QStringLiteral("ObjCode")});
      const QString sch = AgrColumnsExcept(&q, QStringLiteral("AgrObjSch"),
                                           {QStringLiteral("SchKey"), QStringLiteral("i_key"), QStringLiteral("HstCode"),
                                            QStringLiteral("Oper"), QStringLiteral("SqnStat"), QStringLiteral("SgnDate"),
                                            QStringLiteral("AgrCode"), QStringLiteral("ObjCode")});
      // Only an object with both bits 4 and 8 set is left out: a state of 4 or 8 alone is copied,
      // while 12 or 28 is not.
      for (int oldObj : Keys(q, QStringLiteral("SELECT ObjKey FROM AgrObj WHERE AgrCode=") + oldAgr +
                                    QStringLiteral(" AND (CurStat & 12)<>12 ORDER BY ObjKey"))) {
        // Run as a reading statement, because RETURNING hands back the key of the new object as a
        // row.
        RunQueryLines(&q, true,
                      {QStringLiteral("INSERT INTO AgrObj (AgrCode,CurStat,SgnDate,CurDate,") +
                           (hasBegDate ? QStringLiteral("BegDate,") : QString()) + obj + QStringLiteral(") SELECT ") + newAgr +
                           QStringLiteral(",0,NULL,NULL,") + (hasBegDate ? SqlDateLiteral(TDateTime::Today()) + QLatin1Char(',') : QString()) +
                           obj + QStringLiteral(" FROM AgrObj WHERE ObjKey=") + Int(oldObj) + QStringLiteral(" RETURNING ObjKey")});
        const int newObj = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
        q.Close();
        // No row came back, so there is no new object for the lines and terms to hang on.
        if (newObj == 0) continue;
        // OldHst selects the rows of the copied contract's step; the new rows get step 0, which
        // makes them pending.
        RunQueryLines(&q, false, ObjectCopySql(lst, sch, agr, oldObj, newObj, OldHst));
        q.Close();
      }
      // The copy's pending sum and its VAT are those of the lines it took, as its work desk counts them.
      OpenPendingLineSums(&q, agr, 0, QStringLiteral("SUM(ROUND(LstSum,2))"));
      // Each line is rounded before adding: two lines of 10.006 give 20.02, where rounding their
      // total would give 20.01. A contract without lines gets a zero sum.
      const Currency sum = !q.IsEmpty() && !q.Fields(0)->IsNull() ? q.Fields(0)->AsCurrency() : Currency();
      q.Close();
      SetFieldOf(Header, QStringLiteral("ObjSum"), Variant(sum));
      const double rate = Header->FieldByName(QStringLiteral("TaxRate"))->GetAsFloat();
      // With a zero rate the tax field keeps the value it had in the header.
      if (rate != 0) SetFieldOf(Header, QStringLiteral("TaxSum"), Variant(TaxOfSum(rate, sum)));
      // The sums are known only after the lines are in place, so the header is written once more,
      // still within the transaction.
      Header->UpdateRaising();
    });
  } catch (...) {
    // The record must not keep the key of a contract that was not stored, nor the temporary type
    // -1. The error then goes on to the caller, and CopyAgreement puts back the remaining fields.
    key->Clear();
    SetFieldOf(Header, QStringLiteral("TypeCode"), Variant(std::int64_t(type)));
    throw;
  }
}

// Turns a failure into a message and -1, so its caller need not catch standard exceptions. The new
// key is read from Header after the store.
int CopyAgreement(int OldAgrKey, TAgrHRec* Header) {
  if (!Header) return -1;
  // All field values are taken before the first change, since preparing the copy already clears
  // the key, dates and state.
  std::vector<Variant> kept(size_t(Header->FieldCount()));
  for (int i = 0; i < Header->FieldCount(); ++i) Header->GetField(i)->GetValue(kept[size_t(i)]);
  try {
    // PrepareAgreementCopy runs first, as an argument, so Header already describes the new
    // contract when storing begins, and its answer arrives as OldHst.
    StoreAgreementCopy(OldAgrKey, PrepareAgreementCopy(Header), Header);
  } catch (const std::exception& E) {
    for (int i = 0; i < Header->FieldCount(); ++i) Header->GetField(i)->SetValue(kept[size_t(i)]);
    if (AmbHooks::ShowMessage) AmbHooks::ShowMessage(QString::fromUtf8(E.what()));
    return -1;
  }
  return FieldIntOf(Header, QStringLiteral("AgrKey"));
}

namespace {

// Removes the contract AgrKey, read under a lock so that no workstation signs it meanwhile, with
// everything that hangs on it, inside the caller's transaction. Answers why it was kept: it was
// signed or has history, or (when CheckDocuments) which of its documents still refer to it;
// empty when it is gone.
QString RemoveAgreementRows(TAmbQuery& q, int AgrKey, bool CheckDocuments) {
  const QString k = Int(AgrKey);
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT 1 FROM AgrHdr WHERE AgrKey=") + k +
                 QStringLiteral(" AND COALESCE(CurStat,0)=0 AND NOT EXISTS (SELECT 1 FROM AgrHst WHERE AgrCode=") + k +
                 QStringLiteral(") FOR UPDATE")});
  // A row comes back only for a contract with state 0 or NULL and no history row. The lock taken
  // with it lasts until the transaction ends, so the state cannot change between this check and
  // the deletes. A key that does not exist gets the same refusal.
  const bool unsigned_ = !q.IsEmpty();
  q.Close();
  if (!unsigned_) return QStringLiteral("Удалить договор можно только до подписания.");
  if (CheckDocuments) {
    const std::pair<const char*, const char*> documents[] = {
        {"AgrClaim", "претензии"}, {"AgrSuit", "иски"}, {"EngInspect", "акты обследования"}};
    // All the tables are asked before answering, so the user sees every kind of document at once,
    // for example "претензии, иски".
    QStringList held;
    for (const auto& [table, name] : documents) {
      RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM %1 WHERE AgrCode=").arg(QLatin1String(table)) + k + QStringLiteral(" LIMIT 1")});
      if (!q.IsEmpty()) held << QString::fromUtf8(name);
      q.Close();
    }
    if (!held.isEmpty()) return QStringLiteral("Договор удалить нельзя: на него ссылаются ") + held.join(QStringLiteral(", ")) + QLatin1Char('.');
  }
  // Technical links are kept by object key and not by contract, so they are found through the
  // contract's objects.
  const QString objects = QStringLiteral("(SELECT ObjKey FROM AgrObj WHERE AgrCode=") + k + QLatin1Char(')');
  // The order matters: the links go first, while AgrObj can still name their objects, then the
  // rows that hang on objects, then the objects, and the header last. Parameter and document rows
  // with a nonzero Agr_ID are not touched.
  RunQueryLines(&q, false,
                {QStringLiteral("DELETE FROM EngObjCluMns WHERE AgrObjLstCode IN ") + objects + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrObjPrp WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrObjLst WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrObjSch WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrObj WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrTrust WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrPrvlg WHERE AgrCode=") + k + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM AgrParValue WHERE AgrCode=") + k + QStringLiteral(" AND COALESCE(Agr_ID,0)=0;"),
                 QStringLiteral("DELETE FROM AgrDoc WHERE AgrCode=") + k + QStringLiteral(" AND COALESCE(Agr_ID,0)=0;"),
                 QStringLiteral("DELETE FROM AgrHdr WHERE AgrKey=") + k + QLatin1Char(';')});
  return {};
}

}  // namespace

void RemoveUnsavedAgreement(int AgrKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The reason for keeping a contract is dropped, because a contract signed meanwhile is simply to
  // stay. Claims, suits and inspection acts are not asked about here.
  RunAgrTransaction(&q, [&] { RemoveAgreementRows(q, AgrKey, false); });
}

QString DeleteAgreement(int AgrKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QString refusal;
  // Both refusals are answered before the first DELETE, so a transaction that ends with a refusal
  // has removed nothing.
  RunAgrTransaction(&q, [&] { refusal = RemoveAgreementRows(q, AgrKey, true); });
  return refusal;
}
