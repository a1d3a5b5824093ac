// Period closing on the real test cluster: the dates it writes and refuses, the COSGU rows, the
// deletion of a closing, a closing killed halfway and a closing racing a posting.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "QueryUtils.h"
#include "BuhOst.h"
#include "GridMessage.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <thread>

using ledgertest::U;

namespace {

const QString kLater = QStringLiteral("Есть закрытый период за более позднюю дату!");

class BuhOstTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE BuhPlanHst"));
    Doc = AddDoc("U-1", 1, 10, "0");
  }
  void TearDown() override {
    LedgerTest::TearDown();
    // The budget reference cached for the database the test drops.
    ResetBudgetState();
  }
  // A closing expected to run through: its log is closed as the user closes it.
  bool Close(TDateTime Day) {
    amb::test::onModal([](QWidget* Window) {
      if (auto* log = qobject_cast<TGridMessage*>(Window)) log->BtnBreak->click();
      else Window->close();
    });
    return ClosePeriodAt(Day);
  }
  // The rows of one closing: path|CBC|COSGU|centre|debit|credit, sorted.
  QStringList Rows(const QString& IsoDate) {
    QStringList rows;
    for (const QStringList& r :
         Admin->Rows(QStringLiteral("SELECT Path, COALESCE(CBC,''), COALESCE(COSGU,''), Reg, DebBeg, CreBeg FROM buhost"
                                    " WHERE Plan_Id='P1' AND DateClose='%1' ORDER BY 1,2,3,4")
                         .arg(IsoDate)))
      rows << r.join(QLatin1Char('|'));
    return rows;
  }
  QString Closings() {
    return Scalar(QStringLiteral("SELECT string_agg(DISTINCT to_char(DateClose,'MM-DD'), ' ') FROM buhost WHERE Plan_Id='P1'"));
  }
  int Doc = 0;
};

// Both the one connection's transaction and the others wait for the chart lock: true once a
// backend other than the asking one waits as Sql says.
bool WaitFor(amb::pg::PgConnection& Conn, const QString& Sql) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 15000) {
    if (Conn.Scalar(Sql) == QLatin1String("t")) return true;
    QThread::msleep(20);
  }
  return false;
}

const QString kWaitsOnHistory = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE wait_event_type='Lock' AND query ILIKE '%BuhPlanHst%' AND datname=current_database() AND pid<>pg_backend_pid())");
const QString kWaitsOnChart =
    QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype IN ('transactionid', 'tuple') AND NOT granted AND pid<>pg_backend_pid()"
                   " AND pid IN (SELECT pid FROM pg_stat_activity WHERE datname=current_database()))");

TEST_F(BuhOstTest, ClosingWritesTheDayAfterAndRefusesEarlierDays) {
  struct Case {
    const char* Name;
    int LastMonth, LastDay;  // the chart's latest closing (0: the 1st of January of last year)
    int Month, Day;          // the day closed (0: the 31st of December of last year)
    bool Done;
    const char* Written;     // the closings afterwards, MM-DD
  };
  const Case cases[] = {
      {"closing day D writes D+1", 1, 1, 3, 10, true, "01-01 03-11"},
      {"the latest closing's own date is accepted", 1, 1, 1, 1, true, "01-01 01-02"},
      {"a day before the latest closing is refused", 1, 1, 0, 0, false, "01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("TRUNCATE buhost, BuhPlanHst"));
    CloseBefore(c.LastMonth, c.LastDay);
    const TDateTime day = c.Month == 0 ? TDateTime::EncodeDate(Y - 1, 12, 31) : D(c.Month, c.Day);
    amb::test::ScriptedPrompter prompter;
    if (!c.Done) prompter.Answer(IDOK);
    EXPECT_EQ(c.Done ? Close(day) : ClosePeriodAt(day), c.Done);
    EXPECT_EQ(Closings(), QLatin1String(c.Written));
    EXPECT_EQ(prompter.Texts(), c.Done ? QStringList() : QStringList{kLater});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhPlanHst")), c.Done ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

TEST_F(BuhOstTest, ClosingHoldsTheEntriesUpToTheDayWithMarkerAndHistory) {
  CloseBefore(1, 1);
  AddEntry(Doc, "201", "401.10", "100", 3, 10);
  AddEntry(Doc, "201", "401.10", "50", 3, 11);
  ASSERT_TRUE(Close(D(3, 10)));
  // The entry of the closed day is inside, the next day's is not.
  EXPECT_EQ(Rows(Iso(3, 11)), (QStringList{U("201|CBC1||7|100.0000|0.0000"), U("401.10|CBC1||7|0.0000|100.0000"), U("_|||0|0.0000|0.0000")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Plan_Id||' '||to_char(DateClose,'MM-DD')||' '||Del||' '||UserID FROM BuhPlanHst")),
            QStringLiteral("P1 03-11 1 %1").arg(Db->GetUserCode()));
  // The process log is gone and no work table is left on the connection.
  EXPECT_EQ(GridMessage, nullptr);
}

TEST_F(BuhOstTest, AChartWithoutBalancesStillGetsItsMarkerAndHistory) {
  ASSERT_TRUE(Close(D(2, 1)));
  EXPECT_EQ(Rows(Iso(2, 2)), QStringList{U("_|||0|0.0000|0.0000")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhPlanHst WHERE Del=1")), QStringLiteral("1"));
}

// +100 and -100 on two codes of one CBC: two COSGU rows and one zero row without a code. The
// account is passive, so the calculator states both codes on the credit side.
TEST_F(BuhOstTest, ACosguSplitOfAZeroBalanceKeepsItsCodesAndAZeroRow) {
  CloseBefore(1, 1);
  AddEntry(Doc, "302", "201", "100", 2, 1, "U-1", "CBC1", 7, "211");
  AddEntry(Doc, "302", "201", "-100", 2, 2, "U-1", "CBC1", 7, "310");
  // The last day of February, whatever the year's length: the closing is dated the 1st of March.
  ASSERT_TRUE(Close(D(3, 1).AddDays(-1)));
  QStringList rows;
  for (const QString& r : Rows(Iso(3, 1)))
    if (r.startsWith(QLatin1String("302|"))) rows << r;
  EXPECT_EQ(rows, (QStringList{U("302|CBC1||7|0.0000|0.0000"), U("302|CBC1|211|7|0.0000|-100.0000"), U("302|CBC1|310|7|0.0000|100.0000")}));
}

TEST_F(BuhOstTest, DeletingAClosing) {
  struct Case {
    const char* Name;
    QStringList Closings;  // MM-DD of the chart's closings, each with a balance and a marker
    int Month, Day;        // the closing deleted
    bool Done;
    const char* Left;
  };
  const Case cases[] = {
      {"the only closing stays", {QStringLiteral("01-01")}, 1, 1, false, "01-01"},
      {"a middle closing goes, the later ones stay", {QStringLiteral("01-01"), QStringLiteral("02-01"), QStringLiteral("03-01")}, 2, 1, true,
       "01-01 03-01"},
      {"the latest goes and the one before becomes the opening", {QStringLiteral("01-01"), QStringLiteral("02-01")}, 2, 1, true, "01-01"},
      {"a date without a closing changes nothing", {QStringLiteral("01-01"), QStringLiteral("02-01")}, 1, 15, false, "01-01 02-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("TRUNCATE buhost, BuhPlanHst"));
    for (const QString& d : c.Closings)
      Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, DebBeg) VALUES"
                                 " ('P1','201','%1-%2',5,7,'CBC1',10), ('P1','_','%1-%2',0,0,NULL,0)")
                      .arg(Y)
                      .arg(d));
    const QString before = Scalar(QStringLiteral("SELECT count(*) FROM buhost"));
    EXPECT_EQ(DeleteClosing(D(c.Month, c.Day)), c.Done);
    EXPECT_EQ(Closings(), QLatin1String(c.Left));
    if (!c.Done) {
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhost")), before);
    }
    // What is left keeps its marker and its balance.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhost WHERE Path='_'")), QString::number(QString::fromLatin1(c.Left).split(' ').size()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateClose,'MM-DD')||' '||Del, ',') FROM BuhPlanHst")),
              c.Done ? QStringLiteral("%1-%2 3").arg(c.Month, 2, 10, QLatin1Char('0')).arg(c.Day, 2, 10, QLatin1Char('0')) : QString());
  }
  EXPECT_FALSE(DeleteClosing(TDateTime()));
}

// The closing's backend dies while it waits to write its history row: its balances were written
// in the same transaction and are gone with it.
TEST_F(BuhOstTest, AClosingKilledHalfwayLeavesTheBalancesAsTheyWere) {
  CloseBefore(1, 1);
  AddEntry(Doc, "201", "401.10", "100", 3, 10);
  const QString before = Scalar(QStringLiteral("SELECT string_agg(Path||' '||DateClose, ',' ORDER BY Id) FROM buhost"));
  amb::pg::PgConnection holder(amb::test::TestDatabase::Instance().ConnInfo());
  holder.Exec(QStringLiteral("BEGIN; LOCK TABLE BuhPlanHst IN EXCLUSIVE MODE"));
  std::thread killer([] {
    amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
    if (!WaitFor(watch, kWaitsOnHistory)) return;
    watch.Exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE wait_event_type='Lock'"
                              " AND query ILIKE '%BuhPlanHst%' AND datname=current_database() AND pid<>pg_backend_pid()"));
  });
  // The lost connection is offered again, as to any user.
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  EXPECT_ANY_THROW(ClosePeriodAt(D(3, 10)));
  killer.join();
  holder.Exec(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Path||' '||DateClose, ',' ORDER BY Id) FROM buhost")), before);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhPlanHst")), QStringLiteral("0"));
  EXPECT_EQ(GridMessage, nullptr);
}

// The user breaks the run in its log after the balances were written: the break comes at the
// next step and takes everything back, the work tables included.
TEST_F(BuhOstTest, ABreakInTheLogLeavesNothing) {
  CloseBefore(1, 1);
  AddEntry(Doc, "201", "401.10", "100", 3, 10);
  // The user breaks once the balances are being written.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&watch] {
    if (!GridMessage || !GridMessage->EMess->toPlainText().contains(U("Добавляем остатки"))) return;
    watch.stop();
    GridMessage->BtnBreak->click();
  });
  watch.start();
  try {
    ClosePeriodAt(D(3, 10));
    ADD_FAILURE() << "the closing ran through";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Процесс прерван"));
  }
  EXPECT_EQ(Closings(), QStringLiteral("01-01"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhPlanHst")), QStringLiteral("0"));
  EXPECT_EQ(GridMessage, nullptr);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COALESCE(to_regclass('pg_temp.tmp_accclose')::text,'')||COALESCE(to_regclass('pg_temp.tmp_cosguost')::text,'')")});
  EXPECT_EQ(q->Fields(0)->AsString(), QString());
}

// A posting on another workstation and a closing started together. Whichever takes the chart
// first, the stored balance equals the entries before the closing date.
TEST_F(BuhOstTest, AClosingAndAPostingTogetherKeepTheBalancesTrue) {
  const QString lockShared = ChartLockSql(false);
  // The posting of day 03-10 as the posting routine does it: under the shared lock, refused when
  // the day is closed by then.
  const QString posting = QStringLiteral(
                              "INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, Reg, DebReg, CreReg, BudCode,"
                              " DebCBC, CreCBC, ZhoCode) SELECT 'P1','P-2','%1','%1','201','401.10',40,'unidoc',%2,7,7,7,5,'CBC1','CBC1',3"
                              " WHERE DATE '%1' >= COALESCE((SELECT MAX(DateClose) FROM buhost WHERE Plan_Id='P1'), DATE '1900-01-01')")
                              .arg(Iso(3, 10))
                              .arg(Doc);
  const QString fresh = QStringLiteral("SELECT COALESCE(SUM(SumPrv),0)::numeric(19,4)::text FROM BUHPROV WHERE Plan_Id='P1' AND Deb='201' AND DateReg<'%1'")
                            .arg(Iso(3, 11));
  const QString stored = QStringLiteral("SELECT COALESCE(SUM(DebBeg),0)::numeric(19,4)::text FROM buhost WHERE Plan_Id='P1' AND Path='201' AND DateClose='%1'")
                             .arg(Iso(3, 11));
  for (const bool postingFirst : {true, false}) {
    SCOPED_TRACE(postingFirst ? "the posting holds the chart first" : "the closing holds the chart first");
    Admin->Exec(QStringLiteral("TRUNCATE buhost, BuhPlanHst; DELETE FROM BUHPROV;"));
    CloseBefore(1, 1);
    AddEntry(Doc, "201", "401.10", "100", 3, 9);
    amb::pg::PgConnection poster(amb::test::TestDatabase::Instance().ConnInfo());
    amb::pg::PgConnection holder(amb::test::TestDatabase::Instance().ConnInfo());
    std::thread other;
    if (postingFirst) {
      // The entry is written, not committed yet, when the closing asks for the chart.
      poster.Exec(QStringLiteral("BEGIN; ") + lockShared + QStringLiteral("; ") + posting);
      other = std::thread([&poster] {
        amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
        WaitFor(watch, kWaitsOnChart);
        poster.Exec(QStringLiteral("COMMIT"));
      });
    } else {
      // The closing holds the chart (held back before its last write) when the posting starts.
      holder.Exec(QStringLiteral("BEGIN; LOCK TABLE BuhPlanHst IN EXCLUSIVE MODE"));
      other = std::thread([&poster, &holder, lockShared, posting] {
        amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
        if (!WaitFor(watch, kWaitsOnHistory)) return;
        std::thread post([&poster, lockShared, posting] { poster.Exec(QStringLiteral("BEGIN; ") + lockShared + QStringLiteral("; ") + posting + QStringLiteral("; COMMIT")); });
        WaitFor(watch, kWaitsOnChart);
        holder.Exec(QStringLiteral("ROLLBACK"));
        post.join();
      });
    }
    EXPECT_TRUE(Close(D(3, 10)));
    other.join();
    EXPECT_EQ(Scalar(stored), Scalar(fresh));
    EXPECT_EQ(Scalar(fresh), postingFirst ? QStringLiteral("140.0000") : QStringLiteral("100.0000"));
  }
}

}  // namespace
