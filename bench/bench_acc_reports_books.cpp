// The main books over the office's year of entries (1,000,000 at full scale) spread over five
// journals, beside the best hand-written statements for the same figures in the same run: the
// journals' debit and credit sums of the top-level and second-level accounts, and their
// balances and turnovers; for form 0504072 the year-start, opening and closing balances and the
// turnovers of the same accounts, of their CBC and of their COSGU for one budget.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "Budget.h"
#include "GridMB0511811.h"
#include "GridMainBook.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const TDateTime kBeg = TDateTime::EncodeDate(2025, 1, 1);
const TDateTime kEnd = TDateTime::EncodeDate(2025, 12, 31);

// Each side's sums by account and journal, then rolled up to the book's accounts.
const char* kJournalsHand =
    "WITH s AS (SELECT x.Acc, p.ZhoCode, x.Side, SUM(p.SumPrv) t FROM BUHPROV p"
    "  CROSS JOIN LATERAL (VALUES (0,p.Deb),(1,p.Cre)) x(Side,Acc)"
    "  WHERE p.Plan_Id='P1' AND p.DateReg>='2025-01-01' AND p.DateReg<'2026-01-01' GROUP BY 1,2,3)"
    " SELECT a.Path, s.ZhoCode, s.Side, SUM(s.t) FROM buhplan a JOIN s ON s.Acc=a.Path OR (s.Acc>=a.Path||'.' AND s.Acc<a.Path||'/')"
    " WHERE a.Plan_Id='P1' AND (a.Path=a.Shifr OR (a.Path LIKE '%.%' AND a.Path NOT LIKE '%.%.%')) GROUP BY 1,2,3 ORDER BY 1,2,3";

// The accounts' opening balances at the year's closing and their turnovers, rolled up.
const char* kBalancesHand =
    "WITH b AS (SELECT Path, SUM(DebBeg)-SUM(CreBeg) AS o FROM buhost WHERE Plan_Id='P1' AND DateClose='2025-01-01' GROUP BY Path),"
    " de AS (SELECT Deb AS Path, SUM(SumPrv) AS t FROM BUHPROV WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<'2026-01-01' GROUP BY Deb),"
    " cr AS (SELECT Cre AS Path, SUM(SumPrv) AS t FROM BUHPROV WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<'2026-01-01' GROUP BY Cre),"
    " l AS (SELECT a.Path, COALESCE(b.o,0) o, COALESCE(de.t,0) d, COALESCE(cr.t,0) c FROM buhplan a LEFT JOIN b ON b.Path=a.Path"
    "  LEFT JOIN de ON de.Path=a.Path LEFT JOIN cr ON cr.Path=a.Path WHERE a.Plan_Id='P1' AND a.TypeSub=0)"
    " SELECT p.Path, SUM(l.o), SUM(l.d), SUM(l.c), SUM(l.o+l.d-l.c) FROM buhplan p JOIN l ON l.Path=p.Path OR (l.Path>=p.Path||'.' AND l.Path<p.Path||'/')"
    " WHERE p.Plan_Id='P1' AND (p.Path=p.Shifr OR (p.Path LIKE '%.%' AND p.Path NOT LIKE '%.%.%')) GROUP BY p.Path ORDER BY 1";

// Balances by CBC and entries by CBC and COSGU of the budget, rolled up to the listed accounts
// in one pass with the three levels as grouping sets.
const char* kStateBookHand =
    "WITH a AS (SELECT Path FROM buhplan WHERE Plan_Id='P1' AND ((Path=Shifr AND TypeSub=0) OR (Path LIKE '%.%' AND Path NOT LIKE '%.%.%'))),"
    " e AS (SELECT x.Acc, left(COALESCE(x.Cbc,''),20) cbc, COALESCE(x.Cosgu,'') cosgu, SUM(p.SumPrv) FILTER (WHERE x.Side=0) d,"
    "  SUM(p.SumPrv) FILTER (WHERE x.Side=1) c FROM BUHPROV p"
    "  CROSS JOIN LATERAL (VALUES (0,p.Deb,p.DebCBC,p.DebCOSGU),(1,p.Cre,p.CreCBC,p.CreCOSGU)) x(Side,Acc,Cbc,Cosgu)"
    "  WHERE p.Plan_Id='P1' AND p.BudCode=1 AND p.DateReg>='2025-01-01' AND p.DateReg<'2026-01-01' GROUP BY 1,2,3),"
    " o AS (SELECT Path Acc, left(COALESCE(CBC,''),20) cbc, SUM(DebBeg-CreBeg) o FROM buhost"
    "  WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND BudCode=1 AND COALESCE(COSGU,'')='' GROUP BY 1,2),"
    " l AS (SELECT Acc, cbc, NULL cosgu, o, 0 d, 0 c FROM o UNION ALL SELECT Acc, cbc, cosgu, 0, d, c FROM e)"
    " SELECT a.Path, l.cbc, l.cosgu, SUM(l.o), SUM(l.d), SUM(l.c), SUM(l.o)+SUM(COALESCE(l.d,0))-SUM(COALESCE(l.c,0))"
    " FROM a JOIN l ON l.Acc=a.Path OR (l.Acc>=a.Path||'.' AND l.Acc<a.Path||'/')"
    " GROUP BY GROUPING SETS ((a.Path),(a.Path,l.cbc),(a.Path,l.cbc,l.cosgu)) ORDER BY 1,2,3";

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    SetCurrentPlanId(QStringLiteral("P1"));
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    // The office keeps one journal; this database of its own spreads the entries over five.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) SELECT i, 'P1', i::text, 'Журнал ' || i FROM generate_series(2,5) i"
                                  " ON CONFLICT DO NOTHING;"
                                  "UPDATE BUHPROV SET ZhoCode=KeyProv % 5 + 1;"
                                  "ANALYZE BUHPROV")});
    const auto bare = [&q] {
      for (const char* sql : {kJournalsHand, kBalancesHand}) {
        RunQueryLines(&q, true, {QString::fromUtf8(sql)});
        q.Last();
        q.Close();
      }
    };
    BuhRepDateBeg() = kBeg;
    BuhRepDateEnd() = kEnd;
    amb::bench::Judge(QStringLiteral("reports: main book of the top-level and second-level accounts by five journals, a year"), amb::bench::kReportGoal,
                      [] {
                        TGridMainBook w;
                        if (w.FltCou) w.FltCou->SetIsOn(false);
                        w.Reopen();
                        if (TDataSet* ds = w.GetDataSet(); ds && ds->Active()) ds->Last();
                      },
                      bare);
    // Form 0504072 by CBC and COSGU for the first budget, the accounts of 401 kept by COSGU.
    RunQueryLines(&q, false, {QStringLiteral("UPDATE buhplan SET ByCosgu=1 WHERE Plan_Id='P1' AND Path LIKE '401%'")});
    SetCurrentBudCode(1);
    const auto bareState = [&q] {
      RunQueryLines(&q, true, {QString::fromUtf8(kStateBookHand)});
      q.Last();
      q.Close();
    };
    amb::bench::Judge(QStringLiteral("reports: main book of form 0504072 by CBC and COSGU, top-level and second-level accounts, a year"),
                      amb::bench::kReportGoal,
                      [] {
                        TGridMB0511811 w;
                        if (w.FltCou) w.FltCou->SetIsOn(false);
                        TMB0511811Options& o = MB0511811Options();
                        o.YearBeg = kBeg;
                        o.ByCBC = true;
                        o.ByCOSGU = true;
                        o.ByZho = false;
                        w.Reopen();
                        if (TDataSet* ds = w.GetDataSet(); ds && ds->Active()) ds->Last();
                      },
                      bareState);
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
