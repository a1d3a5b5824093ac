/*
 * Writes the history of a contract: it adds a signed step, rebuilds the pending copy from a step,
 * or takes the last step back. Rows of AgrObjSch and AgrObjLst carry the step they belong to in
 * HstCode, where 0 or NULL marks the pending copy, and the header's HstCode names the step in
 * force. These three operations run inside RunAgrTransaction and lock the header before reading
 * anything they copy, then send their changes as an ordered batch in which later statements depend
 * on earlier ones. Two smaller calls set an object's state through a database function and look
 * for contracts locked by other sessions.
 */
#include "AgrChangeState.h"

#include "AgrSign.h"
#include "AgrTransaction.h"
#include "AmbQuery.h"
#include "SqlUtils.h"

namespace {

QString I(int N) { return SqlIntLiteral(N); }

// The defaults stand when the contract has no row, so Found must be checked before the other
// fields are used. HstCode 0 means that no step is in force.
struct THeader {
  bool Found = false;
  int Kind = 1;
  int CurStat = 0;
  int HstCode = 0;
};

// The header's row locked for the rest of the transaction, then read: what the operation copies
// from is what is in force when it writes.
THeader LockHeader(TAmbQuery* Q, int AgrCode) {
  // The lock lasts until the transaction ends, so this must be called inside one. The flag true is
  // passed where rows are read back, and false for batches whose result is not used.
  RunQueryLines(Q, true,
                {QStringLiteral("SELECT Kind, CurStat, COALESCE(HstCode,0) FROM AgrHdr WHERE AgrKey=") + I(AgrCode) +
                 QStringLiteral(" FOR UPDATE")});
  THeader h;
  if (!Q->IsEmpty()) {
    h.Found = true;
    h.Kind = Q->Fields(0)->AsInteger();
    h.CurStat = Q->Fields(1)->AsInteger();
    h.HstCode = Q->Fields(2)->AsInteger();
  }
  Q->Close();
  return h;
}

// Key 0 means that no step was found; callers test it before using Date or State.
struct TStep {
  int Key = 0;
  TDateTime Date;
  int State = 0;
};

// The latest step of the contract, leaving out Except; a step without a date counts as oldest.
TStep LatestStep(TAmbQuery* Q, int AgrCode, int Except) {
  // Steps with the same date are ordered by key, so of 14 and 15 signed on one day 15 is the
  // latest. Passing 0 as Except leaves nothing out.
  RunQueryLines(Q, true,
                {QStringLiteral("SELECT HstKey, SgnDate, SqnStat FROM AgrHst WHERE AgrCode=") + I(AgrCode) + QStringLiteral(" AND HstKey<>") +
                 I(Except) + QStringLiteral(" ORDER BY SgnDate DESC NULLS LAST, HstKey DESC LIMIT 1")});
  TStep s;
  if (!Q->IsEmpty()) {
    s.Key = Q->Fields(0)->AsInteger();
    s.Date = Q->Fields(1)->IsNull() ? TDateTime() : Q->Fields(1)->AsDateTime();
    s.State = Q->Fields(2)->AsInteger();
  }
  Q->Close();
  return s;
}

// The columns copied unchanged between steps. Those left out are the row's own key and the ones
// each INSERT fills itself; naming one of them here as well would list it twice. The same list
// serves the INSERT and, with a prefix, its SELECT, which keeps both in one order. WithCause is
// true when the pending copy is restored and false for a new step, whose rows do not take over the
// earlier cause.
QString SchColumns(TAmbQuery* Q, bool WithCause) {
  QStringList excluded{QStringLiteral("SchKey"), QStringLiteral("HstCode"), QStringLiteral("OldDate"), QStringLiteral("OldStat"),
                       QStringLiteral("OldHstCode"), QStringLiteral("Oper"), QStringLiteral("SgnDate"), QStringLiteral("SqnStat")};
  if (!WithCause) excluded << QStringLiteral("CauCode") << QStringLiteral("CauComm");
  return AgrColumnsExcept(Q, QStringLiteral("AgrObjSch"), excluded);
}

// LstKey is not left out, so a line keeps its key in every copy. RollBackLastStep relies on this
// to find whether a pending line also exists in a signed step.
QString LstColumns(TAmbQuery* Q) {
  return AgrColumnsExcept(Q, QStringLiteral("AgrObjLst"), {QStringLiteral("HstCode"), QStringLiteral("SqnStat")});
}

// The pending copy rebuilt from step Step of a contract of kind Kind, inside the caller's
// transaction with the header locked.
void RestoreFrom(TAmbQuery* Q, int AgrCode, int Kind, int Step) {
  const QString a = I(AgrCode);
  const QString s = I(Step);
  const QString sch = SchColumns(Q, true);
  const QString lst = LstColumns(Q);
  // Copied states keep some low bits and get new upper ones. A line with state 46 becomes (46 & 3)
  // | 20 = 22 for kind 2 and (46 & 15) | 16 = 30 for other kinds. An AgrObjSch row becomes 20 for
  // kind 2 and otherwise (46 & 12) | 16 = 28.
  QStringList l;
  // The order matters. The pending AgrObjSch rows go before the objects are checked, as otherwise
  // a pending row would itself keep its object alive. An object that any step still holds
  // survives. The new pending rows are inserted last, so the deletes cannot reach them.
  l << QStringLiteral("UPDATE AgrHdr h SET LstSum=t.SqnLstSum, ObjSum=t.SqnLstSum, ErrFine=t.ErrFine, TaxSum=t.TaxSum, TaxRate=t.TaxRate")
    << QStringLiteral("FROM AgrHst t WHERE t.HstKey=") + s + QStringLiteral(" AND h.AgrKey=") + a + QLatin1Char(';')
    << QStringLiteral("DELETE FROM AgrObjSch WHERE AgrCode=") + a + QStringLiteral(" AND COALESCE(HstCode,0)=0;")
    // Objects that existed only in the pending copy go with it.
    << QStringLiteral("DELETE FROM AgrObj o WHERE o.AgrCode=") + a + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM AgrObjSch s WHERE s.ObjCode=o.ObjKey);")
    << QStringLiteral("DELETE FROM AgrObjLst WHERE AgrCode=") + a + QStringLiteral(" AND COALESCE(HstCode,0)=0;")
    << QStringLiteral("INSERT INTO AgrObjLst (HstCode, SqnStat, ") + lst + QLatin1Char(')')
    << QStringLiteral("SELECT 0, ") + (Kind == 2 ? QStringLiteral("(l.SqnStat & 3) | 20") : QStringLiteral("(l.SqnStat & 15) | 16")) +
           QStringLiteral(", ") + AgrPrefixColumns(lst, QStringLiteral("l."))
    << QStringLiteral("FROM AgrObjLst l WHERE l.AgrCode=") + a + QStringLiteral(" AND l.HstCode=") + s + QStringLiteral(" ORDER BY l.LstKey;")
    << QStringLiteral("INSERT INTO AgrObjSch (HstCode, OldDate, OldStat, OldHstCode, Oper, SgnDate, SqnStat, ") + sch + QLatin1Char(')')
    << QStringLiteral("SELECT 0, s.OldDate, s.OldStat, s.OldHstCode, s.Oper, NULL, ") +
           (Kind == 2 ? QStringLiteral("20") : QStringLiteral("(s.SqnStat & 12) | 16")) + QStringLiteral(", ") +
           AgrPrefixColumns(sch, QStringLiteral("s."))
    << QStringLiteral("FROM AgrObjSch s WHERE s.AgrCode=") + a + QStringLiteral(" AND s.HstCode=") + s + QStringLiteral(" ORDER BY s.SchKey;");
  RunQueryLines(Q, false, l);
  Q->Close();
}

}  // namespace

// Adds a step for Operation and makes it the one in force, copying the objects and lines of the
// former step under the new key. Returns the key of the new step, or 0 when Operation is outside 1
// to 3 or the contract does not exist; in both cases nothing is written.
int ChangeContractState(TAmbQuery* Query, int AgrCode, int Operation, const QString& Comm, int CauCode, TDateTime Date) {
  if (Operation < 1 || Operation > 3) return 0;
  TAmbQuery* q = Query;
  const int v = Operation;
  const QString a = I(AgrCode);
  const QString date = SqlDateLiteral(Date);
  const QString user = I(AgrStepUserCode(q));
  int newKey = 0;
  RunAgrTransaction(q, [&]() {
    // Cleared inside the body as well, so that a body run from its start again cannot return a key
    // from an earlier run.
    newKey = 0;
    const THeader hdr = LockHeader(q, AgrCode);
    if (!hdr.Found) return;
    const QString h = I(hdr.HstCode);
    // The operation number goes into the bits from 16 up; follow repeats it in the bits from 4 up.
    // Operations 1, 2 and 3 give 16, 32 and 48 here, and 20, 40 and 60 in follow.
    const QString s = I(v * 16);
    const QString follow = I((v << 4) | (v << 2));
    // The Old columns record the header as it stands before the change. The left join matters for
    // a contract without a step in force: it still gives one row, with fine and tax set to 0,
    // where an inner join would insert nothing. Comm is cut to 255 characters.
    RunQueryLines(q, true,
                  {QStringLiteral("INSERT INTO AgrHst (AgrCode, OldDate, OldStat, OldHstCode, OldLstSum, SgnDate, SqnStat, SqnLstSum,"
                                  " CauCode, Comm, oper, ErrFine, TaxSum, TaxRate, ChgDate, UserID)"),
                   QStringLiteral("SELECT d.AgrKey, d.CurDate, d.CurStat, COALESCE(d.HstCode,0), d.LstSum, ") + date + QStringLiteral(", ") + s +
                       QStringLiteral(", d.LstSum, ") + I(CauCode) + QStringLiteral(", ") + SqlStrLiteral(Comm.left(255)) + QStringLiteral(", ") + I(v) +
                       QStringLiteral(", COALESCE(t.ErrFine,0), COALESCE(t.TaxSum,0), COALESCE(t.TaxRate,0), LOCALTIMESTAMP, ") + user,
                   QStringLiteral("FROM AgrHdr d LEFT JOIN AgrHst t ON t.AgrCode=d.AgrKey AND t.HstKey=d.HstCode WHERE d.AgrKey=") + a,
                   QStringLiteral("RETURNING HstKey")});
    // The key must be read before Close, as all rows copied below are tied to it.
    newKey = q->Fields(0)->AsInteger();
    q->Close();
    const QString n = I(newKey);
    const QString sch = SchColumns(q, false);
    const QString lst = LstColumns(q);
    const bool flat = hdr.Kind == 2;
    // One expression serves both the copied line and its entry in AgrObjLstCng, so the logged new
    // state matches the stored one. For state 22 and operation 2 it gives (22 & 3) | 40 = 42 for
    // kind 2, and (22 & 15) | 32 = 38 otherwise.
    const QString lineStat = flat ? QStringLiteral("(l.SqnStat & 3) | ") + follow : QStringLiteral("(l.SqnStat & 15) | ") + s;
    // A contract never signed has its pending copy as its current step: the new step takes it, so
    // that rolling the step back leaves the objects and lines pending again.
    QStringList l;
    // Rows are selected by the former step h and written under the new key n, so the copies just
    // inserted are not picked up again by the statements after them. The header moves to n at the
    // end of the batch.
    l << QStringLiteral("INSERT INTO AgrObjSch (HstCode, OldDate, OldStat, OldHstCode, Oper, SgnDate, SqnStat, ") + sch + QLatin1Char(')')
      << QStringLiteral("SELECT ") + n + QStringLiteral(", t.OldDate, o.SqnStat, ") + h + QStringLiteral(", 2, ") + date + QStringLiteral(", ") +
             (flat ? follow : QStringLiteral("(o.SqnStat & 15) | ") + s) + QStringLiteral(", ") + AgrPrefixColumns(sch, QStringLiteral("o."))
      << QStringLiteral("FROM AgrObjSch o JOIN AgrHst t ON t.HstKey=") + n + QStringLiteral(" WHERE o.AgrCode=") + a + QStringLiteral(" AND COALESCE(o.HstCode,0)=") + h +
             QStringLiteral(" ORDER BY o.SchKey;")
      << QStringLiteral("INSERT INTO AgrObjLst (HstCode, SqnStat, ") + lst + QLatin1Char(')')
      << QStringLiteral("SELECT ") + n + QStringLiteral(", ") + lineStat + QStringLiteral(", ") + AgrPrefixColumns(lst, QStringLiteral("l."))
      << QStringLiteral("FROM AgrObjLst l WHERE l.AgrCode=") + a + QStringLiteral(" AND COALESCE(l.HstCode,0)=") + h + QStringLiteral(" ORDER BY l.LstKey;")
      << QStringLiteral("INSERT INTO AgrObjLstCng (AgrCode, ObjCode, LstCode, OldHstCode, OldSqnStat, OldTimeQnt, OldTimeTrf, OldPlnQnt,")
      << QStringLiteral("  OldPlnTrf, OldLstSum, NewHstCode, NewSqnStat, NewTimeQnt, NewTimeTrf, NewPlnQnt, NewPlnTrf, NewLstSum, Oper, Comm)")
      << QStringLiteral("SELECT l.AgrCode, l.ObjCode, l.LstKey, l.HstCode, l.SqnStat, l.TimeQnt, l.TimeTrf, l.PlnQnt, l.PlnTrf, l.LstSum, ") + n +
             QStringLiteral(", ") + lineStat + QStringLiteral(",")
      << QStringLiteral("  l.TimeQnt, l.TimeTrf, l.PlnQnt, l.PlnTrf, l.LstSum, 2, l.Comm")
      << QStringLiteral("FROM AgrObjLst l WHERE l.AgrCode=") + a + QStringLiteral(" AND COALESCE(l.HstCode,0)=") + h + QStringLiteral(" ORDER BY l.LstKey;")
      << QStringLiteral("UPDATE AgrObj SET CurStat=") + (flat ? follow : QStringLiteral("(CurStat & 15) | ") + s) + QStringLiteral(" WHERE AgrCode=") + a +
             QLatin1Char(';')
      // A removed object keeps the date it was removed on.
      << QStringLiteral("UPDATE AgrObj SET CurDate=") + date + QStringLiteral(" WHERE AgrCode=") + a + QStringLiteral(" AND (CurStat & 12)<>12;")
      << QStringLiteral("UPDATE AgrHdr SET CurDate=") + date + QStringLiteral(", CurStat=") + s + QStringLiteral(", HstCode=") + n +
             QStringLiteral(" WHERE AgrKey=") + a + QLatin1Char(';');
    RunQueryLines(q, false, l);
    q->Close();
  });
  return newKey;
}

// Returns false, with the pending copy untouched, when the contract does not exist or when the
// latest step was asked for and there is none.
bool RestorePendingFromStep(TAmbQuery* Query, int AgrCode, int Step) {
  bool done = false;
  RunAgrTransaction(Query, [&]() {
    done = false;
    const THeader hdr = LockHeader(Query, AgrCode);
    if (!hdr.Found) return;
    int step = Step;
    // Both -1 and 0 ask for the latest step.
    if (step == -1 || step == 0) step = LatestStep(Query, AgrCode, 0).Key;
    if (step == 0) return;
    RestoreFrom(Query, AgrCode, hdr.Kind, step);
    done = true;
  });
  return done;
}

// Removes the latest step and puts the one before it back in force. Returns false and changes
// nothing when the contract or its steps are missing. When the removed step was the only one, the
// contract goes back to a pending copy with no step in force.
bool RollBackLastStep(TAmbQuery* Query, int AgrCode) {
  TAmbQuery* q = Query;
  const QString a = I(AgrCode);
  bool done = false;
  // One transaction from the first change to the last reset: a failure anywhere leaves the
  // contract exactly as it was.
  RunAgrTransaction(q, [&]() {
    done = false;
    const THeader hdr = LockHeader(q, AgrCode);
    if (!hdr.Found) return;
    const TStep last = LatestStep(q, AgrCode, 0);
    if (last.Key == 0) return;
    // The step before is the latest one once last is left out. With steps 14 and 15, last is 15
    // and prev is 14; with 14 alone, prev has key 0.
    const TStep prev = LatestStep(q, AgrCode, last.Key);
    // The only step goes: its objects and lines survive as pending edits.
    if (prev.Key == 0) RestoreFrom(q, AgrCode, hdr.Kind, last.Key);
    // With no earlier step this is 0, and the same conditions then match the pending rows that
    // RestoreFrom has just written.
    const QString p = I(prev.Key);
    const QString L = I(last.Key);
    const QString d = SqlDateLiteral(prev.Date);
    // The signing date is emptied when no step remains; otherwise the column is left alone.
    const QString sgn = prev.Key == 0 ? QStringLiteral(", SgnDate=NULL") : QString();
    QStringList l;
    // Objects take their state and sums from the step before, then the rows of the last step go,
    // and after them the objects that no AgrObjSch row holds any more. The header is pointed at
    // the earlier step before the AgrHst row is deleted, so it does not refer to a removed step.
    l << QStringLiteral("UPDATE AgrObj o SET CurDate=") + d + sgn +
             QStringLiteral(", CurStat=COALESCE(s.SqnStat,0), LstSum=COALESCE(s.LstSum,0), TimeSum=COALESCE(s.TimeSum,0),")
      << QStringLiteral("  PlnSum=COALESCE(s.PlnSum,0)")
      << QStringLiteral("FROM AgrObjSch s WHERE s.ObjCode=o.ObjKey AND COALESCE(s.HstCode,0)=") + p + QStringLiteral(" AND o.AgrCode=") + a + QLatin1Char(';')
      << QStringLiteral("DELETE FROM AgrObjSch WHERE AgrCode=") + a + QStringLiteral(" AND HstCode=") + L + QLatin1Char(';')
      << QStringLiteral("DELETE FROM AgrObj o WHERE o.AgrCode=") + a + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM AgrObjSch s WHERE s.ObjCode=o.ObjKey);")
      << QStringLiteral("DELETE FROM AgrObjLst WHERE AgrCode=") + a + QStringLiteral(" AND HstCode=") + L + QLatin1Char(';')
      << QStringLiteral("DELETE FROM AgrObjLstCng WHERE AgrCode=") + a + QStringLiteral(" AND NewHstCode=") + L + QLatin1Char(';')
      << QStringLiteral("UPDATE AgrHdr h SET CurDate=") + d + sgn + QStringLiteral(", CurStat=") + I(prev.State) +
             QStringLiteral(", LstSum=r.LstSum, TimeSum=r.TimeSum, PlnSum=r.PlnSum, HstCode=") + p + QStringLiteral(", ObjSum=r.LstSum")
      << QStringLiteral("FROM AgrReadSumsObj(") + a + QStringLiteral(", ") + p + QStringLiteral(") r WHERE h.AgrKey=") + a + QLatin1Char(';')
      << QStringLiteral("DELETE FROM AgrHst WHERE HstKey=") + L + QLatin1Char(';');
    RunQueryLines(q, false, l);
    q->Close();
    // The rows of the earlier step were not touched by the batch, so the pending copy can be
    // rebuilt from them now, replacing edits made since the removed step.
    if (prev.Key != 0) RestoreFrom(q, AgrCode, hdr.Kind, prev.Key);
    // What was never signed is preliminary again.
    const QString signedSch = QStringLiteral("SELECT 1 FROM AgrObjSch x WHERE x.ObjCode=%1 AND COALESCE(x.HstCode,0)<>0");
    // These resets must follow RestoreFrom, which gives pending rows a state of at least 16. An
    // object, line or AgrObjSch row with no counterpart under a nonzero HstCode goes back to 0.
    // After the only step is rolled back, that is all of them.
    QStringList r;
    r << QStringLiteral("UPDATE AgrObj o SET CurStat=0 WHERE o.AgrCode=") + a + QStringLiteral(" AND NOT EXISTS (") + signedSch.arg(QStringLiteral("o.ObjKey")) +
             QStringLiteral(");")
      << QStringLiteral("UPDATE AgrObjLst l SET SqnStat=0 WHERE l.AgrCode=") + a + QStringLiteral(" AND COALESCE(l.HstCode,0)=0")
      << QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM AgrObjLst x WHERE x.LstKey=l.LstKey AND COALESCE(x.HstCode,0)<>0);")
      << QStringLiteral("UPDATE AgrObjSch s SET SqnStat=0 WHERE s.AgrCode=") + a + QStringLiteral(" AND COALESCE(s.HstCode,0)=0 AND NOT EXISTS (") +
             signedSch.arg(QStringLiteral("s.ObjCode")) + QStringLiteral(");");
    RunQueryLines(q, false, r);
    q->Close();
    done = true;
  });
  return done;
}

// The work is done by the database function; its result is not read. The query is closed first
// because the caller may hand it over still open.
void SetObjectStateProc(TAmbQuery* Query, int ObjKey, int HstCode, int Value) {
  Query->Close();
  RunQueryLines(Query, false,
                {QStringLiteral("SELECT AgrSetObjStat(") + I(ObjKey) + QLatin1Char(',') + I(HstCode) + QLatin1Char(',') + I(Value) + QLatin1Char(')')});
  Query->Close();
}

bool ContractsLockedByLiveSessions(TAmbQuery* Query, int Kind) {
  Query->Close();
  // A lock counts as this session's own when both the backend's process number and its start time
  // match. The number alone would not do, since the server can give it to a later session. IS NOT
  // DISTINCT FROM yields true or false even when a time is NULL. The contract key is compared as
  // text, so a DocID that is not a number causes no conversion error.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT EXISTS (SELECT 1 FROM AmbLocks l JOIN AgrHdr h ON trim(l.DocID)=h.AgrKey::text"),
                 QStringLiteral("  WHERE lower(l.TblId)='agrhdr' AND h.Kind=") + I(Kind),
                 QStringLiteral("    AND NOT (l.SPID=pg_backend_pid() AND l.LoginTime IS NOT DISTINCT FROM"),
                 QStringLiteral("      (SELECT backend_start FROM pg_stat_activity WHERE pid=pg_backend_pid()))"),
                 QStringLiteral("    AND AmbSessionAlive(l.SPID, l.LoginTime))")});
  const bool locked = !Query->IsEmpty() && Query->Fields(0)->AsBoolean();
  Query->Close();
  return locked;
}

QString ContractsLockedMessage() { return QStringLiteral("Есть заблокированные записи договоров. Операция невозможна."); }
