// Signing, state changes, re-signing and roll-back of contracts on the test cluster: scenarios
// checked against tables of expected states, the edge cases of a contract's life, and two sessions at once.
#include "AgrChangeState.h"
#include "AgrOpsFixture.h"
#include "AgrSign.h"
#include "AmbError.h"
#include "ScriptedPrompter.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct TStage {
  const char* Action;  // sign, suspend, resume, resign, terminate, rollback
  const char* Expected;
};

class AgrScenario : public AgrOpsTest {
protected:
  TAmbQuery Q;
  void SetUp() override {
    AgrOpsTest::SetUp();
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void Sign(int Agr, TDateTime Date) {
    TAgrSign s;
    s.CreateTable();
    s.Date = Date;
    s.AddContract(Agr);
    s.Sign();
    s.DropTable();
  }
  // Runs the stages in turn; before "resign" Edit changes the pending copy.
  void Run(int Agr, const std::vector<TStage>& Stages, const std::function<void()>& Edit) {
    int month = 2;
    for (const TStage& st : Stages) {
      const QString a = QString::fromLatin1(st.Action);
      const TDateTime d = Day(month++, 1);
      if (a == QLatin1String("sign")) Sign(Agr, d);
      else if (a == QLatin1String("suspend")) ChangeContractState(&Q, Agr, 2, U("приостановлен"), 0, d);
      else if (a == QLatin1String("resume")) ChangeContractState(&Q, Agr, 1, QString(), 0, d);
      else if (a == QLatin1String("terminate")) ChangeContractState(&Q, Agr, 3, QString(), 0, d);
      else if (a == QLatin1String("resign")) {
        Edit();
        ResignContract(&Q, Agr, 0, QString(), d);
      } else
        EXPECT_TRUE(RollBackLastStep(&Q, Agr)) << st.Action;
      EXPECT_EQ(State(Agr).toStdString(), std::string(st.Expected)) << "after " << st.Action;
    }
  }
};

TEST_F(AgrScenario, LegalEntityContractForwardAndBackStepByStep) {
  const int agr = Contract(1, "300", 20, "60");
  const int a = Object(agr, "100", "40", "60");
  Line(agr, a, "100", "40", "60");
  const int b = Object(agr, "200", "200", "0");
  Line(agr, b, "200", "200", "0");
  const char* signedS =
      "hdr 16 step 1 cur 01.02 sgn 01.02 lst 300.00 time 240.00 pln 60.00 obj 300.00 tax 60.00 | obj 20@01.02,20@01.02"
      " | sch 0:20,0:20,1:20,1:20 | lst 0:21,0:21,1:21,1:21 | cng 1:21,1:21";
  const char* suspended =
      "hdr 32 step 2 cur 01.03 sgn 01.02 lst 300.00 time 240.00 pln 60.00 obj 300.00 tax 60.00 | obj 36@01.03,36@01.03"
      " | sch 0:20,0:20,1:20,1:20,2:36,2:36 | lst 0:21,0:21,1:21,1:21,2:37,2:37 | cng 1:21,1:21,2:37,2:37";
  const char* resumed =
      "hdr 16 step 3 cur 01.04 sgn 01.02 lst 300.00 time 240.00 pln 60.00 obj 300.00 tax 60.00 | obj 20@01.04,20@01.04"
      " | sch 0:20,0:20,1:20,1:20,2:36,2:36,3:20,3:20 | lst 0:21,0:21,1:21,1:21,2:37,2:37,3:21,3:21"
      " | cng 1:21,1:21,2:37,2:37,3:21,3:21";
  // A new line of 50 on the first object: guarded at once, tax 20 % of 350.
  const char* resigned =
      "hdr 16 step 4 cur 01.05 sgn 01.02 lst 350.00 time 290.00 pln 60.00 obj 350.00 tax 70.00 | obj 20@01.05,20@01.05"
      " | sch 0:20,0:20,1:20,1:20,2:36,2:36,3:20,3:20,4:20,4:20 | lst 0:21,0:21,0:21,1:21,1:21,2:37,2:37,3:21,3:21,4:21,4:21,4:21"
      " | cng 1:21,1:21,2:37,2:37,3:21,3:21,4:21,4:21,4:21";
  const char* terminated =
      "hdr 48 step 5 cur 01.06 sgn 01.02 lst 350.00 time 290.00 pln 60.00 obj 350.00 tax 70.00 | obj 52@01.06,52@01.06"
      " | sch 0:20,0:20,1:20,1:20,2:36,2:36,3:20,3:20,4:20,4:20,5:52,5:52"
      " | lst 0:21,0:21,0:21,1:21,1:21,2:37,2:37,3:21,3:21,4:21,4:21,4:21,5:53,5:53,5:53"
      " | cng 1:21,1:21,2:37,2:37,3:21,3:21,4:21,4:21,4:21,5:53,5:53,5:53";
  // The pending sums become the contract's again, every row preliminary.
  const char* preliminary =
      "hdr 0 step 0 cur - sgn - lst 300.00 time 240.00 pln 60.00 obj 300.00 tax 60.00 | obj 0@-,0@- | sch 0:0,0:0 | lst 0:0,0:0";
  Run(agr,
      {{"sign", signedS}, {"suspend", suspended}, {"resume", resumed}, {"resign", resigned}, {"terminate", terminated},
       {"rollback", resigned}, {"rollback", resumed}, {"rollback", suspended}, {"rollback", signedS}, {"rollback", preliminary}},
      [&] {
        Line(agr, a, "50", "50", "0");
        Admin->Exec(QStringLiteral("UPDATE AgrObjSch SET LstSum=150, TimeSum=90 WHERE ObjCode=%1 AND HstCode=0").arg(a));
      });
  EXPECT_EQ(Steps(agr), 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrObj WHERE AgrCode=%1 AND SgnDate IS NOT NULL").arg(agr)), QStringLiteral("0"));
}

TEST_F(AgrScenario, FlatContractObjectFollowsTheContract) {
  const int agr = Contract(2, "120", 0, "0");
  const int f = Object(agr, "120", "120", "0");
  Line(agr, f, "120", "120", "0");
  const char* signedS =
      "hdr 16 step 1 cur 01.02 sgn 01.02 lst 120.00 time 120.00 pln 0.00 obj 120.00 tax 0.00 | obj 20@01.02 | sch 0:20,1:20"
      " | lst 0:21,1:21 | cng 1:21";
  const char* suspended =
      "hdr 32 step 2 cur 01.03 sgn 01.02 lst 120.00 time 120.00 pln 0.00 obj 120.00 tax 0.00 | obj 40@01.03 | sch 0:20,1:20,2:40"
      " | lst 0:21,1:21,2:41 | cng 1:21,2:41";
  const char* resumed =
      "hdr 16 step 3 cur 01.04 sgn 01.02 lst 120.00 time 120.00 pln 0.00 obj 120.00 tax 0.00 | obj 20@01.04"
      " | sch 0:20,1:20,2:40,3:20 | lst 0:21,1:21,2:41,3:21 | cng 1:21,2:41,3:21";
  const char* resigned =
      "hdr 16 step 4 cur 01.05 sgn 01.02 lst 150.00 time 150.00 pln 0.00 obj 150.00 tax 0.00 | obj 20@01.05"
      " | sch 0:20,1:20,2:40,3:20,4:20 | lst 0:21,0:21,1:21,2:41,3:21,4:21,4:21 | cng 1:21,2:41,3:21,4:21,4:21";
  // The terminated flat keeps the date of its last change before it.
  const char* terminated =
      "hdr 48 step 5 cur 01.06 sgn 01.02 lst 150.00 time 150.00 pln 0.00 obj 150.00 tax 0.00 | obj 60@01.05"
      " | sch 0:20,1:20,2:40,3:20,4:20,5:60 | lst 0:21,0:21,1:21,2:41,3:21,4:21,4:21,5:61,5:61"
      " | cng 1:21,2:41,3:21,4:21,4:21,5:61,5:61";
  const char* preliminary =
      "hdr 0 step 0 cur - sgn - lst 120.00 time 120.00 pln 0.00 obj 120.00 tax 0.00 | obj 0@- | sch 0:0 | lst 0:0";
  Run(agr,
      {{"sign", signedS}, {"suspend", suspended}, {"resume", resumed}, {"resign", resigned}, {"terminate", terminated},
       {"rollback", resigned}, {"rollback", resumed}, {"rollback", suspended}, {"rollback", signedS}, {"rollback", preliminary}},
      [&] {
        Line(agr, f, "30", "30", "0");
        Admin->Exec(QStringLiteral("UPDATE AgrObjSch SET LstSum=150, TimeSum=150 WHERE ObjCode=%1 AND HstCode=0").arg(f));
      });
}

TEST_F(AgrScenario, EdgeCasesOfSigningAndStateChanges) {
  // A list with a signed and a preliminary contract signs only the preliminary one; one without
  // pending lines is signed with no time and plan sums.
  const int done = Contract(1, "10", 0, "0");
  Line(done, Object(done, "10", "10", "0"), "10", "10", "0");
  Sign(done, Day(1, 10));
  const int fresh = Contract(1, "10", 0, "0");
  Line(fresh, Object(fresh, "10", "4", "6"), "10", "4", "6");
  const int empty = Contract(1, "0", 0, "0");
  Object(empty, "0", "0", "0");
  {
    TAgrSign s;
    s.CreateTable();
    s.CreateTable();  // a leftover of the connection is dropped first
    s.Date = Day(2, 1);
    s.CauCode = 3;
    s.Comm = U("подписан 'сразу'");
    for (int k : {done, fresh, empty, fresh}) s.AddContract(k);
    EXPECT_EQ(s.Sign(), 2);
    s.DropTable();
  }
  EXPECT_EQ(Steps(done), 1);
  EXPECT_EQ(Steps(fresh), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT Comm || CauCode FROM AgrHst WHERE AgrCode=%1").arg(fresh)), U("подписан 'сразу'3"));
  EXPECT_EQ(Value(QStringLiteral("SELECT TimeSum::numeric(9,2) || '/' || PlnSum::numeric(9,2) FROM AgrHdr WHERE AgrKey=%1").arg(fresh)),
            QStringLiteral("4.00/6.00"));
  EXPECT_EQ(Value(QStringLiteral("SELECT CurStat || ':' || COALESCE(TimeSum::text,'null') || ':' || COALESCE(PlnSum::text,'null')"
                                 " FROM AgrHdr WHERE AgrKey=%1").arg(empty)),
            QStringLiteral("16:null:null"));

  // Operations 0 and 4 change nothing; restoring a contract without history does nothing.
  const QString before = State(fresh);
  EXPECT_EQ(ChangeContractState(&Q, fresh, 0, QString(), 0, Day(3, 1)), 0);
  EXPECT_EQ(ChangeContractState(&Q, fresh, 4, QString(), 0, Day(3, 1)), 0);
  EXPECT_EQ(State(fresh).toStdString(), before.toStdString());
  const int never = Contract(1, "5", 0, "0");
  Line(never, Object(never, "5", "5", "0"), "5", "5", "0");
  const QString neverBefore = State(never);
  EXPECT_FALSE(RestorePendingFromStep(&Q, never, 0));
  EXPECT_FALSE(RestorePendingFromStep(&Q, never, -1));
  EXPECT_FALSE(RollBackLastStep(&Q, never));
  EXPECT_EQ(State(never).toStdString(), neverBefore.toStdString());

  // Re-signing a suspended flat contract: objects 40, lines 40 plus their own bits; rate 0 keeps
  // the tax.
  const int flat = Contract(2, "100", 0, "7.77");
  const int fo = Object(flat, "100", "100", "0");
  Line(flat, fo, "100", "100", "0");
  Sign(flat, Day(1, 1));
  ChangeContractState(&Q, flat, 2, QString(), 0, Day(2, 1));
  const int own = Line(flat, fo, "1", "1", "0", 22);  // suspended on its own in the pending copy
  const int fresh2 = Line(flat, fo, "2", "2", "0");
  const int n = ResignContract(&Q, flat, 5, QString(), Day(3, 1));
  ASSERT_GT(n, 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(SqnStat::text, ',') FROM AgrObjSch WHERE HstCode=%1").arg(n)), QStringLiteral("40"));
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(LstKey || ':' || SqnStat, ',' ORDER BY LstKey) FROM AgrObjLst WHERE HstCode=%1").arg(n)),
            QStringLiteral("%1:41,%2:42,%3:41").arg(Value(QStringLiteral("SELECT min(LstKey) FROM AgrObjLst WHERE AgrCode=%1").arg(flat))).arg(own).arg(fresh2));
  EXPECT_EQ(Value(QStringLiteral("SELECT TaxSum::numeric(9,2) || '/' || CurStat FROM AgrHdr WHERE AgrKey=%1").arg(flat)), QStringLiteral("7.77/32"));
  EXPECT_EQ(Value(QStringLiteral("SELECT TaxSum::numeric(9,2) || '/' || oper FROM AgrHst WHERE HstKey=%1").arg(n)), QStringLiteral("7.77/4"));
  // The new line is logged with no old values.
  EXPECT_EQ(Value(QStringLiteral("SELECT COALESCE(OldLstSum::text,'null') || '/' || NewLstSum::numeric(9,2) FROM AgrObjLstCng"
                                 " WHERE NewHstCode=%1 AND LstCode=%2").arg(n).arg(fresh2)),
            QStringLiteral("null/2.00"));
}

// A state change of a contract never signed takes its pending objects and lines into the new
// step, as it takes a signed step's; rolling it back leaves them pending as they were.
TEST_F(AgrScenario, StateChangeOfANeverSignedContractKeepsItsObjects) {
  const int agr = Contract(1, "5", 0, "0");
  const int obj = Object(agr, "5", "5", "0");
  Line(agr, obj, "5", "5", "0");
  const QString before = State(agr);
  const int n = ChangeContractState(&Q, agr, 3, QString(), 0, Day(2, 1));
  ASSERT_GT(n, 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrObjSch WHERE HstCode=%1").arg(n)), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrObjLst WHERE HstCode=%1").arg(n)), QStringLiteral("1"));
  ASSERT_TRUE(RollBackLastStep(&Q, agr));
  // The header takes the pending sums of its objects again; the objects and lines are as before.
  const QString after = State(agr);
  EXPECT_TRUE(after.startsWith(QStringLiteral("hdr 0 step 0 cur - sgn - lst 5.00 time 5.00"))) << after.toStdString();
  EXPECT_EQ(after.section(QStringLiteral(" | "), 1).toStdString(), before.section(QStringLiteral(" | "), 1).toStdString());
  EXPECT_EQ(after.section(QStringLiteral(" | "), 1).toStdString(), "obj 0@- | sch 0:0 | lst 0:0");
}

TEST_F(AgrScenario, ObjectStateProcSetsTheObjectBitsOfOneStep) {
  const int agr = Contract(1, "10", 0, "0");
  const int o = Object(agr, "10", "10", "0");
  Line(agr, o, "10", "10", "0");
  Sign(agr, Day(1, 1));
  SetObjectStateProc(&Q, o, 0, 8);
  EXPECT_EQ(State(agr),
            QStringLiteral("hdr 16 step 1 cur 01.01 sgn 01.01 lst 10.00 time 10.00 pln 0.00 obj 10.00 tax 0.00 | obj 20@01.01"
                           " | sch 0:24,1:20 | lst 0:25,1:21 | cng 1:21"));
}

// Two workstations sign one contract at once: the second waits for the first and then finds the
// contract signed.
TEST_F(AgrScenario, TwoSessionsSigningOneContractWriteOneStep) {
  const int agr = Contract(1, "10", 0, "0");
  Line(agr, Object(agr, "10", "10", "0"), "10", "10", "0");
  auto second = amb::test::ConnectOnTest(QStringLiteral("Second"));
  TAgrSign first;
  first.CreateTable();
  first.Date = Day(1, 1);
  first.AddContract(agr);
  RunQueryLines(first.Query(), false, {QStringLiteral("BEGIN")});
  EXPECT_EQ(first.Sign(), 1);  // inside the open transaction: written, not yet committed

  std::atomic<int> secondSigned{-1};
  std::thread t([&] {
    TAgrSign s(QStringLiteral("Second"));
    s.CreateTable();
    s.Date = Day(1, 2);
    s.AddContract(agr);
    secondSigned = s.Sign();
    s.DropTable();
  });
  bool waiting = false;
  for (int i = 0; i < 100 && !waiting; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    waiting = Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=%1 AND wait_event_type='Lock'")
                                .arg(second->Spid)) == QStringLiteral("1");
  }
  EXPECT_TRUE(waiting);
  RunQueryLines(first.Query(), false, {QStringLiteral("COMMIT")});
  t.join();
  first.DropTable();
  EXPECT_EQ(secondSigned.load(), 0);
  EXPECT_EQ(Steps(agr), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT to_char(SgnDate,'DD.MM') FROM AgrHst WHERE AgrCode=%1").arg(agr)), QStringLiteral("01.01"));
}

// The roll-back's backend dies while it waits in the middle of its work, the step already
// deleted: nothing of it stays.
TEST_F(AgrScenario, KilledRollBackLeavesTheContractAsItWas) {
  const int agr = Contract(1, "10", 0, "0");
  Line(agr, Object(agr, "10", "10", "0"), "10", "10", "0");
  Sign(agr, Day(1, 1));
  ChangeContractState(&Q, agr, 2, QString(), 0, Day(2, 1));
  const QString before = State(agr);
  const int pid = CurrentDatabase()->Spid;
  amb::pg::PgConnection blocker(amb::test::TestDatabase::Instance().ConnInfo());
  blocker.Exec(QStringLiteral("BEGIN"));
  // The pending lines held: the roll-back waits when it rebuilds the pending copy, after the step
  // itself is already deleted.
  blocker.Exec(QStringLiteral("SELECT 1 FROM AgrObjLst WHERE AgrCode=%1 AND HstCode=0 FOR UPDATE").arg(agr));
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    amb::pg::PgConnection k(amb::test::TestDatabase::Instance().ConnInfo());
    for (int i = 0; i < 100 && !killed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (k.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=%1 AND wait_event_type='Lock'"
                                  " AND query ILIKE '%DELETE FROM AgrObjLst WHERE AgrCode=% AND COALESCE(HstCode,0)=0%'")
                       .arg(pid)) == QStringLiteral("1")) {
        k.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        killed = true;
      }
    }
    if (!killed) blocker.Exec(QStringLiteral("ROLLBACK"));  // never leave the roll-back hanging
  });
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();  // "Соединимся снова?"
  EXPECT_ANY_THROW(RollBackLastStep(&Q, agr));
  killer.join();
  if (killed) blocker.Exec(QStringLiteral("ROLLBACK"));
  EXPECT_TRUE(killed.load());
  EXPECT_EQ(State(agr).toStdString(), before.toStdString());
}

TEST_F(AgrScenario, LocksOfLiveSessionsOnlyBlockMassActions) {
  const int legal = Contract(1, "10", 0, "0");
  const int flat = Contract(2, "10", 0, "0");
  const QString lockSql = QStringLiteral("SELECT IsLock FROM AmbLockDoc('AgrHdr', '%1', '', 1, 'u', 'arm')");
  // The session's own lock does not count.
  RunQueryLines(&Q, true, {lockSql.arg(flat)});
  Q.Close();
  EXPECT_FALSE(ContractsLockedByLiveSessions(&Q, 2));
  {
    auto other = amb::test::ConnectOnTest(QStringLiteral("Other"));
    TAmbQuery oq;
    oq.SetDatabaseName(QStringLiteral("Other"));
    RunQueryLines(&oq, true, {lockSql.arg(legal)});
    oq.Close();
    EXPECT_TRUE(ContractsLockedByLiveSessions(&Q, 1));
    EXPECT_FALSE(ContractsLockedByLiveSessions(&Q, 2));
    Admin->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(other->Spid));
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gone = Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=%1").arg(other->Spid)) == QStringLiteral("0");
    }
    ASSERT_TRUE(gone);
  }
  // The lock row stays behind, but its session has ended.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbLocks WHERE DocID='%1'").arg(legal)), QStringLiteral("1"));
  EXPECT_FALSE(ContractsLockedByLiveSessions(&Q, 1));
  EXPECT_EQ(ContractsLockedMessage(), U("Есть заблокированные записи договоров. Операция невозможна."));
}

}  // namespace
