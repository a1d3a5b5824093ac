#pragma once
// A window test on the process's own database: the current database opened on it, the window
// hooks installed, a scripted prompter and a superuser connection for fixtures and checks.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "GridSpr.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

class AdvanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};
