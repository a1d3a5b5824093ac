// A received day taken into the books: the proposal of payment orders for 500 outgoing documents
// against 200,000 orders (the five-level cascade), and the tree of a day of 2,000 documents, each
// with its statement document and its order, built and shown. Starts a throw-away cluster of its
// own; the window runs on the offscreen platform.
#include "AmbDX.h"
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "ProgramsStyle.h"
#include "SedBooks.h"
#include "TreeSedLst.h"

#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 3;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::UseProgramsStyle();
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      // 2,000 legal entities; 200,000 orders; day 1 with 500 outgoing documents, every fourth
      // matching an order fully, the others by sum and accounts only or not at all; day 2 with
      // 2,000 documents, each with its statement document and order.
      c.Exec(QStringLiteral(
          "INSERT INTO Firm (code, name, Inn, Account) SELECT i, 'Firm ' || i, (7300000000 + i)::text,"
          " '40702810' || lpad(i::text, 12, '0') FROM generate_series(1, 2000) i;"
          "INSERT INTO plp (NumDoc, DateReg, SumDoc, CodePay, CodeRec, CurStat)"
          " SELECT i, DATE '2024-01-01' + (i % 300), (i % 20000) + 0.5, 1, 2 + i % 1999, 1 FROM generate_series(1, 200000) i;"
          "INSERT INTO AmbSedHdr (ID, Kind, ImpCode, DateReg, Account) VALUES (1, 0, gen_random_uuid(), '2024-06-01', '40101'),"
          " (2, 0, gen_random_uuid(), '2024-06-02', '40101');"
          "INSERT INTO AmbSedLst (HdrCode, ImpCode, IsDeb, PayCode, RecCode, NUM_PP, DATE_PP, SUM_PP, INN_PAY, BS_PAY, INN_RCP, BS_RCP)"
          " SELECT 1, gen_random_uuid(), 2, 1, 2 + (j * 37) % 1999, CASE WHEN j % 4 = 0 THEN (j * 37)::text ELSE 'x' || j END,"
          " DATE '2024-01-01' + ((j * 37) % 300), ((j * 37) % 20000) + 0.5, '7300000001', '40702810000000000001',"
          " (7300000000 + 2 + (j * 37) % 1999)::text, '40702810' || lpad((2 + (j * 37) % 1999)::text, 12, '0')"
          " FROM generate_series(1, 500) j;"
          "INSERT INTO AmbSedLst (HdrCode, ImpCode, IsDeb, PayCode, RecCode, NUM_PP, DATE_PP, SUM_PP, CNAME_PAY, BS_PAY, BS_RCP, PURPOSE)"
          " SELECT 2, gen_random_uuid(), 1, 1 + j % 2000, 1, j::text, '2024-06-02', j, 'Firm', '40702', '40101', 'Оплата ' || j"
          " FROM generate_series(1, 2000) j;"
          "INSERT INTO BANKDORDER (hcode, ImpCode, IsDeb, SumDeb, NumDoc, DateReg, KorrType, KorrCode)"
          " SELECT 1, ImpCode, 1, SUM_PP, NUM_PP, DATE_PP, 1, PayCode FROM AmbSedLst WHERE HdrCode = 2;"
          "INSERT INTO plp (NumDoc, DateReg, SumDoc, CodePay, CodeRec, CurStat, ImpCode)"
          " SELECT CAST(NUM_PP AS INTEGER), DATE_PP, SUM_PP, PayCode, RecCode, 1, ImpCode FROM AmbSedLst WHERE HdrCode = 2;"
          "ANALYZE;"));
    }
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());

    QList<TSedPlpSource> sources;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      for (const QStringList& r : c.Rows(QStringLiteral("SELECT ID FROM AmbSedLst WHERE HdrCode = 1 ORDER BY ID")))
        sources << TSedPlpSource{r[0].toInt(), 0, 1, 0};
    }
    std::vector<double> cascade;
    int proposed = 0;
    for (int r = 0; r < kRuns; ++r) {
      QList<TSedPlpRow> rows;
      cascade.push_back(amb::bench::Ms([&] { rows = BuildPlpProposal(sources); }));
      proposed = int(std::count_if(rows.begin(), rows.end(), [](const TSedPlpRow& x) { return x.PlpCode != 0; }));
    }
    std::printf("payment order cascade: %lld documents against 200,000 orders, %d proposed (median of %d): %.0f ms\n",
                static_cast<long long>(sources.size()), proposed, kRuns, amb::bench::Median(cascade));

    std::vector<double> tree;
    int nodes = 0;
    for (int r = 0; r < kRuns; ++r) {
      TTreeSedLst w;
      w.SetDay(2, 1, true);
      tree.push_back(amb::bench::Ms([&] {
        w.show();
        QApplication::processEvents();
      }));
      nodes = w.Tree->Count();
    }
    std::printf("received day tree: 2,000 documents, %d nodes built and shown (median of %d): %.0f ms\n", nodes, kRuns, amb::bench::Median(tree));
    FreeCurrentDatabase();
  });
}
