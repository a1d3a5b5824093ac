// The state history of objects and keys on the real schema: transitions, no back-dating, the
// key rows of an object operation, two workstations at once, the database's state functions.
#include "AmbQuery.h"
#include "EngFixture.h"
#include "EngStates.h"
#include "PgConnection.h"

#include <libpq-fe.h>
#include <thread>

namespace {

class EngStatesTest : public EngDbTest {
protected:
  bool Change(int Obj, int Oper, TDateTime Date, int Cause = 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    return ChangeObjectState(&q, Obj, Cause, Oper, QStringLiteral("к'омм"), Date);
  }
  int StateAt(int Obj, TDateTime Date) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    return ObjectStateAt(&q, Obj, Date);
  }
  int Rows(int Obj) { return Int(QStringLiteral("SELECT count(*) FROM EngHst WHERE ObjCode=%1").arg(Obj)); }
  int KeyState(int Clu) {
    return Int(QStringLiteral("SELECT COALESCE((SELECT CluStat FROM EngHst WHERE CluCode=%1 ORDER BY HstDate DESC, HstKey DESC LIMIT 1),-1)")
                   .arg(Clu));
  }
};

// From each state, every operation: written with its new state, or silently refused.
TEST_F(EngStatesTest, TransitionsAllowedAndRefused) {
  struct Case {
    std::vector<int> Before;  // operations that lead to the starting state
    int Oper;
    int After;  // -1: refused
  };
  const std::vector<Case> cases{
      {{}, EngOperTake, 16},           {{}, EngOperResume, -1},         {{}, EngOperSuspend, -1},
      {{}, EngOperRemove, -1},         {{0}, EngOperTake, -1},          {{0}, EngOperResume, -1},
      {{0}, EngOperSuspend, 32},       {{0}, EngOperRemove, 48},        {{0, 2}, EngOperResume, 16},
      {{0, 2}, EngOperSuspend, -1},    {{0, 2}, EngOperRemove, 48},     {{0, 2}, EngOperTake, -1},
      {{0, 3}, EngOperTake, -1},       {{0, 3}, EngOperResume, -1},     {{0, 3}, EngOperSuspend, -1},
      {{0, 3}, EngOperRemove, -1}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const int obj = Object(QStringLiteral("Объект %1").arg(i));
    int day = 1;
    for (int op : c.Before) ASSERT_TRUE(Change(obj, op, D(2024, 3, day++))) << i;
    const int start = StateAt(obj, D(2024, 3, day));
    const int rows = Rows(obj);
    const bool done = Change(obj, c.Oper, D(2024, 3, day));
    EXPECT_EQ(done, c.After >= 0) << i;
    EXPECT_EQ(Rows(obj), rows + (done ? 1 : 0)) << i;
    EXPECT_EQ(StateAt(obj, D(2024, 3, day)), c.After >= 0 ? c.After : start) << i;
  }
}

// A change dated before the latest row is refused; the state at an earlier date stays.
TEST_F(EngStatesTest, NoBackDating) {
  const int obj = Object(QStringLiteral("Склад"));
  ASSERT_TRUE(Change(obj, EngOperTake, D(2024, 3, 10)));
  EXPECT_FALSE(Change(obj, EngOperSuspend, D(2024, 3, 9)));
  EXPECT_EQ(Rows(obj), 1);
  EXPECT_EQ(StateAt(obj, D(2024, 3, 9)), 0);
  EXPECT_EQ(StateAt(obj, D(2024, 3, 10)), 16);
  // The same day is no back-dating.
  EXPECT_TRUE(Change(obj, EngOperSuspend, D(2024, 3, 10)));
  EXPECT_EQ(StateAt(obj, D(2024, 3, 10)), 32);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM EngHst ORDER BY HstKey LIMIT 1")), QStringLiteral("к'омм"));
}

// The object's operation moves the keys whose state allows it, each row grouped under the
// object's row.
TEST_F(EngStatesTest, KeyRowsOfObjectOperations) {
  const int obj = Object(QStringLiteral("Магазин"));
  const int onGuard = Key(obj, 1), suspended = Key(obj, 2), removed = Key(obj, 3);
  ASSERT_TRUE(Change(obj, EngOperTake, D(2024, 1, 1)));
  const int late = Key(obj, 4);  // installed after the take: no state
  EXPECT_EQ(KeyState(onGuard), 16);
  EXPECT_EQ(KeyState(late), -1);
  auto keyOp = [&](int Clu, int Oper, TDateTime Date) {
    return Int(QStringLiteral("SELECT EngSetCluStatus(%1, 0, 'x', %2, %3)").arg(SqlDateLiteral(Date)).arg(Oper).arg(Clu));
  };
  EXPECT_GT(keyOp(suspended, EngOperSuspend, D(2024, 2, 1)), 0);
  EXPECT_GT(keyOp(removed, EngOperRemove, D(2024, 2, 1)), 0);
  EXPECT_EQ(keyOp(removed, EngOperResume, D(2024, 2, 2)), 0);  // nothing leaves 48
  EXPECT_EQ(keyOp(late, EngOperSuspend, D(2024, 2, 2)), 0);    // not on guard yet

  ASSERT_TRUE(Change(obj, EngOperRemove, D(2024, 3, 1)));
  const int row = Int(QStringLiteral("SELECT max(HstKey) FROM EngHst WHERE ObjCode=%1 AND COALESCE(CluCode,0)=0").arg(obj));
  EXPECT_EQ(Int(QStringLiteral("SELECT ObjStat FROM EngHst WHERE HstKey=%1").arg(row)), 48);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CluCode||':'||ObjStat||':'||CluStat, ',' ORDER BY CluCode) FROM EngHst WHERE HstGrp=%1")
                       .arg(row)),
            QStringLiteral("%1:48:48,%2:48:48").arg(onGuard).arg(suspended));
  EXPECT_EQ(KeyState(removed), 48);
  EXPECT_EQ(KeyState(late), -1);

  // Undoing the removal takes its key rows along; the states before it are in force again.
  EXPECT_EQ(Int(QStringLiteral("SELECT EngResetStatus(%1)").arg(row)), 3);
  EXPECT_EQ(KeyState(onGuard), 16);
  EXPECT_EQ(KeyState(suspended), 32);
  EXPECT_EQ(Int(QStringLiteral("SELECT EngGetObjStatus(%1, %2)").arg(obj).arg(SqlDateLiteral(D(2024, 3, 5)))), 16);
}

// Two workstations suspend one object at once: the second waits for the first's lock, then
// finds the object suspended and writes nothing.
TEST_F(EngStatesTest, TwoWorkstationsSuspendOnce) {
  const int obj = Object(QStringLiteral("Офис"));
  ASSERT_TRUE(Change(obj, EngOperTake, D(2024, 1, 1)));
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  TAmbQuery qa, qb;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  qb.SetDatabaseName(QStringLiteral("WsB"));
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  EXPECT_TRUE(ChangeObjectState(&qa, obj, 0, EngOperSuspend, QString(), D(2024, 2, 1)));
  bool second = true;
  const int pidB = PQbackendPID(b->Handle());
  std::thread other([&] { second = ChangeObjectState(&qb, obj, 0, EngOperSuspend, QString(), D(2024, 2, 1)); });
  EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  other.join();
  EXPECT_FALSE(second);
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngHst WHERE ObjCode=%1 AND Oper=2").arg(obj)), 1);
}

// The state columns of a list table at a date and at the latest row, by both builders.
TEST_F(EngStatesTest, StatesOfListTables) {
  const int a = Object(QStringLiteral("A")), b = Object(QStringLiteral("B")), c = Object(QStringLiteral("C"));
  ASSERT_TRUE(Change(a, EngOperTake, D(2024, 1, 1)));
  ASSERT_TRUE(Change(a, EngOperSuspend, D(2024, 2, 1)));
  ASSERT_TRUE(Change(b, EngOperTake, D(2024, 1, 1)));
  ASSERT_TRUE(Change(b, EngOperRemove, D(2024, 1, 1)));  // same day: the higher key holds
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("CREATE TEMP TABLE tmp_Objs (ObjKey INT, StatCode INT, StatName VARCHAR(10));"),
                            QStringLiteral("INSERT INTO tmp_Objs (ObjKey) VALUES (%1),(%2),(%3)").arg(a).arg(b).arg(c)});
  auto states = [&] {
    q.Close();
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(StatCode||' '||StatName, ',' ORDER BY ObjKey) FROM tmp_Objs")});
    const QString s = q.Fields(0)->AsString();
    q.Close();
    return s;
  };
  FillObjectStates(&q, QStringLiteral("tmp_Objs"), QStringLiteral("ObjKey"), D(2024, 1, 15), QStringLiteral("StatName"),
                   QStringLiteral("StatCode"));
  EXPECT_EQ(states(), QStringLiteral("16 на охр.,48 расторгн.,0 предв."));
  FillObjectStates(&q, QStringLiteral("tmp_Objs"), QStringLiteral("ObjKey"), TDateTime(), QStringLiteral("StatName"),
                   QStringLiteral("StatCode"));
  EXPECT_EQ(states(), QStringLiteral("32 приост.,48 расторгн.,0 предв."));
  QStringList lines{QStringLiteral("stale")};
  SetCurrentObjectState(lines, true, QStringLiteral("tmp_Objs"), D(2023, 12, 31), QStringLiteral("ObjKey"), QStringLiteral("StatCode"),
                        QStringLiteral("StatName"));
  q.Close();
  RunQueryLines(&q, false, lines);
  EXPECT_EQ(states(), QStringLiteral("0 предв.,0 предв.,0 предв."));
}

// The database's answers for reports: fitter and equipment signing at a date.
TEST_F(EngStatesTest, FitterAndSigningAtDate) {
  const int obj = Object(QStringLiteral("Цех"));
  Admin->Exec(QStringLiteral("INSERT INTO EngObjPrs (ObjCode, GrpCode, EmpCode, BegDate, EndDate) VALUES"
                             " (%1,1,5,'2024-01-01','2024-02-29'), (%1,1,6,'2024-03-01',NULL), (%1,2,9,'2024-01-01',NULL)")
                  .arg(obj));
  Admin->Exec(QStringLiteral("INSERT INTO EngObjHst (ObjCode, HstDate, Wgh) VALUES (%1,'2024-01-10',2), (%1,'2024-03-10',3)").arg(obj));
  auto at = [&](const char* Fn, const char* Date) {
    return Scalar(QStringLiteral("SELECT row(f.*)::text FROM %1(%2, '%3') f").arg(QString::fromLatin1(Fn)).arg(obj).arg(QString::fromLatin1(Date)));
  };
  EXPECT_EQ(at("EngGetMnt", "2024-02-01"), QStringLiteral("(\"2024-01-01 00:00:00\",5)"));
  EXPECT_EQ(at("EngGetMnt", "2024-03-05"), QStringLiteral("(\"2024-03-01 00:00:00\",6)"));
  EXPECT_EQ(at("EngGetMnt", "2023-12-01"), QStringLiteral("(,)"));
  EXPECT_EQ(at("EngGetObjHstPrevDate", "2024-03-09"), QStringLiteral("(\"2024-01-10 00:00:00\",1)"));
  EXPECT_EQ(at("EngGetObjHstPrevDate", "2024-03-10"), QStringLiteral("(\"2024-03-10 00:00:00\",2)"));
}

}  // namespace
