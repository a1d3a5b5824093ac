// The precious-metal inventory list and the balance and movement statement of the asset register
// over 50,000 cards, one in five holding gold and silver in two rows each (40,000 metal rows),
// with a receipt line per card and write-offs of one card in fifty: each built into its work
// table, beside bare SQL that gives the same rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "DragMetReports.h"
#include "ProgramBench.h"
#include "QueryUtils.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Times two precious-metal reports against SQL written by hand over one generated register.
// FixtureSql fills the cards, metal rows and movement lines, main sets the metal codes, and each
// Judge call sets a fill function and its drop against one bare query. The two sides ask for the
// same figures only while the dates, centre and metal codes in the calls match the literals in the
// SQL.
constexpr int kCards = 50000;

QString FixtureSql() {
  // Every fifth card gets four metal rows: m % 2 alternates codes 51 and 52, so card 5 has 0.006
  // twice for each and sums to 0.012. Every fiftieth card is written off, and as 50 is a multiple
  // of 5 all of those hold metal. One receipt and at most one write-off line per card keep the
  // joins in BareMovementSql from adding a weight twice.
  return QStringLiteral(
             "INSERT INTO MFCard (OfcKey, OfcNum, InvNum, Name, BegDate, ActMY, Account, Cost, FlgExit, ExitMY, Place, Plan_Id, Reg)"
             " SELECT i, i, 'И' || i, 'Карточка ' || i, timestamp '2015-01-10', timestamp '2015-01-01', '101.' || (i % 10),"
             " 1000, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 50 = 0 THEN timestamp '2024-06-01' END, '04', 'P1',"
             " CASE WHEN i % 4 = 0 THEN 7 ELSE 20 END FROM generate_series(1, %1) i;"
             "INSERT INTO MFDragMet (CardKey, VidMet, Weight)"
             " SELECT i, 51 + m % 2, 0.001 * (1 + i % 97) FROM generate_series(5, %1, 5) i, generate_series(0, 3) m;"
             "INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name)"
             " SELECT 1, 1, timestamp '2015-01-10', timestamp '2015-01-01', i, i, 'Карточка ' || i FROM generate_series(1, %1) i;"
             "INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name)"
             " SELECT 3, 2, timestamp '2024-06-10', timestamp '2024-06-01', i, i, 'Карточка ' || i FROM generate_series(50, %1, 50) i;"
             "ANALYZE MFCard; ANALYZE MFDragMet; ANALYZE MFMove;")
      .arg(kCards);
}

// The list at 1 July 2024 of centre 20, written plainly: the four metals per card, numbered and
// paged by seven.
QStringList BareInventorySql() {
  // Cards written off in June fail the ExitMY test, and every fourth card belongs to centre 7,
  // which leaves 7,000 of the 10,000 cards with metal. Adding 6 before the integer division rounds
  // up: rows 1 to 7 give page 1, and row 8 gives 14 / 7 = 2.
  return amb::bench::BareIntoTable(QStringLiteral(
              "SELECT *, (Ord + 6) / 7 Pg FROM (SELECT c.OfcKey, c.Name, c.InvNum,"
              " SUM(CASE WHEN d.VidMet = 51 THEN d.Weight END) au, SUM(CASE WHEN d.VidMet = 52 THEN d.Weight END) ag,"
              " SUM(CASE WHEN d.VidMet = 53 THEN d.Weight END) pt, SUM(CASE WHEN d.VidMet = 54 THEN d.Weight END) mpg,"
              " row_number() OVER (ORDER BY c.Name, c.InvNum, c.OfcKey) Ord"
              " FROM MFDragMet d JOIN MFCard c ON c.OfcKey = d.CardKey"
              " WHERE d.VidMet IN (51, 52, 53, 54) AND COALESCE(c.ActMY, c.BegDate) < '2024-07-01'"
              " AND (c.ExitMY >= '2024-07-01' OR c.ExitMY IS NULL) AND c.Plan_Id = 'P1' AND c.Reg = 20"
              " GROUP BY c.OfcKey, c.Name, c.InvNum) s;"));
}

// The year 2024 of all centres, written plainly: the stock at both ends and the lines of the year.
QStringList BareMovementSql() {
  // The opening stock takes in all 10,000 cards with metal, as an exit in June comes after
  // January. The closing stock lacks the 1,000 written off, whose weight is in o, so b - o = e.
  // The receipts are of 2015, so i stays NULL.
  return amb::bench::BareIntoTable(QStringLiteral(
              "SELECT d.VidMet,"
              " SUM(CASE WHEN COALESCE(c.ActMY, c.BegDate) < '2024-01-01' AND (c.ExitMY >= '2024-01-01' OR c.ExitMY IS NULL)"
              "  THEN d.Weight END) b,"
              " SUM(CASE WHEN COALESCE(c.ActMY, c.BegDate) < '2024-12-31' AND (c.ExitMY >= '2024-12-31' OR c.ExitMY IS NULL)"
              "  THEN d.Weight END) e,"
              " (SELECT SUM(x.Weight) FROM MFDragMet x JOIN MFMove m ON m.OfcCode = x.CardKey JOIN MFCard k ON k.OfcKey = x.CardKey"
              "  WHERE m.FlgDir = 1 AND m.DocDate >= '2024-01-01' AND m.DocDate <= '2024-12-31' AND x.VidMet = d.VidMet"
              "  AND k.Plan_Id = 'P1') i,"
              " (SELECT SUM(x.Weight) FROM MFDragMet x JOIN MFMove m ON m.OfcCode = x.CardKey JOIN MFCard k ON k.OfcKey = x.CardKey"
              "  WHERE m.FlgDir = 3 AND m.DocDate >= '2024-01-01' AND m.DocDate <= '2024-12-31' AND x.VidMet = d.VidMet"
              "  AND k.Plan_Id = 'P1') o"
              " FROM MFDragMet d JOIN MFCard c ON c.OfcKey = d.CardKey WHERE d.VidMet IN (51, 52, 53, 54) AND c.Plan_Id = 'P1'"
              " GROUP BY d.VidMet;"));
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Data = amb::bench::TBenchData::Empty, .OfficePlan = true, .Rows = FixtureSql()};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::InstallProgramHooks();
    // Slots 0 to 3 get codes 51 to 54, the ones the fixture and the bare SQL use. This has to come
    // before the first fill.
    for (int i = 0; i < 4; ++i) DragMetCfgSet(i, QString::number(51 + i));
    std::printf("%d cards, %d holding gold and silver\n", kCards, kCards / 5);

    const auto bare = [&](const QStringList& Sql) {
      return [&db, Sql] {
        amb::bench::ExecLines(db->DatabaseName, Sql);
      };
    };
    amb::bench::Judge(QStringLiteral("assets: precious-metal inventory list of one centre, 50,000 cards"), amb::bench::kReportGoal,
                      [] {
                        FillDragMetInventory(TDateTime::EncodeDate(2024, 7, 1), QString(), 20);
                        // The same drop follows both fills, so it must run before the next one, in
                        // this measurement or the other.
                        DropDragMetTable();
                      },
                      bare(BareInventorySql()));
    amb::bench::Judge(QStringLiteral("assets: precious-metal balance and movement of a year, 50,000 cards"), amb::bench::kReportGoal,
                      [] {
                        // The 0 stands where the inventory call has its centre; the bare SQL here
                        // filters on none.
                        FillDragMetMovement(TDateTime::EncodeDate(2024, 1, 1), TDateTime::EncodeDate(2024, 12, 31), 0);
                        DropDragMetTable();
                      },
                      bare(BareMovementSql()));
  });
}
