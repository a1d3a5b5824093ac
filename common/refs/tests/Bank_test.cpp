// Bank requisites taken from the bank reference, and the station delete with its links.
#include "AmbDatabase.h"
#include "Bank.h"
#include "Firm.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "Railway.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BankTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Cached references may still point into the database of an earlier test, so they are dropped
    // before a new one is opened.
    ResetFirmState();
    ResetBankState();
    ResetRailwayState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Two banks share the code 044525000, and the one with key 7 is inserted before the one with
    // key 3. A lookup that took the first inserted row would therefore fail the lower-key case.
    Admin->Exec(U("TRUNCATE AmbBank, Firm, RefFirmRWS, RefRWS;"
                  "INSERT INTO AmbBank (ID, Name, Del, MFO, Kabank) VALUES"
                  " (7, 'Второй банк', 0, '044525000', '30101810000000000002'),"
                  " (3, 'Первый банк', 0, '044525000', '30101810000000000001'),"
                  " (5, 'Сбер', 0, '044525225', '30101810400000000225');"));
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
  void TearDown() override {
    // The caches go before the database whose references they point to.
    ResetBankState();
    ResetRailwayState();
    ResetFirmState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(BankTest, FillByBic) {
  struct TCase {
    const char* Title;
    const char *Name, *Kabank, *Bic;
    QList<int> Answers;
    QStringList Asked;
    const char *WantName, *WantKabank;
  };
  const QString askName = U("Наименование банка уже установлено! Заменить?");
  const QString askKabank = U("Кор. счет банка уже установлен! Заменить?");
  // Each case gives the starting name and account, the code to look up, the prepared answers, the
  // questions expected and the final values. A question is due only where a filled value differs
  // from the bank's: in the "Иной" case the account already matches, so the name alone is asked
  // about.
  const TCase cases[] = {
      {"unknown BIC", "Свой", "111", "000000000", {}, {}, "Свой", "111"},
      {"empty name set silently, account asked", "", "111", "044525225", {IDYES}, {askKabank}, "Сбер",
       "30101810400000000225"},
      {"account kept on No", "", "111", "044525225", {IDNO}, {askKabank}, "Сбер", "111"},
      {"other letter case asks nothing", "СБЕР", "", "044525225", {}, {}, "СБЕР", "30101810400000000225"},
      {"other name replaced on Yes", "Иной", "30101810400000000225", "044525225", {IDYES}, {askName}, "Сбер",
       "30101810400000000225"},
      {"one BIC, two banks: the lower key", "", "", "044525000", {}, {}, "Первый банк", "30101810000000000001"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TFirmRec rec;
    rec.FieldByName(QStringLiteral("NameBank"))->SetAsString(U(c.Name));
    rec.FieldByName(QStringLiteral("Kabank"))->SetAsString(U(c.Kabank));
    // A new prompter for each case keeps answers and recorded questions from running over into the
    // next one.
    amb::test::ScriptedPrompter prompter;
    for (int a : c.Answers) prompter.Answer(a);
    FillBankByBic(&rec, U(c.Bic));
    // Comparing the whole list of texts also catches a question that should not have been asked.
    EXPECT_EQ(prompter.Texts(), c.Asked);
    EXPECT_EQ(rec.FieldByName(QStringLiteral("NameBank"))->GetAsString(), U(c.WantName));
    EXPECT_EQ(rec.FieldByName(QStringLiteral("Kabank"))->GetAsString(), U(c.WantKabank));
  }
}

// A unique name match is taken at once and sets all three requisites without a question.
TEST_F(BankTest, ChooseByName) {
  TFirmRec rec;
  // Just one seeded bank has this name. The account "1" differs from the bank's, yet it is
  // replaced without the question that FillBankByBic would put.
  rec.FieldByName(QStringLiteral("NameBank"))->SetAsString(U("Сбер"));
  rec.FieldByName(QStringLiteral("Kabank"))->SetAsString(U("1"));
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(ChooseBankByName(&rec));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(rec.FieldByName(QStringLiteral("MFO"))->GetAsString(), QStringLiteral("044525225"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Kabank"))->GetAsString(), QStringLiteral("30101810400000000225"));
}

class StationDeleteTest : public BankTest {
protected:
  void SetUp() override {
    BankTest::SetUp();
    // Station 5 is the default of firm 1 and is linked to both firms; station 6 is the control
    // that must survive with its link and as the default of firm 2.
    Admin->Exec(U("INSERT INTO RefRWS (Id, Shifr, Name, del) VALUES (5, '5', 'Пятая', 0), (6, '6', 'Шестая', 0);"
                  "INSERT INTO Firm (code, name, del, path, DefRWS) VALUES (1, 'А', 0, '\\', 5), (2, 'Б', 0, '\\', 6);"
                  "INSERT INTO RefFirmRWS (FrmCode, RWSCode) VALUES (1, 5), (2, 5), (2, 6);"));
  }
  void TearDown() override {
    // Dropped here rather than in the test, so that the trigger cannot outlive a failed test and
    // block later deletes.
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS refrws_fail ON RefRWS; DROP FUNCTION IF EXISTS refrws_fail();"));
    BankTest::TearDown();
  }
  // Packs stations, firm links and default stations into one string. The seeded state reads
  // "5,6|1:5,2:5,2:6|1:5,2:6". concat_ws skips NULL, so a table without rows loses its section
  // altogether.
  QString State() {
    return Admin->Scalar(QStringLiteral(
        "SELECT concat_ws('|', (SELECT string_agg(Id::text, ',' ORDER BY Id) FROM RefRWS),"
        " (SELECT string_agg(FrmCode || ':' || RWSCode, ',' ORDER BY FrmCode, RWSCode) FROM RefFirmRWS),"
        " (SELECT string_agg(code || ':' || DefRWS, ',' ORDER BY code) FROM Firm))"));
  }
  bool DeleteStation(int Id) {
    TRefRWS* ref = RWSRef();
    // Record()->Delete() acts on the row loaded here, so the read has to succeed first.
    EXPECT_TRUE(ref->ReadByCode(Variant(Id)));
    return ref->Record()->Delete();
  }
};

TEST_F(StationDeleteTest, LeavesNoLinkBehind) {
  EXPECT_TRUE(DeleteStation(5));
  // Station 5 and both of its links are gone, and firm 1 falls back to default 0, while everything
  // about station 6 is unchanged.
  EXPECT_EQ(State(), QStringLiteral("6|2:6|1:0,2:6"));
}

TEST_F(StationDeleteTest, FailureChangesNothing) {
  // The trigger refuses the station row itself, so any link changes made along with it have to be
  // undone as well.
  Admin->Exec(QStringLiteral("CREATE FUNCTION refrws_fail() RETURNS trigger LANGUAGE plpgsql AS"
                             " $$BEGIN RAISE EXCEPTION 'refused'; END$$;"
                             "CREATE TRIGGER refrws_fail BEFORE DELETE ON RefRWS FOR EACH ROW EXECUTE FUNCTION refrws_fail();"));
  const QString before = State();
  // The flag is global. It is restored after a non-fatal expectation, so the restore is reached
  // even if nothing was thrown.
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  EXPECT_ANY_THROW(DeleteStation(5));
  RaiseRecordErrors = saved;
  EXPECT_EQ(State(), before);
}

}  // namespace
