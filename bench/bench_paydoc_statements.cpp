// The statement windows over the office's year of one settlement account: 365 days, a line and
// an entry for each of 200,000 payment orders. Measured: the first screen (100 rows) of "Проводки по
// расч.счету" with its three-level build over the whole year, the first screen of the
// statements' entries list, and the recalculation of the 365 days' balance chain.
#include "BankStatements.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "GridBnkPrv.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

// The time to the first 100 rows of the query, read as the grid reads them.
double FirstScreen(amb::pg::PgConnection& c, const QStringList& Prepare, const QStringList& Select) {
  QElapsedTimer t;
  t.start();
  for (const QString& s : Prepare) c.Exec(s);
  c.Exec(QStringLiteral("BEGIN"));
  c.Exec(QStringLiteral("DECLARE cur NO SCROLL CURSOR WITH HOLD FOR ") + Select.join(QLatin1Char('\n')));
  const auto rows = c.Rows(QStringLiteral("FETCH 100 FROM cur"));
  const double ms = t.nsecsElapsed() / 1e6;
  c.Exec(QStringLiteral("CLOSE cur"));
  c.Exec(QStringLiteral("COMMIT"));
  if (rows.size() != 100) std::fprintf(stderr, "first screen has %zu rows\n", rows.size());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunStatementBenchmark(argc, argv, amb::bench::TBenchData::Office, [&](amb::pg::PgConnection& c) {
    const QString year = QStringLiteral("WHERE (h.DateReg>='2025-01-01' AND h.DateReg<'2026-01-01') AND h.AccCode=3");
    TBnkPrvBuild build;
    build.Where = year;
    const QStringList prep = BnkPrvPreparationSql(build);
    const QStringList select = BnkPrvSelectSql({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}, true, QString(), QString());
    const QString from = QStringLiteral(
                             "FROM BANKHORDER h\nJOIN BANKDORDER d ON h.code=d.hcode\nJOIN BUHPROV p ON p.doc_id=d.code AND p.table_id='border'\n"
                             "LEFT JOIN BANKACC Bac ON Bac.Id=h.AccCode\n"
                             "LEFT OUTER JOIN AllRef f ON F.Codespr=d.korrtype AND F.Code=d.korrcode\n") +
                         year;
    const QStringList entries = BordProvSelectSql(QStringLiteral("Bac.Account"), QStringLiteral("NULL"), from, QStringLiteral("ORDER BY h.datereg,d.numdoc"));
    QList<int> days;
    for (int i = 1; i <= 365; ++i) days << i;
    const QStringList recalc = RecalcStatementChainSql(days);
    std::vector<double> prv, built, bord, chain;
    for (int r = 0; r < kRuns; ++r) {
      QElapsedTimer b;
      b.start();
      for (const QString& s : prep) c.Exec(s);
      built.push_back(b.nsecsElapsed() / 1e6);
      prv.push_back(FirstScreen(c, prep, select));
      c.Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_Bank"));
      bord.push_back(FirstScreen(c, {}, entries));
      QElapsedTimer t;
      t.start();
      c.Exec(recalc.join(QLatin1Char('\n')));
      chain.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("statements of the office's year: 365 days, a statement line and an entry for each payment order (median of %d)\n", kRuns);
    std::printf("  \"Проводки по расч.счету\" first screen over the year %.1f ms\n", Median(prv));
    std::printf("    of which the three-level build of tmp_Bank %.1f ms\n", Median(built));
    std::printf("  entries of statements first screen over the year %.1f ms\n", Median(bord));
    std::printf("  balance chain of 365 days recalculated %.1f ms\n", Median(chain));
    std::printf("  closing balance of the last day %s\n", c.Scalar(QStringLiteral("SELECT SumEnd FROM BANKHORDER WHERE Code=365")).toUtf8().constData());
  });
}
