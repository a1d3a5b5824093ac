#include "AmbSchema.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>

namespace {

TEST(AmbSchema, SecondApplyChangesNothing) {
  // A fresh database, not cloned from the template, gets every script once.
  const QString admin = amb::test::ClusterConnInfo();
  const QString name = QStringLiteral("t_schema_%1").arg(::getpid());
  {
    amb::pg::PgConnection conn(admin);
    conn.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    conn.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' "
                             "LOCALE 'C.UTF-8' TEMPLATE template0").arg(name));
  }
  {
    amb::pg::PgConnection db(admin + QStringLiteral(" dbname=") + name);
    const QStringList first = AmbSchema::Apply(db);
    EXPECT_EQ(first, AmbSchema::ScriptNames());
    const QString count = db.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion"));
    const QString objects = db.Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace"));
    EXPECT_TRUE(AmbSchema::Apply(db).isEmpty());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion")), count);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace")), objects);
  }
  amb::pg::PgConnection(admin).Exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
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

}  // namespace
