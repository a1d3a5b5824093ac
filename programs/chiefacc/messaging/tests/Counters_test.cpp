// The folder counters of mail-like messages on fixture rows of the test database.
#include "AmbDatabase.h"
#include "MesSection.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class CountersTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Me = amb::test::OpenCurrentOnTest()->GetUserCode();
    Section.SetDatabase(CurrentDatabase());
  }
  // A message of Status from Src (on computer SrcComp) to Dst (in program DstProg); its key.
  QString Message(int Status, int Src, const QString& SrcComp, int Dst, const QString& DstProg = QString(), int FlgReciept = 0,
                  const QString& Confirms = QString()) {
    return Admin->Scalar(QStringLiteral("INSERT INTO PlMessages (ID, GrpCode, RegDate, SrcUsrCode, SrcCompName, SrcProgID, DstUsrCode, DstProgID,"
                                        " Status, FlgReciept, CodeReciept, Subject) SELECT k, k, now(), $1::int, $2, 'chiefacc', $3::int,"
                                        " NULLIF($4,''), $5::int, $6::int, NULLIF($7,'')::uuid, 'Тема' FROM gen_random_uuid() k RETURNING ID"),
                         {QString::number(Src), SrcComp, QString::number(Dst), DstProg, QString::number(Status), QString::number(FlgReciept),
                          Confirms});
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  int Me = 0;
  TMesSection Section;
};

TEST_F(CountersTest, FoldersCountTheUsersMessagesOnThisComputerAndProgram) {
  const QString here = CurrentComputerName();
  const int other = Me + 1;
  const QString incoming = Message(1, other, QStringLiteral("far"), Me);
  Message(1, other, QStringLiteral("far"), Me, QStringLiteral("stor"));                    // for another program
  Message(1, other, QStringLiteral("far"), Me, QString(), 0, incoming);                   // a receipt
  Message(1, Me, here, other);                                                             // outgoing
  Message(0, Me, here, other);                                                             // a draft
  Message(1, Me, QStringLiteral("elsewhere"), other);                                      // sent from another computer
  const QString answer = Message(1, other, QStringLiteral("far"), Me, QString(), 1);       // an answer is required
  Message(1, Me, here, other, QString(), 1);                                               // he requires an answer

  Section.CountMessages();
  ASSERT_TRUE(Section.CountersValid);
  struct Row {
    int Kind, All, Unread;
  } rows[] = {{1, 2, 2}, {2, 2, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 1}, {6, 1, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(Section.AllCount[r.Kind], r.All) << "kind " << r.Kind;
    EXPECT_EQ(Section.UnreadCount[r.Kind], r.Unread) << "kind " << r.Kind;
  }
  EXPECT_TRUE(Section.NewMessages);
  EXPECT_EQ(Section.UnreadIds.size(), 2);
  EXPECT_TRUE(Section.UnreadIds.contains(QLatin1Char('{') + incoming.toUpper() + QLatin1Char('}')));

  // The same unread keys again: nothing new.
  Section.CountMessages();
  EXPECT_FALSE(Section.NewMessages);
  // Read here, the message leaves the unread; an answer ends "requiring an answer".
  Admin->Exec(QStringLiteral("INSERT INTO PlMessagesLog (MessageID, UsrCode, ViewDate, CompName, ProgID) VALUES ('%1', %2, now(), '%3', '%4')")
                  .arg(incoming)
                  .arg(Me)
                  .arg(here, CurrentProgramId()));
  Message(1, Me, here, other, QString(), 0, answer);
  Admin->Exec(QStringLiteral("UPDATE PlMessages SET ParentCode = '%1' WHERE CodeReciept = '%1'").arg(answer));
  Section.CountMessages();
  EXPECT_EQ(Section.UnreadCount[1], 1);
  EXPECT_EQ(Section.AllCount[5], 0);
  EXPECT_FALSE(Section.NewMessages);
  Message(1, other, QStringLiteral("far"), Me);
  Section.CountMessages();
  EXPECT_TRUE(Section.NewMessages);
}

}  // namespace
