// Account routines: conditions and cuts run on the real database, texts and balances.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhQueryTest.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "PgConnection.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the SQL text builders for accounts by running their conditions on real rows, along with
// the record classes that read and delete accounts and the pure text and money helpers. Database
// tests share a small seeded chart and a query object from the base fixture, and compare sorted,
// joined lists of paths. The central rule is that an account covers itself and whatever follows
// its number and a dot, within the current chart only. The helpers at the end need no database and
// run from tables of cases.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhSqlTest : public BuhQueryTest {
protected:
  // The seeded paths are near misses: 201 starts with 20 but is no sub-account of it, 2_ contains
  // a LIKE wildcard, and chart P2 has its own account 20.
  void SetUp() override {
    Seed(QStringLiteral("TRUNCATE buhplan, buhost, buhhoper, buhdoper;"
                        "INSERT INTO buhplan (Plan_Id, Path, Shifr) VALUES ('P1','20','20'),('P1','20.1','1'),('P1','201','201'),"
                        "('P1','20.1.5','5'),('P1','2_','2_'),('P2','20','20');"));
  }
  // Runs a condition within the current chart and returns the matching paths as one sorted,
  // comma-separated string. Cond is joined with AND and gets no brackets here, so a condition that
  // contains OR must bring its own.
  QString Paths(const QString& Cond, const QString& Table = QStringLiteral("buhplan")) {
    RunQueryLines(Q.get(), true, {QStringLiteral("SELECT string_agg(Path, ',' ORDER BY Path) FROM ") + Table,
                                  QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + Cond});
    const QString r = Q->Fields(0)->AsString();
    // The query is shared by the whole test, so the text is copied out first and the query closed
    // before its next use.
    Q->Close();
    return r;
  }
};

TEST_F(BuhSqlTest, AccountOrSubAccountCondition) {
  // 201 stays out because a dot must follow the number, and the 20 of chart P2 stays out through
  // the chart condition.
  EXPECT_EQ(Paths(AccOrSubAccCondSql(QStringLiteral("Path"), QStringLiteral("20"))), QStringLiteral("20,20.1,20.1.5"));
  EXPECT_EQ(Paths(AccOrSubAccCondSql(QStringLiteral("Path"), QStringLiteral("20.1"))), QStringLiteral("20.1,20.1.5"));
  // A wildcard in the number is taken as it stands.
  EXPECT_EQ(Paths(AccOrSubAccCondSql(QStringLiteral("Path"), QStringLiteral("2_"))), QStringLiteral("2_"));
  // Against another column: the accounts under '20' by a self join.
  EXPECT_EQ(Paths(QStringLiteral("EXISTS(SELECT 1 FROM buhplan B WHERE B.Plan_Id='P1' AND B.Path='20' AND ") +
                  AccOrSubAccCondSqlExpr(QStringLiteral("buhplan.Path"), QStringLiteral("B.Path")) + QLatin1Char(')')),
            QStringLiteral("20,20.1,20.1.5"));
}

// The range gives exactly the rows of "Path = X OR Path LIKE 'X.%'", on a byte-ordered column
// and on one ordered by the Russian rules, for paths next to X in either order.
TEST_F(BuhSqlTest, AccountOrSubAccountRangeKeepsThePrefixRows) {
  // The paths sit on the edges of the range. In byte order '-' comes just before '.' and '/' just
  // after it, so 401- and 401/ are its closest neighbours. There are also trailing spaces, a
  // repeated '401.', wildcards as plain characters and a letter in place of a zero. Path sorts by
  // bytes and Loc by ICU rules, where punctuation and letters may fall elsewhere.
  Admin->Exec(QStringLiteral(
      "CREATE TABLE acc_edge (Plan_Id VARCHAR(8), Path VARCHAR(30) COLLATE \"C\", Loc VARCHAR(30) COLLATE \"ru-RU-x-icu\"); GRANT ALL ON acc_edge TO PUBLIC;"
      "INSERT INTO acc_edge (Plan_Id, Path) SELECT 'P1', p FROM unnest(ARRAY['401','401.','401.1','401.10','401.10.1','401.10.172',"
      "'401.100','401.1.','401/','401-','4010','401 ','40','402.1','401.10.1.2','401.a','401.Б','401.Б.1','401.%','401_1','401.',"
      "'4О1.10','401.10 ']) p;"
      "UPDATE acc_edge SET Loc=Path;"));
  for (const char* column : {"Path", "Loc"})
    for (const char* account : {"401", "401.10", "401.1", "401.Б", "401.%", "40", "4010"}) {
      const QString acc = QString::fromUtf8(account);
      // This is the plain form used as the yardstick. The account is escaped before the final
      // percent is added, so for account 401.% its own percent matches just a percent.
      const QString like = QLatin1String(column) + QStringLiteral("=") + SqlStrLiteral(acc) + QStringLiteral(" OR ") + QLatin1String(column) +
                           QStringLiteral(" LIKE ") + SqlStrLiteral(SqlLikeEscape(acc + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%')) +
                           QStringLiteral(" ESCAPE '\\'");
      // Both conditions filter the same scan and both lists are sorted by Path, so field 0 is the
      // expected list and field 1 the one under test.
      RunQueryLines(Q.get(), true,
                    {QStringLiteral("SELECT string_agg(Path, '|' ORDER BY Path) FILTER (WHERE ") + like + QStringLiteral("),"),
                     QStringLiteral("string_agg(Path, '|' ORDER BY Path) FILTER (WHERE ") + AccOrSubAccCondSql(QLatin1String(column), acc) +
                         QStringLiteral(") FROM acc_edge")});
      // Each account tried is itself a row of the table, so an empty list means the comparison is
      // broken; two empty lists would otherwise pass as equal.
      EXPECT_FALSE(Q->Fields(0)->AsString().isEmpty()) << column << ' ' << account;
      EXPECT_EQ(Q->Fields(1)->AsString(), Q->Fields(0)->AsString()) << column << ' ' << account;
      Q->Close();
    }
  // The table is a permanent one and is created without IF NOT EXISTS, so leaving it behind would
  // break the next run.
  Admin->Exec(QStringLiteral("DROP TABLE acc_edge"));
}

TEST_F(BuhSqlTest, OneRowQuestions) {
  EXPECT_TRUE(HasSubAccounts(Q.get(), QStringLiteral("20")));
  EXPECT_FALSE(HasSubAccounts(Q.get(), QStringLiteral("201")));
  EXPECT_TRUE(PathTakenByOtherAccount(Q.get(), QStringLiteral("201"), 0));
  // The entry on 20.1.5 counts for its ancestor 20. Account 101 is found on the credit side, and
  // 30 is used in chart P2 only, so it has no entries in P1.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb, Cre) VALUES ('P1', '20.1.5', '101'), ('P2', '30', '40')"));
  EXPECT_TRUE(AccountHasEntries(Q.get(), QStringLiteral("20")));
  EXPECT_FALSE(AccountHasEntries(Q.get(), QStringLiteral("30")));
  EXPECT_TRUE(AccountHasEntries(Q.get(), QStringLiteral("101")));

  TPlanRec plan;
  // A failed read still prepares the record: the current chart is filled in and the number is the
  // last level of the path, 12 for 40.7.12.
  EXPECT_FALSE(ReadAccountByPath(plan, QStringLiteral("40.7.12")));
  EXPECT_EQ(plan.FieldByName(QStringLiteral("Shifr"))->GetAsString(), QStringLiteral("12"));
  // Trimming lets the comparison hold if the chart id comes back padded with spaces.
  EXPECT_EQ(plan.FieldByName(QStringLiteral("Plan_Id"))->GetAsString().trimmed(), QStringLiteral("P1"));
  ASSERT_TRUE(ReadAccountByPath(plan, QStringLiteral("20.1")));
  EXPECT_EQ(plan.FieldByName(QStringLiteral("Shifr"))->GetAsString(), QStringLiteral("1"));
}

TEST_F(BuhSqlTest, CutPathToSubAccount) {
  Admin->Exec(QStringLiteral("CREATE TABLE cut_t (Plan_Id VARCHAR(8), Path VARCHAR(30), Pos INT); GRANT ALL ON cut_t TO PUBLIC;"
                             "INSERT INTO cut_t VALUES ('P1','101',NULL),('P1','101.11',NULL),('P1','101.11.2.5',NULL),('P1','1.2.3',NULL);"));
  CutPathToSubAccSql(Q.get(), QStringLiteral("cut_t"), QString(), QStringLiteral("Path"), QStringLiteral("Pos"));
  EXPECT_EQ(Paths(QStringLiteral("true"), QStringLiteral("cut_t")), QStringLiteral("1.2,101,101.11,101.11"));
}

// Deleting an account takes its balances of the same chart; deleting a template takes its lines.
TEST_F(BuhSqlTest, DeletesTakeTheirChildRows) {
  // Account 201 has balances in both charts and template 7 has two lines beside the one of
  // template 8, so a delete that reaches too far or not far enough shows up.
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2025-01-01'),('P2','201','2025-01-01'),"
                             "('P1','20','2025-01-01');"
                             "INSERT INTO buhhoper (code, Plan_Id) VALUES (7,'P1'),(8,'P1');"
                             "INSERT INTO buhdoper (hcode) VALUES (7),(7),(8);"));
  TPlanRec plan;
  ASSERT_TRUE(ReadAccountByPath(plan, QStringLiteral("201")));
  ASSERT_TRUE(plan.Delete());
  EXPECT_EQ(Paths(QStringLiteral("true"), QStringLiteral("buhost")), QStringLiteral("20"));
  // Paths() sees the current chart only, so the surviving row of P2 is counted directly.
  RunQueryLines(Q.get(), true, {QStringLiteral("SELECT count(*) FROM buhost WHERE Plan_Id='P2'")});
  EXPECT_EQ(Q->Fields(0)->AsInteger(), 1);
  Q->Close();
  THboRec hbo;
  ASSERT_TRUE(hbo.ReadByKey(Variant(7)));
  ASSERT_TRUE(hbo.Delete());
  RunQueryLines(Q.get(), true, {QStringLiteral("SELECT string_agg(hcode::text, ',') FROM buhdoper")});
  EXPECT_EQ(Q->Fields(0)->AsString(), QStringLiteral("8"));
  Q->Close();
}

TEST(BuhTexts, AccountTexts) {
  // Each case is the budget code, the path, the COSGU code and the expected text. The third level
  // moves to the front: a.b.c.d gives c.a.b.d. Outer parts are joined with dashes when present. In
  // 101.. the third level is empty and the path stays as it is.
  const char* cases[][4] = {{"", "101.11", "", "101.11"},
                            {"", "a.b.c.d", "", "c.a.b.d"},
                            {"00001020000000000111", "101.11.5", "211", "00001020000000000111-5.101.11-211"},
                            {"", "101..", "", "101.."}};
  for (const auto& c : cases)
    EXPECT_EQ(FullAccountText(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2])), QString::fromUtf8(c[3])) << c[1];
  EXPECT_EQ(PathTwoLevels(QStringLiteral("101.11.2.5")), QStringLiteral("101.11"));
  // A path of one level has no two-level form and gives an empty string, while AccSubAccOfPath
  // keeps the account and its dot. An empty path still counts as one level.
  EXPECT_EQ(PathTwoLevels(QStringLiteral("101")), QString());
  EXPECT_EQ(AccSubAccOfPath(QStringLiteral("101")), QStringLiteral("101."));
  EXPECT_EQ(PathLevelCount(QString()), 1);
  EXPECT_EQ(PathLevelCount(QStringLiteral("1.2.3")), 3);
  // The twenty digits are split by position into 3, 4, 10 and 3, and the four parts together give
  // back the whole code.
  const QString cbc = QStringLiteral("12345678901234567890");
  EXPECT_EQ(CbcPPP(cbc) + QLatin1Char('|') + CbcFKR(cbc) + QLatin1Char('|') + CbcKCSR(cbc) + QLatin1Char('|') + CbcKVR(cbc),
            QStringLiteral("123|4567|8901234567|890"));
}

TEST(BuhTexts, NetSaldo) {
  struct Case {
    int Deb, Cre, Type, NetDeb, NetCre;
  };
  // Type 2 puts the difference on the larger side, so 100/130 leaves 30 in credit. Type 0 keeps it
  // on debit, 100 - 130 = -30, and type 1 on credit, also -30 for 130/100; a negative balance is
  // allowed there.
  const Case cases[] = {{100, 130, 2, 0, 30}, {130, 100, 2, 30, 0}, {100, 130, 0, -30, 0}, {130, 100, 1, 0, -30}, {50, 50, 2, 0, 0}};
  for (const Case& c : cases) {
    // NetSaldo overwrites both arguments, so each case starts from fresh amounts.
    Currency d = Currency::FromInt(c.Deb), k = Currency::FromInt(c.Cre);
    NetSaldo(d, k, c.Type);
    EXPECT_EQ(d, Currency::FromInt(c.NetDeb)) << c.Deb << "/" << c.Cre << " type " << c.Type;
    EXPECT_EQ(k, Currency::FromInt(c.NetCre)) << c.Deb << "/" << c.Cre << " type " << c.Type;
  }
}

}  // namespace

namespace {

TEST(BuhTexts, TemplateLineSum) {
  // Each case is the operation, the coefficient, the base sum and the result. "=" and an empty
  // operation return the sum and ignore the coefficient; division by zero gives 0. Results are
  // rounded to four places with halves going to the even digit: 250.00025 gives 250.0002, 0.00005
  // gives 0 and 0.00015 gives 0.0002. With a coefficient cut to 0.1525, the 118000.00 case would
  // give 17995 and not 17999.956.
  const char* cases[][4] = {{"%", "18", "100.00", "18"},      {"/", "0", "100", "0"},         {"=", "5", "123.45", "123.45"},
                            {"", "5", "123.45", "123.45"},    {"*", "2.5", "100.0001", "250.0002"}, {"/", "3", "100", "33.3333"},
                            {"*x", "0.5", "0.0001", "0"},     {"%", "50", "0.0001", "0"},     {"%", "150", "0.0001", "0.0002"},
                            // a coefficient of six places is not cut to four
                            {"*", "0.152542", "118000.00", "17999.956"}, {"/", "0.152542", "1", "6.5556"}};
  for (const auto& c : cases)
    EXPECT_EQ(TemplateLineSum(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]).toDouble(), Currency::Parse(QString::fromUtf8(c[2]))),
              Currency::Parse(QString::fromUtf8(c[3])))
        << c[0] << " " << c[1] << " on " << c[2];
}

}  // namespace
