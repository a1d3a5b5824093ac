// The move to a new chart of a chart with a year of 1,000,000 entries (a tenth of them at the
// tenth scale), half of them from the
// start on: the move (checks, balances through the calculator, chart and journal copies, the
// entries' journals and chart, one transaction under both charts' locks) beside the bare
// statements that give the same rows. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "NewPlan.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// A year's entries of the office, at the run's scale.
constexpr int kEntries = 1000000;

void Generate(amb::pg::PgConnection& c, int Entries) {
  c.Exec(QStringLiteral(
             "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (1,'01','Бюджет 1',0), (2,'02','Бюджет 2',0), (3,'03','Бюджет 3',0)"
             " ON CONFLICT DO NOTHING;"
             "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance) SELECT 'P1', g::text, g::text, 'Счет', 0, g % 2"
             " FROM generate_series(100, 299) g;"
             "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1', '_', '2025-01-01');"
             "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, DebBeg, CreBeg)"
             " SELECT 'P1', Path, '2025-01-01', b, 1, 'C1', 1000, 0 FROM buhplan, generate_series(1, 3) b WHERE Plan_Id='P1';"
             "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1, 'P1', '1', 'Журнал');"
             "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, Deb, Cre, SumPrv, BudCode, Reg, DebReg, CreReg, DebCBC, CreCBC, ZhoCode,"
             " Table_Id, Doc_Id)"
             " SELECT 'P1', timestamp '2025-01-01' + (i % 365) * interval '1 day', timestamp '2025-01-01' + (i % 365) * interval '1 day',"
             "  (100 + (i * 7) % 200)::text, (100 + (i * 3) % 200)::text, (i % 9973) + 0.0125, i % 3 + 1, 1, 1, 1, 'C1', 'C1', 1, 'bench', i"
             " FROM generate_series(1, %1) i;")
             .arg(Entries));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

// The bare rows of the move: the chart, the balances at the start per account, budget, CBC and
// centre, the marker, the journal, the entries' journal and chart.
const char* kBare =
    "BEGIN;"
    "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, Grp, ByCosgu, Del, CouDel, RptDel)"
    " SELECT 'P9', Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, Grp, ByCosgu, Del, CouDel, RptDel FROM buhplan WHERE Plan_Id='P1';"
    "INSERT INTO buhost (Plan_Id, Path, BudCode, CBC, Reg, DateClose, DebBeg, CreBeg)"
    " SELECT 'P9', Path, BudCode, CBC, Reg, '2025-07-01', GREATEST(s, 0), GREATEST(-s, 0) FROM ("
    "  SELECT Path, BudCode, CBC, Reg, SUM(d) s FROM ("
    "   SELECT Path, BudCode, CBC, Reg, DebBeg - CreBeg d FROM buhost WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND Path<>'_'"
    "   UNION ALL SELECT Deb, BudCode, DebCBC, DebReg, SumPrv FROM BUHPROV WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<'2025-07-01'"
    "   UNION ALL SELECT Cre, BudCode, CreCBC, CreReg, -SumPrv FROM BUHPROV WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<'2025-07-01'"
    "  ) x GROUP BY Path, BudCode, CBC, Reg) y WHERE s<>0;"
    "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P9', '_', '2025-07-01');"
    "INSERT INTO BUHZHO (Plan_Id, Shifr, Name, Kind, Path, Acc, SrcCode) SELECT 'P9', Shifr, Name, Kind, Path, Acc, SrcCode FROM BUHZHO"
    " WHERE Plan_Id='P1';"
    "UPDATE BUHPROV Dst SET ZhoCode=New.Id FROM BUHZHO Old, BUHZHO New WHERE Old.Id=Dst.ZhoCode AND Old.Plan_Id='P1'"
    " AND New.Shifr=Old.Shifr AND New.Plan_Id='P9' AND Dst.Plan_Id='P1' AND Dst.DateReg>='2025-07-01';"
    "UPDATE BUHPROV SET Plan_Id='P9' WHERE Plan_Id='P1' AND DateReg>='2025-07-01';"
    "COMMIT";

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    const QString conninfo = cluster.ConnInfo();
    amb::pg::PgConnection admin(conninfo);
    const int entries = kEntries / int(amb::bench::OfficeScaleFromEnvironment());
    Generate(admin, entries);
    amb::bench::OpenOfficePlan(conninfo);

    TNewPlanOptions o;
    o.OldPlan = QStringLiteral("P1");
    o.NewPlan = QStringLiteral("P9");
    o.Start = TDateTime::EncodeDate(2025, 7, 1);
    o.Hbo = o.Os = o.Stor = false;
    std::printf("move to a new chart: 200 accounts, %d entries of a year, half from the start on\n", entries);
    amb::bench::Judge(
        QStringLiteral("chiefacc: move to a new chart, %1 entries").arg(QLocale(QLocale::English).toString(entries)), amb::bench::kListGoal, [&] { RunNewChartMove(o); },
        [&] { admin.Exec(QString::fromUtf8(kBare)); }, 3,
        [&] {
          // Back to the old chart, untimed, from a vacuumed table.
          admin.Exec(QStringLiteral("BEGIN;"
                                    "DELETE FROM buhplan WHERE Plan_Id='P9'; DELETE FROM buhost WHERE Plan_Id='P9';"
                                    "DELETE FROM BUHZHO WHERE Plan_Id='P9'; DELETE FROM BuhPlanCfg WHERE Plan_Id='P9';"
                                    "DELETE FROM BuhPlanHst WHERE Plan_Id='P9'; DELETE FROM BuhCOSGUByPlan WHERE Plan_Id='P9';"
                                    "UPDATE BUHPROV SET Plan_Id='P1', ZhoCode=1 WHERE Plan_Id='P9';"
                                    "COMMIT"));
          admin.Exec(QStringLiteral("VACUUM ANALYZE BUHPROV"));
        });
  });
}
