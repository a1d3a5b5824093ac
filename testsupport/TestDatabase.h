#pragma once
#include <QtCore/QString>

namespace amb::test {

// The throw-away cluster's superuser conninfo (AMB_TEST_CONNINFO_FILE); empty outside ctest.
QString ClusterConnInfo();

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

private:
  TestDatabase();
  QString FName;
  QString FAliasFolder;
};

}  // namespace amb::test
