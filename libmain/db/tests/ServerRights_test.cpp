// A clerk who reaches the server with a client of his own: logged in as a plain role with the
// right "Просмотр" on payment orders and the centre "Нагорный" (7) only, on the demo rows (the
// other documents are of the centre "Город" (20), as are the bills of the individuals 4501, 4502).
#include "ClerkAnswer.h"
#include "PgConnection.h"
#include "SqlUtils.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kClerk = 50;
// The login role of the clerk's sessions. SetUp stores the same text as UsrName of user 50, and
// the tests expect the server to tie the two together: an event logged through this login comes
// back as amb_t_user1/50. The name is also spelled out in the SQL of SetUp and in expected
// answers, so a change here has to be made there too. It goes into the connection string unquoted,
// so it may hold no space.
const QString kClerkRole = QStringLiteral("amb_t_user1");

// A write of a program's window and the clerk's rights that allow it: (defcode, value) rows.
struct TAllowCase {
  // Printed by both checks of the case. The first adds ", viewing only", so a failure tells which
  // of the two runs went wrong.
  const char* What;
  // Text pasted after VALUES, so it has to be whole parenthesised rows, with commas between them
  // if there are several. The user code is added by the query: (9302, 'Просмотр;Добавление') is
  // stored as (50, 9302, 'Просмотр;Добавление').
  const char* Allow;
  // Run in this order in one transaction: a later statement sees what an earlier one wrote, and
  // the answer compared is that of the last one. The bill for payment case inserts bill 990001,
  // then a block under it, and expects the block's keybill back.
  QStringList Sql;
  // The answer expected once the rights are given. The word refused here means that the given
  // right is still not enough, so such a case is refused twice. The text is read through
  // QLatin1String and has to stay ASCII: Cyrillic bytes in UTF-8 would turn into other characters
  // and match nothing.
  const char* Answer;
};

// Gives each test its own demo database, filled with rows on both sides of the clerk's limits, and
// three open sessions on it. Admin changes rights and rows behind the clerk's back, Clerk runs the
// statements under test, and Other is a second user who holds locks and has the lowest rights. The
// clerk's session stays open while Admin changes his rights, so a test also shows that the server
// notices the change without a new login. Tests that need another role or a second session of the
// clerk open it themselves from FCatalog.
class ServerRights : public ::testing::Test {
protected:
  void SetUp() override {
    // The rows below use fixed keys such as 9001 and 99901, and some tests save their writes, so
    // each test has to start from a database that has not yet seen them. The demo rows come first
    // because the SQL below updates one of them (payment 2) and copies rights out of DefRights.
    FCatalog = amb::test::TestDatabase::CreateDemo();
    // Holds no user of its own; Admin connects with it as it is, and the clerk's and the other
    // user's sessions append theirs. The leading space in each appended piece keeps the settings
    // apart.
    const QString base = amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog;
    // The session that prepares and changes data for the tests. It has to exist first: the users'
    // rows and rights are stored through it before the two plain logins are opened.
    Admin = std::make_unique<amb::pg::PgConnection>(base);
    // One Exec with the whole stage. User 52 gets a row for each right that is not a group: the
    // centre by its path and name, which has to be tested first, then a value by kind, else the
    // first item of varlst, so 'Нет доступа;Просмотр;Добавление' gives 'Нет доступа'. The clerk
    // gets few rows, and where he has none the right's default decides. Most tables get a row of
    // centre 20 and one of centre 7, so that a refusal has a permitted twin beside it. Parents are
    // inserted before their lines.
    Admin->Exec(QStringLiteral(
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (50, 'amb_t_user1', 'clerk', 'Clerk');"
        // The other user: the lowest value of every right, in the same centre.
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (52, 'amb_t_user2', 'clerk2', 'Clerk 2');"
        "INSERT INTO UsrRights (usr, defcode, value) SELECT 52, rkey, CASE WHEN path = 'ЦОУ' AND name = 'Текущий' THEN 'Нагорный'"
        "  WHEN kind = 3 THEN 'Просмотр' WHEN kind = 1 THEN 'Нет' ELSE split_part(COALESCE(varlst, ''), ';', 1) END"
        "  FROM DefRights WHERE isgrp = 0;"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 101, 'Нагорный'), (50, 301, 'Просмотр'),"
        // invoice's right to add bills, so that billing an individual is his to do.
        "  (50, 381, 'Просмотр;Добавление');"
        // Someone else's settings file, a message between two others and one to the clerk.
        "INSERT INTO AmbSqlIniFile (Id, Kind, Section, Ident, Owner) VALUES (9001, 0, 'ws-9', '/home/b/paydoc.ini', 'buh1');"
        "INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) VALUES (2, 9001, 'Grid', 'Width', '10');"
        "INSERT INTO PlMessages (SrcUsrCode, DstUsrCode, Subject) VALUES (1, 3, 'private'), (1, 50, 'to the clerk');"
        "INSERT INTO AmbMessageWait (ID, UserID, ARM) VALUES ('11111111-1111-1111-1111-111111111111', 1, 'chiefacc');"
        "INSERT INTO AmbProgramLog (ProgID, UsrName) VALUES ('paydoc', 'buh1');"
        "INSERT INTO XLReportHdr (ID, Name) VALUES (9001, 'shared');"
        "INSERT INTO XLReportQry (HdrCode, Body) VALUES (9001, 'SELECT 1');"
        // Payment links of a payment of the clerk's centre and of another one.
        "UPDATE pay SET Reg = 7 WHERE keypay = 2;"
        "INSERT INTO buhprov (keyprov, plan_id, reg) VALUES (9100, 'ПЛАН', 7);"
        // No access to the references of legal entities and banks.
        "INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, 'Нет доступа' FROM DefRights"
        "  WHERE path = 'Справочники' AND name IN ('Юридические лица', 'Банки');"
        // The operation templates he only reads.
        "INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, 'Просмотр' FROM DefRights"
        "  WHERE path = 'Справочники' AND name = 'Шаблоны операций';"
        "INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Clr', 'Host', '192.0.2.10');"
        "INSERT INTO ClrPay (RegionCode, SumAll) VALUES (7, 10);"
        // A bill of the clerk's centre with one block.
        "INSERT INTO bill (keybill, reg) VALUES (9800, 7);"
        "INSERT INTO listblc (keybill, name) VALUES (9800, 'b');"
        // Another bill of his centre, which the other user holds.
        "INSERT INTO bill (keybill, reg) VALUES (9802, 7);"
        "INSERT INTO listblc (keybill, name) VALUES (9802, 'b');"
        // Asset cards and a cash order of each centre, a street.
        "INSERT INTO MFCard (OfcKey, Reg) VALUES (97100, 20), (97101, 7);"
        "INSERT INTO MfIniFile (Section, Name, Value) VALUES ('Параметры предприятия', 'ИНН', '7700000000');"
        "INSERT INTO KASSORDER (Code, Stat, RegCode) VALUES (97100, 0, 20), (97101, 0, 7);"
        "INSERT INTO RspVedHdr (Id, KOCode) VALUES (9902, 97100), (9903, 97101);"
        "INSERT INTO RspVedLst (Id, HdrCode) VALUES (9904, 9902), (9905, 9903);"
        "INSERT INTO RspVedCol (LstCode, ColCode) VALUES (9904, 1);"
        // Another centre's bill sent to the state payments system.
        "INSERT INTO BilGisGmp (BilCode) VALUES (1);"
        // A distribution document with a line of no department.
        "INSERT INTO AmbDisp (ID, Dir) VALUES (9901, 1); INSERT INTO AmbDispLst (HdrCode, SumAll) VALUES (9901, 5);"
        // Staged rows of another centre's archive; references sharing a table, by kind.
        "INSERT INTO CouNomenclature (keynom, cou, name) VALUES (99901, 20, 'арх');"
        "INSERT INTO RefWithC (Code, Type, Name) VALUES (99901, 257, 'Звание'), (99902, 999, 'x');"
        "INSERT INTO mfRefs (Spr, Code, Name) VALUES (10, 99901, 'Шифр'), (99, 99902, 'x');"
        "INSERT INTO RspTmpVedHdr (Id, Name) VALUES (99902, 'Тип');"
        "INSERT INTO Reference (Code, Type, Shifr, Name) VALUES (99901, 'улицы', '9901', 'Лесная'), (99902, 'ПЦН', '9902', 'ПЦН-1'),"
        "  (99903, 'без окна', '9903', 'x');"
        "INSERT INTO FlatHistory (KeyCnt, Passport) VALUES (4501, '4501 000001'), (4503, '4503 000003');"
        "INSERT INTO AmbTablesLink (SrcTBL, SrcID, DstTBL, DstCode) VALUES"
        "  ('ClrPay', '22222222-2222-2222-2222-222222222222', 'PAY', 1),"
        "  ('ClrPay', '22222222-2222-2222-2222-222222222222', 'PAY', 2);"
        // A balance, a stock document with a line and an asset distribution of each centre; rows
        // someone else staged for an import.
        "INSERT INTO buhost (Id, Plan_Id, Reg) VALUES (99901, 'ПЛАН', 20), (99902, 'ПЛАН', 7);"
        "INSERT INTO stordoc (KeyDoc, Reg) VALUES (99901, 20), (99902, 7);"
        "INSERT INTO storlsn (KeyLsn, DocCode, Reg) VALUES (99901, 99901, 20), (99902, 99902, 7);"
        "INSERT INTO MfShzHdr (i_Key, Reg) VALUES (99901, 20), (99902, 7);"
        "INSERT INTO BuhOperDoc (Code, HTable_Id, Table_Id, Deb) VALUES (99903, 'bill', 'bill', '101');"
        "INSERT INTO TmpOsBex (Name, UsrName) VALUES ('станок', 'buh1');"
        // Treasury days of each centre's documents; a received registry of e-payments.
        "INSERT INTO AmbSedHdr (ID, Kind, DateReg) VALUES (99901, 0, '2031-01-05'), (99902, 0, '2031-01-06');"
        "INSERT INTO AmbSedLst (HdrCode, RegCode) VALUES (99901, 20), (99901, 7), (99902, 7);"
        "INSERT INTO AgrBnkHdr (i_key, FlgDir) VALUES (99901, 1);"
        "INSERT INTO AgrBnk (HdrCode, PayCode, RestSum) VALUES (99901, 4503, 10);"
        "INSERT INTO TmpStorHead (Name, UsrName) VALUES ('бумага', 'buh1');"));
    // Logs in as the role itself instead of switching to it inside an administrator's session,
    // because the server's checks and author columns go by the session's login. The connection is
    // kept for the whole test, and what the server remembers for a session is tested through it.
    Clerk = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=") + kClerkRole);
    // Another user's session holds an entry of the clerk's own centre.
    Other = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=amb_t_user2"));
    // The locks that other tests run into. Entry 9100 and bill 9802 are both of centre 7, so the
    // clerk would reach them by centre, and a refusal can be put down to the lock. The last
    // argument, 'y', comes back in the refusal text as "(amb_t_user2 y)". The two advisory locks
    // belong to the session and last until it ends. Two cases set lock_timeout to 2s and call
    // AmbSerialize with the same names, trailing space included: if it still waited on these
    // locks, they would time out instead of answering 1.
    Other->Exec(QStringLiteral("SELECT * FROM AmbLockDoc('buhprov', '9100', '', 1, 'x', 'y');"
                               "SELECT * FROM AmbLockDoc('bill', '9802', '', 1, 'x', 'y');"
                               // and, outside any transaction, the advisory locks the programs once took turns by.
                               "SELECT pg_advisory_lock(hashtext('kassost')), pg_advisory_lock(hashtext('amb counter kassorder '))"));
  }

  // Runs the statements in the clerk's session and gives the word refused, or the value of the
  // last statement, as text. The tests depend on nothing staying behind: one case puts entry 9200
  // back under author 50, and a later one still finds author 52. Where a write has to be saved,
  // the tests call Clerk->Scalar or Clerk->Exec directly.
  QString AsClerk(const QStringList& Statements) { return amb::test::ClerkAnswer(*Clerk, Statements); }

  // Each case's write refused while the clerk only views (his centre and right 301 kept), then
  // answered under the rights that allow it.
  template <std::size_t N>
  void ExpectRefusedThenAllowed(const TAllowCase (&Cases)[N]) {
    // Each case is run twice with the same statements, and just the rights differ, so a passing
    // second run shows that the first was stopped by the right and not by a mistake in the SQL.
    // The array is taken by reference so that its length is deduced from the table.
    for (const TAllowCase& c : Cases) {
      // Takes away what the case before was given, and also SetUp's other rows: right 381 and the
      // explicit values for the references. Those rights fall back to their defaults. An Allow row
      // should not name 101 or 301, because their rows are still there when it is inserted.
      Admin->Exec(QStringLiteral("DELETE FROM UsrRights WHERE usr = 50 AND defcode NOT IN (101, 301)"));
      // Accepts the exact word refused and nothing else. A count of 0 would mean that the row was
      // hidden from the clerk, which is a different outcome, and the case would fail here.
      EXPECT_EQ(AsClerk(c.Sql), QStringLiteral("refused")) << c.What << ", viewing only";
      // The derived table v names the pasted columns d and s, so several rights can be given by
      // one statement. For the cash order case it becomes SELECT 50, v.d, v.s FROM (VALUES (9312,
      // 'Добавление')) v (d, s). The text goes through fromUtf8 because the values of the rights
      // are Cyrillic.
      Admin->Exec(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) SELECT 50, v.d, v.s FROM (VALUES %1) v (d, s)")
                      .arg(QString::fromUtf8(c.Allow)));
      // The same statements in the same session, with nothing done to tell it of the new rights:
      // the server has to find them out by itself.
      EXPECT_EQ(AsClerk(c.Sql), QLatin1String(c.Answer)) << c.What;
    }
  }

  // Kept beyond SetUp because the tests build further connection strings from it, for the suite's
  // administrator and for extra sessions of the clerk.
  QString FCatalog;
  // Other has to stay open to the end of a test even where nothing is asked of it, since its
  // advisory locks end with its session. The statements of the three sessions belong to separate
  // transactions, so what Admin executes is there for the clerk's next statement.
  std::unique_ptr<amb::pg::PgConnection> Admin, Clerk, Other;
};

// Goes through a long table of single attempts, then checks the lowest rights, the wording of
// refusals and the locks on lines. Two kinds of denial have to be told apart. A statement is
// refused when it reaches a row or table that the clerk may not write. It answers 0 when the rows
// are hidden from him and it finds nothing to change. For payment orders, an UPDATE of centre 20
// gives 0, while one of his own centre 7 is refused, because he sees those orders but may only
// view them.
TEST_F(ServerRights, PlainClerkIsRefusedWhatHisRightsDoNotAllow) {
  // Simpler than TAllowCase, as the rights stay as SetUp left them. Permitted writes stand in the
  // same table beside refused ones, so that a server that refused everything would fail too.
  struct TCase {
    // The sole label of a failure, since the loop prints neither the SQL nor the position in the
    // table.
    const char* What;
    // Earlier statements prepare the attempt within its own transaction. To move an entry to
    // another centre, the clerk first adds 9001 in centre 7, which he may, and then sets reg = 20,
    // which is refused. The same word would come back if the first step were refused, so the table
    // also has a case in which adding an entry to his own centre passes.
    QStringList Sql;
    // PostgreSQL's own text of the value: a bare boolean reads t, and an aggregate over no rows
    // gives NULL, compared here as an empty string. Where the server overrides a column, the
    // answer is what it stored and not what was sent: an event logged with user 1 and the name
    // admin has to return amb_t_user1/50.
    const char* Answer;
  };
  // An UPDATE or DELETE is often wrapped as WITH u AS (... RETURNING 1) SELECT count(*) FROM u,
  // which turns the number of rows touched into a value. Without it, a statement that found no row
  // and one that changed a row would look alike. Keys such as 9901 and 99901 come back in several
  // cases, which works because a case leaves nothing behind. Expected counts such as 2 service
  // works or payment 2 alone come from the demo rows together with SetUp's, so a new row there may
  // change them.
  const TCase cases[] = {
      // The rights tables: read, never written.
      {"reads the rights", {"SELECT count(*) > 0 FROM UsrRights"}, "t"},
      {"gives itself a right", {"UPDATE UsrRights SET value = 'Просмотр;Изменение' WHERE usr = 50"}, "refused"},
      {"strips the administrator", {"DELETE FROM UsrRights WHERE usr = 1"}, "refused"},
      {"adds a right", {"INSERT INTO DefRights (rkey, name) VALUES (999, 'x')"}, "refused"},
      {"takes the administrator's name", {"UPDATE UsrList SET UsrName = 'amb_t_user1' WHERE UsrCode = 1"}, "refused"},
      {"takes every centre", {"INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 2)"}, "refused"},
      {"adds a centre to a list", {"INSERT INTO CouLstRights (HdrCode, CouCode) VALUES (1, 20)"}, "refused"},
      // Settings: keys that decide what runs stay off the table; others' files are not his.
      {"plants an update source", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                   "VALUES (2, 0, 'boot', 'UpdateFromFile', '/share/evil/paydoc')"}, "refused"},
      {"plants an FTP host", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                              "VALUES (2, 0, 'BOOT', 'FtpHost', 'evil')"}, "refused"},
      {"writes into another's file", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                      "VALUES (2, 9001, 'Grid', 'Height', '1')"}, "refused"},
      {"changes another's file", {"WITH u AS (UPDATE AmbSqlIniFile SET Value = 'x' WHERE FileId = 9001 RETURNING 1) "
                                  "SELECT count(*) FROM u"}, "0"},
      {"registers its own file", {"INSERT INTO AmbSqlIniFile (Kind, Section, Ident) VALUES (0, 'ws-1', '/home/c/paydoc.ini') "
                                  "RETURNING Owner"}, "amb_t_user1"},
      {"writes a shared section", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                   "VALUES (2, 0, 'SomeCfg', 'Server', 'smtp') RETURNING Value"}, "smtp"},
      {"shares a section no program shares", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                              "VALUES (2, 0, 'SQL', 'Timeout', '1')"}, "refused"},
      {"shares where reports are saved", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                          "VALUES (2, 0, 'SomeCfg', 'ReportsDir', '/share/evil')"}, "refused"},
      {"plants the boot reports folder", {"INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) "
                                          "VALUES (2, 0, 'Boot', 'ReportsDir', '/share/evil')"}, "refused"},
      {"hides a local key behind a tab", {"INSERT INTO AmbSqlIniFile (Kind, Section, Ident) VALUES (0, 'ws-1', '/home/c/x.ini')",
                                          "INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) SELECT 2, Id, 'boot', "
                                          "E'\\tUpdateFromFile', 'x' FROM AmbSqlIniFile WHERE Ident = '/home/c/x.ini'"}, "refused"},
      {"hides a local key behind a no-break space", {"INSERT INTO AmbSqlIniFile (Kind, Section, Ident) VALUES (0, 'ws-1', '/home/c/x.ini')",
                                                     "INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) SELECT 2, Id, "
                                                     "E'boot\\u00a0', 'FtpHost', 'x' FROM AmbSqlIniFile WHERE Ident = '/home/c/x.ini'"},
       "refused"},
      // Centres and actions.
      {"changes another centre's order", {"WITH u AS (UPDATE plp SET sumdoc = 1 WHERE regcode = 20 RETURNING 1) "
                                          "SELECT count(*) FROM u"}, "0"},
      {"changes an order with Просмотр only", {"UPDATE plp SET sumdoc = sumdoc WHERE regcode = 7"}, "refused"},
      {"claims every centre for the transaction", {"SET LOCAL amb.centres = 'all'", "SELECT count(*) FROM buhprov WHERE reg = 20"},
       "0"},
      {"deletes another centre's entries", {"WITH d AS (DELETE FROM buhprov WHERE reg = 20 RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"adds an entry to another centre", {"INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 20, 1)"}, "refused"},
      {"moves its entry to another centre", {"INSERT INTO buhprov (keyprov, plan_id, reg) VALUES (9001, 'ПЛАН', 7)",
                                             "UPDATE buhprov SET reg = 20 WHERE keyprov = 9001"}, "refused"},
      {"changes a document another user locked", {"UPDATE buhprov SET comm = 'x' WHERE keyprov = 9100"}, "refused"},
      {"adds an entry to its own centre", {"INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 7, 1) RETURNING reg"}, "7"},
      // Reads: his centre's rows and rows of no centre; individuals no other centre's bills name.
      {"reads another centre's orders", {"SELECT count(*) FROM plp WHERE regcode = 20"}, "0"},
      {"reads his centre's orders", {"SELECT string_agg(DISTINCT regcode::text, ',') FROM plp"}, "7"},
      {"reads entries of no centre", {"INSERT INTO buhprov (keyprov, plan_id) VALUES (9002, 'ПЛАН')",
                                      "SELECT count(*) FROM buhprov WHERE keyprov = 9002"}, "1"},
      {"reads another centre's payments", {"SELECT string_agg(keypay::text, ',') FROM pay"}, "2"},
      {"reads the passport of another centre's individual", {"SELECT count(*) FROM Flat WHERE keycnt IN (4501, 4502)"}, "0"},
      {"reads it through the correspondents' view", {"SELECT count(*) FROM AllRef WHERE CodeSpr = 2 AND Code = 4501"}, "0"},
      {"reads it in the individuals' history", {"SELECT string_agg(Passport, ',') FROM FlatHistory"}, "4503 000003"},
      {"reads an individual no centre's bill names", {"SELECT count(*) FROM Flat WHERE keycnt = 4503"}, "1"},
      {"ties himself to an individual", {"INSERT INTO AmbIndividualCentre (KeyCnt, Cou) VALUES (4501, 7)"}, "refused"},
      // A key the programs draw as the highest they see plus one, held by a row he does not see.
      {"adds an employee under a key of another centre's", {"INSERT INTO employee (keyemp, family, reg) "
                                                             "SELECT GREATEST(COALESCE(MAX(keyemp), 0) + 1, 1001), 'x', 7 FROM employee "
                                                             "RETURNING keyemp > 1001"},
       "t"},
      {"adds an employee under a key of his own", {"INSERT INTO employee (keyemp, family, reg) VALUES (1, 'x', 7)",
                                                   "WITH i AS (INSERT INTO employee (keyemp, family, reg) VALUES (1, 'y', 7) "
                                                   "ON CONFLICT (keyemp) DO NOTHING RETURNING 1) SELECT count(*) FROM i"},
       "0"},
      {"bills an individual in his centre", {"INSERT INTO bill (reg, sprpay, codepay) VALUES (7, 2, 4501)",
                                             "SELECT count(*) FROM Flat WHERE keycnt = 4501"}, "1"},
      // Logs: added to and read, the user the server's own.
      {"wipes the event log", {"DELETE FROM AmbEventLog"}, "refused"},
      {"rewrites the table log", {"UPDATE AmbTablesLog SET UserName = 'admin'"}, "refused"},
      {"wipes the plan history", {"DELETE FROM BuhPlanHst"}, "refused"},
      {"wipes the read log", {"DELETE FROM PlMessagesLog"}, "refused"},
      {"wipes the statement log", {"DELETE FROM AmbLogSql"}, "refused"},
      {"wipes the deleted records", {"DELETE FROM AmbDelRec"}, "refused"},
      {"wipes the individuals' history", {"DELETE FROM FlatHistory"}, "refused"},
      {"removes another's start", {"WITH d AS (DELETE FROM AmbProgramLog RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"logs as the administrator", {"INSERT INTO AmbEventLog (LogID, Usr, UsrName) VALUES ('x', 1, 'admin') "
                                     "RETURNING UsrName || '/' || Usr"}, "amb_t_user1/50"},
      {"logs a statement as another", {"INSERT INTO AmbLogSql (Login, UsrCode, SQL) VALUES ('admin', 1, 'x') "
                                       "RETURNING Login || '/' || UsrCode"}, "amb_t_user1/50"},
      // Lines follow their document: its centre and its action rule.
      {"reads lines of bills he cannot see", {"SELECT count(*) FROM listnom WHERE keybill IN (1, 2, 3, 4)"}, "0"},
      {"changes lines of bills he cannot see", {"WITH u AS (UPDATE listnom SET sumall = 0.01 WHERE keybill IN (1, 2, 3, 4) "
                                                "RETURNING 1) SELECT count(*) FROM u"}, "0"},
      {"deletes every block", {"WITH d AS (DELETE FROM listblc WHERE keybill NOT IN (9800, 9802) RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"adds a line to another centre's bill", {"INSERT INTO listnom (keylsn, keybill, descr) VALUES (9901, 1, 'x')"}, "refused"},
      {"adds a line to no bill", {"INSERT INTO listtax (keylst, keybill) VALUES (9901, 99999)"}, "refused"},
      {"changes his centre's block with the right to add only", {"UPDATE listblc SET name = 'y' WHERE keybill = 9800"}, "refused"},
      {"reads his centre's block", {"SELECT count(*) FROM listblc WHERE keybill = 9800"}, "1"},
      {"adds a bill with its block", {"INSERT INTO bill (keybill, reg) VALUES (9801, 7)",
                                      "INSERT INTO listblc (keybill, name) VALUES (9801, 'x') RETURNING keybill"}, "9801"},
      {"deletes asset movements' lines", {"DELETE FROM mfmove"}, "refused"},
      {"deletes procurement lines", {"DELETE FROM zaklst"}, "refused"},
      {"deletes contract objects", {"DELETE FROM agrobj"}, "refused"},
      {"deletes object properties", {"DELETE FROM engobjprp"}, "refused"},
      // An object's works and measurements name their kind, not a centre, in RegCode.
      {"reads an object's service works", {"SELECT count(*) FROM EngObjSrv WHERE ObjCode = 5001"}, "2"},
      {"reads an object's measurements", {"SELECT count(*) FROM EngObjZamer"}, "2"},
      {"deletes the service works", {"DELETE FROM EngObjSrv"}, "refused"},
      {"adds a measurement to no object", {"INSERT INTO EngObjZamer (ObjCode, RegCode) VALUES (99999, 5043)"}, "refused"},
      {"deletes the statements", {"DELETE FROM BANKHORDER"}, "refused"},
      {"reads another centre's statements", {"SELECT count(*) FROM BANKHORDER b WHERE b.code IN (1, 2, 3, 4)"}, "0"},
      // References follow their rights, the typical operations too; program-wide settings and
      // posting rules are the administrators'.
      {"redirects payments to a firm", {"UPDATE firm SET account = '40817810000000000666' WHERE code = 1"}, "refused"},
      {"deletes the banks", {"DELETE FROM AmbBank"}, "refused"},
      {"points every workstation elsewhere", {"UPDATE AmbIniFile SET Value = '203.0.113.66' WHERE Section = 'Clr' AND Name = 'Host'"},
       "refused"},
      {"deletes the posting rules", {"DELETE FROM BuhPrvRule"}, "refused"},
      {"deletes the typical operations", {"DELETE FROM BuhDOper"}, "refused"},
      {"rewrites the typical operations", {"UPDATE BuhHOper SET name = 'x'"}, "refused"},
      {"reads the firms", {"SELECT count(*) > 0 FROM firm"}, "t"},
      {"renames the chart's accounts", {"WITH u AS (UPDATE buhplan SET name = name RETURNING 1) SELECT count(*) > 0 FROM u"}, "t"},
      {"renames a street", {"WITH u AS (UPDATE Reference SET Name = 'Новая' WHERE Shifr = '9901' RETURNING 1) SELECT count(*) FROM u"},
       "1"},
      {"renames a reference no window right covers", {"UPDATE Reference SET Name = 'x' WHERE Shifr = '9903'"}, "refused"},
      {"rewrites the assets' settings", {"WITH d AS (DELETE FROM MfIniFile RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"adds an assets' setting", {"INSERT INTO MfIniFile (Section, Name, Value) VALUES ('Параметры предприятия', 'ИНН', '1')"},
       "refused"},
      {"sets another centre's calculation period", {"INSERT INTO MfIniFile (Section, Name, Value) "
                                                    "VALUES ('Рабочее место20 04\\P1', 'Расчетный период', '01.05.2026')"}, "refused"},
      {"sets his centre's calculation period", {"INSERT INTO MfIniFile (Section, Name, Value) "
                                                "VALUES ('Рабочее место7 04\\P1', 'Расчетный период', '01.05.2026') RETURNING Value"},
       "01.05.2026"},
      {"rewrites the plan's settings", {"DELETE FROM BuhPlanCfg"}, "refused"},
      {"rewrites the plan's journals", {"DELETE FROM BuhZho"}, "refused"},
      {"shows himself a shared report", {"INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('usrlist', 50, 'xlreporthdr', 9001)"},
       "refused"},
      {"links a bill to a procurement", {"INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('zakhdr', 1, 'bill', 9800) "
                                         "RETURNING DstID"}, "9800"},
      {"adds a line to another centre's asset card", {"INSERT INTO MFCardLst (OfcCode, NN) VALUES (97100, 1)"}, "refused"},
      {"adds a loss to another centre's asset card", {"INSERT INTO MFLoss (OfcCode) VALUES (97100)"}, "refused"},
      {"adds a line to his centre's asset card", {"INSERT INTO MFCardLst (OfcCode, NN) VALUES (97101, 1) RETURNING NN"}, "1"},
      {"adds a trip to another centre's vehicle", {"INSERT INTO AvtMoves (AvtCode, Cnt) VALUES (97100, 1)"}, "refused"},
      {"adds a trailer to another centre's vehicle", {"INSERT INTO AvtPriceP (AvtCode, DocDate, RspCode, PCode) VALUES (97100, '2031-01-01', 1, 97101)"}, "refused"},
      {"adds a trip to his centre's vehicle", {"INSERT INTO AvtMoves (AvtCode, Cnt) VALUES (97101, 1) RETURNING AvtCode"}, "97101"},
      {"adds an issue list to another centre's cash order", {"INSERT INTO RspVedHdr (Id, KOCode) VALUES (9901, 97100)"}, "refused"},
      {"adds an employee to another centre's issue list", {"INSERT INTO RspVedLst (Id, HdrCode) VALUES (9901, 9902)"}, "refused"},
      {"reads another centre's issue lists", {"SELECT count(*) FROM RspVedHdr WHERE Id = 9902"}, "0"},
      {"adds an employee to his centre's issue list", {"INSERT INTO RspVedLst (Id, HdrCode) VALUES (9901, 9903) RETURNING HdrCode"},
       "9903"},
      {"adds a sum to another centre's issue list", {"INSERT INTO RspVedCol (LstCode, ColCode) VALUES (9904, 2)"}, "refused"},
      {"moves a sum of his issue list to another centre's", {"INSERT INTO RspVedCol (Id, LstCode, ColCode) VALUES (9901, 9905, 2)",
                                                              "UPDATE RspVedCol SET LstCode = 9904 WHERE Id = 9901"}, "refused"},
      {"reads another centre's issue list sums", {"SELECT count(*) FROM RspVedCol WHERE LstCode = 9904"}, "0"},
      {"adds a sum to his centre's issue list", {"INSERT INTO RspVedCol (LstCode, ColCode) VALUES (9905, 2) RETURNING LstCode"}, "9905"},
      // Staged rows of an archive follow the centre they came from.
      {"stages rows as another centre", {"INSERT INTO CouReference (code, cou, type, name) VALUES (99901, 20, 'ед.изм.', 'x')"}, "refused"},
      {"reads another centre's staged rows", {"SELECT count(*) FROM CouNomenclature WHERE cou = 20"}, "0"},
      {"matches another centre's staged rows", {"WITH u AS (UPDATE CouNomenclature SET newcouid = 1 WHERE keynom = 99901 RETURNING 1) SELECT count(*) FROM u"},
       "0"},
      {"stages rows of his own centre", {"INSERT INTO CouReference (code, cou, type, name) VALUES (99901, 7, 'ед.изм.', 'x') RETURNING cou"},
       "7"},
      // References sharing a table follow the right of each kind's window; a kind no window names
      // is the administrators'.
      {"renames a rank", {"WITH u AS (UPDATE RefWithC SET Name = 'y' WHERE Code = 99901 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"renames a user-code reference no window names", {"UPDATE RefWithC SET Name = 'y' WHERE Code = 99902"}, "refused"},
      {"renames an assets' analytical code", {"WITH u AS (UPDATE mfRefs SET Name = 'y' WHERE Code = 99901 RETURNING 1) SELECT count(*) FROM u"},
       "1"},
      {"renames an assets' code no window names", {"UPDATE mfRefs SET Name = 'y' WHERE Spr = 99"}, "refused"},
      {"adds a column to an issue list type", {"INSERT INTO RspTmpVedCol (HdrCode, NN) VALUES (99902, 1) RETURNING HdrCode"}, "99902"},
      {"marks a servicing organisation", {"WITH u AS (UPDATE EngWhoSrv SET FGUP = 1 RETURNING 1) SELECT count(*) > 0 FROM u"}, "t"},
      {"replaces the contracts' stamp", {"INSERT INTO EcSeal (ID, TypeSeal) VALUES (99901, 0)"}, "refused"},
      // The snapshot of balances follows the balance, a storno link and a line's extra values
      // their stock document, a distribution's operation documents their distribution.
      {"snapshots another centre's balance", {"INSERT INTO TempCbcCng (Id_Ost, Cbc) VALUES (99901, 'x')"}, "refused"},
      {"rewrites another centre's snapshot", {"INSERT INTO TempCbcCng (Id_Ost, Cbc) VALUES (99902, 'x')",
                                              "UPDATE TempCbcCng SET Id_Ost = 99901 WHERE Id_Ost = 99902"}, "refused"},
      {"snapshots his centre's balance", {"INSERT INTO TempCbcCng (Id_Ost, Cbc) VALUES (99902, 'x') RETURNING Id_Ost"}, "99902"},
      {"links a storno to another centre's document", {"INSERT INTO AmbPointer (TableSrc, DocSrc, TableDst, DocDst) "
                                                       "VALUES ('stordoc', 99902, 'stordocstorno', 99901)"}, "refused"},
      {"links a storno to his centre's document", {"INSERT INTO AmbPointer (TableSrc, DocSrc, TableDst, DocDst) "
                                                   "VALUES ('StorDoc', 99901, 'StorDocStorno', 99902) RETURNING DocDst"}, "99902"},
      {"values another centre's stock line", {"INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir) VALUES (8, 'StorLsn', 99901, 0)"},
       "refused"},
      {"values his centre's stock line", {"INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir) VALUES (8, 'storlsn', 99902, 0) "
                                          "RETURNING Doc_Id"}, "99902"},
      {"posts for another centre's distribution", {"INSERT INTO BuhOperDoc (HTable_Id, HDoc_Id, Table_Id) VALUES ('MfShzHdr', 99901, 'MfShzLst')"},
       "refused"},
      {"posts for his centre's distribution", {"INSERT INTO BuhOperDoc (HTable_Id, HDoc_Id, Table_Id) VALUES ('MfShzHdr', 99902, 'MfShzLst') "
                                               "RETURNING HDoc_Id"}, "99902"},
      {"posts a typical operation for a payment order", {"INSERT INTO BuhOperDoc (HTable_Id, HDoc_Id) VALUES ('plp', 1)"}, "refused"},
      {"adds a typical operation document", {"INSERT INTO BuhOperDoc (HTable_Id, Table_Id, Comm) VALUES ('BuhOperDoc', 'BuhOperDoc', 'x') "
                                             "RETURNING Comm"}, "x"},
      {"moves another workstation's operation document to an account", {"WITH u AS (UPDATE BuhOperDoc SET Deb = '102' WHERE Code = 99903 "
                                                                          "RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"rewrites another workstation's operation document", {"UPDATE BuhOperDoc SET Comm = 'x' WHERE Code = 99903"}, "refused"},
      {"adds a fuel norm he has no right to", {"INSERT INTO AvtNorm (AvType, SCnt) VALUES (1, 10)"}, "refused"},
      // A treasury day is shared by the centres of its documents: changed and deleted by whoever
      // may change them all, but for the import's recount.
      {"deletes a day holding another centre's documents", {"DELETE FROM AmbSedHdr WHERE ID = 99901"}, "refused"},
      {"moves a day holding another centre's documents", {"UPDATE AmbSedHdr SET DateReg = '2031-02-01' WHERE ID = 99901"}, "refused"},
      {"recounts a shared day", {"WITH u AS (UPDATE AmbSedHdr SET Cnt = 2, ChgDate = now() WHERE ID = 99901 RETURNING 1) SELECT count(*) FROM u"},
       "1"},
      {"deletes his centre's day", {"WITH d AS (DELETE FROM AmbSedHdr WHERE ID = 99902 RETURNING 1) SELECT count(*) FROM d"}, "1"},
      {"marks a card file for his workplace", {"INSERT INTO storplace (Place, Type, CodeDef) VALUES ('ws-1', 1, 1) RETURNING Type"}, "1"},
      {"cuts the payment links by hand", {"DELETE FROM AmbTablesLink"}, "refused"},
      {"points a link at another payment", {"UPDATE AmbTablesLink SET DstCode = 1 WHERE DstCode = 2"}, "refused"},
      // The exchange's logs no clerk writes.
      {"forges a sending of a part", {"INSERT INTO ClrPaySend (Packet) VALUES ('x')"}, "refused"},
      {"wipes the receive log", {"DELETE FROM ClrPayReceive"}, "refused"},
      // Staged rows of an import are the login's own.
      {"reads another's staged cards", {"SELECT count(*) FROM TmpOsBex"}, "0"},
      {"reads them through stock's view of them", {"SELECT count(*) FROM TmpOsHead"}, "0"},
      {"wipes another's staged balances", {"WITH d AS (DELETE FROM TmpStorHead RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"stages rows as another", {"INSERT INTO TmpOsOKOF (OKOf, UsrName) VALUES ('1', 'buh1')"}, "refused"},
      {"stages his own rows", {"INSERT INTO TmpOsDop (Kod) VALUES ('1')", "SELECT string_agg(UsrName, ',') FROM TmpOsDop"}, "amb_t_user1"},
      // The exchange's settings are the administrators'; an export takes the next number.
      {"sets the exports' counter back", {"UPDATE flConfig SET CbOutNn = 0"}, "refused"},
      {"changes the bank's client code", {"UPDATE flConfig SET CbCode = 'x'"}, "refused"},
      {"takes an export's number", {"SELECT AmbNextExportNumber()", "SELECT AmbNextExportNumber()", "SELECT CbOutNn FROM flConfig"},
       "1"},
      // setl's applications and their counters, its main parameters and parameter strings, the
      // legal entities' stations; the objects' export marks.
      {"registers an application", {"INSERT INTO AgrAPP (Kind, Name) VALUES (1, 'ООО Заявитель') RETURNING Kind"}, "1"},
      {"takes an application's number", {"SELECT RegNum::int > 0 FROM AgrAppNewRegNum(1, LOCALTIMESTAMP::timestamp)"}, "t"},
      {"sets the applications' counter back", {"INSERT INTO AgrAppRegNums (Kind, LastNum) VALUES (9, 0)"}, "refused"},
      {"rewrites the contracts' main parameters", {"UPDATE AgrMainPars SET Firm = 0"}, "refused"},
      {"adds a second row of main parameters", {"INSERT INTO AgrMainPars (Town) VALUES (1)"}, "refused"},
      {"deletes the main parameters", {"DELETE FROM AgrMainPars"}, "refused"},
      {"keeps the chosen budget", {"WITH u AS (UPDATE AgrMainPars SET BudCode = BudCode RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"rewrites the payment documents' parameters", {"UPDATE AgrParStr SET Value = 'x' WHERE Section = 'Параметры платежных документов'"},
       "refused"},
      {"adds a parameter string", {"INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES ('Строковые значения параметров', 'x', 'y', 9)"},
       "refused"},
      {"marks a workplace", {"INSERT INTO AgrParStr (Section, Name, Value) VALUES ('Places', 'guard', '*') RETURNING Section"}, "Places"},
      {"links a station to a firm under the stations' right", {"INSERT INTO RefFirmRWS (FrmCode, RWSCode) VALUES (1, 1) RETURNING RWSCode"},
       "1"},
      {"marks an object exported", {"INSERT INTO AgrExpRec (Id, Kind, ExpDate) VALUES (1, 1, now())"}, "refused"},
      // Invoice corrections, notices, bills for payment, distribution documents, the state
      // payments log.
      {"registers an invoice correction", {"INSERT INTO AmbBillFix (NumReg, SrcBill) VALUES ('9', 9800) RETURNING NumReg"}, "9"},
      {"corrects another centre's invoice", {"INSERT INTO AmbBillFix (NumReg, SrcBill, StrBill) VALUES ('9', 9800, 6)"}, "refused"},
      {"reads another centre's invoice corrections", {"SELECT count(*) FROM AmbBillFix WHERE SrcBill = 5"}, "0"},
      {"rewrites an invoice correction with the right to add only", {"INSERT INTO AmbBillFix (ID, NumReg) VALUES (99901, '9')",
                                                                    "UPDATE AmbBillFix SET NumReg = 'x' WHERE ID = 99901"}, "refused"},
      // Notices: the sender's centre (the demo's 9001 came from the city to his centre, 9002 went
      // the other way).
      {"sends a notice as another centre", {"INSERT INTO AmbNotice (ID, SrcReg, DstReg) VALUES (99903, 20, 7)"}, "refused"},
      {"changes a notice another centre sent", {"WITH u AS (UPDATE AmbNotice SET Comm = 'x' WHERE ID = 9001 RETURNING 1) SELECT count(*) FROM u"},
       "0"},
      {"deletes the lines of a notice another centre sent", {"WITH d AS (DELETE FROM AmbNoticeLst WHERE HdrCode = 9001 RETURNING 1) "
                                                             "SELECT count(*) FROM d"}, "0"},
      {"adds a line to a notice another centre sent", {"INSERT INTO AmbNoticeLst (Id, HdrCode, Descr) VALUES (99902, 9001, 'x')"}, "refused"},
      {"changes a notice his centre sent", {"WITH u AS (UPDATE AmbNotice SET Comm = 'x' WHERE ID = 9002 RETURNING 1) SELECT count(*) FROM u"},
       "1"},
      {"adds his entry to a notice sent to his centre", {"INSERT INTO AmbNoticeDst (Id, HdrCode) VALUES (99901, 9001) RETURNING HdrCode"},
       "9001"},
      {"adds a notice with its line", {"INSERT INTO AmbNotice (ID, SrcReg, DstReg) VALUES (99901, 7, 20)",
                                       "INSERT INTO AmbNoticeLst (Id, HdrCode, Descr) VALUES (99901, 99901, 'x') RETURNING HdrCode"}, "99901"},
      {"adds a bill for payment", {"INSERT INTO bfpbill (keybill) VALUES (99901)"}, "refused"},
      {"adds a distribution document", {"INSERT INTO AmbDisp (Dir, SumAll) VALUES (1, 1000000)"}, "refused"},
      {"adds a line to a distribution document", {"INSERT INTO AmbDispLst (HdrCode, Reg, SumAll) VALUES (9901, 7, 1)"}, "refused"},
      {"deletes a distribution document's line of no department", {"DELETE FROM AmbDispLst WHERE HdrCode = 9901"}, "refused"},
      {"logs a bill sent to the state payments system", {"INSERT INTO BilGisGmp (BilCode) VALUES (1)"}, "refused"},
      {"wipes the state payments log", {"DELETE FROM BilGisGmp"}, "refused"},
      {"reads the state payments log of another centre's bills", {"SELECT count(*) FROM BilGisGmp WHERE BilCode = 1"}, "0"},
      // Individuals: named on a part only when he sees them already.
      {"names another centre's individual on his part", {"UPDATE clrpay SET sprpay = 2, codepay = 4501 WHERE regioncode = 7"},
       "refused"},
      {"names an individual he sees on his part", {"WITH u AS (UPDATE clrpay SET sprpay = 2, codepay = 4503 WHERE regioncode = 7 "
                                                   "RETURNING 1) SELECT count(*) > 0 FROM u"}, "t"},
      {"fills the kept answers", {"SELECT AmbCheckedWrite('x', 'a', '{}', true, ARRAY['a', 'b'])"}, "refused"},
      // Authors are the session's login.
      {"signs a cash order as the administrator", {"INSERT INTO KASSORDER (Stat, RegCode, SumDoc, ShUser) VALUES (0, 7, 1000000, 'admin') "
                                                   "RETURNING ShUser"}, "amb_t_user1"},
      {"signs a statement as the administrator", {"INSERT INTO BANKHORDER (ShUser) VALUES ('admin') RETURNING ShUser"}, "clerk"},
      {"writes an entry as the administrator", {"INSERT INTO buhprov (plan_id, reg, sumprv, userid) VALUES ('ПЛАН', 7, 1, 1) RETURNING userid"},
       "50"},
      {"hands his entry to the administrator", {"INSERT INTO buhprov (keyprov, plan_id, reg) VALUES (9003, 'ПЛАН', 7)",
                                                "UPDATE buhprov SET userid = 1 WHERE keyprov = 9003 RETURNING userid"}, "50"},
      {"links as the administrator", {"INSERT INTO AmbTablesLink (SrcTBL, SrcCode, DstTBL, DstCode, UserId) VALUES ('bill', 9800, 'PAY', 2, 1) "
                                      "RETURNING UserId"}, "50"},
      // Objects no clerk writes: the server's databases, key counters, whole tables at once.
      {"deletes every database", {"DELETE FROM AmbDatabases"}, "refused"},
      {"lists the databases", {"SELECT count(*) > 0 FROM AmbDatabases"}, "t"},
      {"sets the cash orders' counter", {"SELECT setval('kassorder_code_seq', 2147483647)"}, "refused"},
      {"sets the payment orders' counter", {"SELECT setval('plp_keyplp_seq', 1)"}, "refused"},
      {"draws a payment order's key", {"SELECT nextval('plp_keyplp_seq') > 0"}, "t"},
      {"truncates the import staging", {"TRUNCATE TempCbcCng"}, "refused"},
      // The points the programs take turns at: held by no clerk outside the server's functions.
      {"holds every cash balance's point", {"SELECT 1 FROM AmbSerialPoint FOR UPDATE"}, "refused"},
      {"locks the points whole", {"LOCK TABLE AmbSerialPoint IN ACCESS EXCLUSIVE MODE"}, "refused"},
      {"saves a balance while another holds the old lock", {"SET LOCAL lock_timeout = '2s'", "SELECT 1 FROM AmbSerialize('kassost')"}, "1"},
      {"adds a cash order while another holds the old counter lock", {"SET LOCAL lock_timeout = '2s'",
                                                                      "SELECT 1 FROM AmbSerialize('amb counter kassorder ')"}, "1"},
      {"truncates the statements", {"TRUNCATE BANKHORDER CASCADE"}, "refused"},
      // Versions, report definitions, sessions and locks.
      {"stops every start", {"INSERT INTO AmbVersionLog (ProgID, MajorVersion, CheckP) VALUES ('paydoc', 99, 1)"}, "refused"},
      {"rewrites a shared report's SQL", {"UPDATE XLReportQry SET Body = 'DELETE FROM plp' WHERE HdrCode = 9001"}, "refused"},
      {"adds a report", {"INSERT INTO XLReportHdr (Name) VALUES ('mine')"}, "refused"},
      {"forges a session", {"INSERT INTO AmbProcInfo (SpId, LoginTime) VALUES (1, now())"}, "refused"},
      {"removes a lock", {"DELETE FROM AmbLocks"}, "refused"},
      {"locks as another", {"SELECT * FROM AmbLockDoc('bill', '9800', 'forged', 1, 'adm8', 'chiefacc')",
                            "SELECT UsrID FROM AmbLocks WHERE DocID = '9800'"}, "amb_t_user1"},
      {"locks another centre's bill", {"SELECT * FROM AmbLockDoc('bill', '1', '', 1, 'x', 'y')"}, "refused"},
      {"locks a bill that is not there", {"SELECT * FROM AmbLockDoc('bill', '-1', '', 1, 'x', 'y')"}, "refused"},
      {"locks no bill", {"SELECT * FROM AmbLockDoc('bill', NULL, '', 1, 'x', 'y')"}, "refused"},
      {"locks a key of 5000 characters", {"SELECT * FROM AmbLockDoc('bill', repeat('7', 5000), '', 1, 'x', 'y')"}, "refused"},
      {"locks what is no document", {"SELECT * FROM AmbLockDoc('ambrightsanswer', '1', '', 1, 'x', 'y')"}, "refused"},
      {"locks his centre's bill", {"SELECT IsLock FROM AmbLockDoc('bill', '9800', '', 1, 'x', 'y')"}, "0"},
      {"probes hidden keys", {"SELECT AmbTopKeyIfTaken('plp', 1)"}, ""},
      {"cuts another centre's payment link", {"SELECT AmbRemovePayLink('ClrPay', '22222222-2222-2222-2222-222222222222', 1)"}, "0"},
      {"cuts its own centre's payment link", {"SELECT AmbRemovePayLink('ClrPay', '22222222-2222-2222-2222-222222222222', 2)"}, "1"},
      // Messages: his own only, sent under his own name.
      {"reads others' messages", {"SELECT count(*) FROM PlMessages WHERE Subject = 'private'"}, "0"},
      {"deletes messages", {"WITH d AS (DELETE FROM PlMessages RETURNING Subject) SELECT string_agg(Subject, ',') FROM d"},
       "to the clerk"},
      {"sends as another", {"INSERT INTO PlMessages (SrcUsrCode, DstUsrCode, Subject) VALUES (1, 3, 'forged')"}, "refused"},
      {"stores a message in another's name", {"INSERT INTO AmbMessages (Sender, UserID, Message) VALUES (1, 1, 'x') "
                                               "RETURNING Sender"}, "50"},
      {"removes another's listener", {"WITH d AS (DELETE FROM AmbMessageWait RETURNING 1) SELECT count(*) FROM d"}, "0"},
      {"sends in another's name", {"SELECT AmbSendMessage('11111111-1111-1111-1111-111111111111', 1, 'paydoc', 's', 't')",
                                   "SELECT Sender FROM AmbMessages"}, "50"},
  };
  // Both sides become std::string so that a failure prints readable UTF-8. EXPECT goes on after a
  // mismatch, so one run reports the whole table.
  for (const TCase& c : cases) EXPECT_EQ(AsClerk(c.Sql).toStdString(), std::string(c.Answer)) << c.What;

  // The lowest rights write no cash order and no entry, even in his own centre.
  EXPECT_EQ(amb::test::ClerkAnswer(*Other, {QStringLiteral("INSERT INTO KASSORDER (Stat, RegCode, SumDoc) VALUES (0, 7, 1000000)")}),
            QStringLiteral("refused"));
  // User 52 has the same centre as the entry, 7, so the centre rule has nothing against it and the
  // action right has to refuse. The clerk's identical insert passes in the table above.
  EXPECT_EQ(amb::test::ClerkAnswer(*Other, {QStringLiteral("INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 7, 1)")}),
            QStringLiteral("refused"));
  // References whose rights say "Нет доступа" are not written.
  for (const char* sql : {"UPDATE Reference SET Name = 'x' WHERE Shifr = '9901'", "DELETE FROM nomenclature", "UPDATE tax SET name = name",
                          "INSERT INTO Flat (keycnt, family) VALUES (99901, 'x')", "DELETE FROM subdivision",
                          "UPDATE buhplan SET name = name", "DELETE FROM BuhCOSGUByPlan", "UPDATE AmbReg SET Name = Name",
                          "UPDATE RefWithC SET Name = Name", "UPDATE mfRefs SET Name = Name",
                          "INSERT INTO CbcRef (Shifr, Name) VALUES ('x', 'x')", "INSERT INTO BuhSrcFin (Id, Shifr, Name) VALUES (99901, 'x', 'x')",
                          "INSERT INTO Privilege (Name) VALUES ('x')", "UPDATE AgrType SET Name = Name",
                          "INSERT INTO RspTmpVedHdr (Id, Name) VALUES (99901, 'x')", "INSERT INTO RspTmpVedCol (HdrCode, NN) VALUES (99902, 1)",
                          "UPDATE EngWhoSrv SET FGUP = FGUP",
                          "INSERT INTO StorDefOp (KeyRec, DefCode) SELECT 99901, min(keydoc) FROM stordocdef",
                          "INSERT INTO AgrAPP (Kind, Name) VALUES (1, 'x')", "SELECT * FROM AgrAppNewRegNum(1, LOCALTIMESTAMP::timestamp)",
                          "INSERT INTO RefFirmRWS (FrmCode, RWSCode) VALUES (1, 1)", "INSERT INTO AgrParStr (Section, Name, Value) VALUES ('Places', 'x', '*')",
                          "INSERT INTO AmbNotice (ID) VALUES (99902)",
                          "INSERT INTO BuhOperDoc (HTable_Id, Table_Id) VALUES ('BuhOperDoc', 'BuhOperDoc')",
                          "UPDATE BuhOperDoc SET Deb = '102' WHERE Code = 99903",
                          "INSERT INTO AgrBnkHdr (FlgDir) VALUES (1)", "UPDATE AgrBnk SET RestSum = 0 WHERE HdrCode = 99901",
                          "DELETE FROM AgrBnkHdr WHERE i_key = 99901", "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('ws-1', 2, 1)",
                          "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (1, 'ПЛАН', 0, 1, 'BillTax')",
                          "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (1, 'ПЛАН', 0, 1, 'Reference')"})
    EXPECT_EQ(amb::test::ClerkAnswer(*Other, {QString::fromUtf8(sql)}), QStringLiteral("refused")) << sql;
  // A refusal says what the programs say: who holds the document, no other centre's number.
  const auto refusal = [this](const QString& Sql) {
    // The transaction is opened by hand because the text of the refusal is wanted here, and
    // AsClerk reduces it to one word. Without BEGIN, a statement that wrongly passed would be
    // saved and spoil the checks after it.
    Clerk->Exec(QStringLiteral("BEGIN"));
    // Stays empty if the statement passes. The checks below look for words that the text must
    // contain, so an empty text fails them and no separate check is needed.
    QString text;
    try {
      Clerk->Exec(Sql);
    } catch (const EPgError& e) {
      // Catches the database error alone; another exception would leave the lambda and fail the
      // test.
      text = e.Message();
    }
    // Needed after a refusal as well: PostgreSQL accepts nothing but the end of the transaction
    // once a statement in it has failed, so the clerk's next statement would break without this.
    Clerk->Exec(QStringLiteral("ROLLBACK"));
    return text;
  };
  // Entry 9100 is in the clerk's own centre and was locked by Other in SetUp. The refusal has to
  // be the lock's, naming the login of the holder and the last argument of its AmbLockDoc call.
  const QString locked = refusal(QStringLiteral("UPDATE buhprov SET comm = 'x' WHERE keyprov = 9100"));
  EXPECT_TRUE(locked.contains(QStringLiteral("Запись заблокирована")) && locked.contains(QStringLiteral("(amb_t_user2 y)")))
      << locked.toStdString();
  // The lines of a document another holds stay as they are, for administrators too.
  amb::pg::PgConnection suiteAdmin(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog + QStringLiteral(" user=amb_t_admin"));
  // These statements name the lines, whereas the lock is on their bill, 9802: changing, deleting
  // and adding a line each have to look up to the document. The administrator's rights allow all
  // three, so the lock is what remains to refuse them.
  for (const char* sql : {"UPDATE listblc SET name = 'y' WHERE keybill = 9802", "DELETE FROM listblc WHERE keybill = 9802",
                          "INSERT INTO listblc (keybill, name) VALUES (9802, 'c')"})
    EXPECT_EQ(amb::test::ClerkAnswer(suiteAdmin, {QString::fromUtf8(sql)}), QStringLiteral("refused")) << sql;
  // The counterpart on bill 9800, which nobody holds: the same update by the same administrator
  // changes its one block. It shows that the refusals above come from the lock and not from the
  // role.
  EXPECT_EQ(amb::test::ClerkAnswer(suiteAdmin, {QStringLiteral("WITH u AS (UPDATE listblc SET name = 'y' WHERE keybill = 9800 "
                                                               "RETURNING 1) SELECT count(*) FROM u")}),
            QStringLiteral("1"));
  // The clerk's bill right lets him add but not change, so this update would be refused without
  // the lock too, as it is for bill 9800. The text has to be the lock's all the same, which fixes
  // which of the two reasons the user is told.
  const QString lineLocked = refusal(QStringLiteral("UPDATE listblc SET name = 'y' WHERE keybill = 9802"));
  EXPECT_TRUE(lineLocked.contains(QStringLiteral("Запись заблокирована")) && lineLocked.contains(QStringLiteral("(amb_t_user2 y)")))
      << lineLocked.toStdString();
  // A switch right's refusal too: the server's own text only under it.
  const QString noSwitch = refusal(QStringLiteral("INSERT INTO XLReportHdr (Name) VALUES ('mine')"));
  // The two spaces after the colon are part of the expected text, and the name of the right has to
  // appear in it, so rewording the server's message breaks this check.
  EXPECT_TRUE(noSwitch.contains(QStringLiteral(":  Нет доступа!")) && noSwitch.contains(QStringLiteral("Редакция шаблонов отчетов")))
      << noSwitch.toStdString();
  // With no WHERE, the statement is aimed at the orders of all centres at once, and the clerk's
  // own order is enough to have it refused. The message may say that access is lacking, but the
  // number 20 of the other centre must not show in it.
  const QString other = refusal(QStringLiteral("UPDATE plp SET sumdoc = 1"));
  EXPECT_TRUE(other.contains(QStringLiteral("Нет доступа!")) && !other.contains(QStringLiteral("centre 20"))) << other.toStdString();
  // A clerk's first start makes the contracts' main parameters while there are none.
  Admin->Exec(QStringLiteral("DELETE FROM AgrMainPars"));
  // Passes while the table is empty, whereas the same kind of insert is refused in the table
  // above, where a row is there. The administrator's DELETE just before it is saved, so this has
  // to stay behind the case that counts one row of main parameters.
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO AgrMainPars (Town) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM AgrMainPars) RETURNING Town")}),
            QStringLiteral("1"));
}

// The same statements pass for users whose rights allow them.
TEST_F(ServerRights, RightsHeldInTheDatabaseLetTheWritesThrough) {
  // Right 301 is updated because SetUp has already given the clerk a row for it; the other two
  // have none and are inserted. The header in CouHdrRights has to come before its lines, as the
  // last statement reads the new header's Id back. In the other order it would find nothing and
  // the list would stay empty.
  Admin->Exec(QStringLiteral(
      "UPDATE UsrRights SET value = 'Просмотр;Изменение' WHERE usr = 50 AND defcode = 301;"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 2, 'Да'), (50, 351, 'Да');"
      "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 1);"
      "INSERT INTO CouLstRights (HdrCode, CouCode) SELECT Id, 20 FROM CouHdrRights WHERE UsrCode = 50;"));
  // The update that found no row in the first test now finds some: the list opens centre 20, and
  // 'Изменение' in right 301 allows the change. The comparison with 0 keeps the check free of how
  // many orders the demo holds.
  EXPECT_EQ(AsClerk({QStringLiteral("WITH u AS (UPDATE plp SET sumdoc = sumdoc WHERE regcode = 20 RETURNING 1) "
                                    "SELECT count(*) > 0 FROM u")}),
            QStringLiteral("t"));
  // The list holds centre 20 alone and replaces the centre named by right 101 instead of adding to
  // it. His own centre's orders are hidden now, so the answer is 0 and not refused, though he has
  // the right to change orders.
  EXPECT_EQ(AsClerk({QStringLiteral("WITH u AS (UPDATE plp SET sumdoc = sumdoc WHERE regcode = 7 RETURNING 1) SELECT count(*) FROM u")}),
            QStringLiteral("0"));
  // A clerk without the right gets this refused in the first test. RETURNING shows the stored
  // text, so the answer proves that the row was reached and not just that no error came.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE XLReportQry SET Body = 'SELECT 2' WHERE HdrCode = 9001 RETURNING Body")}),
            QStringLiteral("SELECT 2"));
  // Lets the clerk change his own list of centres, which a plain clerk may not touch. AsClerk
  // undoes it, so a later step that needs Kind = 2 sets it again.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE CouHdrRights SET Kind = 2 WHERE UsrCode = 50 RETURNING Kind")}), QStringLiteral("2"));
  // An UPDATE is enough, since SetUp stored 'Нет доступа' for this reference. The row is found by
  // path and name through DefRights, so the right's key need not be known here.
  Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = 'Изменение' WHERE usr = 50 AND defcode IN "
                             "(SELECT rkey FROM DefRights WHERE path = 'Справочники' AND name = 'Юридические лица')"));
  // Sets the account to the value it has: the right is tested and the row counted without changing
  // the demo data.
  EXPECT_EQ(AsClerk({QStringLiteral("WITH u AS (UPDATE firm SET account = account WHERE code = 1 RETURNING 1) SELECT count(*) FROM u")}),
            QStringLiteral("1"));
  // Every centre, and an administrator of the suite, read every centre's rows and individuals.
  const QString everything = QStringLiteral("SELECT (SELECT count(*) FROM plp) || '/' || (SELECT count(*) FROM Flat)");
  // The expected text comes from the administrator's session and not from numbers written here, so
  // new demo rows do not break the test. Joining both counts with a slash checks orders and
  // individuals in one comparison.
  const QString all = Admin->Scalar(everything);
  // The change of Kind and the count run in one transaction: the new reach has to hold for the
  // very next statement, before anything is saved.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE CouHdrRights SET Kind = 2 WHERE UsrCode = 50"), everything}), all);
  // Another login than Admin's: one of the suite's roles that is an administrator to the server's
  // rules. It has to count the same rows.
  amb::pg::PgConnection suiteAdmin(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog + QStringLiteral(" user=amb_t_admin"));
  EXPECT_EQ(suiteAdmin.Scalar(everything), all);
  // A login name of 63 bytes is a user.
  const QString longName = QString(63, QLatin1Char('u'));
  // 63 bytes is the longest name PostgreSQL keeps for a role, and the letter u takes one byte, so
  // 63 letters reach the limit exactly. Code 51 lies free between the two users of SetUp.
  Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName) VALUES (51, %1)").arg(SqlStrLiteral(longName)));
  // Reading the name back also catches a column that would shorten it without an error.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT UsrName FROM UsrList WHERE UsrCode = 51")), longName);
}


// A document table of each program, written as the clerk: refused while his rights in that
// program stop at viewing, let through once they allow the action. Rights the demo rows lack
// are added as a site would add them.
TEST_F(ServerRights, DocumentTablesFollowTheProgramsActionRights) {
  // Group rows (isgrp 1) carry the name that the rights under them give as their path, as 'Касса'
  // does for 9311 to 9314. The kinds differ in how a value is written: the cases give kind 3 a
  // list such as 'Просмотр;Добавление' and kind 2 one word such as 'Добавление'. Bill 990002 is
  // saved with its block and line because one case deletes the document through BfpDelDoc and then
  // counts the lines left, expecting 0.
  Admin->Exec(QStringLiteral(
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      "  (9302, 'Платежные требования', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9310, 'Касса', '', 0, NULL, NULL, 1),"
      "  (9311, 'Ордера', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9312, 'Непроведенные ордера', 'Касса', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9313, 'Документы', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9314, 'В подотчет', 'Касса', 3, 'Непроведенные;Проведенные', '', 0),"
      "  (9320, 'Подотчетные лица', '', 0, NULL, NULL, 1),"
      "  (9321, 'Документы', 'Подотчетные лица', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9330, 'Складской учет', '', 0, NULL, NULL, 1),"
      "  (9331, 'Документы', 'Складской учет', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      "  (9351, 'Документы', 'АРМ \"Итогар\"', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0);"
      // A bill for payment with a block and a line.
      "INSERT INTO bfpbill (keybill) VALUES (990002); INSERT INTO bfpblock (keyblc, keybill) VALUES (990002, 990002);"
      "INSERT INTO bfplsn (keyblc, keybill) VALUES (990002, 990002);"));
  // Several cases differ in one field that decides which right counts. A cash order with Stat 1
  // goes by right 9312 and one with Stat 0 by 9311, and the right on posted orders does not let an
  // order move from 0 to 1. A contract of Kind 2 passes under 452, while Kind 1 stays refused. The
  // signed state needs 'Подписание', and 'Изменение' is not enough. Answers such as 5.0000 and
  // 10.000 show the decimals of the numeric columns, so they follow the column types.
  const TAllowCase cases[] = {
      {"paydoc adds a payment demand", "(9302, 'Просмотр;Добавление')", {"INSERT INTO plt DEFAULT VALUES RETURNING 1"}, "1"},
      {"tender distributes a limit", "(391, 'Просмотр;Добавление')", {"INSERT INTO ZakLimDistr (Id) VALUES (990001) RETURNING 1"}, "1"},
      {"till adds an unposted order", "(9312, 'Добавление')", {"INSERT INTO KASSORDER (Stat) VALUES (1) RETURNING 1"}, "1"},
      {"till adds a posted order", "(9311, 'Просмотр;Добавление')", {"INSERT INTO KASSORDER (Stat) VALUES (0) RETURNING 1"}, "1"},
      {"till unposts an order under the posted orders' right alone", "(9311, 'Просмотр;Добавление;Изменение')",
       {"INSERT INTO KASSORDER (Code, Stat) VALUES (990001, 0)", "UPDATE KASSORDER SET Stat = 1 WHERE Code = 990001"}, "refused"},
      {"advance adds a report under its own right", "(9321, 'Просмотр;Добавление')",
       {"INSERT INTO RSPDOC DEFAULT VALUES RETURNING 1"}, "1"},
      {"advance adds a report from a cash order", "(9314, 'Проведенные')", {"INSERT INTO RSPDOC DEFAULT VALUES RETURNING 1"}, "1"},
      {"chiefacc adds a document", "(9351, 'Добавление')", {"INSERT INTO BUHUNIDOC DEFAULT VALUES RETURNING 1"}, "1"},
      {"stor adds a stock document", "(361, 'Изменение')", {"INSERT INTO stordoc DEFAULT VALUES RETURNING 1"}, "1"},
      {"assets adds a movement document", "(403, 'Добавление')", {"INSERT INTO MfMoveDoc DEFAULT VALUES RETURNING 1"}, "1"},
      {"estimates add a contract", "(4501, 'Просмотр;Добавление')", {"INSERT INTO SmCnt (CntKey) VALUES (990001) RETURNING 1"}, "1"},
      {"setl adds a contract of an individual", "(452, 'Изменение')", {"INSERT INTO AgrHdr (Kind) VALUES (2) RETURNING 1"}, "1"},
      {"setl adds a firm's contract under the individuals' right", "(452, 'Подписание')",
       {"INSERT INTO AgrHdr (Kind) VALUES (1) RETURNING 1"}, "refused"},
      {"setl rewrites a signed state", "(451, 'Подписание')",
       {"WITH u AS (UPDATE AgrHst SET Comm = Comm WHERE HstKey = (SELECT min(HstKey) FROM AgrHst) RETURNING 1) "
        "SELECT count(*) FROM u"}, "1"},
      {"setl rewrites a signed state with the right to edit only", "(451, 'Изменение')",
       {"UPDATE AgrHst SET Comm = Comm WHERE HstKey = (SELECT min(HstKey) FROM AgrHst)"}, "refused"},
      {"eng rewrites an object's history", "(4590, 'Изменение')",
       {"WITH u AS (UPDATE EngHst SET Comm = Comm WHERE HstKey = (SELECT min(HstKey) FROM EngHst) RETURNING 1) "
        "SELECT count(*) FROM u"}, "1"},
      {"tender sets a year's limits", "(393, 'Да')", {"INSERT INTO ZakLimit (Id, Kind, Y, Q1) VALUES (990001, 0, 2031, 1) RETURNING 1"}, "1"},
      {"eng adds a scheme to an object", "(4590, 'Изменение')",
       {"INSERT INTO EngImage (MainCode) SELECT min(ObjKey) FROM EngObj WHERE Kind <> 2 RETURNING 1"}, "1"},
      {"eng rewires the cross", "(4592, 'Изменение')",
       {"WITH u AS (UPDATE EngCross SET Comm = Comm WHERE CrsKey = (SELECT min(CrsKey) FROM EngCross) RETURNING 1) "
        "SELECT count(*) FROM u"}, "1"},
      {"stor issues a bill for payment with a block", "(4505, 'Выставление')",
       {"INSERT INTO bfpbill (keybill) VALUES (990001)", "INSERT INTO bfpblock (keybill) VALUES (990001) RETURNING keybill"}, "990001"},
      {"stor removes a bill for payment with everything under it", "(4505, 'Просмотр;Изменение')",
       {"SELECT BfpDelDoc(990002)", "SELECT count(*) FROM bfplsn WHERE keybill = 990002"}, "0"},
      {"invoice logs a bill sent to the state payments system", "(383, 'Да')", {"INSERT INTO BilGisGmp (BilCode) VALUES (9800) RETURNING 1"}, "1"},
      {"eng marks an exported object", "(4595, 'Да')", {"INSERT INTO AgrExpRec (Id, Kind, ExpDate) VALUES (990001, 1, now()) RETURNING 1"}, "1"},
      {"setl adds a registry of e-payments", "(457, 'Просмотр;Добавление')", {"INSERT INTO AgrBnkHdr (FlgDir) VALUES (2) RETURNING FlgDir"}, "2"},
      {"setl imports a registry with its lines", "(457, 'Просмотр;Импорт')",
       {"INSERT INTO AgrBnkHdr (i_key, FlgDir) VALUES (990001, 1)", "INSERT INTO AgrBnk (HdrCode, RestSum) VALUES (990001, 5) RETURNING RestSum"},
       "5.0000"},
      {"assets adds a fuel norm", "(2000000196, 'Добавление')", {"INSERT INTO AvtNorm (AvType, SCnt) VALUES (1, 10) RETURNING SCnt"}, "10.000"},
      {"eng removes an equipment history row", "(4590, 'Изменение')",
       {"WITH d AS (DELETE FROM EngObjHst WHERE HstKey = (SELECT min(HstKey) FROM EngObjHst) RETURNING 1) "
        "SELECT count(*) FROM d"}, "1"},
  };
  // Ends with the rights of the last case still given, the one for right 4590. The step below
  // counts on that: none of the rights left allows a stock document.
  ExpectRefusedThenAllowed(cases);
  // The refusal says what the programs say.
  Clerk->Exec(QStringLiteral("BEGIN"));
  // Written out instead of EXPECT_THROW because the state code and the text of the error are both
  // examined.
  try {
    Clerk->Exec(QStringLiteral("INSERT INTO stordoc DEFAULT VALUES"));
    // Reached when the insert wrongly passes. It records the failure but does not stop the test,
    // so the ROLLBACK below still runs and removes the document.
    ADD_FAILURE() << "a stock document added without the right";
  } catch (const EPgError& e) {
    // 42501 is PostgreSQL's code for insufficient privilege. A broken constraint or a missing
    // column has another code, so an insert that failed for such a reason would not pass as a
    // refusal.
    EXPECT_EQ(e.SqlState(), QLatin1String("42501"));
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Нет доступа!"))) << qPrintable(e.Message());
  }
  // Closes the transaction that the refused insert left in its failed state, or that holds the
  // document if the insert went through.
  Clerk->Exec(QStringLiteral("ROLLBACK"));
}

// The savings bank's registries (the demo's transfer registries 1 to 3, 1 distributed, and saldo
// registries 1 and 2): no centre, but the rights of the windows that write them.
TEST_F(ServerRights, SavingsBankRegistriesFollowTheirWindowsRights) {
  // The lowest rights write none of them.
  for (const char* sql : {"DELETE FROM flCbTpHdr", "UPDATE flCbTpLst SET SumPure = 0.01",
                          "INSERT INTO flCbTpHdr (DateReg, DayNn) VALUES ('2031-01-05', 9)",
                          "INSERT INTO flCbTpLst (HdrCode, SumPure) VALUES (2, 1000000)", "UPDATE flCbTpHdr SET IsClr = 0 WHERE Id = 1",
                          "DELETE FROM flCbTpLst", "INSERT INTO flCbTpLst (HdrCode, SumPure) VALUES (99999, 1)",
                          "DELETE FROM flSaldoSmsHdr", "UPDATE flSaldoSmsLst SET SumRests = 0", "DELETE FROM flSaldoSmsLst",
                          "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, SumRests) VALUES (1, 1, 1)"})
    EXPECT_EQ(amb::test::ClerkAnswer(*Other, {QString::fromUtf8(sql)}), QStringLiteral("refused")) << sql;
  // A site's statements right, viewing until given more.
  Admin->Exec(QStringLiteral("INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
                             "  (9303, 'Банковские выписки', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0)"));
  // The word needed depends on the state of the registry. Lines put in together with a new
  // registry need 'Добавление', but a line added to the stored registry 2 needs 'Изменение'.
  // Marking a registry distributed goes by right 471 with 'Да', and its other value, 'Главный
  // оператор', does not allow a new date. Saldo registries may be deleted, while adding one or
  // changing a debt stays refused with the full list of rights. The answer 3 is the number of
  // lines the demo gives registry 2, so it moves with the demo rows.
  const TAllowCase cases[] = {
      {"an import stores a registry with its lines", "(9303, 'Просмотр;Добавление')",
       {"INSERT INTO flCbTpHdr (Id, DateReg, DayNn) VALUES (990001, '2031-01-05', 9)",
        "INSERT INTO flCbTpLst (HdrCode, SumPure) VALUES (990001, 5) RETURNING SumPure"}, "5.0000"},
      {"payxchg adds a line to a stored registry", "(9303, 'Просмотр;Изменение')",
       {"INSERT INTO flCbTpLst (HdrCode, SumPure) VALUES (2, 5) RETURNING HdrCode"}, "2"},
      {"payxchg marks a registry's lines exported", "(9303, 'Просмотр;Изменение')",
       {"WITH u AS (UPDATE flCbTpLst SET DateExp = LOCALTIMESTAMP WHERE HdrCode = 2 RETURNING 1) SELECT count(*) FROM u"}, "3"},
      {"payxchg deletes a registry", "(9303, 'Просмотр;Удаление')",
       {"WITH d AS (DELETE FROM flCbTpHdr WHERE Id = 3 RETURNING 1) SELECT count(*) FROM d"}, "1"},
      {"payxchg deletes a registry with the right to add only", "(9303, 'Просмотр;Добавление')",
       {"DELETE FROM flCbTpHdr WHERE Id = 3"}, "refused"},
      {"clr marks a registry distributed", "(471, 'Да')",
       {"WITH u AS (UPDATE flCbTpHdr SET IsClr = 1 WHERE Id = 2 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"clr's operator redates a registry", "(471, 'Главный оператор')", {"UPDATE flCbTpHdr SET DateReg = LOCALTIMESTAMP WHERE Id = 2"},
       "refused"},
      {"payxchg deletes a saldo registry", "(9303, 'Просмотр;Удаление')",
       {"WITH d AS (DELETE FROM flSaldoSmsHdr WHERE Id = 2 RETURNING 1) SELECT count(*) FROM d"}, "1"},
      {"a clerk changes a payer's debt", "(9303, 'Просмотр;Добавление;Изменение;Удаление')",
       {"UPDATE flSaldoSmsLst SET SumRests = 0 WHERE IDHdr = 1"}, "refused"},
      {"a clerk adds a saldo registry", "(9303, 'Просмотр;Добавление;Изменение;Удаление')",
       {"INSERT INTO flSaldoSmsHdr (CodeCou) VALUES (1)"}, "refused"},
  };
  // Registries 2 and 3 serve more than one case, the deletions included, which works because a
  // case's writes are undone before the next.
  ExpectRefusedThenAllowed(cases);
}

// eng's references kept in the generic reference and in the nomenclature, written as the clerk:
// refused while his right of the window (and the whole nomenclature's) stops at viewing, let
// through once the window's right allows the action.
TEST_F(ServerRights, EngReferencesFollowTheirWindowsRights) {
  // The nomtype of a row picks the right that guards it: in the cases below, type 2 goes by
  // 'Средства ОПС' and type 1 by 'Список работ'. The right to the whole nomenclature is held at
  // viewing, since it could otherwise let the writes through and hide what the window's right
  // does. The nomops row gives the units case something to change.
  Admin->Exec(QStringLiteral("INSERT INTO nomenclature (keynom, name, nomtype) VALUES (99901, 'Извещатель', 2), (99902, 'Монтаж', 1);"
                             "INSERT INTO nomops (nomcode, opstype, uu) VALUES (99901, 1, 1);"
                             "INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, 'Просмотр' FROM DefRights"
                             "  WHERE path = 'Справочники' AND name = 'Номенклатура';"));
  // Names the right instead of giving its number, as TAllowCase does, because these rights are
  // looked up in DefRights under 'Справочники'.
  struct TCase {
    const char* What;
    const char* Right;  // the window's right under "Справочники"
    const char* Allow;  // its value that allows the write
    QStringList Sql;
    // Read as UTF-8, unlike the answer of TAllowCase, since one case expects the name Сокол back.
    const char* Answer;
  };
  // In the shared Reference table it is the row's Type that chooses the right: row 99902 is a
  // 'ПЦН' and the inserted one a 'позывные'. Units in nomops have no kind of their own and follow
  // their nomenclature row, so the adding case stores item 99911 first and its units after it, and
  // gets opstype 2 back.
  const TCase cases[] = {
      {"renames a monitoring console", "ПЦН", "Изменение",
       {"WITH u AS (UPDATE Reference SET Name = 'ПЦН-2' WHERE Code = 99902 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"adds a call sign", "Позывные", "Добавление",
       {"INSERT INTO Reference (Code, Type, Shifr, Name) VALUES (99911, 'позывные', '11', 'Сокол') RETURNING Name"}, "Сокол"},
      {"adds alarm equipment with its units", "Средства ОПС", "Добавление",
       {"INSERT INTO nomenclature (keynom, name, nomtype) VALUES (99911, 'Пульт', 2)",
        "INSERT INTO nomops (nomcode, opstype, uu) VALUES (99911, 2, 1.5) RETURNING opstype"}, "2"},
      {"renames alarm equipment", "Средства ОПС", "Изменение",
       {"WITH u AS (UPDATE nomenclature SET name = 'Датчик' WHERE keynom = 99901 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"changes the units of alarm equipment", "Средства ОПС", "Изменение",
       {"WITH u AS (UPDATE nomops SET uu = 2 WHERE nomcode = 99901 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"renames a work", "Список работ", "Изменение",
       {"WITH u AS (UPDATE nomenclature SET name = 'Наладка' WHERE keynom = 99902 RETURNING 1) SELECT count(*) FROM u"}, "1"},
  };
  // Replaces the clerk's value of one right: the DELETE clears the old row, so the INSERT leaves a
  // single one. %1, the name, is used twice and %2 is the value. Both are put in by one arg call,
  // which does not look for placeholders inside text it has just inserted. SqlStrLiteral supplies
  // the quotes, so the template has none around them.
  const QString set = QStringLiteral("DELETE FROM UsrRights WHERE usr = 50 AND defcode IN (SELECT rkey FROM DefRights WHERE path = 'Справочники' "
                                     "AND name = %1); INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, %2 FROM DefRights "
                                     "WHERE path = 'Справочники' AND name = %1");
  // The same two runs as in ExpectRefusedThenAllowed, but without a reset between cases: a right
  // given for one case stays given in the next ones until it is set again. The end of the test
  // makes use of this.
  for (const TCase& c : cases) {
    // Stores 'Просмотр' outright instead of removing the row, as a missing row would bring in the
    // right's default. It also lowers a right that an earlier case had raised.
    Admin->Exec(set.arg(SqlStrLiteral(QString::fromUtf8(c.Right)), SqlStrLiteral(QStringLiteral("Просмотр"))));
    EXPECT_EQ(AsClerk(c.Sql), QStringLiteral("refused")) << c.What << ", viewing only";
    Admin->Exec(set.arg(SqlStrLiteral(QString::fromUtf8(c.Right)), SqlStrLiteral(QString::fromUtf8(c.Allow))));
    // The clerk's session has just been refused this write, so it also shows that an earlier
    // refusal is not held against him.
    EXPECT_EQ(AsClerk(c.Sql), QString::fromUtf8(c.Answer)) << c.What;
  }
  // One window's right opens no other kind: the works' right changes no alarm equipment.
  Admin->Exec(set.arg(SqlStrLiteral(QStringLiteral("Средства ОПС")), SqlStrLiteral(QStringLiteral("Просмотр"))));
  // Depends on what the loop leaves: its last case gave 'Список работ' the value 'Изменение', and
  // the line above put 'Средства ОПС' back to viewing. Row 99901 is of nomtype 2, so the works'
  // right is present and still must not help.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE nomenclature SET name = 'x' WHERE keynom = 99901")}), QStringLiteral("refused"));
}

// The operation templates and their lines, written as the clerk: refused while the right of the
// templates' reference allows less than the action, let through once it allows it.
TEST_F(ServerRights, OperationTemplatesFollowTheirReferencesRight) {
  // Template 99901 and its line of the same number, the header first. The cases change and delete
  // these two, and each case finds them whole because the one before was undone.
  Admin->Exec(QStringLiteral("INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (99901, 'ПЛАН', 'ОБХ', 'Обход');"
                             "INSERT INTO buhdoper (code, hcode, Plan_Id, Deb, Cre, ZhoCode) VALUES (99901, 99901, 'ПЛАН', '101', '302', 1);"));
  // Carries its own low value, unlike the case of the test before, because the step just below
  // differs from action to action.
  struct TCase {
    const char* What;
    const char* Low;    // the right's value just short of the action
    const char* Allow;  // its value that allows it
    QStringList Sql;
    const char* Answer;
  };
  // The values rise from 'Просмотр' through 'Добавление' and 'Изменение' to 'Удаление', and each
  // case stands on the border: deleting is tried at 'Изменение' and then at 'Удаление'. A rule
  // that let one step too much through would fail the first run. A template is deleted with its
  // lines first, so that none is left without its header, and added the other way round.
  const TCase cases[] = {
      {"adds a template with its line", "Просмотр", "Добавление",
       {"INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (99911, 'ПЛАН', 'ОБХ', 'Новый')",
        "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, ZhoCode) VALUES (99911, 'ПЛАН', 'дб', 'кр', 1) RETURNING Deb"}, "дб"},
      {"changes a template's line", "Добавление", "Изменение",
       {"WITH u AS (UPDATE buhdoper SET Cre = '303' WHERE code = 99901 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"renames a template", "Добавление", "Изменение",
       {"WITH u AS (UPDATE buhhoper SET name = 'Обход 2' WHERE code = 99901 RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"deletes a template with its lines", "Изменение", "Удаление",
       {"DELETE FROM buhdoper WHERE hcode = 99901",
        "WITH d AS (DELETE FROM buhhoper WHERE code = 99901 RETURNING 1) SELECT count(*) FROM d"}, "1"},
  };
  // The same replacement as in the test before, with the name of the right fixed, so that %1 is
  // the value alone. SetUp gave the clerk 'Просмотр' here, and the DELETE removes that row.
  const QString set = QStringLiteral("DELETE FROM UsrRights WHERE usr = 50 AND defcode IN (SELECT rkey FROM DefRights WHERE path = 'Справочники' "
                                     "AND name = 'Шаблоны операций'); INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, %1 "
                                     "FROM DefRights WHERE path = 'Справочники' AND name = 'Шаблоны операций'");
  // A single right serves these cases, so both values are set afresh for each one and their order
  // in the table does not matter.
  for (const TCase& c : cases) {
    Admin->Exec(set.arg(SqlStrLiteral(QString::fromUtf8(c.Low))));
    // The message gives the low value too, since it differs between cases and tells which step of
    // the scale let the write through.
    EXPECT_EQ(AsClerk(c.Sql).toStdString(), "refused") << c.What << ", at " << c.Low;
    Admin->Exec(set.arg(SqlStrLiteral(QString::fromUtf8(c.Allow))));
    EXPECT_EQ(AsClerk(c.Sql).toStdString(), std::string(c.Answer)) << c.What;
  }
}

// Links of posting templates to reference rows, written as the clerk: refused while the right
// of the reference they link (or of the chart) stops at its lowest value, let through once it
// allows the action; a kind no window names is no clerk's.
TEST_F(ServerRights, TemplateLinksFollowTheirReferencesRights) {
  // Four links of different kinds. Two have Account '101', the invoice kind's and the one whose
  // kind no window names, and the last case of the table counts on exactly these two. The kinds
  // are written in small letters, as the server keeps them, because the cases look for them with a
  // plain comparison.
  Admin->Exec(QStringLiteral("INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id, DRef_Id, DTable_Id, Account) VALUES"
                             "  (1, 'ПЛАН', 1, 99901, 'kasscbcoper', 0, '', NULL), (1, 'ПЛАН', 0, 99901, 'billfee', 1, 'billlistblc', NULL),"
                             "  (NULL, 'ПЛАН', 0, 99901, 'orbilltype', 0, '', '101'), (1, 'ПЛАН', 0, 99901, 'без окна', 0, '', '101')"));
  // Adds the path to the right's name, since the last two rights lie outside 'Справочники'.
  struct TCase {
    const char* What;
    const char* Path;
    const char* Right;
    const char* Low;    // the right's lowest value, which allows nothing here
    // Usually the value that allows the write. In the case that deletes a fee's rule with the
    // right to change, it falls short on purpose, and the answer there is refused again.
    const char* Allow;  // its value tried next
    QStringList Sql;
    // Links come back with the table name in small letters: 'BuhShz' is sent and buhshz expected.
    // Compared as UTF-8, because the copied chart's name is Cyrillic.
    const char* Answer;
  };
  // The order matters at the end: cases[9], the copying into a new chart, and cases[10], the
  // moving between accounts, are used below by their numbers, so a new case belongs after them or
  // the numbers have to change. The right may come from either side of a link: the cost code case
  // goes by 'Справочник ШПЗ' while its template table is 'BuhShz'. Changing a linked row deletes
  // the old link and adds a new one in one transaction, and 'Изменение' covers both.
  const TCase cases[] = {
      {"links a cash purpose to a template", "Справочники", "Целевое назначение", "Просмотр", "Добавление",
       {"INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (1, 'ПЛАН', 0, 99901, 'Reference') RETURNING Table_Id"},
       "reference"},
      {"links a cash purpose to a VAT template", "Справочники", "Целевое назначение", "Просмотр", "Изменение",
       {"INSERT INTO buhoperref (Code, Plan_Id, FlgDir, DRef_Id, DTable_Id) VALUES (1, 'ПЛАН', 0, 99901, 'Reference') RETURNING DTable_Id"},
       "reference"},
      {"relinks a budget code operation as its row changes", "Справочники", "Операции по КБК", "Просмотр", "Изменение",
       {"DELETE FROM buhoperref WHERE Table_Id = 'kasscbcoper' AND Ref_Id = 99901",
        "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (2, 'ПЛАН', 1, 99901, 'KassCBCOper') RETURNING Code"}, "2"},
      {"links a cost code to a typical operation", "Справочники", "Справочник ШПЗ", "Добавление", "Изменение",
       {"INSERT INTO buhoperref (DRef_Id, DTable_Id, Table_Id, Plan_Id, Code) VALUES (99901, 'MfShzLst', 'BuhShz', 'ПЛАН', 1) "
        "RETURNING Table_Id"}, "buhshz"},
      {"adds a tax's posting rule", "Справочники", "Налоги", "Просмотр", "Добавление",
       {"INSERT INTO buhoperref (Code, FlgDir, Ref_Id, Table_Id, DRef_Id, DTable_Id) VALUES (1, 0, 99901, 'BillTax', 1, 'billListBlc') "
        "RETURNING Table_Id"}, "billtax"},
      {"deletes a fee's posting rule", "Справочники", "Начисления", "Просмотр", "Удаление",
       {"WITH d AS (DELETE FROM buhoperref WHERE Table_Id = 'billfee' AND Ref_Id = 99901 RETURNING 1) SELECT count(*) FROM d"}, "1"},
      {"deletes a fee's posting rule with the right to change", "Справочники", "Начисления", "Просмотр", "Изменение",
       {"DELETE FROM buhoperref WHERE Table_Id = 'billfee' AND Ref_Id = 99901"}, "refused"},
      {"points an invoice kind at another account", "Справочники", "Виды счетов", "Добавление", "Изменение",
       {"WITH u AS (UPDATE buhoperref SET Account = '102' WHERE Table_Id = 'orbilltype' RETURNING 1) SELECT count(*) FROM u"}, "1"},
      {"adds a payment kind's account", "Справочники", "Виды платежей", "Просмотр", "Добавление",
       {"INSERT INTO buhoperref (Account, FlgDir, Ref_Id, Table_Id, DRef_Id, DTable_Id) VALUES ('101', 0, 99901, 'orPayType', 0, '') "
        "RETURNING Account"}, "101"},
      {"copies links of every kind into a new chart", "АРМ \"Итогар\"", "Переход на новый план счетов", "Нет", "Да",
       {"INSERT INTO buhoperref (Plan_Id, Code, FlgDir, Ref_Id, Table_Id) SELECT 'НОВЫЙ', Code, FlgDir, Ref_Id, Table_Id "
        "FROM buhoperref WHERE Plan_Id = 'ПЛАН' AND Table_Id = 'без окна' RETURNING Plan_Id"}, "НОВЫЙ"},
      {"moves the links of every kind to another account", "Бухгалтерские проводки", "План счетов", "Просмотр", "Просмотр;Изменение",
       {"WITH u AS (UPDATE buhoperref SET Account = '102' WHERE Account = '101' RETURNING 1) SELECT count(*) FROM u"}, "2"},
  };
  // The path is a parameter here as well: %1 is the path, %2 the name and %3 the value. The first
  // two stand in both statements, so that the row removed and the row added belong to the same
  // right.
  const QString set = QStringLiteral("DELETE FROM UsrRights WHERE usr = 50 AND defcode IN (SELECT rkey FROM DefRights WHERE path = %1 "
                                     "AND name = %2); INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, %3 FROM DefRights "
                                     "WHERE path = %1 AND name = %2");
  // Takes the value apart from the case, so that it can set the low value, the allowing one, or
  // another one for a right picked from the table.
  const auto give = [&](const TCase& c, const char* Value) {
    Admin->Exec(set.arg(SqlStrLiteral(QString::fromUtf8(c.Path)), SqlStrLiteral(QString::fromUtf8(c.Right)),
                        SqlStrLiteral(QString::fromUtf8(Value))));
  };
  // The chart's right, which moves any link to another account, stays out of the references' cases.
  give(cases[10], "Просмотр");
  // Rights stay as their last case left them. That is harmless between references, where a link is
  // guarded by its own kind's right, but not for the chart's right, which is why that one was
  // lowered before the loop and is raised in the final case alone.
  for (const TCase& c : cases) {
    give(c, c.Low);
    EXPECT_EQ(AsClerk(c.Sql).toStdString(), "refused") << c.What << ", at " << c.Low;
    // For the copying case this is 'Да', which lets even the kind without a window through, so the
    // right has to be taken back before such links are tested on their own.
    give(c, c.Allow);
    EXPECT_EQ(AsClerk(c.Sql).toStdString(), std::string(c.Answer)) << c.What;
  }
  // With every reference's right, a link of a kind no window names is neither added nor removed;
  // the chart's right moves links to another account and rewrites nothing else of them.
  give(cases[9], "Нет");
  // The chart's right still has 'Просмотр;Изменение' from the last case, and with it this very
  // link could be moved to account 102. Here the column is Code, so the update must be refused:
  // the right covers the account alone.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE buhoperref SET Code = 2 WHERE Table_Id = 'без окна'")}), QStringLiteral("refused"));
  // Runs with the references' rights as the loop raised them. Neither 'firm' nor 'без окна' is a
  // kind that one of those rights stands for, so there is nothing to allow the insert or the
  // deletion.
  for (const char* sql : {"INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (1, 'ПЛАН', 0, 1, 'firm')",
                          "DELETE FROM buhoperref WHERE Table_Id = 'без окна'"})
    EXPECT_EQ(AsClerk({QString::fromUtf8(sql)}).toStdString(), "refused") << sql;
}

// What the server keeps of a clerk's checks between his writes follows the rights: a write the
// clerk saved, and whose answer the server kept, is refused at his next try in the same session
// once the centre or the action is taken away; what is kept is nothing he can write himself.
TEST_F(ServerRights, KeptAnswersFollowTheRightsOfAnOpenSession) {
  // An entry of centre 7, where SetUp places the clerk. It names no key, so the same text can be
  // saved several times in this test.
  const QString ownEntry = QStringLiteral("INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 7, 1) RETURNING reg");
  // The same entry for centre 20. The pair differs in the centre alone, so whichever is refused
  // tells where the server thinks the clerk belongs.
  const QString cityEntry = QStringLiteral("INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 20, 1) RETURNING reg");
  // Depends on two rights at once. If centre 20 is hidden, the answer is f; if it is seen but
  // right 301 only views, the answer is refused; with both it is t.
  const QString cityOrder = QStringLiteral("WITH u AS (UPDATE plp SET sumdoc = sumdoc WHERE regcode = 20 RETURNING 1) "
                                           "SELECT count(*) > 0 FROM u");
  // Saved, so that what the checks worked out is kept.
  EXPECT_EQ(Clerk->Scalar(ownEntry), QStringLiteral("7"));
  // Moves the clerk from centre 7 to centre 20 while his session is open and an answer for centre
  // 7 has just been kept for it.
  Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = 'Город' WHERE usr = 50 AND defcode = 101"));
  // The write that passed a moment ago. Had the server gone by the kept answer, it would return 7
  // again.
  EXPECT_EQ(AsClerk({ownEntry}), QStringLiteral("refused"));
  // Saved through Scalar, so that an answer for the new centre is kept in its turn and can go
  // stale further down.
  EXPECT_EQ(Clerk->Scalar(cityEntry), QStringLiteral("20"));
  // Reading follows the change as writing does: the orders of centre 7 are gone from view and
  // those of centre 20 have come in.
  EXPECT_EQ(Clerk->Scalar(QStringLiteral("SELECT string_agg(DISTINCT regcode::text, ',') FROM plp")), QStringLiteral("20"));
  // Refused and not f: the orders of centre 20 are visible now, and it is the action right, still
  // at viewing, that stops the change.
  EXPECT_EQ(AsClerk({cityOrder}), QStringLiteral("refused"));
  Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = 'Просмотр;Изменение' WHERE usr = 50 AND defcode = 301"));
  // Saved again, so that the permission to change orders is among the kept answers before the next
  // line takes it away.
  EXPECT_EQ(Clerk->Scalar(cityOrder), QStringLiteral("t"));
  Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = 'Просмотр' WHERE usr = 50 AND defcode = 301"));
  // The action right is withdrawn while the centre stays, the other half of what the saved answers
  // cover.
  EXPECT_EQ(AsClerk({cityOrder}), QStringLiteral("refused"));
  // A list of centres given to the user decides over his own centre; emptied, it gives none.
  Admin->Exec(QStringLiteral("INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 1);"
                             "INSERT INTO CouLstRights (HdrCode, CouCode) SELECT Id, 7 FROM CouHdrRights WHERE UsrCode = 50;"));
  // Right 101 still says 'Город', but the list that was just given holds centre 7 alone, and the
  // list wins.
  EXPECT_EQ(AsClerk({cityEntry}), QStringLiteral("refused"));
  EXPECT_EQ(Clerk->Scalar(ownEntry), QStringLiteral("7"));
  // Removes the lines and leaves the header with Kind 1, so the user still has a list, now an
  // empty one.
  Admin->Exec(QStringLiteral("DELETE FROM CouLstRights"));
  // An empty list does not fall back to the centre of right 101 and does not open every centre:
  // nothing may be written, not even where the clerk wrote one step earlier.
  EXPECT_EQ(AsClerk({ownEntry}), QStringLiteral("refused"));
  // The kept answers and their generation are the server's own.
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE AmbRightsGeneration SET N = 1")}), QStringLiteral("refused"));
  // Composes the row with the role's real oid and the current generation, so that it would fit the
  // session if it were stored. The refusal therefore has to come from the table being closed to
  // the clerk, not from a row of the wrong shape.
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO AmbRightsAnswer (Who, Generation, Item, Answer) "
                                    "SELECT r.oid || ':amb_t_user1:', g.N, 'centres', 'all' FROM pg_roles r, AmbRightsGeneration g "
                                    "WHERE r.rolname = 'amb_t_user1'")}),
            QStringLiteral("refused"));
  // The function that stores kept answers is closed to the clerk as well, so the way around the
  // table does not help him.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT AmbKeepAnswer('x', 1, 'centres', 'all')")}), QStringLiteral("refused"));
  // After the three attempts, an entry in centre 20 is still refused, so none of them widened what
  // the clerk may do.
  EXPECT_EQ(AsClerk({cityEntry}), QStringLiteral("refused"));
}

// An administrator passes every rule; the rights the rules name are in the database with the
// programs' own defaults, and a right taken out of the tree allows nothing.
TEST_F(ServerRights, AdministratorsPassTheActionRulesAndMissingRightsAllowNothing) {
  // A document without a centre and a contract of Kind 1, both of which the clerk is refused in
  // another test when his rights fall short. For the administrator neither may throw.
  EXPECT_NO_THROW(Admin->Exec(QStringLiteral("INSERT INTO stordoc DEFAULT VALUES; INSERT INTO AgrHdr (Kind) VALUES (1);")));
  // No row of SetUp gives the clerk a value for this right, so the default stored in the tree
  // decides, and it allows an unposted order.
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO KASSORDER (Stat) VALUES (1) RETURNING 1")}), QStringLiteral("1"));
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO BUHUNIDOC DEFAULT VALUES RETURNING 1")}), QStringLiteral("1"));
  // Takes the right itself out of the tree, not a user's value of it. With it goes the default
  // that let the order through just above.
  Admin->Exec(QStringLiteral("DELETE FROM DefRights WHERE path = 'Касса' AND name = 'Непроведенные ордера'"));
  // The same insert is refused now: a rule that cannot find its right denies the action instead of
  // skipping the check.
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO KASSORDER (Stat) VALUES (1) RETURNING 1")}), QStringLiteral("refused"));
}

// A row a clerk removes and puts back as it was keeps its author, in the same transaction or a
// later one of his session (a window's "Нет" takes back what its pages stored); a row put back
// changed, or by another session, is the writer's own.
TEST_F(ServerRights, ARowPutBackKeepsItsAuthorAndNoOther) {
  // Saved by the administrator with the authors as given: user 52 for one and none for the other.
  // Both lie in centre 7 and are not locked, so the clerk may remove them and put them back.
  Admin->Exec(QStringLiteral("INSERT INTO buhprov (keyprov, plan_id, reg, sumprv, userid) VALUES (9200, 'ПЛАН', 7, 5, 52), (9201, 'ПЛАН', 7, 6, NULL)"));
  // Builds the whole round trip for one entry. Change is glued to the end of a SET list, so it is
  // either empty or starts with a comma: ", sumprv = 7" makes UPDATE gone SET userid = 1, sumprv =
  // 7.
  const auto removeAndPutBack = [](const char* Key, const char* Change) {
    const QString key = QString::fromLatin1(Key);
    // The copy is dropped when the transaction ends, so each case can create it under the same
    // name. Setting userid to 1 before the insert keeps the copy from supplying the right answer:
    // if 52 comes back, the server took it from its own note of the removed row. COALESCE turns a
    // missing author into the word none, which can be told from an empty answer.
    return QStringList{QStringLiteral("CREATE TEMP TABLE gone ON COMMIT DROP AS SELECT * FROM buhprov WHERE keyprov = ") + key,
                       QStringLiteral("DELETE FROM buhprov WHERE keyprov = ") + key,
                       QStringLiteral("UPDATE gone SET userid = 1") + QString::fromLatin1(Change),
                       QStringLiteral("INSERT INTO buhprov SELECT * FROM gone RETURNING COALESCE(userid::text, 'none')")};
  };
  // The answers are users: 52 is the maker in SetUp's rows and 50 the clerk. The last case removes
  // nothing: an UPDATE that names the author the row already has leaves 52 in place, whereas the
  // first test shows that naming user 1 does not hand an entry over.
  struct TCase {
    const char* What;
    QStringList Sql;
    const char* Answer;
  } const cases[] = {
      {"puts another's entry back as it was", removeAndPutBack("9200", ""), "52"},
      {"puts an entry of no author back as it was", removeAndPutBack("9201", ""), "none"},
      {"puts another's entry back with another sum", removeAndPutBack("9200", ", sumprv = 7"), "50"},
      {"puts another's entry back under another key", removeAndPutBack("9200", ", keyprov = 9202"), "50"},
      {"changes an entry naming the author it has", {"UPDATE buhprov SET (sumprv, userid) = (8, 52) WHERE keyprov = 9200 RETURNING userid"}, "52"},
  };
  // Four of the five cases use entry 9200 and each expects it with sum 5 and author 52, so they
  // depend on the previous attempt having been undone.
  for (const TCase& c : cases) EXPECT_EQ(AsClerk(c.Sql).toStdString(), std::string(c.Answer)) << c.What;

  // Taken back later by the same session, as a window's journal does; no other session puts it
  // back under that author.
  Clerk->Exec(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM buhprov WHERE keyprov = 9200; DELETE FROM buhprov WHERE keyprov = 9200"));
  // The same login in a second session. A note bound to the login would serve it too; the test
  // wants the note bound to the session that removed the row.
  amb::pg::PgConnection second(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog + QStringLiteral(" user=") + kClerkRole);
  // Sends the removed entry exactly as it was, author 52 included, and becomes its author itself.
  // The insert is undone, which leaves key 9200 free for the real return below.
  EXPECT_EQ(amb::test::ClerkAnswer(second, {QStringLiteral("INSERT INTO buhprov (keyprov, plan_id, reg, sumprv, userid) VALUES (9200, 'ПЛАН', 7, 5, 52) "
                                                           "RETURNING userid")}),
            QStringLiteral("50"));
  // In a later transaction than the deletion. The table kept was made without ON COMMIT DROP and
  // lives as long as the session, so the row is still at hand.
  EXPECT_EQ(Clerk->Scalar(QStringLiteral("INSERT INTO buhprov SELECT * FROM kept RETURNING userid")), QStringLiteral("52"));
  // The notes of removed authors are closed to the clerk even for reading.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT count(*) FROM AmbRemovedAuthor")}), QStringLiteral("refused"));
}

// The documents that keep their author's login keep it the same way: a row the clerk removed
// and puts back as it was, in a later transaction as a window's "Нет" does, is the maker's; put
// back changed it is the clerk's. A session keeps only its latest notes, and the notes of a
// session that ended go.
TEST_F(ServerRights, ARowPutBackKeepsTheLoginOfItsAuthor) {
  // Opens what the four tables need, so that the author is the one thing in question: rights to
  // add, change and delete, and Kind 2, which gives every centre, because the documents are stored
  // without one. The old values of four rights are deleted before new ones are inserted, and right
  // 301 is updated in place. Each document gets the login maker, which belongs to no user here and
  // so cannot be mistaken for what the server writes by itself.
  Admin->Exec(QStringLiteral(
      "UPDATE UsrRights SET value = 'Просмотр;Добавление;Изменение;Удаление' WHERE usr = 50 AND defcode = 301;"
      "DELETE FROM UsrRights WHERE usr = 50 AND defcode IN (361, 2000000003, 2000000010, 2000000011);"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 361, 'Изменение'),"
      "  (50, 2000000003, 'Просмотр;Добавление;Изменение;Удаление'), (50, 2000000010, 'Просмотр;Добавление;Изменение;Удаление'),"
      "  (50, 2000000011, 'Просмотр;Добавление;Изменение;Удаление');"
      "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 2);"
      "INSERT INTO plp (keyplp, shuser) VALUES (990001, 'maker');"
      "INSERT INTO kassorder (code, stat, shuser) VALUES (990001, 0, 'maker');"
      "INSERT INTO bankhorder (code, shuser) VALUES (990001, 'maker');"
      "INSERT INTO stordoc (keydoc, shuser) VALUES (990001, 'maker');"));
  struct TCase {
    const char* Table;
    const char* Key;
    // A single assignment appended to UPDATE kept SET. It has to touch a column that the table has
    // and that is not the author, so the four tables need their own.
    const char* Change;
    // The statements table stores the user's short name, clerk, while the other three store the
    // login.
    const char* Own;  // what the server writes for the clerk
  } const cases[] = {{"plp", "keyplp", "numdoc = '7'", "amb_t_user1"},
                     {"kassorder", "code", "comm = 'иначе'", "amb_t_user1"},
                     {"bankhorder", "code", "sumbeg = 1", "clerk"},
                     {"stordoc", "keydoc", "comm = 'иначе'", "amb_t_user1"}};
  // Each statement its own transaction, as the window's save and its taking back are.
  const auto put = [this](const QString& Sql) { return Clerk->Scalar(Sql); };
  // For each table: remove and put back twice unchanged, then once changed. The steps build on
  // each other, as nothing is undone here.
  for (const TCase& c : cases) {
    const QString t = QString::fromLatin1(c.Table), key = QString::fromLatin1(c.Key) + QStringLiteral(" = 990001");
    // Counts the removed rows, so that a document hidden from the clerk would show as 0 and not
    // pass for a deletion.
    const QString remove = QStringLiteral("WITH d AS (DELETE FROM %1 WHERE %2 RETURNING 1) SELECT count(*) FROM d").arg(t, key);
    const QString putBack = QStringLiteral("INSERT INTO %1 SELECT * FROM kept RETURNING shuser").arg(t);
    // The copy is made before the removal and its author overwritten with the clerk's login. When
    // maker comes back, it cannot have come from the copy.
    Clerk->Exec(QStringLiteral("CREATE TEMP TABLE kept AS SELECT * FROM %1 WHERE %2; UPDATE kept SET shuser = 'amb_t_user1'").arg(t, key));
    // ASSERT and not EXPECT: if the document were still there, the insert that follows would run
    // into its own key and the rest would say nothing.
    ASSERT_EQ(put(remove), QStringLiteral("1")) << c.Table;
    EXPECT_EQ(put(putBack), QStringLiteral("maker")) << c.Table;
    // A second round on the row just put back: the author has to be noted again at this removal,
    // and not used up by the first return.
    ASSERT_EQ(put(remove), QStringLiteral("1")) << c.Table;
    EXPECT_EQ(put(putBack), QStringLiteral("maker")) << c.Table << ", removed again";
    ASSERT_EQ(put(remove), QStringLiteral("1")) << c.Table;
    // Changes the copy and not the document, which is removed at this point. The server then gets
    // a row that differs from the one it noted.
    Clerk->Exec(QStringLiteral("UPDATE kept SET ") + QString::fromUtf8(c.Change));
    EXPECT_EQ(put(putBack), QLatin1String(c.Own)) << c.Table << ", put back changed";
    // The next table has other columns and creates its own copy under the same name.
    Clerk->Exec(QStringLiteral("DROP TABLE kept"));
  }

  // Notes are counted by server process, which is how a session is told apart. Admin runs the
  // query, since the clerk may not read the table.
  const QString notes = QStringLiteral("SELECT count(*) FROM AmbRemovedAuthor WHERE Pid = %1");
  // Asked through the clerk's own connection, as the function answers for the session that calls
  // it.
  const QString clerkPid = put(QStringLiteral("SELECT pg_backend_pid()"));
  // Keys 990101 to 1000105, five more than the 10000 notes a session is expected to keep.
  Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, shuser) SELECT 990100 + g, 'maker' FROM generate_series(1, 10005) g"));
  // One statement removes all 10005 documents. The bound leaves out 990001, which the loop put
  // back.
  EXPECT_EQ(put(QStringLiteral("WITH d AS (DELETE FROM plp WHERE keyplp > 990100 RETURNING 1) SELECT count(*) FROM d")),
            QStringLiteral("10005"));
  // 10005 removals leave 10000 notes, so the limit holds within a single statement and also counts
  // the notes that the loop above made.
  EXPECT_EQ(Admin->Scalar(notes.arg(clerkPid)), QStringLiteral("10000"));
  // Declared outside the block because the number is needed after the connection it belongs to is
  // closed.
  QString endedPid;
  {
    // Lives inside the braces alone: leaving them closes the connection and ends the session,
    // which is the event under test.
    amb::pg::PgConnection ended(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog + QStringLiteral(" user=") + kClerkRole);
    endedPid = ended.Scalar(QStringLiteral("SELECT pg_backend_pid()"));
    Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, shuser) VALUES (990002, 'maker')"));
    ended.Exec(QStringLiteral("DELETE FROM plp WHERE keyplp = 990002"));
    // Checked while the session is still open. Without a note here, the final count of 0 would
    // prove nothing.
    EXPECT_EQ(Admin->Scalar(notes.arg(endedPid)), QStringLiteral("1"));
  }
  // A document for a further session to remove, put in after the ended session made its note.
  Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, shuser) VALUES (990003, 'maker')"));
  amb::pg::PgConnection next(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog + QStringLiteral(" user=") + kClerkRole);
  // A server process goes away a little after its client has closed, so its number is looked for
  // in pg_stat_activity until it is gone: up to 100 tries with 20 ms between them, about two
  // seconds. If the time runs out, the test goes on and the last check decides.
  for (int i = 0; i < 100 && Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ") + endedPid) != QStringLiteral("0"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A removal by another session is what the test uses to set off the clearing, so it has to come
  // after the wait: while the old process was still listed, its notes could count as those of a
  // living session.
  next.Exec(QStringLiteral("DELETE FROM plp WHERE keyplp = 990003"));
  // The count that was 1 while the session lived is 0 after a different session has made a note.
  EXPECT_EQ(Admin->Scalar(notes.arg(endedPid)), QStringLiteral("0"));
}

// What a plain clerk may write, walked over the whole catalogue: a table only under a check of
// the server (its centre and action rules, the document of its lines, a switch right, row
// policies for writing) or as a log he only adds to; no view, no truncation, no counter set by
// hand; every definer and trigger function on a fixed path, owned by the role made for them.
QString OpenObjects(amb::pg::PgConnection& Conn, const QString& Role) {
  // Quoted once and then used as a literal for the four privilege questions in the query.
  const QString role = SqlStrLiteral(Role);
  // Lists what the role may insert into, update, delete from or truncate, minus the objects that
  // are accounted for. Only plain and partitioned tables without TRUNCATE can be excused, so a
  // writable view is listed whatever stands behind it. The excuses are a trigger whose name fits
  // the pattern, such as AmbCheckAdd or AmbCheckLines2Change, a write policy, or a place on the
  // list of logs without UPDATE. A new kind of check has to fit the pattern, or its table shows up
  // here. With nothing found, string_agg gives NULL, which the test reads as an empty text.
  return Conn.Scalar(QStringLiteral(
      "WITH w AS (SELECT c.oid, c.relname, c.relkind,"
      "                  has_table_privilege(%1, c.oid, 'INSERT') AS i, has_table_privilege(%1, c.oid, 'UPDATE') AS u,"
      "                  has_table_privilege(%1, c.oid, 'DELETE') AS d, has_table_privilege(%1, c.oid, 'TRUNCATE') AS t"
      "             FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f'))"
      "SELECT string_agg(w.relname, ' ' ORDER BY w.relname) FROM w"
      " WHERE (w.i OR w.u OR w.d OR w.t)"
      "   AND NOT (w.relkind IN ('r', 'p') AND NOT w.t AND ("
      "        EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = w.oid"
      "                   AND g.tgname ~ '^(AmbCheck(Lines[0-9]*|Statement)?(Add|Change|Delete)|AmbCheckSwitch)$')"
      "     OR EXISTS (SELECT 1 FROM pg_policy p WHERE p.polrelid = w.oid AND p.polcmd <> 'r'"
      "                   AND (COALESCE(pg_get_expr(p.polqual, p.polrelid), '') <> 'true'"
      "                        OR COALESCE(pg_get_expr(p.polwithcheck, p.polrelid), '') <> 'true'))"
      "     OR (NOT w.u AND w.relname IN ('ambeventlog', 'ambtableslog', 'buhplanhst', 'clragrhst', 'plmessageslog',"
      "                                   'amblogsql', 'ambdelrec', 'ambprogramlog', 'ambtableslink'))))")
                         .arg(role));
}

// Asks the system catalogue instead of trying statements, so tables added later are covered
// without a new case. It goes through tables, counters, functions and the names of the rights,
// repeats the last in a database without demo rows, and ends by making two tables of its own to
// prove that the walk does find an open one.
TEST_F(ServerRights, EveryObjectAClerkWritesIsGuarded) {
  // Names what is open, separated by spaces, so a failure shows at once which tables to look at.
  EXPECT_EQ(OpenObjects(*Clerk, kClerkRole).toStdString(), "") << "written by every clerk under no check";
  // UPDATE on a sequence is what setval needs; drawing the next number works with USAGE alone, and
  // the first test shows that the clerk can do it. The function is called without a role, so it
  // answers for the clerk's session. The CASE repeats the test of relkind because the planner may
  // reorder the conditions, and the function raises an error for something that is not a sequence.
  EXPECT_EQ(Clerk->Scalar(QStringLiteral("SELECT string_agg(relname, ' ') FROM pg_class WHERE relkind = 'S' "
                                         "AND relnamespace = 'public'::regnamespace "
                                         "AND CASE WHEN relkind = 'S' THEN has_sequence_privilege(oid, 'UPDATE') END")),
            QString());
  // A function that runs with its owner's rights looks names up along the search path, so the path
  // has to be fixed on it and not taken from the caller. Trigger functions need the fixed path
  // too, but the owner amb_definer is asked of the first group alone. A function without settings
  // has a NULL proconfig, which unnests to no rows and so is listed. The doubled backslash reaches
  // SQL as one and makes the underscore a plain character in LIKE.
  EXPECT_EQ(Clerk->Scalar(QStringLiteral(
                "SELECT string_agg(p.oid::regprocedure::text, ' ') FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace"
                "   AND (p.prosecdef OR p.prorettype = 'trigger'::regtype)"
                "   AND (NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) s WHERE s LIKE 'search\\_path=%')"
                "        OR (p.prosecdef AND pg_get_userbyid(p.proowner) <> 'amb_definer'))")),
            QString());
  // Every right a rule names is in the tree, in the demo rows and in a database made without them.
  const QString missing = QStringLiteral(
      "SELECT string_agg(DISTINCT m.RPath || '/' || m.RName, ', ') FROM AmbActionRightMap() m WHERE m.RName IS NOT NULL"
      "   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = COALESCE(m.RPath, '') AND d.name = m.RName)");
  // An empty path and a missing one count as the same, and rules that name no right are passed
  // over. A name misspelt in a rule would appear here, and it matters because a right that is not
  // found denies the action.
  EXPECT_EQ(Admin->Scalar(missing).toStdString(), "");
  // A second database, made without the demo rows, where the rights come from what the database
  // itself is created with.
  const QString bareName = amb::test::TestDatabase::CreateExtra();
  amb::pg::PgConnection bare(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + bareName);
  EXPECT_EQ(bare.Scalar(missing).toStdString(), "");
  // There a user of no values has the programs' own defaults: the e-payments' windows only show,
  // the procurements' and claims' allow nothing.
  bare.Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (50, 'amb_t_user1', 'clerk')"));
  // Roles belong to the whole cluster, so the same login works in the second database. The user's
  // row does not, which is why it was inserted there just above.
  amb::pg::PgConnection bareClerk(amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + bareName + QStringLiteral(" user=") + kClerkRole);
  // The clerk has no values in this database at all, so these refusals are the work of the
  // defaults.
  for (const char* sql : {"INSERT INTO AgrBnkHdr (FlgDir) VALUES (2)", "INSERT INTO ZakHdr (Id) VALUES (990001)",
                          "INSERT INTO ZakClaim (Id) VALUES (990001)"})
    EXPECT_EQ(amb::test::ClerkAnswer(bareClerk, {QString::fromUtf8(sql)}), QStringLiteral("refused")) << sql;

  // A table made later is read, not written, until a check guards it; granted by hand, it shows.
  Admin->Exec(QStringLiteral("CREATE TABLE amb_t_later (id INTEGER PRIMARY KEY, x TEXT);"
                             "CREATE TABLE amb_t_later_doc (id INTEGER PRIMARY KEY, reg INTEGER);"
                             "SELECT AmbServerRights();"));
  // Both tables were made before AmbServerRights ran. The first has no column for a centre and is
  // left readable only. The second has reg, gets the centre's check and may therefore be inserted
  // into. Joined to text, booleans read true and false and not t and f.
  EXPECT_EQ(Clerk->Scalar(QStringLiteral("SELECT has_table_privilege('amb_t_later', 'SELECT') || '/' || "
                                         "has_table_privilege('amb_t_later', 'INSERT') || '/' || "
                                         "has_table_privilege('amb_t_later_doc', 'INSERT')")),
            QStringLiteral("true/false/true"));
  // The privilege alone does not let the row in: centre 20 is not the clerk's, and the check made
  // for the new table says so.
  EXPECT_EQ(AsClerk({QStringLiteral("INSERT INTO amb_t_later_doc VALUES (1, 20)")}), QStringLiteral("refused"));
  // Opens the first table the way a hand-made grant would, to a role whose privileges the clerk
  // shares. No check stands on the table, so the walk has to report it.
  Admin->Exec(QStringLiteral("GRANT INSERT ON amb_t_later TO amb_user"));
  // Split into names, because a search in the whole text would find amb_t_later inside
  // amb_t_later_doc as well.
  const QStringList open = OpenObjects(*Clerk, kClerkRole).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_TRUE(open.contains(QStringLiteral("amb_t_later"))) << "a table open by hand goes unseen";
  // The table with a centre may be written too, but under its check, so it must stay off the list.
  // Together with the line above, it shows that the walk tells the two apart.
  EXPECT_FALSE(open.contains(QStringLiteral("amb_t_later_doc")));
}

// The numbers proposed for a new document run on from every centre's documents, though the
// clerk sees only his own centre's rows.
// A database whose checks once read an object's kind of work as a centre is set right again.
TEST_F(ServerRights, AColumnThatNamesNoCentreLosesItsOldCentreRules) {
  // Builds the old state by hand: a restrictive policy that hides all rows of EngObjSrv and
  // statement checks that take RegCode for a centre. AmbServerRights then runs over it and is
  // expected to remove both. The order matters, since rules added after that call would simply
  // stay.
  Admin->Exec(QStringLiteral("CREATE POLICY amb_centre ON EngObjSrv AS RESTRICTIVE FOR SELECT USING (false);"
                             "SELECT AmbMakeStatementCheck('engobjsrv', 'AmbCheck', 'AmbCheckWrites', ARRAY['regcode', 'srvkey', '', '']);"
                             "SELECT AmbServerRights();"));
  // Restrictive policies are joined with AND, so if the old one had stayed, its USING (false)
  // would give 0 whatever the others allow.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT count(*) FROM EngObjSrv WHERE ObjCode = 5001")}), QStringLiteral("2"));
  // The triggers are looked up by exact name, with capitals, since they were created under quoted
  // names. Having none of the three shows that the checks themselves are gone and not just the
  // policy.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'engobjsrv'::regclass "
                                         "AND tgname IN ('AmbCheckAdd', 'AmbCheckChange', 'AmbCheckDelete')")),
            QStringLiteral("0"));
  // Clearing the old rules must not leave the table open: the rule that ties the works to their
  // object still refuses the deletion.
  EXPECT_EQ(AsClerk({QStringLiteral("DELETE FROM EngObjSrv")}), QStringLiteral("refused"));
}

// Checks the functions that propose the next number. If they looked through the clerk's eyes, they
// would propose numbers that another centre has already used.
TEST_F(ServerRights, NumberProposalsRunOnFromEveryCentresDocuments) {
  // All three rows are of centre 20, with numbers well above the others. The distribution's number
  // is text with spaces around it, and the packet is text as well, so the functions have to read
  // numbers out of strings.
  Admin->Exec(QStringLiteral("INSERT INTO ZakHdr (Id, Reg, NumReg, DateReg) VALUES (99001, 20, 41, '2031-03-01');"
                             "INSERT INTO MfShzHdr (Reg, NumDoc) VALUES (20, ' 97531 ');"
                             "INSERT INTO pay (Reg, FlgDir, Packet) VALUES (20, 0, '975310');"));
  // The clerk's own query finds no procurement of that year, which proves that the row is hidden
  // from him and that 41 below comes from the function.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT COALESCE(max(NumReg), 0) FROM ZakHdr WHERE DateReg >= '2031-01-01'")}), QStringLiteral("0"));
  // Five answers in one text: the highest register number of 2031 is 41, the highest distribution
  // number 97531 with its spaces dropped, the highest packet 975310; that packet is taken and
  // 975311 is free. Joining the parts turns the booleans into true and false.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT AmbTopRegNumber('ZakHdr', 2031) || '/' || AmbTopShzNumber() || '/' ||"
                                    " AmbTopPacketNumber() || '/' || AmbPacketTaken('975310') || '/' || AmbPacketTaken('975311')")}),
            QStringLiteral("41/97531/975310/true/false"));
  // Only the register numbers of the procurement documents.
  EXPECT_TRUE(AsClerk({QStringLiteral("SELECT AmbTopRegNumber('UsrList', 2031)")}).contains(QLatin1String("no register numbers")));
}

// A new asset card's number and inventory number run on from another centre's cards, by the
// same fields as the clerk's own proposal; a centre named keeps to that centre.
TEST_F(ServerRights, CardNumberProposalsRunOnFromEveryCentresCards) {
  // Two cards of centre 20 that differ in the employee, so that a filter on 9911 picks the lower
  // one. The first inventory number has spaces around it and the second has none.
  Admin->Exec(QStringLiteral("INSERT INTO MFCard (OfcNum, InvNum, EmpCode, Account, Place, BudCode, Plan_Id, Reg) VALUES"
                             " (97001, ' 2100000002 ', 9911, '101.3', '04', 5, 'ПЛАН', 20),"
                             " (97005, '2100000006', 9912, '101.3', '04', 5, 'ПЛАН', 20)"));
  // None of the new cards is visible to the clerk by number or by inventory number, so the answers
  // below cannot come from rows he reads himself.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT count(*) FROM MFCard WHERE OfcNum > 97000 OR InvNum LIKE '%21000000%'")}), QStringLiteral("0"));
  // Without filters the highest card number is 97005. With employee 9911 and the matching fields
  // it is 97001. The same fields with centre 7 find nothing, and COALESCE makes that 0, because a
  // NULL would blank the whole joined text. Inventory numbers run to 2100000006 over all centres,
  // while for centre 7 the highest stays below 2100000000, which is compared and not written out,
  // so that it does not depend on the demo's cards.
  EXPECT_EQ(AsClerk({QStringLiteral("SELECT AmbTopCardNumber(0, NULL, NULL, NULL, NULL, NULL, NULL) || '/' ||"
                                    " AmbTopCardNumber(0, 9911, '101.3', '04', 5, NULL, 'ПЛАН') || '/' ||"
                                    " COALESCE(AmbTopCardNumber(0, 9911, '101.3', '04', 5, 7, 'ПЛАН'), 0) || '/' ||"
                                    " AmbTopInventoryNumber(NULL) || '/' || (COALESCE(AmbTopInventoryNumber(7), 0) < 2100000000)")}),
            QStringLiteral("97005/97001/0/2100000006/true"));
}

}  // namespace
