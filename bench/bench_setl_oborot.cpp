// The turnover sheet of one place over 50 000 correspondents and two million documents (a
// million bills of a year, a quarter of them with a tax line, and a million payments), with a
// pair of month columns for each of the twelve months: the whole build against the bare
// statement that gives the same figures in one pass.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "Oborot.h"
#include "ProgramBench.h"
#include "QueryUtils.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

// Fills an empty cluster with generated bills, tax lines and payments, then times BuildOborot
// against one hand-written SELECT over the same tables. The place, payer reference and period
// given to the program have to agree with the literals in the seeding SQL and the bare statement,
// as nothing else ties the two sides together. An untimed build comes first and its totals are
// printed; three rounds of both sides follow, and only the median of the program's build is
// judged.
int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    // A scale other than Full divides both counts by ten, to 5 000 correspondents and 100 000
    // bills; the time limit at the end shrinks with them.
    const int div = amb::bench::OfficeScaleFromEnvironment() == amb::bench::TOfficeScale::Full ? 1 : 10;
    const int cors = 50000 / div, docs = 1000000 / div;
    {
      amb::pg::PgConnection admin(cluster.ConnInfo());
      admin.Exec(QStringLiteral("INSERT INTO Firm (code, shifr, name, phone, address) SELECT i, 'F' || i, 'Фирма ' || i, '22-' || i, 'ул. ' || i"
                                " FROM generate_series(1, %1) i")
                     .arg(cors));
      // Row i = 13 falls in month 2 of 2025, because (13 % 24) / 12 is 1. Every fiftieth bill has
      // a NULL FlgDir, which the bare statement counts as 0. The bigint cast matters at full
      // scale, where i * 7919 passes the 32-bit limit.
      admin.Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, PMonth, PYear)"
                                " SELECT i, CASE WHEN i % 50 = 0 THEN NULL ELSE 0 END, 'guard', i::text,"
                                " timestamp '2024-01-01' + ((i::bigint * 7919) % 730) * interval '1 day', 1, i % %2 + 1, 100 + i % 997,"
                                " (i % 12) + 1, 2024 + (i % 24) / 12 FROM generate_series(1, %1) i")
                     .arg(docs)
                     .arg(cors));
      admin.Exec(QStringLiteral("INSERT INTO listtax (keylst, keybill, sumall) SELECT i, i * 4, 20 FROM generate_series(1, %1) i").arg(docs / 4));
      // Every fortieth payment has a NULL FlgDir, and the bare statement's p.FlgDir=0 leaves those
      // out. Dates move by whole days and stay at midnight, so an upper bound of '2025-12-31'
      // covers that day too.
      admin.Exec(QStringLiteral("INSERT INTO pay (keypay, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumStr)"
                                " SELECT i, CASE WHEN i % 40 = 0 THEN NULL ELSE 0 END, 'guard', i::text,"
                                " timestamp '2024-01-01' + ((i::bigint * 104729) % 730) * interval '1 day', 1, i % %2 + 1, 90 + i % 991, 0"
                                " FROM generate_series(1, %1) i")
                     .arg(docs)
                     .arg(cors));
      admin.Exec(QStringLiteral("ANALYZE bill; ANALYZE pay; ANALYZE listtax; ANALYZE Firm"));
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;
    PlaceList().Clear();
    auto* place = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
    place->SetPayerRef(1);

    TOborotFilter f;
    f.MinYear = f.MaxYear = 2025;
    f.MinMonth = 1;
    f.MaxMonth = 12;
    f.Place = QStringLiteral("guard");
    f.PaySpr = -1;
    f.ByMonth = 1;
    f.KM = 12;
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    q.SetParamCheck(false);
    const auto build = [&] { BuildOborot(&q, f, QStringLiteral("tmp_oborot_bench"), false, nullptr); };
    // The same figures straight from the documents: opening, period and each month in one pass
    // of each table.
    QString billMonths, payMonths, pairs;
    // Months are numbered year * 12 + month: January 2025 is 24301, and i = 11 gives December,
    // 24312.
    for (int i = 0; i < 12; ++i) {
      billMonths += QStringLiteral(", SUM(s) FILTER (WHERE m=%1) b%2").arg(24301 + i).arg(i);
      payMonths += QStringLiteral(", SUM(s) FILTER (WHERE m=%1) p%2").arg(24301 + i).arg(i);
      pairs += QStringLiteral(", b.b%1, p.p%1").arg(i);
    }
    // Bills belong to a month by PMonth and PYear, payments by DateReg. The opening balance is
    // what was paid before 2025 less what was charged; PMonth>0 AND PYear>0 keeps out a bill with
    // zeros there, which would otherwise count as month 0. The FULL JOIN keeps correspondents that
    // have only bills or only payments.
    const QString bare =
        QStringLiteral("SELECT COALESCE(b.Code,p.Code), COALESCE(p.beg,0)-COALESCE(b.beg,0), b.ob, p.ob") + pairs +
        QStringLiteral(" FROM (SELECT Code, SUM(s) FILTER (WHERE m<24301 AND PMonth>0 AND PYear>0) beg, SUM(s) FILTER (WHERE m BETWEEN 24301 AND 24312) ob,"
                       " SUM(t) FILTER (WHERE m BETWEEN 24301 AND 24312) tax") +
        billMonths +
        QStringLiteral(" FROM (SELECT b.CodePay Code, b.PMonth, b.PYear, b.PMonth+12*b.PYear m, ROUND(b.SumPrc,2) s,"
                       " (SELECT ROUND(SUM(Lst.SumAll),2) FROM ListTax Lst WHERE Lst.KeyBill=b.KeyBill) t FROM Bill b"
                       " WHERE COALESCE(b.FlgDir,0)=0 AND b.Place='guard' AND b.SprPay=1) x GROUP BY Code) b"
                       " FULL JOIN (SELECT Code, SUM(s) FILTER (WHERE DateReg<'2025-01-01') beg, SUM(s) FILTER (WHERE DateReg>='2025-01-01' AND DateReg<='2025-12-31') ob") +
        payMonths +
        QStringLiteral(" FROM (SELECT p.CodePay Code, p.DateReg, extract(year from p.DateReg)::int*12+extract(month from p.DateReg)::int m,"
                       " ROUND(COALESCE(p.SumPrc,0),2)-ROUND(COALESCE(p.SumStr,0),2) s FROM Pay p WHERE p.FlgDir=0 AND p.Place='guard' AND p.SprPay=1) y"
                       " GROUP BY Code) p ON p.Code=b.Code");
    const auto runBare = [&] {
      TAmbQuery t;
      t.SetDatabaseName(db->DatabaseName);
      t.SetParamCheck(false);
      RunQueryLines(&t, true, {bare});
      // Goes to the end of the result, so the time covers reaching the last row and not just
      // opening the query.
      t.Last();
    };
    build();
    RunQueryLines(&q, true, {QStringLiteral("SELECT count(*), SUM(DbOb), SUM(CrOb) FROM tmp_oborot_bench")});
    std::printf("turnover sheet: %s rows, charged %s, paid %s\n", qPrintable(q.Fields(0)->AsString()), qPrintable(q.Fields(1)->AsString()),
                qPrintable(q.Fields(2)->AsString()));
    q.Close();
    std::vector<double> ms, bareMs;
    for (int i = 0; i < 3; ++i) {
      ms.push_back(amb::bench::Ms(build));
      bareMs.push_back(amb::bench::Ms(runBare));
    }
    const double m = amb::bench::Median(ms), b = amb::bench::Median(bareMs);
    std::printf("setl: turnover sheet, bare one-pass statement %.0f ms\n", b);
    // The limit is 30 seconds at full scale and 3 at a tenth; the bare median appears in the label
    // only.
    amb::bench::JudgeAbsolute(QStringLiteral("setl: turnover sheet of 50 000 correspondents, 2M documents, 12 month pairs (bare %1 ms)")
                                  .arg(qRound(b)),
                              m, 30000.0 / div);
  });
}
