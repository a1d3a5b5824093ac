// The ledger engine: the balance calculator over 1,000,000 entries (one year, 200 accounts,
// 3 budgets) for one month, beside a hand-written query for the same rows in the same run;
// then posting a three-line template from 8 connections at once. Starts a throw-away cluster
// of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BuhOstCalc.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kConnections = 8;
constexpr int kDocsPerConnection = 300;
constexpr int kRuns = 5;

TAmbDatabase* OpenCurrent(const QString& ConnInfo) {
  TAmbDatabase* db = amb::bench::OpenCurrentDatabase(ConnInfo);
  SetCurrentPlanId(QStringLiteral("P1"));
  return db;
}

using amb::bench::Median;

// The best single statement for the leaves' balances of June by hand: balances at the closing,
// each side's entries read once with the opening and the turnover apart.
const char* kHandQuery =
    "WITH b AS (SELECT Path, SUM(ROUND(DebBeg,2)) AS d, SUM(ROUND(CreBeg,2)) AS c FROM buhost"
    "           WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND COALESCE(BudCode,0)<>0 AND COALESCE(COSGU,'')='' GROUP BY Path),"
    " de AS (SELECT Deb AS Path, SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg<'2025-06-01') AS o,"
    "               SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg>='2025-06-01') AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-06-30' AND COALESCE(BudCode,0)<>0 GROUP BY Deb),"
    " cr AS (SELECT Cre AS Path, SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg<'2025-06-01') AS o,"
    "               SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg>='2025-06-01') AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-06-30' AND COALESCE(BudCode,0)<>0 GROUP BY Cre)"
    " SELECT a.Path, COALESCE(b.d,0)+COALESCE(de.o,0)-COALESCE(b.c,0)-COALESCE(cr.o,0) AS beg, de.t, cr.t"
    " FROM buhplan a LEFT JOIN b ON b.Path=a.Path LEFT JOIN de ON de.Path=a.Path LEFT JOIN cr ON cr.Path=a.Path"
    " WHERE a.Plan_Id='P1' AND a.TypeSub=0";

void Generate(const QString& ConnInfo) {
  amb::pg::PgConnection c(ConnInfo);
  // A commit flushed at once, so that the VACUUM below may mark the pages all-visible (as in a
  // database whose entries are older than the last vacuum).
  c.Exec(QStringLiteral("SET synchronous_commit = on"));
  c.Exec(QStringLiteral(
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo)"
      " SELECT 'P1', (100 + g / 10)::text, (100 + g / 10)::text, 'Счет', 1, g % 3, 0 FROM generate_series(0, 199, 10) g;"
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo)"
      " SELECT 'P1', (100 + g / 10)::text || '.' || (g % 10), (g % 10)::text, 'Субсчет', 0, (g / 10) % 3, 0 FROM generate_series(0, 199) g;"
      "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)"
      " SELECT 'P1', Path, '2025-01-01', b, 1, '', '', 1000 + Code, 0 FROM buhplan, generate_series(1, 3) b WHERE TypeSub=0;"
      "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, Deb, Cre, SumPrv, BudCode, DebReg, CreReg, Table_Id, Doc_Id)"
      " SELECT 'P1', timestamp '2025-01-01' + (i % 365) * interval '1 day', timestamp '2025-01-01' + (i % 365) * interval '1 day',"
      "  (100 + (i % 200) / 10)::text || '.' || (i % 10), (100 + ((i * 7) % 200) / 10)::text || '.' || ((i * 3) % 10),"
      "  (i % 9973) + 0.0125, i % 3 + 1, 1, 1, 'bench', i FROM generate_series(1, 1000000) i;"
      "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1, 'P1', 'bench');"
      "INSERT INTO buhdoper (hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 'ДБ', 'КР', '', 0, 'a'), (1, '101.1', '102.2', '%', 18, 'b'),"
      " (1, '103.3', 'КР', '/', 4, 'c');"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

// One connection's posting run in a process of its own: the mean time per document.
double PostDocuments(const QString& ConnInfo, int Worker) {
  OpenCurrent(ConnInfo);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kDocsPerConnection; ++i)
    PostEntriesByTemplate(QStringLiteral("B%1").arg(i), QString(), 0, TDateTime::EncodeDate(2025, 12, 1), TDateTime::EncodeDate(2025, 12, 1),
                          QStringLiteral("benchdoc"), Worker * 100000 + i + 1, Currency::FromRaw(12345678), QStringLiteral("104.4"),
                          QStringLiteral("105.5"), 0, 1, 1, QString(), QString(), QString(), QString(), 0, false);
  return t.nsecsElapsed() / 1e6 / kDocsPerConnection;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();
    Generate(conninfo);

    // Posting: 8 processes, each on its own connection, all at once.
    std::vector<int> pipes;
    std::vector<pid_t> pids;
    QElapsedTimer wall;
    wall.start();
    for (int w = 0; w < kConnections; ++w) {
      int fd[2];
      if (pipe(fd) != 0) return 1;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fd[0]);
        double ms = -1;
        try {
          ms = PostDocuments(conninfo, w);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "poster %d: %s\n", w, e.what());
        }
        const QByteArray out = QByteArray::number(ms, 'f', 3);
        if (write(fd[1], out.constData(), size_t(out.size())) < 0) _exit(1);
        _exit(0);
      }
      close(fd[1]);
      pipes.push_back(fd[0]);
      pids.push_back(pid);
    }
    std::vector<double> perDoc;
    for (size_t i = 0; i < pipes.size(); ++i) {
      char buf[64] = {0};
      const ssize_t n = read(pipes[i], buf, sizeof buf - 1);
      close(pipes[i]);
      waitpid(pids[i], nullptr, 0);
      perDoc.push_back(QByteArray(buf, n > 0 ? int(n) : 0).toDouble());
    }
    const double wallMs = wall.nsecsElapsed() / 1e6;
    double worst = 0, sum = 0;
    for (double v : perDoc) {
      worst = std::max(worst, v);
      sum += v;
    }
    std::printf("posting a 3-line template, %d connections x %d documents\n", kConnections, kDocsPerConnection);
    std::printf("  mean ms per document %.3f (slowest connection %.3f), %.0f documents/s overall; target <= 5 ms\n",
                sum / perDoc.size(), worst, kConnections * kDocsPerConnection / (wallMs / 1000.0));

    // The calculator beside the hand-written query, the same rows, median of a few runs each.
    TAmbDatabase* db = OpenCurrent(conninfo);
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    std::vector<double> calc, hand;
    for (int r = 0; r < kRuns; ++r) {
      RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_Acc; CREATE TEMP TABLE tmp_Acc (") + BalanceTableColumnsSql() +
                                    QStringLiteral("); INSERT INTO tmp_Acc (Path, BudCode) SELECT Path, 0 FROM buhplan WHERE TypeSub=0")});
      QElapsedTimer t;
      t.start();
      CalcAccountBalances(false, QStringLiteral("#Acc"), {}, false, 0, nullptr, false, TDateTime::EncodeDate(2025, 6, 1),
                          TDateTime::EncodeDate(2025, 6, 30), false, 7, 0, -1);
      calc.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      RunQueryLines(&q, true, {QString::fromUtf8(kHandQuery)});
      q.Last();
      hand.push_back(t.nsecsElapsed() / 1e6);
      q.Close();
    }
    const double c = Median(calc), h = Median(hand);
    std::printf("balances of 200 accounts for June over 1,000,000 entries (median of %d)\n", kRuns);
    std::printf("  calculator %.1f ms, hand-written query %.1f ms, ratio %.2f; target <= 1.5\n", c, h, c / h);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
