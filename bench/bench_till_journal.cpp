// The cash order journal of a year on the office data set: the whole reopening of the list with
// the posting date filter on the year (its first screen) against one hand-written statement of
// the same columns, entry counts and sums in the list's order, read to the same first screen;
// and the build of the working table alone, timed after the previous opening's server work is
// done so that it is not charged to the build.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "FltNumeric.h"
#include "GridKasOrd.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <vector>

namespace {

// The list's ORDER BY clause, reused by the bare statement over the same column names.
QString OrderClause(const QString& Sql) {
  const int at = Sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
  return at < 0 ? QString() : Sql.mid(at);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase* db) {

    TGridKasOrd list;
    list.SetStateMode(-1);
    list.FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2025, 1, 1)).Value());
    list.FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2025, 12, 31)).Value());
    list.FltDateReg->SetIsOn(true);
    list.ShowPlain();
    list.Reopen();
    const QString order = OrderClause(list.qSelect->SQL().Text());
    const QString bare = QStringLiteral(
        "SELECT Ord.Stat,Ord.datereg,Ord.DateDoc,Ord.NumDoc,Ord.TypeShifr,Ord.FlgAcc,Ord.SprKor,Ord.CodeKor,Ord.KorrName,Ord.SumIn,Ord.SumOut,"
        "Ord.Osnov,Ord.Comm,Ord.Place,Ord.Shuser,Ord.Code,Ord.FlgDir,Ord.BudCode,Bud.Name BudName,Ord.SrcFin,Ord.RegCode,Ord.PrvCount,Ord.PrvSum"
        " FROM (SELECT k.Stat,k.DateReg datereg,k.DateDoc,k.NumDoc,Typ.Shifr TypeShifr,k.FlgAcc,k.SprKor,k.CodeKor,"
        "  rtrim(COALESCE(k.KorrName,''))||' '||ltrim(COALESCE(k.KorrRep,'')) KorrName,"
        "  CASE COALESCE(k.FlgDir,0) WHEN 0 THEN k.SumDoc END SumIn,CASE COALESCE(k.FlgDir,0) WHEN 0 THEN NULL ELSE k.SumDoc END SumOut,"
        "  k.Osnov,k.Comm,k.Place,k.Shuser,k.Code,k.FlgDir,k.BudCode,k.SrcFin,k.RegCode,p.Cnt PrvCount,p.Sm PrvSum"
        "  FROM KASSORDER k LEFT JOIN Reference Typ ON Typ.Code=k.CodeType"
        "  LEFT JOIN LATERAL (SELECT count(*) Cnt,SUM(SumPrv) Sm FROM BUHPROV b WHERE b.Table_Id='korder' AND b.Doc_Id=k.Code) p ON true"
        "  WHERE k.DateReg>='2025-01-01' AND k.DateReg<'2026-01-01') Ord"
        " LEFT JOIN BuhSrcFin Bud ON Bud.Id=Ord.BudCode ") + order;
    const int rows = list.GetRecordCount();
    std::printf("cash order journal of 2025: %d orders, list order \"%s\"\n", rows, qPrintable(order));
    const auto settle = [&] { db->FinishPending(); };
    amb::bench::Judge(
        QStringLiteral("till: cash order journal of a year, first screen"), amb::bench::kListGoal,
        [&] {
          amb::bench::ReopenScreen(list);
        },
        [&] {
          amb::bench::ReadBareScreen(db->DatabaseName, bare);
        },
        5, settle);
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    std::vector<double> build;
    for (int r = 0; r < 5; ++r) {
      settle();
      build.push_back(amb::bench::Ms([&] {
        list.BuildWorkTable(&q);
        list.DropWorkTable(&q);
      }));
    }
    std::printf("  of which the build of the working table %.1f ms\n", amb::bench::Median(build));
  });
}
