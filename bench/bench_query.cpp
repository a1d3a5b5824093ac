// Opening a query of 1,000,000 rows: the suite's batched cursor against reading the whole result
// and against a bare cursor in a transaction. Each case runs in its own process so its peak
// memory stands apart. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "AmbQuery.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "Verdict.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <cstdio>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kSelect = "SELECT id, name, amount FROM big ORDER BY id";

struct TCase {
  const char* Name;
  std::function<void(const QString& conninfo, double& firstMs, double& restMs)> Run;
};

void RunCase(const TCase& c, const QString& conninfo) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    const long base = amb::bench::StatusKb("VmRSS:");
    double first = 0, rest = 0;
    c.Run(conninfo, first, rest);
    const long peak = amb::bench::StatusKb("VmHWM:");
    const QByteArray out = QStringLiteral("%1\t%2\t%3\n").arg(first, 0, 'f', 1).arg(rest, 0, 'f', 1).arg((peak - base) / 1024.0, 0, 'f', 1).toUtf8();
    if (write(pipefd[1], out.constData(), size_t(out.size())) < 0) _exit(1);
    _exit(0);
  }
  close(pipefd[1]);
  char buf[256] = {0};
  const ssize_t n = read(pipefd[0], buf, sizeof buf - 1);
  close(pipefd[0]);
  waitpid(pid, nullptr, 0);
  const QStringList parts = QString::fromLatin1(buf, n > 0 ? int(n) : 0).trimmed().split(QLatin1Char('\t'));
  std::printf("%-44s %12s %16s %16s\n", c.Name, qPrintable(parts.value(0)), qPrintable(parts.value(1)), qPrintable(parts.value(2)));
}

// After a list's first screen, how long the workstation's connection stays busy before it runs
// the next statement, at three sizes: the list on the lists connection (its rest materialises
// there) against the same list kept on the session's own connection, as every list was before
// (a comment naming pg_temp keeps it there). Then a list over a temporary table, which always
// stays on the session, at 1,000,000 rows (no goal).
void HeldCursorVerdicts(const QString& conninfo) {
  {
    amb::pg::PgConnection c(conninfo);
    for (int n : {10000, 100000})
      c.Exec(QStringLiteral("CREATE TABLE big_%1 AS SELECT * FROM big WHERE id <= %1; ALTER TABLE big_%1 ADD PRIMARY KEY (id); ANALYZE big_%1").arg(n));
  }
  TAmbVirtualDatabase db;
  db.DatabaseName = QStringLiteral("H");
  db.ConnectionString = QString(conninfo).replace(QLatin1Char(' '), QLatin1Char(';'));
  db.Open();
  // The workstation's next statement, through the query as a window runs it.
  auto next = [] {
    TAmbQuery q;
    q.SetDatabaseName(QStringLiteral("H"));
    q.SQL().SetText(QStringLiteral("SELECT 1"));
    q.ExecSQL();
  };
  // The first screen, then the next statement; the list closes untimed.
  auto measure = [&](const QString& select, double& first, double& busy) {
    TAmbQuery q;
    q.SetDatabaseName(QStringLiteral("H"));
    q.SQL().SetText(select);
    first = amb::bench::Ms([&] { q.Open(); });
    busy = amb::bench::Ms(next);
    q.Close();
    db.FinishListsPending();
    db.FinishPending();
  };
  for (int n : {10000, 100000, 1000000}) {
    const QString table = n == 1000000 ? QStringLiteral("big") : QStringLiteral("big_%1").arg(n);
    const QString select = QStringLiteral("SELECT id, name, amount FROM %1 ORDER BY id").arg(table);
    std::vector<double> first, busy, firstOld, busyOld;
    double f = 0, b = 0;
    measure(select, f, b);  // warm-up, and the lists connection made
    for (int r = 0; r < 5; ++r) {
      measure(select + QStringLiteral(" /* pg_temp */"), f, b);
      firstOld.push_back(f);
      busyOld.push_back(b);
      measure(select, f, b);
      first.push_back(f);
      busy.push_back(b);
    }
    std::printf("%d rows: first screen %.1f ms on the lists connection, %.1f ms on the session's own; the session busy after it %.2f ms, "
                "%.1f ms when the list runs on it\n",
                n, amb::bench::Median(first), amb::bench::Median(firstOld), amb::bench::Median(busy), amb::bench::Median(busyOld));
    amb::bench::JudgeAbsolute(QStringLiteral("db: connection free after a list's first screen of %L1 rows").arg(n), amb::bench::Median(busy), 50);
  }
  {
    TAmbQuery make;
    make.SetDatabaseName(QStringLiteral("H"));
    make.SQL().SetText(QStringLiteral("CREATE TEMP TABLE tmp_big AS SELECT * FROM big; ALTER TABLE tmp_big ADD PRIMARY KEY (id); ANALYZE tmp_big"));
    make.ExecSQL();
    std::vector<double> first, busy;
    for (int r = 0; r < 5; ++r) {
      double f = 0, b = 0;
      measure(QStringLiteral("SELECT id, name, amount FROM tmp_big ORDER BY id"), f, b);
      first.push_back(f);
      busy.push_back(b);
    }
    std::printf("list over a temporary table of 1,000,000 rows (stays on the session's own connection): first screen %.1f ms, "
                "the session busy after it %.1f ms (no goal)\n",
                amb::bench::Median(first), amb::bench::Median(busy));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    cluster.Exec(QStringLiteral("CREATE TABLE big AS SELECT g AS id, 'Наименование строки ' || g AS name, "
                                "CAST(g * 1.25 AS NUMERIC(19,4)) AS amount FROM generate_series(1, 1000000) g; "
                                "ALTER TABLE big ADD PRIMARY KEY (id); ANALYZE big"));
    const TCase cases[] = {
        {"TAmbQuery (held cursor, lists connection)",
         [](const QString& ci, double& first, double& rest) {
           TAmbVirtualDatabase db;
           db.DatabaseName = QStringLiteral("B");
           // libpq's own keywords pass through the alias parameters as they are.
           db.ConnectionString = QString(ci).replace(QLatin1Char(' '), QLatin1Char(';'));
           db.Open();
           TAmbQuery q;
           q.SetDatabaseName(QStringLiteral("B"));
           q.SQL().SetText(QString::fromLatin1(kSelect));
           QElapsedTimer t;
           t.start();
           q.Open();
           first = t.nsecsElapsed() / 1e6;
           db.FinishListsPending();  // the server has materialised the rest
           db.FinishPending();
           rest = t.nsecsElapsed() / 1e6;
         }},
        {"PQexec of the whole result",
         [](const QString& ci, double& first, double& rest) {
           PGconn* c = PQconnectdb(ci.toUtf8().constData());
           QElapsedTimer t;
           t.start();
           PGresult* r = PQexec(c, kSelect);
           first = rest = t.nsecsElapsed() / 1e6;
           PQclear(r);
           PQfinish(c);
         }},
        {"BEGIN; DECLARE; FETCH 100 (no hold)",
         [](const QString& ci, double& first, double& rest) {
           PGconn* c = PQconnectdb(ci.toUtf8().constData());
           QElapsedTimer t;
           t.start();
           PQclear(PQexec(c, "BEGIN"));
           PQclear(PQexec(c, (QByteArray("DECLARE c NO SCROLL CURSOR FOR ") + kSelect).constData()));
           PGresult* r = PQexec(c, "FETCH 100 FROM c");
           first = t.nsecsElapsed() / 1e6;
           PQclear(r);
           PQclear(PQexec(c, "COMMIT"));
           rest = t.nsecsElapsed() / 1e6;
           PQfinish(c);
         }},
    };
    std::printf("%-44s %12s %16s %16s\n", "case (1,000,000 rows)", "first ms", "all on server ms", "client peak MB");
    for (const TCase& c : cases) RunCase(c, conninfo);
    HeldCursorVerdicts(conninfo);
  });
}
