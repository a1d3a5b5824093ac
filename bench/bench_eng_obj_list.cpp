// The list of guarded objects on the office data set (50,000 objects and flats, a fifth of them
// top-level, each with three sub-objects, one of them with a sub-object of its own; ten state
// rows each), with signings, work-desk equipment and agreement links: the first screen of the
// main list (top level, "Свернутая" set) and of the whole tree, beside the bare query of the
// objects with the same columns in the same order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridEngObj.h"
#include "PgConnection.h"
#include "ProgramBench.h"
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
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    int objects = 0, states = 0;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
      states = c.Scalar(QStringLiteral("SELECT count(*) FROM EngHst")).toInt();
    }
    TAmbDatabase* db = OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;

    std::printf("object list over %d objects and %d state rows (first %d rows; median of %d)\n", objects, states, kScreenRows, kRuns);
    // The list's columns in one statement: the reference names, the state of the latest dated
    // history row (kept to not cancelled ones, as the list's state filter does), the owner, the
    // export mark, the units of the latest signing, the contract numbers and, for flats, the
    // telephone; in the list's order.
    const auto bare = [&](bool Collapsed) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().Assign(
          {QStringLiteral("SELECT o.ObjKey, o.Kind, COALESCE(o.Path,'') Path, o.FlgRoom, CASE WHEN o.FlgRoom=2 THEN 'П' ELSE '' END strroom,"
                          " o.MHIG, COALESCE(St.ObjStat,0) StatCode, CASE COALESCE(St.ObjStat,0) WHEN 16 THEN 'на охр.' WHEN 32 THEN 'приост.'"
                          " WHEN 48 THEN 'расторгн.' ELSE 'предв.' END StatName, Agr.AgrNum,"
                          " left(repeat(' ', length(COALESCE(o.Path,''))/8) || COALESCE(o.Name,''),60) TcoName,"
                          " CASE WHEN o.Kind IN (1,2) THEN left(Own.Name,60) ELSE '' END OwnName, Str.Name StrName, o.BldNum, o.AprNum,"
                          " Who.Name WhoSrvName, U.Wgh, o.BegDate, left(Prt.Name,40) PrtName, o.FlrNum, o.EntNum, left(Twn.Name,40) TwnName,"
                          " left(Rgn.Name,40) RgnName, o.MountDate, o.RepairDate, Ph.Phone, o.OwnCode, o.WhoSrvCode, Exp.ExpDate,"
                          " (rtrim(COALESCE(o.Path,'')) || lpad(o.ObjKey::text, 8)) COLLATE \"C\" TreeOrd"),
           QStringLiteral("FROM EngObj o LEFT JOIN Reference Str ON Str.Code=o.StrCode LEFT JOIN Reference Prt ON Prt.Code=o.PrtCode"),
           QStringLiteral("LEFT JOIN Reference Twn ON Twn.Code=o.TwnCode LEFT JOIN Reference Rgn ON Rgn.Code=o.RgnCode"),
           QStringLiteral("LEFT JOIN AllRef Own ON o.Kind IN (1,2) AND Own.CodeSpr=o.Kind AND Own.Code=o.OwnCode"),
           QStringLiteral("LEFT JOIN Firm Who ON Who.Code=o.WhoSrvCode"),
           QStringLiteral("LEFT JOIN LATERAL (SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=o.ObjKey AND COALESCE(h.CluCode,0)=0"
                          " ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) St ON TRUE"),
           QStringLiteral("LEFT JOIN LATERAL (SELECT x.Wgh FROM EngObjHst x WHERE x.ObjCode=o.ObjKey AND x.GrpCode=x.HstKey"
                          " ORDER BY x.HstDate DESC NULLS LAST, x.HstKey DESC LIMIT 1) U ON TRUE"),
           QStringLiteral("LEFT JOIN (SELECT Id, MAX(ExpDate) ExpDate FROM AgrExpRec WHERE Kind=1 GROUP BY Id) Exp ON Exp.Id=o.ObjKey"),
           // The contracts object by object for the top level's few; grouped once for the whole tree.
           Collapsed ? QStringLiteral("LEFT JOIN LATERAL (SELECT MAX(d.AgrKey) AgrKey, left(COALESCE(string_agg(NULLIF(d.AgrNum,''), ',' ORDER BY d.AgrKey),''),255) AgrNum"
                                      " FROM (SELECT DISTINCT h.AgrKey, h.AgrNum FROM EngObjCluMns m JOIN AgrObj a ON a.ObjKey=m.AgrObjLstCode"
                                      " JOIN AgrHdr h ON h.AgrKey=a.AgrCode WHERE m.EngObjCode=o.ObjKey AND COALESCE(m.EngCluCode,0)=0) d) Agr ON TRUE")
                     : QStringLiteral("LEFT JOIN (SELECT d.ObjCode, MAX(d.AgrKey) AgrKey, left(COALESCE(string_agg(NULLIF(d.AgrNum,''), ',' ORDER BY d.AgrKey),''),255) AgrNum"
                                      " FROM (SELECT DISTINCT m.EngObjCode ObjCode, h.AgrKey, h.AgrNum FROM EngObjCluMns m JOIN AgrObj a ON a.ObjKey=m.AgrObjLstCode"
                                      " JOIN AgrHdr h ON h.AgrKey=a.AgrCode WHERE COALESCE(m.EngCluCode,0)=0) d GROUP BY d.ObjCode) Agr ON Agr.ObjCode=o.ObjKey"),
           QStringLiteral("LEFT JOIN LATERAL (SELECT left(Sch.Phone,30) Phone FROM AgrHdr h JOIN AgrObjSch Sch ON Sch.AgrCode=h.AgrKey AND Sch.HstCode=h.HstCode"
                          " WHERE o.Kind=2 AND h.AgrKey=Agr.AgrKey AND COALESCE(Sch.Phone,'')<>'' ORDER BY Sch.SchKey LIMIT 1) Ph ON TRUE"),
           QStringLiteral("WHERE o.Kind=1 AND COALESCE(St.ObjStat,0) IN (0,16,32)") +
               (Collapsed ? QStringLiteral(" AND COALESCE(o.Path,'')='' ORDER BY TcoName") : QStringLiteral(" ORDER BY TreeOrd"))});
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
            // Showing the window opens the list, as the menu does; a Reopen after it built it twice.
            w->ShowPlain();
            TDataSet* ds = w->GetDataSet();
            for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
          },
          [&] { bare(collapsed); }, 5,
          [&] {
            // Counting fetches every row: not part of the first screen. Settling follows the
            // bare step too, when there is no window.
            if (w) rows = w->GetRecordCount();
            w.reset();
            db->FinishPending();
          });
      std::printf("  %s: %d rows\n", collapsed ? "top level" : "whole tree", rows);
    }
  });
}
