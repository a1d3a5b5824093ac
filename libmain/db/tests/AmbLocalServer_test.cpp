#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace {

// A private embedded cluster in a short /tmp folder (socket paths are limited to 92 bytes).
class LocalServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    QByteArray tmpl("/tmp/amb-ls-XXXXXX");
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    FBase = QString::fromLocal8Bit(tmpl);
    if (::geteuid() == 0) {
      const passwd* pw = getpwnam("postgres");
      ASSERT_NE(pw, nullptr);
      ASSERT_EQ(::chown(tmpl.constData(), pw->pw_uid, pw->pw_gid), 0);
    }
    FOptions.DataDir = FBase + QStringLiteral("/pgdata");
    FOptions.SocketDir = FBase + QStringLiteral("/run");
    FOptions.LockFile = FBase + QStringLiteral("/server.lock");
    FOptions.LogFile = FBase + QStringLiteral("/server.log");
    FOptions.AsPostgres = ::geteuid() == 0;
    FOptions.Throwaway = true;
  }
  void TearDown() override {
    try {
      TAmbLocalServer(FOptions).Stop(true);
    } catch (...) {
    }
    QDir(FBase).removeRecursively();
  }
  QString FBase;
  TAmbLocalServer::TOptions FOptions;
};

TEST_F(LocalServerTest, TwoStartsAtOnceEndWithOneClusterAndOneDatabase) {
  bool created[2] = {false, false};
  std::string errors[2];
  auto start = [&](int i) {
    try {
      created[i] = TAmbLocalServer(FOptions).EnsureDatabase(QStringLiteral("ambrel"), true);
    } catch (const EAmbError& e) {
      errors[i] = e.Message().toStdString();
    }
  };
  std::thread a(start, 0), b(start, 1);
  a.join();
  b.join();
  ASSERT_EQ(errors[0], "");
  ASSERT_EQ(errors[1], "");
  EXPECT_NE(created[0], created[1]) << "exactly one of the two creates the database";

  TAmbLocalServer server(FOptions);
  server.Start();  // joins
  EXPECT_TRUE(server.IsRunning());
  amb::pg::PgConnection conn(server.ConnInfo(QStringLiteral("ambrel")));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion")).toInt(), AmbSchema::ScriptNames().size());
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = 'ambrel'")), QStringLiteral("1"));
  // The demo login is in the suite's admin role.
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT pg_has_role('admin', 'amb_admin', 'MEMBER')")), QStringLiteral("t"));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SHOW listen_addresses")), QString());
  EXPECT_EQ(conn.Scalar(QStringLiteral("SHOW unix_socket_permissions")), QStringLiteral("0700"));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT datlocprovider::text || ':' || daticulocale FROM pg_database WHERE datname = 'ambrel'")),
            QStringLiteral("i:ru-RU"));
}

TEST_F(LocalServerTest, ServerWhoseSocketWasRemovedIsRestarted) {
  TAmbLocalServer server(FOptions);
  server.Start();
  ASSERT_TRUE(server.IsRunning());
  // A logout clears the runtime folder, socket included.
  QDir(FOptions.SocketDir).removeRecursively();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_TRUE(server.StatusText().contains(QStringLiteral("without its socket")));
  TAmbLocalServer again(FOptions);
  again.Start();
  EXPECT_TRUE(again.IsRunning());
  amb::pg::PgConnection conn(again.ConnInfo(QStringLiteral("postgres")));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT 1")), QStringLiteral("1"));
  again.Stop();
  EXPECT_FALSE(again.IsRunning());
  EXPECT_TRUE(again.StatusText().startsWith(QStringLiteral("stopped")));
}

TEST_F(LocalServerTest, AliasIsWrittenOnceAndKeepsOtherSections) {
  const QString file = FBase + QStringLiteral("/Aliases.ini");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Other]\r\nData Source=server\r\n");
  f.close();
  TAmbLocalServer server(FOptions);
  server.WriteAlias(file, QStringLiteral("Ambrel"), QStringLiteral("ambrel"), QStringLiteral("admin"));
  server.WriteAlias(file, QStringLiteral("AMBREL"), QStringLiteral("ambrel"), QStringLiteral("admin"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Other]\r\nData Source=server\r\n[Ambrel]\r\n")));
  EXPECT_EQ(text.count(QStringLiteral("[Ambrel]")), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("Initial Catalog=ambrel\r\nUser ID=admin\r\n")));
}

}  // namespace
