#pragma once
// The take-over cases on the real test cluster: the case's rows written behind the program's
// back, then a workstation of a given accounting centre whose accounting section works on the
// current database, and a folder for the files the cases write.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace stortest {

class CentreImportTest : public ::testing::Test {
protected:
  explicit CentreImportTest(int Cou) : FCou(Cou) {}
  // The rows of the cases, written before the database is opened.
  virtual QString FixtureSql() const = 0;

  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(FixtureSql());
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = FCou;
    static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")))->SetDatabase(Db);
  }
  void TearDown() override {
    Arm.reset();
    ResetCouCaches();
    FreeCurrentDatabase();
  }
  // A new file's path in the cases' folder, ending in Suffix.
  QString NextFile(const QString& Suffix) { return Dir.filePath(QStringLiteral("s%1").arg(++Files) + Suffix); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;

private:
  int FCou;
  QTemporaryDir Dir{QStringLiteral("/tmp/storimport-XXXXXX")};
  int Files = 0;
};

}  // namespace stortest
