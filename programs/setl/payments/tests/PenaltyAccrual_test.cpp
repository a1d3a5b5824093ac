// The penalty accrual on the real test cluster: fixture bills and allocations, the server's run,
// the penalty bills and lines read back.
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "PenaltyAccrual.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

// Runs the penalty accrual on a PostgreSQL test database and compares the penalty bills and lines
// it writes with expected text. AddBill seeds source bills with their allocations, Run calls the
// client entry with fixed defaults, and Lines and PenaltyBills read the outcome back over the
// admin connection. Empty must come before each new set of bills, since it also clears earlier
// penalty bills and their labels. The last two tests call the server function directly from their
// own threads and connections to check locking and rollback.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// One source bill: key, extra column values over the defaults (payer 901, contract 1 "Д-1",
// guard of March 2026, charged 1000, rate 0.1 from 1 March), and its allocations "date:sum,...".
struct TBill {
  // Columns is the text of an SQL SET list, such as "fine = 0", applied after the defaults. Pays
  // is a comma list such as "2026-03-10:300,2026-03-10:100"; an empty one means no allocations.
  int Key;
  const char* Columns = "";
  const char* Pays = "";
};

// The period and the payer have defaults, so a row names them only when it departs from March 2026
// and all payers. CodePay 0 stands for all payers.
struct TCase {
  const char* Name;
  std::vector<TBill> Bills;
  const char* Lines;  // "bill from days base penalty; ..." of all penalty bills
  int PenaltyBills;
  TDateTime Begin = D(2026, 3, 1);
  TDateTime End = D(2026, 3, 31);
  int CodePay = 0;
};

class PenaltyAccrualTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Empty();
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
  void TearDown() override {
    // The budget settings outlive the fixture object, so they are put back after each test;
    // otherwise a later run would still be narrowed to the budget chosen here.
    AgrSets().HasBudCode = false;
    SetCurrentBudCode(0);
    FreeCurrentDatabase();
  }
  // Generated bill keys start at 1001 after this, while the source bills use 1 and 2. PenaltyBills
  // relies on that gap to tell the two apart.
  void Empty() {
    Admin->Exec(QStringLiteral("TRUNCATE bill, listpay, listfine, pay RESTART IDENTITY;"
                               "SELECT setval(pg_get_serial_sequence('bill','keybill'), 1000)"));
  }
  void AddBill(const TBill& B) {
    QStringList pays = QString::fromLatin1(B.Pays).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString sum = QStringLiteral("0");
    // The sum is built as an SQL expression and added up by the server: payments of 300 and 100
    // give "0+300+100", no payments give "0". This makes sumpay agree with the allocations, which
    // the accrual requires before it charges a bill.
    for (const QString& p : pays) sum += QLatin1Char('+') + p.section(QLatin1Char(':'), 1);
    Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, place, sprpay, codepay, keycnt, numdem, numreg, datedem, pmonth, pyear,"
                               " sumprc, sumstr, sumpay, fine, datefine, flgfull, datereg, codesrc, sprsrc)"
                               " VALUES (%1, 'guard', 1, 901, 1, 'Д-1', 'Р-%1', '2025-12-01', 3, 2026, 1000, 0, %2, 0.1,"
                               " '2026-03-01', 0, '2026-03-01', 7, 3)")
                    .arg(B.Key)
                    .arg(sum));
    // Applied after the insert so that a row can override any default, including the computed
    // sumpay: "sumpay = 500" against allocations of 400 makes the mismatch case.
    if (*B.Columns) Admin->Exec(QStringLiteral("UPDATE bill SET %1 WHERE keybill = %2").arg(U(B.Columns)).arg(B.Key));
    for (const QString& p : pays)
      Admin->Exec(QStringLiteral("INSERT INTO listpay (keylsp, keybill, keypay, datepay, sumpay)"
                                 " VALUES ((SELECT COALESCE(MAX(keylsp),0)+1 FROM listpay), %1, 1, '%2', %3)")
                      .arg(B.Key)
                      .arg(p.section(QLatin1Char(':'), 0, 0), p.section(QLatin1Char(':'), 1)));
  }
  // Fixes the upper period at March 2026, the registration date at 2 April and the target place at
  // 'fine'. The result is false when the run is refused, as it is for a label already taken.
  bool Run(const QString& Packet, TDateTime Begin = D(2026, 3, 1), TDateTime End = D(2026, 3, 31), int CodePay = 0) {
    return RunPenaltyAccrual(0, 0, 3, 2026, Begin, End, D(2026, 4, 2), QStringLiteral("fine"), Packet, CodePay);
  }
  // One line reads "1 10.03 22 600.00 13.20": bill, start, days, base and penalty. The casts fix
  // two decimals and the ordering fixes the sequence, so the text can be compared whole; COALESCE
  // turns no lines into an empty string instead of NULL.
  QString Lines() {
    return Admin->Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(l.keybill||' '||to_char(l.datefine,'DD.MM')||' '||l.numday||' '||l.sumbase::numeric(19,2)"
        "||' '||l.sumcalc::numeric(19,2), '; ' ORDER BY l.keybill, l.datefine), '') FROM listfine l"));
  }
  int PenaltyBills() { return Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE keybill > 1000")).toInt(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// Debt 1000 at 0.1 % a day over 1-31 March unless a row says otherwise.
TEST_F(PenaltyAccrualTest, ChargesTheStretchesOfDelay) {
  // Both ends of a stretch count, so March gives 31 days and 1000 * 0.1 / 100 * 31 = 31.00. A
  // payment day belongs to the stretch after it: 400 paid on 10 March leaves 9 days on 1000, which
  // is 9.00, and 22 days on 600, which is 13.20. The last number is a count of penalty bills, one
  // for each contract and not for each source bill: two bills of one contract give 1, two
  // contracts give 2.
  const TCase cases[] = {
      {"no payment", {{1}}, "1 01.03 31 1000.00 31.00", 1},
      {"a payment opens the next stretch", {{1, "", "2026-03-10:400"}}, "1 01.03 9 1000.00 9.00; 1 10.03 22 600.00 13.20", 1},
      {"two payments of one day are one step",
       {{1, "", "2026-03-10:300,2026-03-10:100"}},
       "1 01.03 9 1000.00 9.00; 1 10.03 22 600.00 13.20",
       1},
      {"a payment after the period is ignored", {{1, "", "2026-04-05:400"}}, "1 01.03 31 1000.00 31.00", 1},
      {"a payment before the start lowers the base",
       {{1, "datefine = '2026-02-01'", "2026-02-20:400"}},
       "1 01.03 31 600.00 18.60",
       1},
      {"paid off before the start", {{1, "flgfull = 1", "2026-02-25:1000"}}, "", 0},
      {"paid off before its own start", {{1, "datefine = '2026-03-05'", "2026-03-03:1000"}}, "", 0},
      {"paid in full inside the period", {{1, "flgfull = 1", "2026-03-10:1000"}}, "1 01.03 9 1000.00 9.00", 1},
      {"each payment day lowers the base of the stretches after it",
       {{1, "", "2026-03-05:200,2026-03-15:300"}},
       "1 01.03 4 1000.00 4.00; 1 05.03 10 800.00 8.00; 1 15.03 17 500.00 8.50",
       1},
      {"nothing after the debt is paid off", {{1, "", "2026-03-10:1000,2026-03-20:100"}}, "1 01.03 9 1000.00 9.00", 1},
      {"paid sum differs from the allocations", {{1, "sumpay = 500", "2026-03-10:400"}}, "", 0},
      {"individual", {{1, "sprpay = 2"}}, "", 0},
      {"penalty bill", {{1, "place = 'fine'"}}, "", 0},
      {"no penalty flag", {{1, "flgfine = 0"}}, "", 0},
      {"penalty flag empty counts as set", {{1, "flgfine = NULL"}}, "1 01.03 31 1000.00 31.00", 1},
      {"rate 0", {{1, "fine = 0"}}, "", 0},
      {"no start", {{1, "datefine = NULL"}}, "", 0},
      {"start after the end", {{1, "datefine = '2026-04-01'"}}, "", 0},
      {"guard period after the upper bound", {{1, "pmonth = 4"}}, "", 0},
      {"two contracts of one payer", {{1}, {2, "keycnt = 2, numdem = 'Д-2'"}}, "1 01.03 31 1000.00 31.00; 2 01.03 31 1000.00 31.00", 2},
      {"two bills of one contract",
       {{1}, {2, "sumprc = 500", "2026-03-21:500"}},
       "1 01.03 31 1000.00 31.00; 2 01.03 20 500.00 10.00",
       1},
      {"a bill without debt leaves an empty penalty bill", {{1, "sumprc = 100, sumstr = 100"}}, "", 1},
      {"a period starting after its end", {{1}}, "1 10.03 -4 1000.00 -4.00", 1, D(2026, 3, 10), D(2026, 3, 5)},
      {"one payer chosen", {{1}, {2, "codepay = 902"}}, "2 01.03 31 1000.00 31.00", 1, D(2026, 3, 1), D(2026, 3, 31), 902},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rows share one label, so the penalty bills of the row before have to go or this run
    // would be refused. It also returns the key sequence to 1000.
    Empty();
    for (const TBill& b : c.Bills) AddBill(b);
    ASSERT_TRUE(Run(QStringLiteral("П1"), c.Begin, c.End, c.CodePay));
    EXPECT_EQ(Lines(), U(c.Lines));
    EXPECT_EQ(PenaltyBills(), c.PenaltyBills);
  }
}

// A penalty bill carries the run's values, the contract's registration and sides, the sum of its
// lines and no flag set; an empty one keeps an empty sum.
TEST_F(PenaltyAccrualTest, PenaltyBillCarriesTheRunAndTheContract) {
  AddBill({1, "", "2026-03-10:400"});
  // This contract charges nothing but still gets a penalty bill, whose sum stays NULL. The first
  // contract's sum is 9.00 + 13.20 = 22.20.
  AddBill({2, "keycnt = 2, numdem = 'Д-2', sumprc = 0"});
  ASSERT_TRUE(Run(QStringLiteral("П020426")));
  // concat_ws drops NULL arguments without a trace, so the sum is turned into the word null to
  // keep its place in the text. A NULL in another listed column would shorten the row and fail the
  // comparison.
  EXPECT_EQ(Admin->Scalar(QStringLiteral(
                "SELECT string_agg(concat_ws(' ', place, packet, pmonth, pyear, datereg::date, datebegin::date, dateend::date,"
                " COALESCE(sumprc::numeric(19,2)::text, 'null'), sumpre, sumstr, sumpay, flgdir, flgcmp, flgpost, flgaccept, flgfull,"
                " flgval, flgfine, codetype, codesbd, rate, datefact IS NOT NULL, codepay, codedst, sprpay, sprdst, keycnt, numdem,"
                " numreg, datedem::date, codesrc, sprsrc), '; ' ORDER BY keycnt) FROM bill WHERE place = 'fine'")),
            U("fine П020426 3 2026 2026-04-02 2026-03-01 2026-03-31 22.20 0.0000 0.0000 0.0000 0 0 0 0 0 0 0 0 0 0 t 901 901 1 1 "
              "1 Д-1 Р-1 2025-12-01 7 3; "
              "fine П020426 3 2026 2026-04-02 2026-03-01 2026-03-31 null 0.0000 0.0000 0.0000 0 0 0 0 0 0 0 0 0 0 t 901 901 1 1 "
              "2 Д-2 Р-2 2025-12-01 7 3"));
  // DISTINCT reduces the lines to the penalty bills they point at. The equality holds only if that
  // is the single bill of contract 1, so no line may hang on the empty bill of contract 2.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(DISTINCT l.keyfine::text, ',') = "
                                         "(SELECT string_agg(keybill::text, ',') FROM bill WHERE place = 'fine' AND keycnt = 1)"
                                         " FROM listfine l")),
            QStringLiteral("t"));
}

// Only the budget chosen counts while budgets are in use, and the penalty bill carries it.
TEST_F(PenaltyAccrualTest, BudgetNarrowsTheBills) {
  AddBill({1, "budcode = 1"});
  AddBill({2, "budcode = 2, keycnt = 2"});
  // Both the switch and the chosen code are needed. Bill 1 would owe the same 31.00, so its
  // absence from the lines shows the narrowing.
  AgrSets().HasBudCode = true;
  SetCurrentBudCode(2);
  ASSERT_TRUE(Run(QStringLiteral("Б")));
  EXPECT_EQ(Lines(), QStringLiteral("2 01.03 31 1000.00 31.00"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(budcode::text, ',') FROM bill WHERE place = 'fine'")), QStringLiteral("2"));
}

// A label taken for one payer refuses a run over all payers and a run for that payer, on the
// client and again on the server; another payer may use it.
TEST_F(PenaltyAccrualTest, LabelsAreRefusedWhereTaken) {
  AddBill({1});
  AddBill({2, "codepay = 902"});
  // Takes the label for payer 901 only and leaves one penalty bill behind, which the lookups and
  // runs below depend on.
  ASSERT_TRUE(Run(QStringLiteral("Л"), D(2026, 3, 1), D(2026, 3, 31), 901));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Payer 0 asks about all payers, so one payer's use of the label is enough. The lookup ignores
  // letter case, as the small letter shows, and is limited to the place given, as 'guard' shows.
  EXPECT_TRUE(PenaltyPacketExists(&q, QStringLiteral("fine"), QStringLiteral("Л"), 0));
  EXPECT_TRUE(PenaltyPacketExists(&q, QStringLiteral("fine"), QStringLiteral("л"), 901));
  EXPECT_FALSE(PenaltyPacketExists(&q, QStringLiteral("fine"), QStringLiteral("Л"), 902));
  EXPECT_FALSE(PenaltyPacketExists(&q, QStringLiteral("guard"), QStringLiteral("Л"), 0));

  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // A run over all payers collides with the bill of 901. It ends with one message and adds
  // nothing, so the count stays at 1 until payer 902 is run.
  EXPECT_FALSE(Run(QStringLiteral("Л")));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Такой пакет расчета уже есть!")});
  EXPECT_EQ(PenaltyBills(), 1);
  EXPECT_TRUE(Run(QStringLiteral("Л"), D(2026, 3, 1), D(2026, 3, 31), 902));
  EXPECT_EQ(PenaltyBills(), 2);
}

// Two workstations start with one label at once: the one that waits on the other's lock sees its
// bills and gets the clerk's message.
TEST_F(PenaltyAccrualTest, TwoConnectionsWithOneLabel) {
  AddBill({1});
  // Calling the server function directly leaves out the client's own check of the label, so the
  // refusal has to come from the server.
  const QString call = QStringLiteral("SELECT SetlPenaltyAccrual(0, 0, 3, 2026, '2026-03-01', '2026-03-31', '2026-04-02', 'fine', 'Д', 0, 0)");
  amb::pg::PgConnection first(amb::test::TestDatabase::Instance().ConnInfo());
  first.Exec(QStringLiteral("BEGIN"));
  // The transaction stays open, so the new penalty bills are not yet visible to the second
  // connection while the locks are already held.
  first.Exec(call);
  QString secondError;
  // Its call blocks, so it needs a thread and a connection of its own. The error text is written
  // there and read only after the join; it stays empty if the call succeeds, which fails the
  // checks below.
  std::thread second([&] {
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    try {
      c.Exec(call);
    } catch (const EPgError& e) {
      secondError = e.SqlState() + QLatin1Char(' ') + e.Message();
    }
  });
  // The second waits on the lock until the first commits.
  bool waiting = false;
  // Polls for up to 250 * 20 ms = 5 seconds until a session is seen waiting. pg_locks covers the
  // whole server, so the test expects no other session to be waiting on such a lock.
  for (int i = 0; i < 250 && !waiting; ++i) {
    waiting = Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype IN ('transactionid', 'tuple') AND NOT granted")) ==
              QStringLiteral("1");
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A failed check must not leave the test here: the first transaction still has to commit and the
  // thread has to be joined, since destroying a joinable std::thread ends the program.
  EXPECT_TRUE(waiting);
  first.Exec(QStringLiteral("COMMIT"));
  second.join();
  EXPECT_TRUE(secondError.startsWith(QStringLiteral("UA001"))) << secondError.toStdString();
  EXPECT_TRUE(secondError.contains(U("Такой пакет расчета уже есть!"))) << secondError.toStdString();
  EXPECT_EQ(PenaltyBills(), 1);
}

// A backend killed while its accrual runs leaves neither penalty bills nor lines.
TEST_F(PenaltyAccrualTest, KilledBackendLeavesNothing) {
  AddBill({1});
  // The lines' insert sleeps, after the penalty bill was made.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_wait_lines() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$;"
                             "CREATE TRIGGER t_wait BEFORE INSERT ON listfine FOR EACH ROW EXECUTE FUNCTION t_wait_lines()"));
  // Set by the worker thread and polled by this one, hence atomic. Zero means that the backend's
  // number is not known yet.
  std::atomic<int> pid{0};
  std::thread run([&] {
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    pid = c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // Ending the backend makes this call throw, and an exception that escapes a thread function
    // ends the whole program.
    try {
      c.Exec(QStringLiteral("SELECT SetlPenaltyAccrual(0, 0, 3, 2026, '2026-03-01', '2026-03-31', '2026-04-02', 'fine', 'K', 0, 0)"));
    } catch (const std::exception&) {
    }
  });
  bool sleeping = false;
  // The backend is ended only once it is seen sleeping inside the trigger, so the penalty bill is
  // already written but not committed. The sleep of 30 seconds has to outlast this wait of about
  // 5.
  for (int i = 0; i < 250 && !sleeping; ++i) {
    sleeping = pid != 0 && Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event = "
                                                        "'PgSleep'")
                                             .arg(pid.load())) == QStringLiteral("1");
    if (!sleeping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(sleeping);
  Admin->Scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.load()));
  run.join();
  // The trigger was committed apart from the accrual and clearing the tables does not remove it.
  // Left in place, it would make each later insert of a line sleep for 30 seconds.
  Admin->Exec(QStringLiteral("DROP TRIGGER t_wait ON listfine; DROP FUNCTION t_wait_lines()"));
  // The bill and its lines belong to one transaction, which the server rolls back when the backend
  // ends.
  EXPECT_EQ(PenaltyBills(), 0);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM listfine")), QStringLiteral("0"));
}

}  // namespace
