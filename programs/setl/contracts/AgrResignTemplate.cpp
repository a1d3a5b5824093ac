/*
 * Runs the whole template re-sign of one contract as a single transaction body. The header row is
 * read and locked first, a chain of checks may refuse the contract, and only then a batch of SQL
 * rewrites the pending rows (HstCode 0) and sums them upward from lines to objects. The signing
 * step comes last because it has to find the pending copy finished. The outcome leaves by two
 * ways: the returned flag, and Line, which is filled even when the contract is refused.
 */
#include "AgrResignTemplate.h"

#include "AgrSign.h"
#include "AgrStates.h"
#include "AgrTransaction.h"
#include "AmbQuery.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

// The line columns a pending line takes from its template line.
const QString kTemplateColumns =
    QStringLiteral("MnsCode,TimeQnt,TimeFlg,TimeTrf,MonthTime,ClcAtSum,ClcAlways,PlnQnt,PlnTrf,LstSum,TimeSum,PlnSum,SectGrd,Comm");

}  // namespace

bool ResignByTemplate(TAmbQuery* Query, int AgrKey, TDateTime Date, int CauCode, const QString& Comm, QString& Line) {
  TAmbQuery* q = Query;
  const QString a = SqlIntLiteral(AgrKey);
  bool done = false;
  Line.clear();
  RunAgrTransaction(q, [&] {
    // Reset inside the body as well, so the result always belongs to the run of the body that
    // finished last.
    done = false;
    // FOR UPDATE holds the header row until the transaction ends, so the state, type and date
    // tested below cannot be changed by another session before the signing.
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT AgrNum, BegDate, COALESCE(CorSpr,0), COALESCE(CorCode,0), CurDate, COALESCE(CurStat,0),"
                                  " COALESCE(TypeCode,0), COALESCE(Kind,0) FROM AgrHdr WHERE AgrKey=") +
                   a + QStringLiteral(" FOR UPDATE")});
    if (q->IsEmpty()) {
      q->Close();
      Line = QStringLiteral("Договор № - не считан");
      return;
    }
    Line = QStringLiteral("Договор № ") + q->Fields(0)->AsString().trimmed();
    if (!q->Fields(1)->IsNull()) Line += QStringLiteral(" от ") + DateToStrDmy(q->Fields(1)->AsDateTime());
    const int corSpr = q->Fields(2)->AsInteger(), corCode = q->Fields(3)->AsInteger();
    // An empty CurDate stays a zero date and skips the date check. Otherwise whole days are
    // compared: a change on 15.03 at 18:00 does not stop a re-sign dated 15.03, while one on 16.03
    // does.
    const TDateTime curDate = q->Fields(4)->IsNull() ? TDateTime() : q->Fields(4)->AsDateTime();
    const int state = ContractStateOf(q->Fields(5)->AsInteger());
    const int type = q->Fields(6)->AsInteger(), kind = q->Fields(7)->AsInteger();
    q->Close();
    // The first matching reason wins, so a contract that is both untyped and terminated is logged
    // as untyped. Nothing has been written yet at this point, and the early return leaves done
    // false.
    QString refusal;
    if (kind != 2) refusal = QStringLiteral("- не квартирный");
    else if (type == 0) refusal = QStringLiteral("- не определен тип");
    else if (corCode == 0) refusal = QStringLiteral("- не определен собственник");
    else if (corSpr == 0) refusal = QStringLiteral("- собственник не из справочника");
    else if (state == 3) refusal = QStringLiteral("- расторгнут");
    else if (!curDate.IsZero() && curDate.ToDate() > Date.ToDate()) refusal = QStringLiteral("- есть более позднее изменение");
    if (!refusal.isEmpty()) {
      Line += QLatin1Char(' ') + refusal;
      return;
    }
    const QString t = SqlIntLiteral(type);
    // The lowest ObjKey is taken so that a type with several template rows gives the same one to
    // both updates. With no template row the two updates match nothing and leave the values as
    // they are.
    const QString sh = QStringLiteral("(SELECT * FROM AgrObjSh WHERE AgrCode=") + t + QStringLiteral(" ORDER BY ObjKey LIMIT 1) sh");
    RunQueryLines(
        q, false,
        {QStringLiteral("UPDATE AgrHdr SET TaxSum=sh.TaxSum, TaxRate=sh.TaxRate, ObjSum=sh.LstSum FROM ") + sh +
             QStringLiteral(" WHERE AgrHdr.AgrKey=") + a + QLatin1Char(';'),
         QStringLiteral("UPDATE AgrObjSch s SET ObjCost=sh.ObjCost, MonthTime=sh.MonthTime FROM ") + sh + QStringLiteral(" WHERE s.AgrCode=") +
             a + QStringLiteral(" AND COALESCE(s.HstCode,0)=0;"),
         // Dropped with the transaction, whichever way it ends.
         QStringLiteral("DROP TABLE IF EXISTS tmp_AgrLst;"),
         QStringLiteral("CREATE TEMP TABLE tmp_AgrLst (EngCluCode INT NULL, MnsCode INT NULL, AgrObjLstCode INT NULL, LstKey INT NULL)"
                        " ON COMMIT DROP;"),
         QStringLiteral("INSERT INTO tmp_AgrLst (EngCluCode, MnsCode, AgrObjLstCode, LstKey) SELECT DISTINCT m.EngCluCode, l.MnsCode,"
                        " l.LstKey, l.LstKey FROM AgrObjLst l JOIN EngObjCluMns m ON m.AgrObjLstCode=l.LstKey AND COALESCE(m.EngCluCode,0)<>0"
                        " WHERE l.AgrCode=") +
             a + QStringLiteral(" AND l.HstCode=0;"),
         QStringLiteral("UPDATE tmp_AgrLst x SET LstKey=(SELECT max(sl.LstKey) FROM AgrObjLstSh sl WHERE sl.AgrCode=") + t +
             QStringLiteral(" AND sl.MnsCode IS NOT DISTINCT FROM x.MnsCode);"),
         QStringLiteral("DELETE FROM tmp_AgrLst WHERE LstKey IS NULL;"),
         QStringLiteral("DELETE FROM AgrObjLst WHERE AgrCode=") + a +
             QStringLiteral(" AND HstCode=0 AND LstKey NOT IN (SELECT AgrObjLstCode FROM tmp_AgrLst);"),
         QStringLiteral("INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, SqnStat, ") + kTemplateColumns + QStringLiteral(") SELECT ") + a +
             QStringLiteral(", o.ObjKey, 0, 0, ") + AgrPrefixColumns(kTemplateColumns, QStringLiteral("sl.")) +
             QStringLiteral(" FROM AgrObj o CROSS JOIN AgrObjLstSh sl WHERE o.AgrCode=") + a + QStringLiteral(" AND sl.AgrCode=") + t +
             QStringLiteral(" AND sl.LstKey NOT IN (SELECT LstKey FROM tmp_AgrLst) ORDER BY o.ObjKey, sl.LstKey;"),
         QStringLiteral("UPDATE AgrObjLst l SET SqnStat=0, ") + [] {
           // Builds the SET list from the same column string as the insert, giving
           // "MnsCode=sl.MnsCode,TimeQnt=sl.TimeQnt" and so on, so a column added to
           // kTemplateColumns reaches both new and kept lines.
           QStringList set;
           for (const QString& c : kTemplateColumns.split(QLatin1Char(','))) set << c + QStringLiteral("=sl.") + c;
           return set.join(QLatin1Char(','));
         }() + QStringLiteral(" FROM tmp_AgrLst x JOIN AgrObjLstSh sl ON sl.LstKey=x.LstKey WHERE l.LstKey=x.AgrObjLstCode AND l.HstCode=0 AND l.AgrCode=") +
             a + QLatin1Char(';'),
         QStringLiteral("UPDATE AgrObjSch s SET LstSum=COALESCE(v.LstSum,0), TimeSum=COALESCE(v.TimeSum,0), PlnSum=COALESCE(v.PlnSum,0)"
                        " FROM AgrObj o LEFT JOIN LATERAL (SELECT sum(l.LstSum) LstSum, sum(l.TimeSum) TimeSum, sum(l.PlnSum) PlnSum"
                        " FROM AgrObjLst l WHERE l.ObjCode=o.ObjKey AND l.HstCode=0 AND ") +
             CountedLinesCondition(QStringLiteral("l")) + QStringLiteral(") v ON true WHERE o.ObjKey=s.ObjCode AND s.AgrCode=") + a +
             QStringLiteral(" AND COALESCE(s.HstCode,0)=0;"),
         QStringLiteral("UPDATE AgrObj o SET LstSum=COALESCE(v.LstSum,0), TimeSum=COALESCE(v.TimeSum,0), PlnSum=COALESCE(v.PlnSum,0)"
                        " FROM AgrObj o2 LEFT JOIN LATERAL (SELECT sum(l.LstSum) LstSum, sum(l.TimeSum) TimeSum, sum(l.PlnSum) PlnSum"
                        " FROM AgrObjLst l WHERE l.ObjCode=o2.ObjKey AND l.HstCode=0 AND ") +
             CountedLinesCondition(QStringLiteral("l")) + QStringLiteral(") v ON true WHERE o2.ObjKey=o.ObjKey AND o.AgrCode=") + a +
             QLatin1Char(';')});
    q->Close();
    // State 0 has no signed version to follow, so it goes through TAgrSign; other states reach
    // ResignContract.
    if (state != 0) {
      done = ResignContract(q, AgrKey, CauCode, Comm, Date) != 0;
    } else {
      // The work table has to exist before AddContract and is dropped after Sign has used it. A
      // count above zero from Sign is what marks success.
      TAgrSign sign(q->DatabaseName());
      sign.CreateTable();
      sign.Date = Date;
      sign.CauCode = CauCode;
      sign.Comm = Comm;
      sign.AddContract(AgrKey);
      done = sign.Sign() > 0;
      sign.DropTable();
    }
  });
  return done;
}
