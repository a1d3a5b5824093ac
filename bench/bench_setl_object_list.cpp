// The cross-contract object list and the desk differences report on the office data set topped
// up to 50,000 contracts with one object and four lines each (200,000 lines): the first screen
// of a new object list of legal entities (its work table built with states, VAT and names, the
// list opened and its first rows read), and the whole differences report of every signed contract
// (each side's lines numbered and paired in one statement, the sums with VAT compared). Each
// beside one hand-written statement giving the same rows.
#include "AgrReports.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridAgo.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// This is the highest contract key to reach, not the number to add. With four lines a contract it
// makes 200,000 lines; the title given to Judge in main spells out both figures as plain text, so
// a change here has to be repeated there.
constexpr int kContracts = 50000;

// More contracts in the office's own pattern, up to kContracts.
void TopUp(amb::pg::PgConnection& Db) {
  // Filling goes on from the highest key present: with 40,000 the new keys are 40001 to 50000, and
  // an empty table starts at 1. The statements below pick out the new contracts by AgrKey >= from,
  // so older rows are left alone.
  const int from = Db.Scalar(QStringLiteral("SELECT COALESCE(max(AgrKey),0)+1 FROM AgrHdr")).toInt();
  if (from > kContracts) return;
  const QString range = QStringLiteral("generate_series(%1, %2) i").arg(from).arg(kContracts);
  // The headers go in first because every later insert selects from them. A key divisible by 3 is
  // a contract not yet signed (CurStat 0, HstCode 0); of the others, those divisible by 17 get
  // state 48 and the rest 16. So 40002 is unsigned, 40001 has state 48 and 40003 state 16.
  Db.Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, InspectCode, CorSpr, CorCode, CurStat, HstCode, LstSum,"
                         " ObjSum, TaxSum, TaxRate) SELECT i, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, i::text,"
                         " DATE '2024-01-01' + i % 700, i % 20 + 1, 1, i % 200 + 1, CASE WHEN i % 3 = 0 THEN 0 WHEN i % 17 = 0 THEN 48 ELSE 16 END,"
                         " CASE WHEN i % 3 = 0 THEN 0 ELSE i END, 4000, 4000, 800, 20 FROM ") + range);
  // The step takes the contract's own key as HstKey, which matches the HstCode = i written into
  // the header. The joins on AgrCode and HstKey in the bare statements depend on that match.
  Db.Exec(QStringLiteral("INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, oper, TaxSum, TaxRate)"
                         " SELECT AgrKey, AgrKey, BegDate, CurStat, LstSum, 0, 800, 20 FROM AgrHdr WHERE HstCode <> 0 AND AgrKey >= %1").arg(from));
  // One object a contract, with the contract's key as its own, so the schedule and line inserts
  // below can use AgrKey as ObjCode without looking the object up.
  Db.Exec(QStringLiteral("INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, ObjName, CurStat) SELECT AgrKey, AgrKey, Kind, 'Объект ' || AgrKey,"
                         " 'Объект ' || AgrKey, CurStat FROM AgrHdr WHERE AgrKey >= %1").arg(from));
  // Each contract gets a pending row with HstCode 0; a signed one gets a second row under its
  // step's HstCode.
  Db.Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, LstSum, Phone) SELECT AgrKey, AgrKey, 0, CurStat, LstSum,"
                         " '2' || AgrKey FROM AgrHdr WHERE AgrKey >= %1 UNION ALL SELECT AgrKey, AgrKey, HstCode, CurStat, LstSum, '2' || AgrKey"
                         " FROM AgrHdr WHERE HstCode <> 0 AND AgrKey >= %1").arg(from));
  // Four lines a contract: a signed one has two in its step and the same two pending, where every
  // seventh raises a tariff.
  Db.Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum)"
                         " SELECT h.AgrKey * 4 + n, 0, h.AgrKey, h.AgrKey, n, h.CurStat, CASE WHEN h.AgrKey % 7 = 0 AND n = 0 THEN 1100 ELSE 1000 END"
                         " FROM AgrHdr h, generate_series(0, 3) n WHERE h.AgrKey >= %1 AND (h.HstCode = 0 OR n < 2)"
                         " UNION ALL SELECT h.AgrKey * 4 + n, h.HstCode, h.AgrKey, h.AgrKey, n, h.CurStat, 1000"
                         " FROM AgrHdr h, generate_series(0, 1) n WHERE h.HstCode <> 0 AND h.AgrKey >= %1").arg(from));
  // Fresh statistics let the planner see the tables at their new size, for the program's
  // statements and the bare ones alike.
  Db.Exec(QStringLiteral("ANALYZE AgrHdr; ANALYZE AgrHst; ANALYZE AgrObj; ANALYZE AgrObjSch; ANALYZE AgrObjLst"));
}

// Order is the ORDER BY clause cut from the list's own statement, so both sides sort alike. It is
// appended unchanged, which means the names it sorts by have to exist in this statement too.
QString BareObjectList(const QString& Order) {
  // The VAT base comes from the header while HstCode is 0 and from the signed step otherwise; the
  // one-row subquery x keeps the contract when no step is found. An object's VAT is its share of
  // the contract's: 1000 out of 4000 with VAT 800 gives 800*1000/4000 = 200. With a zero or null
  // contract sum the rate is used instead: 20*1000/100 = 200. LIMIT 1 on allref keeps a repeated
  // reference code from doubling an object's row.
  return QStringLiteral(
             "SELECT o.ObjKey, o.PrmFlg, o.Name, o.AgrCode, a.AgrNum, a.SgnDate, a.CurDate, o.LstSum, o.TimeSum, o.PlnSum, o.Comm, a.HstCode,"
             " (o.CurStat & 12) | (a.CurStat & 48) CurStat, r.name CorName, t.TaxRate,"
             " CASE WHEN COALESCE(t.Sum,0)<>0 THEN t.Tax*o.LstSum/t.Sum WHEN COALESCE(t.TaxRate,0)<>0 THEN t.TaxRate*o.LstSum/100.0 END TaxSum,"
             " tw.name TwnName, rg.name RgnName, st.name StrName"
             " FROM AgrObj o LEFT JOIN AgrHdr a ON a.AgrKey=o.AgrCode"
             " LEFT JOIN LATERAL (SELECT CASE WHEN COALESCE(a.HstCode,0)=0 THEN a.ObjSum ELSE h.SqnLstSum END Sum,"
             "  CASE WHEN COALESCE(a.HstCode,0)=0 THEN a.TaxSum ELSE h.TaxSum END Tax, CASE WHEN COALESCE(a.HstCode,0)=0 THEN a.TaxRate ELSE h.TaxRate END TaxRate"
             "  FROM (SELECT 1) x LEFT JOIN AgrHst h ON h.AgrCode=a.AgrKey AND h.HstKey=a.HstCode) t ON true"
             " LEFT JOIN LATERAL (SELECT f.name FROM allref f WHERE f.codespr=a.corspr AND f.code=a.corcode LIMIT 1) r ON true"
             " LEFT JOIN reference tw ON tw.code=o.TwnCode LEFT JOIN reference rg ON rg.code=o.RgnCode LEFT JOIN reference st ON st.code=o.StrCode"
             " WHERE o.Kind=1 AND (a.CurStat & 48) IN (0,16,32) ") +
         Order;
}

// The report's rows: the signed contracts whose pending list differs from the signed one in
// any compared column, or whose sum or sum with VAT differs, with their number, date, kind,
// owner and both sides' sums.
const char* const kBareDiff =
    "WITH d AS (SELECT a.agrkey, a.hstcode FROM AgrHdr a WHERE COALESCE(a.hstcode,0)<>0 AND (a.curstat & 48)<>48 AND (a.CurStat & 48) IN (16,32)),"
    " cur AS (SELECT l.AgrCode, row_number() OVER (PARTITION BY l.AgrCode ORDER BY l.ObjCode, l.MnsCode, l.SqnStat & 15, l.TimeQnt::numeric(28,2),"
    "  l.TimeFlg, l.TimeTrf, l.ClcAtSum, l.ClcAlways, l.PlnQnt::numeric(28,2), l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'')) n,"
    "  l.ObjCode, l.MnsCode, l.SqnStat & 15 Stat, l.TimeQnt::numeric(28,2) TimeQnt, l.TimeFlg, l.TimeTrf, l.ClcAtSum, l.ClcAlways,"
    "  l.PlnQnt::numeric(28,2) PlnQnt, l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'') SectGrd"
    "  FROM AgrObjLst l JOIN d ON d.agrkey=l.AgrCode AND l.HstCode=d.hstcode),"
    " wrk AS (SELECT l.AgrCode, row_number() OVER (PARTITION BY l.AgrCode ORDER BY l.ObjCode, l.MnsCode, l.SqnStat & 15, l.TimeQnt::numeric(28,2),"
    "  l.TimeFlg, l.TimeTrf, l.ClcAtSum, l.ClcAlways, l.PlnQnt::numeric(28,2), l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'')) n,"
    "  l.ObjCode, l.MnsCode, l.SqnStat & 15 Stat, l.TimeQnt::numeric(28,2) TimeQnt, l.TimeFlg, l.TimeTrf, l.ClcAtSum, l.ClcAlways,"
    "  l.PlnQnt::numeric(28,2) PlnQnt, l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'') SectGrd"
    "  FROM AgrObjLst l JOIN d ON d.agrkey=l.AgrCode AND l.HstCode=0),"
    " lst AS (SELECT DISTINCT COALESCE(c.AgrCode, w.AgrCode) agrcode FROM cur c FULL JOIN wrk w ON w.AgrCode=c.AgrCode AND w.n=c.n"
    "  WHERE c.n IS NULL OR w.n IS NULL OR c.ObjCode IS DISTINCT FROM w.ObjCode OR c.MnsCode IS DISTINCT FROM w.MnsCode"
    "  OR c.Stat IS DISTINCT FROM w.Stat OR c.TimeFlg IS DISTINCT FROM w.TimeFlg OR c.ClcAtSum IS DISTINCT FROM w.ClcAtSum"
    "  OR c.ClcAlways IS DISTINCT FROM w.ClcAlways OR c.SectGrd IS DISTINCT FROM w.SectGrd"
    "  OR abs(COALESCE(c.TimeQnt,0)-COALESCE(w.TimeQnt,0))>0.01 OR abs(COALESCE(c.TimeTrf,0)-COALESCE(w.TimeTrf,0))>0.01"
    "  OR abs(COALESCE(c.PlnQnt,0)-COALESCE(w.PlnQnt,0))>0.01 OR abs(COALESCE(c.PlnTrf,0)-COALESCE(w.PlnTrf,0))>0.01"
    "  OR abs(COALESCE(c.LstSum,0)-COALESCE(w.LstSum,0))>0.01 OR abs(COALESCE(c.TimeSum,0)-COALESCE(w.TimeSum,0))>0.01"
    "  OR abs(COALESCE(c.PlnSum,0)-COALESCE(w.PlnSum,0))>0.01),"
    " s AS (SELECT a.agrkey, a.agrnum, a.begdate, a.kind, a.corspr, a.corcode, a.LstSum cursum, a.ObjSum wrksum,"
    "  COALESCE(CASE WHEN COALESCE(h.SqnLstSum,0)<>0 THEN h.TaxSum*a.LstSum/h.SqnLstSum WHEN COALESCE(h.TaxRate,0)<>0"
    "   THEN h.TaxRate*a.LstSum/100.0 END::numeric(19,4),0)+COALESCE(a.LstSum,0) curall,"
    "  COALESCE(CASE WHEN COALESCE(a.ObjSum,0)<>0 THEN a.TaxSum*a.ObjSum/a.ObjSum WHEN COALESCE(a.TaxRate,0)<>0"
    "   THEN a.TaxRate*a.ObjSum/100.0 END::numeric(19,4),0)+COALESCE(a.ObjSum,0) wrkall, lst.agrcode IS NOT NULL listdiff"
    "  FROM d JOIN AgrHdr a ON a.agrkey=d.agrkey LEFT JOIN AgrHst h ON h.AgrCode=a.agrkey AND h.HstKey=a.hstcode"
    "  LEFT JOIN lst ON lst.agrcode=a.agrkey)"
    " SELECT s.agrkey, s.agrnum, s.begdate, CASE s.kind WHEN 1 THEN 'юр.лицо' WHEN 2 THEN 'физ.лицо' END kindname, c.name,"
    "  s.wrksum, s.wrkall, s.cursum, s.curall,"
    "  CASE WHEN s.listdiff THEN 'список объектов(видов охр.)' ELSE 'сумма перечня' END diffname"
    " FROM s LEFT JOIN LATERAL (SELECT r.name FROM allref r WHERE r.codespr=s.corspr AND r.code=s.corcode LIMIT 1) c ON true"
    " WHERE s.listdiff OR abs(COALESCE(s.cursum,0)-COALESCE(s.wrksum,0))>=0.01 OR abs(s.curall-s.wrkall)>=0.01"
    " ORDER BY s.kind, s.agrnum, s.begdate";

}  // namespace

int main(int argc, char** argv) {
  // The windows opened below are widgets, so the run needs a QApplication.
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    {
      // The block ends this connection's life before the program's database is opened; the top-up
      // is then complete for everything that is measured.
      amb::pg::PgConnection admin(cluster.ConnInfo());
      TopUp(admin);
      std::printf("contracts %s, lines %s\n", qPrintable(admin.Scalar(QStringLiteral("SELECT count(*) FROM AgrHdr"))),
                  qPrintable(admin.Scalar(QStringLiteral("SELECT count(*) FROM AgrObjLst"))));
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    // Declared before list and report, so that it is destroyed after any window they still hold.
    amb::bench::TProgramArm arm;
    const auto settle = [db] { db->FinishPending(); };

    // The window is held outside openList, so that destroying it is left to the clean-up step
    // passed to Judge and does not count towards the opening.
    std::unique_ptr<TGridAgo> list;
    // Showing the window opens the list, as the menu does.
    const auto openList = [&] {
      list = std::make_unique<TGridAgo>();
      list->SetKind(1);
      list->ShowPlain();
      amb::bench::ReadScreen(list->GetDataSet());
    };
    // A trial opening, made to get the list's SQL and row count before anything is measured.
    openList();
    const QString sql = list->qSelect->SQL().Text();
    // The last ORDER BY is taken because a subquery may have one of its own before it. The cut
    // relies on the list's statement having such a clause.
    const QString order = sql.mid(sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive));
    std::printf("object list of legal entities: %d rows\n", list->GetRecordCount());
    // The trial window has to go before Judge starts: openList assigns to the same pointer, and a
    // window still held there would be destroyed inside the first timed opening.
    list.reset();
    settle();
    amb::bench::Judge(
        QStringLiteral("setl: object list, first screen over 50,000 contracts and 200,000 lines"), amb::bench::kListGoal, openList,
        [&] {
          amb::bench::ReadBareScreen(db->DatabaseName, BareObjectList(order));
        },
        5, [&] {
          list.reset();
          settle();
        });

    std::unique_ptr<TGridDiffWO> report;
    const auto openReport = [&] {
      report = std::make_unique<TGridDiffWO>();
      report->ShowPlain();
      // Moving to the last row makes the reading cover the whole report and not just its first
      // screen; the bare side does the same with q.Last().
      report->GetDataSet()->Last();
    };
    openReport();
    {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      // The statement holds Cyrillic literals in UTF-8, hence fromUtf8. It numbers each contract's
      // signed and pending lines in the same sort order and pairs equal numbers with a FULL JOIN,
      // so a line without a partner also counts as a difference. Contract 40012, if added by
      // TopUp, is signed and divisible by 7: its first pending line is 1100 against 1000, so it is
      // listed, although both header sums are 4000.
      q.SQL().SetText(QString::fromUtf8(kBareDiff));
      q.Open();
      q.Last();
      // The two counts should be equal if both sides find the same contracts; they are only
      // printed, and a mismatch does not stop the run.
      std::printf("desk differences: %d contracts differ (the bare statement: %d)\n", report->GetRecordCount(), q.RecordCount());
    }
    report.reset();
    settle();
    amb::bench::Judge(
        QStringLiteral("setl: desk differences report over the signed contracts"), amb::bench::kReportGoal, openReport,
        [&] {
          // A new query object each time, so every bare run opens the statement afresh, as
          // openReport builds a new window.
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          q.SQL().SetText(QString::fromUtf8(kBareDiff));
          q.Open();
          q.Last();
        },
        5, [&] {
          report.reset();
          settle();
        });
  });
}
