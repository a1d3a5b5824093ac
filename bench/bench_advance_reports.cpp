// The advance reports of the office data set (the workstation's first list): its reopening to
// the first screen with its totals (a working table of the reports with their documents' sums)
// against one hand-written statement of the same rows in the list's order and one of the totals.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "ProgramBench.h"
#include "RspSection.h"
#include "GridRspMis.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase* db) {
    TCustomArm arm;
    arm.SetAsCurrent();
    auto* rsp = static_cast<TRspSection*>(arm.AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP")));
    rsp->DocRights = MakeActionSet({actView});

    TGridRspMis list;
    list.Reopen();
    QString where;
    list.GetWhere(where);
    // The reports with their documents' sums in one statement, in place of the working table.
    const QString reports =
        QStringLiteral("(SELECT Mis.Id,Mis.DateReg,Mis.DateRep,Mis.CodeEmp,Mis.BudCode,Mis.SrcFin,Mis.Reg,Mis.NumReg,Mis.CodeType,Mis.Comm,Mis.Closed,"
                       "s.SumIn,s.SumOut,COALESCE(s.SumIn,0)-COALESCE(s.SumOut,0) SumDif FROM RspMission Mis"
                       " LEFT JOIN Employee Emp ON Emp.KeyEmp=Mis.CodeEmp"
                       " LEFT JOIN (SELECT RspMis,SUM(SumDoc) FILTER (WHERE FlgDir=0) SumIn,SUM(SumDoc) FILTER (WHERE FlgDir=1) SumOut"
                       " FROM RSPDOC GROUP BY RspMis) s ON s.RspMis=Mis.Id") +
        (where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QStringLiteral(") Mis");
    const QString bare = QString(list.qSelect->SQL().Text()).replace(QStringLiteral("FROM ") + list.WorkTable() + QStringLiteral(" Mis"),
                                                                     QStringLiteral("FROM ") + reports);
    const QString totals = QStringLiteral("SELECT COUNT(*),SUM(Mis.SumIn),SUM(Mis.SumOut) FROM ") + reports;
    std::printf("advance reports:%s\n", qPrintable(list.TotalsText()));
    amb::bench::Judge(
        QStringLiteral("advance: advance reports, first screen with its totals"), amb::bench::kListGoal,
        [&] {
          amb::bench::ReopenScreen(list);
        },
        [&] {
          TAmbQuery t;
          t.SetDatabaseName(db->DatabaseName);
          t.SQL().SetText(totals);
          t.Open();
          amb::bench::ReadBareScreen(db->DatabaseName, bare);
        },
        5, [&] { db->FinishPending(); });
  });
}
