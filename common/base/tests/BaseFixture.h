/*
 * Gives database tests their connections and helpers: Exec and Scalar go through Admin, while code
 * under test uses the current database.
 */
#pragma once
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Kept outside basetest because gtest finds it by argument-dependent lookup, and QString is a
// global type.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace basetest {

inline QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The test database as the current one, with a superuser connection beside it for set-up.
class BaseTest : public ::testing::Test {
protected:
  // An overriding SetUp has to call this first, since Exec and Scalar dereference Admin.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  void Exec(const QString& Sql) { Admin->Exec(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

}  // namespace basetest
