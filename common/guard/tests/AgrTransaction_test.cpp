// The transaction of contract operations: retried from the start after a serialization failure or
// a deadlock, rolled back and raised on any other failure, joined inside a caller's transaction.
#include "AgrTransaction.h"
#include "EngTransaction.h"
#include "GuardFixture.h"
#include "QueryException.h"

namespace {

// Work runs through Q while results are read through Admin, a separate connection, so a check sees
// only what Q's transaction has committed.
class AgrTransactionTest : public GuardDbTest {
protected:
  TAmbQuery Q;
  void SetUp() override {
    GuardDbTest::SetUp();
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void Insert(const char* Num) {
    RunQueryLines(&Q, false, {QStringLiteral("INSERT INTO AgrHdr (AgrNum) VALUES ('%1')").arg(QLatin1String(Num))});
  }
  // string_agg over no rows gives NULL; COALESCE makes that an empty string, which the tests read
  // as "nothing committed".
  QString Nums() { return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(AgrNum, ',' ORDER BY AgrKey), '') FROM AgrHdr")); }
};

TEST_F(AgrTransactionTest, RetriesCancelledTransactionsAndRollsBackFailures) {
  struct Case {
    const char* SqlState;
    bool Retried;
  } cases[] = {{"40001", true}, {"40P01", true}, {"23505", false}, {"UA001", false}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr"));
    // The counter lives outside the body, so a rollback does not reset it and the second run can
    // tell that it is a retry.
    int runs = 0;
    auto body = [&] {
      ++runs;
      Insert("a");
      // The throw comes after the insert, so the first attempt has a row to roll back. A retry
      // that kept it would give "a,a" instead of "a".
      if (runs == 1) throw EQueryException(QStringLiteral("cancelled"), CurrentDatabaseName(), QLatin1String(c.SqlState), {});
    };
    if (c.Retried) {
      RunAgrTransaction(&Q, body);
      EXPECT_EQ(runs, 2) << c.SqlState;
      EXPECT_EQ(Nums(), QStringLiteral("a")) << c.SqlState << ": the first attempt's row is gone";
    } else {
      EXPECT_THROW(RunAgrTransaction(&Q, body), EQueryException) << c.SqlState;
      EXPECT_EQ(runs, 1) << c.SqlState;
      EXPECT_EQ(Nums(), QString()) << c.SqlState;
    }
  }
}

// The technical part's transaction retries the same way; other failures are raised to it here
// (RaiseRecordErrors) and leave nothing written.
TEST_F(AgrTransactionTest, EngTransactionRetriesCancelledTransactions) {
  // The flag is global, so its earlier value is kept and put back after the loop for the tests
  // that follow.
  const bool raise = RaiseRecordErrors;
  RaiseRecordErrors = true;
  for (const char* state : {"40001", "40P01", "23505"}) {
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr"));
    int runs = 0;
    auto body = [&] {
      ++runs;
      Insert("a");
      if (runs == 1) throw EQueryException(QStringLiteral("cancelled"), CurrentDatabaseName(), QLatin1String(state), {});
      return true;
    };
    // The prefix 40 is PostgreSQL's transaction rollback class and picks 40001 and 40P01; 23505, a
    // unique violation, takes the other branch and must run once.
    if (QLatin1String(state).startsWith(QLatin1String("40"))) {
      EXPECT_TRUE(RunEngTransaction(&Q, body)) << state;
      EXPECT_EQ(runs, 2) << state;
      EXPECT_EQ(Nums(), QStringLiteral("a")) << state;
    } else {
      EXPECT_THROW(RunEngTransaction(&Q, body), EQueryException) << state;
      EXPECT_EQ(runs, 1) << state;
      EXPECT_EQ(Nums(), QString()) << state;
    }
  }
  RaiseRecordErrors = raise;
}

TEST_F(AgrTransactionTest, JoinsTheCallersTransaction) {
  RunQueryLines(&Q, false, {QStringLiteral("BEGIN")});
  Insert("outer");
  // Q is already inside BEGIN, so the call must leave the commit to the caller. The ROLLBACK below
  // then removes "outer" and "inner" together.
  RunAgrTransaction(&Q, [&] { Insert("inner"); });
  EXPECT_EQ(Nums(), QString()) << "nothing committed by the inner call";
  RunQueryLines(&Q, false, {QStringLiteral("ROLLBACK")});
  EXPECT_EQ(Nums(), QString());
  // Excluded names match whatever their case, and the list comes back in lower case. Only the
  // first 21 characters are compared, which cuts the third column name short.
  EXPECT_EQ(AgrColumnsExcept(&Q, QStringLiteral("AgrObjLstSh"), {QStringLiteral("LSTKEY"), QStringLiteral("Comm")}).left(21),
            QStringLiteral("agrcode,objcode,mnsco"));
  EXPECT_EQ(AgrPrefixColumns(QStringLiteral("a,b"), QStringLiteral("s.")), QStringLiteral("s.a,s.b"));
}

}  // namespace
