/*
 * Records signing steps of contracts in the database. TAgrSign signs preliminary contracts in
 * bulk: their keys are gathered in a temporary table, and Sign filters them, writes a history step
 * for each and copies their objects and lines under that step. ResignContract does the like for
 * one contract, comparing it with its previous step. In both, rows whose HstCode is 0 or NULL are
 * the pending, editable version, and rows with a step key are the version fixed by that step. Each
 * path does its work in one RunAgrTransaction call after locking the contract headers.
 */
#include "AgrSign.h"

#include "AgrStates.h"
#include "AgrSums.h"
#include "AgrTransaction.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "SqlUtils.h"

#include <cmath>

namespace {

QString I(int N) { return SqlIntLiteral(N); }

// Cut before quoting, so the limit of 255 counts the characters of the note itself and the cut
// can't split an escaped quote.
QString Note(const QString& Comm) { return SqlStrLiteral(Comm.left(255)); }

}  // namespace

// Takes the user of the query's own connection, or of the current database if that connection is
// not a TAmbDatabase; 0 when there is neither.
int AgrStepUserCode(TAmbQuery* Query) {
  auto* db = dynamic_cast<TAmbDatabase*>(Query->Connection());
  if (!db) db = CurrentDatabase();
  return db ? db->GetUserCode() : 0;
}

// ---- TAgrSign ----

TAgrSign::TAgrSign(const QString& DatabaseName) : FQuery(std::make_unique<TAmbQuery>()), FTable(QStringLiteral("tmp_AgrSign")) {
  FQuery->SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
}

TAgrSign::~TAgrSign() = default;

// Must run before AddContract and Sign. A temporary table is visible just to the session that made
// it, so all the calls go through FQuery. The DROP in front lets the same object start a new
// batch.
void TAgrSign::CreateTable() {
  RunQueryLines(FQuery.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + FTable + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + FTable +
                     QStringLiteral(" (NN SMALLINT NULL, AgrKey INT NULL, HstCode INT NULL, TimeSum NUMERIC(19,4) NULL,"
                                    " PlnSum NUMERIC(19,4) NULL)")});
}

// Checks nothing: duplicates and contracts that can't be signed may be added, and Sign removes
// them. NN stays NULL, which Sign requires of the rows it keeps.
void TAgrSign::AddContract(int AgrKey) {
  RunQueryLines(FQuery.get(), false, {QStringLiteral("INSERT INTO ") + FTable + QStringLiteral(" (AgrKey) VALUES (") + I(AgrKey) + QLatin1Char(')')});
}

// Errors are swallowed, so cleaning up can't hide an earlier failure or raise a new one.
void TAgrSign::DropTable() {
  try {
    FQuery->Close();
    RunQueryLines(FQuery.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + FTable});
  } catch (...) {
  }
}

// Returns how many contracts were signed, which may be fewer than were added. With 7, 7 and 9
// added, where 7 has CurStat 0 and 9 has CurStat 16, one row for 7 is left and the result is 1.
int TAgrSign::Sign() {
  TAmbQuery* q = FQuery.get();
  const QString t = FTable;
  const QString date = SqlDateLiteral(Date);
  const QString user = I(AgrStepUserCode(q));
  int signedCount = 0;
  RunAgrTransaction(q, [&]() {
    // The headers locked in key order before anything is read: a second signer waits here and
    // then finds the contract signed.
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT h.AgrKey FROM AgrHdr h WHERE h.AgrKey IN (SELECT AgrKey FROM ") + t +
                   QStringLiteral(") ORDER BY h.AgrKey FOR UPDATE")});
    q->Close();
    // The columns left out here are the ones the copy sets itself, or, for SchKey, leaves to the
    // table. A column added to the INSERT by hand must be added here too, or it would be named
    // twice and the statement would fail.
    const QString sch = AgrColumnsExcept(q, QStringLiteral("AgrObjSch"),
                                         {QStringLiteral("SchKey"), QStringLiteral("HstCode"), QStringLiteral("OldDate"),
                                          QStringLiteral("OldStat"), QStringLiteral("OldHstCode"), QStringLiteral("Oper"),
                                          QStringLiteral("SgnDate"), QStringLiteral("SqnStat")});
    // LstKey is not left out, so a line keeps its key in every copy and the copies differ by
    // HstCode. ResignContract relies on this to find the previous version of a line.
    const QString lst = AgrColumnsExcept(q, QStringLiteral("AgrObjLst"), {QStringLiteral("HstCode"), QStringLiteral("SqnStat")});
    QStringList l;
    // Only preliminary contracts, each once.
    l << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" w WHERE w.NN IS NOT NULL OR w.AgrKey IS NULL")
      << QStringLiteral("  OR NOT EXISTS (SELECT 1 FROM AgrHdr h WHERE h.AgrKey=w.AgrKey AND h.CurStat=0)")
      << QStringLiteral("  OR w.ctid<>(SELECT min(d.ctid) FROM ") + t + QStringLiteral(" d WHERE d.AgrKey=w.AgrKey);")
      << QStringLiteral("UPDATE ") + t + QStringLiteral(" w SET TimeSum=s.TimeSum, PlnSum=s.PlnSum, HstCode=NULL")
      << QStringLiteral("FROM (SELECT Mns.AgrCode, sum(Mns.TimeSum) AS TimeSum, sum(Mns.PlnSum) AS PlnSum FROM AgrObjLst Mns")
      << QStringLiteral("  WHERE COALESCE(Mns.HstCode,0)=0 AND ") + CountedLinesCondition(QStringLiteral("Mns"))
      << QStringLiteral("  GROUP BY Mns.AgrCode) s WHERE s.AgrCode=w.AgrKey;")
      // Each step's key straight from its insert.
      << QStringLiteral("WITH ins AS (INSERT INTO AgrHst (AgrCode, OldDate, OldStat, OldHstCode, OldLstSum, SgnDate, SqnStat,")
      << QStringLiteral("    SqnLstSum, CauCode, Comm, oper, ErrFine, TaxSum, TaxRate, ChgDate, UserID)")
      << QStringLiteral("  SELECT h.AgrKey, NULL, 0, 0, 0, ") + date + QStringLiteral(", 16, h.ObjSum, ") + I(CauCode) + QStringLiteral(", ") +
             Note(Comm) + QStringLiteral(", 0, h.ErrFine, h.TaxSum, h.TaxRate, LOCALTIMESTAMP, ") + user
      << QStringLiteral("  FROM ") + t + QStringLiteral(" w JOIN AgrHdr h ON h.AgrKey=w.AgrKey ORDER BY h.AgrKey")
      << QStringLiteral("  RETURNING HstKey, AgrCode)")
      << QStringLiteral("UPDATE ") + t + QStringLiteral(" w SET HstCode=ins.HstKey FROM ins WHERE ins.AgrCode=w.AgrKey;")
      << QStringLiteral("UPDATE AgrHdr h SET CurDate=") + date + QStringLiteral(", SgnDate=") + date +
             QStringLiteral(", CurStat=16, LstSum=h.ObjSum, TimeSum=w.TimeSum, PlnSum=w.PlnSum, HstCode=w.HstCode")
      << QStringLiteral("FROM ") + t + QStringLiteral(" w WHERE w.AgrKey=h.AgrKey;")
      << QStringLiteral("UPDATE AgrObj o SET SgnDate=") + date + QStringLiteral(", CurDate=") + date +
             QStringLiteral(", CurStat=20 FROM ") + t + QStringLiteral(" w WHERE w.AgrKey=o.AgrCode;")
      << QStringLiteral("INSERT INTO AgrObjSch (HstCode, OldDate, OldStat, OldHstCode, Oper, SgnDate, SqnStat, ") + sch + QLatin1Char(')')
      << QStringLiteral("SELECT w.HstCode, NULL, 0, 0, 1, ") + date + QStringLiteral(", 20, ") + AgrPrefixColumns(sch, QStringLiteral("s."))
      << QStringLiteral("FROM AgrObjSch s JOIN ") + t + QStringLiteral(" w ON w.AgrKey=s.AgrCode WHERE COALESCE(s.HstCode,0)=0 ORDER BY s.SchKey;")
      << QStringLiteral("UPDATE AgrObjSch s SET SqnStat=20 FROM ") + t + QStringLiteral(" w WHERE w.AgrKey=s.AgrCode AND COALESCE(s.HstCode,0)=0;")
      << QStringLiteral("INSERT INTO AgrObjLst (HstCode, SqnStat, ") + lst + QLatin1Char(')')
      << QStringLiteral("SELECT w.HstCode, 21, ") + AgrPrefixColumns(lst, QStringLiteral("s."))
      << QStringLiteral("FROM AgrObjLst s JOIN ") + t + QStringLiteral(" w ON w.AgrKey=s.AgrCode WHERE COALESCE(s.HstCode,0)=0 ORDER BY s.LstKey;")
      << QStringLiteral("UPDATE AgrObjLst s SET SqnStat=21 FROM ") + t + QStringLiteral(" w WHERE w.AgrKey=s.AgrCode AND COALESCE(s.HstCode,0)=0;")
      << QStringLiteral("INSERT INTO AgrObjLstCng (AgrCode, ObjCode, LstCode, OldHstCode, OldSqnStat, OldTimeQnt, OldTimeTrf, OldPlnQnt,")
      << QStringLiteral("  OldPlnTrf, OldLstSum, NewHstCode, NewSqnStat, NewTimeQnt, NewTimeTrf, NewPlnQnt, NewPlnTrf, NewLstSum, Oper, Comm)")
      << QStringLiteral("SELECT s.AgrCode, s.ObjCode, s.LstKey, 0, 0, 0, 0, 0, 0, 0, w.HstCode, 21, s.TimeQnt, s.TimeTrf, s.PlnQnt,")
      << QStringLiteral("  s.PlnTrf, s.LstSum, 1, s.Comm")
      << QStringLiteral("FROM AgrObjLst s JOIN ") + t + QStringLiteral(" w ON w.AgrKey=s.AgrCode WHERE COALESCE(s.HstCode,0)=0 ORDER BY s.LstKey;");
    RunQueryLines(q, false, l);
    q->Close();
    // The rows that survived the DELETE are exactly the contracts signed above.
    RunQueryLines(q, true, {QStringLiteral("SELECT count(*) FROM ") + t});
    signedCount = q->Fields(0)->AsInteger();
    q->Close();
  });
  return signedCount;
}

// ---- re-signing ----

int ResignContract(TAmbQuery* Query, int AgrCode, int CauCode, const QString& Comm, TDateTime Date) {
  // Writes a new step for one contract without changing the header's status, and returns the
  // step's key, or 0 if the contract does not exist. The status is not checked here, so the caller
  // decides which contracts may be signed again.
  TAmbQuery* q = Query;
  const QString a = I(AgrCode);
  const QString date = SqlDateLiteral(Date);
  const QString user = I(AgrStepUserCode(q));
  int newKey = 0;
  RunAgrTransaction(q, [&]() {
    // Reset inside the body, so a key from an earlier run of it could not be returned.
    newKey = 0;
    // Read under the header's lock: the step copied from is the one in force at the write.
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT CurStat, COALESCE(HstCode,0), Kind, COALESCE(TaxRate,0), COALESCE(TaxSum,0) FROM AgrHdr WHERE AgrKey=") + a +
                   QStringLiteral(" FOR UPDATE")});
    // Leaves just the body: nothing has been written yet, and newKey stays 0.
    if (q->IsEmpty()) {
      q->Close();
      return;
    }
    // Copied into locals before Close, because the same query object runs the statements that
    // follow.
    const int cur = q->Fields(0)->AsInteger();
    // 0 means the contract has no step yet. The joins below also demand HstCode<>0, otherwise the
    // pending rows would pass for the previous step.
    const int h = q->Fields(1)->AsInteger();
    const int kind = q->Fields(2)->AsInteger();
    const double rate = q->Fields(3)->AsFloat();
    const Currency oldTax = q->Fields(4)->AsCurrency();
    q->Close();
    // COALESCE makes the sums 0, not NULL, when no pending line is found.
    OpenPendingLineSums(q, AgrCode, 0, QStringLiteral("COALESCE(sum(LstSum),0), COALESCE(sum(TimeSum),0), COALESCE(sum(PlnSum),0)"));
    const Currency lstSum = q->Fields(0)->AsCurrency();
    const Currency timeSum = q->Fields(1)->AsCurrency();
    const Currency plnSum = q->Fields(2)->AsCurrency();
    q->Close();
    // A rate of practically zero keeps the stored tax; any other rate has the tax worked out anew
    // from the new line sum.
    const Currency tax = std::fabs(rate) < 1e-10 ? oldTax : TaxOfSum(rate, lstSum);
    // One literal serves the step's SqnLstSum and the header's LstSum and ObjSum, so the three
    // agree exactly.
    const QString sum = SqlCurrExactLiteral(lstSum);
    // Has to run before the header is updated: the old date, status, step and sum are taken from
    // the header as it still stands. CurStat is used for both the old and the new status. The
    // query is opened as one with a result, since RETURNING hands back the key.
    RunQueryLines(q, true,
                  {QStringLiteral("INSERT INTO AgrHst (AgrCode, OldDate, OldStat, OldHstCode, OldLstSum, SgnDate, SqnStat, SqnLstSum,"
                                  " CauCode, Comm, oper, ErrFine, TaxSum, TaxRate, ChgDate, UserID)"),
                   QStringLiteral("SELECT AgrKey, CurDate, CurStat, COALESCE(HstCode,0), LstSum, ") + date + QStringLiteral(", CurStat, ") + sum +
                       QStringLiteral(", ") + I(CauCode) + QStringLiteral(", ") + Note(Comm) + QStringLiteral(", 4, ErrFine, ") +
                       SqlCurrExactLiteral(tax) + QStringLiteral(", TaxRate, LOCALTIMESTAMP, ") + user,
                   QStringLiteral("FROM AgrHdr WHERE AgrKey=") + a + QStringLiteral(" RETURNING HstKey")});
    newKey = q->Fields(0)->AsInteger();
    q->Close();
    const QString n = I(newKey);
    // Keeps bits 16 and 32 of the header status and drops the rest.
    const QString c48 = I(cur & 48);
    // Bits 16 and 32 are kept and also repeated two places lower, as 4 and 8. Status 16 gives 16 |
    // 4 = 20, the object status that Sign writes; 32 gives 32 | 8 = 40, and 48 gives 48 | 12 = 60.
    const QString follow = I((cur & 48) | ((cur >> 2) & 12));
    const QString sch = AgrColumnsExcept(q, QStringLiteral("AgrObjSch"),
                                         {QStringLiteral("SchKey"), QStringLiteral("HstCode"), QStringLiteral("OldDate"),
                                          QStringLiteral("OldStat"), QStringLiteral("OldHstCode"), QStringLiteral("Oper"),
                                          QStringLiteral("SgnDate"), QStringLiteral("SqnStat")});
    const QString lst = AgrColumnsExcept(q, QStringLiteral("AgrObjLst"), {QStringLiteral("HstCode"), QStringLiteral("SqnStat")});
    // These conditions pick the pending rows and carry the aliases s and l, so each statement
    // using them must name its tables the same way.
    const QString pendS = QStringLiteral("s.AgrCode=") + a + QStringLiteral(" AND COALESCE(s.HstCode,0)=0");
    const QString pendL = QStringLiteral("l.AgrCode=") + a + QStringLiteral(" AND COALESCE(l.HstCode,0)=0");
    // The three updates depend on their order. Lines of objects without bits 4 and 8 are changed
    // first, because the second update sets bit 4 on those objects and they would no longer match.
    // The third then also reaches their lines. With header status 16, a new object at 0 becomes
    // 20, and its line goes from 0 to 4 and then to 21, as after Sign. The mask 51 is 32 + 16 + 2
    // + 1, so it clears just 4 and 8.
    QStringList l;
    // New objects and lines come in guarded.
    l << QStringLiteral("UPDATE AgrObjLst l SET SqnStat=(l.SqnStat & 51) | 4 FROM AgrObjSch s")
      << QStringLiteral("WHERE ") + pendS + QStringLiteral(" AND (s.SqnStat & 12)=0 AND l.ObjCode=s.ObjCode AND ") + pendL + QLatin1Char(';')
      << QStringLiteral("UPDATE AgrObjSch s SET SqnStat=") + c48 + QStringLiteral(" | 4 WHERE ") + pendS + QStringLiteral(" AND (s.SqnStat & 12)=0;")
      << QStringLiteral("UPDATE AgrObjLst l SET SqnStat=") + c48 + QStringLiteral(" | 5 FROM AgrObjSch s")
      << QStringLiteral("WHERE ") + pendS + QStringLiteral(" AND (s.SqnStat & 12)=4 AND l.ObjCode=s.ObjCode AND ") + pendL +
             QStringLiteral(" AND (l.SqnStat & 3)=0;")
      << QStringLiteral("INSERT INTO AgrObjSch (HstCode, OldDate, OldStat, OldHstCode, Oper, SgnDate, SqnStat, ") + sch + QLatin1Char(')')
      << QStringLiteral("SELECT ") + n + QStringLiteral(", hs.OldDate, COALESCE((SELECT p.SqnStat FROM AgrObjSch p WHERE p.ObjCode=s.ObjCode AND p.HstCode=") +
             I(h) + QStringLiteral(" AND p.HstCode<>0 ORDER BY p.SchKey LIMIT 1),0), ") + I(h) + QStringLiteral(", 3, ") + date + QStringLiteral(", ") +
             (kind == 1 ? QStringLiteral("s.SqnStat") : follow) + QStringLiteral(", ") + AgrPrefixColumns(sch, QStringLiteral("s."))
      << QStringLiteral("FROM AgrObjSch s JOIN AgrHst hs ON hs.HstKey=") + n + QStringLiteral(" WHERE ") + pendS + QStringLiteral(" ORDER BY s.SchKey;")
      << QStringLiteral("INSERT INTO AgrObjLst (HstCode, SqnStat, ") + lst + QLatin1Char(')')
      << QStringLiteral("SELECT ") + n + QStringLiteral(", ") +
             (kind == 1 ? QStringLiteral("l.SqnStat") : QStringLiteral("(l.SqnStat & 3) | ") + follow) + QStringLiteral(", ") +
             AgrPrefixColumns(lst, QStringLiteral("l."))
      << QStringLiteral("FROM AgrObjLst l WHERE ") + pendL + QStringLiteral(" ORDER BY l.LstKey;")
      << QStringLiteral("INSERT INTO AgrObjLstCng (AgrCode, ObjCode, LstCode, OldHstCode, OldSqnStat, OldTimeQnt, OldTimeTrf, OldPlnQnt,")
      << QStringLiteral("  OldPlnTrf, OldLstSum, NewHstCode, NewSqnStat, NewTimeQnt, NewTimeTrf, NewPlnQnt, NewPlnTrf, NewLstSum, Oper, Comm)")
      << QStringLiteral("SELECT l.AgrCode, l.ObjCode, l.LstKey, ") + I(h) +
             QStringLiteral(", o.SqnStat, o.TimeQnt, o.TimeTrf, o.PlnQnt, o.PlnTrf, o.LstSum, l.HstCode, l.SqnStat, l.TimeQnt, l.TimeTrf,")
      << QStringLiteral("  l.PlnQnt, l.PlnTrf, l.LstSum, 3, l.Comm")
      << QStringLiteral("FROM AgrObjLst l LEFT JOIN AgrObjLst o ON o.LstKey=l.LstKey AND o.HstCode=") + I(h) + QStringLiteral(" AND o.HstCode<>0")
      << QStringLiteral("WHERE l.AgrCode=") + a + QStringLiteral(" AND l.HstCode=") + n + QStringLiteral(" ORDER BY l.LstKey;")
      << QStringLiteral("UPDATE AgrHdr SET CurDate=") + date + QStringLiteral(", CurStat=") + I(cur) + QStringLiteral(", LstSum=") + sum +
             QStringLiteral(", ObjSum=") + sum + QStringLiteral(", TimeSum=") + SqlCurrExactLiteral(timeSum) + QStringLiteral(", PlnSum=") +
             SqlCurrExactLiteral(plnSum) + QStringLiteral(", HstCode=") + n + QStringLiteral(", TaxSum=") + SqlCurrExactLiteral(tax) +
             QStringLiteral(" WHERE AgrKey=") + a + QLatin1Char(';')
      << QStringLiteral("UPDATE AgrObj o SET SgnDate=COALESCE(o.SgnDate,") + date + QStringLiteral("), CurDate=") + date +
             QStringLiteral(", CurStat=COALESCE(s.SqnStat,0),")
      << QStringLiteral("  LstSum=COALESCE(s.LstSum,0), TimeSum=COALESCE(s.TimeSum,0), PlnSum=COALESCE(s.PlnSum,0)")
      << QStringLiteral("FROM AgrObj x LEFT JOIN AgrObjSch s ON s.ObjCode=x.ObjKey AND s.HstCode=") + n
      << QStringLiteral("WHERE o.ObjKey=x.ObjKey AND o.AgrCode=") + a + QStringLiteral(" AND (o.CurStat & 12)<>12;");
    // For kind 1 the copies keep each row's own status; for other kinds they follow the header,
    // lines keeping their low two bits. The change log reads the copies of the new step, so it
    // must come after them, and a line that the previous step lacks gets NULL as its old values.
    // Objects with no copy in the new step end with status and sums 0, while those with both bits
    // 4 and 8 set are left alone.
    RunQueryLines(q, false, l);
    q->Close();
  });
  return newKey;
}
