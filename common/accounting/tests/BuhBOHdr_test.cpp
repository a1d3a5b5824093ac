// Budget obligations post their entries from their operation templates with the update.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the entries that TBuhBOHdrRec::Update writes into BUHPROV when RePost is set. The fixture
// seeds two obligations, their lines and three operation templates through the Admin connection,
// then opens Db and a current arm whose section works on chart P1. Save reads an obligation and
// updates it, and Entries turns its rows in BUHPROV into one string to compare. Tests that need
// other data add it through Admin before the update they are about.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhBOHdrTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Y = QString::number(QDate::currentDate().year());
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The Y- at the head of a date becomes the current year, so 'Y-05-10' is 10 May of this year.
    // Obligation 2 names obligation 1 in BOCode, which makes it a correction of it. The lines
    // cover the ways to a COSGU: NULL or empty beside a 20-character Cbc, and 226 beside a
    // 17-character one.
    Admin->Exec(QStringLiteral(
        "TRUNCATE AmbContract, AmbContractLst, BUHPROV, buhdoper, buhost; DELETE FROM BuhSrcFin;"
        "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, ZhoCode) VALUES (1,'P1','501.15','C1',3),(2,'P1','501.16','C2',3),(3,'P1','501.17','C3',3);"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, IsLong, BOCode, Oper, OperMax, OperEkon, DateBOOFK, DateZaj, DateBO, BudCode, RegCode, Del)"
        " VALUES (1, 'N1', 0, 0, 1, 2, 3, 'Y-05-10', 'Y-02-01', 'Y-01-20', 5, 4, 0),"
        " (2, 'N2', 1, 1, 1, 2, 3, 'Y-06-01', 'Y-02-01', 'Y-06-15', 5, 4, 0);"
        "INSERT INTO AmbContractLst (Id, HdrCode, Cbc, Cosgu, Year0, SumMax) VALUES (10, 1, '12345678901234567890', NULL, 100, 120),"
        " (11, 1, 'ABCDEFGHIJKLMNOPQ', '226', 30, 30), (20, 2, '12345678901234567890', '', 10, 0);").replace(QStringLiteral("Y-"), Y + QLatin1Char('-')));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
    Section->SetDatabase(Db);
    Section->SetPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    // The arm goes first, while the database its section was given still exists.
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // The entries of an obligation: line:credit=sum@date cbc/cosgu.
  QString Entries(int KeyCnt) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    // Ordering by credit account, line and date keeps the text independent of the order of
    // insertion. A NULL in Doc_Id, Cre, SumPrv or DateReg would make the whole item NULL, and
    // string_agg would skip it.
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(Doc_Id||':'||Cre||'='||SumPrv::numeric(19,2)||'@'||to_char(DateReg,'DD.MM')"
                                            "||' '||COALESCE(DebCBC,'')||'/'||COALESCE(DebCOSGU,''), '; ' ORDER BY Cre, Doc_Id, DateReg) FROM BUHPROV"
                                            " WHERE HTable_Id='ambcontract' AND HDoc_Id=") + QString::number(KeyCnt)});
    return q.Fields(0)->AsString();
  }
  bool Save(TBuhBOHdrRec& Rec, int KeyCnt) {
    EXPECT_TRUE(Rec.ReadByKey(Variant(KeyCnt)));
    // A successful update clears RePost, so it has to be set again before the next save that
    // should post.
    Rec.RePost = true;
    return Rec.Update();
  }
  QString Y;
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBuhSection* Section = nullptr;
};

TEST_F(BuhBOHdrTest, ObligationPostsYearMaximumAndSaving) {
  TBuhBOHdrRec rec;
  ASSERT_TRUE(Save(rec, 1));
  EXPECT_FALSE(rec.RePost);
  EXPECT_EQ(Entries(1), QStringLiteral("10:C1=100.00@10.05 12345678901234567/890; 11:C1=30.00@10.05 ABCDEFGHIJKLMNOPQ/226; "
                                       "10:C2=120.00@01.02 12345678901234567/890; 11:C2=30.00@01.02 ABCDEFGHIJKLMNOPQ/226; "
                                       "10:C3=20.00@10.05 12345678901234567/890; 11:C3=0.00@10.05 ABCDEFGHIJKLMNOPQ/226"));
  // Saved again, the entries are replaced, not added.
  const QString first = Entries(1);
  ASSERT_TRUE(Save(rec, 1));
  EXPECT_EQ(Entries(1), first);
}

TEST_F(BuhBOHdrTest, CorrectionReversesTheReferencedAmountsOnItsDate) {
  TBuhBOHdrRec rec;
  ASSERT_TRUE(Save(rec, 2));
  EXPECT_EQ(Entries(2), QStringLiteral("10:C1=-100.00@15.06 12345678901234567/890; 11:C1=-30.00@15.06 ABCDEFGHIJKLMNOPQ/226; "
                                       "20:C1=10.00@15.06 12345678901234567/890"));
}

TEST_F(BuhBOHdrTest, ClosedApplicationDateKeepsClosedEntries) {
  Admin->Exec(QStringLiteral("INSERT INTO BuhSrcFin (Id, DateClose) VALUES (5, 'Y-03-31');"
                             "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Doc_Id, Cre, SumPrv, DateReg) VALUES ('ambcontract', 1, 99, 'OLD', 1, 'Y-03-15'),"
                             " ('ambcontract', 1, 98, 'OLD', 2, 'Y-04-15');").replace(QStringLiteral("Y-"), Y + QLatin1Char('-')));
  TBuhBOHdrRec rec;
  ASSERT_TRUE(Save(rec, 1));
  // Budget 5 is closed up to 31 March. Entry 99 of 15 March therefore stays, 98 of 15 April is
  // removed, and the C2 entries due on 1 February are not written.
  EXPECT_EQ(Entries(1), QStringLiteral("10:C1=100.00@10.05 12345678901234567/890; 11:C1=30.00@10.05 ABCDEFGHIJKLMNOPQ/226; "
                                       "10:C3=20.00@10.05 12345678901234567/890; 11:C3=0.00@10.05 ABCDEFGHIJKLMNOPQ/226; "
                                       "99:OLD=1.00@15.03 /"));
  // Marked deleted, it loses every entry.
  rec.FieldByName(QStringLiteral("Del"))->SetAsInteger(1);
  rec.RePost = true;
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Entries(1), QString());
}

TEST_F(BuhBOHdrTest, FailedRePostKeepsTheOldEntries) {
  TBuhBOHdrRec rec;
  ASSERT_TRUE(Save(rec, 1));
  const QString posted = Entries(1);
  // The trigger refuses C3 alone, and Year0=1 would turn a new C1 amount from 100.00 into 1.00, so
  // a half-finished posting would show in the comparison.
  Admin->Exec(QStringLiteral("CREATE FUNCTION bo_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.Cre='C3' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER bo_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION bo_fail();"
                             "UPDATE AmbContractLst SET Year0=1;"));
  rec.FieldByName(QStringLiteral("NumCnt"))->SetAsString(QStringLiteral("N9"));
  rec.RePost = true;
  RaiseRecordErrors = true;
  EXPECT_ANY_THROW(rec.Update());
  RaiseRecordErrors = false;
  Admin->Exec(QStringLiteral("DROP TRIGGER bo_fail ON BUHPROV; DROP FUNCTION bo_fail();"));
  EXPECT_EQ(Entries(1), posted);
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true, {QStringLiteral("SELECT NumCnt FROM AmbContract WHERE KeyCnt=1")});
  // The header's change to N9 is undone together with the entries.
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("N1"));
}

}  // namespace
