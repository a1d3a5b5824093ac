// The budget execution analysis over the office's year of entries (1,000,000 at full scale)
// with 300 CBC links of two accounts each, beside hand-written statements that give the same
// lines in one run.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "GridAnIspBud.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// The turnover columns of the pairs and the opening cash in one grouped pass, the linked
// balances from the closing and the year's entries of the linked accounts, then the lines.
const char* kHand =
    "WITH t AS ("
    " SELECT COALESCE(CreCBC,'') c, COALESCE(CreCOSGU,'') g,"
    "  SUM(SumPrv) FILTER (WHERE Cre='304.05' OR Cre LIKE '304.05.%') kt304,"
    "  SUM(SumPrv) FILTER (WHERE Cre='401.20' OR Cre LIKE '401.20.%') kt401,"
    "  SUM(SumPrv) FILTER (WHERE Cre='201.01' OR Cre LIKE '201.01.%') kt20134, 0::numeric dt401, 0::numeric vosst, 0::numeric dt20134"
    " FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY 1,2"
    " UNION ALL SELECT COALESCE(DebCBC,''), COALESCE(DebCOSGU,''), 0, 0, 0,"
    "  SUM(SumPrv) FILTER (WHERE Deb='401.20' OR Deb LIKE '401.20.%'),"
    "  SUM(SumPrv) FILTER (WHERE (Deb='304.05' OR Deb LIKE '304.05.%') AND NOT (Cre='304.04' OR Cre LIKE '304.04.%')),"
    "  SUM(SumPrv) FILTER (WHERE Deb='201.01' OR Deb LIKE '201.01.%')"
    " FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY 1,2),"
    " l AS (SELECT CBC, COSGU, Acc, trim(a) a FROM BuhSetCbcAcc, unnest(string_to_array(Acc, ',')) a WHERE Plan_Id='P1' AND Acc<>''),"
    " b AS (SELECT l.CBC, l.COSGU, l.Acc, SUM(o.DebBeg - o.CreBeg) beg FROM l JOIN buhost o ON o.Plan_Id='P1' AND o.DateClose='2025-01-01'"
    "  AND o.CBC=l.CBC AND (o.Path=l.a OR o.Path LIKE l.a||'.%') GROUP BY 1,2,3),"
    " x AS (SELECT a, c, SUM(s) s FROM (SELECT Deb a, COALESCE(DebCBC,'') c, SumPrv s FROM BUHPROV WHERE Plan_Id='P1'"
    "  AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' UNION ALL SELECT Cre, COALESCE(CreCBC,''), -SumPrv FROM BUHPROV"
    "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31') y GROUP BY 1,2),"
    " e AS (SELECT l.CBC, l.COSGU, l.Acc, SUM(x.s) obor FROM l JOIN x ON x.c=l.CBC AND (x.a=l.a OR x.a LIKE l.a||'.%') GROUP BY 1,2,3)"
    " SELECT t.c, t.g, s.Acc, SUM(t.kt304) - SUM(t.vosst), SUM(t.dt401) - SUM(t.kt401), SUM(t.dt20134) - SUM(t.kt20134),"
    "  MAX(b.beg), MAX(b.beg) + MAX(e.obor)"
    " FROM t LEFT JOIN BuhSetCbcAcc s ON s.Plan_Id='P1' AND s.CBC=t.c AND s.COSGU=t.g"
    " LEFT JOIN b ON b.CBC=t.c AND b.COSGU=t.g LEFT JOIN e ON e.CBC=t.c AND e.COSGU=t.g"
    " GROUP BY 1,2,3 ORDER BY 1,2,3";

}  // namespace

// The settings and links are written before Judge is called, so the setup stays out of the timing.
// Plan P1 and the four accounts set here (304.05, 304.04, 401.20, 201.01) are spelled out again
// inside kHand; changing one place without the other leaves the two sides with different lines.
int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase*, TAmbQuery& q) {
    // The analysed accounts of the office's chart and 300 links of its busiest pairs.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc40101, Acc201_34)"
                                  " VALUES ('P1','304.05','304.04','401.20','201.01') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO BuhSetCbcAcc (Plan_Id, CBC, COSGU, Acc)"
                                  " SELECT 'P1', left(CreCBC,20), CreCOSGU, '302.11,201.01' FROM BUHPROV"
                                  " WHERE Plan_Id='P1' AND COALESCE(CreCBC,'')<>'' AND COALESCE(CreCOSGU,'')<>''"
                                  " GROUP BY 2,3 ORDER BY count(*) DESC, 2, 3 LIMIT 300 ON CONFLICT DO NOTHING;"
                                  "ANALYZE BUHPROV; ANALYZE BuhSetCbcAcc")});
    // The count has no plan condition and tells how many links really exist: LIMIT 300 is only a
    // ceiling, and ON CONFLICT DO NOTHING passes over pairs already linked.
    RunQueryLines(&q, true, {QStringLiteral("SELECT count(*) FROM BuhSetCbcAcc")});
    std::printf("links: %s\n", q.Fields(0)->AsString().toUtf8().constData());
    q.Close();
    // In kHand a pair can come from both the credit and the debit half of t, giving two rows,
    // while its linked balance is one figure joined to each. MAX takes that figure once: an
    // opening balance of 1000 with net entries of 250 closes at 1250, where SUM over both rows
    // would give 2500.
    amb::bench::Judge(QStringLiteral("reports: budget execution analysis of a year, 300 linked pairs"), amb::bench::kReportGoal,
                      [] {
                        // The grid is local to the lambda, so each run also pays for building it
                        // and starts with no lines kept from the run before.
                        TGridAnIspBud w;
                        // Both ends of the period are included, as with BETWEEN in kHand, which
                        // also takes its opening balance at DateClose 2025-01-01; another period
                        // means changing those literals too.
                        w.DateBeg = TDateTime::EncodeDate(2025, 1, 1);
                        w.DateEnd = TDateTime::EncodeDate(2025, 12, 31);
                        w.CouNo = 0;
                        w.Reopen();
                        // Moving to the last line carries the timing past the opening to the end
                        // of the result. A null or inactive data set is passed over without an
                        // error.
                        if (TDataSet* ds = w.GetDataSet(); ds && ds->Active()) ds->Last();
                      },
                      [&q] {
                        amb::bench::ReadAllBare(q, QString::fromUtf8(kHand));
                      },
                      3);
  });
}
