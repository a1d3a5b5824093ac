#include "BaseFixture.h"
#include "SqlTStrings.h"

#include "ScriptedPrompter.h"

using namespace basetest;

namespace {

class SqlTStringsTest : public BaseTest {
protected:
  void SetUp() override {
    BaseTest::SetUp();
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_ini (Section VARCHAR(100), Name VARCHAR(100), Value VARCHAR(12),"
                        " IntVal INTEGER); TRUNCATE t_ini; TRUNCATE MFIniFile;"));
  }
};

// Every kind cuts its values to the column before writing: a wide value never fails the
// section's rewrite, and the list's own limit applies below the column's.
TEST_F(SqlTStringsTest, ValuesAreCutToTheColumnOnSave) {
  const QString longValue = QString(300, QLatin1Char('x'));
  struct Case {
    const char* Kind;
    int Expected;
  };
  for (const Case& c : {Case{"plain", 12}, Case{"int", 12}, Case{"centre", 12}}) {
    Exec(QStringLiteral("TRUNCATE t_ini"));
    std::unique_ptr<TSqlTStrings> list;
    const QString kind = QLatin1String(c.Kind);
    if (kind == QLatin1String("plain")) list = std::make_unique<TSqlTStrings>(QStringLiteral("t_ini"), U("Секция"));
    else if (kind == QLatin1String("int")) list = std::make_unique<TSqlStrAndInt>(QStringLiteral("t_ini"), U("Секция"));
    else list = std::make_unique<TIncSqlTStrings>(QStringLiteral("t_ini"), U("Секция"), 7);
    ASSERT_TRUE(list->Load()) << c.Kind;
    if (auto* ints = dynamic_cast<TSqlStrAndInt*>(list.get()); ints && kind == QLatin1String("int"))
      ints->AddValue(QStringLiteral("Key"), longValue, 3);
    else
      list->SetValue(QStringLiteral("Key"), longValue);
    ASSERT_TRUE(list->Save()) << c.Kind;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT length(Value) FROM t_ini WHERE Name='Key'")).toInt(), c.Expected) << c.Kind;
  }
  // On the real settings table (255 wide) the centre list keeps its own limit of 255.
  TIncSqlTStrings centre(QStringLiteral("MFIniFile"), QStringLiteral("S"), 7);
  ASSERT_TRUE(centre.Load());
  centre.SetValue(QStringLiteral("Key"), longValue);
  ASSERT_TRUE(centre.Save());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT length(Value) FROM MFIniFile WHERE Name='Key'")), QStringLiteral("255"));
  TSqlTStrings plain(QStringLiteral("MFIniFile"), QStringLiteral("P"));
  ASSERT_TRUE(plain.Load());
  EXPECT_EQ(plain.MaxValueLength, 255);
}

// Two centres share the table and the section: each list sees and rewrites its own rows only.
TEST_F(SqlTStringsTest, CentreListsAreIsolated) {
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value, IntVal) VALUES"
         " ('Параметры предприятия','CurFirmCode','11',7), ('Параметры предприятия','CurFirmCode','22',8),"
         " ('Параметры предприятия','Название','Старое',NULL)"));
  TIncSqlTStrings seven(QStringLiteral("MFIniFile"), U("Параметры предприятия"), 7);
  ASSERT_TRUE(seven.Load());
  EXPECT_EQ(seven.Count(), 1);
  EXPECT_EQ(seven.Values(QStringLiteral("curfirmcode")), QStringLiteral("11"));
  seven.SetValue(QStringLiteral("CurFirmCode"), QStringLiteral("33"));
  seven.EnsureNames({U("Название")});
  ASSERT_TRUE(seven.Save());

  TIncSqlTStrings eight(QStringLiteral("MFIniFile"), U("Параметры предприятия"), 8);
  ASSERT_TRUE(eight.Load());
  EXPECT_EQ(eight.Values(QStringLiteral("CurFirmCode")), QStringLiteral("22"));
  // Centre 0 (a NULL integer) stays as it was.
  EXPECT_EQ(Scalar(U("SELECT Value FROM MFIniFile WHERE IntVal IS NULL")), U("Старое"));
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM MFIniFile WHERE IntVal = 7")), QStringLiteral("2"));
}

// A list whose load failed is empty; saving it would delete the section, so it saves nothing.
TEST_F(SqlTStringsTest, FailedLoadNeverSaves) {
  Exec(QStringLiteral("INSERT INTO t_ini (Section, Name, Value) VALUES ('S','A','1')"));
  amb::test::ScriptedPrompter prompter;
  TSqlTStrings list(QStringLiteral("t_ini"), QStringLiteral("S"));
  list.ExtraCondition = QStringLiteral("no_such_column = 1");
  prompter.Answer(IDOK);
  EXPECT_FALSE(list.Load());
  EXPECT_TRUE(list.LoadFailed());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t_ini WHERE Section='S'")), QStringLiteral("1"));
  // Loaded fine afterwards, it saves again.
  list.ExtraCondition.clear();
  ASSERT_TRUE(list.Load());
  list.SetValue(QStringLiteral("B"), QStringLiteral("2"));
  EXPECT_TRUE(list.Save());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name||'='||Value, ',' ORDER BY Name) FROM t_ini")),
            QStringLiteral("A=1,B=2"));
}

TEST_F(SqlTStringsTest, StrAndIntReadsIntegersAndValueOf) {
  Exec(QStringLiteral("INSERT INTO t_ini VALUES ('S','A','two',2), ('S','A','one',1), ('S','B','none',NULL)"));
  TSqlStrAndInt list(QStringLiteral("t_ini"), QStringLiteral("S"));
  list.OrderByInt = true;
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IntAt(0), 0);
  EXPECT_EQ(list.ValueOf(QStringLiteral("a"), 2), QStringLiteral("two"));
  EXPECT_EQ(list.ValueOf(QStringLiteral("A"), 5), QString());
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT IntVal FROM t_ini WHERE Value='one'")), QStringLiteral("1"));
}

}  // namespace
