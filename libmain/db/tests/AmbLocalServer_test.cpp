#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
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

// A program whose tables arrive after the demo database was made still finds its demo rows,
// and no demo script runs twice (a second run would fail on its keys).
TEST_F(LocalServerTest, DemoScriptsAddedLaterReachAnExistingDemoDatabase) {
  TAmbLocalServer server(FOptions);
  ASSERT_TRUE(server.EnsureDatabase(QStringLiteral("ambrel"), true));
  amb::pg::PgConnection conn(server.ConnInfo(QStringLiteral("ambrel")));
  const QString regions = QStringLiteral("SELECT count(*) FROM ClrRegion");
  const int demoRegions = conn.Scalar(regions).toInt();
  ASSERT_GT(demoRegions, 0);

  // A script recorded as run is not run again on the next start.
  EXPECT_FALSE(server.EnsureDatabase(QStringLiteral("ambrel"), true));
  EXPECT_EQ(conn.Scalar(regions).toInt(), demoRegions);

  // A new demo script (not recorded yet) runs on the next start.
  conn.Exec(QStringLiteral("DELETE FROM ClrRegion; DELETE FROM AmbDemoScript WHERE Script = '230_clr_region.sql'"));
  EXPECT_FALSE(server.EnsureDatabase(QStringLiteral("ambrel"), true));
  EXPECT_EQ(conn.Scalar(regions).toInt(), demoRegions);

  // A database made before the record: only the demo of the schema applied now runs.
  conn.Exec(QStringLiteral("DROP TABLE AmbDemoScript; DELETE FROM ClrRegion"));
  AmbSchema::ApplyNewDemo(conn, {QStringLiteral("230_clr_region.sql")});
  EXPECT_EQ(conn.Scalar(regions).toInt(), demoRegions);
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT count(*) FROM AmbDemoScript")).toInt(),
            QDir(QStringLiteral(":/db/demo")).entryList({QStringLiteral("*.sql")}, QDir::Files).size());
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

qint64 PostmasterPid(const TAmbLocalServer::TOptions& options) {
  QFile f(options.DataDir + QStringLiteral("/postmaster.pid"));
  return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
}

char ProcessState(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = f.readAll();
  return text.at(text.lastIndexOf(')') + 2);
}

// A killed server is a zombie until its parent reaps it. This process makes itself the parent of
// the servers it starts (a subreaper) and reaps the killed one only a second later, so the dead
// but unreaped server is seen for certain.
TEST_F(LocalServerTest, KilledServerIsReportedStoppedAndStartsAgainWithItsRows) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  FOptions.Throwaway = false;  // committed rows must outlive the kill, as on a user's machine
  TAmbLocalServer server(FOptions);
  server.Start();
  {
    amb::pg::PgConnection conn(server.ConnInfo(QStringLiteral("postgres")));
    conn.Exec(QStringLiteral("CREATE TABLE kept (x integer); INSERT INTO kept VALUES (42)"));
  }
  const qint64 pid = PostmasterPid(FOptions);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
  for (int i = 0; i < 500 && ProcessState(pid) != 'Z'; ++i) QThread::msleep(10);
  ASSERT_EQ(ProcessState(pid), 'Z');

  EXPECT_FALSE(server.IsRunning());
  EXPECT_TRUE(server.StatusText().startsWith(QStringLiteral("stopped"))) << server.StatusText().toStdString();

  std::thread reaper([pid] {
    QThread::msleep(1000);
    ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
  });
  TAmbLocalServer again(FOptions);
  std::string error;
  try {
    again.Start();
  } catch (const EAmbError& e) {
    error = e.Message().toStdString();
  }
  reaper.join();
  ASSERT_EQ(error, "");
  EXPECT_TRUE(again.IsRunning());
  {
    amb::pg::PgConnection conn(again.ConnInfo(QStringLiteral("postgres")));
    EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT x FROM kept")), QStringLiteral("42"));
  }
  const qint64 restarted = PostmasterPid(FOptions);
  again.Stop(true);
  ::waitpid(static_cast<pid_t>(restarted), nullptr, 0);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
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
