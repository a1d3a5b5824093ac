/*
 * Values an object's equipment in units and moves it between the work desk and signed snapshots,
 * mostly through SQL sent in batches. The methods that take Strings only append statements, so
 * several can share one batch, and their caller runs it. EngObjApr holds desk and snapshots side
 * by side, told apart by HstCode; in EngObjHst a signing's header is the row with GrpCode=HstKey,
 * and its rows per contract object carry the header's key in GrpCode. Signing, restoring and
 * undoing lock the object first and do the rest in the same transaction.
 */
#include "EngEquipment.h"

#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "EngRecords.h"
#include "EngTransaction.h"
#include "FldRec.h"
#include "SqlUtils.h"

#include <cmath>

namespace {

// SignEquipment creates, reads and drops this table within one batch; as the name is fixed, a
// session can hold one such breakdown at a time.
const QString kBreakdownTable = QStringLiteral("tmp_EngAgrObj");

// A missing column and a null one both give an empty TDateTime.
TDateTime DateOf(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QString::fromLatin1(Name));
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

// The object's row locked: signings, restores and undos of one object wait for each other.
bool LockObject(TAmbQuery* Query, const QString& Obj) {
  Query->Close();
  // FOR UPDATE holds the row until the transaction ends, so this has to run inside
  // RunEngTransaction, before the first read that later writes depend on.
  RunQueryLines(Query, true, {QStringLiteral("SELECT ObjKey FROM EngObj WHERE ObjKey=") + Obj + QStringLiteral(" FOR UPDATE")});
  const bool found = !Query->IsEmpty();
  Query->Close();
  return found;
}

// GrpCode=HstKey leaves out the rows per contract object, whose keys are greater than their
// header's: with header 50 and its rows 51 and 52 the answer is 50, where a plain maximum would
// give 52. An object never signed gives 0.
int LatestHeader(TAmbQuery* Query, const QString& Obj) {
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COALESCE(max(HstKey),0) FROM EngObjHst WHERE ObjCode=") + Obj + QStringLiteral(" AND GrpCode=HstKey")});
  // An aggregate without GROUP BY returns one row even when nothing matches, so the field can be
  // read without an IsEmpty test.
  const int key = Query->Fields(0)->AsInteger();
  Query->Close();
  return key;
}

// Top-level elements and loops at any depth: the rows whose GrpWgh make up a total.
QString TotalRowsCond(const QString& A) {
  // A is empty or an alias with its dot ("a."). Elements inside a loop are left out because the
  // loop's own GrpWgh already includes them: a device of 5 units with a loop of 1.4 that contains
  // a detector of 0.4 totals 6.4, not 6.8. The outer parentheses let callers join the condition
  // with AND.
  return QStringLiteral("((COALESCE(") + A + QStringLiteral("GrpCode,0)=0 AND COALESCE(") + A + QStringLiteral("FlgGrp,0)<>2) OR ") + A +
         QStringLiteral("FlgGrp=2)");
}

}  // namespace

// The work is done in a temporary copy of the desk rows and five unit columns are written back at
// the end; snapshots are not touched. The order of the steps matters, because a loop's GrpWgh
// changes its meaning on the way: step 3 puts a number of detectors into it, step 4 turns that
// number into units, and the later steps add to those units.
void RecalcEquipmentWeights(QStringList& Strings, bool Clear, int ObjCode) {
  if (Clear) Strings.clear();
  const QString obj = SqlIntLiteral(ObjCode);
  const QString t = QStringLiteral("tmp_EngObjApr");
  // Step 4 by example: with BaseCnt 10, BaseUU 1, OtherCnt 5 and OtherUU 0.2, 15 detectors give
  // trunc(4.99/5)+1=1 block and 1.2 units, 16 give trunc(5.99/5)+1=2 blocks and 1.4. The 0.01
  // keeps an exactly full block from starting the next one. A loop without counted detectors is
  // skipped and gets no base units; one whose parent is no control device has zero rules and gets
  // 0. Rows other than loops enter step 8 with GrpWgh 0 and so end with their own Wgh.
  Strings << QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';')
          << QStringLiteral("CREATE TEMP TABLE ") + t +
                 QStringLiteral(" (AprKey INT, GrpCode INT, FlgGrp SMALLINT, FlgNotAuto SMALLINT, NomCode INT, GrpWgh FLOAT,"
                                " PlnWgh FLOAT, Wgh FLOAT, Qnt FLOAT, OpsType SMALLINT, BaseCnt INT, BaseUU FLOAT, OtherCnt INT,"
                                " OtherUU FLOAT, BaseLoopLen FLOAT, BaseLoopUU FLOAT, OtherLoopLen FLOAT, OtherLoopUU FLOAT,"
                                " LoopLen FLOAT, LoopWgh FLOAT, HubUU1 FLOAT, HubCnt INT, HubWgh FLOAT, DiodUU1 FLOAT,"
                                " DiodCnt INT, DiodWgh FLOAT);")
          // 1: the work desk with the row's own device type; empty values count as 0.
          << QStringLiteral("INSERT INTO ") + t
          << QStringLiteral("SELECT a.AprKey, COALESCE(a.GrpCode,0), COALESCE(a.FlgGrp,0), COALESCE(a.FlgNotAuto,0), COALESCE(a.NomCode,0), 0,")
          << QStringLiteral("  COALESCE(a.PlnWgh,0), COALESCE(a.Wgh,0), COALESCE(a.Qnt,0), COALESCE(n.OpsType,0), 0, 0, 0, 0,")
          << QStringLiteral("  COALESCE(a.BaseLoopLen,0), COALESCE(a.BaseLoopUU,0), COALESCE(a.OtherLoopLen,0), COALESCE(a.OtherLoopUU,0),")
          << QStringLiteral("  COALESCE(a.LoopLen,0), COALESCE(a.LoopWgh,0), COALESCE(a.HubUU1,0), COALESCE(a.HubCnt,0), COALESCE(a.HubWgh,0),")
          << QStringLiteral("  COALESCE(a.DiodUU1,0), COALESCE(a.DiodCnt,0), COALESCE(a.DiodWgh,0)")
          << QStringLiteral("FROM EngObjApr a LEFT JOIN nomops n ON n.nomcode=a.NomCode")
          << QStringLiteral("WHERE a.ObjCode=") + obj + QStringLiteral(" AND a.HstCode=0;")
          // 2: a loop of a control device takes the device's detector rule.
          << QStringLiteral("UPDATE ") + t +
                 QStringLiteral(" g SET OpsType=n.OpsType, BaseCnt=COALESCE(n.BaseCnt,0), BaseUU=COALESCE(n.BaseUU,0),"
                                " OtherCnt=COALESCE(n.OtherCnt,0), OtherUU=COALESCE(n.OtherUU,0)")
          << QStringLiteral("FROM ") + t + QStringLiteral(" p, nomops n")
          << QStringLiteral("WHERE g.FlgGrp=2 AND p.AprKey=g.GrpCode AND p.FlgGrp<>2 AND p.OpsType=2 AND n.nomcode=p.NomCode;")
          // 3: the detectors counted on each loop.
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" g SET GrpWgh=COALESCE((SELECT sum(c.Qnt) FROM ") + t + QStringLiteral(" c")
          << QStringLiteral("  WHERE c.GrpCode=g.AprKey AND c.FlgGrp<>2 AND c.OpsType=1 AND c.FlgNotAuto=0),0) WHERE g.FlgGrp=2;")
          // 4: the base units for the first BaseCnt detectors, OtherUU for each started block.
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET GrpWgh=CASE WHEN GrpWgh<=BaseCnt OR OtherCnt<=0 THEN BaseUU")
          << QStringLiteral("  ELSE BaseUU+(trunc((GrpWgh-BaseCnt-0.01::float8)/OtherCnt)+1)*OtherUU END")
          << QStringLiteral("WHERE FlgGrp=2 AND GrpWgh<>0;")
          // 5: the units of the loop's direct children.
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" g SET GrpWgh=g.GrpWgh+COALESCE((SELECT sum(c.Wgh) FROM ") + t +
                 QStringLiteral(" c WHERE c.GrpCode=g.AprKey),0)")
          << QStringLiteral("WHERE g.FlgGrp=2;")
          // 6, 7: junction boxes, remote elements and the loop's length.
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET HubWgh=HubUU1*HubCnt, DiodWgh=DiodUU1*DiodCnt,")
          << QStringLiteral("  LoopWgh=CASE WHEN LoopLen<=0 THEN 0 WHEN LoopLen<=BaseLoopLen OR OtherLoopLen<=0 THEN BaseLoopUU")
          << QStringLiteral("  ELSE BaseLoopUU+(trunc((LoopLen-BaseLoopLen-0.01::float8)/OtherLoopLen)+1)*OtherLoopUU END")
          << QStringLiteral("WHERE FlgGrp=2;")
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET GrpWgh=GrpWgh+HubWgh+DiodWgh+LoopWgh WHERE FlgGrp=2;")
          // 8: every row's own units.
          << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET GrpWgh=GrpWgh+Wgh;")
          << QStringLiteral("UPDATE EngObjApr a SET GrpWgh=t.GrpWgh, Wgh=t.Wgh, HubWgh=t.HubWgh, DiodWgh=t.DiodWgh, LoopWgh=t.LoopWgh")
          << QStringLiteral("FROM ") + t + QStringLiteral(" t WHERE a.AprKey=t.AprKey;")
          << QStringLiteral("DROP TABLE ") + t + QLatin1Char(';');
}

// RecalcEquipmentWeights repeats this stepping in SQL for LoopWgh, so a change of the rule belongs
// in both. With base length 100 at 0.5 units and steps of 50 at 0.1, a length of 150 gives
// trunc(49.99/50+1)=1 step and 0.6 units, 151 gives trunc(50.99/50+1)=2 steps and 0.7.
double LoopUnits(double LoopLen, double OtherLoopUU, double OtherLoopLen, double BaseLoopUU, double BaseLoopLen) {
  // Without this a loop of no length would fall through to the base units.
  if (LoopLen == 0) return 0;
  // The test of OtherLoopLen also guards the division: with no step length set, a longer loop
  // stays at the base units.
  if (LoopLen > BaseLoopLen && OtherLoopLen > 0)
    return BaseLoopUU + std::trunc((LoopLen - BaseLoopLen - 0.01) / OtherLoopLen + 1) * OtherLoopUU;
  return BaseLoopUU;
}

// The desk's total is summed from the stored GrpWgh, so it reflects the last recalculation. A
// signing's total is the figure written into its header, which later changes of the desk do not
// reach.
double ObjectEquipmentTotal(TAmbQuery* Query, int ObjCode, int HstKey) {
  const QString obj = SqlIntLiteral(ObjCode);
  QString sql;
  if (HstKey == 0)
    sql = QStringLiteral("SELECT COALESCE(sum(COALESCE(GrpWgh,0)),0) FROM EngObjApr WHERE ObjCode=") + obj +
          QStringLiteral(" AND HstCode=0 AND ") + TotalRowsCond(QString());
  else
    sql = QStringLiteral("SELECT COALESCE(Wgh,0) FROM EngObjHst WHERE ObjCode=") + obj + QStringLiteral(" AND HstKey=") +
          SqlIntLiteral(HstKey) + QStringLiteral(" AND GrpCode=HstKey");
  Query->Close();
  RunQueryLines(Query, true, {sql});
  // The desk's sum returns a row in any case; an empty result means that HstKey is no signing of
  // this object, and it counts as 0.
  const double total = Query->IsEmpty() ? 0.0 : Query->Fields(0)->AsFloat();
  Query->Close();
  return total;
}

// AgrCode holds the key of a contract object (AgrObj.ObjKey), not of the contract. Equipment tied
// to no contract object is gathered under 0 and kept by the left joins, with null name, number and
// date. Table is pasted into the SQL unquoted, so it has to be a plain identifier chosen by the
// program.
void AgreementObjectBreakdown(QStringList& Strings, bool Clear, const QString& Table, int HstCode, int ObjCode) {
  if (Clear) Strings.clear();
  const QString obj = SqlIntLiteral(ObjCode);
  const QString hst = SqlIntLiteral(HstCode);
  Strings << QStringLiteral("DROP TABLE IF EXISTS ") + Table + QLatin1Char(';')
          << QStringLiteral("CREATE TEMP TABLE ") + Table +
                 QStringLiteral(" (AgrCode INT, ObjName VARCHAR(60), AgrNum VARCHAR(30), SgnDate TIMESTAMP(0), GrpWgh FLOAT,"
                                " Wgh FLOAT, GaugeCnt INT, InCtrl INT);")
          << QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (AgrCode, ObjName, AgrNum, SgnDate, GrpWgh, Wgh, GaugeCnt, InCtrl)");
  // The desk is grouped afresh by contract object, while a signing's rows are read back from
  // EngObjHst. There the header has the same GrpCode as its rows, and HstKey<>HstCode keeps it out
  // of the list.
  if (HstCode == 0)
    Strings << QStringLiteral("SELECT d.AgrCode, left(ao.ObjName,60), ah.AgrNum, ah.SgnDate,")
            << QStringLiteral("  COALESCE((SELECT sum(COALESCE(a.GrpWgh,0)) FROM EngObjApr a WHERE a.ObjCode=") + obj +
                   QStringLiteral(" AND a.HstCode=0")
            << QStringLiteral("    AND COALESCE(a.AgrObjCode,0)=d.AgrCode AND ") + TotalRowsCond(QStringLiteral("a.")) +
                   QStringLiteral("),0), 0, 0, 0")
            << QStringLiteral("FROM (SELECT DISTINCT COALESCE(AgrObjCode,0) AS AgrCode FROM EngObjApr WHERE ObjCode=") + obj +
                   QStringLiteral(" AND HstCode=0) d")
            << QStringLiteral("LEFT JOIN AgrObj ao ON ao.ObjKey=d.AgrCode LEFT JOIN AgrHdr ah ON ah.AgrKey=ao.AgrCode")
            << QStringLiteral("ORDER BY d.AgrCode;");
  else
    Strings << QStringLiteral("SELECT COALESCE(e.AgrCode,0), left(ao.ObjName,60), ah.AgrNum, ah.SgnDate, COALESCE(e.Wgh,0), 0, 0, 0")
            << QStringLiteral("FROM EngObjHst e LEFT JOIN AgrObj ao ON ao.ObjKey=e.AgrCode LEFT JOIN AgrHdr ah ON ah.AgrKey=ao.AgrCode")
            << QStringLiteral("WHERE e.ObjCode=") + obj + QStringLiteral(" AND e.GrpCode=") + hst + QStringLiteral(" AND e.HstKey<>") + hst
            << QStringLiteral("ORDER BY e.HstKey;");
  // The top-level elements of the contract object in the same set.
  const QString top = QStringLiteral(" FROM EngObjApr a JOIN nomops n ON n.nomcode=a.NomCode WHERE a.ObjCode=") + obj +
                      QStringLiteral(" AND a.HstCode=") + hst +
                      QStringLiteral(" AND COALESCE(a.AgrObjCode,0)=t.AgrCode AND COALESCE(a.GrpCode,0)=0 AND COALESCE(a.FlgGrp,0)<>2");
  // Two updates are needed because an UPDATE sees the old column values, and Wgh depends on both
  // counts. 45 detectors with one device without loops (InCtrl 20) give 20/20*0.3=0.3 for the
  // covered ones plus trunc(24.99/10)+1=3 blocks at 0.2, together 0.9. InCtrl is a multiple of 20,
  // so its integer division loses nothing. A device with a child row adds nothing to InCtrl.
  Strings << QStringLiteral("UPDATE ") + Table + QStringLiteral(" t SET")
          << QStringLiteral("  GaugeCnt=COALESCE((SELECT round(sum(COALESCE(a.Qnt,0)))") + top +
                 QStringLiteral(" AND COALESCE(a.FlgNotAuto,0)=0 AND n.OpsType=1),0),")
          // A control device without loops covers 20 detectors.
          << QStringLiteral("  InCtrl=20*COALESCE((SELECT round(sum(COALESCE(a.Qnt,0)))") + top +
                 QStringLiteral(" AND n.OpsType=2 AND NOT EXISTS (SELECT 1 FROM EngObjApr c WHERE c.ObjCode=a.ObjCode")
          << QStringLiteral("    AND c.HstCode=a.HstCode AND c.GrpCode=a.AprKey)),0);")
          << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET Wgh=CASE WHEN GaugeCnt=0 THEN 0")
          << QStringLiteral("  WHEN GaugeCnt<=InCtrl THEN (trunc((GaugeCnt-0.01)/20)+1)*0.3")
          << QStringLiteral("  ELSE InCtrl/20*0.3+(trunc((GaugeCnt-InCtrl-0.01)/10)+1)*0.2 END;");
  // Desk only: SignEquipment stores GrpWgh after this addition, so a signing's figure already
  // contains Wgh and would count it twice.
  if (HstCode == 0) Strings << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET GrpWgh=GrpWgh+Wgh;");
}

// The target code must hold no rows of the object beforehand. Parents are found by UniCode, and
// older rows there with the same UniCode would give a child two candidates. SignEquipment meets
// this with a fresh key, RestoreWorkDesk by deleting the desk first.
void CopyEquipmentRows(QStringList& Strings, bool Clear, TEngObjAprRec& Apr, int SourceHstCode, int TargetHstCode, int ObjCode) {
  if (Clear) Strings.clear();
  QString columns;
  // AprKey is left out so that the copies get keys of their own, HstCode because the target's
  // value replaces it. The same list serves INSERT and SELECT, which keeps their columns in step.
  Apr.GetFieldListExcept(QStringLiteral("AprKey,HstCode"), QString(), columns);
  const QString obj = SqlIntLiteral(ObjCode);
  const QString src = SqlIntLiteral(SourceHstCode);
  const QString dst = SqlIntLiteral(TargetHstCode);
  // Copied children at first still point at the source's parents. Say row 10 (UniCode 1) and its
  // child 11 are copied as 20 and 21: 21 arrives with GrpCode 10, the update finds row 10 as sp,
  // its UniCode 1 leads to tp 20, and 21 gets GrpCode 20. Top-level rows match no sp and keep
  // their GrpCode.
  Strings << QStringLiteral("INSERT INTO EngObjApr (HstCode,") + columns + QLatin1Char(')')
          << QStringLiteral("SELECT ") + dst + QLatin1Char(',') + columns + QStringLiteral(" FROM EngObjApr WHERE ObjCode=") + obj +
                 QStringLiteral(" AND HstCode=") + src + QStringLiteral(" ORDER BY AprKey;")
          // Each copy's parent: the copy of its former parent, found by the lineage.
          << QStringLiteral("UPDATE EngObjApr t SET GrpCode=tp.AprKey FROM EngObjApr sp, EngObjApr tp")
          << QStringLiteral("WHERE t.ObjCode=") + obj + QStringLiteral(" AND t.HstCode=") + dst + QStringLiteral(" AND sp.AprKey=t.GrpCode AND sp.ObjCode=") +
                 obj + QStringLiteral(" AND sp.HstCode=") + src
          << QStringLiteral("  AND tp.ObjCode=") + obj + QStringLiteral(" AND tp.HstCode=") + dst + QStringLiteral(" AND tp.UniCode=sp.UniCode;");
}

// The desk stays as it is and its units are taken as stored: nothing here recalculates them, and
// the header's Wgh comes from HstRec. A caller that wants fresh figures has to run the
// recalculation before.
int SignEquipment(TAmbQuery* Query, TEngObjAprRec& Apr, TEngObjHstRec& HstRec) {
  const int objCode = FieldIntOf(HstRec, "ObjCode");
  const QString obj = SqlIntLiteral(objCode);
  const QString date = SqlDateLiteral(DateOf(HstRec, "HstDate"));
  const QString cause = SqlIntLiteral(FieldIntOf(HstRec, "CauCode"));
  const QString comm = SqlStrLiteral(FieldTextOf(HstRec, "Comm"));
  int key = 0;
  const bool ok = RunEngTransaction(Query, [&]() -> bool {
    if (!LockObject(Query, obj)) return false;
    RunQueryLines(Query, true,
                  {QStringLiteral("INSERT INTO EngObjHst (AgrCode,ObjCode,HstDate,Wgh,CauCode,Comm)"),
                   QStringLiteral("VALUES (0,") + obj + QLatin1Char(',') + date + QLatin1Char(',') +
                       SqlFloatLiteralGeneral(FieldFloatOf(HstRec, "Wgh")) + QLatin1Char(',') + cause + QLatin1Char(',') + comm +
                       QStringLiteral(") RETURNING HstKey")});
    // The key is needed before the rest, since it becomes the snapshot's HstCode and the GrpCode
    // of the rows per contract object.
    key = Query->Fields(0)->AsInteger();
    Query->Close();
    const QString k = SqlIntLiteral(key);
    QStringList lines;
    CopyEquipmentRows(lines, false, Apr, 0, key, objCode);
    // HstCode 0 rather than the new key, because the branch for a signing reads the very EngObjHst
    // rows that the next statement is about to write.
    AgreementObjectBreakdown(lines, false, kBreakdownTable, 0, objCode);
    lines << QStringLiteral("INSERT INTO EngObjHst (GrpCode,AgrCode,ObjCode,HstDate,CauCode,Comm,Wgh)")
          << QStringLiteral("SELECT ") + k + QStringLiteral(",AgrCode,") + obj + QLatin1Char(',') + date + QLatin1Char(',') + cause +
                 QLatin1Char(',') + comm + QStringLiteral(",GrpWgh FROM ") + kBreakdownTable + QStringLiteral(" ORDER BY AgrCode;")
          << QStringLiteral("DROP TABLE ") + kBreakdownTable + QLatin1Char(';');
    RunQueryLines(Query, false, lines);
    return true;
  });
  // HstRec is touched only after success, so a failed signing leaves the caller's record without a
  // key that does not exist.
  if (!ok) return 0;
  for (const char* name : {"HstKey", "GrpCode"})
    if (TFldRec* f = HstRec.FindField(QString::fromLatin1(name))) f->SetAsInteger(key);
  HstRec.SaveKeyValues();
  return key;
}

// True together with HstKey 0 means never signed; a caller has to look at the key as well as the
// result. Both outputs are reset before the query, so a failure cannot leave earlier values in
// them.
bool LastSigning(TAmbQuery* Query, int ObjCode, int& HstKey, TDateTime& HstDate) {
  HstKey = 0;
  HstDate = TDateTime();
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT HstKey, HstDate FROM EngObjHst WHERE ObjCode=") + SqlIntLiteral(ObjCode) +
                       QStringLiteral(" AND GrpCode=HstKey ORDER BY HstKey DESC LIMIT 1")});
  if (!TryRunQuery(Query, true)) return false;
  if (!Query->IsEmpty()) {
    HstKey = Query->Fields(0)->AsInteger();
    HstDate = Query->Fields(1)->IsNull() ? TDateTime() : Query->Fields(1)->AsDateTime();
  }
  Query->Close();
  return true;
}

bool RestoreWorkDesk(TAmbQuery* Query, TEngObjAprRec& Apr, int ObjCode, int HstKey) {
  // Key 0 is the desk itself: the delete below would remove the rows that the copy is to read.
  if (HstKey <= 0) return false;
  const QString obj = SqlIntLiteral(ObjCode);
  return RunEngTransaction(Query, [&]() -> bool {
    if (!LockObject(Query, obj)) return false;
    // Confirms that the key is a signing header of this very object. With a wrong key the desk
    // would be deleted and the copy would find nothing to put in its place.
    RunQueryLines(Query, true,
                  {QStringLiteral("SELECT count(*) FROM EngObjHst WHERE ObjCode=") + obj + QStringLiteral(" AND HstKey=") +
                   SqlIntLiteral(HstKey) + QStringLiteral(" AND GrpCode=HstKey")});
    const bool signing = Query->Fields(0)->AsInteger() > 0;
    Query->Close();
    if (!signing) return false;
    // The delete has to come before the copy, or old and restored rows would mix and share UniCode
    // values. The snapshot's own rows stay, so it can be restored again.
    QStringList lines{QStringLiteral("DELETE FROM EngObjApr WHERE ObjCode=") + obj + QStringLiteral(" AND HstCode=0;")};
    CopyEquipmentRows(lines, false, Apr, HstKey, 0, ObjCode);
    RunQueryLines(Query, false, lines);
    return true;
  });
}

// Unlike RestoreWorkDesk this moves the snapshot instead of copying it: changing HstCode to 0
// keeps the rows' keys, so parent links stay valid and need no re-linking. The current desk is
// discarded.
bool UndoLastSigning(TAmbQuery* Query, int ObjCode, int HstKey, int& PrevKey, TDateTime& PrevDate) {
  PrevKey = 0;
  PrevDate = TDateTime();
  if (HstKey <= 0) return false;
  const QString obj = SqlIntLiteral(ObjCode);
  const QString k = SqlIntLiteral(HstKey);
  // Collected in locals and handed out on success, so a failed undo leaves PrevKey 0 and PrevDate
  // empty.
  int prevKey = 0;
  TDateTime prevDate;
  const bool ok = RunEngTransaction(Query, [&]() -> bool {
    if (!LockObject(Query, obj)) return false;
    // Only the latest signing: undoing an older one would leave later snapshots over a desk
    // they were not signed from.
    if (LatestHeader(Query, obj) != HstKey) return false;
    // The old desk goes first, since afterwards both sets would carry HstCode 0 and could not be
    // told apart. Deleting by GrpCode takes the header together with its rows per contract object.
    RunQueryLines(Query, false,
                  {QStringLiteral("DELETE FROM EngObjApr WHERE ObjCode=") + obj + QStringLiteral(" AND HstCode=0;"),
                   QStringLiteral("UPDATE EngObjApr SET HstCode=0 WHERE ObjCode=") + obj + QStringLiteral(" AND HstCode=") + k + QLatin1Char(';'),
                   QStringLiteral("DELETE FROM EngObjHst WHERE ObjCode=") + obj + QStringLiteral(" AND GrpCode=") + k + QLatin1Char(';')});
    Query->Close();
    RunQueryLines(Query, true,
                  {QStringLiteral("SELECT HstKey, HstDate FROM EngObjHst WHERE ObjCode=") + obj +
                   QStringLiteral(" AND GrpCode=HstKey AND HstKey<") + k + QStringLiteral(" ORDER BY HstKey DESC LIMIT 1")});
    if (!Query->IsEmpty()) {
      prevKey = Query->Fields(0)->AsInteger();
      prevDate = Query->Fields(1)->IsNull() ? TDateTime() : Query->Fields(1)->AsDateTime();
    }
    Query->Close();
    return true;
  });
  if (ok) {
    PrevKey = prevKey;
    PrevDate = prevDate;
  }
  return ok;
}

// A loop ends with GrpWgh equal to its input units alone, without detectors, boxes or length;
// RecalcEquipmentWeights adds those when it runs afterwards.
void RefreshDeskFromNomenclature(QStringList& Strings, int ObjCode) {
  const QString obj = SqlIntLiteral(ObjCode);
  const TAgrSets& s = AgrSets();
  // A device of 0.2 units with quantity 3 gets 0.6. Rows marked FlgNotAuto and rows whose device
  // type is not found keep their values. Of the loops, those directly under a control device
  // (OpsType 2) take its InUU, while the loop parameters go to every loop of the desk.
  Strings << QStringLiteral("UPDATE EngObjApr a SET PlnWgh=COALESCE(n.UU,0), Wgh=COALESCE(n.UU,0)*COALESCE(a.Qnt,0),")
          << QStringLiteral("  GrpWgh=COALESCE(n.UU,0)*COALESCE(a.Qnt,0) FROM nomops n")
          << QStringLiteral("WHERE a.ObjCode=") + obj +
                 QStringLiteral(" AND a.HstCode=0 AND COALESCE(a.FlgGrp,0)<>2 AND COALESCE(a.FlgNotAuto,0)=0 AND n.nomcode=a.NomCode;")
          << QStringLiteral("UPDATE EngObjApr g SET Wgh=COALESCE(n.InUU,0), GrpWgh=COALESCE(n.InUU,0) FROM EngObjApr p, nomops n")
          << QStringLiteral("WHERE g.ObjCode=") + obj + QStringLiteral(" AND g.HstCode=0 AND g.FlgGrp=2 AND p.AprKey=g.GrpCode") +
                 QStringLiteral(" AND COALESCE(p.FlgGrp,0)<>2 AND n.nomcode=p.NomCode AND n.OpsType=2;")
          << QStringLiteral("UPDATE EngObjApr SET BaseLoopLen=") + SqlFloatLiteralGeneral(s.BaseLoopLen) + QStringLiteral(", BaseLoopUU=") +
                 SqlFloatLiteralGeneral(s.BaseLoopUU) + QStringLiteral(", OtherLoopLen=") + SqlFloatLiteralGeneral(s.OtherLoopLen) +
                 QStringLiteral(", OtherLoopUU=") + SqlFloatLiteralGeneral(s.OtherLoopUU) + QStringLiteral(", HubUU1=") +
                 SqlFloatLiteralGeneral(s.HubUU) + QStringLiteral(", DiodUU1=") + SqlFloatLiteralGeneral(s.DiodUU)
          << QStringLiteral("WHERE ObjCode=") + obj + QStringLiteral(" AND HstCode=0 AND FlgGrp=2;");
}
