// The fund distribution's expense documents "Распределение средств" on the office data set with
// a year of documents of 12 districts over 200 expense articles: the first screen of the list
// the main window opens, against the bare statement giving the same columns in the same order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridDisp.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Verdict.h"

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

void ReadScreen(TDataSet* Ds) {
  for (int i = 0; i < kScreenRows && !Ds->Eof(); ++i) Ds->Next();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    const int count = kDocuments / int(amb::bench::OfficeScaleFromEnvironment());
    {
      amb::pg::PgConnection admin(cluster.ConnInfo());
      AddYear(admin, count < 1 ? 1 : count);
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    InstallLibMainHooks();
    TCustomArm arm;
    arm.SetAsCurrent();
    std::unique_ptr<TGridDisp> w;
    // Showing the window opens the list, as the menu does.
    const auto open = [&] {
      w = std::make_unique<TGridDisp>();
      w->SetDirection(1);
      w->AskFilter = false;
      w->ShowPlain();
      ReadScreen(w->GetDataSet());
    };
    open();
    std::printf("expense documents: %d rows\n", w->GetRecordCount());
    w.reset();
    db->FinishPending();
    amb::bench::Judge(
        QStringLiteral("fund: expense documents list, first screen of a year"), amb::bench::kListGoal, open,
        [&] {
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          q.SQL().SetText(QStringLiteral("SELECT Disp.*, Par.Shifr FROM AmbDisp Disp LEFT OUTER JOIN AmbParagraf Par ON Par.ID=Disp.ParCode"
                                         " WHERE Disp.Dir=1 ORDER BY Disp.DateReg"));
          q.Open();
          ReadScreen(&q);
        },
        5, [&] {
          w.reset();
          db->FinishPending();
          db->FinishListsPending();
        });
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
