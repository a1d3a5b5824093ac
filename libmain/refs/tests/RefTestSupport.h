#pragma once
// Reference classes and a database fixture shared by the reference tests.
#include "AliasFile.h"
#include "AmbSchema.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "GrpRefClass.h"
#include "PgConnection.h"
#include "SprRef.h"
#include "TestDatabase.h"
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace reftest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Registers Number unless a test of this process did already.
inline void EnsureRegistered(int Number, const QString& Table, const QString& Caption, TCustomRefClass RefClass) {
  if (!RefRegList().FindByNumber(Number)) RefRegList().Register(Number, Table, Caption);
  RefRegList().SetRefClass(std::move(RefClass), Number);
}

// A reference over a record made in memory: roles, rights, settings and fragments without a
// database.
class TMemRef : public TRefClass {
public:
  using TRefClass::TRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    auto rec = std::make_unique<TTableRec>();
    rec->SetRecName(QStringLiteral("memref"));
    rec->DeclareFields({"code INT", "shifr VARCHAR(10)", "name VARCHAR(100)", "del SMALLINT", "note VARCHAR(20)",
                        "path VARCHAR(80)"});
    rec->SetKeyFields(QStringLiteral("code"), QString());
    return rec;
  }
  void DefineFields() override {
    for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) MapField(role, role);
    SetAlias(QStringLiteral("m"));
  }
};

// The same record as a group reference.
class TMemGrpRef : public TGrpRefClass {
public:
  using TGrpRefClass::TGrpRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    auto rec = std::make_unique<TTableRec>();
    rec->SetRecName(QStringLiteral("memgrp"));
    rec->DeclareFields({"code INT", "shifr VARCHAR(10)", "name VARCHAR(100)", "path VARCHAR(80)", "flggrp VARCHAR(1)"});
    rec->SetKeyFields(QStringLiteral("code"), QString());
    return rec;
  }
  void DefineFields() override {
    TGrpRefClass::DefineFields();
    MapField(RefRoleShifr, RefRoleShifr);
    MapField(RefRoleName, RefRoleName);
  }
};

// A group reference on the test table grp_t.
class TTestGrpRef : public TGrpRefClass {
public:
  using TGrpRefClass::TGrpRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("grp_t"), QStringLiteral("code"), QStringLiteral("code"));
  }
  void DefineFields() override {
    TGrpRefClass::DefineFields();
    for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) MapField(role, role);
    SetAlias(QStringLiteral("g"));
  }
};

inline constexpr int kGrpRef = 9301;

// The test database with the demo rows of the common reference table, a group table, and
// every statement the layer runs.
class RefDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    const QString demo = DemoScript();
    ASSERT_FALSE(demo.isEmpty()) << "the demo rows of the reference table are missing";
    Admin->Exec(demo);
    Admin->Exec(QStringLiteral(
        "DROP TABLE IF EXISTS grp_t;"
        "CREATE TABLE grp_t (code INTEGER NOT NULL PRIMARY KEY, shifr VARCHAR(10), name VARCHAR(100), del SMALLINT,"
        " path VARCHAR(255) COLLATE \"C\", flggrp VARCHAR(1));"
        "CREATE INDEX grp_t_path ON grp_t (path);"));
    EnsureRegistered(kGrpRef, QStringLiteral("grp_t"), U("Группы"), RefClassOf<TTestGrpRef>());
    for (int number : {103, 108, 121}) RefRegList().SetRefClass(RefClassOf<TSprRef>(), number);
    Db = amb::test::OpenCurrentOnTest();
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { DbErrors << e.Message(); };
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    AmbHooks::ShowDatabaseError = nullptr;
    TRefClass::RunSelectWindow = nullptr;
    FreeCurrentDatabase();
  }
  static QString DemoScript() { return AmbSchema::DemoScript(QStringLiteral("020_references.sql")); }
  TCustomRef* Ref(int Number) { return Db->RefList().RefByNumber(Number); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QStringList Statements;
  QStringList DbErrors;
};

// The selection window of a reference records what it was asked and answers Answer (0 =
// cancelled).
class RefSelectTest : public RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    TRefClass::RunSelectWindow = [this](TRefClass&, const TRefSelectRequest& r) {
      Requests.push_back(r);
      return Answer;
    };
  }
  std::vector<TRefSelectRequest> Requests;
  Variant Answer = Variant(0);
};

// Form shown as the active window, with the focus in Focus.
inline void ShowFocused(QWidget& Form, QWidget* Focus) {
  Form.show();
  Form.activateWindow();
  QApplication::setActiveWindow(&Form);
  (void)QTest::qWaitForWindowActive(&Form);
  Focus->setFocus();
  QApplication::processEvents();
}

}  // namespace reftest
