// A data grid over a 200,000-row query of sixteen wide columns, shown in a window far narrower
// than its columns: the time to open it and paint the first screen, then to move to the last
// column with End and see it painted, then twenty more trips End / Home along the row. Each
// figure comes with the rows the client holds afterwards: moving along a row should read none.
// For contrast, a batch that is needed (Down from the last row read) and the same batch read
// without a grid. Starts a throw-away cluster; the median of five runs is printed.
// A batch asked for right after opening also waits for the server to finish the COMMIT that
// keeps the cursor (it stores the whole result there), which the End figure then includes.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "ProgramsStyle.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kColumns = 16;
constexpr int kTrips = 20;

struct TRun {
  double OpenMs = 0;
  int OpenRows = 0;
  double EndMs = 0;
  int EndRows = 0;
  double TripsMs = 0;
  int TripsRows = 0;
  double DownMs = 0;
  int DownRows = 0;
  double FetchMs = 0;
};

QString WideSelect() {
  QString sql = QStringLiteral("SELECT id");
  for (int i = 1; i < kColumns; ++i) sql += QStringLiteral(", c%1").arg(i);
  return sql + QStringLiteral(" FROM wide ORDER BY id");
}

void Key(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Until the grid painted a cell again (or a second passed).
void WaitPainted(int& painted) {
  painted = 0;
  QElapsedTimer t;
  t.start();
  while (painted == 0 && t.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TRun RunOnce() {
  TAmbQuery q;
  q.SetDatabaseName(QStringLiteral("B"));
  q.SQL().SetText(WideSelect());
  TDataSource source(&q);
  TAmbDBGrid grid;
  grid.resize(900, 600);
  grid.SetNumerated(true);
  int painted = 0;
  grid.OnDrawColumnCell = [&painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++painted; };
  grid.SetDataSource(&source);
  TRun r;
  QElapsedTimer t;
  t.start();
  q.Open();
  grid.show();
  grid.setFocus();
  WaitPainted(painted);
  r.OpenMs = t.nsecsElapsed() / 1e6;
  r.OpenRows = q.RowCount();

  t.restart();
  Key(&grid, Qt::Key_End);
  WaitPainted(painted);
  r.EndMs = t.nsecsElapsed() / 1e6;
  r.EndRows = q.RowCount();
  if (grid.currentIndex().column() != kColumns - 1) std::fprintf(stderr, "End did not reach the last column\n");

  t.restart();
  for (int i = 0; i < kTrips; ++i) {
    Key(&grid, Qt::Key_Home);
    WaitPainted(painted);
    Key(&grid, Qt::Key_End);
    WaitPainted(painted);
  }
  r.TripsMs = t.nsecsElapsed() / 1e6;
  r.TripsRows = q.RowCount();

  // For contrast, a batch that is needed: Down from the last row read.
  q.SetCurrentRow(q.RowCount() - 1);
  WaitPainted(painted);
  t.restart();
  Key(&grid, Qt::Key_Down);
  WaitPainted(painted);
  r.DownMs = t.nsecsElapsed() / 1e6;
  r.DownRows = q.RowCount();
  grid.SetDataSource(nullptr);
  // And the same batch without a grid.
  t.restart();
  q.FetchMore();
  r.FetchMs = t.nsecsElapsed() / 1e6;
  return r;
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QByteArray runtime("/tmp/amb-gs-rt-XXXXXX");
  if (mkdtemp(runtime.data())) qputenv("XDG_RUNTIME_DIR", runtime);
  const int rc = amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::UseProgramsStyle();
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    {
      amb::pg::PgConnection c(conninfo);
      QString sql = QStringLiteral("CREATE TABLE wide AS SELECT g AS id");
      for (int i = 1; i < kColumns; ++i) sql += QStringLiteral(", 'столбец %1 строка ' || g AS c%1").arg(i);
      c.Exec(sql + QStringLiteral(" FROM generate_series(1, %1) g; ALTER TABLE wide ADD PRIMARY KEY (id); ANALYZE wide").arg(kRows));
    }
    TAmbVirtualDatabase db;
    db.DatabaseName = QStringLiteral("B");
    // libpq's own keywords pass through the alias parameters as they are.
    db.ConnectionString = QString(conninfo).replace(QLatin1Char(' '), QLatin1Char(';'));
    db.Open();
    std::vector<TRun> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(RunOnce());
    const auto med = [&runs](auto get) {
      std::vector<double> v;
      for (const TRun& r : runs) v.push_back(double(get(r)));
      return Median(v);
    };
    std::printf("grid over a %d-row query, %d columns, window 900 x 600 (median of 5 runs)\n", kRows, kColumns);
    std::printf("%-44s %10s %12s\n", "step", "ms", "rows held");
    std::printf("%-44s %10.1f %12.0f\n", "open and first paint", med([](const TRun& r) { return r.OpenMs; }),
                med([](const TRun& r) { return r.OpenRows; }));
    std::printf("%-44s %10.1f %12.0f\n", "End: to the last column, painted", med([](const TRun& r) { return r.EndMs; }),
                med([](const TRun& r) { return r.EndRows; }));
    std::printf("%-44s %10.1f %12.0f\n", "20 more trips Home / End, painted", med([](const TRun& r) { return r.TripsMs; }),
                med([](const TRun& r) { return r.TripsRows; }));
    std::printf("%-44s %10.1f %12.0f\n", "Down past the last row read, painted", med([](const TRun& r) { return r.DownMs; }),
                med([](const TRun& r) { return r.DownRows; }));
    std::printf("%-44s %10.1f\n", "the next batch read without a grid", med([](const TRun& r) { return r.FetchMs; }));
    std::printf("%-44s %10.1f\n", "open + move to the last column",
                med([](const TRun& r) { return r.OpenMs + r.EndMs; }));
    db.FinishPending();
  });
  rmdir(runtime.constData());
  return rc;
}
