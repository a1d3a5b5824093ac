// Balance rows moved to the head centre, CBC totals rebuilt, and CBC replacement with its
// snapshot, on the real database.
#include "BuhOstOps.h"
#include "BuhQueryTest.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhOstOpsTest : public BuhQueryTest {
protected:
  void SetUp() override {
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, TempCbcCng;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub, ByCosgu) VALUES ('P1','302','302',0,1);"
        "INSERT INTO buhost (Id, Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
        " (1,'P1','302','2025-01-01',1,5,'K1','211',10,0), (2,'P1','302','2025-01-01',1,5,'K1','212',4,0),"
        " (3,'P1','302','2025-01-01',1,5,'K1','',99,0), (4,'P1','302','2025-01-01',1,100,'K1','211',1,0),"
        " (5,'P1','302','2025-01-01',2,5,'K2','211',7,0), (6,'P1','302','2025-01-01',1,6,'K1','211',2,0),"
        " (7,'P1','302','2025-01-01',1,5,'',NULL,3,0);"
        "SELECT setval(pg_get_serial_sequence('buhost','id'), 100);"));
  }
  // Budget/centre/CBC/COSGU=debit, in key order of the values.
  QString Rows() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(BudCode||'/'||Reg||'/'||COALESCE(CBC,'-')||'/'||COALESCE(COSGU,'-')||'='||DebBeg::numeric(19,0),"
                                        " ' ' ORDER BY BudCode, Reg, CBC, COSGU) FROM buhost"));
  }
};

TEST_F(BuhOstOpsTest, CbcTotalsAndHeadCentre) {
  RebuildCbcTotals(Q.get(), QStringLiteral("302"));
  EXPECT_EQ(Rows(), QStringLiteral("1/5//-=3 1/5/K1/=14 1/5/K1/211=10 1/5/K1/212=4 1/6/K1/=2 1/6/K1/211=2 1/100/K1/=1 1/100/K1/211=1 "
                                   "2/5/K2/=7 2/5/K2/211=7"));
  // Row 1 meets the head centre's 211 row: merged. Centre 5 keeps its 212 row, so its CBC row stays.
  MoveBalanceToHeadCentre(Q.get(), 1);
  EXPECT_EQ(Rows(), QStringLiteral("1/5//-=3 1/5/K1/=4 1/5/K1/212=4 1/6/K1/=2 1/6/K1/211=2 1/100/K1/=11 1/100/K1/211=11 "
                                   "2/5/K2/=7 2/5/K2/211=7"));
  // The last COSGU row of K1 in centre 5 leaves; the centre's K1 row goes with it.
  MoveBalanceToHeadCentre(Q.get(), 2);
  EXPECT_EQ(Rows(), QStringLiteral("1/5//-=3 1/6/K1/=2 1/6/K1/211=2 1/100/K1/=15 1/100/K1/211=11 1/100/K1/212=4 2/5/K2/=7 2/5/K2/211=7"));
  try {
    MoveBalanceToHeadCentre(Q.get(), 77);
    ADD_FAILURE() << "a missing row was moved";
  } catch (const EBuhException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не могу прочитать запись!"));
  }
}

// A failure in the totals after the move leaves every row as it was.
TEST_F(BuhOstOpsTest, FailedMoveChangesNothing) {
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION fail_ins() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'injected'; END $$;"
      "CREATE TRIGGER fail_ins BEFORE INSERT ON buhost FOR EACH ROW EXECUTE FUNCTION fail_ins();"));
  const QString before = Rows();
  EXPECT_ANY_THROW(MoveBalanceToHeadCentre(Q.get(), 6));
  EXPECT_EQ(Rows(), before);
  EXPECT_ANY_THROW(RebuildCbcTotals(Q.get(), QStringLiteral("302")));
  EXPECT_EQ(Rows(), before);
}

TEST_F(BuhOstOpsTest, SnapshotOnceAndReplacement) {
  auto snapshot = [&] {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(Id_Ost||':'||Cbc||'>'||COALESCE(NewCbc,'-'), ' ' ORDER BY Id_Ost) FROM TempCbcCng"));
  };
  TakeCbcSnapshot(Q.get(), QStringLiteral("o.Reg=5"));
  EXPECT_EQ(snapshot(), QStringLiteral("1:K1>- 2:K1>- 3:K1>- 5:K2>-"));
  ReplaceBalanceCbc(Q.get(), {1, 5}, QStringLiteral("N1"));
  TakeCbcSnapshot(Q.get(), QStringLiteral("o.Reg=5"));
  EXPECT_EQ(snapshot(), QStringLiteral("1:K1>N1 2:K1>- 3:K1>- 5:K2>N1"));
  EXPECT_EQ(Rows(), QStringLiteral("1/5//-=3 1/5/K1/=99 1/5/K1/212=4 1/5/N1/211=10 1/6/K1/211=2 1/100/K1/211=1 2/5/N1/211=7"));
  // An empty code empties the CBC; the row then leaves the list of rows with a CBC.
  ReplaceBalanceCbc(Q.get(), {2}, QString());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT '['||CBC||']' FROM buhost WHERE Id=2")), QStringLiteral("[]"));
  // No centre restriction takes every centre's rows, once.
  Admin->Exec(QStringLiteral("TRUNCATE TempCbcCng"));
  TakeCbcSnapshot(Q.get(), QString());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id_Ost::text, ' ' ORDER BY Id_Ost) FROM TempCbcCng")), QStringLiteral("1 3 4 5 6"));
}

// Two first openings at once: the second waits on the first one's rows and adds none twice.
TEST_F(BuhOstOpsTest, ConcurrentSnapshotsListRowsOnce) {
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  other.Exec(QStringLiteral("BEGIN"));
  other.Exec(QStringLiteral("INSERT INTO TempCbcCng(Id_Ost,Path,Cbc) SELECT Id, Path, CBC FROM buhost WHERE COALESCE(CBC,'')<>''"));
  std::thread committer([&] {
    QThread::msleep(300);
    other.Exec(QStringLiteral("COMMIT"));
  });
  TakeCbcSnapshot(Q.get(), QString());
  committer.join();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*)||'/'||count(DISTINCT Id_Ost) FROM TempCbcCng")), QStringLiteral("6/6"));
}

}  // namespace
