// Storno of an invoice with its blocks, lines, taxes, fees, allocations and their entries, in one
// transaction, on the real test cluster.
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "ScriptedPrompter.h"
#include "StornoBill.h"
#include "StornoFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using stornotest::U;
TDateTime StornoDate() { return TDateTime::EncodeDate(2024, 4, 1); }

class StornoBillTest : public stornotest::StornoTest {
protected:
  // Invoice 50 of 100.00 (paid 40.00 by payment 5 through allocation 9 with one entry), no
  // lines; invoice 60 of 300.00 with two lines of block 600, a tax and a fee of the block, and
  // block 601 with a tax but no lines.
  QString SeedSql() const override {
    return U("TRUNCATE BUHPROV, bill, listblc, listnom, listtax, listfee, pay, PayTax, listpay, ListStr;"
             "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, Comm,"
             "                  PMonth, PYear, Place) VALUES"
             " (50, 50, 0, 'С-1', '2024-03-05', 100, 40, 0, 0, 3, 'счет', 3, 2024, 'ОФИС'),"
             " (60, 60, 0, 'С-2', '2024-03-06', 300, 0, 0, 5, 15, 'с блоком', 3, 2024, 'ОФИС');"
             "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll, SumStr) VALUES (600, 60, 'Услуги', 290, 0), (601, 60, 'Пусто', 10, 0);"
             "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr) VALUES"
             " (7, 60, 600, 'охрана', 2, 100, 200, 0), (8, 60, 600, 'пульт', 1, 80, 80, 0);"
             "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES"
             " (1, 60, 600, 4, '%', 5, 8, 0), (2, 60, 601, 4, '%', 5, 10, 0);"
             "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall, sumstr) VALUES"
             " (1, 60, 600, 9, '+', 2, 2, 0);"
             "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
             "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));"
             "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));"
             "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr) VALUES"
             " (5, 5, 0, 'П-7', '2024-03-10', 40, 40, 0);"
             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay, Comm) VALUES (9, 50, 5, '2024-03-10', 40, 'оплата');"
             "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, Comm) VALUES"
             " ('listpay', 9, 'pay', 5, '201', '205', 40, '2024-03-10', 'l');"
             "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
             "SELECT setval(pg_get_serial_sequence('listblc','keyblc'), 700);");
  }
  QString CleanupSql() const override { return QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON listpay; DROP FUNCTION IF EXISTS t_fail()"); }
  void SetUp() override {
    StornoTest::SetUp();
    StornoBillDate() = TDateTime();
    Asked.clear();
    AskStornoBillDate = [this](TDateTime& Date) {
      Asked << Date;
      if (Cancel) return false;
      Date = StornoDate();
      return true;
    };
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    Query.reset();
    StornoTest::TearDown();
  }
  // key: group SumPrc/SumPay/SumStr tax date period
  QString Bills() {
    return Scalar(QStringLiteral(
        "SELECT string_agg(keybill||':'||keygroup||' '||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2)||' '||"
        "COALESCE(TaxPaySum::numeric(19,2)::text,'-')||' '||DateReg::date||' '||PMonth||'.'||PYear||' '||NumReg, '; ' ORDER BY keybill) FROM bill"));
  }
  QString Allocations() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyPay||'>'||KeyBill||'='||SumPay::numeric(19,2)||' '||DatePay::date||' '||COALESCE(Comm,''), '; '"
                                 " ORDER BY keylsp) FROM listpay"));
  }
  int Count(const QByteArray& Table) { return Scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(Table)).toInt(); }
  std::unique_ptr<TAmbQuery> Query;
  QList<TDateTime> Asked;
  bool Cancel = false;
};

// No lines: the storno row takes the rest (100 − 40 = 60) negated, the source keeps it as its
// reversed sum, and the allocation is reversed on the storno invoice with its entry.
TEST_F(StornoBillTest, InvoiceWithoutLinesReversesRestAndAllocations) {
  amb::test::ScriptedPrompter prompter;
  const int storno = StornoBill(Query.get(), 50);
  ASSERT_GT(storno, 100);
  const QString s = QString::number(storno);
  EXPECT_EQ(Bills(), U("50:50 100.00/40.00/60.00 3.00 2024-03-05 3.2024 С-1; 60:60 300.00/0.00/0.00 15.00 2024-03-06 3.2024 С-2; ") + s +
                         U(":50 -60.00/-40.00/0.00 -3.00 2024-04-01 4.2024 С-1"));
  EXPECT_EQ(Allocations(), U("5>50=40.00 2024-03-10 оплата; 5>") + s + U("=-40.00 2024-04-01 оплата"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM pay")), QStringLiteral("0.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||':'||HTable_Id||':'||HDoc_Id||' '||SumPrv::numeric(19,2)||' '||DateDoc::date,"
                                  "'; ' ORDER BY KeyProv) FROM BUHPROV WHERE DateReg='2024-04-01'")),
            QStringLiteral("listpay:pay:5 -40.00 2024-04-01"));
  EXPECT_EQ(Count("listblc"), 2);
  EXPECT_EQ(Count("ListStr"), 0);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // The first storno proposes today; the next one the date confirmed.
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked[0].ToDate(), QDate::currentDate());
  EXPECT_EQ(StornoBill(Query.get(), 60) > 0, true);
  ASSERT_EQ(Asked.size(), 2);
  EXPECT_EQ(Asked[1].ToDate(), QDate(2024, 4, 1));
}

// Two lines of one block: one storno block; lines negated with a positive reversed sum and
// linked in ListStr; the block's tax and fee negated in sum and reversed sum; the block without
// lines gets nothing. Recalculated, the storno carries the lines' sums; the source keeps its
// rest as reversed; TaxPaySum stays where the rate is not 0.
TEST_F(StornoBillTest, BlocksLinesTaxesAndFees) {
  const int storno = StornoBill(Query.get(), 60);
  ASSERT_GT(storno, 0);
  const QString s = QString::number(storno);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*)||' '||min(SumAll)::numeric(19,2)||' '||min(SumStr)::numeric(19,2) FROM listblc WHERE KeyBill=") + s),
            QStringLiteral("1 -290.00 270.00"));
  const QString block = Scalar(QStringLiteral("SELECT keyBlc FROM listblc WHERE KeyBill=") + s);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keyBlc||' '||Descr||' '||Quantity||' '||SumAll::numeric(19,2)||'/'||SumStr::numeric(19,2), '; '"
                                  " ORDER BY keylsn) FROM listnom WHERE KeyBill=") + s),
            block + U(" охрана -2 -200.00/200.00; ") + block + U(" пульт -1 -80.00/80.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(billsrc||'>'||billdst||' '||lsnsrc||' '||quantity||' '||sumstr::numeric(19,2)||' '||datelss::date,"
                                  "'; ' ORDER BY keyLss) FROM ListStr")),
            QStringLiteral("60>%1 7 2 200.00 2024-04-01; 60>%1 8 1 80.00 2024-04-01").arg(s));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keyblc||' '||codetax||' '||sumall::numeric(19,2)||'/'||sumstr::numeric(19,2), '; ') FROM listtax WHERE keybill=") + s),
            block + QStringLiteral(" 4 -8.00/-8.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keyblc||' '||codefee||' '||sumall::numeric(19,2)||'/'||sumstr::numeric(19,2), '; ') FROM listfee WHERE keybill=") + s),
            block + QStringLiteral(" 9 -2.00/-2.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2)||' '||TaxPaySum::numeric(19,2) FROM bill WHERE keybill=") + s),
            QStringLiteral("-290.00/270.00 15.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2) FROM bill WHERE keybill=60")),
            QStringLiteral("300.00/300.00"));
}

// A bill of 1000.00 with 400.00 paid: the storno takes −600.00 and the source keeps 600.00 as
// reversed. Lines in two blocks: two storno blocks, one ListStr row per line, and the fee of a
// block without lines stays unreversed.
TEST_F(StornoBillTest, RestAndTwoBlocks) {
  Admin->Exec(U("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, PMonth, PYear, Place)"
                " VALUES (80, 80, 0, 'С-8', '2024-03-07', 1000, 400, 0, 0, 0, 3, 2024, 'ОФИС'),"
                "        (90, 90, 0, 'С-9', '2024-03-07', 60, 0, 0, 0, 0, 3, 2024, 'ОФИС');"
                "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll, SumStr) VALUES (900, 90, 'А', 10, 0), (901, 90, 'Б', 20, 0), (902, 90, 'В', 30, 0);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr) VALUES"
                " (20, 90, 900, 'а', 1, 10, 10, 0), (21, 90, 901, 'б', 2, 10, 20, 0);"
                "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall, sumstr) VALUES (5, 90, 902, 9, '=', 30, 30, 0);"
                "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));"));
  const int rest = StornoBill(Query.get(), 80);
  ASSERT_GT(rest, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keybill||' '||keygroup||' '||SumPrc::numeric(19,2)||'/'||SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2), '; '"
                                  " ORDER BY keybill) FROM bill WHERE keygroup=80")),
            QStringLiteral("80 80 1000.00/400.00/600.00; %1 80 -600.00/0.00/0.00").arg(rest));
  const int storno = StornoBill(Query.get(), 90);
  ASSERT_GT(storno, 0);
  const QString s = QString::number(storno);
  EXPECT_EQ(Count("listblc WHERE KeyBill=" + s.toLatin1()), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(DISTINCT keyBlc)||' '||count(*) FROM listnom WHERE KeyBill=") + s), QStringLiteral("2 2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(lsnsrc::text, ',' ORDER BY lsnsrc) FROM ListStr WHERE billdst=") + s), QStringLiteral("20,21"));
  EXPECT_EQ(Count("listfee WHERE keybill=" + s.toLatin1()), 0);
}

// Two workstations reverse two invoices at once: the one whose storno waits uncommitted holds
// no other's storno of another invoice, and the lines, taxes and links of both get keys of
// their own.
TEST_F(StornoBillTest, TwoInvoicesReversedAtOnce) {
  Admin->Exec(U("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, PMonth, PYear, Place)"
                " VALUES (90, 90, 0, 'С-9', '2024-03-07', 60, 0, 0, 0, 0, 3, 2024, 'ОФИС');"
                "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll, SumStr) VALUES (900, 90, 'А', 60, 0);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr) VALUES (20, 90, 900, 'а', 5, 10, 50, 0);"
                "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES (20, 90, 900, 4, '%', 20, 10, 0);"
                "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));"));
  auto wsA = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto wsB = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  TAmbQuery qa, qb;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  qb.SetDatabaseName(QStringLiteral("WsB"));
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  const int first = StornoBill(&qa, 60);
  // A wait for A's transaction fails the storno rather than hanging the test.
  RunQueryLines(&qb, false, {QStringLiteral("SET lock_timeout = '3s'")});
  int second = 0;
  EXPECT_NO_THROW(second = StornoBill(&qb, 90));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(billdst || ' ' || lsnsrc, ', ' ORDER BY lsnsrc) FROM ListStr")),
            QStringLiteral("%1 7, %1 8, %2 20").arg(first).arg(second));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(DISTINCT keyLss) FROM ListStr")), QStringLiteral("3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keybill || ' ' || sumall::numeric(19,2), ', ' ORDER BY sumall) FROM listtax WHERE keybill IN (%1, %2)")
                       .arg(first)
                       .arg(second)),
            QStringLiteral("%2 -10.00, %1 -8.00").arg(first).arg(second));
}

// A storno invoice and an invoice reversed already are refused before the date is asked.
TEST_F(StornoBillTest, RepeatedAndStornoInvoicesRefused) {
  amb::test::ScriptedPrompter prompter;
  const int storno = StornoBill(Query.get(), 50);
  ASSERT_GT(storno, 0);
  const QString before = Bills();
  const struct {
    int Key;
    const char* Message;
  } cases[] = {{50, "Сумма сторно не ноль"}, {storno, "Это сторнирующая запись!"}};
  for (const auto& c : cases) {
    prompter.Clear();
    prompter.Answer(IDOK);
    EXPECT_EQ(StornoBill(Query.get(), c.Key), 0) << c.Key;
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << c.Key;
  }
  // A reversed invoice with lines takes its reversed sum from them at recalculation; its storno
  // still tells.
  Admin->Exec(QStringLiteral("UPDATE bill SET SumStr=0 WHERE keybill=50"));
  prompter.Clear();
  prompter.Answer(IDOK);
  EXPECT_EQ(StornoBill(Query.get(), 50), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма сторно не ноль")});
  EXPECT_EQ(Asked.size(), 1);
  Admin->Exec(QStringLiteral("UPDATE bill SET SumStr=60 WHERE keybill=50"));
  EXPECT_EQ(Bills(), before);
}

// A cancelled date writes nothing; a failure inside (the allocation's insert) rolls back every
// row written before it.
TEST_F(StornoBillTest, CancelAndFailureWriteNothing) {
  const QString before = Bills();
  Cancel = true;
  EXPECT_EQ(StornoBill(Query.get(), 60), 0);
  EXPECT_EQ(Bills(), before);
  Cancel = false;
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON listpay FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  EXPECT_THROW(StornoBill(Query.get(), 50), EQueryException);
  EXPECT_EQ(Bills(), before);
  EXPECT_EQ(Count("listpay"), 1);
  EXPECT_EQ(Count("BUHPROV"), 1);
  // The connection is usable afterwards.
  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON listpay"));
  EXPECT_GT(StornoBill(Query.get(), 60), 0);
  EXPECT_EQ(Count("ListStr"), 2);
}

}  // namespace
