// Type change of accounts, clearing balances and the script that adds accounts, on the real
// database.
#include "BuhPlanOps.h"
#include "BuhQueryTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// The tests share one small chart: parent 205 with leaves 205.1 and 205.2, and the unrelated
// account 301. An operation runs through the query Q, and the tables are then read back over Admin
// as one ordered string, so an extra, lost or altered balance shows in the comparison. Account 301
// and the 2024 balance show that an operation stays within its accounts and its date.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhPlanOpsTest : public BuhQueryTest {
protected:
  void SetUp() override {
    // The quotes inside a name, the NULL name of 205.2 and the NULL Cre are for the insert script,
    // which must escape text and keep NULL apart from an empty string.
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, BuhCOSGUByPlan;"
        "INSERT INTO buhplan (Code, Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, ByCosgu) VALUES"
        " (1,'P1','205','205','Счет ''205''',1,0,0,1), (2,'P1','205.1','1','Один',0,1,0,0), (3,'P1','205.2','2',NULL,0,0,0,0),"
        " (4,'P1','301','301','d',0,0,0,0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, DebBeg, CreBeg) VALUES"
        " ('P1','205','2025-01-01',1,5,10,4), ('P1','205.1','2025-01-01',1,5,10,4), ('P1','205.1','2024-01-01',1,5,10,4),"
        " ('P1','205.2','2025-01-01',1,6,1,3), ('P1','301','2025-01-01',1,5,10,4);"
        "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre) VALUES ('P1','205.1','212','1',NULL), ('P1','205.1','211','1','1');"));
  }
  QString Balances() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(Path||' '||to_char(DateClose,'YY')||' '||DebBeg::numeric(19,0)||'/'||CreBeg::numeric(19,0),"
                                        " '; ' ORDER BY Path, DateClose) FROM buhost"));
  }
};

// Leaves' balances at the opening date are netted by the type they get (205.1 was passive);
// the parent and other dates keep theirs.
TEST_F(BuhPlanOpsTest, TypeChangeNetsByTheNewType) {
  struct TCase {
    int Type;
    const char* Expected;
  };
  // Debit minus credit is 10-4=6 for 205.1 and 1-3=-2 for 205.2. Type 0 keeps that net on the
  // debit side even when negative, type 1 keeps credit minus debit on the credit side (-6 and 2),
  // and type 2 uses the side where the net is positive.
  const TCase cases[] = {
      {0, "205 25 10/4; 205.1 24 10/4; 205.1 25 6/0; 205.2 25 -2/0; 301 25 10/4"},
      {1, "205 25 10/4; 205.1 24 10/4; 205.1 25 0/-6; 205.2 25 0/2; 301 25 10/4"},
      {2, "205 25 10/4; 205.1 24 10/4; 205.1 25 6/0; 205.2 25 0/2; 301 25 10/4"},
  };
  for (const TCase& c : cases) {
    // The previous pass netted the balances in place, so they are set back first; 205.1 gets type
    // 1 again to differ from the types 0 and 2 it changes to.
    Admin->Exec(QStringLiteral("UPDATE buhost SET DebBeg=10, CreBeg=4 WHERE Path<>'205.2'; UPDATE buhost SET DebBeg=1, CreBeg=3 WHERE Path='205.2';"
                               "UPDATE buhplan SET TypeBalance=1 WHERE Path='205.1'"));
    ChangeAccountTypes(Q.get(), {1, 2, 3}, c.Type);
    EXPECT_EQ(Balances(), QString::fromLatin1(c.Expected)) << c.Type;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(TypeBalance::text, ' ' ORDER BY Path) FROM buhplan")),
              QStringLiteral("%1 %1 %1 0").arg(c.Type))
        << c.Type;
  }
}

TEST_F(BuhPlanOpsTest, ClearBalancesKeepsRows) {
  ClearAccountBalances(Q.get(), QStringLiteral("205"));
  EXPECT_EQ(Balances(), QStringLiteral("205 25 0/0; 205.1 24 10/4; 205.1 25 0/0; 205.2 25 0/0; 301 25 10/4"));
}

// The script puts deleted accounts back as they were, with their COSGU permissions, and adds
// nothing a second time.
TEST_F(BuhPlanOpsTest, InsertScriptRestoresAccounts) {
  const QString script = AccountInsertScript(Q.get(), QStringLiteral("205"));
  EXPECT_TRUE(script.indexOf(QStringLiteral("'205.2'")) < script.indexOf(QStringLiteral("'205.1'"))) << script.toStdString();
  auto plan = [&] {
    // concat_ws skips NULL but keeps an empty string, so a NULL name restored as '' would add a
    // separator and fail the comparison.
    return Admin->Scalar(QStringLiteral("SELECT string_agg(concat_ws('|',Plan_Id,Path,Shifr,Name,TypeSub,TypeBalance,TypeSaldo,ByCosgu), ' ' ORDER BY Path) FROM buhplan")) +
           QStringLiteral(" # ") +
           Admin->Scalar(QStringLiteral("SELECT string_agg(concat_ws('|',Plan_Id,Path,COSGU,Deb,Cre), ' ' ORDER BY Path, COSGU) FROM BuhCOSGUByPlan"));
  };
  const QString before = plan();
  Admin->Exec(QStringLiteral("DELETE FROM buhplan WHERE Path LIKE '205%'; DELETE FROM BuhCOSGUByPlan"));
  Admin->Exec(script);
  EXPECT_EQ(plan(), before);
  Admin->Exec(script);
  EXPECT_EQ(plan(), before);
  EXPECT_EQ(AccountInsertScript(Q.get(), QStringLiteral("999")), QString());
}

}  // namespace
