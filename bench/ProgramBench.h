#pragma once
// What the benchmarks of the programs' windows share: the office's plan made current, the hooks
// a program installs at its start and its workstation.
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "Prompter.h"

namespace amb::bench {

// The process's current database opened on ConnInfo, working in the office's plan "P1" as the
// programs have it from their section.
inline TAmbDatabase* OpenOfficePlan(const QString& ConnInfo) {
  TAmbDatabase* db = OpenCurrentDatabase(ConnInfo);
  SetCurrentPlanId(QStringLiteral("P1"));
  return db;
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
