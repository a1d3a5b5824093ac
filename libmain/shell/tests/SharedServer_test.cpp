// A site's shared server as an office runs it: TCP on the loopback address only, TLS with the
// server's own certificate, SCRAM passwords and nothing else in pg_hba.conf. The database is set
// up with `ambdb upgrade`, users are added the documented way, and workstations log in through
// the login dialog.
#include "ArmTestSupport.h"

#include "AmbHooks.h"
#include "AmbLockList.h"
#include "AmbQuery.h"
#include "AmbSchema.h"
#include "GuiTest.h"
#include "PasswordDlg.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "UsrRights.h"

#include <QtCore/QDirIterator>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>

#ifndef AMB_AMBDB
#define AMB_AMBDB ""
#endif

using armtest::TTestArm;

namespace {

const QString kPgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString kAdminPassword = QStringLiteral("админ-Secret1");
// Cyrillic, a quote, a backslash and blanks at both ends: all must reach the server as typed.
const QString kClerkPassword = QStringLiteral(" Зима ё'\\ 7 ");
const QString kCashierPassword = QStringLiteral("kassa-2");

// A port nobody listens on now (the kernel's choice; the server may still lose the race).
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

bool WriteFile(const QString& path, const QString& text, QFile::Permissions perms = {}) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(text.toUtf8());
  f.close();
  return perms ? f.setPermissions(perms) : true;
}

QString ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The throw-away shared server: a self-signed certificate for 127.0.0.1 made with openssl, a
// cluster whose superuser has a password, listening on 127.0.0.1 only, without a socket.
class TTlsCluster {
public:
  TTlsCluster() {
    QByteArray tmpl("/tmp/amb-XXXXXX");
    if (!::mkdtemp(tmpl.data())) {
      Error = QStringLiteral("mkdtemp failed");
      return;
    }
    Base = QString::fromLocal8Bit(tmpl);
    if (::geteuid() == 0) Chown(Base);
    CertFile = Base + QStringLiteral("/server.crt");
    LogFile = Base + QStringLiteral("/log");
    const QString key = Base + QStringLiteral("/server.key");
    if (!Run(QStringLiteral("openssl"),
             {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", CertFile},
             false))
      return;
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    const QString pwfile = Base + QStringLiteral("/pw");
    WriteFile(pwfile, kAdminPassword + QLatin1Char('\n'), QFile::ReadOwner | QFile::WriteOwner);
    if (::geteuid() == 0)
      for (const QString& f : {key, CertFile, pwfile}) Chown(f);
    const QString data = Base + QStringLiteral("/data");
    if (!Run(kPgBin + QStringLiteral("initdb"),
             {"-D", data, "-U", "postgres", "--auth=scram-sha-256", "--pwfile=" + pwfile, "-E", "UTF8",
              "--locale=C.UTF-8", "--no-sync"},
             true))
      return;
    QFile::remove(pwfile);
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    conf.open(QIODevice::Append);
    conf.write(QStringLiteral("listen_addresses = '127.0.0.1'\nunix_socket_directories = ''\nssl = on\n"
                              "ssl_cert_file = '%1'\nssl_key_file = '%2'\npassword_encryption = 'scram-sha-256'\n"
                              "fsync = off\nfull_page_writes = off\nsynchronous_commit = off\nautovacuum = off\n"
                              "max_connections = 30\n")
                   .arg(CertFile, key)
                   .toUtf8());
    conf.close();
    QFile hba(data + QStringLiteral("/pg_hba.conf"));
    hba.open(QIODevice::WriteOnly | QIODevice::Truncate);
    hba.write("hostssl all all 127.0.0.1/32 scram-sha-256\n");
    hba.close();
    for (int attempt = 0; attempt < 3 && Port == 0; ++attempt) {
      const int port = FreePort();
      if (Run(kPgBin + QStringLiteral("pg_ctl"),
              {"-D", data, "-l", LogFile, "-w", "-s", "-o", QStringLiteral("-p %1").arg(port), "start"}, true))
        Port = port;
    }
    if (Port != 0) Error.clear();
  }
  ~TTlsCluster() {
    if (Port != 0) Run(kPgBin + QStringLiteral("pg_ctl"), {"-D", Base + "/data", "-m", "immediate", "-w", "-s", "stop"}, true);
    if (!Base.isEmpty()) QDir(Base).removeRecursively();
  }
  TTlsCluster(const TTlsCluster&) = delete;
  TTlsCluster& operator=(const TTlsCluster&) = delete;

  // The superuser's connection to a database, verifying the server's certificate.
  QString AdminConnInfo(const QString& database) const {
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=postgres password=%3 sslmode=verify-full "
                          "sslrootcert=%4")
        .arg(Port)
        .arg(amb::pg::ConnInfoValue(database), amb::pg::ConnInfoValue(kAdminPassword), amb::pg::ConnInfoValue(CertFile));
  }

  QString Base, CertFile, LogFile, Error;
  int Port = 0;

private:
  static void Chown(const QString& path) {
    if (const passwd* pw = getpwnam("postgres")) (void)::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid);
  }
  bool Run(const QString& program, QStringList args, bool asPostgres) {
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("/"));
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asPostgres && ::geteuid() == 0) {
      args.prepend(program);
      args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
      p.start(QStringLiteral("runuser"), args);
    } else {
      p.start(program, args);
    }
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) Error = QFileInfo(program).fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
    return ok;
  }
};

struct TAmbdbResult {
  int Code = -1;
  QString Out;
};

class SharedServerTest : public ::testing::Test {
protected:
  // One server per test process (ctest runs each test in a process of its own).
  static void SetUpTestSuite() { GCluster = new TTlsCluster; }
  static void TearDownTestSuite() {
    delete GCluster;
    GCluster = nullptr;
  }
  void SetUp() override {
    armtest::ResetProcessState();
    FSavedAliases = qgetenv("AMBREL_ALIASES");
    ASSERT_TRUE(FCluster.Error.isEmpty()) << FCluster.Error.toStdString();
    // The site's alias file: no user and no password in it; one alias names the server by a
    // host name its certificate does not carry.
    const QString common = QStringLiteral("Initial Catalog=Amb_Site\r\nsslmode=verify-full\r\nsslrootcert=%1\r\n")
                               .arg(FCluster.CertFile);
    WriteFile(FAliases.path() + QStringLiteral("/Aliases.ini"),
              QStringLiteral("[Site]\r\nData Source=127.0.0.1,%1\r\n%2"
                             "[OtherName]\r\nData Source=localhost,%1\r\nhostaddr=127.0.0.1\r\n%2"
                             "[Till]\r\nData Source=127.0.0.1:%1\r\nUser ID=cashier\r\npassfile=%3\r\n%2"
                             // No sslmode: the certificate is still checked, against a file
                             // that is not there.
                             "[NoMode]\r\nData Source=127.0.0.1,%1\r\nInitial Catalog=Amb_Site\r\nsslrootcert=%4\r\n")
                  .arg(FCluster.Port)
                  .arg(common, FAliases.path() + QStringLiteral("/till.pgpass"), FAliases.path() + QStringLiteral("/none.crt")));
    WriteFile(FAliases.path() + QStringLiteral("/till.pgpass"),
              QStringLiteral("127.0.0.1:%1:Amb_Site:cashier:%2\n").arg(FCluster.Port).arg(kCashierPassword),
              QFile::ReadOwner | QFile::WriteOwner);
    qputenv("AMBREL_ALIASES", QFile::encodeName(FAliases.path()));
    CloseAliasesFile();
    // The administrator's password lives in a libpq password file, never in the alias.
    FPassFile = FAliases.path() + QStringLiteral("/pgpass");
    WriteFile(FPassFile, QStringLiteral("127.0.0.1:%1:*:postgres:%2\n").arg(FCluster.Port).arg(kAdminPassword),
              QFile::ReadOwner | QFile::WriteOwner);
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    AmbLockList().Clear();
    armtest::ResetProcessState();
    if (FSavedAliases.isEmpty()) qunsetenv("AMBREL_ALIASES");
    else qputenv("AMBREL_ALIASES", FSavedAliases);
    CloseAliasesFile();
  }

  TAmbdbResult Ambdb(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMBREL_ALIASES"), FAliases.path());
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
    env.insert(QStringLiteral("PGPASSFILE"), FPassFile);
    env.remove(QStringLiteral("PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(AMB_AMBDB), args);
    TAmbdbResult r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit) r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAll());
    return r;
  }

  // Starts a workstation on an alias, typing Password into the login dialog.
  // Starts the workstation; the login dialog gets Passwords one after the other (it comes back
  // after a refused login) and is cancelled once they are used up. Answers whether it started;
  // Asked counts the dialogs shown.
  bool StartArm(TTestArm& arm, const QString& alias, const QString& login, const QStringList& passwords,
                amb::test::ScriptedPrompter& prompter, int* Asked = nullptr) {
    armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=%1\n[boot]\nshuser=%2\n").arg(alias, login));
    arm.SetAsCurrent();
    int asked = 0;
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
      auto* dlg = qobject_cast<TPasswordDlg*>(w);
      if (!dlg) {
        w->close();
        return;
      }
      if (asked >= passwords.size()) {
        ++asked;
        dlg->close();
        return;
      }
      const QString password = passwords[asked++];
      amb::test::onModal(answer);
      amb::test::typeText(dlg->EPassword, password);
      QTest::keyClick(dlg->EPassword, Qt::Key_Return);
    };
    amb::test::onModal(answer);
    const bool started = arm.RunStart();
    EXPECT_GE(asked, 1) << alias.toStdString();
    if (Asked) *Asked = asked;
    // The watch for a dialog that did not come again ends on a modal window of no meaning.
    if (started) {
      QWidget probe;
      probe.setWindowModality(Qt::ApplicationModal);
      probe.show();
      QTest::qWait(30);
    }
    (void)prompter;
    return started;
  }

  static inline TTlsCluster* GCluster = nullptr;
  TTlsCluster& FCluster = *GCluster;
  QTemporaryDir FAliases;
  QString FPassFile;
  QByteArray FSavedAliases;
};

// Adds a user the way docs/shared-server.md shows: a login role in the suite's user role with
// its password set as a SCRAM verifier (what psql's \password sends), and its UsrList row.
void AddUser(amb::pg::PgConnection& db, const QString& name, const QString& password, int code) {
  db.Exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE amb_user").arg(name));
  char* verifier = PQencryptPasswordConn(db.Handle(), password.toUtf8().constData(), name.toUtf8().constData(),
                                         "scram-sha-256");
  ASSERT_NE(verifier, nullptr);
  db.Exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(name, SqlStrLiteral(QString::fromUtf8(verifier))));
  PQfreemem(verifier);
  db.Rows(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES ($1, $2, $2)"),
          {QString::number(code), name});
}

}  // namespace

// The whole life of a site: set-up, users, two workstations and a document lock taken over from
// a dead one, refusals the user can read, and no password left anywhere.
TEST_F(SharedServerTest, SetUpLogInOverTlsAndShareLocks) {
  // Set-up: the database is made with the Russian collation, the schema applied once.
  const TAmbdbResult first = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                                    QStringLiteral("--create")});
  ASSERT_EQ(first.Code, 0) << first.Out.toStdString();
  EXPECT_TRUE(first.Out.contains(QStringLiteral("created database Amb_Site"))) << first.Out.toStdString();
  EXPECT_TRUE(first.Out.contains(QStringLiteral("applied: 001_base.sql"))) << first.Out.toStdString();
  EXPECT_FALSE(first.Out.contains(QStringLiteral("demo"))) << first.Out.toStdString();
  const TAmbdbResult again = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                                    QStringLiteral("--create")});
  EXPECT_EQ(again.Code, 0) << again.Out.toStdString();
  EXPECT_EQ(again.Out.trimmed(), QStringLiteral("schema is up to date"));

  amb::pg::PgConnection server(FCluster.AdminConnInfo(QStringLiteral("postgres")));
  EXPECT_EQ(server.Scalar(QStringLiteral("SELECT datlocprovider::text || ' ' || daticulocale FROM pg_database "
                                         "WHERE datname = 'Amb_Site'")),
            QStringLiteral("i ru-RU"));
  EXPECT_EQ(server.Scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname IN ('amb_user', 'amb_admin')")),
            QStringLiteral("2"));
  amb::pg::PgConnection site(FCluster.AdminConnInfo(QStringLiteral("Amb_Site")));
  EXPECT_EQ(site.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion")),
            QString::number(AmbSchema::ScriptNames().size()));
  EXPECT_EQ(site.Scalar(QStringLiteral("SELECT count(*) FROM UsrList")), QStringLiteral("0"));
  AddUser(site, QStringLiteral("clerk"), kClerkPassword, 10);
  AddUser(site, QStringLiteral("cashier"), kCashierPassword, 11);
  // The rights of a new user as the page gives them: the group's own centre.
  site.Exec(QStringLiteral("CREATE ROLE buh NOLOGIN;"
                           "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp) VALUES (50, 'buh', 'buh', 'Бухгалтерия', 1);"
                           "GRANT buh TO clerk;"));
  EXPECT_EQ(site.Rows(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) "
                                     "SELECT 50, rkey, 'Нагорный' FROM DefRights WHERE path = 'ЦОУ' AND name = 'Текущий' "
                                     "RETURNING urkey")).size(),
            1u);

  QStringList monitored;
  AmbHooks::MonitorStatementStart = [&](TAmbQuery* q) { monitored << q->SQL().Text(); };

  // Refusals: a wrong password, and a certificate that is not for the host the alias names.
  struct TRefusal {
    const char* Alias;
    QString Password;
    const char* Reason;
  };
  const TRefusal refusals[] = {
      {"Site", QStringLiteral("Зима ё'\\ 8"), "password authentication failed for user \"clerk\""},
      {"OtherName", kClerkPassword, "does not match host name \"localhost\""},
      {"NoMode", kClerkPassword, "none.crt\" does not exist"},
  };
  // Each refusal is told with the server's reason and the login dialog comes back; cancelling
  // it ends the start.
  for (const TRefusal& row : refusals) {
    armtest::ResetProcessState();
    TTestArm arm;
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    int asked = 0;
    EXPECT_FALSE(StartArm(arm, QString::fromLatin1(row.Alias), QStringLiteral("clerk"), {row.Password}, prompter, &asked))
        << row.Alias;
    EXPECT_EQ(asked, 2) << row.Alias;
    const QString shown = prompter.Texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Нет связи с базой ") + QLatin1String(row.Alias))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String(row.Reason))) << shown.toStdString();
    EXPECT_EQ(arm.TerminateCode, 1) << row.Alias;
  }

  // The clerk's workstation logs in over TLS with the password typed into the dialog, the second
  // time after a mistyped one.
  armtest::ResetProcessState();
  TTestArm arm;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int asked = 0;
  ASSERT_TRUE(StartArm(arm, QStringLiteral("Site"), QStringLiteral("clerk"), {QStringLiteral("Зима ё'\\ 8"), kClerkPassword},
                       prompter, &asked))
      << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(prompter.Texts().value(0).contains(QStringLiteral("password authentication failed"))) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  TAmbDatabase* db = arm.Database();
  EXPECT_EQ(db->SqlUserName, QStringLiteral("clerk"));
  EXPECT_EQ(arm.GetUserCode(), 10);
  // The group's centre reaches the clerk, on the server too.
  ASSERT_NE(db->Rights().FindRight(QStringLiteral("ЦОУ"), QStringLiteral("Текущий")), nullptr);
  EXPECT_EQ(db->Rights().FindRight(QStringLiteral("ЦОУ"), QStringLiteral("Текущий"))->GetAsString(), QStringLiteral("Нагорный"));
  {
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    q.SQL().SetText(QStringLiteral("SELECT AmbOwnCou() AS cou"));
    RunQuery(&q, true);
    EXPECT_EQ(q.FieldByName(QStringLiteral("cou"))->AsInteger(), 7);
  }
  {
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    q.SQL().SetText(QStringLiteral("SELECT s.ssl::int AS ssl, host(inet_server_addr()) AS addr, current_database() AS db "
                                   "FROM pg_stat_ssl s WHERE s.pid = pg_backend_pid()"));
    RunQuery(&q, true);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ssl"))->AsString(), QStringLiteral("1"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("addr"))->AsString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("db"))->AsString(), QStringLiteral("Amb_Site"));
  }

  // A document lock: the cashier's session on the same server sees the clerk's, and takes it
  // over once the clerk's session is gone.
  site.Exec(QStringLiteral("INSERT INTO bill (keybill) VALUES (7)"));
  TAmbQuery q1;
  q1.SetDatabaseName(db->DatabaseName);
  TDateTime date;
  QString armId = QStringLiteral("Бухгалтерия"), usrId = QStringLiteral("clerk");
  ASSERT_FALSE(LockDoc(&q1, QStringLiteral("Bill"), QStringLiteral("7"), date, armId, usrId, true, QStringLiteral("правка")));

  TAmbDatabase second;
  second.DatabaseName = QStringLiteral("Second");
  second.SetAliasName(QStringLiteral("Till"));  // its password comes from the alias's passfile
  second.Open();
  TAmbQuery q2;
  q2.SetDatabaseName(QStringLiteral("Second"));
  QString armId2 = QStringLiteral("Касса"), usrId2 = QStringLiteral("cashier");
  EXPECT_TRUE(LockDoc(&q2, QStringLiteral("Bill"), QStringLiteral("7"), date, armId2, usrId2, true, QString()));
  EXPECT_EQ(usrId2, QStringLiteral("clerk"));
  EXPECT_EQ(armId2, QStringLiteral("Бухгалтерия"));

  const QString clerkPid = QString::number(db->Spid);
  site.Rows(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {clerkPid});
  for (int i = 0; i < 500 && site.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int"),
                                         {clerkPid}) != QLatin1String("0");
       ++i)
    QThread::msleep(10);
  armId2 = QStringLiteral("Касса");
  usrId2 = QStringLiteral("cashier");
  EXPECT_FALSE(LockDoc(&q2, QStringLiteral("Bill"), QStringLiteral("7"), date, armId2, usrId2, true, QString()));
  EXPECT_EQ(site.Scalar(QStringLiteral("SELECT LoginName || ' ' || SPID FROM AmbLocks WHERE DocID = '7'")),
            QStringLiteral("cashier ") + QString::number(second.Spid));

  // No password in the monitor, the settings folder, the alias file or the server's log.
  AmbHooks::MonitorStatementStart = nullptr;
  EXPECT_FALSE(monitored.isEmpty());
  EXPECT_TRUE(ReadFile(FCluster.LogFile).contains(QStringLiteral("password authentication failed")));
  for (const QString& secret : {kClerkPassword, kCashierPassword, kAdminPassword, QStringLiteral("Зима ё'\\ 8")}) {
    for (const QString& sql : monitored) EXPECT_FALSE(sql.contains(secret)) << sql.toStdString();
    QStringList files{FCluster.LogFile, FAliases.path() + QStringLiteral("/Aliases.ini")};
    QDirIterator it(TAmbLocalServer::SettingsFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    for (const QString& f : files) EXPECT_FALSE(ReadFile(f).contains(secret)) << f.toStdString();
  }
}

// Demo rows go only into a database made by the same run. Without a dbname the shared upgrade
// refuses before it connects; a role that cannot see other sessions may not apply the schema; a
// script that fails is named and leaves nothing of itself, the scripts before it stay applied.
TEST_F(SharedServerTest, UpgradeOptionsAndRefusals) {
  const QStringList demoArgs{QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                             QStringLiteral("--conninfo"), QStringLiteral("dbname=demo_site"),
                             QStringLiteral("--create"), QStringLiteral("--demo")};
  const TAmbdbResult withDemo = Ambdb(demoArgs);
  EXPECT_EQ(withDemo.Code, 0) << withDemo.Out.toStdString();
  EXPECT_TRUE(withDemo.Out.endsWith(QStringLiteral("demo rows loaded\n"))) << withDemo.Out.toStdString();
  const TAmbdbResult demoAgain = Ambdb(demoArgs);
  EXPECT_EQ(demoAgain.Code, 0) << demoAgain.Out.toStdString();
  EXPECT_EQ(demoAgain.Out, QStringLiteral("schema is up to date\ndatabase demo_site existed: no demo rows loaded\n"));
  {
    amb::pg::PgConnection demoDb(FCluster.AdminConnInfo(QStringLiteral("demo_site")));
    EXPECT_EQ(demoDb.Scalar(QStringLiteral("SELECT UsrName FROM UsrList WHERE UsrCode = 1")), QStringLiteral("admin"));
  }

  const TAmbdbResult noDb = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--conninfo"),
                                   QStringLiteral("host=127.0.0.1 port=%1").arg(FCluster.Port)});
  EXPECT_EQ(noDb.Code, 2) << noDb.Out.toStdString();
  EXPECT_TRUE(noDb.Out.contains(QStringLiteral("no database named"))) << noDb.Out.toStdString();
  const TAmbdbResult demo = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                                   QStringLiteral("--demo")});
  EXPECT_EQ(demo.Code, 2) << demo.Out.toStdString();

  amb::pg::PgConnection server(FCluster.AdminConnInfo(QStringLiteral("postgres")));
  server.Exec(QStringLiteral("CREATE DATABASE weak_site"));
  server.Exec(QStringLiteral("CREATE ROLE weak LOGIN CREATEDB"));
  char* verifier = PQencryptPasswordConn(server.Handle(), "weak-1", "weak", "scram-sha-256");
  server.Exec(QStringLiteral("ALTER ROLE weak PASSWORD %1; ALTER DATABASE weak_site OWNER TO weak")
                  .arg(SqlStrLiteral(QString::fromUtf8(verifier))));
  PQfreemem(verifier);
  const TAmbdbResult weak = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                                   QStringLiteral("--conninfo"),
                                   QStringLiteral("dbname=weak_site user=weak password=weak-1")});
  EXPECT_EQ(weak.Code, 1) << weak.Out.toStdString();
  EXPECT_TRUE(weak.Out.contains(QStringLiteral("role weak may not apply the schema"))) << weak.Out.toStdString();
  amb::pg::PgConnection weakDb(FCluster.AdminConnInfo(QStringLiteral("weak_site")));
  EXPECT_TRUE(weakDb.Scalar(QStringLiteral("SELECT to_regclass('ambschemaversion')")).isNull());

  server.Exec(QStringLiteral("CREATE DATABASE broken_site"));
  {
    // A view where the settings script makes its table: its index fails after the lock table.
    amb::pg::PgConnection broken(FCluster.AdminConnInfo(QStringLiteral("broken_site")));
    broken.Exec(QStringLiteral("CREATE VIEW AmbSqlIniFile AS SELECT 1 AS x"));
  }
  const TAmbdbResult failed = Ambdb({QStringLiteral("upgrade"), QStringLiteral("--alias"), QStringLiteral("Site"),
                                     QStringLiteral("--conninfo"), QStringLiteral("dbname=broken_site")});
  EXPECT_EQ(failed.Code, 1) << failed.Out.toStdString();
  EXPECT_TRUE(failed.Out.startsWith(QStringLiteral("Сценарий 004_locks_settings.sql: "))) << failed.Out.toStdString();
  amb::pg::PgConnection broken(FCluster.AdminConnInfo(QStringLiteral("broken_site")));
  EXPECT_EQ(broken.Scalar(QStringLiteral("SELECT string_agg(Script, ' ' ORDER BY Script) FROM AmbSchemaVersion")),
            QStringLiteral("001_base.sql 002_users_sessions.sql"));
  EXPECT_TRUE(broken.Scalar(QStringLiteral("SELECT to_regclass('amblocks')")).isNull());
}
