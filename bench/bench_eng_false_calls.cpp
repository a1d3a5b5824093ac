// The false-alarm detail by days for a whole year of 200,000 triggers (800 objects and flats of
// the three kinds, four servicing organisations, twenty causes): the window's opening, with its
// pivot of the counts into a day column per day, beside the bare grouped query of the counts.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridFalseCallDetail.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTriggers = 200000;
constexpr int kRuns = 5;

// All values follow from n. Trigger 98 falls on 9 April 2023 at 01:38, on object 99 with cause
// 700013 (98 / 3 is 32, 32 % 20 is 12); every 97th has no cause. Each day of the year gets 547 or
// 548 triggers, so no day column is empty.
void Fill(amb::pg::PgConnection& C) {
  C.Exec(QStringLiteral(
      "INSERT INTO EngWhoSrv (FrmCode, FGUP) VALUES (1, 1), (2, 0), (3, 1), (4, 0);"
      "INSERT INTO reference (code, type, shifr, name, del)"
      " SELECT 700000 + n, 'ПРИЧСРАБ', 'C' || lpad(n::text, 2, '0'), 'Причина ' || n, 0 FROM generate_series(1, 20) n;"
      "INSERT INTO EngObj (ObjKey, Kind, Name, WhoSrvCode, MHIG)"
      " SELECT n, CASE WHEN n % 3 = 0 THEN 1 ELSE 2 END, 'Объект ' || n, n % 5, CASE WHEN n % 7 = 0 THEN 1 ELSE 0 END"
      " FROM generate_series(1, 800) n;"
      "INSERT INTO EngSrb (SrbDate, ObjCode, CauCode)"
      " SELECT TIMESTAMP '2023-01-01' + (n % 365) * INTERVAL '1 day' + (n % 1440) * INTERVAL '1 minute',"
      "  1 + n % 800, CASE WHEN n % 97 = 0 THEN 0 ELSE 700001 + (n / 3) % 20 END FROM generate_series(1, %1) n;"
      "ANALYZE EngSrb; ANALYZE EngObj; ANALYZE reference; ANALYZE EngWhoSrv")
             .arg(kTriggers));
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    // Starts without the office data, since Fill inserts objects under fixed keys 1 to 800.
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      Fill(c);
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;

    std::printf("false-alarm detail for 2023 over %d triggers (median of %d)\n", kTriggers, kRuns);
    // Lives outside the timed step, so that the settling step can destroy the window outside it.
    std::unique_ptr<TGridFalseCallDetail> w;
    int rows = 0, fields = 0;
    amb::bench::Judge(
        QStringLiteral("eng: false-alarm detail by days of a year"), amb::bench::kReportGoal,
        [&] {
          // The period and AskFilter must be set before ShowPlain, which already builds the window
          // with them.
          w = std::make_unique<TGridFalseCallDetail>();
          w->FltPer->SetMinValue(TDateTime::EncodeDate(2023, 1, 1).Value());
          w->FltPer->SetMaxValue(TDateTime::EncodeDate(2023, 12, 31).Value());
          w->AskFilter = false;
          // Showing the window builds it once, as the menu item does.
          w->ShowPlain();
          // Counting fetches every row, and it belongs inside the timed step here: the bare side
          // reads its result to the end as well.
          rows = w->GetRecordCount();
          fields = w->GetDataSet()->FieldCount();
        },
        [&] {
          // Groups by organisation class, cause, object class and day. A trigger whose object has
          // no servicing organisation gets class 2, one with FGUP set 0, the rest 1. The day is a
          // whole number counted from 1899-12-30, as TDateTime counts: 2023-01-01 is 44927. The
          // upper bound is exclusive, so all of 31 December is in.
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          q.SQL().Assign(
              {QStringLiteral("SELECT CASE WHEN COALESCE(obj.WhoSrvCode,0)=0 THEN 2 WHEN COALESCE(WhoSrv.FGUP,0)=1 THEN 0 ELSE 1 END,"
                              "COALESCE(Cau.Shifr,''),COALESCE(Cau.Name,''),"
                              "CASE WHEN COALESCE(obj.Kind,0)<>2 THEN 0 WHEN COALESCE(obj.MHIG,0)=1 THEN 2 ELSE 1 END,"
                              "Srb.SrbDate::date-DATE '1899-12-30',COUNT(*)"),
               QStringLiteral("FROM EngSrb Srb LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Srb.ObjCode"),
               QStringLiteral("LEFT OUTER JOIN reference Cau ON Cau.code=Srb.CauCode"),
               QStringLiteral("LEFT OUTER JOIN EngWhoSrv WhoSrv ON WhoSrv.FrmCode=obj.WhoSrvCode"),
               QStringLiteral("WHERE Srb.SrbDate>='2023-01-01' AND Srb.SrbDate<'2024-01-01' GROUP BY 1,2,3,4,5 ORDER BY 2,3")});
          q.Open();
          while (!q.Eof()) q.Next();
          q.Close();
        },
        kRuns,
        [&] {
          // Also runs after the bare step, when there is no window and the reset does nothing.
          w.reset();
          db->FinishPending();
        });
    // Both figures come from the last run of the window.
    std::printf("  %d rows of %d columns\n", rows, fields);
  });
}
