// The grouped report over 1,000,000 base rows (three grouping columns, two sums): the
// group-report engine's script against the shortest hand-written PostgreSQL query for the same
// subtotals and total (GROUP BY ROLLUP), both on one connection, median
// of five runs each, every result row read by the client.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "Verdict.h"
#include "GroupReport.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <vector>
#include <cstdio>

namespace {

const QString kDb = QStringLiteral("B");

void Fill() {
  TAmbQuery q;
  q.SetDatabaseName(kDb);
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_sales;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_sales AS SELECT * FROM big_sales;"),
                  QStringLiteral("ANALYZE tmp_sales;")});
  RunQuery(&q, false);
}

int ReadAll(TAmbQuery& Q) {
  int rows = 0;
  for (Q.First(); !Q.Eof(); Q.Next()) ++rows;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    cluster.Exec(QStringLiteral(
        "CREATE TABLE big_sales AS SELECT 'Регион ' || (g % 10) AS region, 'Город ' || (g / 10 % 50) AS city, "
        "'Вид ' || (g / 500 % 5) AS kind, (g % 7) AS qty, CAST((g % 1000) * 1.25 AS NUMERIC(19,4)) AS amount "
        "FROM generate_series(1, 1000000) g; ANALYZE big_sales"));
    TAmbVirtualDatabase db;
    db.DatabaseName = kDb;
    db.ConnectionString = QString(conninfo).replace(QLatin1Char(' '), QLatin1Char(';'));
    db.Open();

    std::vector<double> engine, rollup;
    int engineRows = 0, rollupRows = 0;
    for (int run = 0; run < 5; ++run) {
      amb::bench::PinToCpus();
      Fill();
      {
        TQGroups g;
        g.BaseTable = QStringLiteral("#sales s");
        g.GrpFields().LoadFromStrings({QStringLiteral("Регион;s.region;Region"), QStringLiteral("Город;s.city;City"),
                                       QStringLiteral("Вид;s.kind;Kind")});
        g.SumFields().LoadFromStrings({QStringLiteral("Кол-во;s.qty;Qty"), QStringLiteral("Сумма;s.amount;Amount")});
        TAmbQuery q;
        q.SetDatabaseName(kDb);
        QElapsedTimer t;
        t.start();
        g.BuildQuery(q);
        RunQueryScript(&q, true);
        g.FormatFields(q);
        engineRows = ReadAll(q);
        engine.push_back(t.nsecsElapsed() / 1e6);
      }
      {
        TAmbQuery q;
        q.SetDatabaseName(kDb);
        // The same detail groups, subtotals and total in the same order (every group has several
        // rows, so both give the same rows); repeated names are not blanked.
        q.SQL().Assign({QStringLiteral(
            "SELECT region, city, kind, GROUPING(region, city, kind) AS lvl, SUM(qty) AS qty, SUM(amount) AS amount "
            "FROM pg_temp.tmp_sales GROUP BY ROLLUP(region, city, kind) "
            "ORDER BY region NULLS LAST, city NULLS LAST, kind NULLS LAST")});
        QElapsedTimer t;
        t.start();
        q.Open();
        rollupRows = ReadAll(q);
        rollup.push_back(t.nsecsElapsed() / 1e6);
      }
    }
    std::printf("grouped report over 1,000,000 base rows: %d rows, GROUP BY ROLLUP %d rows\n", engineRows, rollupRows);
    amb::bench::JudgeFigures(QStringLiteral("print: grouped report engine against GROUP BY ROLLUP"), amb::bench::Median(engine),
                             amb::bench::Median(rollup), amb::bench::kReportGoal);
  });
}
