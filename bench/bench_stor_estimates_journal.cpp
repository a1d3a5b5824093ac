// The estimates journal over 50,000 estimates of 5,000 contracts (two sections each, an act for
// every second one, an invoice for every tenth, owners of all four kinds): its first screen,
// beside the bare statement of the same rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "GridSmHdr.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "SmSection.h"
#include "Verdict.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kEstimates = 50000;
constexpr int kScreenRows = 40;
constexpr double kGoalMs = 300;

QString FixtureSql() {
  return QStringLiteral(
             "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind) SELECT g, 'F' || g, 'Организация ' || g, 0, '\\', '', 0"
             " FROM generate_series(1, 2000) g;"
             "INSERT INTO AgrApp (AppKey, Kind, Name) SELECT g, 1 + g % 2, 'Заявитель ' || g FROM generate_series(1, 2000) g;"
             "INSERT INTO SmCnt (CntKey, Kind, RegNum, RegDate, CorSpr, CorCode) SELECT g, 1, 'Д-' || g, DATE '2026-01-01' + g % 300,"
             " 1, 1 + g % 2000 FROM generate_series(1, 5000) g;"
             "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, CntCode, RegNum, RegDate, ObjName, TypeCode, CorSpr, CorCode, AllSum)"
             " SELECT g, 1, 0, 1 + g % 5000, lpad(g::text, 6, '0'), DATE '2026-01-01' + g % 300, 'Объект ' || g, 0,"
             " (ARRAY[1, 2, 205, 206])[1 + g % 4], 1 + g % 2000, 1000 + g % 977 FROM generate_series(1, %1) g;"
             "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, CntCode, RegNum, RegDate, AllSum, NomSum)"
             " SELECT %1 + g, 2, g * 2, 1 + g % 5000, 'А-' || g, DATE '2026-01-01' + g % 300, 500, 100 FROM generate_series(1, %1 / 2) g;"
             "INSERT INTO SmIssues (HdrCode, IssNum, Name, ZpSum) SELECT h, i, 'Раздел ' || i, 100 * i"
             " FROM generate_series(1, %1) h, generate_series(1, 2) i;"
             "INSERT INTO bill (keybill, SumPrc, SumPay) SELECT g, 100, 50 FROM generate_series(1, %1 / 10) g;"
             "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) SELECT 'smhdr', g * 10, 'bill', g FROM generate_series(1, %1 / 10) g;"
             "ANALYZE;")
      .arg(kEstimates);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    cluster.Exec(FixtureSql());
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;
    arm.AddSection(ArmSectionClass<TSmSection>(), kSmSectionName);
    TCustomArmSection* settings = arm.AddSection(ArmSectionClass<TSMSqlSection>(), kSmSqlSectionName);
    settings->SetDatabase(db);
    settings->LoadSettings();
    std::printf("estimates journal over %d estimates and %d acts (first %d rows; median of 5)\n", kEstimates, kEstimates / 2, kScreenRows);

    QString sql;
    std::unique_ptr<TGridSmHdr> w;
    int rows = 0;
    const auto open = [&] {
      w = std::make_unique<TGridSmHdr>();
      if (auto* flt = dynamic_cast<TDBFlt*>(w->GetFilter()))
        for (int i = 0; i < flt->GetFieldCount(); ++i) flt->GetField(i)->SetIsOn(false);
      w->AskFilter = false;
      w->SetActions(MakeActionSet({actView, actFilter, actSort}));
      // Shown, the window has opened its list as the menu's item opens it.
      w->ShowPlain();
      TDataSet* ds = w->GetDataSet();
      for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
      sql = w->qSelect->SQL().Text();
    };
    open();
    rows = w->GetRecordCount();
    w.reset();
    std::unique_ptr<TAmbQuery> q;
    const auto bare = [&] {
      q = std::make_unique<TAmbQuery>();
      q->SetDatabaseName(db->DatabaseName);
      q->SQL().SetText(sql);
      q->Open();
      for (int i = 0; i < kScreenRows && !q->Eof(); ++i) q->Next();
    };
    // The rest of the rows, which the server reads on after the first screen, is not the first
    // screen's time.
    const auto settle = [&] {
      w.reset();
      q.reset();
      db->FinishPending();
    };
    std::vector<double> window, plain;
    for (int run = 0; run < 6; ++run) {
      const double a = amb::bench::Ms(open);
      settle();
      const double b = amb::bench::Ms(bare);
      settle();
      if (run == 0) continue;  // warm-up
      window.push_back(a);
      plain.push_back(b);
    }
    // A few milliseconds of window set-up dwarf a bare cursor's first rows: the goal is the
    // clerk's wait, beside the bare figure.
    std::printf("  window %.1f ms, bare SQL of the same rows %.2f ms\n", amb::bench::Median(window), amb::bench::Median(plain));
    amb::bench::JudgeAbsolute(QStringLiteral("estimates: the journal's first screen over 50,000 estimates"), amb::bench::Median(window), kGoalMs);
    std::printf("  %d rows in the list\n", rows);
  });
}
