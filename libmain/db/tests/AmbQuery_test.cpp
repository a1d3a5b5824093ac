/*
 * Runs TAmbQuery and its helpers against a real PostgreSQL test database and checks fields,
 * scripts, cursors, lists, lost sessions, transactions and the masking of sensitive text. The
 * fixture opens the current database and replaces the question and message hooks by recorders, so
 * what a user would see becomes a list to compare. Short-lived queries made by Exec and Scalar
 * work on that current database, while separate PgConnection objects act from outside as
 * administrator, lock holder or killer of a session. The hooks, the query options and the current
 * database are shared by the whole process, so a test that changes one has to put it back before
 * the next test starts.
 */
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "DataCollection.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "AmbSqlIniFile.h"
#include "SqlScan.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "TestDatabase.h"
#include <QtCore/QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

namespace {

// Base of the database tests. It joins two ways a failure can surface: RunQuery throws
// EQueryException to the test, while TryRunQuery returns false and reports through the hooks,
// which fill the lists kept here.
class QueryTest : public ::testing::Test {
protected:
  // The hooks capture this fixture object, so they are valid no longer than the test itself;
  // TearDown has to clear them.
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    FDb = amb::test::OpenCurrentOnTest();
    // FAnswer is read when the question comes, not now, so a test may change the answer after
    // SetUp. Question and caption are joined by a bar, as in "Соединимся снова?|Ошибка
    // подключения".
    AmbHooks::AskYesNo = [this](const QString& q, const QString& c, bool) {
      FAsked << q + QLatin1Char('|') + c;
      return FAnswer;
    };
    AmbHooks::ShowMessage = [this](const QString& m) { FMessages << m; };
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { FDbErrors << e.Message(); };
  }
  // The database is closed while the recorders are still in place, so a message raised by closing
  // lands in the lists. The hooks are emptied afterwards because they point into a fixture that is
  // about to be destroyed.
  void TearDown() override {
    FreeCurrentDatabase();
    AmbHooks::AskYesNo = nullptr;
    AmbHooks::ShowMessage = nullptr;
    AmbHooks::ShowDatabaseError = nullptr;
  }
  // Runs a text without opening a result. A failure leaves as EQueryException and does not show up
  // in FDbErrors, so callers that expect an error must catch it.
  void Exec(const QString& sql) {
    TAmbQuery q;
    q.SQL().SetText(sql);
    RunQuery(&q, false);
  }
  // Gives the first field of the first row as text, whatever its type, which is why the tests
  // compare counts and process numbers with strings. The query object ends on return and leaves
  // nothing open.
  QString Scalar(const QString& sql) {
    TAmbQuery q;
    q.SQL().SetText(sql);
    RunQuery(&q, true);
    return q.Fields(0)->AsString();
  }
  // Ends this program's own session from outside, as a network failure would.
  void KillOwnBackend() {
    // A separate session does the killing and the watching, since the victim cannot report its own
    // end. pg_terminate_backend only sends a signal, so the loop polls up to 100 times, 10 ms
    // apart, until the process has left pg_stat_activity; otherwise the next statement could still
    // reach the old session.
    amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
    const QString pid = QString::number(PQbackendPidOf(FDb));
    admin.Rows(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {pid});
    for (int i = 0; i < 100 && admin.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int"), {pid}) != QStringLiteral("0"); ++i)
      QThread::msleep(10);
  }
  // Reads the process number the database object holds for its session, so after a reconnect it
  // gives the new one.
  static int PQbackendPidOf(TAmbDatabase* db) { return db->Spid; }

  // Not owned here: FreeCurrentDatabase closes it.
  TAmbDatabase* FDb = nullptr;
  // Yes by default, so a lost connection is restored unless the test sets this to false.
  bool FAnswer = true;
  QStringList FAsked, FMessages, FDbErrors;
};

// Covers how column types become field types and what counts as a parameter in a text.
TEST_F(QueryTest, TypesTrimmingAndParameters) {
  TAmbQuery q;
  q.SetParamCheck(true);
  // The text has colons in four roles: the parameters :d and :txt, the casts ::text and
  // ::smallint, and the one inside 'a:b'. Only the first kind may be taken for parameters, hence
  // the count of 2 below.
  q.SQL().Assign({QStringLiteral("SELECT CAST('ab' AS CHAR(10)) AS c, CAST(12.3456 AS NUMERIC(19,4)) AS money,"),
                  QStringLiteral("  CAST(1.5 AS NUMERIC(10,2)) AS dec, CAST(:d AS DATE) AS d, :txt::text AS t, 'a:b' AS colon, 5::smallint AS flag")});
  ASSERT_EQ(q.ParamCount(), 2);
  // Asked as D while the text says :d: parameter names are matched without regard to case.
  q.ParamByName(QStringLiteral("D")).Value = TDateTime::EncodeDate(2024, 3, 15);
  // A quote, a backslash and a percent sign must come back unchanged, so the value may not be
  // altered on its way into the statement or out of it.
  q.ParamByName(QStringLiteral("txt")).Value = QStringLiteral("О'Нил \\ %");
  RunQuery(&q, true);
  // CHAR(10) pads 'ab' with eight blanks on the server; the field gives the text without them.
  EXPECT_EQ(q.FieldByName(QStringLiteral("C"))->AsString(), QStringLiteral("ab"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("money"))->DataType(), ftCurrency);
  // Raw counts ten-thousandths: 12.3456 is held as 123456. The four decimals of NUMERIC(19,4) make
  // it a currency field, while NUMERIC(10,2) below stays a general decimal.
  EXPECT_EQ(q.FieldByName(QStringLiteral("money"))->AsCurrency().Raw(), 123456);
  EXPECT_EQ(q.FieldByName(QStringLiteral("dec"))->DataType(), ftFMTBcd);
  EXPECT_EQ(q.FieldByName(QStringLiteral("d"))->AsDateTime(), TDateTime::EncodeDate(2024, 3, 15));
  EXPECT_EQ(q.FieldByName(QStringLiteral("t"))->AsString(), QStringLiteral("О'Нил \\ %"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("colon"))->AsString(), QStringLiteral("a:b"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("flag"))->DataType(), ftSmallint);
}

// An empty text is not an error: the query stays closed. A BeforeOpen handler may supply the text
// at the last moment, and it has to run before the emptiness is judged.
TEST_F(QueryTest, EmptySqlDoesNothingAndBeforeOpenFillsItOnce) {
  TAmbQuery q;
  RunQuery(&q, true);
  EXPECT_FALSE(q.Active());
  int calls = 0;
  q.BeforeOpen = [&calls](TDataSet& ds) {
    ++calls;
    // The cast holds because this handler is attached to a TAmbQuery and to no other kind of data
    // set.
    auto& aq = static_cast<TAmbQuery&>(ds);
    if (aq.SQL().IsEmpty()) aq.SQL().SetText(QStringLiteral("SELECT 1"));
  };
  RunQuery(&q, true);
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(calls, 1);
  // The handler must still be attached after the run, and the count of 1 above shows that opening
  // did not call it twice.
  EXPECT_TRUE(static_cast<bool>(q.BeforeOpen));
}

// Checks where a script is cut into batches and what its query holds afterwards, on success and on
// failure.
TEST_F(QueryTest, ScriptRunsItsBatchesAndErrorsCarryStateAndSql) {
  TAmbQuery q;
  // The separator is recognised in either case and with blanks after it, so "go  " ends the first
  // batch. The temporary table made there must be visible to the second batch, which therefore
  // runs in the same session.
  q.SQL().Assign({QStringLiteral("CREATE TEMP TABLE tmp_s AS SELECT 1 AS a"), QStringLiteral("go  "), QString(),
                  QStringLiteral("SELECT count(*) FROM tmp_s"), QStringLiteral("GO")});
  RunQueryScript(&q, true);
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
  // After a script the query keeps the text of its last batch, including the empty line that
  // followed the first separator. Code that needs the whole script again must keep its own copy.
  EXPECT_EQ(q.SQL().Lines(), (QStringList{QString(), QStringLiteral("SELECT count(*) FROM tmp_s")}));
  q.Close();
  // A blank before GO makes it part of the batch: the server sees it and refuses.
  q.SQL().Assign({QStringLiteral("SELECT 1"), QStringLiteral(" GO"), QStringLiteral("SELECT 2")});
  EXPECT_THROW(RunQueryScript(&q, true), EQueryException);
  EXPECT_EQ(q.SQL().Count(), 3);  // the text it had before

  TAmbQuery bad;
  bad.SQL().SetText(QStringLiteral("SELECT * FROM no_such_table"));
  try {
    RunQuery(&bad, true);
    FAIL();
  } catch (const EQueryException& e) {
    // 42P01 is PostgreSQL's state for a table that does not exist. ErrorNumber stays 0 here, so
    // this error has to be recognised by its state.
    EXPECT_EQ(e.SqlState(), QStringLiteral("42P01"));
    EXPECT_EQ(e.SQL(), QStringList{QStringLiteral("SELECT * FROM no_such_table")});
    EXPECT_EQ(e.ErrorNumber(), 0);
  }
  // The connection works on after the failure.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT 2")), QStringLiteral("2"));
}

// Two kinds of failure take two paths: an exception raised with state UA001 is shown as a plain
// message, while an ordinary server error goes to the database error hook.
TEST_F(QueryTest, UserRaisedErrorsArePlainMessages) {
  // PostgreSQL does not search the temporary schema for functions, so both the definition and the
  // call must name pg_temp.
  Exec(QStringLiteral("CREATE FUNCTION pg_temp.fail() RETURNS int LANGUAGE plpgsql AS $$ BEGIN "
                      "RAISE EXCEPTION 'Документ уже проведён' USING ERRCODE = 'UA001'; END $$"));
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT pg_temp.fail()"));
  EXPECT_FALSE(TryRunQuery(&q, true));
  EXPECT_EQ(FMessages, QStringList{QStringLiteral("Документ уже проведён")});
  EXPECT_TRUE(FDbErrors.isEmpty());
  q.SQL().SetText(QStringLiteral("SELECT 1/0"));
  EXPECT_FALSE(TryRunQuery(&q, true));
  // The division by zero is the one entry: the raised exception before it went to FMessages alone.
  EXPECT_EQ(FDbErrors.size(), 1);
}

// A large result arrives in parts from a cursor, and its later rows must not depend on the table
// still being there.
TEST_F(QueryTest, CursorRowsSurviveDroppingTheirTableAndArriveInBatches) {
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_big AS SELECT g AS id, 'строка ' || g AS name FROM generate_series(1, 2500) g"));
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT id, name FROM tmp_big ORDER BY id"));
  RunQuery(&q, true);
  EXPECT_TRUE(q.CanFetchMore());
  EXPECT_LT(q.RowCount(), 2500);
  // The held cursor was materialised when the open committed: the table may go.
  Exec(QStringLiteral("DROP TABLE tmp_big"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT 7")), QStringLiteral("7"));
  // The full number is known although fewer rows were in memory just before, as the RowCount check
  // above shows.
  EXPECT_EQ(q.RecordCount(), 2500);
  q.Last();
  EXPECT_EQ(q.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("строка 2500"));
  EXPECT_FALSE(q.CanFetchMore());
  q.Close();
  // No cursor is left behind on the session.
  // (two statements: read whole, so this query holds no cursor itself)
  EXPECT_EQ(Scalar(QStringLiteral("SELECT 1; SELECT count(*) FROM pg_cursors WHERE name <> ''")), QStringLiteral("0"));
}

// The number of server cursors the session itself holds (read whole: no cursor of its own).
// Lets the test's login make base tables of its own (the database is made anew after the case).
void AllowOwnTables() {
  // The grant is made by the administrator, because the test's login cannot give itself this
  // right. The connection is a temporary object and closes at the end of the statement.
  amb::pg::PgConnection(amb::test::TestDatabase::Instance().ConnInfo()).Exec(QStringLiteral("GRANT CREATE ON SCHEMA public TO amb_t_admin"));
}

// Counts the named cursors open in the session. The leading SELECT 1 makes the text more than a
// single select, and Fields(0) belongs to the last statement's result, so the 1 is not what is
// returned.
int SessionCursors() {
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT 1; SELECT count(*) FROM pg_cursors WHERE name <> ''"));
  RunQuery(&q, true);
  return q.Fields(0)->AsInteger();
}

// Shows that a list over ordinary tables is read through another connection: the session can go on
// working while the server is stuck on the list's later rows.
TEST_F(QueryTest, ListsOverBaseTablesLeaveTheSessionFreeWhileTheRestMaterialises) {
  AllowOwnTables();
  Exec(QStringLiteral("CREATE TABLE t_list AS SELECT g AS id FROM generate_series(1, 200) g; "
                      "CREATE TABLE t_done (n INT); "
                      "CREATE TABLE t_wall (n INT); "
                      "CREATE FUNCTION t_gate() RETURNS INT LANGUAGE plpgsql AS $$ BEGIN RETURN (SELECT count(*) FROM t_wall); END $$"));
  // Rows past the first screen read a table locked elsewhere: the materialisation at COMMIT
  // cannot end before the lock is given back.
  amb::pg::PgConnection holder(amb::test::TestDatabase::Instance().ConnInfo());
  // t_gate counts the rows of t_wall, and ACCESS EXCLUSIVE blocks even reading, so the first call
  // of t_gate waits until this transaction ends.
  holder.Exec(QStringLiteral("BEGIN; LOCK TABLE t_wall IN ACCESS EXCLUSIVE MODE"));
  std::atomic<bool> released{false};
  // Ends the lock holder from a thread of its own, either when released is set or after about 3
  // seconds (300 waits of 10 ms). Without the time limit, a main thread stuck behind the lock
  // could not free itself.
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && !released; ++i) QThread::msleep(10);
    amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
    other.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(PQbackendPID(holder.Handle())));
  });
  TAmbQuery q;
  // Rows up to 100 give NULL without calling t_gate; row 101 is the first to call it. With a first
  // part of 100 rows, opening returns before the lock matters.
  q.SQL().SetText(QStringLiteral("SELECT id, CASE WHEN id > 100 THEN t_gate() END AS g FROM t_list ORDER BY id"));
  RunQuery(&q, true);
  EXPECT_EQ(q.RowCount(), 100);
  EXPECT_FALSE(FDb->Pending());
  // The session answers while the list's rest is still held up, and writes at once.
  Exec(QStringLiteral("INSERT INTO t_done VALUES (1)"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t_done")), QStringLiteral("1"));
  // The open list has no cursor in this session, which is why the INSERT above did not have to
  // wait for it.
  EXPECT_EQ(SessionCursors(), 0);
  const bool beforeRelease = !released;
  // Lets the watchdog leave its loop and end the holder's session, which gives the lock back. The
  // join comes before FetchAll, so the remaining rows are asked for only after the holder was told
  // to end.
  released = true;
  watchdog.join();
  EXPECT_TRUE(beforeRelease);
  q.FetchAll();
  EXPECT_EQ(q.RecordCount(), 200);
  q.Last();
  EXPECT_EQ(q.FieldByName(QStringLiteral("id"))->AsInteger(), 200);
  // t_wall is empty, so the released t_gate counts 0 for row 200. Without the call the value would
  // be NULL.
  EXPECT_EQ(q.FieldByName(QStringLiteral("g"))->AsInteger(), 0);
}

// The counterpart of the test above: lists whose result depends on the session's own state must
// not be sent to the other connection. Each block or check below takes one such dependency.
TEST_F(QueryTest, ListsThatNeedTheSessionRunInIt) {
  AllowOwnTables();
  // t_note writes a row, t_mine asks for its process number, and t_outer reaches that number only
  // through t_mine, so finding the dependency takes a look through two levels of functions.
  Exec(QStringLiteral("CREATE TABLE t_base AS SELECT g AS id FROM generate_series(1, 500) g; "
                      "CREATE TEMP TABLE tmp_list AS SELECT g AS id FROM generate_series(1, 500) g; "
                      "CREATE TABLE t_calls (n INT); "
                      "CREATE FUNCTION t_note() RETURNS INT LANGUAGE sql AS $$ INSERT INTO t_calls VALUES (1) RETURNING n $$; "
                      "CREATE FUNCTION t_mine() RETURNS INT LANGUAGE plpgsql AS $$ BEGIN RETURN pg_backend_pid(); END $$; "
                      "CREATE FUNCTION t_outer() RETURNS INT LANGUAGE sql AS $$ SELECT t_mine() $$"));
  {
    // A temporary table lives only in the session.
    TAmbQuery q;
    q.SQL().SetText(QStringLiteral("SELECT b.id FROM t_base b JOIN tmp_list t ON t.id = b.id ORDER BY b.id"));
    RunQuery(&q, true);
    // The first part does not exhaust the 500 rows, so the cursor is still open and counted. One
    // cursor here means the join runs in the session, where tmp_list exists.
    EXPECT_EQ(SessionCursors(), 1);
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 500);
  }
  {
    // A list over base tables only holds its cursor elsewhere.
    TAmbQuery q;
    q.SQL().SetText(QStringLiteral("SELECT id FROM t_base ORDER BY id"));
    RunQuery(&q, true);
    EXPECT_EQ(SessionCursors(), 0);
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 500);
  }
  {
    // Inside a transaction a list sees the rows written and not yet committed.
    Exec(QStringLiteral("BEGIN"));
    // Adds 150 uncommitted rows to the 500. Another connection would see 500; the expected 650
    // proves that the list ran inside this transaction.
    Exec(QStringLiteral("INSERT INTO t_base SELECT generate_series(501, 650)"));
    TAmbQuery q;
    q.SQL().SetText(QStringLiteral("SELECT id FROM t_base ORDER BY id"));
    RunQuery(&q, true);
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 650);
    q.Close();
    Exec(QStringLiteral("ROLLBACK"));
  }
  {
    // A list that writes runs once, where it may write.
    TAmbQuery q;
    q.SQL().SetText(QStringLiteral("SELECT t_note() AS n"));
    RunQuery(&q, true);
    EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
    // A list tried once and then repeated elsewhere would leave two rows in t_calls.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t_calls")), QStringLiteral("1"));
  }
  // The session's process and its sequences' values are its own.
  Exec(QStringLiteral("CREATE SEQUENCE t_seq; SELECT nextval('t_seq')"));
  // currval fails in a session that has not called nextval, so getting 1 shows that the query ran
  // where the sequence was used.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT currval('t_seq')")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT pg_backend_pid()")), QString::number(FDb->Spid));
  // So is a function's that asks for it, or calls one that does.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT t_outer() FROM t_base WHERE id = 1")), QString::number(FDb->Spid));
  // An error of a list keeps its state and text.
  TAmbQuery bad;
  // id - id is 0 for every row, so the list fails on its first row with 22012, the state for
  // division by zero.
  bad.SQL().SetText(QStringLiteral("SELECT 1 / (id - id) FROM t_base"));
  try {
    RunQuery(&bad, true);
    ADD_FAILURE() << "no error";
  } catch (const EQueryException& e) {
    EXPECT_EQ(e.SqlState(), QStringLiteral("22012"));
  }
  // A setting the session changed for itself holds for its lists too.
  Exec(QStringLiteral("SET DateStyle = 'German'"));
  // With the ISO style the same date would read 2024-03-15, so the German form shows that the
  // setting reached the list.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(DATE '2024-03-15' AS TEXT) FROM t_base WHERE id = 1")), QStringLiteral("15.03.2024"));
}

// Where a list may run depends on the temporary tables, functions and views that exist at that
// moment. This test changes them between lists and checks that the choice follows.
TEST_F(QueryTest, ListsKnowTheSessionsTemporaryTablesAndRoutinesBetweenChanges) {
  AllowOwnTables();
  Exec(QStringLiteral("CREATE TABLE t_base AS SELECT g AS id FROM generate_series(1, 300) g; "
                      "CREATE TABLE t_dates (ViewDate DATE); "
                      "CREATE FUNCTION t_make_tmp() RETURNS INT LANGUAGE plpgsql AS $$ BEGIN "
                      "CREATE TEMP TABLE tmp_made AS SELECT g AS id FROM generate_series(1, 250) g; RETURN 1; END $$; "
                      "CREATE FUNCTION t_who() RETURNS INT LANGUAGE sql AS $$ SELECT 0 $$"));
  // Opens a list and returns its full row count. The cursors are counted before FetchAll, while
  // the list is still half read; the results used for that are larger than its first part of 100
  // rows.
  const auto count = [this](const QString& sql, int* cursors = nullptr) {
    TAmbQuery q;
    q.SQL().SetText(sql);
    RunQuery(&q, true);
    if (cursors) *cursors = SessionCursors();
    q.FetchAll();
    return q.RecordCount();
  };
  int cursors = -1;
  EXPECT_EQ(count(QStringLiteral("SELECT id FROM t_base ORDER BY id"), &cursors), 300);
  EXPECT_EQ(cursors, 0);
  // A temporary table of the session's own that hides a base table, and the base table again once
  // it is dropped.
  Exec(QStringLiteral("CREATE TEMPORARY TABLE t_base AS SELECT 1 AS id"));
  // PostgreSQL searches the temporary schema first, so the plain name now means the one-row table.
  // Reading the base table would give 300.
  EXPECT_EQ(count(QStringLiteral("SELECT id FROM t_base ORDER BY id")), 1);
  // By the same search order this drops the temporary table and leaves the base table in place.
  Exec(QStringLiteral("DROP TABLE t_base"));
  EXPECT_EQ(count(QStringLiteral("SELECT id FROM t_base ORDER BY id"), &cursors), 300);
  EXPECT_EQ(cursors, 0);
  // A routine makes a temporary table where no statement of the session shows it: the list over
  // it fails on the lists connection and reads the session's rows after all, as does the next.
  Exec(QStringLiteral("SELECT t_make_tmp()"));
  EXPECT_EQ(count(QStringLiteral("SELECT id FROM tmp_made ORDER BY id"), &cursors), 250);
  EXPECT_EQ(cursors, 1);
  // A different text over the same table: knowledge gained from the first failed attempt has to
  // serve for the table, not just for that statement.
  EXPECT_EQ(count(QStringLiteral("SELECT id FROM tmp_made WHERE id <= 200 ORDER BY id"), &cursors), 200);
  EXPECT_EQ(cursors, 1);
  // The failed attempt on the lists connection is an internal step, so nothing of it may reach the
  // user.
  EXPECT_TRUE(FDbErrors.isEmpty());
  // A function replaced, and views made, to reach the session's process, directly or through a
  // function; a column's name with "view" in it changes no routine.
  Exec(QStringLiteral("UPDATE t_dates SET ViewDate = NULL"));
  // The query still gives 0, the value t_who was created with; this is the state before its
  // replacement.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT t_who() FROM t_base WHERE id = 1")), QStringLiteral("0"));
  // Written in lower case on purpose for the check: the change of a function must be noticed
  // whatever the case of its keywords.
  Exec(QStringLiteral("create or replace function t_who() returns int language sql as $$ select pg_backend_pid() $$"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT t_who() FROM t_base WHERE id = 1")), QString::number(FDb->Spid));
  Exec(QStringLiteral("CREATE VIEW t_pid AS SELECT pg_backend_pid() AS pid"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT pid FROM t_pid")), QString::number(FDb->Spid));
  // The longest chain here: a view over a base table calls a function, which in turn asks for the
  // process number.
  Exec(QStringLiteral("CREATE VIEW t_pid2 AS SELECT t_who() AS pid FROM t_base WHERE id = 1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT pid FROM t_pid2")), QString::number(FDb->Spid));
}

// Two ways a half-read list can lose its ground: its table goes, which must not matter, or its
// connection goes, which must be reported without touching the session.
TEST_F(QueryTest, ListsConnectionLostOrTablesDroppedUnderAHalfReadList) {
  AllowOwnTables();
  Exec(QStringLiteral("CREATE TABLE t_big AS SELECT g AS id, 'строка ' || g AS name FROM generate_series(1, 2500) g"));
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT id, name FROM t_big ORDER BY id"));
  RunQuery(&q, true);
  ASSERT_TRUE(q.CanFetchMore());
  // The held cursor keeps no lock: the table may be emptied and dropped, the rest still reads.
  Exec(QStringLiteral("TRUNCATE t_big"));
  Exec(QStringLiteral("DROP TABLE t_big"));
  q.FetchAll();
  EXPECT_EQ(q.RecordCount(), 2500);

  Exec(QStringLiteral("CREATE TABLE t_big2 AS SELECT g AS id FROM generate_series(1, 2500) g"));
  TAmbQuery half;
  half.SQL().SetText(QStringLiteral("SELECT id FROM t_big2 ORDER BY id"));
  RunQuery(&half, true);
  const int before = half.RowCount();
  ASSERT_NE(FDb->ListsHandle(), nullptr);
  const int listsPid = PQbackendPID(FDb->ListsHandle());
  // The process killed next must not be the session's own, or the test would exercise the
  // reconnect instead.
  ASSERT_NE(listsPid, FDb->Spid);
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Rows(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {QString::number(listsPid)});
  for (int i = 0; i < 100 && admin.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int"),
                                          {QString::number(listsPid)}) != QStringLiteral("0"); ++i)
    QThread::msleep(10);
  try {
    half.FetchAll();
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    // The loss is told as its own message, not as a server error, since rows already given to the
    // caller cannot be continued on a new connection.
    EXPECT_EQ(e.Message(), QStringLiteral("Соединение с базой было потеряно: остальные строки запроса недоступны"));
  }
  // The rows read before the loss stay usable; Incomplete tells the caller that they are not the
  // whole result.
  EXPECT_EQ(half.RowCount(), before);
  EXPECT_TRUE(half.Incomplete());
  // The session itself was never lost, and the next list reads through a new lists connection.
  EXPECT_TRUE(FAsked.isEmpty());
  TAmbQuery again;
  again.SQL().SetText(QStringLiteral("SELECT id FROM t_big2 ORDER BY id"));
  RunQuery(&again, true);
  again.FetchAll();
  EXPECT_EQ(again.RecordCount(), 2500);
  // A different process number proves that a fresh lists connection was opened and the dead one
  // was not used again.
  EXPECT_NE(PQbackendPID(FDb->ListsHandle()), listsPid);
}

TEST_F(QueryTest, TextsThatAreNoSingleSelectAreReadWhole) {
  TAmbQuery q;
  // A text of several statements cannot be put behind one cursor. Its last result is read in full
  // at once: 300 rows, more than the first part of 100 that a list would get.
  q.SQL().SetText(QStringLiteral("CREATE TEMP TABLE tmp_w (a INT); INSERT INTO tmp_w SELECT generate_series(1, 300); SELECT a FROM tmp_w"));
  RunQuery(&q, true);
  EXPECT_FALSE(q.CanFetchMore());
  EXPECT_EQ(q.RowCount(), 300);
}

// Follows a loss from the failed statement through the question to a rebuilt session. What the
// session held on the server is gone and has to be made again.
TEST_F(QueryTest, LostConnectionOffersReconnectAndRebuildsTheSession) {
  int rebuilt = 0;
  // Called after the reconnect to restore what the program keeps in its session. It runs a query
  // of its own, so the new session must already work at that point.
  FDb->AddSessionRebuilt([&rebuilt](TAmbVirtualDatabase&) {
    ++rebuilt;
    TAmbQuery q;
    q.SQL().SetText(QStringLiteral("CREATE TEMP TABLE tmp_keep (a INT)"));
    q.ExecSQL();
  });
  // Makes the first tmp_keep by hand; it vanishes with the killed session. The insert can succeed
  // later only because the callback made the table anew.
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_keep (a INT)"));
  TAmbQuery open;
  open.SQL().SetText(QStringLiteral("SELECT g FROM generate_series(1, 1000) g"));
  RunQuery(&open, true);
  const int before = open.RowCount();
  const int oldPid = FDb->Spid;
  KillOwnBackend();

  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("INSERT INTO tmp_keep VALUES (1)"));
  // The reconnect succeeds, yet the statement still throws. The caller has to decide whether to
  // run it again, as the repeated RunQuery below does.
  EXPECT_THROW(RunQuery(&q, false), EQueryException);  // the failed statement is not repeated
  EXPECT_EQ(FAsked, QStringList{QStringLiteral("Соединимся снова?|Ошибка подключения")});
  EXPECT_EQ(rebuilt, 1);
  EXPECT_FALSE(FDb->ConnectionLost);
  EXPECT_NE(FDb->Spid, oldPid);
  RunQuery(&q, false);
  // The settings and the session's row in AmbProcInfo must be set up again too, under the new
  // process number.
  EXPECT_EQ(Scalar(QStringLiteral("SHOW DateStyle")), QStringLiteral("ISO, MDY"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbProcInfo WHERE SpId = pg_backend_pid()")), QStringLiteral("1"));
  // The data set whose cursor died keeps its rows and says so when asked for more.
  EXPECT_EQ(open.RowCount(), before);
  EXPECT_TRUE(open.Incomplete());
  // Asking for more rows throws instead of ending quietly, so a partial result cannot be taken for
  // a complete one; the rows already read are kept.
  EXPECT_THROW(open.FetchAll(), EAmbError);
  EXPECT_EQ(open.RowCount(), before);
}

// With the answer no, the single question is all the user sees: the failure is not shown again by
// either message hook, and ConnectionLost stays set for later code to check.
TEST_F(QueryTest, DecliningTheReconnectMarksTheConnectionLostWithoutASecondQuestion) {
  FAnswer = false;
  KillOwnBackend();
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT 1"));
  EXPECT_FALSE(TryRunQuery(&q, false));
  EXPECT_EQ(FAsked.size(), 1);
  EXPECT_TRUE(FDb->ConnectionLost);
  EXPECT_TRUE(q.IsConnectionLost());
  EXPECT_TRUE(FMessages.isEmpty());
  EXPECT_TRUE(FDbErrors.isEmpty());
}

// Statements are gathered in the query's text and executed when the next one would make the batch
// too long. The last batch stays unexecuted in the query, so a caller has to run it.
TEST_F(QueryTest, AppendSqlBatchKeepsBatchesUnderTheLimit) {
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_b (s TEXT)"));
  TAmbQuery q;
  // One statement is 19960 characters of data and 30 of SQL, 19990 together. One fits the limit
  // and two, 39980, do not.
  const QString stmt = QStringLiteral("INSERT INTO tmp_b VALUES ('%1');").arg(QString(19960, QLatin1Char('x')));
  AppendSqlBatch(&q, stmt);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_b")), QStringLiteral("0"));
  AppendSqlBatch(&q, stmt);  // the first is executed alone now
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_b")), QStringLiteral("1"));
  // The first statement has been executed and removed, and the second now waits alone in the text.
  EXPECT_EQ(q.SQL().Text(), stmt);
  TAmbQuery big;
  AppendSqlBatch(&big, QStringLiteral("INSERT INTO tmp_b VALUES ('%1');").arg(QString(40000, QLatin1Char('y'))));
  // A statement of 40030 characters is over the limit by itself, so it is executed at once and
  // nothing is left waiting.
  EXPECT_TRUE(big.SQL().IsEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_b")), QStringLiteral("2"));
}

// Covers the name forms the helpers accept: a plain name in any case, a "dbo." prefix, and "#Tmp",
// which stands for the temporary table tmp_Tmp.
TEST_F(QueryTest, TableUtilities) {
  EXPECT_FALSE(TableExists(QString()));
  EXPECT_TRUE(TableExists(QStringLiteral("UsrList")));
  EXPECT_TRUE(TableExists(QStringLiteral("dbo.usrlist")));
  EXPECT_FALSE(TableExists(QStringLiteral("#Tmp")));
  EXPECT_EQ(CreateTempTable(QStringLiteral("Tmp"), {QStringLiteral("Code INT NULL,"), QStringLiteral("Txt VARCHAR(10) NULL")}),
            QStringLiteral("tmp_Tmp"));
  EXPECT_TRUE(TableExists(QStringLiteral("#Tmp")));
  EXPECT_TRUE(ColumnExists(QString(), QStringLiteral("#Tmp"), QStringLiteral("TXT")));
  EXPECT_FALSE(ColumnExists(QString(), QStringLiteral("#Tmp"), QStringLiteral("Other")));
  EXPECT_TRUE(ColumnExists(QString(), QStringLiteral("UsrList"), QStringLiteral("shrname")));
  std::vector<bool> found(2);
  TablesExists({QStringLiteral("UsrList"), QStringLiteral("Nothing")}, found);
  EXPECT_EQ(found, (std::vector<bool>{true, false}));
  // The quote in the name must be treated as part of the name. The next check shows that the
  // statement hidden in it did not run.
  EXPECT_FALSE(TableExists(QStringLiteral("a'; DROP TABLE UsrList; --")));
  EXPECT_TRUE(TableExists(QStringLiteral("UsrList")));

  TAmbQuery q;
  // An empty table starts the numbering at 1.
  EXPECT_EQ(SelectNextNumber(&q, QStringLiteral("tmp_Tmp"), QStringLiteral("Code"), QString(), QString(), false, false), 1);
  Exec(QStringLiteral("INSERT INTO tmp_Tmp VALUES (1, '7'), (2, '12'), (3, 'x'), (4, '2147483647')"));
  EXPECT_EQ(SelectNextNumber(&q, QStringLiteral("tmp_Tmp"), QStringLiteral("Code"), QString(), QString(), false, false), 5);
  // Of the texts 7, 12, x and 2147483647 the result is 12 + 1 = 13. The x is no number, and
  // 2147483647 is the largest 32-bit integer, which has no next value, so both are passed over.
  EXPECT_EQ(SelectNextNumber(&q, QStringLiteral("tmp_Tmp"), QStringLiteral("Txt"), QString(), QString(), true, true), 13);
  // The condition Code<3 leaves 1 and 2, so the next number is 3 although the table goes up to 4.
  EXPECT_EQ(SelectNextNumber(&q, QStringLiteral("tmp_Tmp"), QStringLiteral("Code"), QStringLiteral("Code"), QStringLiteral("Code<3"), false, false), 3);
  EXPECT_THROW(SelectNextNumber(&q, QStringLiteral("tmp_none"), QStringLiteral("Code"), QString(), QString(), false, false), EQueryException);

  // With true, a table that does not exist, here #Other, does not spoil the result. With false,
  // below, the missing table makes the call return false and one error is reported.
  EXPECT_TRUE(DropTables(QStringLiteral("#Tmp,#Other"), true));
  EXPECT_FALSE(TableExists(QStringLiteral("#Tmp")));
  EXPECT_FALSE(DropTables(QStringLiteral("#Tmp"), false));
  EXPECT_EQ(FDbErrors.size(), 1);
}

}  // namespace

namespace {

// The item the collection test loads, with a number as its key and one text.
class TKeyItem : public TDataItem {
public:
  QString Text;
  // Fields come in the order of the collection's FieldNames: with "k;t" the key is fields[0] and
  // the text fields[1]. Changing one without the other would mix them up.
  void LoadFromFields(const std::vector<TField*>& fields) override {
    SetKeyNumber(fields[0]->AsInt64());
    Text = fields[1]->AsString();
  }
};

// Loads rows into items made by a factory and looks them up by number; it also checks how values
// are written as SQL literals.
TEST_F(QueryTest, DataCollectionLoadsItemsAndFindsThemByKey) {
  TDataCollection c([] { return std::make_unique<TKeyItem>(); });
  c.FieldNames = QStringLiteral("k;t");
  // Padding to ten digits makes the text order equal to the number order. Unpadded, 10 would come
  // before 2 and the keys would not ascend.
  c.Query().SQL().SetText(QStringLiteral("SELECT g AS k, 'т' || g AS t FROM generate_series(1, 30) g ORDER BY lpad(g::text, 10, '0')"));
  EXPECT_TRUE(c.Load());
  ASSERT_EQ(c.Count(), 30);
  int index = -1;
  ASSERT_TRUE(c.FindByKey(7, index));
  EXPECT_EQ(static_cast<TKeyItem*>(c.Items(index))->Text, QStringLiteral("т7"));
  EXPECT_FALSE(c.FindByKey(31, index));
  // Load closes its query, so items have to copy what they need while LoadFromFields runs; the
  // field pointers are of no use later.
  EXPECT_FALSE(c.Query().Active());
  QString lit;
  VarSqlLiteralByKind(Variant(true), 6, lit);
  EXPECT_EQ(lit, QStringLiteral("1"));
  // The quote inside the text is doubled, so O'Neil becomes 'O''Neil' and stays one literal.
  VarSqlLiteralByKind(Variant(QStringLiteral("O'Neil")), 4, lit);
  EXPECT_EQ(lit, QStringLiteral("'O''Neil'"));
}

// An item found by name; it fills the Name it inherits and sets no key.
class TNameItem : public TDataItem {
public:
  void LoadFromFields(const std::vector<TField*>& fields) override { Name = fields[0]->AsString(); }
};

// The server orders names by ICU ru-RU; the lookup must search in that order, ignoring case,
// and keep it when the rows come in another order.
TEST_F(QueryTest, SortedCollectionFindsNamesInTheServersOrder) {
  // Seventeen names mixing Cyrillic and Latin, both cases, a digit and words that differ in е and
  // ё, where comparing character codes gives another order than the Russian collation.
  const QString names = QStringLiteral(
      "('ель'),('ёж'),('жук'),('Ёлка'),('ЕЛЬНИК'),('яма'),('Abc'),('abd'),('Zeta'),('zz'),('Ж'),"
      "('ёё'),('е'),('Ё'),('б'),('B'),('1')");
  // The same names in three orders: the database's own, plain code order through COLLATE "C", and
  // descending. Lookup must work after each.
  struct Row {
    const char* Order;
  } rows[] = {{"ORDER BY n"}, {"ORDER BY n COLLATE \"C\""}, {"ORDER BY n DESC"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Order);
    TDataCollection c([] { return std::make_unique<TNameItem>(); });
    c.FieldNames = QStringLiteral("n");
    c.Query().SQL().SetText(QStringLiteral("SELECT n FROM (VALUES ") + names + QStringLiteral(") v(n) ") +
                            QString::fromUtf8(r.Order));
    ASSERT_TRUE(c.Load());
    ASSERT_EQ(c.Count(), 17);
    for (int i = 0; i < c.Count(); ++i) {
      const QString name = c.Items(i)->Name;
      for (const QString& asked : {name, name.toUpper(), name.toLower()}) {
        // Clears the position remembered from the previous lookup, so each search has to succeed
        // without its help.
        c.LastIndex = -1;
        int index = -1;
        EXPECT_TRUE(c.FindByName(asked, index)) << asked.toStdString();
        if (index >= 0) {
          // Compared by name and not by position, since the asked form may differ in case from the
          // loaded one.
          EXPECT_EQ(c.Items(index)->Name.compare(asked, Qt::CaseInsensitive), 0) << asked.toStdString();
        }
      }
    }
    int index = -1;
    // A word that is not in the list but would stand among the names beginning with е and ё, so
    // the search has to end without taking a neighbour for it.
    EXPECT_FALSE(c.FindByName(QStringLiteral("ежевика"), index));
    EXPECT_EQ(index, -1);
  }
}

// A notice from the server is information, not a failure: the statement succeeds and the text goes
// to the monitor hook.
TEST_F(QueryTest, NoticesGoToTheMonitorNeverIntoErrors) {
  QStringList notices;
  // The hook refers to a local list, and TearDown does not clear this hook, so it is emptied right
  // after the statement.
  AmbHooks::MonitorNotice = [&notices](TAmbVirtualDatabase*, const QString& text) { notices << text; };
  Exec(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'проверка'; END $$"));
  AmbHooks::MonitorNotice = nullptr;
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices.front().contains(QStringLiteral("проверка")));
}

}  // namespace

namespace {

// Checks the scanner that replaces literals in a text and hands back what it removed.
TEST(SqlScanMask, LiteralsAreMaskedAndCollected) {
  // Masked is the text with its literals replaced; Values are their contents in order of
  // appearance.
  struct Case {
    const char* Sql;
    const char* Masked;
    QStringList Values;
  } cases[] = {
      {"SELECT 'a''b', 1", "SELECT '***', 1", {QStringLiteral("a'b")}},
      {"ALTER ROLE x PASSWORD E'p\\\\w'", "ALTER ROLE x PASSWORD E'***'", {QStringLiteral("p\\\\w")}},
      {"SELECT $$body$$, $t$in$t$, $1", "SELECT '***', '***', $1", {QStringLiteral("body"), QStringLiteral("in")}},
      {"SELECT \"Col\" -- 'note'\n/* 'c' */", "SELECT \"Col\" -- 'note'\n/* 'c' */", {}},
      {"SELECT 'open", "SELECT '***'", {QStringLiteral("open")}},
  };
  // For 'a''b' the collected value is a'b, with the doubled quote undone, while backslashes in an
  // E'' literal stay as written. Dollar-quoted bodies become '***' too, but the parameter $1 does
  // not. Quoted names and comments are left alone, and an unclosed literal is masked to the end of
  // the text.
  for (const Case& c : cases) {
    QStringList values;
    EXPECT_EQ(SqlScan::MaskLiterals(QString::fromLatin1(c.Sql), &values), QString::fromLatin1(c.Masked)) << c.Sql;
    EXPECT_EQ(values, c.Values) << c.Sql;
  }
}

// Adds the slow-statement log and the trace file to the base fixture. Both are switched through
// process-wide options, so TearDown switches them off.
class SlowLogTest : public QueryTest {
protected:
  // The database is opened first by the base class, then the settings store in this test's own
  // folder, and last the options that make queries write to the log and the trace.
  void SetUp() override {
    QueryTest::SetUp();
    ASSERT_TRUE(OpenSettingsStore(FDir.path()));
    SettingsStore()->WriteInteger(QStringLiteral("boot"), QStringLiteral("TimeMonitor"), 1);
    AmbQueryOptions::SlowQueryLog = true;
    AmbQueryOptions::SqlTraceFile = FDir.filePath(QStringLiteral("trace.sql"));
  }
  // Undone in the opposite order: logging stops before the settings store is freed, and the
  // database closes last.
  void TearDown() override {
    AmbQueryOptions::SlowQueryLog = false;
    AmbQueryOptions::SqlTraceFile.clear();
    FreeSettingsStore();
    QueryTest::TearDown();
  }
  QTemporaryDir FDir;
};

// A statement its caller marks sensitive leaves no secret in the trace file, the slow-statement
// log or the exception the error window shows.
TEST_F(SlowLogTest, SensitiveStatementsAreMaskedInLogsAndErrors) {
  const QString secret = QStringLiteral("Secr3t-Пароль");
  auto run = [](const QString& sql, bool sensitive) {
    TAmbQuery q;
    q.Sensitive = sensitive;
    q.SQL().SetText(sql);
    RunQuery(&q, true);
  };
  // An ordinary slow statement as a control. Its text must appear in both logs, which shows that
  // they work and that a missing secret is due to masking. The 0.6 second sleep makes it slow
  // enough to be logged.
  run(QStringLiteral("SELECT pg_sleep(0.6), 'plain text' AS t"), false);
  run(QStringLiteral("SELECT pg_sleep(0.6), '%1' AS pw").arg(secret), true);
  TAmbQuery bad;
  bad.Sensitive = true;
  bad.SetParamCheck(true);
  bad.SQL().SetText(QStringLiteral("SELECT :pw::int AS v"));
  // Here the secret is a parameter and not part of the text. The failed cast to int makes the
  // server quote the value in its error message, so the message needs masking as well.
  bad.ParamByName(QStringLiteral("pw")).Value = secret;
  try {
    RunQuery(&bad, true);
    FAIL() << "the statement should fail";
  } catch (const EQueryException& e) {
    EXPECT_FALSE(e.Message().contains(secret)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("***"))) << e.Message().toStdString();
  }
  const QString logged = Scalar(QStringLiteral("SELECT string_agg(SQL, '|' ORDER BY BegDate) FROM AmbLogSql"));
  EXPECT_TRUE(logged.contains(QStringLiteral("'plain text'"))) << logged.toStdString();
  // Masking keeps the rest of the statement readable, so the log still tells which statement was
  // slow.
  EXPECT_TRUE(logged.contains(QStringLiteral("pg_sleep(0.6), '***' AS pw"))) << logged.toStdString();
  EXPECT_FALSE(logged.contains(secret));
  QFile trace(AmbQueryOptions::SqlTraceFile);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QString traced = QString::fromUtf8(trace.readAll());
  EXPECT_TRUE(traced.contains(QStringLiteral("'plain text'")));
  EXPECT_FALSE(traced.contains(secret));
  EXPECT_TRUE(traced.contains(QStringLiteral("'***' AS pw")));
}

// The threshold is decided once per database and run: 0 while AmbLogSql was missing.
TEST_F(SlowLogTest, NoLogWhereTheTableWasMissing) {
  // Held for the whole test: the queries find this connection by the name NoLogDb.
  auto other = amb::test::ConnectOnTest(QStringLiteral("NoLogDb"));
  auto runOther = [] {
    TAmbQuery q;
    q.SetDatabaseName(QStringLiteral("NoLogDb"));
    q.SQL().SetText(QStringLiteral("SELECT pg_sleep(0.6), 'on the other'"));
    RunQuery(&q, true);
  };
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // Hides the table during the first slow statement on this connection, which is when the decision
  // about logging is made.
  admin.Exec(QStringLiteral("ALTER TABLE AmbLogSql RENAME TO AmbLogSql_away"));
  runOther();
  admin.Exec(QStringLiteral("ALTER TABLE AmbLogSql_away RENAME TO AmbLogSql"));
  // The table is back, but the decision for this database stands, so this slow statement is not
  // logged either and the count remains 0.
  runOther();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbLogSql WHERE SQL LIKE '%on the other%'")), QStringLiteral("0"));
}

}  // namespace

// An identity column of integers is the counter field, also when the rows come through a
// cursor (whose pipeline is still open while the fields are made).
TEST_F(QueryTest, IdentityColumnsAreCounterFields) {
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_ident (id INT GENERATED BY DEFAULT AS IDENTITY, n INT, b BIGINT GENERATED ALWAYS AS IDENTITY)"));
  Exec(QStringLiteral("INSERT INTO tmp_ident(n) VALUES (1), (2)"));
  // Two texts for two ways of reading: the single select goes through a cursor, and the one with a
  // second statement is read whole. The field types must agree.
  for (const char* sql : {"SELECT id, n, b FROM tmp_ident ORDER BY id", "SELECT id, n, b FROM tmp_ident; SELECT 1"}) {
    SCOPED_TRACE(sql);
    TAmbQuery q;
    // Set for the text with two statements, so that its first result is opened; otherwise the last
    // one, SELECT 1, would be, and it has no such columns.
    q.AllResults = QByteArray(sql).contains(';');
    q.SQL().SetText(QString::fromLatin1(sql));
    RunQuery(&q, true);
    EXPECT_EQ(q.FieldByName(QStringLiteral("id"))->DataType(), ftAutoInc);
    EXPECT_EQ(q.FieldByName(QStringLiteral("n"))->DataType(), ftInteger);
    EXPECT_EQ(q.FieldByName(QStringLiteral("b"))->DataType(), ftLargeint) << "only integers are counters";
    EXPECT_EQ(q.RecordCount(), 2);
  }
}

// A text of several statements keeps every result: the first with rows opens, the next ones
// follow until a statement without rows; an error of a later statement comes when reached.
TEST_F(QueryTest, AllResultsOfAText) {
  TAmbQuery q;
  q.AllResults = true;
  q.SQL().SetText(QStringLiteral("CREATE TEMP TABLE tmp_all (a INT); SELECT 1 AS one; SELECT 2 AS two, 3 AS three; "
                                 "UPDATE tmp_all SET a = 1; SELECT 4 AS four"));
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->FieldName(), QStringLiteral("one"));
  ASSERT_TRUE(q.NextResultSet());
  EXPECT_EQ(q.FieldCount(), 2);
  EXPECT_EQ(q.Fields(1)->AsInteger(), 3);
  EXPECT_FALSE(q.NextResultSet()) << "the UPDATE ends the results";
  // A failed move leaves the current result in place: the fields are still those of the second
  // select. Asking again does not skip over the UPDATE to reach "four".
  EXPECT_EQ(q.Fields(0)->FieldName(), QStringLiteral("two"));
  EXPECT_FALSE(q.NextResultSet());
  q.Close();

  q.SQL().SetText(QStringLiteral("SELECT 1 AS one; SELECT 1/0"));
  RunQuery(&q, true);
  // The error of the second statement does not prevent the first result from opening; it is thrown
  // when the caller moves on to it.
  EXPECT_THROW(q.NextResultSet(), EQueryException);
  q.Close();
  q.SQL().SetText(QStringLiteral("DROP TABLE tmp_all"));
  try {
    q.Open();
    FAIL() << "a text without rows does not open";
  } catch (const EQueryException& e) {
    EXPECT_EQ(e.Message(), NoResultSetText());
  }
  // The DROP was carried out although Open threw: the exception tells that there was nothing to
  // show, not that the text failed.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (to_regclass('tmp_all') IS NULL)::int")), QStringLiteral("1"));
}

// A caller that catches a failed statement inside its transaction goes on in that transaction:
// what it wrote before and after stands or falls with its COMMIT or ROLLBACK, and only the
// failed statement's own effect is gone.
TEST_F(QueryTest, AFailedStatementLeavesTheTransactionOpenAndWhole) {
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_tx (a INT PRIMARY KEY)"));
  // Runs one statement with an optional value for :a. An empty Variant means no parameter, and
  // parameter checking is then switched off.
  auto run = [](const QString& sql, bool open = false, const Variant& param = Variant()) {
    TAmbQuery q;
    q.SetParamCheck(!param.IsEmptyOrNull());
    q.SQL().SetText(sql);
    if (!param.IsEmptyOrNull()) q.ParamByName(QStringLiteral("a")).Value = param;
    RunQuery(&q, open);
  };
  // Five ways to fail. Three of them rely on row 1 being there: two break the primary key by
  // inserting it again, and the list needs a row to divide by 0. In the text of two statements the
  // 50 has to vanish with the failing insert.
  const std::vector<std::pair<const char*, std::function<void()>>> failures{
      {"a quiet drop of a missing table", [] { TAmbQuery q; DropTableQuiet(&q, QStringLiteral("tmp_never_made")); }},
      {"a statement with parameters", [&] { run(QStringLiteral("INSERT INTO tmp_tx VALUES (:a)"), false, 1); }},
      {"a text whose second statement fails", [&] { run(QStringLiteral("INSERT INTO tmp_tx VALUES (50); INSERT INTO tmp_tx VALUES (1) -- twice")); }},
      {"a list", [&] { run(QStringLiteral("SELECT a / 0 FROM tmp_tx"), true); }},
      {"fields asked before opening", [] {
         TAmbQuery q;
         q.SQL().SetText(QStringLiteral("SELECT missing_column FROM tmp_tx"));
         q.FieldDefs().Update();
       }},
  };
  // Each failure is tried with both endings, which makes ten rounds. COMMIT comes second, so the
  // last round leaves rows 1 and 2 for the checks after the loop.
  for (const auto& [what, fail] : failures)
    for (const bool commit : {false, true}) {
      SCOPED_TRACE(std::string(what) + (commit ? ", then COMMIT" : ", then ROLLBACK"));
      Exec(QStringLiteral("DELETE FROM tmp_tx"));
      Exec(QStringLiteral("BEGIN"));
      Exec(QStringLiteral("INSERT INTO tmp_tx VALUES (1)"));
      try {
        // Whether the call throws is not what is tested, as the quiet drop may end without an
        // exception; the state of the transaction afterwards is.
        fail();
      } catch (const EQueryException&) {
      }
      EXPECT_TRUE(QueryInTransaction(std::make_unique<TAmbQuery>().get()));
      run(QStringLiteral("INSERT INTO tmp_tx VALUES (:a)"), false, 2);
      // Rows 1 and 2: the one written before the failure and the one after it. A left-over 50
      // would make it 3.
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_tx")), QStringLiteral("2")) << "a list in the transaction sees both";
      Exec(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
      EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(a::text, ',' ORDER BY a), '') FROM tmp_tx")),
                commit ? QStringLiteral("1,2") : QString());
    }

  // Counts and texts that end the transaction themselves come through as they did.
  Exec(QStringLiteral("BEGIN"));
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("UPDATE tmp_tx SET a = a + 10"));
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 2);
  // The text ends the transaction by itself. The updated rows 1 and 2 are now 11 and 12, and with
  // the new 3 the table holds 3, 11 and 12.
  Exec(QStringLiteral("INSERT INTO tmp_tx VALUES (3); COMMIT"));
  EXPECT_FALSE(QueryInTransaction(&q));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(a::text, ',' ORDER BY a) FROM tmp_tx")), QStringLiteral("3,11,12"));
  // Outside a transaction a text is still all or nothing.
  EXPECT_THROW(Exec(QStringLiteral("INSERT INTO tmp_tx VALUES (4); INSERT INTO tmp_tx VALUES (3)")), EQueryException);
  // The second insert repeats the key 3, so the 4 before it is taken back as well and the count
  // stays 3.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_tx")), QStringLiteral("3"));
}

// Work run in a transaction: alone it commits or takes back all of itself; inside a caller's it
// joins it (never committing it), or under a savepoint takes back only its own part.
TEST_F(QueryTest, WorkInATransactionCommitsAloneJoinsACallersAndTakesBackItsOwn) {
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_work (a INT PRIMARY KEY)"));
  const auto rows = [&] { return Scalar(QStringLiteral("SELECT COALESCE(string_agg(a::text, ',' ORDER BY a), '') FROM tmp_work")); };
  TAmbQuery q;
  const auto insert = [&](int a) { RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_work VALUES (%1)").arg(a)}); };
  // How the work ends: Done returns 7, Refused returns 0, which asks for the work to be taken
  // back, and Failed throws.
  enum class End { Done, Refused, Failed };
  struct Case {
    const char* what;
    bool outer;
    TTxJoin join;
    End end;
    const char* inside;  // what the caller's transaction holds after the work
    const char* after;   // what stands once the caller (if any) commits
  };
  const Case cases[] = {
      {"alone, done", false, TTxJoin::Plain, End::Done, "", "1,2"},
      {"alone, refused", false, TTxJoin::Plain, End::Refused, "", ""},
      {"alone, failed", false, TTxJoin::Plain, End::Failed, "", ""},
      {"alone with a savepoint asked, failed", false, TTxJoin::Savepoint, End::Failed, "", ""},
      {"joined, done", true, TTxJoin::Plain, End::Done, "0,1,2", "0,1,2"},
      {"joined, failed: the caller decides", true, TTxJoin::Plain, End::Failed, "0,1,2", "0,1,2"},
      {"under a savepoint, done", true, TTxJoin::Savepoint, End::Done, "0,1,2", "0,1,2"},
      {"under a savepoint, refused", true, TTxJoin::Savepoint, End::Refused, "0", "0"},
      {"under a savepoint, failed", true, TTxJoin::Savepoint, End::Failed, "0", "0"},
  };
  // The caller's own row is 0 and the work's rows are 1 and 2, so the listed keys tell at once
  // whose part survived.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM tmp_work"));
    if (c.outer) {
      Exec(QStringLiteral("BEGIN"));
      insert(0);
    }
    bool threw = false;
    int result = -1;
    try {
      result = RunInTransaction(&q, [&] {
        insert(1);
        insert(2);
        EXPECT_TRUE(QueryInTransaction(&q));
        // Repeats the key 1, so the statement throws out of the work after both rows were written.
        if (c.end == End::Failed) insert(1);
        return c.end == End::Done ? 7 : 0;
      }, c.join);
    } catch (const EQueryException&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.end == End::Failed);
    // The work's own result comes back unchanged. After an exception nothing is assigned, so the
    // initial -1 remains.
    EXPECT_EQ(result, c.end == End::Done ? 7 : c.end == End::Refused ? 0 : -1);
    EXPECT_EQ(QueryInTransaction(&q), c.outer) << "the caller's transaction stays open, no other is left";
    if (c.outer) {
      // Joined without a savepoint, a failure undoes just the repeated insert, leaving 0,1,2 for
      // the caller to judge. With a savepoint the work's 1 and 2 go and the caller's 0 stays.
      EXPECT_EQ(rows(), QLatin1String(c.inside));
      Exec(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(rows(), QLatin1String(c.after));
  }
  // Work without a result runs the same way; its failure comes back as it came.
  Exec(QStringLiteral("DELETE FROM tmp_work"));
  // An exception that does not come from the server also takes the work back: 5 is missing from
  // the final rows, and the type EAmbError is kept.
  EXPECT_THROW(RunInTransaction(&q, [&] { insert(5); throw EAmbError(QStringLiteral("нет")); }), EAmbError);
  RunInTransaction(&q, [&] { insert(6); });
  EXPECT_EQ(rows(), QStringLiteral("6"));
}

// Tells texts that begin, end or mark a transaction from those that merely contain such words.
TEST(SqlScanTransaction, StatementsThatSteerTheTransactionAreFound) {
  const std::pair<const char*, bool> cases[] = {
      {"COMMIT", true},
      {"insert into t values (1);\n  rollback", true},
      {"SAVEPOINT a; DELETE FROM t", true},
      {"release savepoint a", true},
      {"  BEGIN", true},
      {"SELECT CASE WHEN a THEN 1 END FROM t", false},
      {"DO $$ BEGIN PERFORM 1; END $$", false},
      {"SELECT 'commit; rollback' -- ; begin", false},
      {"UPDATE t SET commit_date = NULL", false},
  };
  // Only a word that opens a statement counts. The END of a CASE, the BEGIN inside a $$ body,
  // words in literals or comments, and a column named commit_date do not, while a rollback after
  // the first semicolon does.
  for (const auto& [sql, steers] : cases) EXPECT_EQ(SqlScan::SteersTransaction(QString::fromLatin1(sql)), steers) << sql;
}
