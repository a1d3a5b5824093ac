#include "AmbSchema.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// An empty database of the cluster, not cloned from the template, dropped at the end.
class TEmptyDatabase {
public:
  explicit TEmptyDatabase(const QString& suffix)
      : FAdmin(amb::test::ClusterConnInfo()), FName(QStringLiteral("t_schema_%1_%2").arg(suffix).arg(::getpid())) {
    amb::pg::PgConnection conn(FAdmin);
    conn.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(FName));
    conn.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' "
                             "LOCALE 'C.UTF-8' TEMPLATE template0").arg(FName));
  }
  ~TEmptyDatabase() {
    try { amb::pg::PgConnection(FAdmin).Exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(FName)); } catch (...) {}
  }
  QString ConnInfo() const { return FAdmin + QStringLiteral(" dbname=") + FName; }

private:
  QString FAdmin, FName;
};

QString Text(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// Functions' bodies, views, triggers, policies, grants, indexes, columns and seeded rows, one
// line each.
QStringList Catalogue(amb::pg::PgConnection& db) {
  QStringList lines;
  for (const QStringList& row : db.Rows(Text(QStringLiteral(AMB_SOURCE_DIR "/libmain/db/tests/data/catalogue.sql"))))
    lines << row.join(QStringLiteral(" | "));
  return lines;
}

// The lines of one list missing from the other, for a readable failure.
QStringList Missing(const QStringList& from, const QStringList& in) {
  QStringList out;
  for (const QString& l : from)
    if (!in.contains(l)) out << l.left(300);
  return out;
}

// A database as the runner before the repeatable files left it: every object made, its record
// without checksums and with no row for the repeatable files, but rows of scripts since folded.
void MakeTheOldWay(amb::pg::PgConnection& db) {
  AmbSchema::Apply(db);
  db.Exec(QStringLiteral("DELETE FROM AmbSchemaVersion WHERE Checksum IS NOT NULL;"
                         "ALTER TABLE AmbSchemaVersion DROP COLUMN Checksum;"
                         "INSERT INTO AmbSchemaVersion (Script) VALUES ('205_posting.sql'), ('999e_payment_rights.sql')"));
}

TEST(AmbSchema, SecondApplyChangesNothing) {
  // A fresh database, not cloned from the template, gets every script once.
  TEmptyDatabase fresh(QStringLiteral("fresh"));
  {
    amb::pg::PgConnection db(fresh.ConnInfo());
    const QStringList first = AmbSchema::Apply(db);
    EXPECT_EQ(first, AmbSchema::ScriptNames());
    const QString count = db.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion"));
    const QString objects = db.Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace"));
    EXPECT_TRUE(AmbSchema::Apply(db).isEmpty());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion")), count);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace")), objects);
    EXPECT_TRUE(AmbSchema::PendingScripts(db).isEmpty());
  }
}

// A database the runner made before the checksums is upgraded to what a new one holds: its
// repeatable files all run again, once, over the objects it has, and the two catalogues agree
// line by line.
TEST(AmbSchema, OldDatabaseUpgradesToTheCatalogueOfANewOne) {
  TEmptyDatabase fresh(QStringLiteral("new")), old(QStringLiteral("old"));
  amb::pg::PgConnection made(fresh.ConnInfo());
  AmbSchema::Apply(made);
  amb::pg::PgConnection upgraded(old.ConnInfo());
  MakeTheOldWay(upgraded);
  EXPECT_EQ(AmbSchema::PendingScripts(upgraded), AmbSchema::RepeatableFiles());
  EXPECT_EQ(AmbSchema::Apply(upgraded), AmbSchema::RepeatableFiles());
  EXPECT_EQ(upgraded.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion WHERE Checksum IS NOT NULL")).toInt(),
            AmbSchema::RepeatableFiles().size());

  const QStringList a = Catalogue(made), b = Catalogue(upgraded);
  ASSERT_GT(a.size(), 1000);
  EXPECT_TRUE(a.filter(QStringLiteral("function | ambcheckwrites()")).size() == 1);
  EXPECT_EQ(Missing(a, b), QStringList());
  EXPECT_EQ(Missing(b, a), QStringList());
  EXPECT_TRUE(AmbSchema::Apply(upgraded).isEmpty());
}

// A repeatable file runs again when its text differs from the checksum beside its name, and only
// then: a routine changed by hand stays changed until its file changes.
TEST(AmbSchema, ChangedRepeatableFileIsAppliedAgainAnUnchangedOneIsNot) {
  auto& test = amb::test::TestDatabase::Instance();
  amb::pg::PgConnection db(test.ConnInfo(QStringLiteral("postgres")));
  const QString changed = QStringLiteral("functions/rights/ambinisharedsection.sql");
  const QString unchanged = QStringLiteral("functions/rights/ambinilocalonly.sql");
  ASSERT_TRUE(AmbSchema::RepeatableFiles().contains(changed));
  ASSERT_TRUE(AmbSchema::RepeatableFiles().contains(unchanged));
  EXPECT_TRUE(AmbSchema::PendingScripts(db).isEmpty());
  const QString shared = QStringLiteral("SELECT AmbIniSharedSection('SomeCfg')");
  const QString local = QStringLiteral("SELECT AmbIniLocalOnly('boot', 'x')");
  ASSERT_EQ(db.Scalar(shared), QStringLiteral("t"));
  ASSERT_EQ(db.Scalar(local), QStringLiteral("f"));

  db.Exec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION AmbIniSharedSection(p_section TEXT) RETURNS BOOLEAN LANGUAGE sql AS $$ SELECT false $$;"
      "CREATE OR REPLACE FUNCTION AmbIniLocalOnly(p_section TEXT, p_ident TEXT) RETURNS BOOLEAN LANGUAGE sql AS $$ SELECT true $$;"));
  // As after a new version of the one file: its recorded checksum is no longer its text's.
  db.Rows(QStringLiteral("UPDATE AmbSchemaVersion SET Checksum = 'older' WHERE Script = $1"), {changed});
  EXPECT_EQ(AmbSchema::PendingScripts(db), QStringList{changed});
  EXPECT_EQ(AmbSchema::Apply(db), QStringList{changed});
  EXPECT_EQ(db.Scalar(shared), QStringLiteral("t"));
  EXPECT_EQ(db.Scalar(local), QStringLiteral("t"));
  EXPECT_NE(db.Scalar(QStringLiteral("SELECT Checksum FROM AmbSchemaVersion WHERE Script = $1"), {changed}),
            QStringLiteral("older"));
  EXPECT_TRUE(AmbSchema::Apply(db).isEmpty());
}

TEST(AmbSchema, TestDatabaseIsAClonePrivateToTheProcess) {
  auto& db = amb::test::TestDatabase::Instance();
  amb::pg::PgConnection conn(db.ConnInfo(QStringLiteral("amb_t_user1")));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT current_database()")), db.Name());
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion")).toInt(), AmbSchema::ScriptNames().size());
  // Cyrillic sorts and folds case under the database's ICU collation.
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT string_agg(x, ',' ORDER BY x) FROM unnest(ARRAY['яма','Ёж','Аист','ёрш','Ель']) x")),
            QStringLiteral("Аист,Ёж,Ель,ёрш,яма"));
  EXPECT_EQ(conn.Scalar(QStringLiteral("SELECT upper('ёлка')")), QStringLiteral("ЁЛКА"));
}

// A repeatable file that cannot run takes the others of its upgrade back with it: nothing is
// half-applied, the files stay pending and the message names the file.
TEST(AmbSchema, FailingRepeatableFileLeavesNothingApplied) {
  auto& test = amb::test::TestDatabase::Instance();
  amb::pg::PgConnection db(test.ConnInfo(QStringLiteral("postgres")));
  const QString function = QStringLiteral("functions/rights/ambinisharedsection.sql");
  const QString trigger = QStringLiteral("triggers/guard/privilege.privilege_keypriv_fill.sql");
  ASSERT_TRUE(AmbSchema::RepeatableFiles().contains(trigger));
  db.Exec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION AmbIniSharedSection(p_section TEXT) RETURNS BOOLEAN LANGUAGE sql AS $$ SELECT false $$;"
      "DROP TABLE Privilege CASCADE;"));
  db.Rows(QStringLiteral("UPDATE AmbSchemaVersion SET Checksum = 'older' WHERE Script IN ($1, $2)"), {function, trigger});
  try {
    AmbSchema::Apply(db);
    ADD_FAILURE() << "the upgrade went through without the trigger's table";
  } catch (const EPgError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Сценарий ") + trigger)) << e.Message().toStdString();
  }
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT AmbIniSharedSection('SomeCfg')")), QStringLiteral("f"));
  EXPECT_EQ(AmbSchema::PendingScripts(db), (QStringList{function, trigger}));
  // The lock is given back: the next upgrade is not kept waiting.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 1634560626 "
                                 "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")),
            QStringLiteral("0"));
}

}  // namespace
