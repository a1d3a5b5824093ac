// The reconciliation act's settings on the real settings table: defaults, the key removed when
// a value returns to its default, and nothing written for an unchanged value.
#include "ActSver.h"
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ActSverTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    SettingsStore()->EraseSection(QStringLiteral("ActSver"));
    ForgetActSverSettings();
  }
  void TearDown() override {
    ForgetActSverSettings();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The keys present in the store, with their values.
  static QString Stored() {
    QStringList out;
    for (const char* key : {"ClientVisible", "EmpVisible", "InnKppVisible", "RecVisible"})
      if (SettingsStore()->ValueExists(QStringLiteral("ActSver"), QLatin1String(key)))
        out << QLatin1String(key).toString().toLower() + QLatin1Char('=') +
                   SettingsStore()->ReadString(QStringLiteral("ActSver"), QLatin1String(key), QString());
    return out.join(QLatin1Char(','));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QTemporaryDir Temp;
};

TEST_F(ActSverTest, DefaultsChangesAndRemovedKeys) {
  EXPECT_TRUE(ActSverClientVisible());
  EXPECT_TRUE(ActSverInnKppVisible());
  EXPECT_FALSE(ActSverRecVisible());
  EXPECT_FALSE(ActSverEmpVisible());
  SetActSverClientVisible(false);
  SetActSverEmpVisible(true);
  EXPECT_FALSE(ActSverClientVisible());
  EXPECT_EQ(Stored(), QStringLiteral("clientvisible=0,empvisible=1"));
  // Back at its default the key goes.
  SetActSverClientVisible(true);
  EXPECT_EQ(Stored(), QStringLiteral("empvisible=1"));
  // A value read once is kept: setting it unchanged writes nothing over another's change.
  SettingsStore()->WriteBool(QStringLiteral("ActSver"), QStringLiteral("RecVisible"), true);
  EXPECT_FALSE(ActSverRecVisible());
  SetActSverRecVisible(false);
  EXPECT_EQ(Stored(), QStringLiteral("empvisible=1,recvisible=1"));
  // A new run reads what is stored.
  ForgetActSverSettings();
  EXPECT_TRUE(ActSverRecVisible());
  EXPECT_TRUE(ActSverEmpVisible());
}

}  // namespace
