// The cash order journal's first screen for a year of 250,000 orders with 1,000,000 entries
// (four per order, every tenth order with an entry on an account of another source of
// finance): the whole reopening with the posting date filter on the year, and its build of the
// working table alone. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "FltNumeric.h"
#include "GridKasOrd.h"
#include "PgConnection.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using amb::bench::Median;
using amb::bench::Ms;
using amb::bench::OpenCurrentDatabase;

constexpr int kRuns = 5;

void Generate(amb::pg::PgConnection& c) {
  c.Exec(QStringLiteral(
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES"
      " ('', '201.04', '04', 'Касса', 0, 1), ('', '201.24', '24', 'Касса 2', 0, 2), ('', '401.10', '10', 'Доходы', 0, 1);"
      "INSERT INTO KASSORDER (Code, FlgDir, Stat, NumDoc, DateDoc, DateReg, SumDoc, SprKor, CodeKor, KorrName, KorrRep, Osnov,"
      " Comm, BudCode, SrcFin, RegCode, Place, Shuser, FlgAcc, FondStat)"
      " SELECT i, i % 2, 0, i, timestamp '2024-01-01' + (i % 366) * interval '1 day', timestamp '2024-01-01' + (i % 366) * interval '1 day',"
      "  1000, 1, i % 500 + 1, 'Корреспондент ' || (i % 500), '', 'Основание', '', 1, 1, 0, 'P1', 'bench', 0, 0"
      " FROM generate_series(1, 250000) i;"
      "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id)"
      " SELECT '', timestamp '2024-01-01' + (i % 366) * interval '1 day', timestamp '2024-01-01' + (i % 366) * interval '1 day',"
      "  i::text, CASE WHEN i % 10 = 0 AND j = 1 THEN '201.24' ELSE '201.04' END, '401.10', 250, 'korder', i, 'korder', i"
      " FROM generate_series(1, 250000) i, generate_series(1, 4) j;"
      "SELECT setval(pg_get_serial_sequence('kassorder', 'code'), 250000);"));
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
    TAmbDatabase* db = OpenCurrentDatabase(cluster.ConnInfo());

    int rows = 0;
    std::vector<double> build, whole;
    {
      TGridKasOrd list;
      list.SetStateMode(-1);
      list.FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2024, 1, 1)).Value());
      list.FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2024, 12, 31)).Value());
      list.FltDateReg->SetIsOn(true);
      list.ShowPlain();
      list.Reopen();
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      for (int r = 0; r < kRuns; ++r) {
        build.push_back(Ms([&] {
          list.BuildWorkTable(&q);
          list.DropWorkTable(&q);
        }));
        whole.push_back(Ms([&] { list.Reopen(); }));
      }
      rows = list.GetRecordCount();
    }
    std::printf("cash order journal, 2024 of 250,000 orders with 1,000,000 entries (%d rows; median of %d)\n", rows, kRuns);
    std::printf("  build of the working table %.1f ms, whole reopening (first screen) %.1f ms (target 2000 ms)\n", Median(build),
                Median(whole));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
