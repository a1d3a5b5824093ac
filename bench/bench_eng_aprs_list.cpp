// The device list without filters on the office data set (50,000 objects and flats, each with
// one signing and one equipment row, a third of them on the work desk only): the first screen
// of the latest signings of every object, beside the bare query of the same rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridEngAprs.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "Verdict.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRuns = 5;
constexpr int kScreenRows = 40;
constexpr double kGoalMs = 3000;

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    int objects = 0, rows = 0;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
      rows = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr")).toInt();
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;

    std::printf("device list over %d objects and %d equipment rows (first %d rows; median of %d)\n", objects, rows, kScreenRows,
                kRuns);
    const auto bare = [&] {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().Assign({QStringLiteral(
          "SELECT a.*, n.name, o.Name, w.Name, s.Name, o.BldNum, o.AprNum FROM EngObjApr a"
          " JOIN (SELECT ObjCode, max(HstKey) HstKey FROM EngObjHst WHERE GrpCode=HstKey GROUP BY ObjCode) h"
          "  ON h.ObjCode=a.ObjCode AND h.HstKey=a.HstCode"
          " LEFT JOIN nomenclature n ON n.keynom=a.NomCode LEFT JOIN EngObj o ON o.ObjKey=a.ObjCode"
          " LEFT JOIN reference s ON s.Code=o.StrCode LEFT JOIN AllRef w ON w.CodeSpr=o.Kind AND w.Code=o.OwnCode")});
      q.Open();
      for (int i = 0; i < kScreenRows && !q.Eof(); ++i) q.Next();
      q.Close();
    };
    std::unique_ptr<TgridEngAprs> w;
    int shown = 0;
    const amb::bench::TVerdict v = amb::bench::Judge(
        QStringLiteral("eng: device list without filters, first screen"), amb::bench::kListGoal,
        [&] {
          w = std::make_unique<TgridEngAprs>();
          w->AskFilter = false;
          w->SetActions(MakeActionSet({actView, actFilter, actSort}));
          w->ShowPlain();
          w->Reopen();
          TDataSet* ds = w->GetDataSet();
          for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
        },
        bare, kRuns,
        [&] {
          // Counting fetches every row: not part of the first screen. Settling follows the bare
          // step too, when there is no window.
          if (w) shown = w->GetRecordCount();
          w.reset();
          db->FinishPending();
        });
    amb::bench::JudgeAbsolute(QStringLiteral("eng: device list without filters, first screen (absolute)"), v.Ms, kGoalMs);
    std::printf("  %d rows\n", shown);
  });
}
