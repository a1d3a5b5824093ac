// The limit execution report over the office's year of entries: its statements as the report
// runs them (one grouped INSERT per entries step into the working table, the grouping pass and
// the two total rows) beside one hand-written statement that gives the same rows.
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "LimReport.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

// One step of the report, giving one figure from one pair of accounts. Column names the
// working-table column that receives the sum, Debit picks the side of the entry, Excl becomes the
// step's ExclCre, and Month starts the period at the last month instead of 1 January.
struct TStep {
  const char* Column;
  bool Debit;
  const char* Deb;
  const char* Cre;
  const char* Excl;
  bool Month;
};

// A column may appear in more than one step: LBO_Year is fed by 501.15 and again by 501.12, and
// the grouping pass adds the two up. BareSql states the same conditions by hand, so a change here
// needs its counterpart there, or main stops at the comparison.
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

// Builds the statements in the order they must run. Nothing is executed here; main sends the list
// as it stands, once for the comparison and again for timing.
QStringList ReportStatements() {
  const QString t = QStringLiteral("tmp_Tmp");
  // This order drives the table's columns, the INSERT lists and the expressions below, which keeps
  // values and columns aligned by position.
  const QStringList figures = QStringLiteral("LBO_Year LBO_Month Polucheno Otozvano Rashod RashodBA VosstanovLbo VosstanovBA OstLBO OstFin BA_Year BA_Month OstBA")
                                  .split(QLatin1Char(' '));
  QStringList cols{QStringLiteral("NN SMALLINT"), QStringLiteral("CBC VARCHAR(25)"), QStringLiteral("COSGU VARCHAR(3)")};
  for (const QString& f : figures) cols << f + QStringLiteral(" NUMERIC(19,4)");
  // The working table stays behind after a run, because main reads it for its check. The leading
  // DROP lets the same list run again on one connection without adding to old rows.
  QStringList s{QStringLiteral("DROP TABLE IF EXISTS ") + t, QStringLiteral("CREATE TEMP TABLE ") + t + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1Char(')')};
  TLimStepContext ctx;
  ctx.Table = t;
  // BareSql repeats this period as date literals, so both must change together.
  const TDateTime beg = TDateTime::EncodeDate(2025, 1, 1), end = TDateTime::EncodeDate(2025, 12, 31);
  for (const TStep& st : kSteps) {
    TEntryStep e;
    // Step rows carry NN 1, which separates them from the grouped rows, written with NN 0, until
    // the DELETE removes them.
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
  // A code pair without entries for a figure has a NULL sum, and NULL in a sum or difference would
  // blank the whole result; zero keeps the other terms.
  const auto r = [](const char* C) { return QStringLiteral("COALESCE(SUM(%1),0)").arg(QLatin1String(C)); };
  QStringList exprs;
  for (const QString& f : figures) {
    // The derived figures are computed from the raw step sums, not from the netted Rashod. With
    // LBO_Year 1000, Rashod 300 and VosstanovLbo 50, OstLBO is 1000-300+50 = 750, while the stored
    // Rashod becomes 300-50 = 250.
    if (f == QLatin1String("OstLBO")) exprs << r("LBO_Year") + QLatin1Char('-') + r("Rashod") + QLatin1Char('+') + r("VosstanovLbo");
    else if (f == QLatin1String("OstFin")) exprs << r("Polucheno") + QLatin1Char('-') + r("Otozvano") + QLatin1Char('-') + r("Rashod") + QLatin1Char('+') + r("VosstanovLbo");
    else if (f == QLatin1String("OstBA")) exprs << r("BA_Year") + QLatin1Char('-') + r("RashodBA") + QLatin1Char('+') + r("VosstanovBA");
    else if (f == QLatin1String("Rashod")) exprs << r("Rashod") + QLatin1Char('-') + r("VosstanovLbo");
    else if (f == QLatin1String("RashodBA")) exprs << r("RashodBA") + QLatin1Char('-') + r("VosstanovBA");
    else exprs << QStringLiteral("SUM(") + f + QLatin1Char(')');
  }
  const QString list = figures.join(QLatin1Char(','));
  // The INSERT reads the table it writes to, but sees only the rows present when it started. The
  // DELETE has to follow it and precede the totals, otherwise step rows would be summed along with
  // their own groups.
  s << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,CBC,COSGU,") + list + QStringLiteral(") SELECT 0,CBC,COSGU,") + exprs.join(QLatin1Char(',')) +
           QStringLiteral(" FROM ") + t + QStringLiteral(" GROUP BY CBC,COSGU")
    << QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN<>0");
  QStringList sums;
  for (const QString& f : figures) sums << QStringLiteral("SUM(") + f + QLatin1Char(')');
  // Row 1 totals the grouped rows and row 2 copies it. WHERE NN=1 finds just that total because
  // the step rows, which had the same number, are already gone. Both rows leave CBC and COSGU
  // NULL.
  s << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 1,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + t
    << QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 2,") + list + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE NN=1")
    << QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY NN,CBC,COSGU");
  return s;
}

// An account or one of its sub-accounts, as the report's steps test it.
QString AccIs(const char* Field, const char* Acc) {
  // The dot before the wildcard keeps neighbouring accounts out: 304.04 matches 304.04 and
  // 304.04.1, but not 304.041.
  return QStringLiteral("(%1='%2' OR %1 LIKE '%2.%')").arg(QLatin1String(Field), QLatin1String(Acc));
}

// The report's rows by hand: each side's entries read once with every figure of that side
// filtered out of it, the rows of a code pair grouped, the two total rows by GROUPING SETS.
QString BareSql() {
  // The plan is a literal here and must equal the one main passes to SetCurrentPlanId.
  const QString year = QStringLiteral(" Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-12-31'");
  // The outer brackets matter, since AND binds tighter than OR: without them the 501.13 test would
  // apply to 501.12 alone.
  const QString lbo = QStringLiteral("(") + AccIs("Deb", "501.15") + QStringLiteral(" OR ") + AccIs("Deb", "501.12") + QStringLiteral(") AND ") + AccIs("Cre", "501.13");
  const QString ba = QStringLiteral("(") + AccIs("Deb", "503.15") + QStringLiteral(" OR ") + AccIs("Deb", "503.12") + QStringLiteral(") AND ") + AccIs("Cre", "503.13");
  // Appended to a year condition to narrow it to December, it matches the Month steps.
  const QString dec = QStringLiteral(" AND DateReg>='2025-12-01'");
  // UNION ALL pairs columns by position and takes their names from this half, so the figure order
  // here must match the one in credit. NULL fills the figures that come from the credit side.
  const QString debit =
      QStringLiteral("SELECT COALESCE(DebCBC,'') CBC, COALESCE(DebCOSGU,'') COSGU,"
                     " SUM(SumPrv) FILTER (WHERE %1) LBO_Year, SUM(SumPrv) FILTER (WHERE %1%3) LBO_Month,"
                     " SUM(SumPrv) FILTER (WHERE %2) BA_Year, SUM(SumPrv) FILTER (WHERE %2%3) BA_Month,")
          .arg(lbo, ba, dec) +
      QStringLiteral(" SUM(SumPrv) FILTER (WHERE %1 AND (%2 OR %3)) Polucheno, NULL::numeric Otozvano, NULL::numeric Rashod, NULL::numeric RashodBA,")
          .arg(AccIs("Deb", "304.05"), AccIs("Cre", "304.04"), AccIs("Cre", "304.14")) +
      QStringLiteral(" SUM(SumPrv) FILTER (WHERE %1 AND NOT %3) VosstanovLbo, SUM(SumPrv) FILTER (WHERE %2 AND NOT %3) VosstanovBA")
          .arg(AccIs("Deb", "304.51"), AccIs("Deb", "304.52"), AccIs("Cre", "304.04")) +
      QStringLiteral(" FROM BUHPROV WHERE") + year + QStringLiteral(" AND (") +
      QStringList{AccIs("Deb", "501.15"), AccIs("Deb", "501.12"), AccIs("Deb", "503.15"), AccIs("Deb", "503.12"), AccIs("Deb", "304.05"),
                  AccIs("Deb", "304.51"), AccIs("Deb", "304.52")}
          .join(QStringLiteral(" OR ")) +
      QStringLiteral(") GROUP BY 1, 2");
  // The five NULLs after the codes stand for LBO_Year to Polucheno, the last two for VosstanovLbo
  // and VosstanovBA.
  const QString credit =
      QStringLiteral("SELECT COALESCE(CreCBC,''), COALESCE(CreCOSGU,''), NULL, NULL, NULL, NULL, NULL,"
                     " SUM(SumPrv) FILTER (WHERE (%1 OR %2) AND %3), SUM(SumPrv) FILTER (WHERE %4), SUM(SumPrv) FILTER (WHERE %5), NULL, NULL")
          .arg(AccIs("Deb", "304.04"), AccIs("Deb", "304.14"), AccIs("Cre", "304.05"), AccIs("Cre", "304.51"), AccIs("Cre", "304.52")) +
      QStringLiteral(" FROM BUHPROV WHERE") + year + QStringLiteral(" AND (%1 OR %2 OR %3) GROUP BY 1, 2")
          .arg(AccIs("Cre", "304.05"), AccIs("Cre", "304.51"), AccIs("Cre", "304.52"));
  const auto r = [](const char* C) { return QStringLiteral("COALESCE(SUM(%1),0)").arg(QLatin1String(C)); };
  // A code pair can come from both halves, for example spending from credit and its restoring from
  // debit, so they are grouped once more before the differences are taken. Polucheno 900, Otozvano
  // 100, Rashod 300 and VosstanovLbo 50 give OstFin 550.
  const QString rows =
      QStringLiteral("SELECT CBC, COSGU, SUM(LBO_Year) LBO_Year, SUM(LBO_Month) LBO_Month, SUM(Polucheno) Polucheno, SUM(Otozvano) Otozvano,") +
      r("Rashod") + QLatin1Char('-') + r("VosstanovLbo") + QStringLiteral(" Rashod,") + r("RashodBA") + QLatin1Char('-') + r("VosstanovBA") +
      QStringLiteral(" RashodBA, SUM(VosstanovLbo) VosstanovLbo, SUM(VosstanovBA) VosstanovBA,") + r("LBO_Year") + QLatin1Char('-') + r("Rashod") +
      QLatin1Char('+') + r("VosstanovLbo") + QStringLiteral(" OstLBO,") + r("Polucheno") + QLatin1Char('-') + r("Otozvano") + QLatin1Char('-') +
      r("Rashod") + QLatin1Char('+') + r("VosstanovLbo") + QStringLiteral(" OstFin, SUM(BA_Year) BA_Year, SUM(BA_Month) BA_Month,") + r("BA_Year") +
      QLatin1Char('-') + r("RashodBA") + QLatin1Char('+') + r("VosstanovBA") + QStringLiteral(" OstBA FROM (") + debit + QStringLiteral(" UNION ALL ") +
      credit + QStringLiteral(") e GROUP BY CBC, COSGU");
  const QString figures = QStringLiteral("LBO_Year,LBO_Month,Polucheno,Otozvano,Rashod,RashodBA,VosstanovLbo,VosstanovBA,OstLBO,OstFin,BA_Year,BA_Month,OstBA");
  QStringList sums;
  for (const QString& f : figures.split(QLatin1Char(','))) sums << QStringLiteral("SUM(") + f + QLatin1Char(')');
  // The cross join repeats each grouped row for n = 1 and 2, and GROUP BY n turns the copies into
  // two equal total rows. The sort matches the report's final SELECT.
  return QStringLiteral("WITH g AS (") + rows + QStringLiteral(") SELECT 0 NN, CBC, COSGU, ") + figures + QStringLiteral(" FROM g UNION ALL SELECT n, NULL, NULL, ") +
         sums.join(QLatin1Char(',')) + QStringLiteral(" FROM g, generate_series(1, 2) n GROUP BY n ORDER BY 1, 2, 3");
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunStatementBenchmark(argc, argv, amb::bench::TBenchData::Office, [&](amb::pg::PgConnection& c) {
    SetCurrentPlanId(QStringLiteral("P1"));
    const QStringList report = ReportStatements();
    const QString bare = BareSql();
    // The same rows, or the comparison means nothing.
    const QString check = QStringLiteral(
        "SELECT count(*), SUM(LBO_Year), SUM(LBO_Month), SUM(Polucheno), SUM(Otozvano), SUM(Rashod), SUM(RashodBA), SUM(VosstanovLbo),"
        " SUM(VosstanovBA), SUM(OstLBO), SUM(OstFin), SUM(BA_Year), SUM(BA_Month), SUM(OstBA) FROM %1");
    for (const QString& s : report) c.Exec(s);
    // The working table is temporary and visible only to its own session, so the check must use
    // the connection that ran the report.
    const auto a = c.Rows(check.arg(QStringLiteral("tmp_Tmp"))), b = c.Rows(check.arg(QStringLiteral("(") + bare + QStringLiteral(") x")));
    // An aggregate without GROUP BY returns exactly one row, so a[0] and b[0] exist. Throwing here
    // prevents timing two statements that disagree.
    if (a != b) throw std::runtime_error(("the bare statement does not return the report's rows: " + a[0].join(QLatin1Char(' ')) + " against " + b[0].join(QLatin1Char(' '))).toStdString());
    std::printf("limit execution report of 2025: %s rows\n", qPrintable(a[0][0]));
    amb::bench::Judge(QStringLiteral("paydoc: limit execution report of a year"), amb::bench::kReportGoal,
                      [&] {
                        // The report's side covers the whole list, including creating the table
                        // and the final SELECT.
                        for (const QString& s : report) c.Exec(s);
                      },
                      [&] { c.Rows(bare); });
  });
}
