#pragma once
// The workstation the bill window tests run in: the test cluster as the current database with
// the window list and the scripted prompter, a workstation of one centre made current, and the
// sections the windows read.
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <memory>

namespace billtest {

inline TAmbDatabase* OpenWindowsOnTest() {
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  return db;
}

inline std::unique_ptr<TCustomArm> CentreArm(int CouNo, TCouSection** Cou = nullptr) {
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  auto* cou = static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = CouNo;
  if (Cou) *Cou = cou;
  return arm;
}

inline TBuhSection* AddBuhSection(TCustomArm& Arm, TAmbDatabase* Db) {
  auto* buh = static_cast<TBuhSection*>(Arm.AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
  buh->SetDatabase(Db);
  return buh;
}

// Given Db, the section reads its settings from it.
inline TBilCustomSection* AddBilSection(TCustomArm& Arm, TAmbDatabase* Db = nullptr) {
  auto* bil = static_cast<TBilCustomSection*>(Arm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
  if (Db) bil->SetDatabase(Db);
  return bil;
}

}  // namespace billtest
