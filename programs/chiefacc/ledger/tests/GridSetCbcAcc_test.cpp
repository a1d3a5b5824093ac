// The CBC links of the budget execution analysis: the check of new pairs over the ten account
// probes, and the window's question and rights on head and other workstations.
#include "GridSetCbcAcc.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <thread>

namespace {

using namespace ledgertest;

class SetCbcAccTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Admin->Exec(U("TRUNCATE buhplan, BUHPROV, BuhSetAnIspBud, BuhSetCbcAcc, CBCRef;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES"
                  " ('P1','304.05','05','Кассовый',0,1), ('P1','304.04','04','Внутренние',0,1), ('P1','302.11','11','Зарплата',0,1),"
                  " ('P1','401.20','20','Расходы',0,1), ('P1','401.30','30','Расходы ПД',0,2);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc40101) VALUES ('P1','304.05','304.04','401.20');"
                  "INSERT INTO CBCRef (Shifr, Name, EndDate) VALUES ('C1','Живой',NULL), ('C2','Живой 2',NULL), ('C3','ПД',NULL),"
                  " ('C4','Внутренний',NULL), ('OLD','Истекший','2001-01-01');"
                  "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, DateReg, DebCBC, DebCOSGU, CreCBC, CreCOSGU) VALUES"
                  " ('P1','302.11','304.05',10,'2013-02-01','X','999','C1','211'),"
                  " ('P1','401.20','302.11',10,'2013-02-02','C2','212','X','999'),"
                  // An account of another source never brings its pair.
                  " ('P1','401.30','302.11',10,'2013-02-03','C3','213','X','999'),"
                  // Between the two cash accounts every probe leaves the entry out.
                  " ('P1','304.05','304.04',10,'2013-02-04','C4','214','C4','215'),"
                  " ('P1','302.11','304.05',10,'2013-02-05','X','999','OLD','211'),"
                  " ('P2','302.11','304.05',10,'2013-02-05','X','999','C9','211');"));
  }
  QStringList Links() {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT CBC||'/'||COSGU FROM BuhSetCbcAcc WHERE Plan_Id='P1' ORDER BY 1")});
    QStringList l;
    for (q->First(); !q->Eof(); q->Next()) l << q->Fields(0)->AsString();
    return l;
  }
};

TEST_F(SetCbcAccTest, CheckAddsEachNewPairOnce) {
  TGridSetCbcAcc::CheckNewCbc();
  const QStringList first{U("C1/211"), U("C2/212"), U("OLD/211")};
  EXPECT_EQ(Links(), first);
  // Two more checks, one of them from a second connection at the same time, add nothing.
  std::thread other([conn = amb::test::TestDatabase::Instance().ConnInfo()] {
    amb::pg::PgConnection c(conn);
    c.Exec(QStringLiteral("INSERT INTO BuhSetCbcAcc (Plan_Id,CBC,COSGU) VALUES ('P1','C1','211') ON CONFLICT DO NOTHING"));
  });
  TGridSetCbcAcc::CheckNewCbc();
  other.join();
  EXPECT_EQ(Links(), first);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhSetCbcAcc WHERE COALESCE(Acc,'')='' AND COALESCE(CosGuStr,'')=''")), QStringLiteral("3"));
}

// The head centre is asked first and its "Да" adds the pairs; another workstation is asked
// nothing and may only view. The expired code's link stays in the table but is not listed.
TEST_F(SetCbcAccTest, HeadAsksOthersViewOnly) {
  struct Case {
    int Cou;
    bool Asked;
    int Rows;
  } cases[] = {{20, true, 2}, {7, false, 0}};
  for (const Case& c : cases) {
    Admin->Exec(U("TRUNCATE BuhSetCbcAcc"));
    Cou->CouNo = c.Cou;
    amb::test::ScriptedPrompter prompter;
    if (c.Asked) prompter.AnswerYes();
    TGridSetCbcAcc w;
    w.NonModal = true;
    w.Execute();
    EXPECT_EQ(prompter.Texts(), c.Asked ? QStringList{U("Проверить новые КБК ?")} : QStringList{}) << c.Cou;
    EXPECT_EQ(w.GetDataSet()->RecordCount(), c.Rows) << c.Cou;
    EXPECT_EQ(InActionSet(actChange, w.Rights), c.Cou == 20) << c.Cou;
    EXPECT_TRUE(InActionSet(actView, w.Rights)) << c.Cou;
    w.close();
  }
}

}  // namespace
