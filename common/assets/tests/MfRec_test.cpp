#include "MfRec.h"
#include "MfSection.h"

#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class MfRecTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE MFCard, MFMove, MFCardLst, MFDragMet"));
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The card key is the row's identity whichever way the card comes in, so every row made for
// the card afterwards refers to it.
TEST_F(MfRecTest, CardKeyEqualsIdentity) {
  TMFCardRec card;
  card.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8("Станок"));
  card.FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(5);
  ASSERT_TRUE(card.Insert());
  const int key = card.FieldByName(QStringLiteral("OfcKey"))->GetAsInteger();
  EXPECT_GT(key, 0);
  EXPECT_EQ(QString::number(key), Scalar(QStringLiteral("SELECT i_key FROM MFCard WHERE OfcNum = 5")));
  EXPECT_EQ(QString::number(key), Scalar(QStringLiteral("SELECT OfcKey FROM MFCard WHERE OfcNum = 5")));

  // A description line and a metal of the card refer to that key.
  TMFCardLstRec line(nullptr, QString());
  line.FieldByName(QStringLiteral("OfcCode"))->SetAsInteger(key);
  line.FieldByName(QStringLiteral("Name1"))->SetAsString(QStringLiteral("x"));
  ASSERT_TRUE(line.Insert());
  EXPECT_GT(line.FieldByName(QStringLiteral("ID"))->GetAsInteger(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCardLst l JOIN MFCard c ON c.OfcKey = l.OfcCode")),
            QStringLiteral("1"));

  // Stock and the chart move insert 0 (or nothing) as the key.
  for (const char* value : {"0", "NULL"}) {
    const QString iKey =
        Scalar(QStringLiteral("INSERT INTO MFCard (OfcKey, Name) VALUES (%1, 'plain') RETURNING i_key").arg(QLatin1String(value)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OfcKey FROM MFCard WHERE i_key = ") + iKey), iKey) << value;
  }
  // Two cards never share a key.
  EXPECT_THROW(Admin->Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, Name) VALUES (%1, 'dup')").arg(key)), std::exception);
}

TEST_F(MfRecTest, EveryRecordOpensItsTable) {
  TMFMoveRec move;
  TMFMoveDocRec doc;
  TMFLossRec loss;
  TShzHdrRec hdr;
  TShzLstRec lst;
  TMFDragMetRec metal(nullptr, QString());
  for (TTableRec* rec : std::initializer_list<TTableRec*>{&move, &doc, &loss, &hdr, &lst, &metal})
    EXPECT_TRUE(rec->Active()) << rec->RecName().toStdString();
  EXPECT_NE(move.FindField(QStringLiteral("KrInvNum")), nullptr);
  EXPECT_EQ(dynamic_cast<TFldFloat*>(metal.FieldByName(QStringLiteral("Weight")))->Decimals(), 7);
}

}  // namespace

namespace {

TEST_F(MfRecTest, SectionProbesTheOptionalColumns) {
  TMfSection section;
  section.SetDatabase(CurrentDatabase());
  EXPECT_TRUE(section.HasPlaceColumns());
  EXPECT_TRUE(section.HasNoOborColumn());
  EXPECT_TRUE(section.HasLocationColumn());
  EXPECT_EQ(section.InvNumWidth(), 20);
  // Signatories join position and name with one blank, only when both are given.
  TMfRepCfg cfg;
  cfg.Set(QStringLiteral("MainDol"), QString::fromUtf8("Директор"));
  EXPECT_EQ(cfg.Head(), QString::fromUtf8("Директор"));
  cfg.SetMainFIO(QString::fromUtf8("Иванов И.И."));
  EXPECT_EQ(cfg.Head(), QString::fromUtf8("Директор Иванов И.И."));
  cfg.SetMemberFIO(9, QStringLiteral("X"));
  EXPECT_EQ(cfg.Get(QStringLiteral("NNNFIO")), QStringLiteral("X"));
  EXPECT_EQ(cfg.Member(9), QStringLiteral("X"));
}

}  // namespace
