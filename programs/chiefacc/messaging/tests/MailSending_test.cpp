// Mail-like messages on the test database: a sending with copies is all or nothing, the copies'
// name lists, the notification of live programs only, the read log and the answer.
#include "AmbDatabase.h"
#include "MesSection.h"
#include "MessageThread.h"
#include "PgConnection.h"
#include "PlMessageRec.h"
#include "TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUuid>
#include "AmbQuery.h"
#include <gtest/gtest.h>

namespace {

// The fixture keeps two ways into one test database: Admin, a connection of its own for raw SQL,
// and the current database opened by OpenCurrentOnTest, through which the record and sending code
// runs. A check made through Admin sees only what the sending has committed, so rows of an
// unfinished transaction cannot satisfy it. User1Online adds listening programs for user 902, and
// Draft stores the unsent message that a test then passes to SendPlMessage.
class MailSendingTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (901,'amb_t_admin','Админ'), (902,'amb_t_user1','Бух1'),"
                               " (911,'Петров','П'), (912,'Иванов','И'), (913,'Иванова','И'), (914,'Сидоров','С') ON CONFLICT DO NOTHING"));
    amb::test::OpenCurrentOnTest();
    // Deliver is static, so a handler left by another test in the same process would still be in
    // place here.
    TMessageThread::Deliver = nullptr;
  }
  void TearDown() override {
    // Each listener is finished before its object goes. The databases in Users are still alive
    // here, since they go only with the fixture.
    for (auto& l : Listeners) l->Finit();
    Listeners.clear();
    MessageList()->Clear();
  }
  // user1 runs two programs; a third registration of his belongs to a program that ended.
  void User1Online() {
    for (const char* name : {"U1a", "U1b"}) {
      auto db = amb::test::ConnectOnTest(QString::fromLatin1(name), QStringLiteral("amb_t_user1"));
      db->UsrExist = true;
      // ConnectOnTest hands the database over with UsrExist not yet set by this helper; closing
      // and opening makes the session start with the flag on.
      db->Close();
      db->Open();
      // The listener opens while user1's database is the current one. The former database is put
      // back before the assertion, because ASSERT_TRUE returns at once and would leave the rest of
      // the test running as user1.
      TAmbDatabase* previous = ExchangeCurrentDatabase(db.get());
      auto l = std::make_unique<TMessageThread>();
      const bool ok = l->Open(QString::fromLatin1(name));
      ExchangeCurrentDatabase(previous);
      ASSERT_TRUE(ok) << l->ErrorText().toStdString();
      Listeners.push_back(std::move(l));
      Users.push_back(std::move(db));
    }
    // The ID is a fixed one so that the test can look for notifications to this registration by
    // its WaitID. No listener of the test stands behind the row.
    Admin->Exec(QStringLiteral("INSERT INTO AmbMessageWait (ID, SPID, LoginTime, ParentSPID, ParentLoginTime, ARM, UserID) VALUES "
                               "('6d1c1f3e-0000-4000-8000-000000000001', 1, now(), 1, now() - interval '1 day', 'Склад', 902)"));
  }
  // A draft as the edit window stores it when it opens.
  std::unique_ptr<TPlMessageRec> Draft(int Dst, const QString& DstName, const QString& Codes = QString(), const QString& Names = QString()) {
    auto r = std::make_unique<TPlMessageRec>();
    r->SetInt("SrcUsrCode", CurrentUserCode());
    r->SetStr("SrcUsrName", CurrentUserName());
    r->SetInt("DstUsrCode", Dst);
    r->SetStr("DstUsrName", DstName);
    r->SetStr("DstCodes", Codes);
    r->SetStr("DstNames", Names);
    r->SetStr("Subject", QStringLiteral("Отчёт"));
    r->SetStr("Body", QStringLiteral("Текст"));
    r->SetInt("Status", 0);
    // EXPECT and not ASSERT, because a fatal assertion may stand only in a function that returns
    // void.
    EXPECT_TRUE(r->Insert());
    return r;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::vector<std::unique_ptr<TAmbDatabase>> Users;
  // Declared after Users, hence destroyed before it: a listener never outlives the database it was
  // opened on.
  std::vector<std::unique_ptr<TMessageThread>> Listeners;
};

// Each row names everybody but its own recipient, the main recipient first and then the copies in
// their order. For 911 with copies 912,914 the row of 914 reads "Петров,Иванов", and the row of
// 911 keeps the list as it was written.
TEST_F(MailSendingTest, ASendingStoresOneSentRowPerRecipientWithTheOthersNamed) {
  struct Case {
    int Dst;
    const char* DstName;
    const char* Codes;
    const char* Names;
    const char* Expected;  // "name=DstNames" per row, by recipient code
  } cases[] = {
      {911, "Петров", "", "", "Петров="},
      {911, "Петров", "912,914", "Иванов,Сидоров", "Петров=Иванов,Сидоров|Иванов=Петров,Сидоров|Сидоров=Петров,Иванов"},
      // A name that begins another one cuts nothing of it.
      {914, "Сидоров", "912,913", "Иванов,Иванова", "Иванов=Сидоров,Иванова|Иванова=Сидоров,Иванов|Сидоров=Иванов,Иванова"},
  };
  for (const Case& c : cases) {
    auto r = Draft(c.Dst, QString::fromUtf8(c.DstName), QString::fromUtf8(c.Codes), QString::fromUtf8(c.Names));
    ASSERT_TRUE(SendPlMessage(*r)) << c.Names;
    const QString grp = r->Str("GrpCode");
    // COALESCE is needed because NULL joined to a string gives NULL, and string_agg skips NULLs: a
    // recipient without companions would drop out of the result. A row left unsent or without
    // SrcProgID is filtered out and so shows as a missing part.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DstUsrName || '=' || COALESCE(DstNames,''), '|' ORDER BY DstUsrCode) FROM PlMessages "
                                    "WHERE GrpCode = '%1' AND Status = 1 AND SrcProgID IS NOT NULL")
                         .arg(grp)).toStdString(),
              QString::fromUtf8(c.Expected).toStdString())
        << c.Names;
    // One server time for the whole sending, the message's own included.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT RegDate) FROM PlMessages WHERE GrpCode = '%1'").arg(grp)), QStringLiteral("1"));
    // The record in memory has to follow its row, as the caller goes on using the object it
    // passed.
    EXPECT_EQ(r->Int("Status"), 1);
  }
}

TEST_F(MailSendingTest, ARecipientIsToldOncePerLiveProgramAndAFailedCopyLeavesADraft) {
  User1Online();
  auto ok = Draft(902, QStringLiteral("amb_t_user1"));
  ASSERT_TRUE(SendPlMessage(*ok));
  // Two rows for the two programs of user1. The count covers the whole table and is the base for
  // the last check of this test, so a wrong number stops the test here.
  ASSERT_TRUE(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbMessages WHERE Subject = 'User Message'")) == QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbMessages WHERE Message = 'GUID: %1'").arg(ok->KeyText())), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbMessages WHERE WaitID = '6d1c1f3e-0000-4000-8000-000000000001'")), QStringLiteral("0"));

  // A copy the server refuses: nothing of the sending stays, nobody is told.
  Admin->Exec(QStringLiteral("CREATE FUNCTION refuse_914() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "IF NEW.DstUsrCode = 914 THEN RAISE EXCEPTION 'no copies to 914'; END IF; RETURN NEW; END $$"));
  // Only 914 is refused. The server would take the rows for 902 and 911, so a sending that was not
  // undone as a whole would leave them behind.
  Admin->Exec(QStringLiteral("CREATE TRIGGER refuse_914 BEFORE INSERT ON PlMessages FOR EACH ROW EXECUTE FUNCTION refuse_914()"));
  auto failing = Draft(902, QStringLiteral("amb_t_user1"), QStringLiteral("911,914"), QStringLiteral("Петров,Сидоров"));
  const bool raise = RaiseRecordErrors;
  // A global switch, on for this one call. EXPECT_ANY_THROW catches the exception and does not
  // return, so the old value is restored whatever happens.
  RaiseRecordErrors = true;
  EXPECT_ANY_THROW(SendPlMessage(*failing));
  RaiseRecordErrors = raise;
  EXPECT_EQ(failing->Int("Status"), 0);
  // "0/1" is Status 0 and one row in the group: the draft itself, with no copy beside it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Status || '/' || (SELECT COUNT(*) FROM PlMessages p WHERE p.GrpCode = m.GrpCode) FROM PlMessages m "
                                  "WHERE ID = '%1'")
                       .arg(failing->Str("ID"))),
            QStringLiteral("0/1"));
  // The live user1 is the main recipient of the failed message too, so telling him before the
  // failure would have raised the count from 2 to 4.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbMessages WHERE Subject = 'User Message'")), QStringLiteral("2"));
}

TEST_F(MailSendingTest, EveryViewIsLoggedButTheSendersOwnWhereHeWrote) {
  const QString id = QStringLiteral("{11111111-2222-4333-8444-555555555555}");
  struct Case {
    bool OwnUser, OwnComputer;
    // Rows per view. A view is left out only when both the user and the computer are the sender's;
    // one of them alone is not enough.
    int Rows;
  } cases[] = {{true, true, 0}, {true, false, 1}, {false, true, 1}};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM PlMessagesLog"));
    // Two views must give two rows, since repeated reading is logged each time. The computer name
    // is passed in lower case, so the sender's own computer has to be recognised whatever the case
    // of the letters.
    for (int view = 0; view < 2; ++view)
      WriteReadLog(&q, id, c.OwnUser ? CurrentUserCode() : 911,
                   c.OwnComputer ? CurrentComputerName().toLower() : QStringLiteral("far"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PlMessagesLog WHERE MessageID = '%1' AND UsrCode = %2 AND ProgID = '%3'")
                         .arg(id)
                         .arg(CurrentUserCode())
                         .arg(CurrentProgramId())),
              QString::number(c.Rows * 2))
        << c.OwnUser << c.OwnComputer;
  }
}

TEST_F(MailSendingTest, AnAnswerGoesBackWhereTheMessageWasWritten) {
  TPlMessageRec source;
  source.FieldByName(QStringLiteral("ID"))->SetAsString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
  source.SetInt("SrcUsrCode", 911);
  source.SetStr("SrcUsrName", QStringLiteral("Петров"));
  source.SetStr("SrcProgID", QStringLiteral("stor"));
  source.SetStr("SrcCompName", QStringLiteral("far"));
  source.SetStr("DstNames", QStringLiteral("Иванов"));
  source.SetInt("Status", 1);
  source.SetInt("FlgRead", 1);
  source.SetStr("Subject", QStringLiteral("Отчёт"));
  TPlMessageRec answer;
  PrepareReply(source, answer);
  // The source has Status 1, FlgRead 1 and a companion in DstNames, so the zeros and the empty
  // list show that these are not carried over. Its SrcProgID and SrcCompName come back as the
  // answer's destination.
  EXPECT_EQ(QStringList({answer.Str("DstUsrCode"), answer.Str("DstUsrName"), answer.Str("DstProgID"), answer.Str("DstCompName"),
                         answer.Str("Subject"), answer.Str("DstNames"), answer.Str("Status"), answer.Str("FlgRead")}),
            QStringList({QStringLiteral("911"), QStringLiteral("Петров"), QStringLiteral("stor"), QStringLiteral("far"), QStringLiteral("RE:Отчёт"),
                         QString(), QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(answer.Int("SrcUsrCode"), CurrentUserCode());
  // With the source's key still in it, the answer would be stored under the identity of the
  // message it answers.
  EXPECT_TRUE(answer.FieldByName(QStringLiteral("ID"))->IsNull());
  EXPECT_EQ(QUuid::fromString(answer.Str("ParentCode")), QUuid::fromString(source.Str("ID")));
  // Stored, the answer is a draft of this program and computer with its own group.
  ASSERT_TRUE(answer.Insert());
  // A boolean cast to text gives "true" in PostgreSQL, so one string checks both the group and the
  // program. A NULL on either side would make the whole result empty.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (GrpCode = ID)::text || SrcProgID FROM PlMessages WHERE ID = '%1'").arg(answer.Str("ID"))),
            QStringLiteral("true") + CurrentProgramId());
}

}  // namespace
