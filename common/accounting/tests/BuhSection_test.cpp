// The accounting section: the current chart and the closing dates on the real database.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Tests the accounting section against a live PostgreSQL database. The fixture writes closing rows
// through a separate admin connection, while the section reads them through the current database
// of a freshly built arm. The free functions tested take no section argument: they work from the
// current arm and from the process-wide BuhState(), so that state is reset before and after each
// test. Tests that touch the settings store open it themselves, erase the "buh" section and free
// the store at the end. Expected dates are built relative to the current year, because the default
// opening date follows the calendar.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BuhSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The state outlives a fixture, so a chart left by an earlier test has to go before the new
    // section is given its own.
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE buhost; DELETE FROM BuhSrcFin;"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    // BuhSection() and the report functions are called without an arm, so this one must be current
    // before they are asked.
    Arm->SetAsCurrent();
    // The arm class hands back the base type. Section is a borrowed pointer that is not deleted
    // here; TearDown destroys the arm while the database is still open.
    Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    Section->SetDatabase(Db);
    Section->SetPlanId(QStringLiteral("P1"));
    Year = QDate::currentDate().year();
  }
  void TearDown() override {
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // D gives the date as the section returns it and Iso gives the same day as SQL text, so a seeded
  // row and its expectation stay in step.
  TDateTime D(int Month, int Day, int YearShift = 0) { return TDateTime::EncodeDate(Year + YearShift, Month, Day); }
  QString Iso(int Month, int Day, int YearShift = 0) { return QDate(Year + YearShift, Month, Day).toString(Qt::ISODate); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBuhSection* Section = nullptr;
  int Year = 0;
};

TEST_F(BuhSectionTest, SectionIsFoundByName) { EXPECT_EQ(BuhSection(), Section); }

// Balances of the chart fix the opening date; without them, or without balances at the latest
// closing of the chart, it is 1 January.
TEST_F(BuhSectionTest, OpeningBalanceDate) {
  EXPECT_EQ(OpeningBalanceDate(), D(1, 1));
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('OTHER', '20', '") + Iso(6, 30) + QStringLiteral("')"));
  // The 30 June closing belongs to chart OTHER. Although it is the latest row in the table, it
  // does not move the opening date of P1.
  EXPECT_EQ(OpeningBalanceDate(), D(1, 1));
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1', '20', '") + Iso(12, 31, -1) + QStringLiteral("')"));
  // The opening date is the closing date itself, 31 December of last year, and not the day after
  // it.
  EXPECT_EQ(OpeningBalanceDate(), D(12, 31, -1));
  Section->SetPlanId(QStringLiteral("p1"));  // the same chart: nothing changes
  EXPECT_EQ(CurrentPlanId(), QStringLiteral("P1"));
}

TEST_F(BuhSectionTest, ClosedDatesAreRefused) {
  // Budget 5 is closed through 31 March and budget 6 through 30 June; NULL means budget 7 has
  // never been closed.
  Admin->Exec(QStringLiteral("INSERT INTO BuhSrcFin (Id, shifr, DateClose) VALUES (5, '5', '") + Iso(3, 31) +
              QStringLiteral("'), (6, '6', '") + Iso(6, 30) + QStringLiteral("'), (7, '7', NULL)"));
  struct Case {
    int Budget, Month, Day;
    bool Open;
  };
  // The closing day itself is still closed and the next day is open. Budget 0 follows the latest
  // closing of any budget: 30 June is refused because of budget 6, 1 July is open. On 1 April
  // budget 5 is open while budget 6 is not.
  const Case cases[] = {{5, 3, 31, false}, {5, 4, 1, true},  {7, 1, 1, true},   {7, 12, 31, true},
                        {0, 6, 30, false}, {0, 7, 1, true},  {6, 4, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Section->CheckDateOpen(c.Budget, QString(), D(c.Month, c.Day)), c.Open) << c.Budget << " " << c.Month << "." << c.Day;
  // The first open date is the day after the closing, 31 March giving 1 April. Without a closing
  // it falls back to the opening date, 1 January here.
  EXPECT_EQ(Section->FirstOpenDate(5), D(4, 1));
  EXPECT_EQ(Section->FirstOpenDate(7), D(1, 1));
  // Before the opening date every budget is closed.
  EXPECT_FALSE(Section->CheckDateOpen(7, QString(), D(12, 31, -1)));

  // The checks above pass an empty caption and only return the answer. With a caption the refusal
  // is also shown to the user, so a prompter has to be in place from here on.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(Section->CheckDateOpen(5, U("Дата регистрации"), D(3, 31)));
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(prompter.Texts()[0], U("Дата регистрации меньше даты\nпоследнего закрытого периода проводок"));
}

TEST_F(BuhSectionTest, ChartOfTheLatestClosingOrPlan) {
  ASSERT_TRUE(OpenSettingsStore());
  // Both the stored chart and the P1 set by SetUp must be gone, or LoadCurrentPlan would have no
  // choice to make.
  SettingsStore()->EraseSection(QStringLiteral("buh"));
  ResetBuhState();
  ASSERT_TRUE(LoadCurrentPlan());
  EXPECT_EQ(CurrentPlanId(), U("ПЛАН"));
  // The choice is written back to the settings, which is why they are erased again before the
  // second half.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("buh"), QStringLiteral("plan"), QString()), U("ПЛАН"));

  SettingsStore()->EraseSection(QStringLiteral("buh"));
  ResetBuhState();
  // A closed on 1 January and B on 31 December of the same year, so B wins by date.
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('A', '20', '") + Iso(1, 1, -1) +
              QStringLiteral("'), ('B', '20', '") + Iso(12, 31, -1) + QStringLiteral("')"));
  ASSERT_TRUE(LoadCurrentPlan());
  EXPECT_EQ(CurrentPlanId(), QStringLiteral("B"));
  SettingsStore()->EraseSection(QStringLiteral("buh"));
  FreeSettingsStore();
}

TEST_F(BuhSectionTest, Texts) {
  EXPECT_EQ(ZhoKindText(2), U("Банк"));
  // A number without a text gives an empty string and not an error; the same holds for the budget
  // data kind below.
  EXPECT_EQ(ZhoKindText(4), QString());
  EXPECT_EQ(LimitKindText(1), U("Бюджетные ассигнования"));
  EXPECT_EQ(BudgetDataKindText(2), QString());
  EXPECT_FALSE(Section->OwnsReference(306));
  EXPECT_TRUE(Section->OwnsReference(125));
  EXPECT_EQ(AccPathSize(), 30);
  QString t;
  MarkEmptyAccount(t);
  EXPECT_EQ(t, U("Пустой"));
}

}  // namespace

namespace {

TEST_F(BuhSectionTest, ReportAccountsOfTheCurrentChart) {
  EXPECT_EQ(ReportAccountColumns().size(), 32);
  // Two ways of having no account are covered: Acc304_062 is stored as an empty string and Acc106
  // is left out of the insert. Both read as the word for an empty account, while a list such as
  // 999.1,999.2 comes back unchanged.
  Admin->Exec(QStringLiteral("DELETE FROM BuhSetAnIspBud; INSERT INTO BuhSetAnIspBud (Plan_Id, Acc40101, SpisAcc_999, Acc304_062)"
                             " VALUES ('P1', '401.10', '999.1,999.2', '')"));
  EXPECT_EQ(RptAcc40101(), QStringLiteral("401.10"));
  EXPECT_EQ(RptSpisAcc_999(), QStringLiteral("999.1,999.2"));
  EXPECT_EQ(RptAcc304_062(), U("Пустой"));
  EXPECT_EQ(RptAcc106(), U("Пустой"));
  // Another chart without settings: one message, every value empty.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Changing the chart must drop the values read for P1. The two reads that follow raise a single
  // message, so the failed load is remembered and not repeated for each account.
  Section->SetPlanId(QStringLiteral("P2"));
  EXPECT_EQ(RptAcc40101(), U("Пустой"));
  EXPECT_EQ(RptAcc502_17(), U("Пустой"));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет настройки счетов для отчетов для плана счетов P2")});
}

}  // namespace

namespace {

// The section's own settings: the journal keeps its number across charts, the sum switch is read.
TEST_F(BuhSectionTest, LoadSettingsMapsTheJournalToTheChart) {
  ASSERT_TRUE(OpenSettingsStore());
  // Number 7 exists in both charts, as Id 1 in P0 and Id 2 in P1. Number 8 exists in P1 alone and
  // number 9 in P0 alone.
  Admin->Exec(U("TRUNCATE BUHZHO; INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1, 'P0', '7', 'a'), (2, 'P1', '7', 'b'),"
                " (3, 'P1', '8', 'c'), (4, 'P0', '9', 'd')"));
  struct Row {
    int Stored;
    int Expected;
  };
  // Stored Id 1 has number 7, which in P1 is Id 2. Id 3 already belongs to P1 and stays. Id 4 has
  // number 9, unknown to P1, so it becomes 0, the same as no journal.
  const Row rows[] = {{1, 2}, {3, 3}, {4, 0}, {0, 0}};
  for (const Row& r : rows) {
    SettingsStore()->WriteString(QStringLiteral("buh"), QStringLiteral("CurZhoCode"), QString::number(r.Stored));
    SettingsStore()->WriteString(QStringLiteral("buh"), QStringLiteral("BuhGridProvShowSum"), QStringLiteral("1"));
    // Cleared on each pass so that a true value afterwards can only come from LoadSettings.
    BuhState().BuhGridProvShowSum = false;
    ASSERT_TRUE(Section->LoadSettings());
    EXPECT_EQ(BuhState().CurZhoCode, r.Expected) << r.Stored;
    EXPECT_TRUE(BuhState().BuhGridProvShowSum);
  }
  BuhState().CurZhoCode = 3;
  Section->SaveSettings();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("buh"), QStringLiteral("CurZhoCode"), QString()), QStringLiteral("3"));
  SettingsStore()->EraseSection(QStringLiteral("buh"));
  FreeSettingsStore();
}

}  // namespace
