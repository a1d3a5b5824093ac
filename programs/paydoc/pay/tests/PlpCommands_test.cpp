// The list's bulk commands on the real test cluster: removal reasons, copies, tax period,
// replacement in the purpose and the centre.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "PlpCommands.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Every command runs on the current database, and its effect is read back through the separate
// Admin connection, so only committed changes are seen. SetUp empties plp and seeds it again,
// which lets the tests change or delete orders freely.
class PlpCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Order 1 carries every export and execution mark, so a copy or a skip can be told from its
    // values. Order 4 takes 600 of the 1000 of contract 77. Rows inserted with explicit keys do
    // not advance the sequence, so it is set to 100 and generated keys start at 101.
    Admin->Exec(U("TRUNCATE plp, PlpOsnovanie; DELETE FROM AmbContract WHERE KeyCnt = 77;"
                  "INSERT INTO AmbContract (KeyCnt, NumCnt, SumRub, IsBO) VALUES (77, 'Б-1', 1000, 1);"
                  "INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, SumDoc, Fix, FixText, CurStat, NumSed, FlgErr, DateSend,"
                  " FlgExec, DateExec, TaxPeriod, CntCode) VALUES"
                  " (1, 1, '2024-03-01', 5, 100, 'Оплата услуг', 'Оплата услуг', 1, 'T-1', 1, '2024-03-02', 1, '2024-03-03', 'МС.01.2024', NULL),"
                  " (2, 2, '2024-03-01', 5, 200, 'оплата Услуг', NULL, 1, NULL, NULL, NULL, NULL, NULL, 'МС.01.2024', NULL),"
                  " (3, 3, '2024-03-01', 5, 300, 'Связь', NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
                  " (4, 4, '2024-03-01', 5, 600, 'По обязательству', NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, 77);"
                  "SELECT setval(pg_get_serial_sequence('plp', 'keyplp'), 100);"));
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  // Folds the first column of a query into one comma-separated string sorted as text, or an empty
  // string for no rows. The column must be text. A row whose concatenation hits a NULL becomes
  // NULL as a whole and string_agg drops it, which is why the queries wrap nullable columns in
  // COALESCE.
  QString Rows(const QString& Sql) {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(x, ',' ORDER BY x), '') FROM (") + Sql + QStringLiteral(") t(x)"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST(PlpRemovalCauses, KnownReasonMovesUpAndTheListIsCut) {
  EXPECT_EQ(PushRemovalCause({U("a"), U("b"), U("c")}, U("c")), QStringList({U("c"), U("a"), U("b")}));
  QStringList list;
  for (int i = 1; i <= 20; ++i) list = PushRemovalCause(list, QString::number(i));
  // Twenty different reasons are all kept, but the 21st push leaves 19 entries: 21 comes first, 3
  // last, and both 1 and 2 are gone.
  EXPECT_EQ(list.size(), 20);
  list = PushRemovalCause(list, QStringLiteral("21"));
  ASSERT_EQ(list.size(), 19);
  EXPECT_EQ(list.first(), QStringLiteral("21"));
  EXPECT_EQ(list.last(), QStringLiteral("3"));
}

TEST_F(PlpCommandsTest, RemoveAndRestore) {
  RemovePlp(3, U("Ошибка в сумме"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT FlgRemoved || ':' || CommRemoved || ':' || (DateRemoved = CURRENT_DATE) FROM plp WHERE keyplp = 3")),
            U("1:Ошибка в сумме:true"));
  RestorePlp(3);
  // Restoring also wipes the reason. The dash stands for the NULL that COALESCE found.
  EXPECT_EQ(Rows(QStringLiteral("SELECT FlgRemoved || ':' || COALESCE(CommRemoved, '-') FROM plp WHERE keyplp = 3")), QStringLiteral("0:-"));
}

TEST_F(PlpCommandsTest, CopiesAreNumberedByStepWithoutTheTreasuryMarks) {
  // Numbering starts at 10 with a step of 5, so orders 1, 2 and 3 become 10, 15 and 20 in the
  // order of the keys passed. The final 20 is the centre and shows up as RegCode in place of the
  // originals' 5.
  const QList<int> made = CopyPlpOrders({1, 2, 3}, TDateTime::EncodeDate(2024, 4, 1), 10, 5, 20);
  ASSERT_EQ(made.size(), 3);
  // The filter on keys above 100 picks the copies alone, thanks to the sequence set in SetUp.
  // Order 1 had NumSed, FlgErr, DateSend, FlgExec and DateExec filled, and its copy has to start
  // with none of them and with CurStat 0.
  EXPECT_EQ(Rows(QStringLiteral("SELECT NumDoc || ':' || to_char(DateReg, 'DD.MM') || ':' || RegCode || ':' || CurStat || ':' ||"
                                " COALESCE(NumSed, '-') || ':' || COALESCE(FlgErr, 0) || ':' || COALESCE(DateSend::text, '-') || ':' ||"
                                " FlgExec || ':' || COALESCE(DateExec::text, '-') || ':' || Fix FROM plp WHERE keyplp > 100")),
            U("10:01.04:20:0:-:0:-:0:-:Оплата услуг,15:01.04:20:0:-:0:-:0:-:оплата Услуг,20:01.04:20:0:-:0:-:0:-:Связь"));
  // The returned keys follow the source keys, so the first one belongs to the copy numbered 10.
  EXPECT_EQ(made.first(), Admin->Scalar(QStringLiteral("SELECT keyplp FROM plp WHERE NumDoc = 10")).toInt());
}

TEST_F(PlpCommandsTest, CopyChecksTheObligationRemainder) {
  amb::test::ScriptedPrompter prompter;
  // The reply is queued before the call, since the message is raised and answered inside it.
  prompter.Answer(IDOK);
  // 600 of 1000 is taken by the original; a second 600 does not fit.
  EXPECT_TRUE(CopyPlpOrders({4}, TDateTime::EncodeDate(2024, 4, 1), 10, 1, 20).isEmpty());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM plp")), QStringLiteral("4"));
  // With 400 taken by the original, a copy of 400 brings the total to 800 of 1000 and passes.
  Admin->Exec(QStringLiteral("UPDATE plp SET SumDoc = 400 WHERE keyplp = 4"));
  EXPECT_EQ(CopyPlpOrders({4}, TDateTime::EncodeDate(2024, 4, 1), 10, 1, 20).size(), 1);
}

// A withdrawn order counts against its obligation again when restored: refused while another
// order took its part of the remainder, restored once that one is gone.
TEST_F(PlpCommandsTest, RestoreChecksTheObligationRemainder) {
  RemovePlp(4, U("Ошибка"));
  // The plain INSERT goes round the remainder check and takes 600 while order 4 is withdrawn.
  // CntCode is copied from order 4 so that both draw on the same contract; restoring would make
  // 1200 of 1000.
  Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, NumDoc, CntCode, SumDoc) SELECT 50, 50, CntCode, 600 FROM plp WHERE keyplp = 4"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(RestorePlp(4));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlgRemoved FROM plp WHERE keyplp = 4")), QStringLiteral("1"));
  // With order 50 deleted nothing else is charged to the contract, so the 600 of order 4 fits
  // again.
  Admin->Exec(QStringLiteral("DELETE FROM plp WHERE keyplp = 50"));
  EXPECT_TRUE(RestorePlp(4));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlgRemoved FROM plp WHERE keyplp = 4")), QStringLiteral("0"));
}

TEST_F(PlpCommandsTest, TaxPeriodSkipsExportedOrders) {
  // Order 1 has a DateSend and keeps its period. The result counts the orders changed, not the
  // keys passed.
  EXPECT_EQ(ChangePlpTaxPeriod({1, 2}, QStringLiteral("КВ.01.2024"), QStringLiteral("0")), 1);
  EXPECT_EQ(Rows(QStringLiteral("SELECT keyplp || ':' || COALESCE(TaxPeriod, '-') FROM plp WHERE keyplp IN (1, 2)")),
            U("1:МС.01.2024,2:КВ.01.2024"));
}

TEST_F(PlpCommandsTest, ReplacementOfLetterCaseAloneIsNotStored) {
  struct Row {
    const char *find, *replace;
    bool caseSensitive;
    int count;
    const char* fixes;
  };
  // The first row finds "оплата" in order 2 alone, and the new text would differ only in its
  // capital letter, so the count is 0. The second ignores case and changes "услуг" in order 1 and
  // "Услуг" in order 2. The rows run on the same data, so the texts expected of the second rest on
  // the first having stored nothing.
  const Row rows[] = {
      {"оплата", "Оплата", true, 0, "1:Оплата услуг,2:оплата Услуг,3:Связь"},
      {"услуг", "работ", false, 2, "1:Оплата работ,2:оплата работ,3:Связь"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ReplaceInPlpPurpose({1, 2, 3}, U(r.find), U(r.replace), r.caseSensitive, false, true), r.count) << r.find;
    EXPECT_EQ(Rows(QStringLiteral("SELECT keyplp || ':' || Fix FROM plp WHERE keyplp < 4")), U(r.fixes)) << r.find;
  }
  // Order 1 is the one seeded with a FixText, and the replacement has to reach that column along
  // with Fix.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FixText FROM plp WHERE keyplp = 1")), U("Оплата работ"));
  SetPlpCou({2, 3}, 7);
  EXPECT_EQ(Rows(QStringLiteral("SELECT keyplp || ':' || RegCode FROM plp WHERE keyplp < 4")), QStringLiteral("1:5,2:7,3:7"));
  // A removed order keeps its COSGU.
  Admin->Exec(QStringLiteral("UPDATE plp SET FlgRemoved = 1 WHERE keyplp = 3"));
  // The result lists the keys really changed, so the removed order 3 is absent from it.
  EXPECT_EQ(SetPlpCosgu({2, 3}, QStringLiteral("226")), QList<int>{2});
  // Order 2 sorts first and "2:226" is five characters long, so this comparison looks at order 2
  // alone. Order 3 is covered by the key list returned above.
  EXPECT_EQ(Rows(QStringLiteral("SELECT keyplp || ':' || COALESCE(Cosgu, '-') FROM plp WHERE keyplp IN (2, 3)")).left(5),
            QStringLiteral("2:226"));
}

}  // namespace
