// The whole-bill storno of setl and the payment storno on the real test cluster.
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BillStorno.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "FldRec.h"
#include "PayStorno.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StornoBill.h"
#include "StornoFixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

namespace {

using stornotest::U;
// Lies in a later month than the seeded bills (November 2026), so a date or a PMonth copied from
// the source instead of taken from the storno shows up as 11 where 12 is expected.
TDateTime StornoDate() { return TDateTime::EncodeDate(2026, 12, 15); }

class BillStornoTest : public stornotest::StornoTest {
protected:
  // 10: 100.00 (twin 10.00) reversed 0.01, no blocks; 11: reversed 0.02; 12: a storno bill of
  // 99; 20: block 200 with a line 3 × 300 (twin 30), a tax of 60 and a fee of 5; 30: a block
  // of 500 with 200 reversed and no lines; 40: 70.00 with 50.00 allocated from payment 7.
  QString SeedSql() const override {
    return U("TRUNCATE BUHPROV, bill, listblc, listnom, listtax, listfee, pay, PayTax, listpay, ListStr;"
             "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, DateRec, SumPrc, SumPrcVal, SumPay, SumPayVal, SumStr,"
             "                  SumStrVal, SumRej, SumRejVal, PMonth, PYear, Place, Comm) VALUES"
             " (10, 0, 0, '1', '2026-11-01', '2026-11-01', 100, 10, 0, 0, 0.01, 0, 0, 0, 11, 2026, 'guard', 'без блоков'),"
             " (11, 0, 0, '2', '2026-11-01', '2026-11-01', 100, 10, 0, 0, 0.02, 0, 0, 0, 11, 2026, 'guard', ''),"
             " (12, 99, 0, '3', '2026-11-01', '2026-11-01', -100, -10, 0, 0, 0, 0, 0, 0, 11, 2026, 'guard', ''),"
             " (20, 20, 0, '4', '2026-11-02', '2026-11-02', 365, 36.5, 0, 0, 0, 0, 1, 1, 11, 2026, 'guard', 'строки'),"
             " (30, 30, 0, '5', '2026-11-03', '2026-11-03', 500, 50, 0, 0, 0, 0, 0, 0, 11, 2026, 'guard', 'блок'),"
             " (40, 40, 0, '6', '2026-11-04', '2026-11-04', 70, 7, 50, 5, 0, 0, 0, 0, 11, 2026, 'guard', 'оплачен');"
             "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll, SumStr, SumAllVal, SumStrVal) VALUES"
             " (200, 20, 'Охрана', 365, 0, 36.5, 0), (300, 30, 'Блок', 500, 200, 50, 20);"
             "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr, SumAllVal, SumStrVal) VALUES"
             " (7, 20, 200, 'охрана', 3, 100, 300, 0, 30, 0);"
             "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr, sumallval, sumstrval) VALUES"
             " (3, 20, 200, 4, '%', 20, 60, 0, 6, 0);"
             "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall, sumstr, sumallval, sumstrval) VALUES"
             " (4, 20, 200, 9, '=', 5, 5, 0, 0.5, 0);"
             "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr) VALUES"
             " (7, 7, 0, 'П-7', '2026-11-10', 50, 50, 0);"
             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (9, 40, 7, '2026-11-10', 50);"
             "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
             "SELECT setval(pg_get_serial_sequence('listblc','keyblc'), 700);"
             "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
             "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));"
             "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));");
  }
  // The kill trigger is created through Admin and committed on its own, so a rolled-back storno
  // does not remove it, and it would end the session of any later insert into listnom. IF EXISTS
  // covers the tests that never create it.
  QString CleanupSql() const override { return QStringLiteral("DROP TRIGGER IF EXISTS t_kill ON listnom"); }
  void SetUp() override {
    StornoTest::SetUp();
    // An empty date, so that one set in an earlier test cannot stand in for the question counted
    // in Asked.
    StornoBillDate() = TDateTime();
    Asked = 0;
    // gtest builds a new fixture object for each test, so the hook has to be set again here for
    // the captured this to point to the current one.
    AskStornoBillDate = [this](TDateTime& Date) {
      ++Asked;
      Date = StornoDate();
      return true;
    };
  }
  // key group: SumPrc/SumPay/SumStr/SumRej twins SumPrcVal/SumPayVal/SumStrVal/SumRejVal date period.
  QString Bills() {
    // Joining with || makes the whole text NULL if one part is NULL, and string_agg skips NULLs,
    // so such a bill would vanish from the result. COALESCE prevents that for an empty keygroup.
    // The casts to numeric(19,2) give each sum two decimals, so the texts compare exactly.
    return Scalar(QStringLiteral(
        "SELECT string_agg(keybill||' '||COALESCE(keygroup,0)||': '||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||"
        "SumStr::numeric(19,2)||'/'||SumRej::numeric(19,2)||' v '||SumPrcVal::numeric(19,2)||'/'||SumPayVal::numeric(19,2)||'/'||"
        "SumStrVal::numeric(19,2)||'/'||SumRejVal::numeric(19,2)||' '||DateReg::date||' '||DateRec::date||' '||PMonth||'.'||PYear||' '||"
        "NumReg||' '||Comm, '; ' ORDER BY keybill) FROM bill"));
  }
  // Unlike ||, concat_ws leaves out a NULL column together with its space, so the row stays but is
  // one value shorter. The arguments are pasted into the SQL as they are: pass only literal names
  // and expressions.
  QString Rows(const char* Table, const char* Key, const char* Columns) {
    return Scalar(QStringLiteral("SELECT string_agg(concat_ws(' ',") + QLatin1String(Columns) + QStringLiteral("), '; ' ORDER BY ") +
                  QLatin1String(Key) + QStringLiteral(") FROM ") + QLatin1String(Table));
  }
  QString All() {
    // The snapshot for "nothing was written" checks covers bills, blocks, lines, allocations and
    // the line links of ListStr. Sums of listtax, listfee and pay are not part of it.
    return Bills() + QLatin1Char('|') + Rows("listblc", "keyblc", "keyblc,keybill,SumAll::numeric(19,2),SumStr::numeric(19,2)") +
           QLatin1Char('|') + Rows("listnom", "keylsn", "keylsn,keybill,SumAll::numeric(19,2),SumStr::numeric(19,2)") + QLatin1Char('|') +
           Rows("listpay", "keylsp", "keylsp,keybill,SumPay::numeric(19,2)") + QLatin1Char('|') + Rows("ListStr", "keylss", "keylss");
  }
  bool Storno(int Key, TDateTime Date = TDateTime()) {
    // On success BillStorno leaves the record on the new bill, so keybill read afterwards is the
    // key of the copy and not Key. A refusal sets NewKey to 0. With the default empty Date the
    // storno has to ask for one.
    TBilRec rec(CurrentDatabaseName());
    EXPECT_TRUE(rec.ReadByKey(Variant(Key)));
    const bool ok = BillStorno(&rec, Date);
    NewKey = ok ? rec.FindField(QStringLiteral("keybill"))->GetAsInteger() : 0;
    return ok;
  }
  int Asked = 0;
  int NewKey = 0;
};

// The checks in their order: a reversed sum up to 0.01 passes, above it is refused, a storno
// bill is refused even with nothing reversed; refused bills write nothing and ask no date.
TEST_F(BillStornoTest, ChecksBeforeWriting) {
  // The passing bill comes last, so NewKey still holds its copy after the loop. Message may be
  // null there, as it is read only for refused cases.
  const struct {
    int Key;
    bool Passes;
    const char* Message;
  } cases[] = {{11, false, "Сумма сторно не ноль"}, {12, false, "Это сторнирующая запись!"}, {10, true, nullptr}};
  for (const auto& c : cases) {
    // A new prompter for each case, so Texts() holds the messages of this case alone.
    amb::test::ScriptedPrompter prompter;
    if (!c.Passes) prompter.Answer(IDOK);
    const QString before = All();
    // The counter runs on through the whole test, so it is cleared before each case.
    Asked = 0;
    EXPECT_EQ(Storno(c.Key), c.Passes) << c.Key;
    if (c.Passes) {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << c.Key;
      EXPECT_EQ(Asked, 1) << c.Key;
    } else {
      EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << c.Key;
      EXPECT_EQ(All(), before) << c.Key;
      EXPECT_EQ(Asked, 0) << c.Key;
    }
  }
  // No blocks: a storno bill without blocks, the whole sum and its twin negated and reversed in
  // full, the record holding the new bill; the source is reversed in full and cannot be
  // reversed again.
  EXPECT_EQ(NewKey, 101);
  // Key 101 is also the first value after the seeded 100. PostgreSQL sequences do not roll back,
  // so the two refusals before it did not draw a key.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listblc WHERE keybill=101")), QStringLiteral("0"));
  // The group is the source's key, 10, although the source itself was seeded with group 0. Dates
  // and period follow the storno, while number and comment are carried over.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(' ',keygroup,SumPrc::numeric(19,2),SumPrcVal::numeric(19,2),SumStr::numeric(19,2),"
                                  "DateReg::date,DateRec::date,PMonth,PYear,NumReg,Comm) FROM bill WHERE keybill=101")),
            U("10 -100.00 -10.00 -100.00 2026-12-15 2026-12-15 12 2026 1 без блоков"));
  // The reversed sum is set to the full sum, not added to: 0.01 becomes 100.00, not 100.01.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(' ',SumPay::numeric(19,2),SumStr::numeric(19,2),SumStrVal::numeric(19,2)) FROM bill WHERE keybill=10")),
            QStringLiteral("0.00 100.00 10.00"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The source now has 100.00 reversed, above the 0.01 limit, so the same check that stopped bill
  // 11 stops it.
  EXPECT_FALSE(Storno(10));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма сторно не ноль")});
}

// A line 3 × 300 with its tax and fee; a block without lines keeps its sums; a given date asks
// nothing.
TEST_F(BillStornoTest, ReversesBlocksLinesTaxesAndFees) {
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(Storno(20, StornoDate()));
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(NewKey, 101);
  // Only the seeded line has key 7, so the filter leaves the copy: quantity −3 at 100 gives −300,
  // and its reversed sum equals its own sum.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(' ',keybill,Quantity,SumAll::numeric(19,2),SumStr::numeric(19,2),SumAllVal::numeric(19,2),"
                                  "SumStrVal::numeric(19,2)) FROM listnom WHERE keylsn<>7")),
            QStringLiteral("101 -3 -300.00 -300.00 -30.00 -30.00"));
  EXPECT_EQ(Rows("ListStr", "keylss", "billsrc,billdst,datelss::date,lsnsrc,lsndst,quantity,sumstr::numeric(19,2),sumstrval::numeric(19,2)"),
            QStringLiteral("20 101 2026-12-15 7 8 3 300.00 30.00"));
  // The source line keeps 0 as its reversed sum: for lines the reversal is recorded in ListStr.
  // Taxes and fees, checked next, are marked in their own source rows instead.
  EXPECT_EQ(Rows("listnom", "keylsn", "keylsn,SumStr::numeric(19,2)").section(QStringLiteral("; "), 0, 0), QStringLiteral("7 0.00"));
  // The names are compared as strings below, since equal literals need not share one address.
  for (const auto& [table, key] : {std::pair{"listtax", "keylst"}, std::pair{"listfee", "keylsf"}})
    EXPECT_EQ(Rows(table, key, "keybill,sumall::numeric(19,2),sumstr::numeric(19,2),sumallval::numeric(19,2),sumstrval::numeric(19,2)"),
              QString::fromLatin1(table) == QLatin1String("listtax") ? QStringLiteral("20 60.00 60.00 6.00 6.00; 101 -60.00 -60.00 -6.00 -6.00")
                                                                   : QStringLiteral("20 5.00 5.00 0.50 0.50; 101 -5.00 -5.00 -0.50 -0.50"))
        << table;
  // Both recalculated; the source stays reversed in full, nothing left to demand on either.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keybill||': '||SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2)||'/'||SumRej::numeric(19,2), '; ' "
                                  "ORDER BY keybill) FROM bill WHERE keybill IN (20,101)")),
            QStringLiteral("20: 365.00/365.00/1.00; 101: -365.00/-365.00/0.00"));
  // A later recalculation (a line edited, a packet) keeps the source reversed in full.
  Admin->Exec(QStringLiteral("SELECT Ambcalcbill(20)"));
  // The sum is 300 for the line, 60 tax and 5 fee. The line still holds 0 in SumStr, so adding up
  // the reversed sums of the rows would give only 65.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2)||' v '||SumPrcVal::numeric(19,2)||'/'||"
                                  "SumStrVal::numeric(19,2) FROM bill WHERE keybill=20")),
            QStringLiteral("365.00/365.00 v 36.50/36.50"));

  // Block 300 already has 200 reversed, but the bill's own reversed sum is 0, and the storno goes
  // through.
  ASSERT_TRUE(Storno(30, StornoDate()));
  // The copy of block 300 takes only what was left: −(500 − 200) = −300, in the twin −(50 − 20) =
  // −30, with nothing reversed. The source block keeps its 200.
  EXPECT_EQ(Rows("listblc", "keyblc", "keyblc,keybill,SumAll::numeric(19,2),SumStr::numeric(19,2),SumAllVal::numeric(19,2),SumStrVal::numeric(19,2)"),
            QStringLiteral("200 20 365.00 365.00 36.50 36.50; 300 30 500.00 200.00 50.00 20.00; 701 101 -365.00 -365.00 -36.50 -36.50; "
                           "702 102 -300.00 0.00 -30.00 0.00"));
  // The bill level is negated whole, −500, even though its block carries −300.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2) FROM bill WHERE keybill=102")), QStringLiteral("-500.00/-500.00"));
}

// Allocations: "No" writes nothing; "Yes" removes them first, so the payment is free again.
TEST_F(BillStornoTest, PaymentsRemovedOnlyWhenAgreed) {
  const QString before = All();
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    EXPECT_FALSE(Storno(40));
    EXPECT_EQ(prompter.Texts(), QStringList{U("Есть оплаты! Снять их?")});
    EXPECT_EQ(All(), before);
  }
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // The refused attempt drew no key either, so this copy is 101, as the last query expects.
  ASSERT_TRUE(Storno(40));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listpay")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM pay WHERE keypay=7")), QStringLiteral("0.00"));
  // The 50.00 is taken off bill 40 as well as off payment 7, and the copy starts with nothing
  // paid.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keybill||': '||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2), '; ' "
                                  "ORDER BY keybill) FROM bill WHERE keybill IN (40,101)")),
            QStringLiteral("40: 70.00/0.00/70.00; 101: -70.00/0.00/-70.00"));
}

// Two workstations reverse one bill: the second waits for the first's lock and then refuses.
TEST_F(BillStornoTest, ConcurrentStornoOnce) {
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"), QStringLiteral("amb_t_user1"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  // The outer transaction keeps the first storno uncommitted after BillStorno returns, so its lock
  // stays held until the COMMIT below.
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  TBilRec ra(QStringLiteral("WsA")), rb(QStringLiteral("WsB"));
  ASSERT_TRUE(ra.ReadByKey(Variant(20)));
  // Both records are read before either storno, so rb still shows nothing reversed. The refusal
  // therefore has to rest on what the database holds once the lock is granted.
  ASSERT_TRUE(rb.ReadByKey(Variant(20)));
  EXPECT_TRUE(BillStorno(&ra, StornoDate()));
  bool second = true;
  // Taken before the thread starts, as a libpq connection must not be used from two threads at
  // once.
  const int pidB = PQbackendPID(b->Handle());
  // Runs in its own thread because the call blocks until the main thread commits.
  std::thread other([&] { second = BillStorno(&rb, StornoDate()); });
  // Committing before the second session really waits would test two stornos in turn, not the
  // wait.
  EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  // Joined before second and the prompter's texts are read, since the thread writes both.
  other.join();
  EXPECT_FALSE(second);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма сторно не ноль")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE keygroup=20 AND keybill<>20")), QStringLiteral("1"));
}

// The backend lost in the middle of the storno (after the bill's copy, at its first line)
// leaves the database as it was.
TEST_F(BillStornoTest, LostBackendLeavesNothing) {
  const QString before = All();
  // The trigger ends the very session that inserts the line, so the server itself has to roll back
  // the bill copied before it. Admin is a separate connection and survives.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_kill() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
                             "CREATE TRIGGER t_kill BEFORE INSERT ON listnom FOR EACH ROW EXECUTE FUNCTION t_kill()"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Both a false result and an exception are accepted; what counts is the unchanged snapshot
  // afterwards.
  try {
    EXPECT_FALSE(Storno(20, StornoDate()));
  } catch (...) {
  }
  EXPECT_EQ(All(), before);
}

// A payment of 1000 with 600 allocated: 400 reversed; its storno −1000 with −600 dated at the
// storno.
TEST_F(BillStornoTest, PaymentStorno) {
  // Replaces the seeded payment 7 and its allocation, so the listings below show only payment 5
  // and its storno.
  Admin->Exec(QStringLiteral("TRUNCATE pay, listpay;"
                             "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPaySum) VALUES"
                             " (5, 5, 0, 0, '1', '2026-11-05', 1000, 600, 0, 0);"
                             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 40, 5, '2026-11-06', 600);"
                             "SELECT setval(pg_get_serial_sequence('pay','keypay'), 100);"));
  amb::test::ScriptedPrompter prompter;
  const int copy = StornoPayment(5, StornoDate());
  ASSERT_EQ(copy, 101);
  // The source gets 1000 − 600 = 400 as reversed and keeps its 600 allocated. The copy mirrors all
  // three sums, stays in group 5 and has FlgSts 1.
  EXPECT_EQ(Rows("pay", "keypay", "keypay,SumPrc::numeric(19,2),SumPay::numeric(19,2),SumStr::numeric(19,2),FlgSts,KeyGroup"),
            QStringLiteral("5 1000.00 600.00 400.00 0 5; 101 -1000.00 -600.00 -400.00 1 5"));
  // Unlike the bill storno, nothing is removed: the allocation stays with its own date, and a
  // counter-entry brings the total to 0.
  EXPECT_EQ(Rows("listpay", "keylsp", "KeyPay,SumPay::numeric(19,2),DatePay::date"), QStringLiteral("5 600.00 2026-11-06; 101 -600.00 2026-12-15"));
}

}  // namespace
