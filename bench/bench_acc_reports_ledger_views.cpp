// The chessboard and the turnover sheet by COSGU over the office's year of entries (1,000,000 at
// full scale), each beside the hand-written statements that give the same rows, in one run.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridByCOSGU.h"
#include "GridShaRep.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// These bounds reach only the grids, through Year; the hand statements spell the same two dates as
// literals, so a new period has to be set in both.
const TDateTime kBeg = TDateTime::EncodeDate(2025, 1, 1);
const TDateTime kEnd = TDateTime::EncodeDate(2025, 12, 31);
// A cut needs two dots: 302.11.730 becomes 302.11, while 302.11 and 201 come through whole. Only
// %1 is a marker for arg; the percent signs of the LIKE pattern stay as they are.
const char* kCut = "CASE WHEN %1 LIKE '%.%.%' THEN split_part(%1,'.',1)||'.'||split_part(%1,'.',2) ELSE %1 END";

// Column lands in the SQL text as it is, so it has to be a column name, not a value.
QString Cut(const char* Column) { return QString::fromLatin1(kCut).arg(QLatin1String(Column)); }

// The pairs of the year cut to account.sub-account, then the credited accounts read and pivoted.
QString ChessboardHand(TAmbQuery& Q) {
  // Entries are rounded one by one before they are summed: two of 0.005 give 0.02, not 0.01.
  // Grouping by the full accounts first means the cut is worked out per pair, not per entry; the
  // outer grouping then merges pairs that became equal.
  const QString pairs = QStringLiteral("SELECT ") + Cut("Deb") + QStringLiteral(" AS d,") + Cut("Cre") +
                        QStringLiteral(" AS k, SUM(s) AS s FROM (SELECT Deb, Cre, SUM(ROUND(SumPrv,2)) AS s FROM BUHPROV WHERE Plan_Id='P1'"
                                       " AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' GROUP BY Deb, Cre) g GROUP BY 1,2");
  RunQueryLines(&Q, true, {QStringLiteral("SELECT DISTINCT ") + Cut("Cre") + QStringLiteral(" FROM BUHPROV WHERE Plan_Id='P1'"
                                                                                           " AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' ORDER BY 1")});
  QStringList cols;
  for (Q.First(); !Q.Eof(); Q.Next()) cols << QStringLiteral("SUM(s) FILTER (WHERE k='%1')").arg(Q.Fields(0)->AsString());
  Q.Close();
  // The leading 0 or 1 sorts the total below the debit rows. The year must hold at least one
  // entry, since an empty cols would leave two commas with nothing between them.
  return QStringLiteral("WITH p AS (") + pairs + QStringLiteral(") SELECT 0, 'Дб.'||d, ") + cols.join(QLatin1Char(',')) +
         QStringLiteral(", SUM(s) FROM p GROUP BY d UNION ALL SELECT 1, 'Итого', ") + cols.join(QLatin1Char(',')) + QStringLiteral(", SUM(s) FROM p ORDER BY 1, 2");
}

// Both sides' turnovers by COSGU, split by source, a total per COSGU and the grand total.
const char* kCosguHand =
    "WITH r AS (SELECT NULLIF(TRIM(p.DebCOSGU),'') AS g, COALESCE(a.SrcFin,0) AS src, ROUND(p.SumPrv,2) AS s, 1 AS deb FROM BUHPROV p"
    "  LEFT JOIN buhplan a ON a.Plan_Id=p.Plan_Id AND a.Path=p.Deb WHERE p.Plan_Id='P1' AND p.DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
    " UNION ALL SELECT NULLIF(TRIM(p.CreCOSGU),''), COALESCE(a.SrcFin,0), ROUND(p.SumPrv,2), 0 FROM BUHPROV p"
    "  LEFT JOIN buhplan a ON a.Plan_Id=p.Plan_Id AND a.Path=p.Cre WHERE p.Plan_Id='P1' AND p.DateReg BETWEEN '2025-01-01' AND '2025-12-31')"
    " SELECT GROUPING(g), g, SUM(s) FILTER (WHERE deb=1 AND src=1), SUM(s) FILTER (WHERE deb=0 AND src=1),"
    "  SUM(s) FILTER (WHERE deb=1 AND src<>1), SUM(s) FILTER (WHERE deb=0 AND src<>1)"
    " FROM r GROUP BY GROUPING SETS ((g), ()) HAVING g IS NOT NULL OR GROUPING(g)=1 ORDER BY 1, 2";

void ReadAll(TFormDataSet& W) {
  TDataSet* ds = W.GetDataSet();
  if (ds && ds->Active()) ds->Last();
}

void Year(TFltDate* F) {
  F->SetMinValue(kBeg.Value());
  F->SetMaxValue(kEnd.Value());
  F->SetIsOn(true);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase*, TAmbQuery& q) {
    RunQueryLines(&q, false, {QStringLiteral("ANALYZE BUHPROV")});
    // The closure copies the text, as Sql only refers to the caller's string, but shares q, which
    // has to outlive it.
    const auto bare = [&q](const QString& Sql) {
      return [&q, Sql] {
        amb::bench::ReadAllBare(q, Sql);
      };
    };
    // The credited accounts are looked up here, ahead of the timing, so the bare side is charged
    // for the pivot alone.
    const QString chess = ChessboardHand(q);
    amb::bench::Judge(QStringLiteral("reports: chessboard of a year, accounts cut to sub-accounts"), amb::bench::kReportGoal,
                      [] {
                        TGridShaRep w;
                        Year(w.FltDateReg);
                        // The hand statement restricts entries by plan and date only, so these two
                        // filters are switched off to keep them from narrowing the grid's rows.
                        w.FltPlace->SetIsOn(false);
                        w.FltShuser->SetIsOn(false);
                        w.Reopen();
                        ReadAll(w);
                      },
                      bare(chess));
    // In kCosguHand an entry counts once per side: 100 with debit COSGU 310 and credit COSGU 730
    // adds 100 to each of those lines. Entries with a blank COSGU get no line but stay in the
    // grand total, and an account not found in buhplan counts as source 0, in the columns for
    // src<>1.
    amb::bench::Judge(QStringLiteral("reports: turnover sheet by COSGU of a year, budget and non-budget"), amb::bench::kReportGoal,
                      [] {
                        TGridByCOSGU w;
                        Year(w.FltPrvDateReg);
                        w.Reopen();
                        ReadAll(w);
                      },
                      bare(QString::fromUtf8(kCosguHand)));
  });
}
