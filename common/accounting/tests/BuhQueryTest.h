#pragma once
// The fixture of the accounting routines' tests: the cluster seeded with each test's own rows,
// the current database open on chart P1 and a query of the accounting section on it.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <memory>

// The first column of Sql's rows, read through the current database Db.
inline QStringList FirstColumn(const TAmbDatabase* Db, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true, {Sql});
  QStringList out;
  for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0)->AsString();
  q.Close();
  return out;
}

// Arm made current with the centre section at centre 7, chart P1 current.
inline TCouSection* StartCouArm(std::unique_ptr<TCustomArm>& Arm) {
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = 7;
  SetCurrentPlanId(QStringLiteral("P1"));
  return cou;
}

class BuhQueryTest : public ::testing::Test {
protected:
  // Runs Sql on the cluster with the section's caches cleared, then opens chart P1.
  void Seed(const QString& Sql) {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(Sql);
    amb::test::OpenCurrentOnTest();
    SetCurrentPlanId(QStringLiteral("P1"));
    Q.reset(NewBuhQuery());
  }
  void TearDown() override {
    Q.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbQuery> Q;
};
