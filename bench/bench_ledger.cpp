// The ledger engine on the office data set: the balance calculator over the year's entries for
// one month, beside a hand-written query for the same rows in the same run; then posting a
// three-line template from 8 connections at once, and inside a caller's transaction with and
// without the savepoint each statement of an open transaction runs under.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "ProgramBench.h"
#include "Verdict.h"
#include "BuhOstCalc.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kConnections = 8;
constexpr int kDocsPerConnection = 300;
constexpr int kRuns = 5;

using amb::bench::Median;

// The best single statement for the leaves' balances of June by hand: balances at the closing,
// each side's entries read once with the opening and the turnover apart; the opening and
// closing put on their sides by the balance type as the calculator leaves them (an
// active-passive account's net on the side of its sign, as every account of the data set
// keeps its saldo net).
const char* kHandQuery =
    "WITH b AS (SELECT Path, SUM(ROUND(DebBeg,2)) AS d, SUM(ROUND(CreBeg,2)) AS c FROM buhost"
    "           WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND COALESCE(BudCode,0)<>0 AND COALESCE(COSGU,'')='' GROUP BY Path),"
    " de AS (SELECT Deb AS Path, SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg<'2025-06-01') AS o,"
    "               SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg>='2025-06-01') AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-06-30' AND COALESCE(BudCode,0)<>0 GROUP BY Deb),"
    " cr AS (SELECT Cre AS Path, SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg<'2025-06-01') AS o,"
    "               SUM(ROUND(SumPrv,2)) FILTER (WHERE DateReg>='2025-06-01') AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-06-30' AND COALESCE(BudCode,0)<>0 GROUP BY Cre),"
    " l AS (SELECT a.Path, a.TypeBalance AS tb, COALESCE(b.d,0)+COALESCE(de.o,0)-COALESCE(b.c,0)-COALESCE(cr.o,0) AS beg, de.t AS d, cr.t AS c"
    "       FROM buhplan a LEFT JOIN b ON b.Path=a.Path LEFT JOIN de ON de.Path=a.Path LEFT JOIN cr ON cr.Path=a.Path"
    "       WHERE a.Plan_Id='P1' AND a.TypeSub=0)"
    " SELECT Path, CASE tb WHEN 0 THEN beg WHEN 1 THEN 0 ELSE GREATEST(beg,0) END AS db, CASE tb WHEN 0 THEN 0 WHEN 1 THEN -beg ELSE GREATEST(-beg,0) END AS cb,"
    "  d, c, CASE tb WHEN 0 THEN beg+COALESCE(d,0)-COALESCE(c,0) WHEN 1 THEN 0 ELSE GREATEST(beg+COALESCE(d,0)-COALESCE(c,0),0) END AS de,"
    "  CASE tb WHEN 0 THEN 0 WHEN 1 THEN COALESCE(c,0)-COALESCE(d,0)-beg ELSE GREATEST(COALESCE(c,0)-COALESCE(d,0)-beg,0) END AS ce FROM l";

// Each row's account and sums, sorted: the calculator's table or the bare statement, read by
// column number.
QStringList BalanceRows(TAmbQuery& Q) {
  QStringList rows;
  for (Q.First(); !Q.Eof(); Q.Next()) {
    QStringList r{Q.Fields(0)->AsString()};
    for (int i = 1; i < 7; ++i) r << amb::bench::CellText(Q.Fields(i));
    rows << r.join(QLatin1Char('|'));
  }
  Q.Close();
  rows.sort();
  return rows;
}

// One connection's posting run in a process of its own: the mean time per document.
double PostDocuments(const QString& ConnInfo, int Worker) {
  amb::bench::OpenOfficePlan(ConnInfo);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kDocsPerConnection; ++i)
    PostEntriesByTemplate(QStringLiteral("B%1").arg(i), QString(), 0, TDateTime::EncodeDate(2025, 12, 1), TDateTime::EncodeDate(2025, 12, 1),
                          QStringLiteral("benchdoc"), Worker * 100000 + i + 1, Currency::FromRaw(12345678), QStringLiteral("104.4"),
                          QStringLiteral("105.5"), 0, 1, 1, QString(), QString(), QString(), QString(), 0, false);
  return t.nsecsElapsed() / 1e6 / kDocsPerConnection;
}

// Documents posted each inside a transaction of the caller's (as a document window posts with
// its lines), the first key of each; Worker keeps the runs' documents apart.
std::vector<int> PostInCallersTransaction(int Worker, int Docs) {
  TAmbQuery q;
  std::vector<int> keys;
  for (int i = 0; i < Docs; ++i) {
    RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
    keys.push_back(PostEntriesByTemplate(QStringLiteral("T%1").arg(i), QString(), 0, TDateTime::EncodeDate(2025, 12, 1),
                                         TDateTime::EncodeDate(2025, 12, 1), QStringLiteral("benchdoc"), Worker * 100000 + i + 1,
                                         Currency::FromRaw(12345678), QStringLiteral("104.4"), QStringLiteral("105.5"), 0, 1, 1, QString(),
                                         QString(), QString(), QString(), 0, false));
    RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();

    // Posting on one connection alone first, for comparison.
    {
      const double alone = PostDocuments(conninfo, kConnections);
      std::printf("posting a 3-line template alone, %d documents: %.3f ms a document\n", kDocsPerConnection, alone);
      FreeCurrentDatabase();
    }

    // Posting: 8 processes, each on its own connection, all at once.
    std::vector<int> pipes;
    std::vector<pid_t> pids;
    QElapsedTimer wall;
    wall.start();
    for (int w = 0; w < kConnections; ++w) {
      int fd[2];
      if (pipe(fd) != 0) throw std::runtime_error("pipe failed");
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
    std::printf("posting a 3-line template, %d connections x %d documents: slowest connection %.3f ms a document, %.0f documents/s\n",
                kConnections, kDocsPerConnection, worst, kConnections * kDocsPerConnection / (wallMs / 1000.0));
    amb::bench::JudgeAbsolute(QStringLiteral("chiefacc: posting a three-line document, mean of 8 connections at once"), sum / perDoc.size(), 5);

    TAmbDatabase* db = amb::bench::OpenOfficePlan(conninfo);
    // Inside a caller's transaction every statement of the posting runs under its own savepoint.
    // The goal is a tenth of a save: the runs are many and long enough that a busy machine's
    // noise does not decide it.
    {
      constexpr int kDocs = 200;
      int run = 0;
      auto post = [&](bool savepoints) {
        AmbQueryOptions::StatementSavepoints = savepoints;
        const std::vector<int> keys = PostInCallersTransaction(20 + run++, kDocs);
        AmbQueryOptions::StatementSavepoints = true;
        if (std::count(keys.begin(), keys.end(), 0) != 0) throw std::runtime_error("a document inside a transaction was not posted");
      };
      amb::bench::Judge(QStringLiteral("chiefacc: posting a three-line document inside a caller's transaction, %1 documents, "
                                       "savepoints against none")
                            .arg(kDocs),
                        1.10, [&] { post(true); }, [&] { post(false); }, 15);
    }

    // The calculator beside the hand-written query, the same rows, median of a few runs each.
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    std::vector<double> calc, hand;
    for (int r = 0; r < kRuns; ++r) {
      amb::bench::PinToCpus();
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
    // The same rows, or the comparison means nothing.
    RunQueryLines(&q, true, {QStringLiteral("SELECT Path, DbBeg, CrBeg, DbObor, CrObor, DbEnd, CrEnd FROM tmp_Acc")});
    const QStringList got = BalanceRows(q);
    RunQueryLines(&q, true, {QString::fromUtf8(kHandQuery)});
    const QStringList want = BalanceRows(q);
    if (got != want)
      throw std::runtime_error(("the bare statement does not give the calculator's rows: " + got.join(QLatin1Char(' ')) + " against " +
                                want.join(QLatin1Char(' ')))
                                   .toStdString());
    amb::bench::JudgeFigures(QStringLiteral("chiefacc: balances of the leaf accounts for June"), Median(calc), Median(hand), amb::bench::kReportGoal);
  });
}
