// Opening a query of 1,000,000 rows: the suite's batched cursor against reading the whole result
// and against a bare cursor in a transaction. Each case runs in its own process so its peak
// memory stands apart. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "AmbQuery.h"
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

// After a list's first screen, how long the connection stays busy before it can run the next
// statement: the pipelined held cursor against a cursor without hold in a read-only transaction
// on a second connection kept for lists, at three sizes.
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
  PGconn* lists = PQconnectdb(conninfo.toUtf8().constData());
  for (int n : {10000, 100000, 1000000}) {
    const QString table = n == 1000000 ? QStringLiteral("big") : QStringLiteral("big_%1").arg(n);
    const QString select = QStringLiteral("SELECT id, name, amount FROM %1 ORDER BY id").arg(table);
    std::vector<double> first, busy, firstSecond, busySecond;
    for (int r = 0; r < 5; ++r) {
      TAmbQuery q;
      q.SetDatabaseName(QStringLiteral("H"));
      q.SQL().SetText(select);
      first.push_back(amb::bench::Ms([&] { q.Open(); }));
      busy.push_back(amb::bench::Ms([&] { db.FinishPending(); }));
      q.Close();
      // The candidate: the list's cursor lives on the second connection; the workstation's own
      // connection answers at once.
      firstSecond.push_back(amb::bench::Ms([&] {
        PQclear(PQexec(lists, "BEGIN READ ONLY"));
        PQclear(PQexec(lists, ("DECLARE c NO SCROLL CURSOR FOR " + select).toUtf8().constData()));
        PQclear(PQexec(lists, "FETCH 100 FROM c"));
      }));
      busySecond.push_back(amb::bench::Ms([&] { db.FinishPending(); }));
      PQclear(PQexec(lists, "COMMIT"));
    }
    std::printf("%d rows: pipelined held cursor first screen %.1f ms; cursor on a second connection first screen %.1f ms, own connection busy %.2f ms after it\n",
                n, amb::bench::Median(first), amb::bench::Median(firstSecond), amb::bench::Median(busySecond));
    amb::bench::JudgeAbsolute(QStringLiteral("db: connection free after a list's first screen of %L1 rows").arg(n), amb::bench::Median(busy), 50);
  }
  PQfinish(lists);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rc = 0;

  try {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    {
      amb::pg::PgConnection c(conninfo);
      c.Exec(QStringLiteral("CREATE TABLE big AS SELECT g AS id, 'Наименование строки ' || g AS name, "
                            "CAST(g * 1.25 AS NUMERIC(19,4)) AS amount FROM generate_series(1, 1000000) g; "
                            "ALTER TABLE big ADD PRIMARY KEY (id); ANALYZE big"));
    }
    const TCase cases[] = {
        {"TAmbQuery (pipelined held cursor)",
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
           db.FinishPending();  // the server has materialised the rest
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
    rc = amb::bench::VerdictExitCode();
  } catch (const EAmbError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
