// The monthly depreciation run and its roll-back on a small register.
#include "AssetsFixture.h"
#include "MFCalcAmort.h"
#include "ScriptedPrompter.h"

#include <thread>

using namespace assetstest;

namespace {

// The parts inside this name, 20, 04 and P1, are the same values RunSql passes as separate
// arguments, so a direct run and the stored period concern one register. Change one and the other
// must follow.
const QString kSection = U("Рабочее место20 04\\P1");

// The prompter is made after the base fixture is up and dropped before it goes down. The tests
// drive the menu routines through it and read back both the question and the closing message from
// Texts(), so last() is the outcome of the latest call.
class CalcAmortTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // Trips left by an earlier test would change the charge of a car, and objects left in OfCard
    // would appear in the list the reference test compares as a whole.
    Exec(QStringLiteral("TRUNCATE avtmoves, OfCard"));
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Prompter.reset();
    AssetsTest::TearDown();
  }
  // Sets the period twice, in the process and in the database, so that both agree at the start of
  // a test. A test that wants them to differ assigns CalcPeriod() alone afterwards. The month goes
  // into the SQL unpadded, as in 2026-3-01, which PostgreSQL reads as a date.
  void StorePeriod(int Year, int Month) {
    CalcPeriod() = TDateTime::EncodeDate(Year, Month, 1);
    Exec(QStringLiteral("SELECT mf_save_period('%1', '%2-%3-01')").arg(kSection).arg(Year).arg(Month));
  }
  // The value comes back as text in day.month.year form, so it is compared with strings such as
  // 01.04.2026 and not with a date.
  QString StoredPeriod() { return Scalar(U("SELECT Value FROM MFIniFile WHERE Name='Расчетный период' AND Section='") + kSection + "'"); }
  // Moves on through the menu's routine, answering its question and its messages.
  bool Advance() {
    // The answers are queued before the call because the routine asks while it runs: Yes for the
    // question, then OK for the message that closes it.
    Prompter->AnswerYes().Answer(IDOK);
    return AdvanceCalcPeriod();
  }
  bool RollBackMonth() {
    Prompter->AnswerYes().Answer(IDOK);
    return RollBackCalcPeriod();
  }
  // Whole rows are cast to text, so a change in any column shows up in a comparison. The order by
  // i_key is needed because PostgreSQL may return updated rows in another physical order. An empty
  // table gives an empty string instead of NULL.
  QString Dump(const char* Table) {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(t::text, E'\\n' ORDER BY i_key), '') FROM %1 t").arg(QLatin1String(Table)));
  }
  // The direct call of the run on a connection of its own.
  static QString RunSql(int Year, int Month) {
    return QStringLiteral("SELECT mf_calc_amort('04', 20, 'P1', '%1-%2-01', '%3', true)").arg(Year).arg(Month).arg(kSection);
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

// Each card of one register charged on moving from March to April 2026.
TEST_F(CalcAmortTest, RunChargesEachCardByItsRules) {
  // Fields up to MarchKm describe the card before the run, those from Charged on what the run must
  // leave. LastMon is the number of months charged at once. For "new from March" a month is 1200 *
  // 10% / 12 = 10, March and April make 2 months and 20.0000. An act in January starts the charge
  // in February, hence 3 months and 30.0000. "Capped at the rest" gets only the 0.50 left of its
  // cost, while "remainder taken" gets 10 plus the last 0.70.
  struct Case {
    const char* Name;
    const char* Cost;
    const char* Loss;
    const char* Norm;
    const char* AmrMY;
    const char* ActMY;
    const char* BegDate;
    const char* LastMY;
    int FlgExit;
    const char* ExitMY;
    int FlgRace;
    int MarchKm;
    bool Charged;
    int LastMon;
    const char* LastSum;
    const char* SnapLoss;
    const char* CardLoss;
  } cases[] = {
      {"new from March", "1200", "0", "10", "2026-03-01", nullptr, "2026-02-10", nullptr, 0, nullptr, 0, 0, true, 2, "20.0000", "0.0000", "20.0000"},
      {"act in January", "1200", "0", "10", nullptr, "2026-01-01", "2026-01-10", nullptr, 0, nullptr, 0, 0, true, 3, "30.0000", "0.0000", "30.0000"},
      {"capped at the rest", "1000", "999.50", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 0, nullptr, 0, 0, true, 1, "0.5000", "999.5000", "1000.0000"},
      {"remainder taken", "1000", "989.30", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 0, nullptr, 0, 0, true, 1, "10.7000", "989.3000", "1000.0000"},
      {"written off in April", "1000", "0", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 1, "2026-04-01", 0, 0, true, 1, "10.0000", "0.0000", "10.0000"},
      {"written off in February", "1000", "0", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 1, "2026-02-01", 0, 0, false, 0, nullptr, nullptr, "0.0000"},
      {"bought on April 1st", "1000", "0", "12", "2026-05-01", nullptr, "2026-04-01", nullptr, 0, nullptr, 0, 0, false, 0, nullptr, nullptr, "0.0000"},
      {"car without March trips", "900000", "0", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 0, nullptr, 1, 0, true, 1, "0.0000", "0.0000", "0.0000"},
      {"car with March trips", "900000", "0", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 0, nullptr, 1, 300, true, 1, "3.0000", "0.0000", "3.0000"},
      {"worn past its cost", "1000", "1010", "12", "2025-01-01", nullptr, "2024-12-01", "2026-03-01", 0, nullptr, 0, 0, true, 1, "0.0000", "1000.0000", "1010.0000"},
  };
  // A nullptr in the table has to reach the database as NULL without quotes; a date is quoted.
  auto lit = [](const char* v) { return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL"); };
  // Filled in the order of the cases, so keys[i] belongs to cases[i]. The check after the second
  // run relies on this: keys[9] is the card worn past its cost.
  QList<int> keys;
  int n = 0;
  for (const Case& c : cases) {
    const int key = AddCard(++n, c.Name, c.Cost, c.Loss, c.FlgExit);
    keys << key;
    // The first arg() call fills %1 to %6 in one pass. The two numbers are chained after it and
    // take the lowest places left, %7 and then %8.
    Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=%1, AmrMY=%2, ActMY=%3, BegDate=%4, LastMY=%5, ExitMY=%6, FlgRace=%7"
                        " WHERE OfcKey=%8")
             .arg(QLatin1String(c.Norm), lit(c.AmrMY), lit(c.ActMY), lit(c.BegDate), lit(c.LastMY), lit(c.ExitMY))
             .arg(c.FlgRace)
             .arg(key));
    // Each car gets a trip of 500 in April, the month being moved to. The car without March trips
    // must still be charged 0.0000, which shows that the run counts the trips of the month before.
    if (c.FlgRace) {
      Exec(QStringLiteral("INSERT INTO avtmoves (avtcode, docdate, cnt) VALUES (%1, '2026-04-10', 500)").arg(key));
      if (c.MarchKm) Exec(QStringLiteral("INSERT INTO avtmoves (avtcode, docdate, cnt) VALUES (%1, '2026-03-10', %2)").arg(key).arg(c.MarchKm));
    }
  }
  // Another workplace's card is no part of the register.
  AddCard(99, "elsewhere", "1000", "0", 0, "05");
  StorePeriod(2026, 3);

  ASSERT_TRUE(Advance());
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 4, 1));
  EXPECT_EQ(StoredPeriod(), QStringLiteral("01.04.2026"));
  EXPECT_EQ(Prompter->Texts().last(), U("Операция выполнена успешно."));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    // A card that was not charged has no row for April, and the query then yields an empty string.
    // Loss in the snapshot is the wear before the charge, so for most cases it adds up with
    // LastSum to the card's new Loss.
    const QString snap = Scalar(QStringLiteral("SELECT LastMon || ' ' || LastSum || ' ' || Loss FROM MFLoss"
                                               " WHERE OfcCode=%1 AND CalcMY='2026-04-01'").arg(keys[i]));
    if (c.Charged)
      EXPECT_EQ(snap, QStringLiteral("%1 %2 %3").arg(c.LastMon).arg(QLatin1String(c.LastSum), QLatin1String(c.SnapLoss))) << c.Name;
    else
      EXPECT_EQ(snap, QString()) << c.Name;
    // Checked for the cards left out as well: their wear must stay what AddCard stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Loss FROM MFCard WHERE OfcKey=%1").arg(keys[i])), QLatin1String(c.CardLoss)) << c.Name;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE c.Place='05'")),
            QStringLiteral("0"));
  // A worn-out card does not grow past its cost month after month.
  ASSERT_TRUE(Advance());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Loss FROM MFCard WHERE OfcKey=%1").arg(keys[9])), QStringLiteral("1010.0000"));
}

// A roll-back restores cards and snapshots exactly, down to the first month.
TEST_F(CalcAmortTest, RollBackUndoesAMonthExactly) {
  // This card starts with a wear of 100, so a roll-back that merely cleared the wear would not
  // pass the comparison with the first dump.
  const int a = AddCard(1, "Станок", "1200", "100");
  const int car = AddCard(2, "Авто", "500000", "0");
  // Not charged by the norm: its stored charge is taken again, its norm recorded as 0.
  const int fixed = AddCard(3, "Стеллаж", "800", "0");
  Exec(QStringLiteral("UPDATE MFCard SET FlgNoCalc=1, LastSum=5, AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15'"
                      " WHERE OfcKey=%1").arg(fixed));
  // The car has trips in February and in March because each of the two runs below counts the month
  // before its own. Its starting Race of 40 must also come back in the end.
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15' WHERE OfcKey=%1;"
                      "UPDATE MFCard SET AmrNormCur=12, AmrMY='2026-02-01', BegDate='2026-01-15', FlgRace=1, Race=40 WHERE OfcKey=%2;"
                      "INSERT INTO avtmoves (avtcode, docdate, cnt) VALUES (%2, '2026-02-05', 120), (%2, '2026-03-05', 80);")
           .arg(a)
           .arg(car));
  StorePeriod(2026, 2);
  // Three states are passed through: cards0 before any run, cards1 after March, and the state
  // after April. The first roll-back has to reach cards1 and the second cards0.
  const QString cards0 = Dump("MFCard"), loss0 = Dump("MFLoss");
  ASSERT_TRUE(Advance());
  const QString cards1 = Dump("MFCard"), loss1 = Dump("MFLoss");
  ASSERT_TRUE(Advance());
  // Guards the test itself: had the April run changed nothing, the equality after the first
  // roll-back would prove nothing.
  EXPECT_NE(Dump("MFCard"), cards1);

  ASSERT_TRUE(RollBackMonth());
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 3, 1));
  EXPECT_EQ(Dump("MFCard"), cards1);
  EXPECT_EQ(Dump("MFLoss"), loss1);
  // The first roll-back could lean on the March snapshots. This one takes back the first run,
  // before which there were none.
  ASSERT_TRUE(RollBackMonth());
  // Without an earlier snapshot the card gets back what it held before its first run, also the
  // fixed charge of a card not charged by the norm.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LastSum FROM MFCard WHERE OfcKey=%1").arg(fixed)), QStringLiteral("5.0000"));
  EXPECT_EQ(Dump("MFCard"), cards0);
  EXPECT_EQ(Dump("MFLoss"), loss0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard WHERE LastMY IS NOT NULL")), QStringLiteral("0"));
  EXPECT_EQ(StoredPeriod(), QStringLiteral("01.02.2026"));
}

// Two refusals on one charged card: rolling back a month whose snapshot has a document, and
// charging a month that is already charged. The dump taken after the first run must stay valid
// through both.
TEST_F(CalcAmortTest, RefusalsLeaveEverythingAsItWas) {
  const int a = AddCard(1, "Станок", "1200", "0");
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15' WHERE OfcKey=%1").arg(a));
  StorePeriod(2026, 2);
  ASSERT_TRUE(Advance());
  const QString cards = Dump("MFCard");

  // A distributed snapshot keeps its month.
  Exec(QStringLiteral("UPDATE MFLoss SET ShzDocCode=7"));
  Prompter->Clear();
  Prompter->AnswerYes().Answer(IDOK);
  EXPECT_FALSE(RollBackCalcPeriod());
  EXPECT_EQ(Prompter->Texts().last(), U("Операция невозможна. По начисленному износу имеются документы."));
  EXPECT_EQ(CalcPeriod(), TDateTime::EncodeDate(2026, 3, 1));
  // The function refuses as well when asked directly.
  try {
    Admin->Exec(QStringLiteral("SELECT mf_rollback_amort('04', 20, 'P1', '2026-03-01', '%1')").arg(kSection));
    // ADD_FAILURE only records the failure and does not throw, so it does not end up in the catch
    // below.
    ADD_FAILURE() << "rolled back a distributed month";
  } catch (const std::exception& e) {
    // Only a part is compared, as the database's message may carry more text around it.
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(U("По начисленному износу имеются документы"))) << e.what();
  }
  EXPECT_EQ(Dump("MFCard"), cards);

  // A workstation still on February cannot charge March again.
  Exec(QStringLiteral("UPDATE MFLoss SET ShzDocCode=0"));
  // Only the period in the process goes back; the stored one remains in March. The routine
  // therefore tries to charge March again and meets the March snapshot.
  CalcPeriod() = TDateTime::EncodeDate(2026, 2, 1);
  Prompter->Clear();
  Prompter->AnswerYes().Answer(IDOK);
  EXPECT_FALSE(AdvanceCalcPeriod());
  EXPECT_EQ(Prompter->Texts().last(), U("Есть амортизация за более поздний период"));
  EXPECT_EQ(Dump("MFCard"), cards);
}

// Two connections charge one month: the second waits for the first and then finds the month taken.
TEST_F(CalcAmortTest, TwoConnectionsRunOneMonthOnce) {
  const int a = AddCard(1, "Станок", "1200", "0");
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15' WHERE OfcKey=%1").arg(a));
  StorePeriod(2026, 2);
  const QString conn = amb::test::TestDatabase::Instance().ConnInfo();
  amb::pg::PgConnection first(conn), second(conn);
  // The open transaction keeps the first run's lock and its uncommitted rows until the COMMIT
  // below, which gives the second run something to wait for.
  first.Exec(QStringLiteral("BEGIN"));
  first.Scalar(RunSql(2026, 3));
  // The process number is asked for before the thread starts, since afterwards this connection is
  // busy with the run.
  const QString secondPid = second.Scalar(QStringLiteral("SELECT pg_backend_pid()"));
  QString secondError;
  // The exception is caught inside the thread, because one that leaves a thread's function ends
  // the whole program. secondError needs no lock: it is read only after join().
  std::thread other([&] {
    try {
      second.Scalar(RunSql(2026, 3));
    } catch (const std::exception& e) {
      secondError = QString::fromUtf8(e.what());
    }
  });
  // The second one waits on the register's lock.
  for (int i = 0; i < 200 && Scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid=") + secondPid) != "Lock"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  first.Exec(QStringLiteral("COMMIT"));
  other.join();
  EXPECT_TRUE(secondError.contains(U("Есть амортизация за более поздний период"))) << secondError.toStdString();
  // February and March, charged once.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || ' ' || sum(LastSum) FROM MFLoss")), QStringLiteral("1 20.0000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Loss FROM MFCard")), QStringLiteral("20.0000"));
}

// A run whose backend dies midway leaves snapshots, cards and period as they were.
TEST_F(CalcAmortTest, KilledRunChangesNothing) {
  const int a = AddCard(1, "Станок", "1200", "0");
  AddCard(2, "Стол", "600", "0");
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15'"));
  StorePeriod(2026, 2);
  const QString cards = Dump("MFCard");
  const QString conn = amb::test::TestDatabase::Instance().ConnInfo();
  amb::pg::PgConnection blocker(conn), runner(conn);
  // A row lock holds the run at its card update, after its snapshots are written.
  blocker.Exec(QStringLiteral("BEGIN"));
  // Only the first card is locked, yet that is enough to stop the run, which covers both cards.
  blocker.Scalar(QStringLiteral("SELECT OfcKey FROM MFCard WHERE OfcKey=%1 FOR UPDATE").arg(a));
  const QString pid = runner.Scalar(QStringLiteral("SELECT pg_backend_pid()"));
  bool failed = false;
  std::thread run([&] {
    try {
      runner.Scalar(RunSql(2026, 3));
    } catch (const std::exception&) {
      failed = true;
    }
  });
  bool waiting = false;
  for (int i = 0; i < 300 && !waiting; ++i) {
    waiting = Scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid=") + pid) == "Lock";
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An EXPECT and not an ASSERT: returning from here would destroy a thread that has not been
  // joined, which ends the program.
  EXPECT_TRUE(waiting);
  Scalar(QStringLiteral("SELECT pg_terminate_backend(") + pid + ")");
  run.join();
  // The row stays locked until the runner is gone. Released earlier, it would let the run finish
  // and commit.
  blocker.Exec(QStringLiteral("ROLLBACK"));
  EXPECT_TRUE(failed);
  EXPECT_EQ(Dump("MFLoss"), QString());
  EXPECT_EQ(Dump("MFCard"), cards);
  EXPECT_EQ(StoredPeriod(), QStringLiteral("01.02.2026"));
}

// The objects reference follows the cards of the centre: new ones added at the root, known ones
// updated, a written-off card shown as deleted.
TEST_F(CalcAmortTest, RefreshCopiesTheCardsIntoTheObjectsReference) {
  const int a = AddCard(1, "Станок", "1200");
  const int b = AddCard(2, "Списанный", "100", "100", 1);
  AddCard(3, "Чужой центр", "100", "0", 0, "04", 7);
  // Only the first card is already known to the reference, with an outdated code and name, so both
  // the update and the insert are covered. InvNum becomes the shifr column: card 1 gives И-1. The
  // card of centre 7 must not appear in the result.
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='И-' || OfcNum;"
                      "INSERT INTO OfCard (keyOfc, path, flggrp, shifr, name, del, OfType, Reg) VALUES (%1, '\\', ' ', 'old', 'Старое', 0, 1, 20)")
           .arg(a));
  Prompter->AnswerYes().Answer(IDOK);
  RefreshAssetReference();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keyOfc || ' ' || shifr || ' ' || name || ' ' || del || ' ' || path, ',' ORDER BY keyOfc)"
                                  " FROM OfCard")),
            QStringLiteral("%1 И-1 Станок 0 \\,%2 И-2 Списанный 1 \\").arg(a).arg(b));
  EXPECT_EQ(Prompter->Texts().last(), U("Операция выполнена успешно."));
}

// The wear is passed before the cost. A norm of 240 a year is 20% a month, 200 of 1000, so the
// remaining 500 last 2.5 months. With 120 and a wear of 250 it is 750 / 100 = 7.5. Nothing left to
// wear, or a norm of 0, gives 0 months.
TEST(CalcAmortRoutinesTest, MonthsAndNormsOfTheRest) {
  const Currency cost = Currency::Parse(QStringLiteral("1000")), half = Currency::Parse(QStringLiteral("500"));
  EXPECT_EQ(MonthsToFullWear(false, 240, 0, half, cost), 2);  // 2.5 to the even 2
  EXPECT_EQ(MonthsToFullWear(false, 120, 0, Currency::Parse(QStringLiteral("250")), cost), 8);  // 7.5 to the even 8
  EXPECT_EQ(MonthsToFullWear(true, 10, 20, half, cost), 30);
  EXPECT_EQ(MonthsToFullWear(false, 10, 0, cost, cost), 0);
  EXPECT_EQ(MonthsToFullWear(false, 0, 0, half, cost), 0);
  // Half of the cost is left, 50% over 7 months, and 50 / 7 * 12 = 85.714 after rounding to three
  // places. Zero months give a norm of 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(NormForRemainingMonths(7, half, cost), 85.714);
  EXPECT_DOUBLE_EQ(NormForRemainingMonths(0, half, cost), 0);
}

}  // namespace
