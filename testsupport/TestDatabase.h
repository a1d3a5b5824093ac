#pragma once
#include <QtCore/QString>
#include <memory>

class TAmbDatabase;

namespace amb::test {

// The throw-away cluster's superuser conninfo (AMB_TEST_CONNINFO_FILE); empty outside ctest.
QString ClusterConnInfo();

// The year the cluster's demo rows are dated in: a demo is dated in the year it is made, and
// the cluster makes it as the tests start.
int DemoYear();
// Text written with the years of the demo's scripts, its quoted dates moved to DemoYear.
QString InDemoYear(const QString& Text);

// The test process's own database, cloned from amb_template on first use and dropped when the
// process ends. Its alias "Test" (user amb_t_admin) is written to a private Aliases.ini that
// AMBREL_ALIASES points to.
class TestDatabase {
public:
  static TestDatabase& Instance();
  const QString& Name() const { return FName; }
  // conninfo of this database as User (the cluster's superuser by default).
  QString ConnInfo(const QString& user = QStringLiteral("postgres")) const;
  const QString& AliasFolder() const { return FAliasFolder; }
  // One more database cloned from the template, dropped at exit with the first.
  static QString CreateExtra();
  // One more database cloned from amb_demo (the template with the demo rows of the embedded
  // database), dropped at exit with the first.
  static QString CreateDemo();
  // Adds the alias Alias on Catalog, logging in as User, to the private Aliases.ini; answers the
  // superuser's conninfo of Catalog.
  static QString AddAlias(const QString& Alias, const QString& Catalog, const QString& User);
  // Closes every connection of the process and clones the database again under its name.
  static void Renew();

private:
  TestDatabase();
  QString FName;
  QString FAliasFolder;
};

// The test mains make the database anew after each case (after the whole suite for a suite
// that called KeepDatabaseThroughSuite in its SetUpTestSuite, for the rows it made once).
void InstallDatabaseRenewal();
void KeepDatabaseThroughSuite();

// The program's current database opened on the alias "Test" (login amb_t_admin; a user row in
// UsrList is not required).
TAmbDatabase* OpenCurrentOnTest();
// The program's current database reopened on Catalog (a database made by CreateExtra), under
// an alias of the same name added to the private Aliases.ini; OpenCurrentOnTest goes back.
TAmbDatabase* OpenCurrentOn(const QString& Catalog);
// One more connection, named Name, on the alias "Test", as Login when one is given.
std::unique_ptr<TAmbDatabase> ConnectOnTest(const QString& name, const QString& login = QString());
// Waits up to TimeoutMs for the backend Pid to wait on a lock; answers its last wait event type
// ("Lock" once it waits, empty for none).
QString WaitUntilLockWait(int Pid, int TimeoutMs = 10000);

}  // namespace amb::test
