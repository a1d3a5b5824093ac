#pragma once
// The fixture of the accounting windows' tests: the cluster seeded with each test's own rows and
// a workstation with the accounting section on the current database, chart P1 current.
#include "AmbDatabase.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

#include <memory>

class BuhSectionTest : public ::testing::Test {
protected:
  // Clears the section's caches, runs Sql on the cluster and opens the current database.
  void Seed(const QString& Sql) {
    ResetBuhState();
    ResetBuhRefs();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(Sql);
    Db = amb::test::OpenCurrentOnTest();
  }
  // The workstation and its accounting section on the current database.
  void StartSection() {
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия")));
    Section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBuhSection* Section = nullptr;
};
