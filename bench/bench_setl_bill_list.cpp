// The bill list of one billing place over the office data set's monthly guard bills (the legal
// entities' place and the flats' place): the first screen of a new list (query built, opened,
// its first rows read) and its totals line, each against the bare statement that gives the same
// rows or the same sums.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridBil.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <cstdio>

namespace {

// The list's own statement with its condition, for the bare run: the same text the window sends.
QString FromWhere(const QString& Sql) {
  const int from = Sql.indexOf(QStringLiteral("FROM bill Bil"), 0, Qt::CaseInsensitive);
  const int order = Sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
  return Sql.mid(from, order - from);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    amb::bench::TProgramArm arm;
    static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 0;
    arm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"));
    PlaceList().Clear();
    for (const char* id : {"guard", "flat"}) {
      auto* p = new TBilPlace(&PlaceList(), QString::fromLatin1(id));
      p->SetCaption(QString::fromLatin1(id));
      p->SetPayerRef(QByteArray(id) == "flat" ? 2 : 1);
    }
    const auto make = [] {
      auto w = std::make_unique<TGridBil>();
      w->SetPlace(QStringLiteral("guard"));
      return w;
    };
    auto probe = make();
    probe->Reopen();
    const QString sql = probe->qSelect->SQL().Text();
    const QString fromWhere = FromWhere(sql);
    const QString totalsFrom = probe->TotalsFrom();
    std::printf("bill list of \"guard\": %s\n", qPrintable(probe->TotalsText()));
    std::printf("  totals %s\n", qPrintable(totalsFrom));
    probe.reset();
    std::unique_ptr<TGridBil> w;
    amb::bench::Judge(
        QStringLiteral("setl: bill list of a place over the year's guard bills, first screen with its totals"), amb::bench::kListGoal,
        [&] {
          w = make();
          amb::bench::ReopenScreen(*w);
        },
        [&] {
          amb::bench::ReadBareScreen(db->DatabaseName, sql);
          amb::bench::OpenBare(db->DatabaseName,
                               QStringLiteral("SELECT count(*),SUM(Bil.SumPrc),SUM(Bil.sumpay),SUM(COALESCE(Bil.SumPrc,0)-COALESCE(Bil.sumpay,0)-COALESCE(Bil.sumstr,0)) ") +
                                   totalsFrom);
        },
        5, [&] {
          w.reset();
          db->FinishPending();
        });
    amb::bench::Judge(
        QStringLiteral("setl: bill list of a place over the year's guard bills, totals line"), amb::bench::kReportGoal,
        [&] {
          amb::bench::OpenBare(db->DatabaseName,
                               QStringLiteral("SELECT count(*),COALESCE(SUM(Bil.SumPrc),0),COALESCE(SUM(Bil.sumpay),0),COALESCE(SUM(Bil.sumstr),0),"
                                              "COALESCE(SUM(COALESCE(Bil.SumPrc,0)-COALESCE(Bil.sumpay,0)-COALESCE(Bil.sumstr,0)),0) ") +
                                   totalsFrom);
        },
        [&] {
          amb::bench::OpenBare(db->DatabaseName,
                               QStringLiteral("SELECT count(*),SUM(SumPrc),SUM(SumPay),SUM(SumStr),SUM(COALESCE(SumPrc,0)-COALESCE(SumPay,0)-COALESCE(SumStr,0))"
                                              " FROM bill WHERE flgdir=0 AND Place='guard'"));
        });
  });
}
