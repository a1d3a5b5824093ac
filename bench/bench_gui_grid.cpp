// A data grid over a query of 1,000,000 rows: the time until its first screen is painted and
// the client's peak memory, next to a bare libpq read of the first screen and the grid's own
// painting of an in-memory screen. Each case runs in a process of its own (this program started
// again with the case's number), so its peak memory stands apart. Starts a throw-away cluster.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "ProgramsStyle.h"
#include "Verdict.h"
#include "AmbQuery.h"
#include "MTable.h"
#include "PgConnection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* kSelect = "SELECT id, name, amount, made FROM big ORDER BY id";
const char* kSelect1000 = "SELECT id, name, amount, made FROM big WHERE id <= 1000 ORDER BY id";

struct TResult {
  double Ms = 0;
  int Rows = 0;  // rows the client holds at the end
  int Painted = 0;  // cells painted
};

// The grid as a list window shows it, painted once; the time runs from Start to the end of
// that paint.
TResult PaintGrid(TDataSource* source, const std::function<void()>& open, QElapsedTimer& t) {
  TAmbDBGrid grid;
  grid.resize(900, 700);
  grid.SetNumerated(true);
  int painted = 0;
  grid.OnDrawColumnCell = [&painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++painted; };
  grid.SetDataSource(source);
  t.start();
  open();
  grid.show();
  // The event loop lays the view out and paints it, as it does for a user.
  while (painted == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  TResult r;
  r.Ms = t.nsecsElapsed() / 1e6;
  r.Rows = source->DataSet()->RowCount();
  r.Painted = painted;
  return r;
}

TResult GridOverQuery(const QString& conninfo, const char* sql) {
  TAmbVirtualDatabase db;
  db.DatabaseName = QStringLiteral("B");
  // libpq's own keywords pass through the alias parameters as they are.
  db.ConnectionString = QString(conninfo).replace(QLatin1Char(' '), QLatin1Char(';'));
  db.Open();
  TAmbQuery q;
  q.SetDatabaseName(QStringLiteral("B"));
  q.SQL().SetText(QString::fromLatin1(sql));
  TDataSource source(&q);
  QElapsedTimer t;
  TResult r = PaintGrid(&source, [&q] { q.Open(); }, t);
  db.FinishPending();
  return r;
}

TResult RunCase(int which, const QString& conninfo) {
  switch (which) {
    case 0: {  // bare libpq: a cursor and the first 100 rows read into strings
      PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
      QElapsedTimer t;
      t.start();
      PQclear(PQexec(c, "BEGIN"));
      PQclear(PQexec(c, (QByteArray("DECLARE c NO SCROLL CURSOR FOR ") + kSelect).constData()));
      PGresult* res = PQexec(c, "FETCH 100 FROM c");
      QStringList cells;
      for (int row = 0; row < PQntuples(res); ++row)
        for (int col = 0; col < PQnfields(res); ++col) cells << QString::fromUtf8(PQgetvalue(res, row, col));
      TResult r;
      r.Ms = t.nsecsElapsed() / 1e6;
      r.Rows = PQntuples(res);
      PQclear(res);
      PQclear(PQexec(c, "COMMIT"));
      PQfinish(c);
      return r;
    }
    case 1: {  // the grid's own painting: the same screen from memory
      TMTable table;
      table.CreateField(QStringLiteral("id"), ftInteger);
      table.CreateField(QStringLiteral("name"), ftString, 60);
      table.CreateField(QStringLiteral("amount"), ftBCD)->SetPrecision(19);
      table.CreateField(QStringLiteral("made"), ftDateTime);
      TDataSource source(&table);
      QElapsedTimer t;
      // Opened and filled inside the timing, as the query is: the grid builds its columns then.
      return PaintGrid(&source, [&table] {
        table.Open();
        table.DisableControls();
        for (int i = 1; i <= 100; ++i)
          table.AppendRecord({Variant(i), Variant(QStringLiteral("Наименование строки %1").arg(i)), Variant(i * 1.25),
                              Variant(TDateTime(45000.5 + i))});
        table.First();
        table.EnableControls();
      }, t);
    }
    case 2: return GridOverQuery(conninfo, kSelect);
    case 3: return GridOverQuery(conninfo, kSelect1000);
    default: {  // the whole result in one PQexec, for contrast
      PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
      QElapsedTimer t;
      t.start();
      PGresult* res = PQexec(c, kSelect);
      TResult r;
      r.Ms = t.nsecsElapsed() / 1e6;
      r.Rows = PQntuples(res);
      PQclear(res);
      PQfinish(c);
      return r;
    }
  }
}

const char* kCaseNames[] = {
    "bare libpq: DECLARE + FETCH 100, read",
    "grid over TMTable, 100 rows (own paint)",
    "grid over 1,000,000-row query",
    "grid over 1,000-row query",
    "PQexec of the whole 1,000,000 rows",
};

// A case in this program started again: "--case N conninfo".
int ChildMain(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QByteArray runtime("/tmp/amb-bg-rt-XXXXXX");
  if (mkdtemp(runtime.data())) qputenv("XDG_RUNTIME_DIR", runtime);
  const int which = std::atoi(argv[2]);
  const QString conninfo = QString::fromUtf8(argv[3]);
  const long base = amb::bench::StatusKb("VmRSS:");
  QApplication app(argc, argv);
  amb::bench::UseProgramsStyle();
  const long afterApp = amb::bench::StatusKb("VmRSS:");
  TResult r;
  try {
    r = RunCase(which, conninfo);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  const long peak = amb::bench::StatusKb("VmHWM:");
  std::printf("%.1f\t%d\t%d\t%.1f\t%.1f\n", r.Ms, r.Rows, r.Painted, (peak - afterApp) / 1024.0, peak / 1024.0);
  (void)base;
  rmdir(runtime.constData());
  return 0;
}

QStringList RunChild(const char* self, int which, const QString& conninfo) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  const QByteArray number = QByteArray::number(which);
  const QByteArray ci = conninfo.toUtf8();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    dup2(pipefd[1], STDOUT_FILENO);
    execl(self, self, "--case", number.constData(), ci.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  QByteArray out;
  char buf[512];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, int(n));
  close(pipefd[0]);
  waitpid(pid, nullptr, 0);
  return QString::fromLatin1(out).trimmed().split(QLatin1Char('\t'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--case") == 0) return ChildMain(argc, argv);
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    cluster.Exec(QStringLiteral("CREATE TABLE big AS SELECT g AS id, 'Наименование строки ' || g AS name, "
                                "CAST(g * 1.25 AS NUMERIC(19,4)) AS amount, "
                                "TIMESTAMP '2023-01-01' + g * INTERVAL '1 minute' AS made "
                                "FROM generate_series(1, 1000000) g; ALTER TABLE big ADD PRIMARY KEY (id); ANALYZE big"));
    std::printf("%-42s %10s %10s %8s %14s %12s\n", "case (median of 5 runs)", "first ms", "rows held", "cells",
                "peak +MB", "peak MB");
    double bare = 0, own = 0, grid = 0;
    for (int which = 0; which < 5; ++which) {
      // Each run is a fresh process; the median run by time stands for the case.
      std::vector<QStringList> runs;
      for (int i = 0; i < (which == 4 ? 1 : 5); ++i) runs.push_back(RunChild(argv[0], which, conninfo));
      std::sort(runs.begin(), runs.end(), [](const QStringList& a, const QStringList& b) {
        return a.value(0).toDouble() < b.value(0).toDouble();
      });
      const QStringList r = runs[runs.size() / 2];
      std::printf("%-42s %10s %10s %8s %14s %12s\n", kCaseNames[which], qPrintable(r.value(0)), qPrintable(r.value(1)),
                  qPrintable(r.value(2)), qPrintable(r.value(3)), qPrintable(r.value(4)));
      if (which == 0) bare = r.value(0).toDouble();
      if (which == 1) own = r.value(0).toDouble();
      if (which == 2) grid = r.value(0).toDouble();
    }
    // The bare figure: the first rows from libpq plus painting as many rows of a table in memory.
    amb::bench::JudgeFigures(QStringLiteral("windows: grid's first paint over a 1,000,000-row query"), grid, bare + own, amb::bench::kListGoal);
  });
}
