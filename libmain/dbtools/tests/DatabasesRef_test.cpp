/*
 * Opens the test database as the current one, finds the reference numbered kDatabasesRef first in
 * the registry and then as a live object, and reads its rows with a plain query. The same object
 * then serves a lookup edit, so the database is freed only after the query is closed and the form
 * is gone.
 */
#include "DatabasesRef.h"
#include "DbToolsTestSupport.h"
#include "AmbFldRefLookup.h"

using namespace dbtoolstest;

TEST(DatabasesRefTest, ListsTheClustersDatabases) {
  amb::test::TestDatabase::Instance();
  CloseAliasesFile();
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  TRefRegItem* reg = RefRegList().FindByNumber(kDatabasesRef);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->TableName, QStringLiteral("Databases"));
  EXPECT_EQ(reg->Caption, U("Базы данных"));
  auto* ref = dynamic_cast<TDatabasesRef*>(db->RefList().RefByNumber(kDatabasesRef));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetAccessLevel(), 1);
  EXPECT_EQ(ref->GetFieldCaption(RefRoleName), U("База данных"));
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT name FROM ") + ref->Record()->RecName());
  q.Open();
  QStringList names;
  for (q.First(); !q.Eof(); q.Next()) names << q.Fields(0)->AsString();
  EXPECT_TRUE(names.contains(amb::test::TestDatabase::Instance().Name())) << names.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("postgres")));
  // template0 accepts no connections in a standard PostgreSQL cluster, unlike postgres, so the
  // list has to leave it out.
  EXPECT_FALSE(names.contains(QStringLiteral("template0")));
  q.Close();

  // Its lookup keys, edits and shows the name, and drops its list down.
  {
    QWidget form;
    auto* edit = new TAmbFldRefLookup(&form);
    edit->SetRef(ref);
    EXPECT_NE(qobject_cast<TDatabasesEventer*>(edit->Eventer()), nullptr);
    EXPECT_EQ(edit->DropDownKeyName, QStringLiteral("name"));
    EXPECT_EQ(edit->EditFieldName, QStringLiteral("name"));
    EXPECT_EQ(edit->DisplayFieldName(), QStringLiteral("name"));
    EXPECT_TRUE(edit->DropDownOnButton);
  }
  FreeCurrentDatabase();
}
