/*
 * Gives the test process databases of its own on the run's cluster and opens the program's
 * connections on them. The first use of the singleton clones amb_template and writes the alias
 * Test to a private Aliases.ini, and the open functions connect through that alias or one they
 * append. A test listener drops and clones the database again between cases under the same name,
 * so the alias stays valid. The names of the clones gather in one list, which an exit handler
 * drops.
 */
#include "TestDatabase.h"
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <unistd.h>

namespace amb::test {

int DemoYear() {
  // The demo is made as the cluster starts, so the server's start gives its year.
  static const int year = [] {
    try {
      amb::pg::PgConnection conn(ClusterConnInfo());
      return conn.Scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM pg_postmaster_start_time())::int")).toInt();
    } catch (const EAmbError&) {
      // A failed connection or query falls back to today's year, and the static keeps that answer
      // for the rest of the process.
      return QDate::currentDate().year();
    }
  }();
  return year;
}

QString InDemoYear(const QString& Text) { return AmbSchema::ShiftDemoYears(Text, DemoYear() - AmbSchema::kDemoYear); }

namespace {
QMutex gMutex;
QStringList gDatabases;
int gCounter = 0;
// Set by the constructor, so Renew can return early instead of having Instance() clone a database
// only to replace it.
bool gMade = false;
QStringList gKeptSuites;

// The first error ends the loop and leaves the remaining names undropped; FORCE ends sessions that
// are still open on a database.
void DropAll() {
  const QString admin = ClusterConnInfo();
  if (admin.isEmpty()) return;
  try {
    amb::pg::PgConnection conn(admin);
    for (const QString& name : gDatabases) conn.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
  } catch (const EAmbError&) {
    // The cluster is removed with the test run anyway.
  }
}

QString Clone(const QString& templ = QStringLiteral("amb_template")) {
  const QString admin = ClusterConnInfo();
  if (admin.isEmpty()) throw EAmbError(QStringLiteral("AMB_TEST_CONNINFO_FILE is not set: run the tests through ctest"));
  QMutexLocker lock(&gMutex);
  // Process 4711 names its clones t_4711_1, t_4711_2 and so on, so test processes running side by
  // side do not collide.
  const QString name = QStringLiteral("t_%1_%2").arg(::getpid()).arg(++gCounter);
  amb::pg::PgConnection conn(admin);
  // A database of this name was left by an ended process of the same number (killed, so it
  // never dropped its own): no live process has it.
  conn.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
  // PostgreSQL refuses to copy a database that has other sessions; the cluster's setup turned
  // connections to both templates off, so parallel clones work.
  conn.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, templ));
  // Registered once, when the list gets its first name. The list is constructed before this call,
  // so the handler runs before the list is destroyed.
  if (gDatabases.isEmpty()) std::atexit(DropAll);
  gDatabases << name;
  return name;
}

// Lets libpq parse the conninfo, so quoted values come out right. A key without a value, or text
// that does not parse, gives an empty string.
QString ConnOption(const QString& conninfo, const char* key) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
  if (err) PQfreemem(err);
  QString value;
  for (PQconninfoOption* o = opts; o && o->keyword; ++o)
    if (qstrcmp(o->keyword, key) == 0 && o->val) value = QString::fromUtf8(o->val);
  PQconninfoFree(opts);
  return value;
}
}  // namespace

QString ClusterConnInfo() {
  const QByteArray file = qgetenv("AMB_TEST_CONNINFO_FILE");
  if (file.isEmpty()) return {};
  QFile f(QString::fromLocal8Bit(file));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

TestDatabase& TestDatabase::Instance() {
  static TestDatabase db;
  return db;
}

TestDatabase::TestDatabase() : FName(Clone()) {
  gMade = true;
  // Static, so the folder with the alias file lasts until the process exits and is removed then.
  static QTemporaryDir dir;
  FAliasFolder = dir.path();
  const QString admin = ClusterConnInfo();
  QFile f(FAliasFolder + QStringLiteral("/Aliases.ini"));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(QStringLiteral("[Test]\r\nData Source=%1:%2\r\nInitial Catalog=%3\r\nUser ID=amb_t_admin\r\n")
                .arg(ConnOption(admin, "host"), ConnOption(admin, "port"), FName)
                .toUtf8());
  qputenv("AMBREL_ALIASES", QFile::encodeName(FAliasFolder));
}

QString TestDatabase::ConnInfo(const QString& user) const {
  // libpq takes the last value of a repeated keyword, so the dbname and user appended here
  // override any earlier ones.
  return ClusterConnInfo() + QStringLiteral(" dbname=%1 user=%2").arg(amb::pg::ConnInfoValue(FName), amb::pg::ConnInfoValue(user));
}

QString TestDatabase::CreateExtra() {
  Instance();
  return Clone();
}

QString TestDatabase::CreateDemo() {
  Instance();
  return Clone(QStringLiteral("amb_demo"));
}

QString TestDatabase::AddAlias(const QString& Alias, const QString& Catalog, const QString& User) {
  TestDatabase& test = Instance();
  QFile f(test.AliasFolder() + QStringLiteral("/Aliases.ini"));
  if (!f.open(QIODevice::ReadWrite)) throw EAmbError(QStringLiteral("Aliases.ini cannot be written"));
  const QString admin = ClusterConnInfo();
  // An alias added again points at its new catalog: the reader takes the first section of a name.
  QStringList kept;
  bool dropping = false;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
    // Each header decides anew whether its section is dropped: adding "extra" over [Extra] removes
    // that header and the lines below it up to the next header, and leaves [Test] alone.
    if (line.startsWith(QLatin1Char('['))) dropping = line.compare(QLatin1Char('[') + Alias + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
    if (!dropping && !line.isEmpty()) kept << line;
  }
  kept << QStringLiteral("[%1]\r\nData Source=%2:%3\r\nInitial Catalog=%4\r\nUser ID=%5")
              .arg(Alias, ConnOption(admin, "host"), ConnOption(admin, "port"), Catalog, User);
  f.resize(0);
  // Reading left the position at the old end; writing from there into the emptied file would put a
  // gap of zero bytes before the text.
  f.seek(0);
  f.write((kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  f.close();
  CloseAliasesFile();
  return admin + QStringLiteral(" dbname=%1 user=postgres").arg(amb::pg::ConnInfoValue(Catalog));
}

TAmbDatabase* OpenCurrentOnTest() {
  TestDatabase::Instance();
  CloseAliasesFile();
  TAmbDatabase* db = CurrentDatabase();
  // A case that left the database open (also on "Test") hands over a fresh session: no
  // temporary tables or session settings of the earlier case.
  if (db->Connected()) db->Close();
  db->ErrOnNoUsr = false;
  db->SetAliasName(QStringLiteral("Test"));
  db->Open();
  return db;
}

TAmbDatabase* OpenCurrentOn(const QString& Catalog) {
  TestDatabase& test = TestDatabase::Instance();
  const QString path = test.AliasFolder() + QStringLiteral("/Aliases.ini");
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) throw EAmbError(QStringLiteral("Aliases.ini cannot be written"));
  const QString section = QStringLiteral("[%1]").arg(Catalog);
  // A second call for the same catalog finds its section and adds nothing. The brackets keep t_5_1
  // from matching [t_5_12].
  if (!QString::fromUtf8(f.readAll()).contains(section)) {
    const QString admin = ClusterConnInfo();
    f.seek(f.size());
    f.write(QStringLiteral("%1\r\nData Source=%2:%3\r\nInitial Catalog=%4\r\nUser ID=amb_t_admin\r\n")
                .arg(section, ConnOption(admin, "host"), ConnOption(admin, "port"), Catalog)
                .toUtf8());
  }
  f.close();
  CloseAliasesFile();
  TAmbDatabase* db = CurrentDatabase();
  db->Close();
  db->ErrOnNoUsr = false;
  db->SetAliasName(Catalog);
  db->Open();
  return db;
}

// The caller owns the connection. An empty login leaves the choice of user to the alias. Renew's
// forced drop ends the session if it is still open then.
std::unique_ptr<TAmbDatabase> ConnectOnTest(const QString& name, const QString& login) {
  TestDatabase::Instance();
  auto db = std::make_unique<TAmbDatabase>();
  db->DatabaseName = name;
  db->ErrOnNoUsr = false;
  if (!login.isEmpty()) db->SetLoginName(login);
  db->SetAliasName(QStringLiteral("Test"));
  db->Open();
  return db;
}

void TestDatabase::Renew() {
  if (!gMade) return;
  const QString name = Instance().Name();
  DatabaseList().CloseAll();
  amb::pg::PgConnection conn(ClusterConnInfo());
  // The program's own connections are closed first, and FORCE ends the others, such as a test's
  // PgConnection. If the creation below fails, IF EXISTS lets the next call try again.
  conn.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
  conn.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE amb_template STRATEGY FILE_COPY").arg(name));
}

void KeepDatabaseThroughSuite() {
  // Outside a running suite there is no current suite, and the call does nothing.
  if (const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite())
    gKeptSuites << QString::fromUtf8(suite->name());
}

namespace {

// Every case of a whole run starts on the database as cloned, as it does in a process of its
// own: rows, columns, tables and triggers a case changed never reach the next one.
class TDatabaseRenewal : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& Info) override {
    ++FEnded;
    if (gKeptSuites.contains(QString::fromUtf8(Info.test_suite_name()))) return;
    RenewUnlessLast();
  }
  void OnTestSuiteEnd(const ::testing::TestSuite& Suite) override {
    // Removing the mark also tells whether it was there; an unmarked suite was already renewed
    // after its last case.
    if (gKeptSuites.removeAll(QString::fromUtf8(Suite.name())) > 0) RenewUnlessLast();
  }
  void RenewUnlessLast() {
    // With three cases to run, the database is renewed after the first and second but not the
    // third, since the process then ends and drops it.
    if (FEnded >= ::testing::UnitTest::GetInstance()->test_to_run_count()) return;
    try {
      TestDatabase::Renew();
    } catch (const EAmbError& e) {
      std::fprintf(stderr, "the test database could not be made anew: %s\n", e.Message().toLocal8Bit().constData());
    }
  }
  int FEnded = 0;
};

}  // namespace

// The listener list takes ownership of the object and deletes it.
void InstallDatabaseRenewal() { ::testing::UnitTest::GetInstance()->listeners().Append(new TDatabaseRenewal); }

// Polls over a connection of its own, since the watched backend is busy waiting. On a timeout the
// answer is the last type seen, so callers must compare it with "Lock".
QString WaitUntilLockWait(int Pid, int TimeoutMs) {
  amb::pg::PgConnection watch(TestDatabase::Instance().ConnInfo());
  const QString sql =
      QStringLiteral("SELECT COALESCE(wait_event_type, '') FROM pg_stat_activity WHERE pid=") + QString::number(Pid);
  QElapsedTimer t;
  t.start();
  QString wait;
  while (t.elapsed() < TimeoutMs) {
    wait = watch.Scalar(sql);
    if (wait == QLatin1String("Lock")) break;
    QThread::msleep(20);
  }
  return wait;
}

}  // namespace amb::test
