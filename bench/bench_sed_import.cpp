// The import of one treasury statement of 5,000 documents with its appendix (every document
// described in full): reading and checking both files, storing the day and its documents in one
// transaction and matching their correspondents among 2,000 legal entities. Target: 5 s.
// Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "Verdict.h"
#include "PgConnection.h"
#include "SedImport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDocs = 5000;
constexpr int kRuns = 3;

// The run number fills the first group and the document number the last, both zero-padded
// decimals, so no GUID repeats within or between runs: Guid(2, 17) gives
// 00000002-0000-4000-8000-000000000017. Number 0 is the statement itself, since documents count
// from 1.
QByteArray Guid(int run, int n) { return QStringLiteral("%1-0000-4000-8000-%2").arg(run, 8, 10, QLatin1Char('0')).arg(n, 12, 10, QLatin1Char('0')).toLatin1(); }

void WriteFiles(const QString& stmt, const QString& app, int run) {
  QFile s(stmt), a(app);
  if (!s.open(QIODevice::WriteOnly) || !a.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
  const QByteArray env = "FK|TXVP160101|bench|1||\r\nFROM|1|0100|UFK|\r\nTO|0200|Org|\r\n";
  QByteArray head = "VP|" + Guid(run, 0) + "|03123|15.03.2024";
  // Here i is the zero-based position of a field in the VP line; head already holds positions 0 to
  // 3, and of the 83 added here all but four stay empty.
  for (int i = 4; i <= 86; ++i) head += i == 61 || i == 66 || i == 67 || i == 86 ? "|1000.5" : "|";
  s.write(env + head + "\r\n");
  a.write(env + "BD|||" + Guid(run, 0) + "|\r\n");
  for (int i = 1; i <= kDocs; ++i) {
    // The firms inserted in main cover remainders 1 to 2000 of i % 2500, so 4,000 documents carry
    // the INN of a firm and 1,000 do not. Document 1 has both the INN and the account (ending 001)
    // of firm 1; document 2501 has the same INN, but its account ends in 501.
    const QByteArray n = QByteArray::number(i), g = Guid(run, i), inn = QByteArray::number(7300000000LL + i % 2500);
    s.write((i % 2 ? "VPSMOP|S" : "VPPP|S") + n + "|14.03.2024|" + g + "|" + n + "||" + QByteArray::number(i) + ".25|0|\r\n");
    a.write("BDPD|" + n + "|14.03.2024|" + QByteArray::number(i) + ".25|3|14.03.2024|14.03.2024|01|" + inn +
            "|730001001|\xCE\xCE\xCE \xCF\xEE\xF1\xF2\xE0\xE2\xF9\xE8\xEA " + n + "|40702810000000000" + n.rightJustified(3, '0').right(3) +
            "|047308602|\xC1\xE0\xED\xEA|30101810000000000602|7300000001|730001001|\xD8\xEA\xEE\xEB\xE0|40101810000000000001|"
            "047308001|\xCE\xD4\xCA|30101810000000000001|14.03.2024|5||\xCE\xEF\xEB\xE0\xF2\xE0 \xEF\xEE \xF1\xF7\xE5\xF2\xF3 " + n +
            "|01|07507020000000000221|73701000|||||||||||0|||" + g + "|\r\nBDPDST|07507020000000000244|\r\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    cluster.Exec(QStringLiteral("INSERT INTO Firm (code, Inn, Account) SELECT i, (7300000000 + i % 2500)::text, '40702810000000000' ||"
                                " lpad((i % 1000)::text, 3, '0') FROM generate_series(1, 2000) i; ANALYZE Firm;"));
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    QTemporaryDir dir;
    std::vector<double> times;
    int stored = 0;
    // All runs import into one database, so a later run works beside the documents of the earlier
    // ones; its own files and GUIDs keep it a new statement.
    for (int r = 1; r <= kRuns; ++r) {
      const QString stmt = dir.filePath(QStringLiteral("s%1.vp1").arg(r)), bd = dir.filePath(QStringLiteral("s%1.bd1").arg(r));
      WriteFiles(stmt, bd, r);
      TSedStatementInput in;
      in.StatementFile = stmt;
      in.AppendixFile = bd;
      in.RegCode = 20;
      TPPList list;
      TSedStatementResult res;
      // Only the import is timed: the files are written and closed before this point.
      times.push_back(amb::bench::Ms([&] {
        res = ImportSedStatement(in, list, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
      }));
      if (!res.Ok) throw std::runtime_error("import refused");
      stored = res.Cnt;
    }
    amb::bench::JudgeAbsolute(
        QStringLiteral("paydoc: import of a treasury statement of %L1 documents with its appendix").arg(stored), amb::bench::Median(times), 5000);
    // Must come before the end of the lambda, where the cluster this database is connected to is
    // destroyed.
    FreeCurrentDatabase();
  });
}
