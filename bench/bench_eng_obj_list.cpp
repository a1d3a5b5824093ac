// The list of guarded objects on the office data set (50,000 objects and flats, a fifth of them
// top-level, each with three sub-objects, one of them with a sub-object of its own; ten state
// rows each), with signings, work-desk equipment and agreement links: the first screen of the
// main list (top level, "Свернутая" set) and of the whole tree, beside the bare query of the
// objects in the same order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridEngObj.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Verdict.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using amb::bench::Median;
using amb::bench::Ms;
using amb::bench::OpenCurrentDatabase;

constexpr int kRuns = 5;
constexpr int kScreenRows = 40;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    int objects = 0, states = 0;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
      states = c.Scalar(QStringLiteral("SELECT count(*) FROM EngHst")).toInt();
    }
    TAmbDatabase* db = OpenCurrentDatabase(cluster.ConnInfo());
    InstallLibMainHooks();
    TCustomArm arm;
    arm.SetAsCurrent();

    std::printf("object list over %d objects and %d state rows (first %d rows; median of %d)\n", objects, states, kScreenRows, kRuns);
    const auto bare = [&](bool Collapsed) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().Assign({QStringLiteral("SELECT o.* FROM EngObj o WHERE o.Kind=1") +
                          (Collapsed ? QStringLiteral(" AND COALESCE(o.Path,'')='' ORDER BY o.Name")
                                     : QStringLiteral(" ORDER BY (rtrim(o.Path) || lpad(o.ObjKey::text, 8)) COLLATE \"C\""))});
      q.Open();
      for (int i = 0; i < kScreenRows && !q.Eof(); ++i) q.Next();
      q.Close();
    };
    for (bool collapsed : {true, false}) {
      std::unique_ptr<TGridEngObj> w;
      int rows = 0;
      amb::bench::Judge(
          QStringLiteral("eng: object list, first screen of %1").arg(collapsed ? QStringLiteral("the top level") : QStringLiteral("the whole tree")),
          amb::bench::kListGoal,
          [&] {
            w = std::make_unique<TGridEngObj>();
            w->SetAgreementKind(1);
            w->FltCollapsed->Value = collapsed;
            w->FltCollapsed->SetIsOn(collapsed);
            w->FltState->SetItemChecked(0, true);
            w->FltState->SetItemChecked(16, true);
            w->FltState->SetItemChecked(32, true);
            w->AskFilter = false;
            w->SetActions(MakeActionSet({actView, actFilter, actSort}));
            w->ShowPlain();
            w->Reopen();
            TDataSet* ds = w->GetDataSet();
            for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
            rows = w->GetRecordCount();
          },
          [&] { bare(collapsed); }, 5,
          [&] {
            w.reset();
            db->FinishPending();
          });
      std::printf("  %s: %d rows\n", collapsed ? "top level" : "whole tree", rows);
    }
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
