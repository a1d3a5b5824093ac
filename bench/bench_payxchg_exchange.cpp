// The savings-bank exchange of payxchg: the import of a transfer registry of 100,000 lines (read,
// checked against its trailer, stored in one transaction with the saldo fill-in) and the export
// of 200,000 saldo lines into the zipped TC file. Targets: 10 s each. Starts a throw-away
// cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "Verdict.h"
#include "PgConnection.h"
#include "SaldoExport.h"
#include "TextCodec.h"
#include "TransferImport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Drives both the number of generated lines and the count written in the trailer, so the two
// cannot drift apart.
constexpr int kImportLines = 100000;
constexpr int kSaldoLines = 200000;
constexpr int kRuns = 3;

using amb::bench::Median;

// Writes detail lines followed by a trailer with their count and sum. The sum needs 64 bits:
// amounts run from 10000 to 59999 twice over, which makes 3,499,950,000 and exceeds a signed
// 32-bit integer.
void WriteRegistry(const QString& Path) {
  QString text;
  qint64 total = 0;
  for (int i = 0; i < kImportLines; ++i) {
    const qint64 kopecks = 10000 + i % 50000;
    total += kopecks;
    // Line i = 1 becomes 15032026|0021|2|10001|032026||3301-1| and then name, address and 1. The
    // second field joins a three-digit number from 001 to 011 with i % 20000. Every seventh line,
    // starting with i = 0, has an empty name.
    text += QStringLiteral("15032026|%1%2|%3|%4|032026||3301-%5|%6|%7|%8\r\n")
                .arg(i % 11 + 1, 3, 10, QLatin1Char('0'))
                .arg(i % 20000)
                .arg(i % 3 ? 2 : 4)
                .arg(kopecks)
                .arg(i)
                .arg(i % 7 ? QStringLiteral("Плательщик %1").arg(i) : QString())
                .arg(QStringLiteral("ул. Ленина, %1, кв. %2").arg(i % 200).arg(i % 90))
                .arg(i);
  }
  text += QStringLiteral("=|%1|%2\r\n").arg(kImportLines).arg(total);
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
  // The file is closed when f goes out of scope on return, so the import finds the complete text
  // on disk.
  f.write(TTextCodec::Win1251().Encode(text));
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    // Headers 1 to 11 cover every IDHdr that i % 11 + 1 can give. Every third line is 'errflat',
    // the rest 'flat'. The code 'ab12' and the rate 1.5 are repeated in the import call below and
    // should change together.
    cluster.Exec(QStringLiteral(
        "INSERT INTO flConfig (CbCode, CbExt, PrcExpToCB, PrcImpFromCB) VALUES ('ab12', 'txt', 2, 1.5);"
        "INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg) SELECT i, i, '2026-03-01' FROM generate_series(1, 11) i;"
        "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, City, Street, House, Apartment, TipRests, SumRests)"
        " SELECT i % 11 + 1, i % 20000, 'Плательщик №' || i, 'Город', 'ул. Ленина|' || (i % 300), (i % 200)::text,"
        " (i % 90)::text, CASE WHEN i % 3 = 0 THEN 'errflat' ELSE 'flat' END, (i % 5000) + 0.37"
        " FROM generate_series(1, 200000) i; ANALYZE flSaldoSmsLst;"));
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    QTemporaryDir dir;
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    std::vector<double> imports, exports;
    int exported = 0;
    for (int r = 1; r <= kRuns; ++r) {
      const QString path = dir.filePath(QStringLiteral("TP15036%1.ab12").arg(r));
      // Generated before the timer starts, so building the text is not counted as import time.
      WriteRegistry(path);
      QElapsedTimer t;
      t.start();
      // A zero result stops the benchmark, so a refused file cannot pass for a fast import.
      if (ImportTransferRegistryFile(&q, path, QStringLiteral("ab12"), 1.5, TDateTime::EncodeDate(2026, 3, 20)) == 0)
        throw std::runtime_error("import refused");
      imports.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      // Overwritten on each run; the verdict's title shows the line count that the last export
      // reported, not the number of rows seeded.
      exported = ExportSaldoRegistry(&q, dir.path()).LineCount;
      exports.push_back(t.nsecsElapsed() / 1e6);
    }
    amb::bench::JudgeAbsolute(QStringLiteral("payxchg: import of a transfer registry of %L1 lines").arg(kImportLines), Median(imports), 10000);
    amb::bench::JudgeAbsolute(QStringLiteral("payxchg: export of %L1 saldo lines zipped").arg(exported), Median(exports), 10000);
    FreeCurrentDatabase();
  });
}
