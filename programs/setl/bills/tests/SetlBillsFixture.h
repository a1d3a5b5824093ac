#pragma once
// A test on the process's own database with empty places, settings, bills and payments: the
// current database opened on it and a superuser connection for fixtures and checks.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "TestQueries.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

class SetlBillsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE wrkplace, AgrParStr, bill, listblc, listnom, listfee, listtax, listpay, pay "
                               "RESTART IDENTITY"));
    amb::test::OpenCurrentOnTest();
    PlaceList().Clear();
  }
  void TearDown() override {
    PlaceList().Clear();
    FreeCurrentDatabase();
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  // One value of a query run on the current database.
  QString Value(const QString& Sql) { return amb::test::CurrentScalar(Sql); }
  // Ids of the place list in order, comma-separated.
  static QString ListIds() {
    QStringList ids;
    for (int i = 0; i < PlaceList().Count(); ++i) ids << PlaceList().Places(i)->Id();
    return ids.join(QLatin1Char(','));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};
