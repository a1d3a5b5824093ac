#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbLockList.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

// Two workstations on the test database: A as the suite's administrator, B as a plain user.
class LockTest : public ::testing::Test {
protected:
  void SetUp() override {
    FAdmin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    FAdmin->Exec(QStringLiteral("DELETE FROM AmbLocks;"
                                // Only a document that is there is locked.
                                "INSERT INTO bill (keybill) SELECT k FROM unnest(ARRAY[1, 2, 5, 9, 17, 18]) k ON CONFLICT DO NOTHING;"));
    AmbLockList().Clear();
    A = Connect(QStringLiteral("BaseA"), QString());
    B = Connect(QStringLiteral("BaseB"), QStringLiteral("amb_t_user1"));
    QA = std::make_unique<TAmbQuery>();
    QA->SetDatabaseName(QStringLiteral("BaseA"));
    QB = std::make_unique<TAmbQuery>();
    QB->SetDatabaseName(QStringLiteral("BaseB"));
  }
  void TearDown() override {
    QA.reset();
    QB.reset();
    A.reset();
    B.reset();
    AmbLockList().Clear();
    AmbHooks::ShowDatabaseError = nullptr;
    AmbHooks::ShowMessage = nullptr;
  }
  static std::unique_ptr<TAmbDatabase> Connect(const QString& name, const QString& login) {
    return amb::test::ConnectOnTest(name, login);
  }
  struct TAnswer {
    bool Locked;
    QString Usr, Arm;
    TDateTime Date;
  };
  static TAnswer Lock(TAmbQuery* q, const QString& table, const QString& doc, const QString& usr, const QString& arm,
                      bool lock = true) {
    TAnswer a{false, usr, arm, TDateTime()};
    a.Locked = LockDoc(q, table, doc, a.Date, a.Arm, a.Usr, lock, QStringLiteral("правка"));
    return a;
  }
  QString HolderPid(const QString& doc) {
    return FAdmin->Scalar(QStringLiteral("SELECT SPID FROM AmbLocks WHERE DocID = $1"), {doc});
  }
  void Kill(int pid) {
    FAdmin->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    for (int i = 0; i < 250; ++i) {
      if (FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {QString::number(pid)}) ==
          QStringLiteral("0"))
        return;
      QThread::msleep(10);
    }
    FAIL() << "backend " << pid << " did not end";
  }

  std::unique_ptr<amb::pg::PgConnection> FAdmin;
  std::unique_ptr<TAmbDatabase> A, B;
  std::unique_ptr<TAmbQuery> QA, QB;
};

TEST_F(LockTest, HolderIsReportedToTheOneRefusedAndOnlyTheHolderUnlocks) {
  const TAnswer first = Lock(QA.get(), QStringLiteral("Bill"), QStringLiteral("17"), QStringLiteral("Иванов"), QStringLiteral("Касса-1"));
  EXPECT_FALSE(first.Locked);
  EXPECT_TRUE(IsLockedHere(QStringLiteral("BILL"), QStringLiteral("17")));
  // The holder's own second call finds the document free and adds no second entry.
  EXPECT_FALSE(Lock(QA.get(), QStringLiteral("bill"), QStringLiteral("17"), QStringLiteral("Иванов"), QStringLiteral("Касса-1")).Locked);
  EXPECT_EQ(AmbLockList().Count(), 1);

  const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
  const TAnswer refused = Lock(QB.get(), QStringLiteral("BILL"), QStringLiteral("17"), QStringLiteral("Петров"), QStringLiteral("Склад"));
  EXPECT_TRUE(refused.Locked);
  // The holder is named by its login, whatever name the caller gave.
  EXPECT_EQ(refused.Usr, QStringLiteral("amb_t_admin"));
  EXPECT_EQ(refused.Arm, QStringLiteral("Касса-1"));
  EXPECT_GE(refused.Date.ToDateTime(), before);
  EXPECT_LE(refused.Date.ToDateTime(), QDateTime::currentDateTime().addSecs(60));
  // A probe without taking the lock says the same and takes nothing.
  EXPECT_TRUE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("17"), QString(), QString(), false).Locked);
  EXPECT_FALSE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("18"), QString(), QString(), false).Locked);
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbLocks")), QStringLiteral("1"));

  // B cannot remove A's lock, neither through the function nor by hand.
  UnlockDoc(QB.get(), QStringLiteral("Bill"), QStringLiteral("17"));
  EXPECT_EQ(HolderPid(QStringLiteral("17")), QString::number(A->Spid));
  amb::pg::PgConnection plain(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
  EXPECT_THROW(plain.Exec(QStringLiteral("DELETE FROM AmbLocks")), EPgError);
  EXPECT_TRUE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("17"), QStringLiteral("Петров"), QStringLiteral("Склад")).Locked);

  UnlockDoc(QA.get(), QStringLiteral("Bill"), QStringLiteral("17"));
  EXPECT_FALSE(IsLockedHere(QStringLiteral("Bill"), QStringLiteral("17")));
  EXPECT_FALSE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("17"), QStringLiteral("Петров"), QStringLiteral("Склад")).Locked);
  EXPECT_EQ(HolderPid(QStringLiteral("17")), QString::number(B->Spid));
}

TEST_F(LockTest, DeadHoldersLockIsTakenOverAndAReconnectKeepsTheOthers) {
  ASSERT_FALSE(Lock(QA.get(), QStringLiteral("Bill"), QStringLiteral("1"), QStringLiteral("Иванов"), QStringLiteral("Касса-1")).Locked);
  ASSERT_FALSE(Lock(QA.get(), QStringLiteral("Bill"), QStringLiteral("2"), QStringLiteral("Иванов"), QStringLiteral("Касса-1")).Locked);
  ASSERT_TRUE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("1"), QStringLiteral("Петров"), QStringLiteral("Склад")).Locked);
  const int oldPid = A->Spid;
  Kill(oldPid);

  // A's session is gone: its lock is free for B.
  EXPECT_FALSE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("1"), QStringLiteral("Петров"), QStringLiteral("Склад")).Locked);
  EXPECT_EQ(HolderPid(QStringLiteral("1")), QString::number(B->Spid));

  // A notices on its next statement and reconnects (the default answer of the question).
  QA->SQL().SetText(QStringLiteral("SELECT 1"));
  EXPECT_FALSE(TryRunQuery(QA.get(), false));
  ASSERT_TRUE(A->Connected());
  ASSERT_NE(A->Spid, oldPid);
  // Its other lock moved to the new session and holds against B; the one B took is not A's.
  EXPECT_EQ(HolderPid(QStringLiteral("2")), QString::number(A->Spid));
  const TAnswer refused = Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("2"), QStringLiteral("Петров"), QStringLiteral("Склад"));
  EXPECT_TRUE(refused.Locked);
  // The holder is named by its login, whatever name the caller gave.
  EXPECT_EQ(refused.Usr, QStringLiteral("amb_t_admin"));
  EXPECT_TRUE(IsLockedHere(QStringLiteral("Bill"), QStringLiteral("2")));
  EXPECT_EQ(AmbLockList().IndexOf(QStringLiteral("Bill"), QStringLiteral("1")), -1);
  EXPECT_TRUE(Lock(QA.get(), QStringLiteral("Bill"), QStringLiteral("1"), QStringLiteral("Иванов"), QStringLiteral("Касса-1")).Locked);

  // A second reconnect carries the lock on again.
  const int secondPid = A->Spid;
  Kill(secondPid);
  A->Reconnect();
  EXPECT_EQ(HolderPid(QStringLiteral("2")), QString::number(A->Spid));
  EXPECT_TRUE(Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("2"), QString(), QString()).Locked);
}

// The server keeps its list of sessions for the rest of a transaction once read: a caller
// inside a transaction must still see a holder that connected after that read.
TEST_F(LockTest, AHolderNewerThanTheCallersTransactionIsAlive) {
  amb::pg::PgConnection caller(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user2")));
  caller.Exec(QStringLiteral("BEGIN; SELECT count(*) FROM pg_stat_activity"));
  auto c = Connect(QStringLiteral("BaseC"), QStringLiteral("amb_t_user1"));
  TAmbQuery qc;
  qc.SetDatabaseName(QStringLiteral("BaseC"));
  ASSERT_FALSE(Lock(&qc, QStringLiteral("Bill"), QStringLiteral("9"), QStringLiteral("Сидоров"), QStringLiteral("Бухгалтерия")).Locked);
  EXPECT_EQ(caller.Scalar(QStringLiteral("SELECT IsLock FROM AmbLockDoc('Bill', '9', '', 1, 'x', 'x')")), QStringLiteral("1"));
  caller.Exec(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(HolderPid(QStringLiteral("9")), QString::number(c->Spid));
}

TEST_F(LockTest, AFailedLockCallMeansNotObtained) {
  int shown = 0;
  AmbHooks::ShowDatabaseError = [&](const EQueryException&) { ++shown; };
  AmbHooks::ShowMessage = [&](const QString&) { ++shown; };
  FAdmin->Exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) FROM amb_user"));
  const TAnswer answer = Lock(QB.get(), QStringLiteral("Bill"), QStringLiteral("5"), QStringLiteral("Петров"), QStringLiteral("Склад"));
  FAdmin->Exec(QStringLiteral("GRANT EXECUTE ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) TO amb_user"));
  EXPECT_TRUE(answer.Locked);
  EXPECT_TRUE(answer.Usr.isEmpty());
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(IsLockedHere(QStringLiteral("Bill"), QStringLiteral("5")));
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbLocks")), QStringLiteral("0"));
  // The caller's query keeps its parameter switch.
  EXPECT_FALSE(QB->ParamCheck());
  TDateTime date;
  QString usr, arm;
  EXPECT_TRUE(LockDoc(nullptr, QStringLiteral("Bill"), QStringLiteral("5"), date, arm, usr, true, QString()));
}

// ---------------------------------------------------------------------------------------------
// Reliability: eight sessions take and release locks on fifty documents while sessions are
// killed now and then. Half of the workers move their locks after a reconnect, as a program
// does; the other half start afresh, as a new program would. Every change of AmbLocks is
// recorded by a trigger, and the record is checked afterwards.

struct TSession {
  std::unique_ptr<amb::pg::PgConnection> Conn;
  int Pid = 0;
  QString Start;
};

TSession OpenSession(const QString& login) {
  TSession s;
  s.Conn = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo(login));
  const auto row = s.Conn->Rows(QStringLiteral("SELECT pg_backend_pid(), backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
  s.Pid = row.front()[0].toInt();
  s.Start = row.front()[1];
  return s;
}

TEST(LockReliability, NoTwoLiveHoldersAndDeadLocksAreTakenOver) {
  constexpr int kWorkers = 8, kDocs = 50, kRounds = 4000;
  const QString table = QStringLiteral("Doc");
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(QStringLiteral(
      "DELETE FROM AmbLocks;"
      "CREATE TABLE Doc (Id INTEGER PRIMARY KEY);"
      "INSERT INTO Doc SELECT generate_series(0, 49);"
      "CREATE TABLE lock_audit (seq BIGSERIAL, op CHAR(1), doc TEXT, old_pid INT, old_start TIMESTAMPTZ, new_pid INT,"
      "  new_start TIMESTAMPTZ, old_usr TEXT, new_usr TEXT, old_arm TEXT, new_arm TEXT, old_alive BOOLEAN, actor INT);"
      "CREATE FUNCTION lock_audit_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      "  IF TG_OP = 'INSERT' THEN"
      "    INSERT INTO lock_audit (op, doc, new_pid, new_start, new_usr, new_arm, actor)"
      "    VALUES ('I', NEW.DocID, NEW.SPID, NEW.LoginTime, NEW.UsrID, NEW.ArmID, pg_backend_pid());"
      "  ELSIF TG_OP = 'UPDATE' THEN"
      "    INSERT INTO lock_audit (op, doc, old_pid, old_start, new_pid, new_start, old_usr, new_usr, old_arm, new_arm, old_alive, actor)"
      "    VALUES ('U', NEW.DocID, OLD.SPID, OLD.LoginTime, NEW.SPID, NEW.LoginTime, OLD.UsrID, NEW.UsrID, OLD.ArmID, NEW.ArmID,"
      "            AmbSessionAlive(OLD.SPID, OLD.LoginTime), pg_backend_pid());"
      "  ELSE"
      "    INSERT INTO lock_audit (op, doc, old_pid, old_start, actor) VALUES ('D', OLD.DocID, OLD.SPID, OLD.LoginTime, pg_backend_pid());"
      "  END IF;"
      "  RETURN NULL; END $$;"
      "CREATE TRIGGER lock_audit_t AFTER INSERT OR UPDATE OR DELETE ON AmbLocks FOR EACH ROW EXECUTE FUNCTION lock_audit_f();"
      // The lock functions run as their own role.
      "GRANT INSERT ON lock_audit TO amb_definer; GRANT USAGE ON SEQUENCE lock_audit_seq_seq TO amb_definer;"));

  std::mutex mu;  // guards the shared figures and the workers' current sessions
  std::vector<std::pair<int, QString>> current(kWorkers);
  std::set<std::pair<int, QString>> killed, closed;
  std::atomic<int> running{kWorkers};
  std::atomic<long> rounds{0}, taken{0}, refused{0}, unlocked{0}, reconnects{0};
  std::vector<QString> problems;
  auto problem = [&](const QString& text) {
    std::lock_guard<std::mutex> l(mu);
    if (problems.size() < 20) problems.push_back(text);
  };

  QElapsedTimer clock;
  clock.start();
  auto work = [&](int id) {
    std::mt19937 rng(1000 + id);
    const QString login = id % 2 ? QStringLiteral("amb_t_user1") : QStringLiteral("amb_t_user2");
    const QString usr = QStringLiteral("w%1").arg(id);
    int generation = 0;
    TSession s = OpenSession(login);
    {
      std::lock_guard<std::mutex> l(mu);
      current[id] = {s.Pid, s.Start};
    }
    std::set<int> held;
    for (int round = 0; round < kRounds; ++round) {
      ++rounds;
      const bool lock = held.empty() || rng() % 100 < 60;
      const int doc = lock ? int(rng() % kDocs) : *std::next(held.begin(), long(rng() % held.size()));
      try {
        if (lock) {
          // The server names the holder by its login; the worker tells itself apart by the place.
          const QString arm = QStringLiteral("%1-g%2").arg(usr).arg(generation);
          const auto row = s.Conn->Rows(QStringLiteral("SELECT IsLock, UsrID, ArmID FROM AmbLockDoc($1, $2, '', 1, $3, $4)"),
                                        {table, QString::number(doc), usr, arm});
          if (row.front()[0] == QLatin1String("0")) {
            ++taken;
            held.insert(doc);
          } else {
            ++refused;
            // A session's own lock is never refused to it.
            if (row.front()[2] == arm)
              problem(QStringLiteral("%1 refused its own lock of %2").arg(usr).arg(doc));
          }
        } else {
          const QString n = s.Conn->Scalar(QStringLiteral("SELECT AmbUnlockDoc($1, $2)"), {table, QString::number(doc)});
          // A lock this live session took can have been taken by nobody else.
          if (n != QLatin1String("1")) problem(QStringLiteral("%1 lost its lock of %2 while alive").arg(usr).arg(doc));
          ++unlocked;
          held.erase(doc);
        }
      } catch (const EPgError& e) {
        if (PQstatus(s.Conn->Handle()) != CONNECTION_BAD) {
          problem(QStringLiteral("%1: %2").arg(usr, e.Message()));
          continue;
        }
        // Killed: a new session. Even workers carry their locks over, odd ones forget them.
        ++reconnects;
        ++generation;
        const TSession old = std::move(s);
        s = OpenSession(login);
        std::set<int> kept;
        if (id % 2 == 0 && !held.empty()) {
          QStringList tables, docs;
          for (int d : held) {
            tables << table;
            docs << QString::number(d);
          }
          const auto moved = s.Conn->Rows(QStringLiteral("SELECT DocID FROM AmbRestampLocks($1, $2, $3, $4)"),
                                          {QString::number(old.Pid), old.Start,
                                           QLatin1Char('{') + tables.join(QLatin1Char(',')) + QLatin1Char('}'),
                                           QLatin1Char('{') + docs.join(QLatin1Char(',')) + QLatin1Char('}')});
          for (const QStringList& r : moved) kept.insert(r.front().toInt());
        }
        held = kept;
        std::lock_guard<std::mutex> l(mu);
        current[id] = {s.Pid, s.Start};
      }
    }
    std::lock_guard<std::mutex> l(mu);
    closed.insert(current[id]);
  };
  auto worker = [&](int id) {
    try {
      work(id);
    } catch (const EAmbError& e) {
      problem(QStringLiteral("worker %1 stopped: %2").arg(id).arg(e.Message()));
    }
    --running;
  };

  // After every other kill the killer checks that every lock of the dead session can be taken:
  // it takes it itself, or finds it already held by another session. After the other kills
  // the victim's worker and the others race for those locks.
  long kills = 0, checked = 0;
  auto kill = [&] {
    std::mt19937 rng(7);
    TSession checker = OpenSession(QStringLiteral("amb_t_user1"));
    while (running > 0) {
      QThread::msleep(5 + rng() % 20);
      std::pair<int, QString> victim;
      {
        std::lock_guard<std::mutex> l(mu);
        victim = current[rng() % kWorkers];
        if (victim.first == 0) continue;
        killed.insert(victim);
      }
      admin.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(victim.first));
      ++kills;
      for (int i = 0; i < 2000 && admin.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"),
                                               {QString::number(victim.first)}) != QStringLiteral("0");
           ++i)
        QThread::msleep(1);
      if (rng() % 2) continue;
      const auto docs = admin.Rows(QStringLiteral("SELECT DocID FROM AmbLocks WHERE SPID = $1 AND LoginTime = $2"),
                                   {QString::number(victim.first), victim.second});
      for (const QStringList& d : docs) {
        ++checked;
        const auto row = checker.Conn->Rows(QStringLiteral("SELECT IsLock FROM AmbLockDoc($1, $2, '', 1, 'checker', 'checker')"),
                                            {table, d.front()});
        if (row.front()[0] == QLatin1String("0")) {
          checker.Conn->Scalar(QStringLiteral("SELECT AmbUnlockDoc($1, $2)"), {table, d.front()});
        } else if (admin.Scalar(QStringLiteral("SELECT count(*) FROM AmbLocks WHERE DocID = $1 AND SPID = $2 AND LoginTime = $3"),
                                {d.front(), QString::number(victim.first), victim.second}) != QStringLiteral("0")) {
          problem(QStringLiteral("the lock of %1 stayed with a dead session").arg(d.front()));
        }
      }
    }
  };
  auto killer = [&] {
    try {
      kill();
    } catch (const EAmbError& e) {
      problem(QStringLiteral("the killer stopped: %1").arg(e.Message()));
    }
  };

  std::vector<std::thread> threads;
  for (int i = 0; i < kWorkers; ++i) threads.emplace_back(worker, i);
  std::thread k(killer);
  for (std::thread& t : threads) t.join();
  k.join();
  const qint64 runMs = clock.elapsed();

  // Every take-over found its holder dead, and that holder was a session we killed; no lock
  // was removed by a session other than its holder.
  std::set<std::pair<int, QString>> ended = killed;
  ended.insert(closed.begin(), closed.end());
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM lock_audit WHERE op = 'U' AND old_alive "
                                        "AND (old_usr, old_arm) IS DISTINCT FROM (new_usr, new_arm)")),
            QStringLiteral("0"));
  const auto takeovers = admin.Rows(QStringLiteral("SELECT old_pid, old_start FROM lock_audit WHERE op = 'U' "
                                                   "AND (old_usr, old_arm) IS DISTINCT FROM (new_usr, new_arm)"));
  for (const QStringList& t : takeovers)
    EXPECT_TRUE(ended.count({t[0].toInt(), t[1]})) << "taken from a session nobody killed: " << t[0].toStdString();
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM lock_audit WHERE op = 'D' AND actor <> old_pid")), QStringLiteral("0"));
  const qint64 restamps = admin.Scalar(QStringLiteral("SELECT count(*) FROM lock_audit WHERE op = 'U' "
                                                      "AND (old_usr, old_arm) IS NOT DISTINCT FROM (new_usr, new_arm)"))
                              .toLongLong();
  for (const QString& p : problems) ADD_FAILURE() << p.toStdString();

  // The workers' sessions have ended: every document can be taken now.
  TSession sweeper = OpenSession(QStringLiteral("amb_t_user2"));
  for (int i = 0; i < 50 && admin.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename IN ('amb_t_user1', 'amb_t_user2') "
                                                        "AND datname = current_database() AND pid <> $1"),
                                         {QString::number(sweeper.Pid)}) != QStringLiteral("0");
       ++i)
    QThread::msleep(20);
  int sweptFree = 0;
  for (int d = 0; d < kDocs; ++d)
    if (sweeper.Conn->Scalar(QStringLiteral("SELECT IsLock FROM AmbLockDoc($1, $2, '', 1, 'sweeper', 'sweeper')"),
                             {table, QString::number(d)}) == QLatin1String("0"))
      ++sweptFree;
  EXPECT_EQ(sweptFree, kDocs);

  EXPECT_GT(kills, 5);
  EXPECT_GT(takeovers.size(), 0u);
  std::printf("reliability: %d workers x %d rounds = %ld rounds, %ld locks taken, %ld refused, %ld released, "
              "%zu take-overs, %lld locks moved on reconnect, %ld kills (%ld locks of killed sessions checked), "
              "%ld reconnects, %lld ms\n",
              kWorkers, kRounds, rounds.load(), taken.load(), refused.load(), unlocked.load(), takeovers.size(),
              restamps, kills, checked, reconnects.load(), static_cast<long long>(runMs));
}

}  // namespace
