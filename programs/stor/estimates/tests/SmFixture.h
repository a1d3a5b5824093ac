#pragma once
// A fresh test database per case, the current database opened on it, an admin connection that
// writes fixtures and reads results behind the program's back.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SmFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE SmHdr, SmIssues, SmLsn, SmLsw, SmLst, SmCnt, SmTeachList, AgrDoc, AgrParValue;"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    FreeCurrentDatabase();
    Admin.reset();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};
