// The cash expense decoding over 100,000 treasury entries of one month with 300 codes on 31
// days: the window's whole build (opening balance, the one grouped query, the columns spread on
// the client, the first screen) beside the bare grouped statements that give the same sums.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "GridRasKasRas.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

namespace {

constexpr int kScreenRows = 40;

void ReadAll(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().SetText(Sql);
  Q.Open();
  for (Q.First(); !Q.Eof(); Q.Next()) {
  }
  Q.Close();
}

void Bare(TAmbDatabase* Db) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  const QString chart = QStringLiteral(" AND Plan_Id='P9'");
  const QString expense = QStringLiteral(" AND (Cre='304.05' OR Cre LIKE '304.05.%')");
  const QString restoration = QStringLiteral(" AND (Deb='304.05' OR Deb LIKE '304.05.%') AND NOT (Cre='304.04' OR Cre LIKE '304.04.%')");
  ReadAll(q, QStringLiteral("SELECT SUM(SumPrv) FROM BUHPROV WHERE DateReg>='2025-01-01' AND DateReg<'2025-03-01'") + chart + expense);
  ReadAll(q, QStringLiteral("SELECT SUM(SumPrv) FROM BUHPROV WHERE DateReg>='2025-01-01' AND DateReg<'2025-03-01'") + chart + restoration);
  ReadAll(q, QStringLiteral("SELECT DateReg,c,SUM(s) FROM (SELECT DateReg,COALESCE(CreCBC,'')||COALESCE(CreCOSGU,'') c,SumPrv s FROM BUHPROV"
                            " WHERE DateReg>='2025-03-01' AND DateReg<='2025-03-31'") +
                 chart + expense +
                 QStringLiteral(" UNION ALL SELECT DateReg,COALESCE(DebCBC,'')||COALESCE(DebCOSGU,''),-SumPrv FROM BUHPROV"
                                " WHERE DateReg>='2025-03-01' AND DateReg<='2025-03-31'") +
                 chart + restoration + QStringLiteral(") t GROUP BY 1,2"));
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      // A chart of its own, so that the office's entries stay out of the figures. Both sides
      // read the same rows, yet their time differs between scales: on the full office the new
      // entries fill free space spread over the whole table and the planner takes the wide
      // credit index, on the tenth they lie together and it takes the date index.
      q.SQL().SetText(QStringLiteral(
          "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc201_01) VALUES ('P9','304.05','304.04','201.11');"
          "INSERT INTO BUHPROV (Deb, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
          " SELECT '401.20', '304.05', 'CBC'||lpad((g % 300)::text,4,'0'), '211', (g % 1000) + 1,"
          " '2025-03-01'::timestamp + ((g / 300) % 31) * interval '1 day', 100, 100, 'P9' FROM generate_series(1, 100000) g;"
          "INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
          " SELECT '304.05', 'CBC'||lpad((g % 300)::text,4,'0'), '211', '401.20', 5, '2025-03-10', 100, 100, 'P9' FROM generate_series(1, 1000) g;"
          "INSERT INTO BUHPROV (Deb, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
          " SELECT '401.20', '304.05', 'CBC'||lpad((g % 300)::text,4,'0'), '211', 7, '2025-02-01', 100, 100, 'P9' FROM generate_series(1, 10000) g;"
          "ANALYZE BUHPROV"));
      q.ExecSQL();
    }
    TCustomArm arm;
    arm.SetAsCurrent();
    static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 100;
    static_cast<TBuhSection*>(arm.AddSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия")))->SetDatabase(db);
    SetCurrentPlanId(QStringLiteral("P9"));
    RasKasRasState() = TRasKasRasState{TDateTime::EncodeDate(2025, 3, 1), TDateTime::EncodeDate(2025, 3, 31), true, true, false};
    const auto settle = [&] { db->FinishPending(); };
    TGridRasKasRas w;
    w.CouNo = 0;
    w.ShowPlain();
    w.Reopen();
    std::printf("paydoc: cash expense decoding: %d rows, %d codes\n", w.GetRecordCount(), int(w.Codes.size()));
    amb::bench::Judge(
        QStringLiteral("paydoc: cash expense decoding, 100,000 entries, 300 codes x 31 days"), amb::bench::kReportGoal,
        [&] {
          w.Reopen();
          TDataSet* ds = w.GetDataSet();
          for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
        },
        [&] { Bare(db); }, 5, settle);
  });
}
