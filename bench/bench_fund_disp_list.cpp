// The fund distribution's expense documents "Распределение средств" on the office data set with
// a year of documents of 12 districts over 200 expense articles: the first screen of the list
// the main window opens until it is painted, against the bare statement giving the same columns
// in the same order plus painting the same rows.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridDisp.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "ProgramsStyle.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDocuments = 20000;
constexpr int kScreenRows = 40;

// Articles and the year's documents, keyed above the office's own.
void AddYear(amb::pg::PgConnection& Db, int Count) {
  Db.Exec(QStringLiteral("INSERT INTO AmbParagraf (ID, Shifr, Name, Del) SELECT 900000+g, 'СТ'||g, 'Статья '||g, 0"
                         " FROM generate_series(1, 200) g ON CONFLICT DO NOTHING;"
                         "INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll, Comm, NPlt, IsNeBud, IsKass, UserName, ChgDate)"
                         " SELECT 900000+g, g % 2, TIMESTAMP '2025-01-01' + (g % 365) * INTERVAL '1 day', 900001 + g % 200,"
                         " 1000 + g % 977, 'Район '||(g % 12 + 1), (g % 500)::text, g % 5 / 4, g % 7 / 6, 'clerk', TIMESTAMP '2025-12-31'"
                         " FROM generate_series(1, %1) g ON CONFLICT DO NOTHING;"
                         "ANALYZE AmbParagraf; ANALYZE AmbDisp;")
              .arg(Count));
}

// The first screen, a line a row: every field as the data set gives it.
QStringList ScreenRows(TDataSet* Ds) {
  QStringList rows;
  Ds->First();
  for (int i = 0; i < kScreenRows && !Ds->Eof(); ++i, Ds->Next()) {
    QStringList row;
    for (int f = 0; f < Ds->FieldCount(); ++f) row << Ds->Fields(f)->AsString();
    rows << row.join(QLatin1Char('|'));
  }
  return rows;
}

// Events run until the grid has painted, as they do for a user.
void WaitPainted(const int& Painted) {
  QElapsedTimer t;
  t.start();
  while (Painted == 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (Painted == 0) throw std::runtime_error("the grid painted nothing");
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Prepare = [](amb::pg::PgConnection& Admin) { AddYear(Admin, amb::bench::ScaledCount(kDocuments)); }};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::UseProgramsStyle();
    amb::bench::TProgramArm arm;
    std::unique_ptr<TGridDisp> w;
    int painted = 0;
    // Showing the window opens the list, as the menu does; it counts once painted.
    const auto open = [&] {
      w = std::make_unique<TGridDisp>();
      w->SetDirection(1);
      w->AskFilter = false;
      painted = 0;
      w->Grid->OnDrawColumnCell = [&painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++painted; };
      w->ShowPlain();
      WaitPainted(painted);
    };
    const QString bareSql = QStringLiteral(
        "SELECT Disp.*, Par.Shifr FROM AmbDisp Disp LEFT OUTER JOIN AmbParagraf Par ON Par.ID=Disp.ParCode"
        " WHERE Disp.Dir=1 ORDER BY Disp.DateReg");
    const auto bareRows = [&] {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(bareSql);
      q.Open();
      return ScreenRows(&q);
    };
    open();
    std::printf("expense documents: %d rows\n", w->GetRecordCount());
    // The bare statement must give the window's first screen.
    const QStringList listRows = ScreenRows(w->GetDataSet());
    const QStringList plainRows = bareRows();
    if (listRows != plainRows)
      throw std::runtime_error(QStringLiteral("the bare statement's first screen differs from the list's (%1 rows against %2): %3 / %4")
                                   .arg(plainRows.size())
                                   .arg(listRows.size())
                                   .arg(plainRows.value(0), listRows.value(0))
                                   .toStdString());
    // Painting the same rows: the grid of the window already open over them painted once more.
    std::unique_ptr<TGridDisp> shown = std::move(w);
    int shownPainted = 0;
    shown->Grid->OnDrawColumnCell = [&shownPainted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++shownPainted; };
    const auto paint = [&] {
      const int before = shownPainted;
      shown->Grid->viewport()->repaint();
      if (shownPainted == before) throw std::runtime_error("the grid painted nothing");
    };
    db->FinishPending();
    db->FinishListsPending();
    amb::bench::Judge(
        QStringLiteral("fund: expense documents list, first screen of a year"), amb::bench::kListGoal, open,
        [&] {
          bareRows();
          paint();
        },
        5, [&] {
          w.reset();
          db->FinishPending();
          db->FinishListsPending();
        });
    shown.reset();
  });
}
