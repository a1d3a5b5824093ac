// A clerk who reaches the server with a client of his own: logged in as a plain role with the
// right "Просмотр" on payment orders and the centre "Нагорный" (7) only, on the demo rows.
#include "PgConnection.h"
#include "SqlUtils.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kClerk = 50;
const QString kClerkRole = QStringLiteral("amb_t_user1");

class ServerRights : public ::testing::Test {
protected:
  void SetUp() override {
    FCatalog = amb::test::TestDatabase::CreateDemo();
    const QString base = amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + FCatalog;
    Admin = std::make_unique<amb::pg::PgConnection>(base);
    Admin->Exec(QStringLiteral(
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (50, 'amb_t_user1', 'clerk', 'Clerk');"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 101, 'Нагорный'), (50, 301, 'Просмотр');"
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
        "INSERT INTO AmbTablesLink (SrcTBL, SrcID, DstTBL, DstCode) VALUES"
        "  ('ClrPay', '22222222-2222-2222-2222-222222222222', 'PAY', 1),"
        "  ('ClrPay', '22222222-2222-2222-2222-222222222222', 'PAY', 2);"));
    Clerk = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=") + kClerkRole);
    // Another user's session holds an entry of the clerk's own centre.
    Other = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=amb_t_user2"));
    Other->Exec(QStringLiteral("SELECT * FROM AmbLockDoc('buhprov', '9100', '', 1, 'x', 'y')"));
  }

  // Runs the statements as the clerk in a transaction that is rolled back; the last one's
  // first value, or "refused" when the server refused.
  QString AsClerk(const QStringList& Statements) {
    Clerk->Exec(QStringLiteral("BEGIN"));
    QString answer;
    try {
      for (qsizetype i = 0; i + 1 < Statements.size(); ++i) Clerk->Exec(Statements[i]);
      answer = Clerk->Scalar(Statements.back());
    } catch (const EPgError& e) {
      const bool refusal = e.SqlState() == QLatin1String("42501") || e.Message().contains(QLatin1String("row-level security"));
      answer = refusal ? QStringLiteral("refused") : e.Message();
    }
    Clerk->Exec(QStringLiteral("ROLLBACK"));
    return answer;
  }

  QString FCatalog;
  std::unique_ptr<amb::pg::PgConnection> Admin, Clerk, Other;
};

TEST_F(ServerRights, PlainClerkIsRefusedWhatHisRightsDoNotAllow) {
  struct TCase {
    const char* What;
    QStringList Sql;
    const char* Answer;
  };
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
                                   "VALUES (2, 0, 'Mail', 'Server', 'smtp') RETURNING Value"}, "smtp"},
      // Centres and actions.
      {"changes another centre's order", {"UPDATE plp SET sumdoc = 1 WHERE regcode = 20"}, "refused"},
      {"changes an order with Просмотр only", {"UPDATE plp SET sumdoc = sumdoc WHERE regcode = 7"}, "refused"},
      {"deletes another centre's entries", {"DELETE FROM buhprov WHERE reg = 20"}, "refused"},
      {"adds an entry to another centre", {"INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 20, 1)"}, "refused"},
      {"moves its entry to another centre", {"INSERT INTO buhprov (keyprov, plan_id, reg) VALUES (9001, 'ПЛАН', 7)",
                                             "UPDATE buhprov SET reg = 20 WHERE keyprov = 9001"}, "refused"},
      {"changes a document another user locked", {"UPDATE buhprov SET comm = 'x' WHERE keyprov = 9100"}, "refused"},
      {"adds an entry to its own centre", {"INSERT INTO buhprov (plan_id, reg, sumprv) VALUES ('ПЛАН', 7, 1) RETURNING reg"}, "7"},
      {"reads every centre's orders", {"SELECT count(*) > 0 FROM plp WHERE regcode = 20"}, "t"},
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
      // Versions, report definitions, sessions and locks.
      {"stops every start", {"INSERT INTO AmbVersionLog (ProgID, MajorVersion, CheckP) VALUES ('paydoc', 99, 1)"}, "refused"},
      {"rewrites a shared report's SQL", {"UPDATE XLReportQry SET Body = 'DELETE FROM plp' WHERE HdrCode = 9001"}, "refused"},
      {"adds a report", {"INSERT INTO XLReportHdr (Name) VALUES ('mine')"}, "refused"},
      {"forges a session", {"INSERT INTO AmbProcInfo (SpId, LoginTime) VALUES (1, now())"}, "refused"},
      {"removes a lock", {"DELETE FROM AmbLocks"}, "refused"},
      {"locks as another", {"SELECT * FROM AmbLockDoc('bill', '16', 'forged', 1, 'adm8', 'chiefacc')",
                            "SELECT UsrID FROM AmbLocks WHERE DocID = '16'"}, "amb_t_user1"},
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
  for (const TCase& c : cases) EXPECT_EQ(AsClerk(c.Sql), QLatin1String(c.Answer)) << c.What;
}

// The same statements pass for users whose rights allow them.
TEST_F(ServerRights, RightsHeldInTheDatabaseLetTheWritesThrough) {
  Admin->Exec(QStringLiteral(
      "UPDATE UsrRights SET value = 'Просмотр;Изменение' WHERE usr = 50 AND defcode = 301;"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 2, 'Да'), (50, 351, 'Да');"
      "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 1);"
      "INSERT INTO CouLstRights (HdrCode, CouCode) SELECT Id, 20 FROM CouHdrRights WHERE UsrCode = 50;"));
  EXPECT_EQ(AsClerk({QStringLiteral("WITH u AS (UPDATE plp SET sumdoc = sumdoc WHERE regcode = 20 RETURNING 1) "
                                    "SELECT count(*) > 0 FROM u")}),
            QStringLiteral("t"));
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE plp SET sumdoc = sumdoc WHERE regcode = 7")}), QStringLiteral("refused"));
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE XLReportQry SET Body = 'SELECT 2' WHERE HdrCode = 9001 RETURNING Body")}),
            QStringLiteral("SELECT 2"));
  EXPECT_EQ(AsClerk({QStringLiteral("UPDATE CouHdrRights SET Kind = 2 WHERE UsrCode = 50 RETURNING Kind")}), QStringLiteral("2"));
  // A login name of 63 bytes is a user.
  const QString longName = QString(63, QLatin1Char('u'));
  Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName) VALUES (51, %1)").arg(SqlStrLiteral(longName)));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT UsrName FROM UsrList WHERE UsrCode = 51")), longName);
}

}  // namespace
