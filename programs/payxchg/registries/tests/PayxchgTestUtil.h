/*
 * Gives database tests a common fixture and readable failure output for Qt strings. SetUp resets
 * the tables over Admin, a direct PostgreSQL connection, before it opens the current database and
 * builds Query on it. Tests seed and check rows through Admin, apart from the query handed to the
 * code under test.
 */
#pragma once
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }
inline void PrintTo(const QStringList& S, std::ostream* Os) { *Os << S.join(QStringLiteral(" / ")).toStdString(); }

namespace payxchg_test {

inline QString U(const char* Text) { return QString::fromUtf8(Text); }

// The registry tables emptied, one exchange settings row, the current database on the test
// alias and a query on it.
class DbTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Restarting the identities makes generated keys start from 1 again in each test.
    Admin->Exec(U("TRUNCATE flConfig, flCbTpHdr, flCbTpLst, flSaldoSmsHdr, flSaldoSmsLst RESTART IDENTITY;"
                  "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (1, 'Центральный'), (3, 'Лесной'), (12, 'Нагорный');"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override {
    // The query works on the current database, so it goes before that database is freed.
    Query.reset();
    FreeCurrentDatabase();
  }
  void Config(const char* Code, const char* Ext, const char* Exp, const char* Imp) {
    // Exp and Imp go in unquoted and must be numeric text.
    Admin->Exec(U("INSERT INTO flConfig (CbCode, CbExt, PrcExpToCB, PrcImpFromCB) VALUES ('%1', '%2', %3, %4);")
                    .arg(U(Code), U(Ext), U(Exp), U(Imp)));
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbQuery> Query;
  QTemporaryDir Dir;
};

}  // namespace payxchg_test
