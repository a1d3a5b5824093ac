// Bill numbers, allocations and the deletion of marked bills on the test cluster; purpose texts
// and short texts as tables.
#include "AccrualKind.h"
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "BilUtils.h"
#include "DataSet.h"
#include "GuardParams.h"
#include "ScriptedPrompter.h"
#include "SetlBillsFixture.h"

#include <QtCore/QThread>

#include <thread>

namespace {

// Binds a query Q to the test database for each case. The base fixture is set up before
// CurrentDatabaseName() is asked, and Q is closed before the base tears down, so a derived fixture
// has to keep the same nesting.
class BilUtilsTest : public SetlBillsTest {
protected:
  void SetUp() override {
    SetlBillsTest::SetUp();
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    Q.Close();
    SetlBillsTest::TearDown();
  }
  TAmbQuery Q;
};

TEST_F(BilUtilsTest, NumbersComeFromTheNewestNumericBills) {
  // Bill 5 has the highest key of direction 0 but an empty NumReg and a NULL NumTrb, so it is
  // passed over like bill 3. That leaves bill 2, whose ' 7 ' reads as 7 in spite of the spaces
  // around it.
  Admin->Exec(QStringLiteral("INSERT INTO bill(keybill,FlgDir,NumReg,NumTrb) VALUES "
                             "(1,0,'5','50'),(2,0,' 7 ','70'),(3,0,'12a','12a'),(4,1,'3','30'),(5,0,'',NULL)"));
  // Key is the bill being edited, whose own number must not count; 0 excludes none. With direction
  // 0 and key 2 the search falls back past bill 2 to bill 1 and gives 5 and 50. With nothing left
  // to read the result is 0.
  struct Case {
    int Direction;
    int Key;
    int Reg;
    int Trb;
  } cases[] = {
      {0, 0, 7, 70},  // "12a" is the newest but not a number
      {0, 2, 5, 50},  // the edited bill is skipped
      {0, 1, 7, 70},
      {1, 4, 0, 0},   // only the edited bill
      {1, 0, 3, 30},
      {2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BillGetMaxRegNum(&Q, c.Direction, c.Key), c.Reg) << c.Direction << "/" << c.Key;
    EXPECT_EQ(BillGetMaxTrbNum(&Q, c.Direction, c.Key), c.Trb) << c.Direction << "/" << c.Key;
    // Both functions share the caller's query and must leave it closed, whether or not they found
    // a number.
    EXPECT_FALSE(Q.Active());
  }
}

TEST_F(BilUtilsTest, PaymentNumbersFollowTheLatestDate) {
  // The dates run against the size of the numbers: 8 is older than 4 among the guard payments.
  // Payment 4 is the newest of direction 0 but its 'x1' is not a number, so it has to be skipped.
  Admin->Exec(QStringLiteral("INSERT INTO pay(keypay,FlgDir,Place,NumReg,DateReg) VALUES "
                             "(1,0,'guard','8','2024-03-01'),(2,0,'guard','4','2024-03-05'),(3,0,'flat','9','2024-03-09'),"
                             "(4,0,'guard','x1','2024-03-10'),(5,1,'guard','6','2024-03-20')"));
  TBilPlace guard(nullptr, QStringLiteral("guard"));
  // A comma-separated place yields one condition that covers both kinds of payment.
  TBilPlace both(nullptr, QStringLiteral("guard,flat"));
  // The latest date decides, not the largest number: after 'x1' is skipped, 5 March gives 4
  // although 8 exists.
  EXPECT_EQ(PayGetMaxRegNum(&Q, guard.GetPlaceCondition(), 0, 0), 4);
  // With payment 2 excluded as the edited one, 1 March is the next date and gives 8.
  EXPECT_EQ(PayGetMaxRegNum(&Q, guard.GetPlaceCondition(), 0, 2), 8);
  EXPECT_EQ(PayGetMaxRegNum(&Q, both.GetPlaceCondition(), 0, 0), 9);
  EXPECT_EQ(PayGetMaxRegNum(&Q, guard.GetPlaceCondition(), 1, 0), 6);
  // Payment 5 is the only one of direction 1, so excluding it leaves nothing and the result is 0.
  EXPECT_EQ(PayGetMaxRegNum(&Q, guard.GetPlaceCondition(), 1, 5), 0);
}

TEST_F(BilUtilsTest, AllocationsAreFoundAndCleared) {
  // Ambaddlistpay takes the bill first and the payment second: 60 of payment 1 goes to bill 1, and
  // bill 2 stays without an allocation.
  Admin->Exec(QStringLiteral("INSERT INTO bill(keybill,FlgDir,SumPrc) VALUES (1,0,100),(2,0,50);"
                             "INSERT INTO pay(keypay,FlgDir,SumPrc) VALUES (1,0,100);"
                             "SELECT Ambaddlistpay(1,1,'2024-03-01',60);"));
  EXPECT_TRUE(BillHasPayments(&Q, 1));
  EXPECT_FALSE(BillHasPayments(&Q, 2));
  EXPECT_FALSE(BillHasPayments(&Q, 0));
  EXPECT_EQ(Value(QStringLiteral("SELECT SumPay::int FROM pay")), QStringLiteral("60"));
  // Clearing has to remove the allocation and also bring SumPay back to 0 on both sides, the
  // payment and the bill, which the last two checks read from the tables.
  EXPECT_TRUE(ClearBillPayments(&Q, 1));
  // Key 0 matches no bill, and having nothing to clear counts as success.
  EXPECT_TRUE(ClearBillPayments(&Q, 0));
  EXPECT_FALSE(BillHasPayments(&Q, 1));
  EXPECT_EQ(Value(QStringLiteral("SELECT SumPay::int FROM pay")), QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT SumPay::int FROM bill WHERE keybill=1")), QStringLiteral("0"));
}

// Four bills in a grid, each with a different obstacle to deletion or none: bill 1 has an
// allocation, bill 3 a row in listnom, bills 2 and 4 neither. List feeds Source and Source feeds
// Grid, so marks are set on the grid at the row where List stands.
class DeleteMarkedBillsTest : public BilUtilsTest {
protected:
  void SetUp() override {
    BilUtilsTest::SetUp();
    Admin->Exec(QStringLiteral("INSERT INTO bill(keybill,FlgDir,SumPrc) VALUES (1,0,100),(2,0,100),(3,0,100),(4,0,100);"
                               "INSERT INTO pay(keypay,FlgDir,SumPrc) VALUES (1,0,100);"
                               "INSERT INTO listnom(keylsn,KeyBill) VALUES (1,3);"
                               "SELECT Ambaddlistpay(1,1,'2024-03-01',60);"));
    List.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&List, true, {QStringLiteral("SELECT keybill FROM bill ORDER BY keybill")});
    Source.SetDataSet(&List);
    Grid.SetDataSource(&Source);
  }
  void TearDown() override {
    // The list is closed while the base fixture is still up, as Q is.
    List.Close();
    BilUtilsTest::TearDown();
  }
  // Marks the rows of these keys.
  void Mark(std::initializer_list<int> Keys) {
    // A mark applies to the current row, so each key is located first and the list ends on the
    // last key given. A key that is not found fails the case, but the assertion returns from this
    // method only.
    for (int key : Keys) {
      ASSERT_TRUE(List.Locate(QStringLiteral("keybill"), Variant(key), {}));
      Grid.SelectedRows().SetCurrentRowSelected(true);
    }
  }
  // Reads the keys left in the table itself, in ascending order, so the result does not depend on
  // what the grid still shows.
  QString Bills() { return Value(QStringLiteral("SELECT string_agg(keybill::text,',' ORDER BY keybill) FROM bill")); }
  TAmbQuery List;
  TDataSource Source;
  TAmbDBGrid Grid;
};

TEST_F(DeleteMarkedBillsTest, BillsWithAllocationsSurvive) {
  Mark({1, 2, 3});
  // Row 4 is unmarked and differs from the last marked row, so the final check can tell a restored
  // position from one merely left behind.
  List.Locate(QStringLiteral("keybill"), Variant(4), {});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // The result is true although bill 1 could not go: it reports that the deletion was carried out,
  // not that each marked bill went. The question counts all three marks, bill 1 included.
  EXPECT_TRUE(DeleteMarkedBills(&Q, &Grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8("Отмечено 3 требований(я).\rУдалить их все ?")});
  EXPECT_EQ(Bills(), QStringLiteral("1,4"));
  // The row that belonged to bill 3 goes with its bill, while the allocation of bill 1 stays.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM listnom")), QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM listpay")), QStringLiteral("1"));
  EXPECT_EQ(List.FieldByName(QStringLiteral("keybill"))->AsInteger(), 4) << "back on the row it started from";
}

TEST_F(DeleteMarkedBillsTest, NoKeepsEveryBill) {
  Mark({2, 3});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  // A refusal gives false and leaves the marked bills in the table.
  EXPECT_FALSE(DeleteMarkedBills(&Q, &Grid));
  EXPECT_EQ(Bills(), QStringLiteral("1,2,3,4"));
}

// A payment allocated to a marked bill while the deletion runs: the deletion waits for it and
// then keeps the bill with its allocation.
TEST_F(DeleteMarkedBillsTest, AnAllocationMadeMeanwhileKeepsItsBill) {
  Mark({2});
  // The allocation needs a connection of its own, because it must sit in a transaction separate
  // from the one the deletion uses.
  auto other = amb::pg::PgConnection(amb::test::TestDatabase::Instance().ConnInfo());
  // The transaction is left open on purpose of the case: until COMMIT other connections cannot see
  // the allocation, so a plain look for allocations would find bill 2 free.
  other.Exec(QStringLiteral("BEGIN; SELECT Ambaddlistpay(2,1,'2024-03-02',10);"));
  // The commit comes from a second thread because this one is inside DeleteMarkedBills at that
  // moment. The 300 ms give the deletion time to start and meet the open transaction.
  std::thread commit([&other] {
    QThread::msleep(300);
    other.Exec(QStringLiteral("COMMIT"));
  });
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  EXPECT_TRUE(DeleteMarkedBills(&Q, &Grid));
  // Joined before the checks, so that the COMMIT is finished; a std::thread still joinable when
  // destroyed would end the process.
  commit.join();
  EXPECT_EQ(Bills(), QStringLiteral("1,2,3,4"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM listpay WHERE keybill=2")), QStringLiteral("1"));
}

// ---- texts ----

class BillTextsTest : public ::testing::Test {
protected:
  // The texts depend on these three globals, so each case hands them back in their default state.
  void TearDown() override {
    BilOnService = false;
    AgrSets() = TAgrSets();
    PlaceList().Clear();
  }
  static QString U(const char* s) { return QString::fromUtf8(s); }
};

TEST_F(BillTextsTest, PurposeTexts) {
  const TDateTime contract = TDateTime::EncodeDate(2023, 2, 1);
  const TDateTime from = TDateTime::EncodeDate(2024, 3, 1);
  const TDateTime to = TDateTime::EncodeDate(2024, 3, 15);
  // Begin and End outrank Month and Year: errguard has March 2024 in both forms and prints the
  // dates. A fine ignores Month and Year, so its row with 3 and 2024 has no period at all. Kind is
  // matched without regard to case or outer spaces.
  struct Case {
    const char* Kind;
    bool AsDebt;
    int Month, Year;
    const char* Number;
    TDateTime Date, Begin, End;
    bool OnService;
    const char* Word;
    const char* Purpose;
    const char* Period;
  } cases[] = {
      {"guard", false, 3, 2024, "15", contract, TDateTime(), TDateTime(), false, "",
       "За охрану объектов по договору № 15 от 01.02.2023г. за март 2024г.", "за март 2024г."},
      {" GUARD ", true, 3, 2024, "", TDateTime(), TDateTime(), TDateTime(), false, " контракту ",
       "Долг за охрану объектов по контракту за март 2024г.", "за март 2024г."},
      {"fine", false, 3, 2024, "7", TDateTime(), TDateTime(), TDateTime(), false, "",
       "Пеня за охрану объектов по договору № 7.", ""},
      {"fine", true, 0, 0, "7", TDateTime(), from, to, false, "",
       "Долг по пене за охрану объектов по договору № 7 с 01.03.2024 по 15.03.2024.", "с 01.03.2024 по 15.03.2024"},
      {"errguard", false, 3, 2024, "", TDateTime(), from, to, false, "",
       "Возмещение убытков за охрану объектов по договору с 01.03.2024 по 15.03.2024.", "с 01.03.2024 по 15.03.2024"},
      {"errflat", true, 0, 0, "", TDateTime(), TDateTime(), TDateTime(), false, "",
       "Долг за возмещение убытков за охрану квартир по договору.", ""},
      {"flat", false, 1, 2024, "3", TDateTime(), TDateTime(), TDateTime(), true, "",
       "За обслуживание по договору № 3 за январь 2024г.", "за январь 2024г."},
      {"flat", true, 0, 0, "3", TDateTime(), from, to, true, "",
       "Долг за обслуживание квартир по договору № 3 с 01.03.2024 по 15.03.2024.", "с 01.03.2024 по 15.03.2024"},
      {"own", false, 0, 0, "", TDateTime(), TDateTime(), TDateTime(), false, "",
       "За охрану объектов по договору.", ""},
      // A contract date closes the text when no period follows; a whole month by its dates.
      {"fine", false, 0, 0, "7", contract, TDateTime(), TDateTime(), false, "",
       "Пеня за охрану объектов по договору № 7 от 01.02.2023г.", ""},
      {"guard", false, 0, 0, "15", contract, from, TDateTime::EncodeDate(2024, 3, 31), false, "",
       "За охрану объектов по договору № 15 от 01.02.2023г. за март 2024 г.", "за март 2024 г."},
  };
  for (const Case& c : cases) {
    BilOnService = c.OnService;
    QString period;
    // The text gets a closing dot only when it does not already end in one: "№ 7" becomes "№ 7.",
    // while "2024г." stays. A month from Month and Year prints as "2024г.", one recognised from 1
    // to 31 March as "2024 г." with a space.
    EXPECT_EQ(BillPurposeText(U(c.Kind), c.AsDebt, c.Month, c.Year, U(c.Number), c.Date, c.Begin, c.End, U(c.Word), period),
              U(c.Purpose))
        << c.Purpose;
    // The period comes back separately through the last argument and is empty when the text has
    // none.
    EXPECT_EQ(period, U(c.Period)) << c.Purpose;
  }
}

// The service words: the place's own, else the program's setting, else by BilOnService.
TEST_F(BillTextsTest, ServiceWords) {
  EXPECT_EQ(BillServiceText(QStringLiteral("guard"), false, QString()), U("за охрану объектов по договору"));
  // The setting is put into lower case when it goes into the text, and it replaces only the
  // service words; "объектов по договору" still follows.
  AgrSets().BilServiceCaption = U("За Сторожевую Службу");
  EXPECT_EQ(BillServiceText(QStringLiteral("guard"), true, QString()), U("долг за сторожевую службу объектов по договору"));
  // The place joins the list passed to its constructor. From here its own caption wins over the
  // setting above, and "Guard" finds it regardless of case.
  auto* place = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
  place->SetServiceCaption(U("За Техобслуживание"));
  EXPECT_EQ(BillServiceText(QStringLiteral("Guard"), false, QString()), U("за техобслуживание объектов по договору"));
  // A fine keeps the standard words even with a place caption and a setting present.
  EXPECT_EQ(BillServiceText(QStringLiteral("fine"), false, QString()), U("пеня за охрану объектов по договору"));
}

TEST_F(BillTextsTest, ShortTexts) {
  struct Case {
    const char* Kind;
    const char* Plain;
    const char* OnService;
  } cases[] = {
      {"guard", "Охр.об.", "Обсл.об."}, {"GUARD", "Охр.об.", "Обсл.об."},   {"flat", "Охр.кв.", "Обсл.кв."},
      {"ErrFlat", "Возмещ.кв.", "Возмещ.кв."}, {"fine", "Пеня", "Пеня"}, {"errguard", "Возмещ.об.", "Возмещ.об."},
      {"own", "", ""},
  };
  for (const Case& c : cases) {
    // Each kind is asked in both modes; the service mode changes guard and flat alone, and the
    // unknown kind "own" gives an empty text in both.
    BilOnService = false;
    EXPECT_EQ(AccrualKindShortName(U(c.Kind)), U(c.Plain)) << c.Kind;
    BilOnService = true;
    EXPECT_EQ(AccrualKindShortName(U(c.Kind)), U(c.OnService)) << c.Kind;
  }
  const char* states[] = {"предварит.", "на охране", "приостановл.", "расторгнут", ""};
  // Index 4 lies past the four named states and must give an empty text.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AgrStateShortNames(i), U(states[i])) << i;
  EXPECT_TRUE(IsGuardPlace(QStringLiteral("Flat")));
  EXPECT_TRUE(IsGuardPlace(QStringLiteral("guard")));
  EXPECT_FALSE(IsGuardPlace(QStringLiteral("errguard")));
  EXPECT_TRUE(IsDamagePlace(QStringLiteral("ERRGUARD")));
  EXPECT_TRUE(IsDamagePlace(QStringLiteral("errflat")));
  EXPECT_FALSE(IsDamagePlace(QStringLiteral("fine")));
}

}  // namespace
