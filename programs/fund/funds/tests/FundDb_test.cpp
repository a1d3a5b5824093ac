// Distribution documents and the fund reports on the real test database.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Disp.h"
#include "FinReports.h"
#include "FundFixture.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Records are written through the current database, while the checks read through Admin, a
// connection of its own. A check therefore sees only what has been committed.
class FundDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // This also deletes all documents and lines, which lets a test count rows over a whole table.
    Admin->Exec(FundArticlesSql());
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  std::unique_ptr<TDispRec> NewRec() {
    return OpenDispRec(Db->DatabaseName);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not owned here: TearDown releases it through FreeCurrentDatabase.
  TAmbDatabase* Db = nullptr;
};

// Each line is department, analytics code, amount. The two amounts add up to 150.25, the header
// sum used with them below.
const QList<TDispLine> kTwoCells{{1, 11, Currency::Parse(QStringLiteral("100.00"))},
                                 {20, 12, Currency::Parse(QStringLiteral("50.25"))}};

// The lines go under the header's key, in the header's own batch: on the first save of a new
// document too, and again when it changes; clearing every cell deletes them.
TEST_F(FundDbTest, LinesFollowTheHeaderOnInsertAndUpdate) {
  auto rec = NewRec();
  rec->FieldByName(QStringLiteral("Dir"))->SetAsInteger(1);
  rec->FieldByName(QStringLiteral("ParCode"))->SetAsInteger(1);
  rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("150.25")));
  // The lines are handed over while the document has no key yet; they reach the table only with
  // Insert.
  rec->SetPendingLines(kTwoCells);
  ASSERT_TRUE(rec->Insert());
  const int key = rec->FieldByName(QStringLiteral("ID"))->GetAsInteger();
  ASSERT_NE(key, 0);
  // A row under key 0 would mean that the lines were written before the header's new key was
  // known.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbDispLst WHERE HdrCode = 0")), QStringLiteral("0"));
  // Amounts are stored with four decimals, so 100.00 reads back as 100.0000.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Reg || ':' || SubCode || ':' || SumAll, ',' ORDER BY Reg) FROM AmbDispLst "
                                  "WHERE HdrCode = %1").arg(key)),
            QStringLiteral("1:11:100.0000,20:12:50.2500"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll FROM AmbDisp WHERE ID = %1").arg(key)), QStringLiteral("150.2500"));

  // "1 234,50" typed into a cell is stored as it stands.
  Currency typed;
  bool empty = false;
  ASSERT_TRUE(DispCellValue(U("1 234,50"), typed, empty));
  // The new list replaces the stored one rather than adding to it: department 20's line
  // disappears, department 2's appears, and department 1 drops from 100 to 0.0001, the smallest
  // step four decimals can hold.
  rec->SetPendingLines({{2, 21, typed}, {1, 11, Currency::Parse(QStringLiteral("0.0001"))}});
  ASSERT_TRUE(rec->Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Reg || ':' || SumAll, ',' ORDER BY Reg) FROM AmbDispLst WHERE HdrCode = %1").arg(key)),
            QStringLiteral("1:0.0001,2:1234.5000"));

  rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency());
  // An empty list is a real set of lines here: the update that follows deletes what was stored.
  // The header's sum is set to zero separately, by the line above.
  rec->SetPendingLines({});
  ASSERT_TRUE(rec->Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbDispLst WHERE HdrCode = %1").arg(key)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll FROM AmbDisp WHERE ID = %1").arg(key)), QStringLiteral("0.0000"));
}

TEST_F(FundDbTest, DeletingADocumentTakesItsLines) {
  auto rec = NewRec();
  rec->FieldByName(QStringLiteral("Dir"))->SetAsInteger(1);
  // The document has neither article nor sum, since the deletion depends only on its key.
  rec->SetPendingLines(kTwoCells);
  ASSERT_TRUE(rec->Insert());
  ASSERT_TRUE(rec->Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbDispLst")), QStringLiteral("0"));
}

// Two expense documents over two departments and an income document.
class FundReportTest : public FundDbTest {
protected:
  void SetUp() override {
    // The base part comes first: it empties the tables the rows below go into and opens the
    // database that Query is bound to.
    FundDbTest::SetUp();
    // Documents 3 to 5 are income and have no lines, so the income report's amounts can come only
    // from their headers.
    Admin->Exec(U("INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll, NPlt) VALUES"
                  " (1, 1, '2026-10-05', 1, 175, '7'), (2, 1, '2026-10-06', 2, 30, '8'),"
                  " (3, 0, '2026-10-01', 1, 500, NULL), (4, 0, '2026-10-01', 2, 70, NULL), (5, 0, '2026-10-03', 1, 5, NULL);"
                  "INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) VALUES"
                  " (1, 11, 1, 100), (1, 12, 1, 25), (1, 11, 20, 50), (2, 21, 2, 30);"));
    Query.SetDatabaseName(Db->DatabaseName);
  }
  void TearDown() override {
    // Query is a member and outlives TearDown, so it is closed while its database still exists.
    Query.Close();
    FundDbTest::TearDown();
  }
  // Rows of the working table as "name|col|col...", in the report's order.
  QStringList Rows(const QString& Table, const QStringList& Columns, const QString& Order) {
    TAmbQuery q;
    // A temporary table is visible only to the session that made it, so the rows are read through
    // the database name Query uses and not through Admin.
    q.SetDatabaseName(Db->DatabaseName);
    q.SQL().Assign({QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" ORDER BY ") + Order});
    RunQuery(&q, true);
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      // A null reads as an empty string, which keeps a cell without lines ("") apart from a
      // computed zero ("0") in the joined text.
      for (const QString& c : Columns) cells << q.FieldByName(c)->AsString().trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    q.Close();
    return rows;
  }
  TAmbQuery Query;
};

TEST_F(FundReportTest, ExpenseReportByDepartmentsAndCodes) {
  const QList<TVFinColumn> columns = BuildVFinTable(Query, QStringLiteral("Hdr.Dir=1"));
  // The columns counted are the analytics codes in use, 11, 12 and 21; the totals per article,
  // Itog_1 and Itog_2, are not among them.
  ASSERT_EQ(columns.size(), 3);
  // Code cells without lines stay empty, while article totals become 0. Department 2, with a
  // single line of 30 under code 21, gives two empty cells, 0 for the first article, then 30 and
  // 30. Pr sorts before the name, which puts the total row last.
  EXPECT_EQ(Rows(QStringLiteral("tmp_VFin"), {QStringLiteral("RegName"), QStringLiteral("Sum_11"), QStringLiteral("Sum_12"),
                                              QStringLiteral("Itog_1"), QStringLiteral("Sum_21"), QStringLiteral("Itog_2")},
                 QStringLiteral("Pr, RegName")),
            (QStringList{U("Город|50|||50||0"), U("Нагорный|||0|30|30"), U("Центральный|100|25|125||0"), U("ИТОГО|150|25|175|30|30")})
                .replaceInStrings(U("Город|50|||50||0"), U("Город|50||50||0")));
  // The caller drops the working table when done with it; the next build uses the same name.
  DropFinTable(Query, QStringLiteral("tmp_VFin"));

  // An empty period: the department column alone, no rows.
  EXPECT_TRUE(BuildVFinTable(Query, QStringLiteral("Hdr.Dir=1 AND Hdr.DateReg > '12/31/2030'")).isEmpty());
  // Without lines there is not even a total row, unlike the collapsed report, which keeps one.
  EXPECT_TRUE(Rows(QStringLiteral("tmp_VFin"), {QStringLiteral("RegName")}, QStringLiteral("Pr")).isEmpty());
  DropFinTable(Query, QStringLiteral("tmp_VFin"));
}

TEST_F(FundReportTest, CollapsedAndIncomeReports) {
  // Collapsed, a column stands for an article instead of a code: department 1's 100 and 25 under
  // codes 11 and 12 become 125 in An_0. An_1 is the second article, and the total is 175 + 30 =
  // 205.
  QList<TInFinArticle> articles = BuildInFinTable(Query, QStringLiteral("Hdr.Dir=1"), true);
  ASSERT_EQ(articles.size(), 2);
  EXPECT_EQ(Rows(QStringLiteral("tmp_InFin"), {QStringLiteral("RegName"), QStringLiteral("SumAll"), QStringLiteral("An_0"), QStringLiteral("An_1")},
                 QStringLiteral("Pr, RegName")),
            (QStringList{U("Город|50|50|"), U("Нагорный|30||30"), U("Центральный|125|125|"), U("ИТОГО|205|175|30")}));
  DropFinTable(Query, QStringLiteral("tmp_InFin"));

  // Income is grouped by date. Documents 3 and 4 share 1 October and make 500 + 70 = 570, document
  // 5 gives 5 on 3 October, and the row with Pr 2 totals 575.
  articles = BuildInFinTable(Query, QStringLiteral("Hdr.Dir=0"), false);
  EXPECT_EQ(Rows(QStringLiteral("tmp_InFin"), {QStringLiteral("Pr"), QStringLiteral("SumAll"), QStringLiteral("An_0"), QStringLiteral("An_1")},
                 QStringLiteral("Pr, DateReg")),
            (QStringList{QStringLiteral("1|570|500|70"), QStringLiteral("1|5|5|"), QStringLiteral("2|575|505|70")}));
  DropFinTable(Query, QStringLiteral("tmp_InFin"));

  // For an empty period the total row remains, with a null sum that reads as an empty string.
  BuildInFinTable(Query, QStringLiteral("Hdr.Dir=1 AND Hdr.DateReg > '12/31/2030'"), true);
  EXPECT_EQ(Rows(QStringLiteral("tmp_InFin"), {QStringLiteral("Pr"), QStringLiteral("SumAll")}, QStringLiteral("Pr")),
            QStringList{QStringLiteral("2|")});
  DropFinTable(Query, QStringLiteral("tmp_InFin"));
}

TEST_F(FundReportTest, MoreThan250CodesAreRefused) {
  // Every new code gets a line, since a code becomes a column only when lines use it. The
  // generated keys start at 1001, clear of the fixture's, and together with codes 11 and 12
  // article 1 now has 253 codes in use.
  Admin->Exec(QStringLiteral("INSERT INTO AmbParAnalitic (ID, Shifr, Name, Del, ParCode) "
                             "SELECT 1000 + g, 'X' || g, 'X' || g, 0, 1 FROM generate_series(1, 251) g;"
                             "INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) SELECT 1, 1000 + g, 1, 1 FROM generate_series(1, 251) g;"));
  try {
    // Limiting the report to one article shows that a single article's codes are enough to be
    // refused.
    BuildVFinTable(Query, QStringLiteral("Hdr.Dir=1 AND Prg.ID=1"));
    ADD_FAILURE() << "no message";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Слишком много колонок в отчете, уменьшите период или выберите статью расхода"));
  }
}

}  // namespace
