// setl's penalty accrual over 100,000 guard bills of 5,000 legal-entity payers (20,000
// contracts) with 500,000 payment allocations: the accrual run (drops, penalty bills, the
// stretches, the sums) against one statement that writes the same penalty lines with window
// functions. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PenaltyAccrual.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

namespace {

// Seeds bills and payment allocations, then has Judge compare RunPenaltyAccrual with a single
// INSERT that cuts each bill's March 2026 into stretches between payment days. Both sides write to
// listfine, and the accrual also adds bills at the place 'fine', so a reset step empties both
// after printing the totals. The period stands twice, as dates passed to the accrual and as
// literals in the bare SQL, and the two must change together.
constexpr int kBills = 100000;
constexpr int kPaysPerBill = 5;
// A loop of set-based rounds, one penalty bill per contract and the sums, against one
// statement that only writes the lines.
constexpr double kAccrualGoal = 3.0;

// Every stretch of every bill, as the accrual reckons it, written as penalty lines.
const QString kBare = QStringLiteral(
    "INSERT INTO listfine (keybill, datefine, numday, sumbase, sumcalc)"
    " WITH b AS (SELECT keybill, COALESCE(sumprc,0)-COALESCE(sumstr,0) AS debt, fine::numeric AS rate,"
    "   GREATEST(datefine, TIMESTAMP '2026-03-01') AS start FROM bill"
    "   WHERE sprpay = 1 AND COALESCE(flgfine,1) = 1 AND place <> 'fine' AND fine > 0 AND datefine <= '2026-03-31'),"
    " pre AS (SELECT b.*, debt - COALESCE((SELECT SUM(l.sumpay) FROM listpay l WHERE l.keybill = b.keybill"
    "   AND l.datepay <= b.start), 0) AS base0 FROM b),"
    " days AS (SELECT l.keybill, l.datepay AS d, SUM(l.sumpay) AS s FROM listpay l JOIN pre ON pre.keybill = l.keybill"
    "   WHERE l.datepay > pre.start AND l.datepay <= '2026-03-31' GROUP BY 1, 2),"
    " steps AS (SELECT pre.keybill, pre.rate, pre.start, pre.base0, d.d, d.s FROM pre JOIN days d USING (keybill)"
    "   UNION ALL SELECT keybill, rate, start, base0, NULL, NULL FROM pre),"
    " lines AS (SELECT keybill, rate, COALESCE(lag(d) OVER w, start) AS fromd,"
    "   COALESCE(d::date, DATE '2026-04-01') - COALESCE(lag(d) OVER w, start)::date AS numday,"
    "   base0 - COALESCE(SUM(s) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS base"
    "   FROM steps WINDOW w AS (PARTITION BY keybill ORDER BY d NULLS LAST))"
    " SELECT keybill, fromd, numday, base, round(base * numday * rate / 100, 2) FROM lines WHERE base > 0");

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    amb::pg::PgConnection c(cluster.ConnInfo());
    // Bill 1 owes 1001 and has payments of 50 on February 22 and 27 and March 4, 9 and 14. The
    // first two bring the base to 901 at March 1; the bare statement then writes 3 days on 901, 5
    // on 851, 5 on 801 and 18 on 751, 31 days in all. The keys are inserted explicitly, which does
    // not advance the sequence, so setval moves it past them for the penalty bills.
    c.Exec(QStringLiteral(
               "INSERT INTO bill (keybill, place, sprpay, codepay, keycnt, numdem, numreg, datedem, pmonth, pyear, sumprc, sumstr,"
               " sumpay, fine, datefine, flgfull, datereg)"
               " SELECT i, 'guard', 1, i % 5000 + 1, i % 20000 + 1, 'Д-' || (i % 20000 + 1), 'Р-' || i, '2025-01-10', 2, 2026,"
               " 1000 + i % 5000, 0, 50 * %2, 0.1, DATE '2026-02-01' + (i % 28), 0, '2026-02-01'"
               " FROM generate_series(1, %1) i;"
               "INSERT INTO listpay (keylsp, keybill, keypay, datepay, sumpay)"
               " SELECT i * %2 + j, i, 1, DATE '2026-02-15' + ((i * 7 + j * 5) % 60), 50"
               " FROM generate_series(1, %1) i, generate_series(0, %2 - 1) j;"
               "SELECT setval(pg_get_serial_sequence('bill','keybill'), %1 + 1);"
               "ANALYZE;")
               .arg(kBills)
               .arg(kPaysPerBill));
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    int run = 0;
    // The last day is inclusive: the bare statement closes its final stretch at April 1 so that
    // March 31 is counted.
    const TDateTime begin = TDateTime::EncodeDate(2026, 3, 1), end = TDateTime::EncodeDate(2026, 3, 31);
    amb::bench::Judge(
        QStringLiteral("setl: penalty accrual over %L1 bills with %L2 allocations").arg(kBills).arg(kBills * kPaysPerBill),
        kAccrualGoal,
        [&] {
          // Each run gets its own number text, Б1, Б2 and so on. A refused run throws, so that it
          // can't pass for a fast one.
          if (!RunPenaltyAccrual(0, 0, 3, 2026, begin, end, end, QStringLiteral("fine"), QStringLiteral("Б%1").arg(++run), 0))
            throw std::runtime_error("accrual failed");
        },
        [&] { c.Exec(kBare); }, 3,
        [&] {
          // The totals have to be read before the deletes below, which leave nothing to count.
          std::printf("  lines %s (%s), penalty bills %s\n", qPrintable(c.Scalar(QStringLiteral("SELECT count(*) FROM listfine"))),
                      qPrintable(c.Scalar(QStringLiteral("SELECT sum(sumcalc) FROM listfine"))),
                      qPrintable(c.Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE place = 'fine'"))));
          c.Exec(QStringLiteral("DELETE FROM listfine; DELETE FROM bill WHERE place = 'fine'"));
          // VACUUM can't run inside a transaction block, and PostgreSQL treats several statements
          // sent as one string as a single transaction, so it goes apart from the deletes.
          c.Exec(QStringLiteral("VACUUM ANALYZE bill, listfine"));
        });
    // Released here because the cluster goes away when the lambda ends.
    FreeCurrentDatabase();
  });
}
