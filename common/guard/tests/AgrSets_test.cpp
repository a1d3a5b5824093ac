// The main parameters: the first start makes the one row, also when two workstations start at
// once; a database without the content texts keeps them off.
#include "AgrSets.h"
#include "GuardParams.h"
#include "GuardFixture.h"

#include <QtCore/QThread>

#include <thread>

namespace {

class AgrSetsTest : public GuardDbTest {
protected:
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS AgrMainParsSaved"));
    ContentColumnsPresent = false;
    BilOnService = false;
    AgrSets() = TAgrSets();
    GuardDbTest::TearDown();
  }
};

TEST_F(AgrSetsTest, EmptyTableGetsOneRowAndSaveWritesIt) {
  LoadMainPars();
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrMainPars")), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT QuitsPlace || '/' || FlatPlace FROM AgrMainPars")), QStringLiteral("guard/flat"));
  EXPECT_TRUE(ContentColumnsPresent);
  LoadMainPars();
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrMainPars")), QStringLiteral("1"));

  AgrSets().DayInMonth = 29.41666;
  AgrSets().Town = 77;
  AgrSets().ContAkt = QString::fromUtf8("сдачи-приемки");
  SaveMainPars();
  AgrSets() = TAgrSets();
  LoadMainPars();
  EXPECT_DOUBLE_EQ(AgrSets().DayInMonth, 29.4167);
  EXPECT_EQ(AgrSets().Town, 77);
  EXPECT_EQ(AgrSets().ContAkt, QString::fromUtf8("сдачи-приемки"));
  EXPECT_EQ(AgrSets().AObjFromTObj, 0);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrMainPars")), QStringLiteral("1"));
}

// Two workstations find the table empty at once: the second waits for the first's lock and
// then inserts nothing.
TEST_F(AgrSetsTest, TwoFirstStartsMakeOneRow) {
  auto other = amb::pg::PgConnection(amb::test::TestDatabase::Instance().ConnInfo());
  // The other start holds the lock while this one loads.
  other.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('420001');"
                            "INSERT INTO AgrMainPars (QuitsPlace, Town) VALUES ('guard', 5);"));
  std::thread commit([&other] {
    QThread::msleep(300);
    other.Exec(QStringLiteral("COMMIT"));
  });
  LoadMainPars();
  commit.join();
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrMainPars")), QStringLiteral("1"));
  // It takes the row the other made.
  EXPECT_EQ(AgrSets().Town, 5);
}

TEST_F(AgrSetsTest, WithoutContAktNoContentTexts) {
  Admin->Exec(QStringLiteral("CREATE TABLE AgrMainParsSaved AS TABLE AgrMainPars;"
                             "ALTER TABLE AgrMainPars DROP COLUMN ContAkt, DROP COLUMN SpDayInMon, DROP COLUMN AObjFromTObj;"
                             "INSERT INTO AgrMainPars (ContSchF, ContPer, Town) VALUES ('счет', 'перечень', 3)"));
  LoadMainPars();
  EXPECT_FALSE(AgrSets().ContentTexts);
  EXPECT_FALSE(ContentColumnsPresent);
  EXPECT_TRUE(AgrSets().ContSchF.isEmpty());
  EXPECT_TRUE(AgrSets().ContPer.isEmpty());
  EXPECT_EQ(AgrSets().SpDayInMon, QStringLiteral("-"));
  EXPECT_EQ(AgrSets().AObjFromTObj, -1);
  EXPECT_EQ(AgrSets().Town, 3);
  // Saving leaves the texts the database has alone.
  AgrSets().ContSchF = QStringLiteral("x");
  SaveMainPars();
  EXPECT_EQ(Value(QStringLiteral("SELECT ContSchF FROM AgrMainPars")), QString::fromUtf8("счет"));
  Admin->Exec(QStringLiteral("DROP TABLE AgrMainPars; ALTER TABLE AgrMainParsSaved RENAME TO AgrMainPars"));
}

}  // namespace
