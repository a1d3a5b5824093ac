#pragma once
// What the benchmarks of the programs' windows share: the office's plan made current, the hooks
// a program installs at its start and its workstation.
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include <QtWidgets/QApplication>

namespace amb::bench {

// The process's current database opened on ConnInfo, working in the office's plan "P1" as the
// programs have it from their section.
inline TAmbDatabase* OpenOfficePlan(const QString& ConnInfo) {
  TAmbDatabase* db = OpenCurrentDatabase(ConnInfo);
  SetCurrentPlanId(QStringLiteral("P1"));
  return db;
}

// The database a window benchmark works on, opened as the process's current one.
struct TBenchStart {
  TBenchData Data = TBenchData::Office;
  // Working in the office's plan, as the programs do.
  bool OfficePlan = false;
  // Rows of the benchmark's own, written once the database is open.
  QString Rows;
  // What is written on a plain connection before the database opens.
  std::function<void(amb::pg::PgConnection& Admin)> Prepare;
};

// A window benchmark's frame: Figures(Db), or Figures(Db, Query) with a query of their own on
// the database, run as RunBenchmark runs them, under a QApplication, on a database of the
// benchmark's own opened as Start says.
template <class TFigures>
int RunDatabaseBenchmark(int argc, char** argv, const TBenchStart& Start, const TFigures& Figures) {
  constexpr bool withQuery = std::is_invocable_v<const TFigures&, TAmbDatabase*, TAmbQuery&>;
  if constexpr (withQuery)
    static_assert(std::is_void_v<std::invoke_result_t<const TFigures&, TAmbDatabase*, TAmbQuery&>>, "the figures return nothing");
  else
    static_assert(std::is_void_v<std::invoke_result_t<const TFigures&, TAmbDatabase*>>, "the figures return nothing");
  return RunBenchmark<QApplication>(argc, argv, [&] {
    TBenchCluster cluster(Start.Data);
    if (Start.Prepare) {
      amb::pg::PgConnection admin(cluster.ConnInfo());
      Start.Prepare(admin);
    }
    TAmbDatabase* db = Start.OfficePlan ? OpenOfficePlan(cluster.ConnInfo()) : OpenCurrentDatabase(cluster.ConnInfo());
    if (!Start.Rows.isEmpty()) ExecLines(db->DatabaseName, {Start.Rows});
    if constexpr (withQuery) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      Figures(db, q);
    } else {
      Figures(db);
    }
  });
}

// The window list, the prompter and the library's hooks, as a program's start installs them.
inline void InstallProgramHooks() {
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  InstallLibMainHooks();
}

// A program's workstation as its windows find it: the library's hooks installed and the
// workstation made current.
class TProgramArm : public TCustomArm {
public:
  TProgramArm() {
    InstallLibMainHooks();
    SetAsCurrent();
  }
};

// The workstation of one centre, as a program's is: the settings store open and the workstation
// made current with the centre section of number CouNo.
class TCentreArm : public TCustomArm {
public:
  explicit TCentreArm(int CouNo) {
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    SetAsCurrent();
    static_cast<TCouSection*>(AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = CouNo;
  }
};

}  // namespace amb::bench
