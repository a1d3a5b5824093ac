// The limit execution report over a year of 1,000,000 entries: its statements as the report runs
// them (one grouped INSERT per entries step into the working table, the grouping pass and the two
// total rows) beside one hand-written query that sums the same figures in a single pass. Starts
// a throw-away cluster of its own.
#include "BenchCluster.h"
#include "BuhSection.h"
#include "LimReport.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

// Twelve account pairs of the report, spread over 200 codes and the year.
void Generate(amb::pg::PgConnection& c) {
  c.Exec(QStringLiteral(
      "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg)"
      " SELECT 'P1', (ARRAY['501.15','501.12','503.15','503.12','304.05','304.05','304.04','304.14','401.20','401.20','304.51','304.52'])[i % 12 + 1],"
      "  (ARRAY['501.13','501.13','503.13','503.13','304.04','304.14','304.05','304.05','304.51','304.52','401.20','401.20'])[i % 12 + 1],"
      "  '0750102000000000' || lpad((i % 200)::text, 4, '0'), (ARRAY['211','226','310'])[i % 3 + 1],"
      "  '0750102000000000' || lpad((i % 200)::text, 4, '0'), (ARRAY['211','226','310'])[i % 3 + 1],"
      "  (i % 1000) + 1, timestamp '2024-01-01' + (i % 366) * interval '1 day', 100, 100"
      " FROM generate_series(1, 1000000) i;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

struct TStep {
  const char* Column;
  bool Debit;
  const char* Deb;
  const char* Cre;
  const char* Excl;
  bool Month;
};

const TStep kSteps[] = {
    {"LBO_Year", true, "501.15", "501.13", "", false},     {"LBO_Month", true, "501.15", "501.13", "", true},
    {"LBO_Year", true, "501.12", "501.13", "", false},     {"LBO_Month", true, "501.12", "501.13", "", true},
    {"BA_Year", true, "503.15", "503.13", "", false},      {"BA_Month", true, "503.15", "503.13", "", true},
    {"BA_Year", true, "503.12", "503.13", "", false},      {"BA_Month", true, "503.12", "503.13", "", true},
    {"Polucheno", true, "304.05", "304.04", "", false},    {"Polucheno", true, "304.05", "304.14", "", false},
    {"Otozvano", false, "304.04", "304.05", "", false},    {"Otozvano", false, "304.14", "304.05", "", false},
    {"Rashod", false, "", "304.51", "", false},            {"RashodBA", false, "", "304.52", "", false},
    {"VosstanovLbo", true, "304.51", "", "304.04", false}, {"VosstanovBA", true, "304.52", "", "304.04", false},
};

QStringList ReportStatements() {
  const QString t = QStringLiteral("tmp_Tmp");
  const QStringList figures = QStringLiteral("LBO_Year LBO_Month Polucheno Otozvano Rashod RashodBA VosstanovLbo VosstanovBA OstLBO OstFin BA_Year BA_Month OstBA")
                                  .split(QLatin1Char(' '));
  QStringList cols{QStringLiteral("NN SMALLINT"), QStringLiteral("CBC VARCHAR(25)"), QStringLiteral("COSGU VARCHAR(3)")};
  for (const QString& f : figures) cols << f + QStringLiteral(" NUMERIC(19,4)");
  QStringList s{QStringLiteral("DROP TABLE IF EXISTS ") + t, QStringLiteral("CREATE TEMP TABLE ") + t + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1Char(')')};
  TLimStepContext ctx;
  ctx.Table = t;
  const TDateTime beg = TDateTime::EncodeDate(2024, 1, 1), end = TDateTime::EncodeDate(2024, 12, 31);
  for (const TStep& st : kSteps) {
    TEntryStep e;
    e.NN = 1;
    e.Side = st.Debit ? TEntrySide::Debit : TEntrySide::Credit;
    e.Column = QLatin1String(st.Column);
    e.Deb = QLatin1String(st.Deb);
    e.Cre = QLatin1String(st.Cre);
    e.ExclCre = QLatin1String(st.Excl);
    e.From = st.Month ? MonthStart(beg, end) : beg;
    e.To = end;
    s << EntrySumsSql(e, ctx);
  }
  const auto r = [](const char* C) { return QStringLiteral("COALESCE(SUM(%1),0)").arg(QLatin1String(C)); };
  QStringList exprs;
  for (const QString& f : figures) {
    if (f == QLatin1String("OstLBO")) exprs << r("LBO_Year") + QLatin1Char('-') + r("Rashod") + QLatin1Char('+') + r("VosstanovLbo");
    else if (f == QLatin1String("OstFin")) exprs << r("Polucheno") + QLatin1Char('-') + r("Otozvano") + QLatin1Char('-') + r("Rashod") + QLatin1Char('+') + r("VosstanovLbo");
    else if (f == QLatin1String("OstBA")) exprs << r("BA_Year") + QLatin1Char('-') + r("RashodBA") + QLatin1Char('+') + r("VosstanovBA");
    else if (f == QLatin1String("Rashod")) exprs << r("Rashod") + QLatin1Char('-') + r("VosstanovLbo");
    else if (f == QLatin1String("RashodBA")) exprs << r("RashodBA") + QLatin1Char('-') + r("VosstanovBA");
    else exprs << QStringLiteral("SUM(") + f + QLatin1Char(')');
  }
  const QString list = figures.join(QLatin1Char(','));
  s << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,CBC,COSGU,") + list + QStringLiteral(") SELECT 0,CBC,COSGU,") + exprs.join(QLatin1Char(',')) +
           QStringLiteral(" FROM ") + t + QStringLiteral(" GROUP BY CBC,COSGU")
    << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN<>0");
  QStringList sums;
  for (const QString& f : figures) sums << QStringLiteral("SUM(") + f + QLatin1Char(')');
  s << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 1,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + t
    << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 2,") + list + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE NN=1")
    << QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY NN,CBC,COSGU");
  return s;
}

// The same figures of the debit-classified steps in one pass (the hand-written reference).
const char* kHandWritten =
    "SELECT COALESCE(DebCBC,''), COALESCE(DebCOSGU,''),"
    " SUM(SumPrv) FILTER (WHERE Deb IN ('501.15','501.12') AND Cre='501.13'),"
    " SUM(SumPrv) FILTER (WHERE Deb IN ('501.15','501.12') AND Cre='501.13' AND DateReg>='2024-12-01'),"
    " SUM(SumPrv) FILTER (WHERE Deb IN ('503.15','503.12') AND Cre='503.13'),"
    " SUM(SumPrv) FILTER (WHERE Deb='304.05' AND Cre IN ('304.04','304.14')),"
    " SUM(SumPrv) FILTER (WHERE Deb IN ('304.51','304.52') AND Cre<>'304.04')"
    " FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2024-01-01' AND '2024-12-31'"
    " GROUP BY 1, 2 ORDER BY 1, 2";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    amb::pg::PgConnection c(cluster.ConnInfo());
    Generate(c);
    SetCurrentPlanId(QStringLiteral("P1"));
    const QStringList report = ReportStatements();
    std::vector<double> rep, hand;
    for (int r = 0; r < kRuns; ++r) {
      QElapsedTimer t;
      t.start();
      for (const QString& s : report) c.Exec(s);
      rep.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      c.Exec(QString::fromLatin1(kHandWritten));
      hand.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("limit execution report over 1,000,000 entries of a year, 600 code pairs (median of %d)\n", kRuns);
    std::printf("  report's statements %.1f ms, one hand-written query %.1f ms\n", Median(rep), Median(hand));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
