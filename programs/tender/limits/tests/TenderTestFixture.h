#pragma once
// The workstation the tender list tests run on: the admin session on the test cluster, then a
// workstation on the test database, bare or as the limit lists want it.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "ZakSection.h"

#include <gtest/gtest.h>
#include <memory>

class TenderTestFixture : public ::testing::Test {
protected:
  // What a former test cached belongs to a workstation that is gone.
  static void ResetCaches() {
    ResetBuhState();
    ResetBuhRefs();
    ResetCouCaches();
    ResetBudgetState();
    ResetUserRefState();
  }
  // The admin session; the test's SetUp fills its tables next, then opens a workstation.
  void Connect() { Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo()); }
  // A workstation without sections on the test database.
  void OpenWorkstation() {
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  // Centre 20's workstation with its accounting on chart P1 and the procurement section.
  void OpenLimitWorkstation() {
    OpenWorkstation();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    auto* buh = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
    buh->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
    Zak = static_cast<TZakSection*>(Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
    FAccounting = true;
  }
  void TearDown() override {
    Arm.reset();
    if (FAccounting) {
      ResetBuhRefs();
      ResetBuhState();
    }
    FreeCurrentDatabase();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TZakSection* Zak = nullptr;

private:
  bool FAccounting = false;
};
