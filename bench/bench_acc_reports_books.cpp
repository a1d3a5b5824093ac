// The main books over the office's year of entries (1,000,000 at full scale) spread over five
// journals, beside the best hand-written statements for the same figures in the same run: the
// journals' debit and credit sums of the top-level and second-level accounts, and their
// balances and turnovers; for form 0504072 the year-start, opening and closing balances and the
// turnovers of the same accounts, of their CBC and of their COSGU for one budget.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "Budget.h"
#include "GridMB0511811.h"
#include "GridMainBook.h"
#include "ProgramBench.h"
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

// The form's rows in one statement: each entry rounded to kopecks and read once for both sides,
// a CBC row wherever a sub-account's balance or a side's turnover at that code is not nil, a
// COSGU row under it for each non-empty code (its closing balance only on an account kept by
// COSGU), an account row with something in it or a CBC row, every balance on its account
// type's side, and the total of the account rows.
const char* kStateBookHand =
    "WITH a AS (SELECT b.Path, b.TypeBalance tb, b.TypeSaldo ts, EXISTS (SELECT 1 FROM buhplan s WHERE s.Plan_Id='P1' AND COALESCE(s.ByCosgu,0)<>0"
    "  AND (b.Path=s.Path OR (b.Path>=s.Path||'.' AND b.Path<s.Path||'/'))) bycosgu FROM buhplan b"
    "  WHERE b.Plan_Id='P1' AND ((b.Path=b.Shifr AND b.TypeSub=0) OR (b.Path LIKE '%.%' AND b.Path NOT LIKE '%.%.%'))),"
    " e AS (SELECT x.Acc, left(COALESCE(x.Cbc,''),20) cbc, COALESCE(x.Cosgu,'') cosgu, SUM(ROUND(p.SumPrv,2)) FILTER (WHERE x.Side=0) d,"
    "  SUM(ROUND(p.SumPrv,2)) FILTER (WHERE x.Side=1) c FROM BUHPROV p"
    "  CROSS JOIN LATERAL (VALUES (0,p.Deb,p.DebCBC,p.DebCOSGU),(1,p.Cre,p.CreCBC,p.CreCOSGU)) x(Side,Acc,Cbc,Cosgu)"
    "  WHERE p.Plan_Id='P1' AND p.BudCode=1 AND p.DateReg>='2025-01-01' AND p.DateReg<'2026-01-01' GROUP BY 1,2,3),"
    " o AS (SELECT Path Acc, left(COALESCE(CBC,''),20) cbc, SUM(ROUND(DebBeg,2))-SUM(ROUND(CreBeg,2)) o FROM buhost"
    "  WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND BudCode=1 AND COALESCE(COSGU,'')='' GROUP BY 1,2),"
    " lc AS (SELECT Acc, cbc, SUM(o) o, SUM(d) d, SUM(c) c FROM (SELECT Acc, cbc, o, NULL::numeric d, NULL::numeric c FROM o"
    "  UNION ALL SELECT Acc, cbc, NULL, d, c FROM e) x GROUP BY 1,2),"
    " ac AS (SELECT a.Path, lc.cbc, SUM(lc.o) o, SUM(lc.d) d, SUM(lc.c) c FROM a JOIN lc ON lc.Acc=a.Path OR (lc.Acc>=a.Path||'.' AND lc.Acc<a.Path||'/')"
    "  WHERE COALESCE(lc.o,0)<>0 OR COALESCE(lc.d,0)<>0 OR COALESCE(lc.c,0)<>0 GROUP BY 1,2),"
    " at AS (SELECT a.Path, SUM(lc.o) o, SUM(lc.d) d, SUM(lc.c) c FROM a JOIN lc ON lc.Acc=a.Path OR (lc.Acc>=a.Path||'.' AND lc.Acc<a.Path||'/') GROUP BY 1),"
    " cg AS (SELECT a.Path, e.cbc, e.cosgu, SUM(e.d) d, SUM(e.c) c FROM a JOIN e ON e.Acc=a.Path OR (e.Acc>=a.Path||'.' AND e.Acc<a.Path||'/')"
    "  WHERE e.cosgu<>'' AND EXISTS (SELECT 1 FROM ac WHERE ac.Path=a.Path AND ac.cbc=e.cbc) GROUP BY 1,2,3),"
    " r AS (SELECT Path, NULL cbc, NULL cosgu, 0 lvl, o yb, o mb, d, c, COALESCE(o,0)+COALESCE(d,0)-COALESCE(c,0) en FROM at"
    "  WHERE COALESCE(o,0)<>0 OR COALESCE(d,0)<>0 OR COALESCE(c,0)<>0 OR COALESCE(o,0)+COALESCE(d,0)-COALESCE(c,0)<>0"
    "   OR EXISTS (SELECT 1 FROM ac WHERE ac.Path=at.Path)"
    "  UNION ALL SELECT Path, cbc, NULL, 1, o, o, d, c, COALESCE(o,0)+COALESCE(d,0)-COALESCE(c,0) FROM ac"
    "  UNION ALL SELECT cg.Path, cbc, cosgu, 2, 0, 0, d, c, CASE WHEN a.bycosgu THEN COALESCE(d,0)-COALESCE(c,0) ELSE 0 END FROM cg JOIN a ON a.Path=cg.Path),"
    " s AS (SELECT r.Path, r.cbc, r.cosgu, r.lvl, r.d, r.c, n.k,"
    "  CASE a.tb WHEN 0 THEN n.v WHEN 1 THEN 0 ELSE CASE a.ts WHEN 0 THEN GREATEST(n.v,0) ELSE n.v END END db,"
    "  CASE a.tb WHEN 0 THEN 0 WHEN 1 THEN -n.v ELSE CASE a.ts WHEN 0 THEN GREATEST(-n.v,0) ELSE 0 END END cr"
    "  FROM r JOIN a ON a.Path=r.Path CROSS JOIN LATERAL (VALUES (0,COALESCE(r.yb,0)),(1,COALESCE(r.mb,0)),(2,r.en)) n(k,v)),"
    " w AS (SELECT Path, cbc, cosgu, lvl, MIN(d) d, MIN(c) c, SUM(db) FILTER (WHERE k=0) dy, SUM(cr) FILTER (WHERE k=0) cy,"
    "  SUM(db) FILTER (WHERE k=1) dm, SUM(cr) FILTER (WHERE k=1) cm, SUM(db) FILTER (WHERE k=2) de, SUM(cr) FILTER (WHERE k=2) ce"
    "  FROM s GROUP BY 1,2,3,4)"
    " SELECT Path, cbc, cosgu, dy, cy, dm, cm, d, c, de, ce FROM (SELECT 0 t, * FROM w"
    "  UNION ALL SELECT 1, 'ИТОГО', NULL, NULL, 9, SUM(d), SUM(c), SUM(dy), SUM(cy), SUM(dm), SUM(cm), SUM(de), SUM(ce) FROM w WHERE lvl=0) x"
    " ORDER BY t, Path COLLATE \"C\", cbc COLLATE \"C\" NULLS FIRST, lvl, cosgu COLLATE \"C\"";

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase*, TAmbQuery& q) {
    // The office keeps one journal; this database of its own spreads the entries over five.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) SELECT i, 'P1', i::text, 'Журнал ' || i FROM generate_series(2,5) i"
                                  " ON CONFLICT DO NOTHING;"
                                  "UPDATE BUHPROV SET ZhoCode=KeyProv % 5 + 1;"
                                  "ANALYZE BUHPROV")});
    const auto bare = [&q] {
      for (const char* sql : {kJournalsHand, kBalancesHand}) {
        amb::bench::ReadAllBare(q, QString::fromUtf8(sql));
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
      amb::bench::ReadAllBare(q, QString::fromUtf8(kStateBookHand));
    };
    // The form by CBC and COSGU, opened as its menu item does.
    const auto openByCodes = [](TGridMB0511811& w) {
      if (w.FltCou) w.FltCou->SetIsOn(false);
      TMB0511811Options& o = MB0511811Options();
      o.YearBeg = kBeg;
      o.ByCBC = true;
      o.ByCOSGU = true;
      o.ByZho = false;
      w.Reopen();
    };
    {
      // The same rows, or the comparison means nothing.
      TGridMB0511811 w;
      openByCodes(w);
      QStringList columns{QStringLiteral("Path"), QStringLiteral("CBC"), QStringLiteral("COSGU")};
      for (const char* f : {"DbBegYear", "CrBegYear", "DbBegMonth", "CrBegMonth", "DebSum", "CreSum", "DbEndMonth", "CrEndMonth"}) columns << QLatin1String(f);
      const QStringList shown = amb::bench::RowsText(w.GetDataSet(), columns);
      RunQueryLines(&q, true, {QString::fromUtf8(kStateBookHand)});
      QStringList hand;
      for (q.First(); !q.Eof(); q.Next()) {
        QStringList r;
        for (int i = 0; i < q.FieldCount(); ++i) r << amb::bench::CellText(q.Fields(i));
        hand << r.join(QLatin1Char('|'));
      }
      q.Close();
      amb::bench::CheckSameRows(QStringLiteral("main book"), shown, hand);
    }
    amb::bench::Judge(QStringLiteral("reports: main book of form 0504072 by CBC and COSGU, top-level and second-level accounts, a year"),
                      amb::bench::kReportGoal,
                      [&] {
                        TGridMB0511811 w;
                        openByCodes(w);
                        if (TDataSet* ds = w.GetDataSet(); ds && ds->Active()) ds->Last();
                      },
                      bareState);
  });
}
