#pragma once
// Reference classes and a database fixture shared by the reference tests.
#include "AliasFile.h"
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
    Admin->Exec(CommonRows());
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
  // Rows of the common reference table: codes in mixed case and Cyrillic (ё apart from е),
  // codes holding "_", "%" and "\", a name shared by two types, rows marked deleted.
  static QString CommonRows() {
    return U("INSERT INTO reference (code, type, shifr, name, del) VALUES"
             " (1, 'ед.изм.', 'шт', 'Штука', 0), (2, 'ед.изм.', 'кг', 'Килограмм', 0), (3, 'ед.изм.', 'м', 'Метр', 0),"
             " (4, 'ед.изм.', 'М2', 'Метр квадратный', 0), (5, 'ед.изм.', 'л', 'Литр', 0),"
             " (6, 'ед.изм.', 'Упак', 'Упаковка', 0), (7, 'ед.изм.', 'тыс_шт', 'Тысяча штук', 0),"
             " (8, 'ед.изм.', 'тысшт', 'Тысяча штук (старая запись)', 1), (9, 'ед.изм.', '%', 'Процент', 0),"
             " (10, 'ед.изм.', 'м\\п', 'Метр погонный', 0),"
             " (11, 'улицы', 'Ленина', 'улица Ленина', 0), (12, 'улицы', 'Ёлочная', 'улица Ёлочная', 0),"
             " (13, 'улицы', 'ЕЛОВАЯ', 'улица Еловая', 0), (14, 'улицы', 'мира', 'проспект Мира', 0),"
             " (15, 'улицы', 'Старая', 'улица Старая', 1), (16, 'улицы', 'Набережн', 'Набережная реки Ёрш', NULL),"
             " (21, 'города', 'МСК', 'Москва', 0), (22, 'города', 'СПб', 'Санкт-Петербург', 0),"
             " (23, 'города', 'Ёкб', 'Екатеринбург', 0), (24, 'города', 'Ленина', 'Поселок имени Ленина', 0),"
             " (31, 'районы', 'Центр', 'Центральный', 0), (32, 'районы', 'Лен', 'Ленинский', 0),"
             " (33, 'районы', 'Сев_Зап', 'Северо-Западный', 0),"
             " (41, 'Документ', 'ПП', 'Платежное поручение', 0), (42, 'Документ', 'ПТ', 'Платежное требование', 0),"
             " (43, 'Документ', 'ПКО', 'Приходный кассовый ордер', 0), (44, 'Документ', 'РКО', 'Расходный кассовый ордер', 0),"
             " (45, 'Документ', 'Акт\\ЗС', 'Акт зачета\\сверки', 0),"
             " (51, 'DragMet', 'Au', 'Золото', 0), (52, 'DragMet', 'Ag', 'Серебро', 0),"
             " (53, 'DragMet', 'Pt', 'Платина', 0), (54, 'DragMet', 'Pd', 'Палладий', 0)"
             " ON CONFLICT (code) DO UPDATE SET type = EXCLUDED.type, shifr = EXCLUDED.shifr, name = EXCLUDED.name,"
             " del = EXCLUDED.del");
  }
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
