/*
 * Checks, against the test database, which actions a statement document still permits and which
 * rows its writes leave in AmbTablesLog. Admin prepares the tables with plain SQL, and the record
 * classes then act on the same rows. The checks read back the returned action, the prompts shown
 * and the log. Each test starts from emptied tables, and schema changes made inside a test are
 * undone at its end.
 */
#include "AmbDatabase.h"
#include "BnkRec.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PaydocWorkstation.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BankStatementTest : public PaydocSessionTest {
protected:
  // The tables are emptied before the session opens. The arm is made current before the accounting
  // section is added to it. RaiseRecordErrors is not owned by the fixture, so TearDown has to
  // lower it again.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE BANKHORDER, BANKDORDER, BUHPROV, ClrPay, AmbTablesLog;"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"));
    RaiseRecordErrors = true;
  }
  // Runs against the order of SetUp: the arm is destroyed while the current database is still
  // open, and the database goes last.
  void TearDown() override {
    RaiseRecordErrors = false;
    Arm.reset();
    FreeCurrentDatabase();
  }
};

// The edit test lowers change and delete to view for a closed period with entries there and
// for a document the settlement centre distributed; it never touches other actions.
TEST_F(BankStatementTest, EditTest) {
  // The open date is 10 January of the running year, so these cases do not age, while the closed
  // one stays fixed in 2001.
  const int year = QDate::currentDate().year();
  const QString closed = QStringLiteral("'2001-05-10'");
  const QString open = QStringLiteral("'%1-01-10'").arg(year);
  // DocDate and EntryDate hold SQL literals with their quotes, since they are spliced into the
  // statements below. Actions are 1 add, 2 change, 3 delete and 4 view.
  struct Case {
    const char* Name;
    QString DocDate;
    int FlgErr;
    QString EntryDate;  // empty: no entry
    int ClrDel;         // -1: no distribution
    int Action;
    int Expected;
    const char* Message;
  };
  // The prompt is compared as a whole string, so the carriage return inside it counts.
  const char* period = "Дата документа \rменьше даты последнего закрытого периода проводок";
  const char* clr = "По документу уже сделаны разноски в CLR";
  // The two rows flagged for removal belong together: the flag skips the period step only, so a
  // distribution still turns 2 into 4. The last two rows meet both obstacles, yet view and add
  // come back unchanged and without a prompt.
  const Case cases[] = {
      {"closed period, entry before the opening date", closed, 0, closed, -1, 2, 4, period},
      {"closed period, delete", closed, 0, closed, -1, 3, 4, period},
      {"closed period, entry only after the opening date", closed, 0, open, -1, 2, 2, nullptr},
      {"closed period, no entries", closed, 0, QString(), -1, 3, 3, nullptr},
      {"flagged for removal skips the period step", closed, 1, closed, -1, 2, 2, nullptr},
      {"flagged for removal, distributed", closed, 1, closed, 0, 2, 4, clr},
      {"open period, live distribution", open, 0, open, 0, 3, 4, clr},
      {"open period, cancelled distribution", open, 0, open, 1, 2, 2, nullptr},
      {"view is never refused", closed, 0, closed, 0, 4, 4, nullptr},
      {"add passes", closed, 0, closed, 0, 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BANKDORDER, BUHPROV, ClrPay;"
                               "INSERT INTO BANKDORDER (code, hcode, DateReg, IsDeb, SumDeb, FlgErr, BudCode) VALUES (7, 1, ") +
                c.DocDate + QStringLiteral(", 1, 10, %1, 0);").arg(c.FlgErr));
    if (!c.EntryDate.isEmpty())
      Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, DateReg) VALUES ('border', 7, ") + c.EntryDate + QStringLiteral(");"));
    if (c.ClrDel >= 0) Admin->Exec(QStringLiteral("INSERT INTO ClrPay (BnkCode, Del) VALUES (7, %1);").arg(c.ClrDel));
    TBnkDRec doc;
    ASSERT_TRUE(doc.ReadByKey(Variant(7))) << c.Name;
    amb::test::ScriptedPrompter prompter;
    // An answer is queued only where a prompt is expected; in the other cases the comparison with
    // an empty list catches an unexpected one.
    if (c.Message) prompter.Answer(IDOK);
    EXPECT_EQ(CheckStatementDocAction(c.Action, doc), c.Expected) << c.Name;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Name;
  }
}

// Every write of a document leaves a log row in its own transaction, kind 2 for an added or
// changed document and 3 for a deleted one; a table without the flag column logs nothing.
TEST_F(BankStatementTest, ChangeLog) {
  TBnkDRec doc;
  doc.ClearValues();
  doc.FieldByName(QStringLiteral("hcode"))->SetAsInteger(1);
  doc.FieldByName(QStringLiteral("isdeb"))->SetAsInteger(1);
  ASSERT_TRUE(doc.Insert());
  // The test never sets the code, so it is read after Insert and before Delete to build the
  // expected log.
  const QString code = doc.FieldByName(QStringLiteral("code"))->GetAsString();
  ASSERT_TRUE(doc.Update());
  ASSERT_TRUE(doc.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(upper(TblID) || ':' || CodeINT || ':' || Kind, ',' ORDER BY ID) FROM AmbTablesLog")),
            QStringLiteral("BANKDORDER:%1:2,BANKDORDER:%1:2,BANKDORDER:%1:3").arg(code));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbTablesLog WHERE UserName IS NULL OR RegDate IS NULL")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DISTINCT UserName FROM AmbTablesLog")), Db->GetUserFullName());

  // A day's date change and delete log each of its documents.
  Admin->Exec(QStringLiteral("TRUNCATE AmbTablesLog, BANKHORDER, BANKDORDER;"
                             "INSERT INTO BANKHORDER (Code, DateReg, SumBeg) VALUES (3, '2024-03-15', 0);"
                             "INSERT INTO BANKDORDER (code, hcode, DateReg, IsDeb) VALUES (30, 3, '2024-03-15', 1), (31, 3, '2024-03-15', 2);"));
  // Documents 30 and 31 belong to day 3. The header's update gives kind 2 for both and its
  // deletion kind 3 for both, four rows in all; the header's own code 3 is not among them.
  TBnkHRec day;
  ASSERT_TRUE(day.ReadByKey(Variant(3)));
  day.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 18));
  ASSERT_TRUE(day.Update());
  ASSERT_TRUE(day.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CodeINT || ':' || Kind, ',' ORDER BY ID) FROM AmbTablesLog")),
            QStringLiteral("30:2,31:2,30:3,31:3"));

  // A failed write leaves no log row: the row and its log share one transaction.
  Admin->Exec(QStringLiteral("TRUNCATE AmbTablesLog; ALTER TABLE BANKDORDER ADD CONSTRAINT t_no_big CHECK (COALESCE(SumDeb,0) < 1000);"));
  TBnkDRec big;
  big.ClearValues();
  big.FieldByName(QStringLiteral("isdeb"))->SetAsInteger(1);
  // 5000 breaks the limit of 1000 set just above, so the insert fails inside the database.
  big.FieldByName(QStringLiteral("sumdeb"))->SetAsInteger(5000);
  EXPECT_ANY_THROW(big.Insert());
  Admin->Exec(QStringLiteral("ALTER TABLE BANKDORDER DROP CONSTRAINT t_no_big;"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbTablesLog")), QStringLiteral("0"));

}

// A document table without the settlement centre's flag logs nothing.
TEST_F(BankStatementTest, NoLogWithoutClrColumn) {
  Admin->Exec(QStringLiteral("ALTER TABLE BANKDORDER DROP COLUMN CLR;"));
  {
    // The record is declared after the column is dropped and its scope ends before the column
    // returns, so it only ever meets the table without CLR.
    TBnkDRec plain;
    plain.ClearValues();
    plain.FieldByName(QStringLiteral("isdeb"))->SetAsInteger(2);
    ASSERT_TRUE(plain.Insert());
    ASSERT_TRUE(plain.Update());
    ASSERT_TRUE(plain.Delete());
  }
  Admin->Exec(QStringLiteral("ALTER TABLE BANKDORDER ADD COLUMN CLR SMALLINT;"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbTablesLog")), QStringLiteral("0"));
}

}  // namespace
