#pragma once
// The obligation tests' bare workstation on the test database: the superuser session that put
// the case's rows in, the current database, the hooks and a workstation made current.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

class ObligationTestFixture : public ::testing::Test {
protected:
  // Rows run as the superuser, then the workstation: with the settings store kept in the
  // database when Settings, with the centre section of centre 20 when Centre.
  void OpenOn(const char* Rows, bool Settings, bool Centre) {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QString::fromUtf8(Rows));
    Db = amb::test::OpenCurrentOnTest();
    if (Settings) {
      ASSERT_TRUE(OpenSettingsStore());
    }
    if (!FormList()) CreateFormList();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    if (!Centre) return;
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};
