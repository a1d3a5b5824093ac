// Storno of a payment with its allocations and entries, on the real test cluster.
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PayStorno.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryException.h"
#include "ScriptedPrompter.h"
#include "StornoFixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

namespace {

using stornotest::U;
TDateTime StornoDate() { return TDateTime::EncodeDate(2024, 4, 1); }

class PayStornoTest : public stornotest::StornoTest {
protected:
  // Payment 5 of 100.00 with a tax of 5.25, 30.00 of it allocated to invoice 50; its entries,
  // its tax's and its allocation's, and an entry of another allocation.
  QString SeedSql() const override {
    return U("TRUNCATE BUHPROV, bill, pay, PayTax, listpay;"
             "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPaySum, Comm, Place) VALUES"
             " (5, 5, 0, 0, 'П-7', '2024-03-05', 100, 30, 0, 5.25, 'оплата', 'ОФИС');"
             "INSERT INTO bill (keybill, SumPrc, SumPay) VALUES (50, 100, 30);"
             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (9, 50, 5, '2024-03-10', 30);"
             "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, Comm) VALUES"
             " ('pay', 5, 'pay', 5, '201', '205', 100, '2024-03-05', 'p'), ('PayTax', 5, 'pay', 5, '205', '303', 5.25, '2024-03-05', 't'),"
             " ('listpay', 9, NULL, NULL, '201', '401', 30, '2024-03-10', 'l'), ('listpay', 8, NULL, NULL, '1', '2', 7, '2024-03-10', 'x');"
             "SELECT setval(pg_get_serial_sequence('pay','keypay'), 100);");
  }
  QString CleanupSql() const override { return QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON listpay"); }
  // key: SumPrc/SumPay/SumStr/TaxPaySum state group date, by key.
  QString Payments() {
    return Scalar(QStringLiteral(
        "SELECT string_agg(keypay||':'||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2)||'/'||"
        "COALESCE(TaxPaySum::numeric(19,2)::text,'-')||' '||COALESCE(FlgSts,0)||' '||KeyGroup||' '||DateReg::date, '; ' ORDER BY keypay) FROM pay"));
  }
  QString Allocations() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyPay||'>'||KeyBill||'='||SumPay::numeric(19,2)||' '||DatePay::date, '; ' ORDER BY keylsp) FROM listpay"));
  }
  // Table:Doc Sum header date, the copies only (dated at the storno).
  QString CopiedEntries() {
    return Scalar(QStringLiteral(
        "SELECT string_agg(Table_Id||':'||Doc_Id||' '||Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||HTable_Id||':'||HDoc_Id||' '||DateDoc::date, '; '"
        " ORDER BY KeyProv) FROM BUHPROV WHERE DateReg='2024-04-01'"));
  }
};

// 100.00 with 30.00 allocated: the source keeps 70.00 reversed; the copy carries the negated
// sums, its own allocation of −30.00 on the same invoice at the storno date and negated copies
// of the three kinds of entries; both rests and the invoice's paid sum come out 0.
TEST_F(PayStornoTest, ReversesPaymentAllocationsAndEntries) {
  amb::test::ScriptedPrompter prompter;
  const int copy = StornoPayment(5, StornoDate());
  ASSERT_EQ(copy, 101);
  EXPECT_EQ(Payments(), QStringLiteral("5:100.00/30.00/70.00/5.25 0 5 2024-03-05; 101:-100.00/-30.00/-70.00/-5.25 1 5 2024-04-01"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg||' '||Comm||' '||Place||' '||FlgDir FROM pay WHERE keypay=101")), U("П-7 оплата ОФИС 0"));
  EXPECT_EQ(Allocations(), QStringLiteral("5>50=30.00 2024-03-10; 101>50=-30.00 2024-04-01"));
  const QString newLsp = Scalar(QStringLiteral("SELECT keylsp FROM listpay WHERE KeyPay=101"));
  EXPECT_EQ(CopiedEntries(), QStringLiteral("pay:101 201>205=-100.00 pay:101 2024-04-01; paytax:101 205>303=-5.25 pay:101 2024-04-01; "
                                            "listpay:%1 201>401=-30.00 pay:101 2024-04-01")
                                 .arg(newLsp));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg((SumPrc-SumStr-SumPay)::numeric(19,2)::text, ',') FROM pay")), QStringLiteral("0.00,0.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM bill")), QStringLiteral("0.00"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// A payment reversed already (also one allocated whole, whose reversed sum stays 0) and a
// storno copy are refused with their texts; rest and re-offset payments may be reversed.
TEST_F(PayStornoTest, RepeatedStornoRefused) {
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, KeyGroup, FlgSts, SumPrc, SumPay, SumStr, DateReg) VALUES"
                             " (6, 6, 0, 40, 40, 0, '2024-03-01'), (7, 5, 2, 20, 0, 0, '2024-03-01'), (8, 5, 3, 10, 0, 0, '2024-03-01'),"
                             " (9, 9, 0, 10, 0, 0.01, '2024-03-01');"
                             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (10, 50, 6, '2024-03-10', 40)"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK);
  EXPECT_EQ(StornoPayment(5, StornoDate()), 101);
  EXPECT_EQ(StornoPayment(5, StornoDate()), 0);
  EXPECT_EQ(StornoPayment(101, StornoDate()), 0);
  EXPECT_EQ(StornoPayment(6, StornoDate()), 102);
  EXPECT_EQ(StornoPayment(6, StornoDate()), 0);
  EXPECT_EQ(StornoPayment(7, StornoDate()), 103);
  EXPECT_EQ(StornoPayment(8, StornoDate()), 104);
  EXPECT_EQ(StornoPayment(9, StornoDate()), 105);
  EXPECT_EQ(StornoPayment(999, StornoDate()), 0);
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Сумма сторно не ноль"), U("Это сторнирующая запись!"), U("Сумма сторно не ноль")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay WHERE FlgSts=1")), QStringLiteral("5"));
}

// A failure in the copy of an allocation writes nothing at all.
TEST_F(PayStornoTest, FailureWritesNothing) {
  const QString payments = Payments(), allocations = Allocations();
  const QString entries = Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV"));
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN RAISE EXCEPTION 'injected'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON listpay FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  amb::test::ScriptedPrompter prompter;
  EXPECT_THROW(StornoPayment(5, StornoDate()), EQueryException);
  EXPECT_EQ(Payments(), payments);
  EXPECT_EQ(Allocations(), allocations);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV")), entries);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM bill")), QStringLiteral("30.00"));
}

// Two workstations reverse one payment at once: the second waits for the first's lock, then
// sees the storno and refuses.
TEST_F(PayStornoTest, ConcurrentStornoOnce) {
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"), QStringLiteral("amb_t_user1"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  const int first = StornoPayment(5, StornoDate(), QStringLiteral("WsA"));
  int second = -1;
  const int pidB = PQbackendPID(b->Handle());
  std::thread other([&] { second = StornoPayment(5, StornoDate(), QStringLiteral("WsB")); });
  EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  other.join();
  EXPECT_EQ(first, 101);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма сторно не ноль")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay WHERE FlgSts=1")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumStr::numeric(19,2) FROM pay WHERE keypay=5")), QStringLiteral("70.00"));
}

}  // namespace
