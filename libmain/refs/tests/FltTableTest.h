#pragma once
// A suite of filter tests over tables of its own.
#include "AmbHooks.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace reftest {

// The suite's tables, written by Sql with ISO dates, on a connection kept through the suite; no
// message box waits for a click.
class FltTableTest : public ::testing::Test {
protected:
  static void OpenTables(const QString& Sql) {
    amb::test::KeepDatabaseThroughSuite();
    Db = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db->Exec(QStringLiteral("SET DateStyle = 'ISO, MDY';") + Sql);
  }
  static void TearDownTestSuite() { Db.reset(); }
  void SetUp() override { AmbHooks::ShowMessage = [](const QString&) {}; }
  void TearDown() override { AmbHooks::ShowMessage = nullptr; }

  static inline std::unique_ptr<amb::pg::PgConnection> Db;
};

}  // namespace reftest
