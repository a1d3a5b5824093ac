#pragma once
// The start the storno tests share: their rows on the test cluster, a workstation with chart P1,
// and the rows read back as texts.
#include "AmbDatabase.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace stornotest {

inline QString U(const char* S) { return QString::fromUtf8(S); }

class StornoTest : public ::testing::Test {
protected:
  // The rows a test starts from, and what a test may leave behind (its failing triggers).
  virtual QString SeedSql() const = 0;
  virtual QString CleanupSql() const = 0;
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(SeedSql());
    amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    Admin->Exec(CleanupSql());
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

}  // namespace stornotest
