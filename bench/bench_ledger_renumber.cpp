// Renumbering an account that 100,000 of 1,000,000 entries name: the guarded transfer (every
// table that names accounts, balances, one transaction under the chart lock) beside the bare
// UPDATEs of the entries that a hand-made renumbering would run. Starts a throw-away cluster of
// its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhAccTransfer.h"
#include "BuhSection.h"
#include "PgConnection.h"
#include "ProgramBench.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 3;

using amb::bench::Median;

void Generate(amb::pg::PgConnection& c) {
  // Accounts 100..299 are leaves; every tenth entry debits 150.
  c.Exec(QStringLiteral(
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) SELECT 'P1', g::text, g::text, 'Счет', 0 FROM generate_series(100, 299) g;"
      "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)"
      " SELECT 'P1', Path, '2025-01-01', b, 1, '', '', 1000, 0 FROM buhplan, generate_series(1, 3) b;"
      "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, Deb, Cre, SumPrv, BudCode, DebReg, CreReg, Table_Id, Doc_Id)"
      " SELECT 'P1', timestamp '2025-01-01' + (i % 365) * interval '1 day', timestamp '2025-01-01' + (i % 365) * interval '1 day',"
      "  CASE WHEN i % 10 = 0 THEN '150' ELSE (100 + (i * 7) % 200)::text END, (100 + (i * 3) % 200)::text,"
      "  (i % 9973) + 0.0125, i % 3 + 1, 1, 1, 'bench', i FROM generate_series(1, 1000000) i"
      "  WHERE i % 10 = 0 OR (100 + (i * 7) % 200) <> 150;"
      "UPDATE BUHPROV SET Cre='151' WHERE Cre='150';"
      "INSERT INTO buhhoper (code, Plan_Id, name, BaseAcc) VALUES (1, 'P1', 'bench', '150');"
      "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre) VALUES (1, 'P1', '150', '160');"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    amb::pg::PgConnection admin(conninfo);
    Generate(admin);
    const QString used = admin.Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Deb='150'"));

    amb::bench::OpenOfficePlan(conninfo);

    std::vector<double> transfer, bare;
    for (int r = 0; r < kRuns; ++r) {
      QElapsedTimer t;
      t.start();
      if (!TransferAccount(QStringLiteral("950"), QString(), QStringLiteral("150"), false)) throw std::runtime_error("transfer refused");
      transfer.push_back(t.nsecsElapsed() / 1e6);
      // Both runs start from a vacuumed table.
      admin.Exec(QStringLiteral("VACUUM BUHPROV"));
      // Back by hand: the entries' two columns, the chart row and its balances, in one transaction.
      t.restart();
      admin.Exec(QStringLiteral("BEGIN;"
                                "UPDATE BUHPROV SET Deb='150' WHERE Plan_Id='P1' AND Deb='950';"
                                "UPDATE BUHPROV SET Cre='150' WHERE Plan_Id='P1' AND Cre='950';"
                                "UPDATE buhplan SET Path='150', Shifr='150' WHERE Plan_Id='P1' AND Path='950';"
                                "UPDATE buhost SET Path='150' WHERE Plan_Id='P1' AND Path='950';"
                                "COMMIT"));
      bare.push_back(t.nsecsElapsed() / 1e6);
      admin.Exec(QStringLiteral("UPDATE buhhoper SET BaseAcc='150'; UPDATE buhdoper SET Deb='150'"));
      admin.Exec(QStringLiteral("VACUUM BUHPROV"));
    }
    const double tr = Median(transfer), b = Median(bare);
    std::printf("renumbering an account named by %s of 1,000,000 entries (median of %d)\n", qPrintable(used), kRuns);
    std::printf("  transfer %.1f ms, bare UPDATEs %.1f ms, ratio %.2f; target <= 2\n", tr, b, tr / b);
  });
}
