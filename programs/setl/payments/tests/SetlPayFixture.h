#pragma once
// Payment window tests on the real test cluster: the settlement workstation of centre 7 with its
// accounting and billing sections, payment rights granted and no budgets in use.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "GridPay.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "WindowActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SetlPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    TGridPay::ResetProcessState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  }
  // After the test's rows are in: opens the database and the workstation.
  TAmbDatabase* OpenWorkstation() {
    TAmbDatabase* db = amb::test::OpenTestWorkstation();
    CurArmLabel = QStringLiteral("setl");
    Arm = amb::test::NewCurrentArm();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
    static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")))->SetDatabase(db);
    Bil = static_cast<TBilCustomSection*>(Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
    Bil->SetDatabase(db);
    Bil->PayRights = RecordActionSet();
    SetCurrentPlanId(QStringLiteral("P1"));
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
    return db;
  }
  void TearDown() override {
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    CurArmLabel.clear();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
};
