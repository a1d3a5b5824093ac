// Limits documents post their entries with the update that asks for it.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Posts a limits document through its header record and compares the ledger rows, flattened by
// Entries into one string, before and after further changes. SetUp truncates and seeds the tables,
// so no test depends on another's rows, and leaves the database open on chart P1. The tests work
// on document 4, while Admin, a connection of its own, changes lines or installs a trigger behind
// the record's back.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhRbsHdrTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral(
        "TRUNCATE BuhRbsHdr, BuhRbsLst, BUHPROV, buhplan;"
        "INSERT INTO buhplan (Plan_Id, Path, Name) VALUES ('P1','501.13','LBO-D'),('P1','501.15','LBO-K'),('P1','503.13','BA-D');"
        "INSERT INTO BuhRbsHdr (Id, FlgType, Plan_Id, DateReg, NumReg, BudCode, ZhoCode, DebReg, CreReg, Reg, DebLBO, CreLBO, DebBA, CreBA)"
        " VALUES (4, 3, 'P1', '2026-02-10', 'R-1', 5, 9, 1, 2, 3, '501.13', '501.15', '503.13', '503.15'),"
        " (5, 0, 'P1', '2026-02-11', 'R-2', 5, 9, 1, 2, 3, '501.13', '501.15', '503.13', '503.15');"
        "INSERT INTO BuhRbsLst (Id, HdrCode, FlgType, CBC, COSGU, SumLst) VALUES (10, 4, 0, 'C1', '211', 100), (11, 4, 0, 'C2', '212', 50),"
        " (12, 4, 1, 'C1', '211', 70), (13, 4, 2, 'C1', '211', 999), (14, 5, 0, 'C1', '211', 1);"));
    Db = amb::test::OpenCurrentOnTest();
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Entries() {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    // The order by Doc_Id makes the string comparable. With no entries string_agg gives NULL,
    // which reads as an empty string; a row with a NULL in any joined column would drop out of the
    // result.
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(Doc_Id||':'||Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||to_char(DateReg,'DD.MM')"
                                            "||' '||Table_Id||'/'||HTable_Id||HDoc_Id||' '||DebCBC||DebCOSGU||' '||DebReg||CreReg||Reg||' '||Comm,"
                                            " '; ' ORDER BY Doc_Id) FROM BUHPROV")});
    return q.Fields(0)->AsString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(BuhRbsHdrTest, RePostWritesOneEntryPerLineOfKindsZeroAndOne) {
  TBuhRbsHdrRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(4)));
  // The flag serves one update: Update clears it, so each posting has to ask again.
  hdr.RePost = true;
  ASSERT_TRUE(hdr.Update());
  EXPECT_FALSE(hdr.RePost);
  const QString posted = Entries();
  // Kind 0 takes the LBO accounts and kind 1 the BA accounts of the header. The chart has no row
  // for 503.15, so the last comment ends after its dash.
  EXPECT_EQ(posted, QStringLiteral("10:501.13>501.15=100.00 10.02 buhrbslst/buhrbshdr4 C1211 123 LBO-D-LBO-K; "
                                   "11:501.13>501.15=50.00 10.02 buhrbslst/buhrbshdr4 C2212 123 LBO-D-LBO-K; "
                                   "12:503.13>503.15=70.00 10.02 buhrbslst/buhrbshdr4 C1211 123 BA-D-"));
  // Without RePost the entries stay as they are, whatever the lines became.
  Admin->Exec(QStringLiteral("UPDATE BuhRbsLst SET SumLst=1"));
  hdr.FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("x"));
  ASSERT_TRUE(hdr.Update());
  EXPECT_EQ(Entries(), posted);
  ASSERT_TRUE(hdr.Delete());
  EXPECT_EQ(Entries(), QString());
}

// A failing posting statement leaves the row and the old entries as they were.
TEST_F(BuhRbsHdrTest, FailedRePostKeepsTheOldEntries) {
  TBuhRbsHdrRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(4)));
  hdr.RePost = true;
  ASSERT_TRUE(hdr.Update());
  const QString posted = Entries();
  // The trigger rejects inserts into BUHPROV only, so the failure comes from the posting and not
  // from the change of the header row.
  Admin->Exec(QStringLiteral("CREATE FUNCTION rbs_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no'; END $$;"
                             "CREATE TRIGGER rbs_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION rbs_fail();"));
  hdr.RePost = true;
  // Changed along with the posting: if the header were saved on its own, the last check would read
  // R-2.
  hdr.FieldByName(QStringLiteral("NumReg"))->SetAsString(QStringLiteral("R-2"));
  RaiseRecordErrors = true;
  EXPECT_ANY_THROW(hdr.Update());
  RaiseRecordErrors = false;
  // Truncating in SetUp would not remove the trigger, and later postings would fail. It goes
  // before the function it depends on.
  Admin->Exec(QStringLiteral("DROP TRIGGER rbs_fail ON BUHPROV; DROP FUNCTION rbs_fail();"));
  EXPECT_EQ(Entries(), posted);
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true, {QStringLiteral("SELECT NumReg FROM BuhRbsHdr WHERE Id=4")});
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("R-1"));
}

}  // namespace
