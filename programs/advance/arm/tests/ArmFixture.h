/*
 * Before each test the process-wide accounting and centre state is reset, the tables are refilled
 * through Admin, and a workstation is built on the freshly opened database. TearDown takes this
 * apart again but leaves the rows, which the next SetUp replaces.
 */
#pragma once
// A window test of advance's own windows: the current database on the process's test database,
// a workstation with the centre, accounting and advance sections, and a superuser connection
// for fixtures and checks.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "Employee.h"
#include "FormDataSet.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RspSection.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <gtest/gtest.h>
#include <memory>

// A derived fixture calls ArmTest::SetUp before adding its own rows and ArmTest::TearDown after
// its own cleanup.
class ArmTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBuhRefs();
    ResetCouCaches();
    ResetCouRights();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // With the sequences set to 100 the next generated key is 101, so tests can insert fixed keys
    // up to 100 without a clash. Of the employees only 9001 to 9010 are cleared; others stay.
    Admin->Exec(U("TRUNCATE RSPCARD, RSPDOC, AmbRspOstByCbc; DELETE FROM CouHdrRights;"
                  "SELECT setval(pg_get_serial_sequence('rspcard', 'keyrsp'), 100);"
                  "SELECT setval(pg_get_serial_sequence('ambrspostbycbc', 'id'), 100);"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES"
                  " (7, '007', 'Нагорный', 0), (20, '020', 'Город', 0), (100, '100', 'Управление', 0);"
                  "DELETE FROM BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES"
                  " (1, '01', 'Городской', 0), (2, '02', 'Областной', 0), (3, '03', 'Федеральный', 0);"
                  "DELETE FROM Employee WHERE keyemp BETWEEN 9001 AND 9010;"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, flggrp) VALUES"
                  " (9001, '901', 'Акимов', 'Иван', 'Петрович', 0, 0), (9002, '902', 'Белова', 'Нина', 'Ивановна', 0, 0),"
                  " (9003, '903', 'Васин', 'Олег', 'Юрьевич', 0, 0);"));
    Db = amb::test::OpenCurrentOnTest();
    // The form list outlives a test, so only the first one in the process creates it.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallListWindowHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // Centre 20 is among the rows inserted above; a test of a district's workstation changes this
    // to 7.
    Cou->CouNo = 20;
    auto* buh = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    buh->SetDatabase(Db);
    Rsp = static_cast<TRspSection*>(Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP")));
    Rsp->SetDatabase(Db);
    // Budget 1 is the current one by default; a test that needs the cards of several budgets sets
    // 0 after this.
    SetCurrentBudCode(1);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    // The sections were given Db, so the workstation goes before the database is freed. Cou and
    // Rsp must not be used after this.
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    ResetCouRights();
    FreeCurrentDatabase();
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
  // Reads through Admin, not Db, so it sees only what the program has committed.
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not owned here: FreeCurrentDatabase releases it.
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TRspSection* Rsp = nullptr;
};
