// The payment list over 150,000 payments of a year (100,000 invoices, two allocations in three
// payments, entries under every other payment): a month of it as the list builds it, its steps
// apart (the temporary table, the totals, the opening of the grid's query) and the whole
// reopening with and without the colour of payments without entries. Starts a throw-away
// cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridPay.h"
#include "PgConnection.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;

using amb::bench::Median;
using amb::bench::Ms;

void Generate(amb::pg::PgConnection& c) {
  c.Exec(QStringLiteral(
      "INSERT INTO bill (keybill, FlgDir, DateReg, SumPrc, SumPay, Place, Reg)"
      " SELECT i, i % 2, timestamp '2024-01-01' + (i % 366) * interval '1 day', 1000, 500, 'P1', 7"
      " FROM generate_series(1, 100000) i;"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
      " SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, Place, Reg, CodeType, Comm)"
      " SELECT i, i, i % 2, 0, i::text, timestamp '2024-01-01' + (i % 366) * interval '1 day', 1, i % 500 + 1, 1, 1,"
      "  1000, CASE WHEN i % 3 = 0 THEN 0 ELSE 500 END, 0, 0, 0, 'P1', 7, 1, 'bench'"
      " FROM generate_series(1, 150000) i;"
      "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)"
      " SELECT i, i % 100000 + 1, i, timestamp '2024-01-01' + (i % 366) * interval '1 day', 500"
      " FROM generate_series(1, 150000) i WHERE i % 3 <> 0;"
      "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id)"
      " SELECT 'P1', timestamp '2024-01-01' + (i % 366) * interval '1 day', timestamp '2024-01-01' + (i % 366) * interval '1 day',"
      "  i::text, '101', '201', 1000, 'pay', i, 'pay', i"
      " FROM generate_series(2, 150000, 2) i;"
      "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 150000);"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      Generate(c);
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());

    int rows = 0, count = 0;
    std::vector<double> build, totals, open, whole, colour;
    {
      TGridPay list;
      list.SetDirection(-1);
      list.FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2024, 3, 1)).Value());
      list.FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2024, 3, 31)).Value());
      list.FltPayFullPay->SetIsOn(false);
      list.ShowPlain();
      list.Reopen();
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      for (int r = 0; r < kRuns; ++r) {
        // The steps of one build, each on its own.
        build.push_back(Ms([&] { list.BuildTmpPays(&q); }));
        totals.push_back(Ms([&] { list.ReadTotals(&q); }));
        open.push_back(Ms([&] {
          TAmbQuery grid;
          grid.SetDatabaseName(db->DatabaseName);
          grid.SQL().Assign(list.qSelect->SQL().Lines());
          grid.Open();
          grid.Close();
        }));
        whole.push_back(Ms([&] { list.Reopen(); }));
      }
      rows = list.GetRecordCount();
      count = list.TotalCount();
      list.NProvColor->setChecked(true);
      list.NProvColorClick();
      for (int r = 0; r < kRuns; ++r) colour.push_back(Ms([&] { list.Reopen(); }));
      list.NProvColor->setChecked(false);
      list.NProvColorClick();
    }
    std::printf("payment list, March 2024 of 150,000 payments (%d rows, totals of %d; median of %d)\n", rows, count, kRuns);
    std::printf("  build of the temporary table %.1f ms, totals %.1f ms, opening of the list's query %.1f ms\n", Median(build),
                Median(totals), Median(open));
    std::printf("  whole reopening %.1f ms, with the colour of payments without entries %.1f ms\n", Median(whole), Median(colour));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
