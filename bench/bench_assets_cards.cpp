// The card file of the office data set (every card of the chart, the workstation's first list):
// its reopening to the first screen with the totals line against the list's statement and one
// SUM of cost and wear, run bare.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "GridCards.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase* db) {

    TGridCards list;
    list.Reopen();
    const QString sql = list.qSelect->SQL().Text();
    std::printf("card file: %d cards,%s\n", list.GetRecordCount(), qPrintable(list.TotalsText()));
    const QString totals = QStringLiteral("SELECT SUM(Cost), SUM(Loss) FROM MFCard");
    amb::bench::Judge(
        QStringLiteral("assets: card file, first screen with its totals"), amb::bench::kListGoal,
        [&] {
          amb::bench::ReopenScreen(list);
        },
        [&] {
          amb::bench::ReadBareScreen(db->DatabaseName, sql);
          amb::bench::OpenBare(db->DatabaseName, totals);
        },
        5, [&] { db->FinishPending(); });
  });
}
