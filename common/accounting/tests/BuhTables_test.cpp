// Records of the typical-operation documents and of the invalid entries, and the statements
// the reports build over the accounts, on the real database.
#include "BuhQueryTest.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Runs the accounting records and report statements through the application's own database
// connection and reads back what they stored. The fixture starts an arm with its section, sets the
// workplace and leaves seeding to each test through a second, admin connection. Statements under
// test go through one helper and results come back through another as a list of first-column
// values. Both helpers use the current database, which lets the report test keep its work in a
// temporary table.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BuhTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    Cou = StartCouArm(Arm);
    // The workplace has to be set before a document is inserted; it comes back as 03 in the
    // document row.
    SetCurrentPlace(QStringLiteral("03"));
  }
  void TearDown() override {
    // The arm goes first, while its database is still there, and the database is freed last.
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QStringList Rows(const QString& Sql) { return FirstColumn(Db, Sql); }
  // Executes statements that return no rows. The query is local, so a temporary table created here
  // belongs to the database connection and is still there for the next call and for Rows().
  void Run(const QStringList& Lines) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, false, Lines);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

// A new document takes the chart, the workplace and the author, points its ids to itself, and
// gives its own entries, and only those, the own centre.
TEST_F(BuhTablesTest, TypicalOperationDocumentStampsItselfAndItsEntries) {
  // With the sequence set to 500 the new document is bound to get code 501, so its entries can be
  // seeded in advance. The first is the document's own. The second has the same operation code but
  // belongs to a bill under it. The third belongs to document 502.
  Admin->Exec(U("TRUNCATE BuhOperDoc, BUHPROV;"
                "SELECT setval(pg_get_serial_sequence('buhoperdoc', 'code'), 500);"
                "INSERT INTO BUHPROV (Plan_Id, OperDocCode, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Reg, DebReg, CreReg) VALUES"
                " ('P1', 501, 'pay', 501, 'pay', 501, 0, 0, 0),"
                " ('P1', 501, 'bill', 501, 'pay', 501, 0, 0, 0),"
                " ('P1', 502, 'pay', 502, 'pay', 502, 0, 0, 0);"));
  TBODTableRec rec;
  rec.ClearValues();
  // The table names are given in mixed case on purpose; they are stored in lower case.
  rec.FieldByName(QStringLiteral("Table_Id"))->SetAsString(QStringLiteral("Pay"));
  rec.FieldByName(QStringLiteral("HTable_Id"))->SetAsString(QStringLiteral("PAY"));
  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("10"));
  ASSERT_TRUE(rec.Insert());
  // The code must be 501 for the seeded entries to match, so the test stops here if it is not.
  ASSERT_EQ(rec.FieldByName(QStringLiteral("Code"))->GetAsInteger(), 501);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Doc_Id"))->GetAsInteger(), 501);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("HDoc_Id"))->GetAsInteger(), 501);
  // Joining with || gives NULL as soon as one part is NULL, so this also proves that each column
  // was filled. The author is the login name cut to eight characters.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Plan_Id||'/'||Place||'/'||Shuser||'/'||Table_Id||'/'||HTable_Id FROM BuhOperDoc")),
            QStringList{QStringLiteral("P1/03/") + CurrentLoginName().left(8) + QStringLiteral("/pay/pay")});
  // The three digits are Reg, DebReg and CreReg. The own centre, 7, reaches the document's own
  // entry alone; the bill entry keeps zeros although its OperDocCode is 501 too.
  EXPECT_EQ(Rows(QStringLiteral("SELECT OperDocCode||'/'||Table_Id||':'||Reg||DebReg||CreReg FROM BUHPROV ORDER BY KeyProv")),
            (QStringList{QStringLiteral("501/pay:777"), QStringLiteral("501/bill:000"), QStringLiteral("502/pay:000")}));
}

// An invalid-entry rule carries who set it and when, and the chart.
TEST_F(BuhTablesTest, InvalidEntryRuleCarriesItsAuthor) {
  const TDateTime before = TDateTime::Now();
  TPrvInvalidRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("101"));
  rec.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201"));
  ASSERT_TRUE(rec.Insert());
  EXPECT_EQ(rec.FieldByName(QStringLiteral("UserName"))->GetAsString(), Db->GetUserFullName());
  // Dates are counted in days, so 1.0 / 86400 is one second. It allows for a stored time that has
  // lost its fraction of a second and would seem earlier than the start.
  EXPECT_GE(rec.FieldByName(QStringLiteral("ChgDate"))->GetAsDateTime().Value() + 1.0 / 86400, before.Value());
  EXPECT_EQ(Rows(QStringLiteral("SELECT Plan_Id||'/'||COALESCE(UserName,'')||'/'||(ChgDate IS NOT NULL) FROM BuhPrvInvalid")),
            QStringList{QStringLiteral("P1/") + Db->GetUserFullName() + QStringLiteral("/true")});
}

// The COSGU codes of an account come from its account and sub-account; the last marked row wins.
TEST_F(BuhTablesTest, CosguOfAnAccount) {
  // Account 101.11 of P1 has two rows marked for debit, 211 and 213, and one for credit, 212. The
  // 290 on plain 101 and the one in P2 must not leak into it.
  Admin->Exec(U("TRUNCATE BuhCOSGUByPlan, BuhCOSGU;"
                "INSERT INTO BuhCOSGU (Shifr, Name) VALUES ('211', 'a'), ('212', 'b'), ('213', 'c'), ('290', 'd');"
                "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre) VALUES"
                " ('P1', '101.11', '211', '*', ''), ('P1', '101.11', '212', '', '*'), ('P1', '101.11', '213', '*', ''),"
                " ('P2', '101.11', '290', '*', '*'), ('P1', '101', '290', '*', '*');"));
  struct Row {
    const char* Plan;
    const char* Account;
    const char* Deb;
    const char* Cre;
    const char* Allowed;
  };
  const Row rows[] = {{"P1", "101.11.2.5", "213", "212", "211,212,213"},
                      {"P2", "101.11", "290", "290", "290"},
                      {"P1", "101.12", "", "", ""},
                      {"P1", "", "", "", "211,212,213,290"}};
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  for (const Row& r : rows) {
    // Both start as "x", so an empty result proves that the call clears them when it finds
    // nothing.
    QString deb = QStringLiteral("x"), cre = QStringLiteral("x");
    DefaultCosguForAccount(&q, U(r.Plan), U(r.Account), deb, cre);
    EXPECT_EQ(deb, U(r.Deb)) << r.Plan << " " << r.Account;
    EXPECT_EQ(cre, U(r.Cre)) << r.Plan << " " << r.Account;
    // An empty condition means no restriction, and the WHERE must then be left out or the
    // statement would not parse.
    const QString cond = AllowedCosguCondSql(QStringLiteral("C.Shifr"), U(r.Plan), U(r.Account));
    EXPECT_EQ(Rows(QStringLiteral("SELECT string_agg(C.Shifr, ',' ORDER BY C.Shifr) FROM BuhCOSGU C") +
                   (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond)),
              QStringList{U(r.Allowed)})
        << r.Plan << " " << r.Account;
  }
}

// Report tables: rows without balances and turnovers go, marks show sub-accounts and balance types.
TEST_F(BuhTablesTest, ReportTableStatements) {
  // Each row is named after the one amount that should save it. 'zero' mixes zeros with NULLs to
  // show that NULL counts as nothing, and 'zero2' is equally empty but lies in group 2.
  Run({QStringLiteral("DROP TABLE IF EXISTS tmp_Rpt; CREATE TEMP TABLE tmp_Rpt (Grp INT, Acc VARCHAR(30), DB NUMERIC(19,4), CB NUMERIC(19,4),"
                      " DO1 NUMERIC(19,4), CO1 NUMERIC(19,4), DE NUMERIC(19,4), CE NUMERIC(19,4), TypeSub INT, TypeBalance INT,"
                      " SubMark VARCHAR(1), BalText VARCHAR(3));"
                      "INSERT INTO tmp_Rpt VALUES (1, 'zero', 0, NULL, 0, 0, NULL, 0, 1, 0, NULL, NULL),"
                      " (1, 'turnover', 0, 0, 0, 5, 0, 0, 0, 1, NULL, NULL), (1, 'end', 0, 0, 0, 0, 0, 3, 0, 2, NULL, NULL),"
                      " (2, 'zero2', 0, 0, 0, 0, 0, 0, 0, 3, NULL, NULL), (1, 'begin', 1, 0, 0, 0, 0, 0, 1, 4, NULL, NULL)")});
  // The stale line is not valid SQL. The run below succeeds only if the call, given true, empties
  // the list before adding its own statement.
  QStringList lines{QStringLiteral("stale")};
  // The last two arguments limit the deletion to group 1, which is why zero2 survives.
  DeleteZeroRowsSql(lines, true, QStringLiteral("tmp_Rpt"), QStringLiteral("DB"), QStringLiteral("CB"), QStringLiteral("DO1"),
                    QStringLiteral("CO1"), QStringLiteral("DE"), QStringLiteral("CE"), QStringLiteral("Grp"), QStringLiteral("1"));
  Run(lines);
  EXPECT_EQ(Rows(QStringLiteral("SELECT Acc FROM tmp_Rpt ORDER BY Acc")),
            (QStringList{QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("turnover"), QStringLiteral("zero2")}));
  // AccountMarksSql is given no flag for clearing, so the earlier delete is removed from the list
  // by hand.
  lines.clear();
  AccountMarksSql(lines, QStringLiteral("tmp_Rpt"), QStringLiteral("TypeSub"), QStringLiteral("TypeBalance"), QStringLiteral("SubMark"),
                  QStringLiteral("BalText"));
  Run(lines);
  // TypeSub 1 gives the star and 0 an empty mark, not NULL, which would wipe out the joined text.
  // Balance types 1, 2 and 3 have their texts and 4 has an empty one. The closing bar makes the
  // trailing space of the type 1 text visible.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Acc||':'||SubMark||':'||BalText||'|' FROM tmp_Rpt ORDER BY Acc")),
            (QStringList{U("begin:*:|"), U("end::А/П|"), U("turnover:: П |"), U("zero2::ЗАБ|")}));
  Run({QStringLiteral("DROP TABLE tmp_Rpt")});
}

}  // namespace
