// The estimate formula language and calculator: one formula of 20 tokens run again and again,
// and one estimate of 2,000 work and material lines with 300 calculated values (rules and
// formulas) computed and written, each beside the bare SQL that reads or writes the same rows.
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "MainCalc.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Measures the estimate calculator in two parts. The first runs one formula through TSmParser with
// a stub in place of estimate data, so no database is involved. The second seeds an estimate and
// times TSmCalculator's steps separately, loading with evaluation and then writing, while a second
// connection reads the same rows and replays the same result statements. The bare figures are
// printed for reference; the judged values are medians against fixed limits.
constexpr int kHdr = 1;
constexpr int kSections = 10;
constexpr int kWorks = 1200;
constexpr int kMaterials = 800;
constexpr int kValues = 300;

// Twenty tokens: НАЧАЛО … КОНЕЦ and the end of the text.
const char* kFormula = "НАЧАЛО СуммаВсего = СумРазд(1) * 0.15 + (Аргумент - 2) * 3; КОНЕЦ";

// The 300 values fall into three equal kinds by g % 3: 0 has no formula and Prz 2, 1 has a plain
// formula, and 2 has one with a variable and a branch. The last ten, from g = 291, get section 0
// instead of 1 to 10. Keep the space in a modulo such as g % 3: written as %3 it would be replaced
// by the number of works.
QString FixtureSql() {
  return QStringLiteral(
             "TRUNCATE SmHdr, SmIssues, SmLsn, SmLsw, SmLst, SmCnt;"
             "INSERT INTO SmCnt (CntKey, RegNum) VALUES (1, 'Б-1');"
             "INSERT INTO SmHdr (HdrKey, DocKind, CntCode) VALUES (%1, 1, 1);"
             "INSERT INTO SmIssues (HdrCode, IssNum, Name) SELECT %1, g, 'Раздел ' || g FROM generate_series(1, %2) g;"
             "INSERT INTO SmLsw (HdrCode, IssNum, bNum, pNum, WrkCode, AllSum, ZpSum, MSum, MZpSum)"
             " SELECT %1, 1 + g % %2, 1 + g % 7, (g % 40)::text, g, 100 + g % 97, 40 + g % 13, 10 + g % 11, 3 + g % 5 FROM generate_series(1, %3) g;"
             "INSERT INTO SmLsn (HdrCode, IssNum, sPart, NomCode, AllSum) SELECT %1, 1 + g % %2, 1, g, 50 + g % 89 FROM generate_series(1, %4) g;"
             "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainCode, MainSpr, Prz, Operation, Argument, InSmeta, Body)"
             " SELECT %1, CASE WHEN g > %5 - 10 THEN 0 ELSE 1 + g % %2 END, g, 1 + g % 9, CASE g % 3 WHEN 0 THEN 7 WHEN 1 THEN 6 ELSE 0 END,"
             "  CASE WHEN g % 3 = 0 THEN 2 ELSE 0 END, '%', 1 + g % 20, 'Значение ' || g,"
             "  CASE WHEN g % 3 = 0 THEN NULL WHEN g % 3 = 1 THEN"
             "   'НАЧАЛО СуммаВсего = СумРазд(Раздел) * Аргумент / 100 + СумНачРасш(Раздел, 0, [1, 2, 3]); КОНЕЦ'"
             "  ELSE 'x; НАЧАЛО x = СумРабРасш(Раздел, 3, ''12''); ЕСЛИ x > 0 ТО СуммаВсего = Окр(2, 0, x * 1.2); ИНАЧЕ СуммаВсего = СумКодовПрз(Раздел, [1], []); КОНЕЦ'"
             "  END FROM generate_series(1, %5) g;")
      .arg(kHdr)
      .arg(kSections)
      .arg(kWorks)
      .arg(kMaterials)
      .arg(kValues);
}

// The rows the calculator reads, read bare.
void BareRead(amb::pg::PgConnection& C) {
  const QString h = QString::number(kHdr);
  // Ordering by IssNum=0 before IssNum puts the rows of section 0 after all the others, because
  // false sorts before true.
  C.Exec(QStringLiteral("SELECT * FROM SmLst WHERE HdrCode=%1 AND IssNum>=0 ORDER BY HdrCode, IssNum=0, IssNum, CalcNum, LstKey;"
                        "SELECT IssNum,sPart,NomCode,Sum(AllSum) FROM SmLsn WHERE HdrCode=%1 GROUP BY 1,2,3 ORDER BY 1,2,3;"
                        "SELECT IssNum,bNum,sPart,pNum,WrkCode,SUM(AllSum),SUM(ZpSum),SUM(MSum),SUM(MZpSum) FROM SmLsw WHERE HdrCode=%1"
                        " GROUP BY 1,2,3,4,5 ORDER BY 1,2,3,4,5;"
                        "SELECT IssNum,AllSum,ZpSum,MSum,MZpSum FROM SmIssues WHERE HdrCode=%1 ORDER BY IssNum;")
             .arg(h));
}

// Answers СумРазд with a constant whatever the arguments, so the timing covers the language itself
// and not the summing of rows. In kFormula the first product is then 1234.5 * 0.15 = 185.175.
class TStubData : public TParseData {
public:
  TStubData() {
    BindFunction(QStringLiteral("СумРазд"), [](const std::vector<TFuncArg>&, double& R) {
      R = 1234.5;
      return true;
    });
  }
};

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    {
      TStubData data;
      TSmParser parser;
      // The parser is given a pointer to data, which is declared first and so outlives it.
      parser.SetParseData(&data);
      const QString text = QString::fromUtf8(kFormula);
      constexpr int kRuns = 20000;
      std::vector<double> per;
      // Each round times 20,000 runs together and divides, since a single run is too short to time
      // well. The result is in milliseconds: the limit of 0.05 is 50 µs a run, or one second a
      // round.
      for (int round = 0; round < 5; ++round)
        per.push_back(amb::bench::Ms([&] {
                        for (int i = 0; i < kRuns; ++i) parser.RunText(text);
                      }) /
                      kRuns);
      std::printf("a formula of 20 tokens: %.1f µs a run\n", amb::bench::Median(per) * 1000);
      amb::bench::JudgeAbsolute(QStringLiteral("estimates: a formula of 20 tokens, one run"), amb::bench::Median(per), 0.05);
    }

    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    // A connection apart from the calculator's, so the bare reads and writes do not pass through
    // the program's database layer.
    amb::pg::PgConnection bare(cluster.ConnInfo());
    bare.Exec(FixtureSql());
    std::printf("an estimate of %d work and %d material lines in %d sections with %d calculated values\n", kWorks, kMaterials, kSections,
                kValues);
    (void)db;
    TSmCalculator calc;
    QStringList messages;
    calc.SetMessages(&messages);
    calc.Calculate(kHdr, 1);  // the object list, warm caches
    std::vector<double> compute, write, bareRead, bareWrite;
    for (int round = 0; round < 5; ++round) {
      // Loading is timed together with evaluation, so this figure includes reading the rows that
      // BareRead fetches.
      compute.push_back(amb::bench::Ms([&] {
        calc.LoadTask();
        calc.TakeDocument(kHdr);
        calc.EvaluateLines();
      }));
      // Taken after evaluation and before CloseTask, and outside both timings. The statements are
      // joined by line breaks alone and later put between BEGIN and COMMIT, so each has to carry
      // its own semicolon.
      const QString sql = calc.ResultSql().join(QLatin1Char('\n'));
      write.push_back(amb::bench::Ms([&] { calc.WriteResults(); }));
      calc.CloseTask();
      bareRead.push_back(amb::bench::Ms([&] { BareRead(bare); }));
      bareWrite.push_back(amb::bench::Ms([&] { bare.Exec(QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;")); }));
    }
    std::printf("bare SQL reading the same rows: %.1f ms; bare SQL writing the same sums: %.1f ms\n", amb::bench::Median(bareRead),
                amb::bench::Median(bareWrite));
    // Messages from the calculator do not stop the benchmark; the first is printed so that a
    // formula that failed to compute can be noticed beside the timings.
    if (!messages.isEmpty()) std::printf("first message: %s\n", messages.front().toUtf8().constData());
    amb::bench::JudgeAbsolute(QStringLiteral("estimates: 300 values over 2,000 lines computed"), amb::bench::Median(compute), 1000);
    amb::bench::JudgeAbsolute(QStringLiteral("estimates: 300 values over 2,000 lines written"), amb::bench::Median(write), 300);
  });
}
