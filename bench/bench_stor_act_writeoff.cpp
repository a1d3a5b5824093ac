// The write-off proposal from acts: 100 act lines of 50 items over 1,000 cards of the issuing
// warehouse, against the bare statement that splits the same remainders over the same cards by
// running sums.
#include "ActMaterials.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Seeds two acts and a stock of cards, then times TActMaterials filling its proposal against a
// window-function SELECT that lays act lines and cards end to end per item and intersects them.
// The constants tie the parts together: the same keys go into the fixture, the proposal's type and
// document, and the bare SQL. Row counts of both sides are printed for comparison, but only the
// program's median time is judged.
constexpr int kAct = 9100001;
constexpr int kCardFile = 9101;
constexpr int kRsp = 9101;
constexpr int kSkl = 9101;

// Each item gets two act lines of 10 units, one in each act, and 20 cards of 1 to 3 units. That is
// enough stock for the 20 units asked, and it forces lines to be split over several cards.
QString FixtureSql() {
  return QStringLiteral(
             "INSERT INTO Nomenclature (keyNom, shifr, name) SELECT 9100000+g, 'Б' || g, 'Материал ' || g FROM generate_series(1,50) g"
             " ON CONFLICT DO NOTHING;"
             "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate) VALUES (%1, 2, 'Б-1', '2025-06-01'), (%1+1, 2, 'Б-2', '2025-06-02');"
             "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) SELECT 9100000+g, %1 + mod(g,2), 9100000 + (g+1)/2, 10, 7"
             " FROM generate_series(1,100) g;"
             "INSERT INTO storcard (KeyCard, DefCode, RspCode, SklCode, Account, NomCode, EdPac, Cost, CntPac, Cnt, RestDate)"
             " SELECT 9100000+g, %2, %3, %4, '105.36', 9100000 + mod(g-1,50) + 1, 1, 5 + mod(g,7), 1 + mod(g,3), 1 + mod(g,3),"
             " '2025-01-01'::timestamp + mod(g,11) * interval '1 day' FROM generate_series(1,1000) g;")
      .arg(kAct)
      .arg(kCardFile)
      .arg(kRsp)
      .arg(kSkl);
}

// For item 9100001 the card 9100101 covers units 8 to 11 of the stock, while the lines cover 0 to
// 10 and 10 to 20, so it gives 2 units to the first line and 1 to the second. KeyCard ends the
// card order to make it unique: tied rows would share one running sum and their ranges would
// overlap. The strict comparisons in the join drop ranges that merely touch.
QStringList BareSql() {
  return {QStringLiteral(
              "WITH a AS (SELECT l.LsnKey, l.NomCode, COALESCE(l.Cnt,0)-COALESCE((SELECT SUM(j.Cnt) FROM StorLsnJoin j"
              " WHERE j.SrcId=l.LsnKey AND lower(j.SrcTbl)='smlsn'),0) r FROM SmLsn l WHERE l.HdrCode IN (%1,%1+1)),"
              " a2 AS (SELECT LsnKey, NomCode, SUM(r) OVER w - r lo, SUM(r) OVER w hi FROM a WHERE ROUND(r,3)>0"
              " WINDOW w AS (PARTITION BY NomCode ORDER BY LsnKey)),"
              " c AS (SELECT KeyCard, NomCode, restdate, cost, cntpac*COALESCE(NULLIF(edpac,0),1) u FROM storcard"
              " WHERE DefCode=%2 AND RspCode=%3 AND SklCode=%4 AND cntpac>0 AND NomCode IN (SELECT NomCode FROM a2)),"
              " c2 AS (SELECT KeyCard, NomCode, SUM(u) OVER w - u lo, SUM(u) OVER w hi FROM c"
              " WINDOW w AS (PARTITION BY NomCode ORDER BY restdate, cost, KeyCard))"
              " SELECT a2.LsnKey, c2.KeyCard, LEAST(a2.hi,c2.hi)-GREATEST(a2.lo,c2.lo) units"
              " FROM a2 JOIN c2 ON c2.NomCode=a2.NomCode AND c2.lo<a2.hi AND c2.hi>a2.lo ORDER BY a2.NomCode, a2.LsnKey, c2.lo")
              .arg(kAct)
              .arg(kCardFile)
              .arg(kRsp)
              .arg(kSkl)};
}

// Takes a copy, so the caller's timings keep their order. The vector must not be empty; of five
// values it returns the third smallest.
double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db, TAmbQuery& q) {
    RunQueryLines(&q, false, {FixtureSql()});
    TActWriteOffType type;
    type.CDefSrc = kCardFile;
    type.CostSrc = type.CostDst = true;
    const TActWriteOffDoc doc{0, kRsp, kSkl, QStringLiteral("105.36"), QStringLiteral("401.20"), 0};
    std::vector<double> ms, bare;
    size_t rows = 0, bareRows = 0;
    // The first of the six rounds warms up both sides and is not recorded, which leaves five
    // timings.
    for (int i = 0; i < 6; ++i) {
      QElapsedTimer t;
      t.start();
      TActMaterials m(type, doc);
      m.ActKeys = {kAct, kAct + 1};
      m.FillActMaterials(&q);
      if (i > 0) ms.push_back(double(t.nsecsElapsed()) / 1e6);
      rows = m.Rows().size();
      t.restart();
      TAmbQuery b;
      b.SetDatabaseName(db->DatabaseName);
      RunQueryLines(&b, true, BareSql());
      bareRows = 0;
      // Walking the rows is part of the bare time, as the proposal's time also includes building
      // its rows.
      for (; !b.Eof(); b.Next()) ++bareRows;
      b.Close();
      if (i > 0) bare.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("write-off proposal: 100 act lines over 1,000 cards: %zu rows in %.1f ms, bare SQL %zu rows in %.1f ms\n", rows,
                Median(ms), bareRows, Median(bare));
    amb::bench::JudgeAbsolute(QStringLiteral("stor: write-off proposal of 100 act lines over 1,000 cards"), Median(ms), 1000);
  });
}
