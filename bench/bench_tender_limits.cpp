// tender's limit reports over the office's year of entries: the limit distribution against the
// procurement documents and the analysis by limits, each its list's one statement beside one
// hand-written statement that gives the same rows.
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "GridRepZakAnLim.h"
#include "GridRepZakLimDistr.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>
#include <stdexcept>

namespace {

// Checks two limit reports against hand-written SQL and then times each pair. main() first
// completes the office data with types, dates, exclusions and indicators, then builds each
// report's statement from its parameters. The rows or their totals must agree before Judge() is
// called; a mismatch throws, so no time is given for statements that answer differently.
// Received() and NotExcluded() are shared by both bare statements, which keeps the received limits
// and the excluded code pairs the same in the two.
const char* const kYearFrom = "'2025-01-01'";
// The end is exclusive, so a time of day on 31 December still falls in the year.
const char* const kYearTo = "'2026-01-01'";

// The received limits of the office: its budget entries on 501.15 against 501.13.
QString Received() {
  // An account matches either exactly or with a dot after it, so 501.15.1 counts and 501.150 does
  // not. Missing codes become empty strings, which puts them in one group and lets them be
  // compared by equality later. The percent sign in the LIKE patterns survives arg(), because no
  // digit follows it.
  return QStringLiteral("SELECT COALESCE(DebCBC,'') cbc, COALESCE(DebCOSGU,'') cosgu, SUM(SumPrv) s FROM BUHPROV Prv WHERE Prv.Plan_Id='P1'"
                        " AND (Prv.Deb='501.15' OR Prv.Deb LIKE '501.15.%') AND (Prv.Cre='501.13' OR Prv.Cre LIKE '501.13.%')"
                        " AND Prv.DateReg>=%1 AND Prv.DateReg<%2 GROUP BY 1, 2")
      .arg(QLatin1String(kYearFrom), QLatin1String(kYearTo));
}

// The alias must expose columns named cbc and cosgu. A row is dropped only when both codes match
// the same exclusion; a NULL code matches nothing, so NOT EXISTS keeps that row.
QString NotExcluded(const char* Alias) {
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM ZakCbcNoZak n WHERE n.Cbc=%1.cbc AND n.COSGU=%1.cosgu)").arg(QLatin1String(Alias));
}

// A document with lines is counted by its lines and one without by its header cost, never by both.
// Received and spent sums are stacked with UNION ALL, so a code pair present on one side only
// still gets a row: 100 received against lines of 30 and 50 gives al 80 and dif 20, while 40 spent
// with nothing received gives a NULL rep and dif -40. The sort is part of the result, since main()
// compares by position: each pair's total (isrec 0) precedes its OKPD rows, and the grand total
// (isall 1) comes last.
QString DistrBare() {
  const QString doc = QStringLiteral("Hdr.DateBeg>=%1 AND Hdr.DateBeg<%2").arg(QLatin1String(kYearFrom), QLatin1String(kYearTo));
  // NULL and the empty string both fall back to the header's code, each code on its own, so a line
  // may take its OKPD from itself and its CBC from the header.
  const auto own = [](const char* F) { return QStringLiteral("CASE WHEN COALESCE(Lst.%1,'')='' THEN Hdr.%1 ELSE Lst.%1 END").arg(QLatin1String(F)); };
  return QStringLiteral("WITH rec AS (") + Received() + QStringLiteral("),"
         " lines AS (SELECT Hdr.Id, ") + own("CBC") + QStringLiteral(" cbc, ") + own("COSGU") + QStringLiteral(" cosgu, ") + own("OKPD") +
         QStringLiteral(" okpd, SUM(Lst.SumAll) s FROM ZakHdr Hdr JOIN ZakLst Lst ON Hdr.Id=Lst.HdrCode AND Lst.HdrKind=1 WHERE ") + doc +
         QStringLiteral(" GROUP BY 1, 2, 3, 4),"
                        " spend AS (SELECT Hdr.CBC cbc, Hdr.COSGU cosgu, Hdr.OKPD okpd, Hdr.Cost s FROM ZakHdr Hdr WHERE ") + doc +
         QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM lines l WHERE l.Id=Hdr.Id) UNION ALL SELECT cbc, cosgu, okpd, s FROM lines),"
                        " kept AS (SELECT * FROM spend k WHERE ") + NotExcluded("k") +
         QStringLiteral("), codes AS (SELECT cbc, cosgu, SUM(r) rep, SUM(a) al, SUM(COALESCE(r,0)-COALESCE(a,0)) dif FROM"
                        " (SELECT cbc, cosgu, s r, NULL::numeric a FROM rec r WHERE ") + NotExcluded("r") +
         QStringLiteral(" UNION ALL SELECT cbc, cosgu, NULL, SUM(s) FROM kept GROUP BY 1, 2) x GROUP BY 1, 2)"
                        " SELECT isall, isrec, cbc, cosgu, okpd, al, rep, dif FROM ("
                        "SELECT NULL::int isall, 0 isrec, cbc, cosgu, NULL okpd, al, rep, dif FROM codes"
                        " UNION ALL SELECT NULL, 1, cbc, cosgu, okpd, SUM(s), NULL, NULL FROM kept GROUP BY cbc, cosgu, okpd"
                        " UNION ALL SELECT 1, NULL, NULL, NULL, NULL, SUM(al), SUM(rep), SUM(dif) FROM codes) y"
                        " ORDER BY isall NULLS FIRST, cbc COLLATE \"default\" NULLS FIRST, cosgu COLLATE \"default\" NULLS FIRST,"
                        " isrec NULLS FIRST, okpd NULLS FIRST");
}

// A document enters z once for each 2025 indicator that lists its type. With FromSum 1 the
// percentage is taken from the annual limits less single-source and defence orders: with 1000
// received, 200 of such orders and 400 spent it is 400 of 800, or 50; with FromSum 0 it is 40.
// NULLIF turns a zero base into a NULL percentage. The last two branches exclude each other, so
// each indicator gives one row whether or not limits were received.
QString AnalysisBare() {
  return QStringLiteral("WITH rec AS (") + Received() + QStringLiteral("), annual AS (SELECT COALESCE(SUM(s),0) v FROM rec r WHERE ") +
         NotExcluded("r") +
         QStringLiteral("), z AS (SELECT Cfg.Id, COALESCE(Zak.CBC,'') cbc, COALESCE(Zak.COSGU,'') cosgu, Zak.Cost s,"
                        " COALESCE(Typ.SingleSrc,0) ss, COALESCE(Zak.ForGuard,0) fg FROM ZakHdr Zak"
                        " JOIN ZakAnLimCfgLst CfgLst ON CfgLst.TypCode=Zak.TypeCode JOIN ZakAnLimCfg Cfg ON CfgLst.HdrCode=Cfg.Id AND Cfg.y=2025"
                        " LEFT OUTER JOIN ZakType Typ ON Typ.Id=Zak.TypeCode WHERE Zak.DateBeg>=%1 AND Zak.DateBeg<%2),"
                        " zk AS (SELECT * FROM z WHERE ")
             .arg(QLatin1String(kYearFrom), QLatin1String(kYearTo)) +
         NotExcluded("z") +
         QStringLiteral("), excl AS (SELECT COALESCE(SUM(s),0) v FROM zk WHERE ss<>0 OR fg<>0),"
                        " ind AS (SELECT c.Id, (SELECT SUM(s) FROM zk WHERE zk.Id=c.Id) f, c.FromSum FROM ZakAnLimCfg c WHERE c.y=2025)"
                        " SELECT (SELECT v FROM annual) FactSum, NULL::numeric FactPrc UNION ALL"
                        " SELECT f, ROUND(f*100.0/NULLIF(CASE WHEN FromSum=1 THEN (SELECT v FROM annual)-(SELECT v FROM excl) ELSE (SELECT v FROM annual) END, 0), 4)"
                        " FROM ind WHERE (SELECT v FROM annual)<>0 UNION ALL SELECT f, NULL FROM ind WHERE (SELECT v FROM annual)=0");
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunStatementBenchmark(argc, argv, amb::bench::TBenchData::Office, [&](amb::pg::PgConnection& c) {
    // Set before the report statements are built, because the parameters filled below name no
    // plan, while Received() is fixed to P1.
    SetCurrentPlanId(QStringLiteral("P1"));
    // The office's procurements as the year's documents: types, starts, OKPD codes, a defence
    // order in twenty; three indicators over four types and one pair that is not a procurement.
    c.Exec(QStringLiteral(
        "INSERT INTO ZakType (Id, name, del, SingleSrc) VALUES (1, 'Конкурс', 0, 0), (2, 'Котировки', 0, 0), (3, 'Аукцион', 0, 0),"
        " (4, 'Единственный поставщик', 0, 1) ON CONFLICT DO NOTHING;"
        "UPDATE ZakHdr SET TypeCode = Id % 4 + 1, DateBeg = DateReg, OKPD = '26.20.1' || (Id % 7), ForGuard = CASE WHEN Id % 20 = 0 THEN 1 ELSE 0 END;"
        "UPDATE ZakLst SET OKPD = CASE WHEN Id % 3 = 0 THEN '62.01.1' || (Id % 5) ELSE '' END;"
        "INSERT INTO ZakCbcNoZak (Id, Cbc, COSGU) SELECT 900000 + i, '07501' || lpad(i::text, 2, '0') || lpad((i + 1)::text, 10, '0') || '244', '211'"
        " FROM generate_series(0, 3) i ON CONFLICT DO NOTHING;"
        "INSERT INTO ZakAnLimCfg (Id, y, Name, MinPrc, MaxPrc, FromSum) VALUES (900001, 2025, 'Конкурентные', 30, 0, 1),"
        " (900002, 2025, 'Единственный поставщик', 0, 10, 0), (900003, 2025, 'Аукционы', 20, 0, 0) ON CONFLICT DO NOTHING;"
        "INSERT INTO ZakAnLimCfgLst (Id, HdrCode, TypCode) VALUES (900001, 900001, 1), (900002, 900001, 2), (900003, 900002, 4),"
        " (900004, 900003, 3) ON CONFLICT DO NOTHING;"
        "ANALYZE ZakHdr; ANALYZE ZakLst;"));

    TZakLimDistrParams d;
    d.Year = 2025;
    // Both accounts must be those written into Received(), or the two sides would sum different
    // entries.
    d.Acc501_05 = QStringLiteral("501.15");
    d.Acc_501_12 = QStringLiteral("501.13");
    // The parts are joined with a space so that words at their edges do not run together. The same
    // text serves the check and the timing.
    const QString distrList = RepZakLimDistrSql(d).join(QLatin1Char(' '));
    // The list's shown columns, row by row in its order, against the bare statement's.
    auto a = c.Rows(distrList);
    // DistrBare() returns eight columns, so the extra last one has to go before the rows are
    // compared.
    for (QStringList& row : a) row.removeLast();  // the hidden remainder
    const auto b = c.Rows(DistrBare());
    // Values are compared as text and in order, so a different sort or number of decimals counts
    // as a mismatch too.
    if (a != b) {
      // Ends at the first differing row, counted from 0. If one result is merely longer, it ends
      // at the shorter one's size: 5 rows against the same first 4 give 4, and the missing row is
      // printed as empty.
      int i = 0;
      while (i < int(std::min(a.size(), b.size())) && a[i] == b[i]) ++i;
      // The two row texts go in through one arg() call, so a percent sign with a digit inside the
      // first is not taken for a placeholder.
      throw std::runtime_error(QStringLiteral("the bare statement does not return the distribution's rows: %1 rows against %2, row %3: %4 against %5")
                                   .arg(a.size())
                                   .arg(b.size())
                                   .arg(i)
                                   .arg(i < int(a.size()) ? a[i].join(QLatin1Char(' ')) : QString(), i < int(b.size()) ? b[i].join(QLatin1Char(' ')) : QString())
                                   .toStdString());
    }
    std::printf("limit distribution of 2025: %d rows\n", int(a.size()));
    amb::bench::Judge(QStringLiteral("tender: limit distribution against the procurement documents"), amb::bench::kReportGoal,
                      [&] { c.Rows(distrList); },
                      [&] { c.Rows(DistrBare()); });

    TZakAnLimParams p;
    p.Year = 2025;
    p.Acc501_05 = d.Acc501_05;
    p.Acc_501_12 = d.Acc_501_12;
    // The same join as in AnalysisBare(); being an outer join, it keeps a document whose type has
    // no row in ZakType.
    p.TypJoin = QStringLiteral("LEFT OUTER JOIN ZakType Typ ON Typ.Id=Zak.TypeCode");
    const QString analysisList = RepZakAnLimSql(p).join(QLatin1Char(' '));
    // AnalysisBare() has no ORDER BY, so the count and the two column totals are compared, which
    // do not depend on row order. Both statements must name their columns FactSum and FactPrc.
    const QString check2 = QStringLiteral("SELECT count(*), SUM(FactSum), SUM(FactPrc) FROM (%1) x");
    const auto e = c.Rows(check2.arg(analysisList)), f = c.Rows(check2.arg(AnalysisBare()));
    // An aggregate without GROUP BY returns exactly one row even over an empty result, so e[0] and
    // f[0] exist.
    if (e != f) throw std::runtime_error(("the bare statement does not return the analysis's rows: " + e[0].join(QLatin1Char(' ')) + " against " +
                                          f[0].join(QLatin1Char(' '))).toStdString());
    std::printf("analysis by limits of 2025: %s rows\n", qPrintable(e[0][0]));
    amb::bench::Judge(QStringLiteral("tender: analysis by limits"), amb::bench::kReportGoal, [&] { c.Rows(analysisList); },
                      [&] { c.Rows(AnalysisBare()); });
  });
}
