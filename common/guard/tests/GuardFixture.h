#pragma once
// A test on the process's own database: the current database opened on it and a superuser
// connection for fixtures and checks.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "TestQueries.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "Workplace.h"

#include <gtest/gtest.h>
#include <memory>

class GuardDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr, AgrHst, AgrObj, AgrObjSch, AgrObjLst, AgrMainPars RESTART IDENTITY"));
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    FreeCurrentDatabase();
    // The cached street and place references died with the database.
    ResetWorkplaceState();
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  // One value of a query run on the current database.
  QString Value(const QString& Sql) { return amb::test::CurrentScalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};
