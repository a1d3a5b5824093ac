// The list of guarded objects over 50,000 objects and flats (10,000 top-level ones, each with
// three sub-objects, one of them with a sub-object of its own) and 500,000 state history rows
// (ten per object), with signings, work-desk equipment and agreement links: the first screen of
// the main list (top level, "Свернутая" set) and of the whole tree, beside the bare query of the
// objects in the same order. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridEngObj.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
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

void Generate(amb::pg::PgConnection& c) {
  c.Exec(QStringLiteral(
      "INSERT INTO Firm (code, shifr, name, del) SELECT i, 'F' || i, 'Организация ' || i, 0 FROM generate_series(1, 5000) i;"
      "INSERT INTO Flat (keycnt, numcnt, FIO, del) SELECT i, 'P' || i, 'Жилец ' || i, 0 FROM generate_series(1, 10000) i;"
      "INSERT INTO reference (code, type, shifr, name, del) SELECT 90000 + i, 'улицы', 'S' || i, 'улица ' || i, 0"
      " FROM generate_series(1, 300) i;"
      // Top-level object t (1..10000): a flat every fifth; children 10000+3t-2..10000+3t; the first
      // child's own child 40000+t.
      "INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BldNum, AprNum, BegDate, FlgRoom)"
      " SELECT t, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, '', 'Объект ' || t, t % 5000 + 1, 90001 + t % 300, (t % 90)::text,"
      "  '', DATE '2020-01-01' + t % 1500, 1 FROM generate_series(1, 10000) t;"
      "INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BldNum, BegDate, FlgRoom)"
      " SELECT 10000 + 3 * t - 2 + n, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, lpad(t::text, 8), 'Помещение ' || t || '.' || n,"
      "  t % 5000 + 1, 90001 + t % 300, (t % 90)::text, DATE '2020-01-01' + t % 1500, 2"
      " FROM generate_series(1, 10000) t, generate_series(0, 2) n;"
      "INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, StrCode, BegDate, FlgRoom)"
      " SELECT 40000 + t, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, lpad(t::text, 8) || lpad((10000 + 3 * t - 2)::text, 8),"
      "  'Комната ' || t, t % 5000 + 1, 90001 + t % 300, DATE '2020-01-01' + t % 1500, 2 FROM generate_series(1, 10000) t;"
      "SELECT setval(pg_get_serial_sequence('engobj','objkey'), 50000);"
      // Ten state rows an object: taken, then suspended and resumed in turn; every seventh removed last.
      "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper)"
      " SELECT o.ObjKey, 0, DATE '2020-01-01' + n * 60, CASE WHEN n = 0 THEN 0 WHEN n = 9 AND o.ObjKey % 7 = 0 THEN 3"
      "  WHEN n % 2 = 1 THEN 2 ELSE 1 END FROM EngObj o, generate_series(0, 9) n;"
      "INSERT INTO EngObjHst (HstKey, GrpCode, AgrCode, ObjCode, HstDate, Wgh)"
      " SELECT ObjKey, ObjKey, 0, ObjKey, DATE '2021-01-01', 1.5 FROM EngObj;"
      "INSERT INTO EngObjApr (ObjCode, HstCode, GrpCode, FlgGrp, NomCode, Qnt, Wgh)"
      " SELECT ObjKey, CASE WHEN ObjKey % 3 = 0 THEN 0 ELSE ObjKey END, 0, 1, 1, 1, 1.5 FROM EngObj;"
      "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode)"
      " SELECT t, CASE WHEN t % 5 = 0 THEN 2 ELSE 1 END, 'Д-' || t, 1, t % 5000 + 1, 16, 0 FROM generate_series(1, 10000) t;"
      "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName) SELECT AgrKey, AgrKey, Kind, 'Объект ' || AgrKey FROM AgrHdr;"
      "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) SELECT AgrKey, 0, AgrKey FROM AgrHdr;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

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
      Generate(c);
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
      std::vector<double> list, query;
      int rows = 0;
      for (int r = 0; r < kRuns; ++r) {
        auto w = std::make_unique<TGridEngObj>();
        w->SetAgreementKind(1);
        w->FltCollapsed->Value = collapsed;
        w->FltCollapsed->SetIsOn(collapsed);
        w->FltState->SetItemChecked(0, true);
        w->FltState->SetItemChecked(16, true);
        w->FltState->SetItemChecked(32, true);
        w->AskFilter = false;
        w->SetActions(MakeActionSet({actView, actFilter, actSort}));
        w->ShowPlain();
        list.push_back(Ms([&] {
          w->Reopen();
          TDataSet* ds = w->GetDataSet();
          for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
        }));
        rows = w->GetRecordCount();
        query.push_back(Ms([&] { bare(collapsed); }));
      }
      std::printf("  %s (%d rows): first screen of the list %.1f ms, bare query of the objects %.1f ms\n",
                  collapsed ? "top level" : "whole tree", rows, Median(list), Median(query));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
