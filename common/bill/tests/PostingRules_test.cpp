// Posting rules on the real test cluster.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "PostingRules.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <thread>

namespace {

// Exercises tORrec against the buhoperref table: the record writes and reads rules over the
// current test database, while the separate Admin connection empties the table first and reads
// back what was committed. A rule is found by table_id, ref_id, flgdir and the two detail fields,
// and carries either a code or an account. The last test adds two named connections to make two
// stores of one rule collide.
class PostingRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE buhoperref"));
    amb::test::OpenCurrentOnTest();
    // This flag lives outside the fixture, so TearDown has to clear it or it would stay set for
    // later tests.
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Rows() {
    // A NULL in any uncoalesced column makes the whole row's text NULL, and string_agg skips it,
    // so Rows() doesn't show rules with NULL details.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(table_id||'/'||ref_id||'/'||flgdir||'/'||dtable_id||'/'||dref_id||'/'||"
                                 "COALESCE(code::text,'NULL')||'/'||COALESCE(account,'NULL'), ',' ORDER BY table_id, ref_id), '') FROM buhoperref"));
  }
  static void TaxRule(tORrec& R, int Tax, int BlockType) {
    // Clears the code left from the previous step, so a value seen after Read must come from the
    // table.
    R.ClearValues();
    R.set_table_id(QStringLiteral("BillTax"));
    R.set_ref_id(Tax);
    R.set_flgdir(1);
    R.set_dtable_id(QStringLiteral("billListBlc"));
    R.set_dref_id(BlockType);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(PostingRulesTest, StoreCodeWritesOnlyAChange) {
  tORrec r;
  TaxRule(r, 5, 3);
  EXPECT_FALSE(r.Read());
  EXPECT_TRUE(r.StoreCode(12));
  // Names are stored in lower case, and the empty end shows account as '' rather than NULL.
  EXPECT_EQ(Rows(), QStringLiteral("billtax/5/1/billlistblc/3/12/"));
  TaxRule(r, 5, 3);
  EXPECT_FALSE(r.StoreCode(12));
  EXPECT_TRUE(r.StoreCode(14));
  EXPECT_EQ(Rows(), QStringLiteral("billtax/5/1/billlistblc/3/14/"));
  TaxRule(r, 5, 3);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.code(), 14);
  // Another block type is another rule.
  TaxRule(r, 5, 4);
  EXPECT_FALSE(r.Read());
  EXPECT_EQ(r.code(), 0);
  // The key set by TaxRule survives the failed Read, so Insert and Update work on rule 5/4.
  r.set_code(7);
  EXPECT_TRUE(r.Insert());
  r.set_code(8);
  EXPECT_TRUE(r.Update());
  TaxRule(r, 5, 4);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.code(), 8);
  EXPECT_TRUE(r.Delete());
  EXPECT_FALSE(r.Read());
  EXPECT_EQ(Rows(), QStringLiteral("billtax/5/1/billlistblc/3/14/"));
}

TEST_F(PostingRulesTest, AccountRules) {
  tORrec r;
  // Direction and details are left unset and are stored as 0, '' and 0, not NULL.
  r.set_table_id(QStringLiteral("orPayType"));
  r.set_ref_id(2);
  EXPECT_TRUE(r.StoreAccount(QStringLiteral("201.11A")));
  EXPECT_EQ(Rows(), QStringLiteral("orpaytype/2/0//0/NULL/201.11A"));
  // Accounts are compared without regard to case: nothing is written and the record takes the
  // stored spelling.
  EXPECT_FALSE(r.StoreAccount(QStringLiteral("201.11a")));
  EXPECT_EQ(r.account(), QStringLiteral("201.11A"));
  EXPECT_TRUE(r.StoreAccount(QStringLiteral("302.11")));
  EXPECT_EQ(Rows(), QStringLiteral("orpaytype/2/0//0/NULL/302.11"));
  r.set_account(QString());
  ASSERT_TRUE(r.ReadAccount());
  EXPECT_EQ(r.account(), QStringLiteral("302.11"));
  EXPECT_TRUE(r.DeleteAccount());
  EXPECT_FALSE(r.ReadAccount());
  r.set_account(QStringLiteral("401.10"));
  EXPECT_TRUE(r.InsertAccount());
  r.set_account(QStringLiteral("401.20"));
  EXPECT_TRUE(r.UpdateAccount());
  EXPECT_EQ(Rows(), QStringLiteral("orpaytype/2/0//0/NULL/401.20"));
}

// Template links of other references share the table and may repeat; rule rows with NULL
// details are not bound by the index either.
TEST_F(PostingRulesTest, IndexCoversRuleKindsOnly) {
  // Each pair repeats one key; a PostgreSQL unique index by default treats NULLs as distinct.
  Admin->Exec(QStringLiteral("INSERT INTO buhoperref (code, table_id, ref_id, flgdir) VALUES (1, 'KassOrder', 1, 0), (2, 'KassOrder', 1, 0);"
                             "INSERT INTO buhoperref (account, table_id, ref_id, flgdir, dtable_id, dref_id) VALUES "
                             "('1', 'orBillType', 1, 0, NULL, NULL), ('2', 'orBillType', 1, 0, NULL, NULL)"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhoperref")), QStringLiteral("4"));
}

// Two workstations store one rule at the same moment: one row, and each call reports truly
// whether it wrote.
TEST_F(PostingRulesTest, ConcurrentStoreLeavesOneRow) {
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  // Each call writes its own element, and both are read only after join.
  bool wrote[2] = {false, false};
  auto store = [&](int I, const char* Db) {
    RaiseRecordErrors = true;
    tORrec r;
    r.SetDatabaseName(QLatin1String(Db));
    r.Reopen();
    TaxRule(r, 9, 1);
    wrote[I] = r.StoreCode(33);
  };
  // A holds its insert open so that B's lands on it.
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  store(0, "WsA");
  std::thread second([&] { store(1, "WsB"); });
  // Committing before B waits would let it simply find the row, and the collision would go
  // untested.
  EXPECT_EQ(amb::test::WaitUntilLockWait(PQbackendPID(b->Handle())), QStringLiteral("Lock"));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  second.join();
  EXPECT_TRUE(wrote[0]);
  // Once A commits, B finds code 33 already stored, so it has nothing to change.
  EXPECT_FALSE(wrote[1]);
  EXPECT_EQ(Rows(), QStringLiteral("billtax/9/1/billlistblc/1/33/"));
}

}  // namespace
