// The procurement register's sums over 5,000 procurements whose obligations have chains of
// corrections up to 5 deep: the register's statement (counts, paid sums and the totals row),
// beside the bare list of the same rows. Starts a throw-away cluster of its own.
#include "BenchCluster.h"
#include "PgConnection.h"
#include "ZakRules.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

void Generate(amb::pg::PgConnection& c) {
  // Procurement i links obligation i; obligation i has (i % 5) corrections, each correcting the
  // previous one (keys 10000*k + i). Four orders per contract: two paid under the code, one
  // with another COSGU, one not executed. Three lines, one agreement and one bill each.
  c.Exec(QStringLiteral(
      "INSERT INTO ZakHdr (Id, NumReg, DateReg, Cbc, COSGU, Cost, Reg)"
      " SELECT i, i, timestamp '2025-01-01' + (i % 365) * interval '1 day', '0750702000000000' || (i % 10), '221', 1000 + i, 20"
      " FROM generate_series(1, 5000) i;"
      "INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode) SELECT i, 'C' || i, 1, 0, 0 FROM generate_series(1, 5000) i;"
      "INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode)"
      " SELECT 10000 * k + i, 'C' || i || '/' || k, 1, 1, CASE WHEN k = 1 THEN i ELSE 10000 * (k - 1) + i END"
      " FROM generate_series(1, 5000) i, generate_series(1, 4) k WHERE k <= i % 5;"
      "INSERT INTO ZakByCont (ZakCode, CntCode) SELECT i, i FROM generate_series(1, 5000) i;"
      "INSERT INTO plp (CntCode, FlgExec, BCCFix, Cosgu, SumDoc, DateReg)"
      " SELECT a.KeyCnt, CASE WHEN n = 4 THEN 0 ELSE 1 END,"
      "  '0750702000000000' || (a.KeyCnt % 10000 % 10) || CASE WHEN n = 2 THEN '221' ELSE '' END,"
      "  CASE n WHEN 1 THEN '221' WHEN 3 THEN '226' WHEN 4 THEN '221' ELSE NULL END, 10 * n, timestamp '2025-02-01'"
      " FROM AmbContract a, generate_series(1, 4) n;"
      "INSERT INTO ZakLst (Id, HdrCode, HdrKind, SumAll) SELECT 3 * i + n, i, 1, 100 FROM generate_series(1, 5000) i, generate_series(0, 2) n;"
      "INSERT INTO ZakDopHdr (Id, ZakCode, SumAll) SELECT i, i, 50 FROM generate_series(1, 5000) i;"
      "INSERT INTO bill (keybill, FlgDir, SumPay) SELECT i, 1, 70 FROM generate_series(1, 5000) i;"
      "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) SELECT 'zakhdr', i, 'bill', i FROM generate_series(1, 5000) i;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    amb::pg::PgConnection c(cluster.ConnInfo());
    Generate(c);
    const QString register_ = ZakRegisterSql(TZakVariant::Register, QString(), 0, QString()).join(QLatin1Char('\n'));
    const QString bare = QStringLiteral("SELECT h.Id, h.NumReg, h.DateReg, h.Comm, h.Cost FROM ZakHdr h ORDER BY h.DateReg, h.NumReg");
    std::vector<double> reg, plain;
    for (int r = 0; r < kRuns; ++r) {
      QElapsedTimer t;
      t.start();
      c.Exec(register_);
      reg.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      c.Exec(bare);
      plain.push_back(t.nsecsElapsed() / 1e6);
    }
    const QString contracts = c.Scalar(QStringLiteral("SELECT count(*) FROM ZakContracts"));
    const QString paid = c.Scalar(QStringLiteral("SELECT count(*) FROM ZakPaidPlp"));
    std::printf("procurement register over 5,000 procurements, %s contract links through chains up to 5 deep, %s paid orders"
                " (median of %d)\n",
                qPrintable(contracts), qPrintable(paid), kRuns);
    std::printf("  register with sums %.1f ms, bare list %.1f ms\n", Median(reg), Median(plain));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
