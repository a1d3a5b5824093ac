/*
 * Checks the arithmetic of working schedules and the editor that applies it to a record. The plain
 * tests call the time, total and sum functions with worked numbers. The editor tests share a
 * fixture that binds a shown editor to a schedule record, types and clicks as a clerk would, and
 * reads the hours back from the record's fields. A time of day travels as one integer, hour * 256
 * + minute, while durations are fractional hours. The settings in AgrSets() are shared by the
 * tests, so those that depend on them set them first.
 */
#include "AgrMnsLine.h"
#include "AgrRecords.h"
#include "AgrSets.h"
#include "AgrStates.h"
#include "ContractsFixture.h"
#include "GuiTest.h"
#include <QtWidgets/QComboBox>
#include "ScheduleEditor.h"
#include "ScriptedPrompter.h"
#include "WorkRegime.h"

#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TEST(WorkRegime, TimesAndHoursOfADay) {
  // From 22:00 to 06:00 passes midnight and gives 8 hours, and an equal begin and end mean a full
  // day of 24. "25:70" is cut to 23:59, which then equals the end and so also gives 24. The stored
  // 2304 is 9 * 256, or 09:00.
  struct Case {
    const char* Begin;
    const char* End;
    int B;
    int E;
    double Hours;
  } Cases[] = {
      {"22:00", "06:00", 22 * 256, 6 * 256, 8},
      {"08:00", "08:00", 8 * 256, 8 * 256, 24},
      {"25:70", "23:59", 23 * 256 + 59, 23 * 256 + 59, 24},
      {"09:00", "18:00", 2304, 4608, 9},
      {"09:30", "10:15", 9 * 256 + 30, 10 * 256 + 15, 0.75},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Begin);
    EXPECT_EQ(ParseTimeText(QString::fromLatin1(C.Begin)), C.B);
    EXPECT_EQ(ParseTimeText(QString::fromLatin1(C.End)), C.E);
    EXPECT_DOUBLE_EQ(DayHours(C.B, C.E), C.Hours);
  }
  EXPECT_EQ(TimeText(23 * 256 + 59), QStringLiteral("23:59"));
  EXPECT_EQ(TimeText(2304), QStringLiteral("09:00"));
}

TEST(WorkRegime, BadTimePartIsToldAndCountsAsZero) {
  amb::test::ScriptedPrompter P;
  // The answer is queued before parsing, because the message appears in the middle of
  // ParseTimeText.
  P.Answer(IDOK);
  // The blank hour is reported once and taken as 0, while the minutes are kept: 0 * 256 + 30 is
  // 30.
  EXPECT_EQ(ParseTimeText(QStringLiteral("  :30")), 30);
  EXPECT_EQ(P.Texts(), QStringList{QStringLiteral("Неверное число.")});
}

TEST(WorkRegime, Totals) {
  // Five days of 9 hours make a week of 45. The month is 45 * (30.4 - 1) / 7 = 189 with the
  // holiday taken off, and 45 * 30.4 / 7, rounded to 195.43, when holidays are worked.
  const std::array<double, 7> Five{9, 9, 9, 9, 9, 0, 0};
  TRegimeTotals T = TotalsBySchedule(Five, 30.4, 1, false);
  EXPECT_DOUBLE_EQ(T.WeekTime, 45);
  EXPECT_DOUBLE_EQ(T.MonthTime, 189);
  EXPECT_DOUBLE_EQ(TotalsBySchedule(Five, 30.4, 1, true).MonthTime, 195.43);
  // The same rule backwards: 160 hours over 30 - 2 = 28 days is 160 * 7 / 28 = 40 a week, and the
  // given month is kept.
  T = TotalsByMonth(160, 30, 2, false);
  EXPECT_DOUBLE_EQ(T.WeekTime, 40);
  EXPECT_DOUBLE_EQ(T.MonthTime, 160);
  // Off hours are what remains of the whole period: 168 - 45 = 123 for a week, and 30.4 * 24 - 189
  // = 540.6 for a month. The second is compared with a tolerance because 30.4 has no exact binary
  // form.
  EXPECT_DOUBLE_EQ(OffHoursOfWeek(45), 123);
  EXPECT_NEAR(OffHoursOfMonth(30.4, 189), 540.6, 1e-9);
}

class ScheduleEditorTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The month length and holiday count are fixed here, since the expected month totals are
    // worked from 30.4 and 1.
    AgrSets().DayInMonth = 30.4;
    AgrSets().HolInMonth = 1;
    Rec = std::make_unique<TObjSchRec>();
    SetNewRegimeDefaults(*Rec, 30.4, 1);
    Editor = std::make_unique<TScheduleEditor>(U("Праздники  рабочие"), false);
    // The record is bound before ShowRecord, which fills the controls from it.
    Editor->Bind(Rec.get());
    Editor->ShowRecord();
    Editor->show();
    // Keys and focus need a window that is really on screen. A fatal failure in SetUp also keeps
    // the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
  }
  void TearDown() override {
    // The editor was given a plain pointer to the record, so it must go before the record does.
    Editor.reset();
    Rec.reset();
    ContractsDbTest::TearDown();
  }
  double F(const QString& Name) { return Rec->FieldByName(Name)->GetAsFloat(); }
  // selectAll makes the keys replace the old text. The focus stays in the box, so a test that
  // needs the value taken over moves the focus on afterwards.
  void Type(QLineEdit* E, const QString& Text) {
    E->setFocus();
    E->selectAll();
    QTest::keyClicks(E, Text);
  }
  // Days are counted from 1 here and in the field names q1 to q7, but from 0 in the editor's
  // array.
  const TDayItem& Day(int N) { return Editor->Days()[static_cast<size_t>(N - 1)]; }
  std::unique_ptr<TObjSchRec> Rec;
  std::unique_ptr<TScheduleEditor> Editor;
};

TEST_F(ScheduleEditorTest, TypedTimesGiveHoursAndTotals) {
  EXPECT_EQ(Editor->WeekEdit()->text(), QStringLiteral("45,0"));
  Type(Day(1).eB, QStringLiteral("2200"));
  Type(Day(1).eE, QStringLiteral("0600"));
  // Leaving the box hands over the last typed time. Day 1 falls from 9 to 8 hours, so the week
  // becomes 8 + 4 * 9 = 44.
  Day(2).eB->setFocus();
  EXPECT_DOUBLE_EQ(F(QStringLiteral("q1")), 8);
  EXPECT_DOUBLE_EQ(F(QStringLiteral("WeekTime")), 44);
  EXPECT_DOUBLE_EQ(F(QStringLiteral("MonthTime")), RoundHours(44 * 29.4 / 7));
  // Working holidays lift the month from 29.4 to 30.4 counted days at once; the flag itself is
  // read from the record after Commit.
  QTest::mouseClick(Editor->HldFlag(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(F(QStringLiteral("MonthTime")), RoundHours(44 * 30.4 / 7));
  Editor->Commit();
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("HldFlg"))->GetAsInteger(), 1);
}

TEST_F(ScheduleEditorTest, CopyDownOfAWorkingDayKeepsDaysOff) {
  Type(Day(1).eB, QStringLiteral("0800"));
  Type(Day(1).eE, QStringLiteral("2000"));
  ASSERT_TRUE(Editor->CopyButton()->isEnabled());
  // Copying starts from the day last edited, here day 1 with 12 hours. Days 2 to 5 take it over
  // and the two days off stay, so the week is 5 * 12 = 60.
  QTest::mouseClick(Editor->CopyButton(), Qt::LeftButton);
  for (int d = 1; d <= 5; ++d) EXPECT_DOUBLE_EQ(F(QStringLiteral("q%1").arg(d)), 12) << d;
  EXPECT_TRUE(Day(6).Cbh->isChecked());
  EXPECT_TRUE(Day(7).Cbh->isChecked());
  EXPECT_DOUBLE_EQ(F(QStringLiteral("q6")), 0);
  EXPECT_DOUBLE_EQ(F(QStringLiteral("WeekTime")), 60);
}

TEST_F(ScheduleEditorTest, CopyDownOfADayOffMakesEveryLaterDayOff) {
  QTest::mouseClick(Day(3).Cbh, Qt::LeftButton);
  EXPECT_FALSE(Day(3).eB->isEnabled());
  EXPECT_DOUBLE_EQ(F(QStringLiteral("WeekTime")), 36);
  // Copying starts from day 3, so the days before it keep their hours: the week drops from 36 to 2
  // * 9 = 18.
  QTest::mouseClick(Editor->CopyButton(), Qt::LeftButton);
  for (int d = 3; d <= 7; ++d) EXPECT_TRUE(Day(d).Cbh->isChecked()) << d;
  EXPECT_FALSE(Day(2).Cbh->isChecked());
  EXPECT_DOUBLE_EQ(F(QStringLiteral("WeekTime")), 18);
}

TEST_F(ScheduleEditorTest, TypedMonthHoursGiveWeekHours) {
  // The record's own month model of 30 days with 2 holidays replaces the fixture's, so that 160
  // hours come to an even 40 a week.
  Rec->FieldByName(QStringLiteral("daymdl"))->SetAsFloat(30);
  Rec->FieldByName(QStringLiteral("hldmdl"))->SetAsFloat(2);
  EXPECT_FALSE(Editor->MonthEdit()->isEnabled());
  // The month box opens only in this mode, while the day schedule stays open to editing.
  QTest::mouseClick(Editor->ClcFlagGroup()->button(1), Qt::LeftButton);
  ASSERT_TRUE(Editor->MonthEdit()->isEnabled());
  EXPECT_TRUE(Editor->ScheduleGroup()->isEnabled());
  Type(Editor->MonthEdit(), QStringLiteral("160"));
  // Moving the focus away hands over the typed 160. The off hours of the week follow as 168 - 40 =
  // 128.
  Day(1).Cbh->setFocus();
  EXPECT_DOUBLE_EQ(F(QStringLiteral("WeekTime")), 40);
  EXPECT_EQ(Editor->OffWeekEdit()->text(), QStringLiteral("128"));
  Editor->Commit();
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("ClcFlg"))->GetAsInteger(), 1);
}

TEST(AgrMnsLine, RangesHoursAndSums) {
  const QStringList Items = TimeRangeItems(189, 30.4);
  EXPECT_EQ(Items, (QStringList{QStringLiteral("Рабочие по объекту 189"), QStringLiteral("Не рабочие по объекту 540,6"),
                                QStringLiteral("Круглосуточно по объекту 729,6"), QStringLiteral("Рабочие по виду охраны")}));
  // The first argument is the position in the list above: working hours, the rest of the month,
  // the whole month, then the line's own 50 hours. A position beyond the list gives 0.
  EXPECT_DOUBLE_EQ(LineHours(0, 189, 30.4, 50), 189);
  EXPECT_NEAR(LineHours(1, 189, 30.4, 50), 540.6, 1e-9);
  EXPECT_NEAR(LineHours(2, 189, 30.4, 50), 729.6, 1e-9);
  EXPECT_DOUBLE_EQ(LineHours(3, 189, 30.4, 50), 50);
  EXPECT_DOUBLE_EQ(LineHours(4, 189, 30.4, 50), 0);

  // With AtSum the sum is kept and the rate worked out, 1000 / 200 = 5, or 100 / 3 cut to four
  // places as 33.3333. Otherwise the rate is kept and the sum replaced, 200 * 5 = 1000; with no
  // hours the old 777 becomes 0.
  struct Case {
    bool AtSum;
    double H;
    const char* Trf;
    const char* Sum;
    const char* WantTrf;
    const char* WantSum;
  } Cases[] = {
      {true, 200, "0", "1000", "5", "1000"},
      {false, 200, "5", "0", "5", "1000"},
      {false, 0, "5", "777", "5", "0"},
      {true, 3, "0", "100", "33.3333", "100"},
  };
  for (const Case& C : Cases) {
    Currency Trf = Currency::Parse(QString::fromLatin1(C.Trf));
    Currency Sum = Currency::Parse(QString::fromLatin1(C.Sum));
    ComputeTimeSum(C.AtSum, C.H, Trf, Sum);
    EXPECT_EQ(Trf, Currency::Parse(QString::fromLatin1(C.WantTrf))) << C.Trf << " " << C.Sum;
    EXPECT_EQ(Sum, Currency::Parse(QString::fromLatin1(C.WantSum))) << C.Trf << " " << C.Sum;
  }
  const Currency Units = UnitsSum(3, Currency::Parse(QStringLiteral("150.50")));
  EXPECT_EQ(Units, Currency::Parse(QStringLiteral("451.50")));
  EXPECT_EQ(Units + Currency::Parse(QStringLiteral("1000")), Currency::Parse(QStringLiteral("1451.50")));
}

// The first history row of the object and step, by key; none leaves the record cleared with the
// object and step set.
TEST_F(ScheduleEditorTest, ReadObjSchRowFindsTheFirstRowOfTheStep) {
  Admin->Exec(QStringLiteral("TRUNCATE AgrObjSch RESTART IDENTITY;"
                             "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone) VALUES "
                             "(1, 5, 7, 'other step'), (1, 5, 0, 'first'), (1, 5, 0, 'second')"));
  TObjSchRec R;
  // The row of step 7 takes key 1, so the first row of step 0 has key 2.
  ASSERT_TRUE(ReadObjSchRow(5, 0, R));
  EXPECT_EQ(R.FieldByName(QStringLiteral("SchKey"))->GetAsInteger(), 2);
  EXPECT_EQ(R.FieldByName(QStringLiteral("Phone"))->GetAsString(), QStringLiteral("first"));
  // The same record is used again on purpose: the "first" read before must be gone after a search
  // that finds nothing.
  EXPECT_FALSE(ReadObjSchRow(5, 3, R));
  EXPECT_EQ(R.FieldByName(QStringLiteral("ObjCode"))->GetAsInteger(), 5);
  EXPECT_EQ(R.FieldByName(QStringLiteral("HstCode"))->GetAsInteger(), 3);
  EXPECT_TRUE(R.FieldByName(QStringLiteral("Phone"))->GetAsString().isEmpty());

  QStringList L;
  // The helper writes an assignment as lines of SQL. Joined and without the seven characters of
  // "opname=", the rest is an expression that can be run by itself, and the alias ah(oper)
  // supplies the column it names.
  HstOperCaseSql(L, QStringLiteral("opname="), QStringLiteral("ah.oper"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(%1, ',' ORDER BY oper) FROM (VALUES (0),(2),(4)) ah(oper)")
                              .arg(L.mid(0).join(QLatin1Char(' ')).mid(7))),
            U("Вз.под охр.,Приостановл.,Нов.перечень"));
}

// "Из списка" shows only with a list; an item that is a number is taken, one that is not, or
// Cancel, changes nothing.
TEST(WorkRegime, DayModelFromTheList) {
  AgrSets().SpDayInMon = QStringLiteral("-");
  EXPECT_FALSE(TScheduleEditor(QString(), false).ListModelButton()->isVisibleTo(nullptr));
  AgrSets().SpDayInMon = QStringLiteral("29,3;30,4;много");
  // Days starts at 29, which is none of the items, so an unwanted change would show. "30,4" is
  // read with its decimal comma as 30.4; "много" is accepted with OK and still changes nothing.
  struct Case {
    int Item;
    bool Ok;
    bool Want;
    double Days;
  } Cases[] = {{1, true, true, 30.4}, {2, true, false, 29}, {0, false, false, 29}};
  for (const Case& C : Cases) {
    double Days = 29;
    amb::test::onModal([&](QWidget* W) {
      auto* F = qobject_cast<TFormDayMdl*>(W);
      ASSERT_TRUE(F);
      EXPECT_EQ(F->eSpDayInMon->count(), 3);
      F->eSpDayInMon->setCurrentIndex(C.Item);
      C.Ok ? F->accept() : F->reject();
    });
    EXPECT_EQ(SelectDayMdl(Days), C.Want) << C.Item;
    EXPECT_DOUBLE_EQ(Days, C.Days);
  }
  // The setting is shared, so the dash for "no list" is put back for the tests that follow.
  AgrSets().SpDayInMon = QStringLiteral("-");
}
