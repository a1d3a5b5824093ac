// Invoice and payment records and the database's invoice routines on the real test cluster.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

// Writes invoices, blocks, lines, payments and allocations through the record classes and then
// reads the stored sums, rows and accounting entries back over a separate connection, so what is
// compared is committed data. SetUp empties the tables, the helper methods insert a starting state
// directly, and the record's Insert, Update or Delete is the step under test. The concurrency
// tests open two more named connections, WsA and WsB; A keeps a transaction open while B saves
// from a second thread or under a lock timeout. In the two-thread tests, A commits and the second
// thread is joined before sums are read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keys are compared as text because Scalar returns text.
QString N(int V) { return QString::number(V); }

// The tests share one database, so each starts from emptied tables. Keys are not restarted by the
// TRUNCATE, which is why the tests read back the keys they get instead of assuming them.
class BilRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listfee, listtax, pay, PayTax, listpay, BUHPROV;"));
    Db = amb::test::OpenCurrentOnTest();
    // With this set, a failed save shows up as an exception; the test of a refused delete relies
    // on it. The worker threads below set it again for themselves.
    RaiseRecordErrors = true;
  }
  // The switch is put back so that it does not carry over into tests of other suites in the same
  // program.
  void TearDown() override {
    RaiseRecordErrors = false;
    FreeCurrentDatabase();
  }
  // Runs on Admin, outside any transaction opened on the application's connections, so uncommitted
  // work does not appear in its answers.
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // SumPay starts at 0 and not NULL, so the sums read later are plain numbers even when nothing
  // was allocated.
  int NewBill() { return Scalar(QStringLiteral("INSERT INTO bill (SumPay) VALUES (0) RETURNING keybill")).toInt(); }
  // Sum is written into the statement as it stands, so it has to be a numeric literal such as
  // "100".
  int NewPay(const char* Sum) {
    return Scalar(QStringLiteral("INSERT INTO pay (SumPrc, SumPay) VALUES (") + QString::fromLatin1(Sum) + QStringLiteral(", 0) RETURNING keypay")).toInt();
  }
  int NewBlock(int Bill) { return Scalar(QStringLiteral("INSERT INTO listblc (KeyBill) VALUES (") + N(Bill) + QStringLiteral(") RETURNING keyBlc")).toInt(); }
  // One line of each kind in the block, keys from Key on; each line, the block and the
  // invoice get an entry.
  void FillBlock(int Bill, int Blc, int Key) {
    // The block comes to 100 + 5 + 18.90 = 123.90, but the stored sums stay as they were until
    // something recalculates them. Explicit keys bypass the sequences, so setval moves them to the
    // highest key; otherwise a later insert could be given a key already used. The nomenclature
    // line gets no entry, and filling two blocks of one invoice enters the invoice twice.
    Admin->Exec(QStringLiteral("INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll) VALUES (%1, %2, %3, 100);"
                               "INSERT INTO listfee (keylsf, keybill, keyblc, sumall) VALUES (%1, %2, %3, 5);"
                               "INSERT INTO listtax (keylst, keybill, keyblc, sumall) VALUES (%1, %2, %3, 18.90);"
                               "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listfee', %1), ('listtax', %1), ('listblc', %3), ('bill', %2);"
                               "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                               "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));"
                               "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));")
                    .arg(Key)
                    .arg(Bill)
                    .arg(Blc));
  }
  QString Entries() {
    // Gives "table:key" pairs in a fixed order, or an empty string when there are none, so a whole
    // state can be compared at once.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(Table_Id || ':' || Doc_Id, ',' ORDER BY Table_Id, Doc_Id), '') FROM BUHPROV"));
  }
  // Table and Key become part of the statement text, so they must be names and not values. An
  // empty table gives an empty string.
  QString Rows(const char* Table, const char* Key) {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(%2::text, ',' ORDER BY %2), '') FROM %1").arg(QString::fromLatin1(Table), QString::fromLatin1(Key)));
  }
  // Reads SumPay whichever table is named. The cast to two decimals fixes the form: 65.5 comes
  // back as "65.50".
  QString Sums(const char* Table, const char* Key, int Id) {
    return Scalar(QStringLiteral("SELECT SumPay::numeric(19,2)::text FROM %1 WHERE %2=%3").arg(QString::fromLatin1(Table), QString::fromLatin1(Key), N(Id)));
  }
  // Saves an allocation through the record class, as the application would, and returns its new
  // key. The concurrency test passes a connection name so the save runs on that workstation's
  // connection.
  int Allocate(int Bill, int Pay, const char* Sum, const QString& Database = QString()) {
    TLspRec lsp(Database);
    lsp.ClearValues();
    lsp.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Bill);
    lsp.FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(Pay);
    lsp.FieldByName(QStringLiteral("SumPay"))->SetAsString(QString::fromLatin1(Sum));
    lsp.FieldByName(QStringLiteral("DatePay"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
    // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
    EXPECT_TRUE(lsp.Insert());
    // The key is known after the insert, when the record has taken it back from the database.
    return lsp.FieldByName(QStringLiteral("keylsp"))->GetAsInteger();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Released by FreeCurrentDatabase in TearDown, not through this pointer.
  TAmbDatabase* Db = nullptr;
};

// The recipient defaults to the consignor and the consignee to the payer; a side counts as
// missing when its kind or its code is 0.
TEST_F(BilRecordsTest, InvoiceSidesDefault) {
  struct Case {
    const char* Name;
    int SprRec, CodeRec, SprDst, CodeDst;
    const char* Stored;  // SprRec/CodeRec/SprDst/CodeDst
  };
  // The consignor is 1/10 and the payer 2/20 in each case. A half-filled recipient is replaced as
  // a pair: 3/0 becomes 1/10, not 3/10, and 0/5 becomes 1/10, not 1/5.
  const Case cases[] = {
      {"no recipient, no consignee", 0, 0, 0, 0, "1/10/2/20"},
      {"recipient with kind and code 0", 3, 0, 0, 0, "1/10/2/20"},
      {"recipient with code and kind 0", 0, 5, 0, 0, "1/10/2/20"},
      {"both given", 3, 30, 3, 40, "3/30/3/40"},
  };
  for (const Case& c : cases) {
    TBilRec rec;
    // The values are cleared before the fields are set, so the fields this test leaves alone start
    // from the same state in each case.
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("SprSrc"))->SetAsInteger(1);
    rec.FieldByName(QStringLiteral("CodeSrc"))->SetAsInteger(10);
    rec.FieldByName(QStringLiteral("SprPay"))->SetAsInteger(2);
    rec.FieldByName(QStringLiteral("CodePay"))->SetAsInteger(20);
    rec.FieldByName(QStringLiteral("SprRec"))->SetAsInteger(c.SprRec);
    rec.FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(c.CodeRec);
    rec.FieldByName(QStringLiteral("SprDst"))->SetAsInteger(c.SprDst);
    rec.FieldByName(QStringLiteral("CodeDst"))->SetAsInteger(c.CodeDst);
    ASSERT_TRUE(rec.Insert()) << c.Name;
    const int key = rec.FieldByName(QStringLiteral("keybill"))->GetAsInteger();
    // Reads the stored row and not the record, since the defaults have to reach the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SprRec || '/' || CodeRec || '/' || SprDst || '/' || CodeDst FROM bill WHERE keybill=") + N(key)),
              QString::fromLatin1(c.Stored))
        << c.Name;
  }
}

// Group 0 stands for "no group" and is replaced by the payment's own key, which exists once the
// row is inserted; a given group such as 77 is kept. Both the record and the stored row must show
// the result.
TEST_F(BilRecordsTest, PaymentWithoutGroupIsItsOwnGroup) {
  for (const int group : {0, 77}) {
    TPayRec rec;
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("KeyGroup"))->SetAsInteger(group);
    rec.FieldByName(QStringLiteral("SumPrc"))->SetAsString(QStringLiteral("10"));
    ASSERT_TRUE(rec.Insert());
    const int key = rec.FieldByName(QStringLiteral("keypay"))->GetAsInteger();
    const int expected = group == 0 ? key : group;
    // The caller goes on using the record after the save, so its field has to follow the stored
    // value without another read.
    EXPECT_EQ(rec.FieldByName(QStringLiteral("KeyGroup"))->GetAsInteger(), expected) << "group " << group;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyGroup FROM pay WHERE keypay=") + N(key)), N(expected)) << "group " << group;
  }
}

// A payment stored inside a caller's transaction gets its group in that transaction too.
TEST_F(BilRecordsTest, PaymentGroupInACallersTransaction) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  // The query and the record below work on the same current database, so the save falls inside
  // this transaction.
  RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
  TPayRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("KeyGroup"))->SetAsInteger(0);
  ASSERT_TRUE(rec.Insert());
  const int key = rec.FieldByName(QStringLiteral("keypay"))->GetAsInteger();
  // Admin has a separate connection and sees no row yet, which shows that the save did not commit
  // the caller's transaction.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), QStringLiteral("0"));  // not committed yet
  RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyGroup FROM pay WHERE keypay=") + N(key)), N(key));
}

// Lines with key 1 belong to the first block and lines with key 2 to the second, so the keys that
// remain tell whose lines were removed.
TEST_F(BilRecordsTest, DeletingABlockTakesItsLinesAndEntriesButNotTheInvoice) {
  const int bill = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(bill);
  FillBlock(bill, b1, 1);
  FillBlock(bill, b2, 2);
  TBlcRec blc;
  // The record is read before it is deleted, so it holds the key of the block to remove.
  ASSERT_TRUE(blc.ReadByKey(Variant(b1)));
  ASSERT_TRUE(blc.Delete());
  EXPECT_EQ(Rows("listblc", "keyBlc"), N(b2));
  EXPECT_EQ(Rows("listnom", "keylsn"), QStringLiteral("2"));
  EXPECT_EQ(Rows("listfee", "keylsf"), QStringLiteral("2"));
  EXPECT_EQ(Rows("listtax", "keylst"), QStringLiteral("2"));
  EXPECT_EQ(Rows("bill", "keybill"), N(bill));
  // The invoice was entered twice, once per filled block, and both entries stay; of the rest,
  // those of the second block remain.
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,bill:%1,listblc:%2,listfee:2,listtax:2").arg(bill).arg(b2));
}

// A second invoice with the same kinds of rows stands by, to show that the delete reaches no
// further than its own invoice.
TEST_F(BilRecordsTest, DeletingAnInvoiceTakesEverythingInOneTransaction) {
  const int bill = NewBill(), other = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(other);
  FillBlock(bill, b1, 1);
  FillBlock(other, b2, 2);
  // Kept to compare the entries after the refused delete with the state before it.
  const QString before = Entries();

  // A failure in the last step leaves every entry and row in place.
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "RAISE EXCEPTION 'refused' USING ERRCODE = 'UA001'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE DELETE ON bill FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  TBilRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(bill)));
  // The trigger refuses the invoice row itself, so whatever the delete had already removed has to
  // be rolled back.
  EXPECT_THROW(rec.Delete(), EAmbError);
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON bill; DROP FUNCTION t_refuse();"));
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Rows("listnom", "keylsn"), QStringLiteral("1,2"));
  // The connection must be out of the failed transaction, not stuck in its error state, or the
  // next delete could not run.
  EXPECT_EQ(PQtransactionStatus(Db->Handle()), PQTRANS_IDLE);

  // The same record is used again without a new read, so a failed delete has to leave it usable.
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,listblc:%2,listfee:2,listtax:2").arg(other).arg(b2));
  EXPECT_EQ(Rows("bill", "keybill"), N(other));
  EXPECT_EQ(Rows("listblc", "keyBlc"), N(b2));
  // Three one-row answers joined together: the line with key 2 is left in each of the tables.
  EXPECT_EQ(Rows("listnom", "keylsn") + Rows("listfee", "keylsf") + Rows("listtax", "keylst"), QStringLiteral("222"));
}

// FillBlock gives the fee line and the tax line the same key, 1. Their entries are told apart by
// table name, so deleting one must not be confused with the other.
TEST_F(BilRecordsTest, FeeAndTaxLinesTakeTheirEntries) {
  const int bill = NewBill();
  const int blc = NewBlock(bill);
  FillBlock(bill, blc, 1);
  TLsfRec fee;
  ASSERT_TRUE(fee.ReadByKey(Variant(1)));
  ASSERT_TRUE(fee.Delete());
  TLstRec tax;
  ASSERT_TRUE(tax.ReadByKey(Variant(1)));
  ASSERT_TRUE(tax.Delete());
  EXPECT_EQ(Rows("listfee", "keylsf") + Rows("listtax", "keylst"), QString());
  // The entries of the block and of the invoice stay, since just lines were deleted.
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,listblc:%2").arg(bill).arg(blc));
}

// An allocation counts in two sums, SumPay of the payment and SumPay of the invoice, and both must
// follow each insert, change and delete.
TEST_F(BilRecordsTest, AllocationsKeepBothSums) {
  const int bill = NewBill(), bill2 = NewBill();
  const int pay = NewPay("100");
  const int lsp = Allocate(bill, pay, "40");
  const int lsp2 = Allocate(bill2, pay, "25.5");
  // The second allocation gets the next key, so none is skipped between two saves.
  EXPECT_EQ(lsp2, lsp + 1);
  // 40 + 25.5 from two invoices add up on the one payment, while each invoice has its own part.
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("65.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("40.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DatePay::date::text FROM listpay WHERE keylsp=") + N(lsp)), QStringLiteral("2024-03-15"));
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listpay', %1), ('listpay', %2)").arg(lsp).arg(lsp2));

  // A changed allocation moves the sums of the invoices it left and joined.
  TLspRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(lsp)));
  // Amount and invoice change in a single save. The payment goes to 35 + 25.5 = 60.50, the first
  // invoice falls back to 0, and the second takes both allocations, 60.50.
  rec.FieldByName(QStringLiteral("SumPay"))->SetAsString(QStringLiteral("35"));
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill2);
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("60.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("0.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill2), QStringLiteral("60.50"));
  // The record is saved again without being read anew. It has to leave the invoice of the last
  // save, not the one it was first read with.
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("35.00"));

  ASSERT_TRUE(rec.Delete());
  // The entry of the deleted allocation goes with it; the other allocation keeps its entry, its
  // row and its 25.50 on the payment.
  EXPECT_EQ(Entries(), QStringLiteral("listpay:") + N(lsp2));
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("25.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("0.00"));
  EXPECT_EQ(Rows("listpay", "keylsp"), N(lsp2));
}

// A line written with the recalculation works out the blocks it leaves and enters and the
// invoice from its blocks; a block whose sums are kept without lines keeps them.
TEST_F(BilRecordsTest, LineWriteRecalculatesItsBlocksAndTheInvoice) {
  const int bill = NewBill();
  // The second block gets no lines; its sums are written by hand below, and a recalculation of
  // another block has to leave them alone.
  const int a = NewBlock(bill), kept = NewBlock(bill);
  FillBlock(bill, a, 1);
  Admin->Exec(QStringLiteral("UPDATE listblc SET SumNom=50, SumBase=50, SumAll=50 WHERE keyBlc=") + N(kept));
  // Nomenclature sum and total, enough to tell whether a block was worked out again.
  const auto block = [&](int Blc) {
    return Scalar(QStringLiteral("SELECT SumNom::numeric(19,2)||'/'||SumAll::numeric(19,2) FROM listblc WHERE keyBlc=") + N(Blc));
  };
  const auto total = [&] { return Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)::text FROM bill WHERE keybill=") + N(bill)); };

  TLsnRec line;
  // The recalculation is a switch on the record and is set before the save that should use it.
  line.RecalcBillOnWrite = true;
  line.ClearValues();
  line.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
  line.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(a);
  line.FieldByName(QStringLiteral("SumAll"))->SetAsString(QStringLiteral("10"));
  ASSERT_TRUE(line.Insert());
  // Nomenclature is 100 + 10, and the total adds the fee 5 and the tax 18.90: 133.90. With the
  // untouched 50 of the other block the invoice comes to 183.90.
  EXPECT_EQ(block(a), QStringLiteral("110.00/133.90"));
  EXPECT_EQ(block(kept), QStringLiteral("50.00/50.00"));
  EXPECT_EQ(total(), QStringLiteral("183.90"));

  TLsnRec moved;
  moved.RecalcBillOnWrite = true;
  ASSERT_TRUE(moved.ReadByKey(Variant(line.FieldByName(QStringLiteral("keylsn"))->GetAsInteger())));
  // The line moves into the block whose sums were entered by hand. From then on that block is
  // worked out from its lines, so 10 replaces the 50, and the invoice is 123.90 + 10 = 133.90.
  moved.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(kept);
  ASSERT_TRUE(moved.Update());
  EXPECT_EQ(block(a), QStringLiteral("100.00/123.90"));
  EXPECT_EQ(block(kept), QStringLiteral("10.00/10.00"));
  EXPECT_EQ(total(), QStringLiteral("133.90"));

  ASSERT_TRUE(moved.Delete());
  // Emptied by this delete, the block goes to 0. It does not return to 50, because the sums
  // written by hand were already replaced when the line came in.
  EXPECT_EQ(block(kept), QStringLiteral("0.00/0.00"));
  EXPECT_EQ(total(), QStringLiteral("123.90"));
}

// A line moved to another invoice leaves the first one worked out without it; a line loaded
// without a read is deleted from the block it was loaded with, the invoice's other blocks kept.
TEST_F(BilRecordsTest, LineMovedToAnotherInvoiceOrDeletedAfterALoad) {
  // The first invoice has a block with lines and a block with sums alone; the second has one empty
  // block that will receive the line.
  const int first = NewBill(), second = NewBill();
  const int a = NewBlock(first), kept = NewBlock(first), b = NewBlock(second);
  FillBlock(first, a, 1);
  // Block a holds 140 + 5 + 18.90 = 163.90. The hand-written 50 is stored after the routine has
  // run, so that its result cannot overwrite them, and is then added to the invoice: 213.90.
  Admin->Exec(QStringLiteral("INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll) VALUES (2, %1, %2, 40);"
                             "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                             "SELECT Ambcalcbill(%1); UPDATE listblc SET SumNom=50, SumBase=50, SumAll=50 WHERE keyBlc=%3;"
                             "UPDATE bill SET SumPrc=SumPrc+50 WHERE keybill=%1")
                  .arg(first)
                  .arg(a)
                  .arg(kept));
  const auto total = [&](int Bill) { return Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)::text FROM bill WHERE keybill=") + N(Bill)); };
  const auto block = [&](int Blc) { return Scalar(QStringLiteral("SELECT SumAll::numeric(19,2)::text FROM listblc WHERE keyBlc=") + N(Blc)); };
  // Checks the starting state; if it is wrong, the differences below would mean nothing.
  ASSERT_EQ(total(first), QStringLiteral("213.90"));

  TLsnRec moved;
  moved.RecalcBillOnWrite = true;
  ASSERT_TRUE(moved.ReadByKey(Variant(2)));
  // Invoice and block change together, since the new block belongs to the other invoice.
  moved.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(second);
  moved.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(b);
  ASSERT_TRUE(moved.Update());
  // The first invoice loses 40: 123.90 from its block plus the 50 kept makes 173.90. The second
  // has just the moved line, 40.00.
  EXPECT_EQ(total(first), QStringLiteral("173.90"));
  EXPECT_EQ(block(a), QStringLiteral("123.90"));
  EXPECT_EQ(total(second), QStringLiteral("40.00"));

  // The list loads its rows from its data set, not by a read.
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT * FROM listnom WHERE keylsn=1")});
  RunQuery(&q, true);
  TLsnRec loaded;
  loaded.RecalcBillOnWrite = true;
  // The record is filled from the current row of the open query, with no ReadByKey.
  loaded.LoadFromDataSet(q);
  // Has to come between the load and the delete: it records the key the row was loaded with, as no
  // read has done so.
  loaded.SaveKeyValues();
  ASSERT_TRUE(loaded.Delete());
  // Without the nomenclature line the block is left with 5 + 18.90 = 23.90, and the invoice with
  // 23.90 + 50 = 73.90.
  EXPECT_EQ(block(a), QStringLiteral("23.90"));
  EXPECT_EQ(block(kept), QStringLiteral("50.00"));
  EXPECT_EQ(total(first), QStringLiteral("73.90"));
}

// Two payments pay one invoice, so deleting the first has to take its own allocation off the
// invoice and leave the other's.
TEST_F(BilRecordsTest, DeletingAPaymentTakesItsAllocationsAndEntries) {
  const int bill = NewBill();
  const int pay = NewPay("100"), pay2 = NewPay("50");
  const int lsp = Allocate(bill, pay, "30");
  const int lsp2 = Allocate(bill, pay2, "20");
  // The PayTax entry is stored under the key of the payment, not under a key of the tax row, so it
  // has to be removed by the payment's key.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listpay', %1), ('listpay', %2), ('pay', %3), ('PayTax', %3), ('pay', %4);"
                             "INSERT INTO PayTax (KeyPay, SumAll) VALUES (%3, 1)")
                  .arg(lsp)
                  .arg(lsp2)
                  .arg(pay)
                  .arg(pay2));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("50.00"));
  TPayRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(pay)));
  ASSERT_TRUE(rec.Delete());
  // Of the five entries, the two of the second payment and its allocation remain.
  EXPECT_EQ(Entries(), QStringLiteral("listpay:%1,pay:%2").arg(lsp2).arg(pay2));
  EXPECT_EQ(Rows("pay", "keypay"), N(pay2));
  EXPECT_EQ(Rows("PayTax", "KeyPay"), QString());
  // 30 + 20 falls to 20, the part paid by the payment that still exists.
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("20.00"));
}

// Deleting an invoice that was paid gives the payments their sums back.
TEST_F(BilRecordsTest, DeletingAPaidInvoiceReleasesThePayment) {
  // The opposite direction to deleting a payment: here the invoice goes and the payment stays.
  const int bill = NewBill();
  const int pay = NewPay("100");
  const int lsp = Allocate(bill, pay, "30");
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listpay', ") + N(lsp) + QLatin1Char(')'));
  TBilRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(bill)));
  ASSERT_TRUE(rec.Delete());
  // The payment itself remains, with its 30 free to be allocated again.
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("0.00"));
  EXPECT_EQ(Rows("listpay", "keylsp"), QString());
  EXPECT_EQ(Entries(), QString());
}

// Two workstations allocate 30.00 each of one payment of 100.00 to two invoices at once: the
// second waits for the first and both sums hold.
TEST_F(BilRecordsTest, ConcurrentAllocationsOfOnePayment) {
  // The invoices differ, so the payment is the row the two workstations compete for.
  const int bill1 = NewBill(), bill2 = NewBill();
  const int pay = NewPay("100");
  // The objects are kept to the end of the test, as the queries and records below find these
  // connections by name.
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"), QStringLiteral("amb_t_user1"));  // a plain user
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  // The open transaction holds the lock on the payment after A's save has returned; without it the
  // save would commit at once and B would have nothing to wait for.
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  Allocate(bill1, pay, "30", QStringLiteral("WsA"));

  // The server process of B is looked up before the thread starts, so the connection is not used
  // from two threads at the same time.
  const int pidB = PQbackendPID(b->Handle());
  std::thread second([&] {
    // Set inside the thread, since the value given in SetUp is not relied on here.
    RaiseRecordErrors = true;
    Allocate(bill2, pay, "30", QStringLiteral("WsB"));
  });
  // B waits on A's lock of the payment.
  EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
  // Releases the lock, so that B can go on from the sum A has committed.
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  // The sums may be read after B has finished, and the thread uses variables of this test by
  // reference.
  second.join();
  // 30 + 30. Had B worked from the sum it could see before A's commit, one allocation would be
  // lost and this would read 30.00.
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("60.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill1), QStringLiteral("30.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill2), QStringLiteral("30.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(DISTINCT keylsp) FROM listpay")), QStringLiteral("2"));
}

// Recalculates from stored lines and allocations, with the starting rows put in directly, so no
// earlier save has prepared the sums.
TEST_F(BilRecordsTest, CalcBillSumsTheLines) {
  const int bill = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(bill);
  FillBlock(bill, b1, 1);
  // The second block holds two nomenclature lines, 50 + 20.25 = 70.25, with 10 reversed on one of
  // them. SumPre and SumRec get values of their own to show that the recalculation leaves them as
  // they are.
  Admin->Exec(QStringLiteral("INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll, SumStr) VALUES (2, %1, %2, 50, 10), (3, %1, %2, 20.25, 0);"
                             "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                             "UPDATE bill SET SumPre=7, SumRec=8 WHERE keybill=%1")
                  .arg(bill)
                  .arg(b2));
  const int pay = NewPay("100");
  Allocate(bill, pay, "12.5");
  // Wipes the sum the allocation has just stored, so the 12.50 expected below must have been
  // worked out again from the allocations.
  Admin->Exec(QStringLiteral("UPDATE bill SET SumPay=0 WHERE keybill=") + N(bill));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RecalcBill(&q, bill);
  auto blockSums = [&](int Blc) {
    return Scalar(QStringLiteral("SELECT concat_ws('/', SumNom::numeric(19,2), SumFee::numeric(19,2), SumTax::numeric(19,2), SumStr::numeric(19,2), "
                                 "SumBase::numeric(19,2), SumAll::numeric(19,2)) FROM listblc WHERE keyBlc=") + N(Blc));
  };
  // The order is nomenclature, fees, taxes, reversed, base, total. The base is 100 + 5 = 105, and
  // the total adds the tax: 123.90.
  EXPECT_EQ(blockSums(b1), QStringLiteral("100.00/5.00/18.90/0.00/105.00/123.90"));
  EXPECT_EQ(blockSums(b2), QStringLiteral("70.25/0.00/0.00/10.00/70.25/70.25"));
  // The invoice takes the totals of its blocks, 123.90 + 70.25 = 194.15, and their reversed sums
  // and fees.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('/', SumPrc::numeric(19,2), SumStr::numeric(19,2), SumFee::numeric(19,2), SumPay::numeric(19,2), "
                                  "SumPre::numeric(19,2), SumRec::numeric(19,2)) FROM bill WHERE keybill=") + N(bill)),
            QStringLiteral("194.15/10.00/5.00/12.50/7.00/8.00"));
}

// Compares statement text and sends nothing to the server. Each call appends to the same list, so
// several routines can be collected and run together in that order.
TEST_F(BilRecordsTest, RoutineLines) {
  QStringList lines;
  AddDeleteBillSql(lines, 5);
  AddDelPaySql(lines, 6);
  // The amount is passed before the date here, but the SQL routine takes the date first. The date
  // is written month first, and the amount with a point and without trailing zeros.
  AddAddListPaySql(lines, 5, 6, Currency::Parse(QStringLiteral("30.5")), TDateTime::EncodeDate(2024, 12, 31));
  AddDelListPaySql(lines, 7);
  AddCalcBillSql(lines, 5);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("SELECT AmbDeleteBill(5);"), QStringLiteral("SELECT AmbDelPay(6);"),
                                QStringLiteral("SELECT Ambaddlistpay(5,6,'12/31/2024',30.5) AS keylsp;"),
                                QStringLiteral("SELECT AmbDelListPay(7);"), QStringLiteral("SELECT Ambcalcbill(5);")}));
}

// The test sets no change date, so the stamp has to come from the save. SetUp does not empty
// AmbBillFix, so the row is looked up by its own ID.
TEST_F(BilRecordsTest, CorrectionIsStamped) {
  TBilFixRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("SrcBill"))->SetAsInteger(1);
  ASSERT_TRUE(rec.Insert());
  const int id = rec.FieldByName(QStringLiteral("ID"))->GetAsInteger();
  // Cast to text, a boolean reads "true" in full.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (ChgDate IS NOT NULL)::text FROM AmbBillFix WHERE ID=") + N(id)), QStringLiteral("true"));
}

// Lines of two invoices are added at once, of every kind: a workstation whose line waits
// uncommitted holds no other workstation's line of another invoice, and each line has a key of
// its own, read back into its record.
TEST_F(BilRecordsTest, LinesOfTwoInvoicesAreAddedAtOnce) {
  const int first = NewBill(), second = NewBill();
  const int a = NewBlock(first), b = NewBlock(second);
  // The high keys 901 and 902 also move the sequences, so a line added later must get a key above
  // 902.
  FillBlock(first, a, 901);
  FillBlock(second, b, 902);
  auto wsA = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto wsB = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  TAmbQuery qa, qb;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  qb.SetDatabaseName(QStringLiteral("WsB"));
  // A wait for A's transaction fails the save rather than hanging the test.
  RunQueryLines(&qb, false, {QStringLiteral("SET lock_timeout = '3s'")});
  // The three kinds of lines share the base TBillLineRec, so one loop can cover them; Make builds
  // the record on the named connection.
  const struct {
    const char* Table;
    const char* Key;
    std::function<std::unique_ptr<TBillLineRec>(const QString&)> Make;
  } kinds[] = {{"listnom", "keylsn", [](const QString& Ws) { return std::make_unique<TLsnRec>(Ws); }},
               {"listfee", "keylsf", [](const QString& Ws) { return std::make_unique<TLsfRec>(Ws); }},
               {"listtax", "keylst", [](const QString& Ws) { return std::make_unique<TLstRec>(Ws); }}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Table);
    const QString key = QString::fromLatin1(kind.Key);
    // Saves a line of the current kind with recalculation on and returns the key the record read
    // back.
    const auto add = [&](const QString& Ws, int Bill, int Blc) {
      auto rec = kind.Make(Ws);
      rec->RecalcBillOnWrite = true;
      rec->ClearValues();
      rec->FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Bill);
      rec->FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(Blc);
      rec->FieldByName(QStringLiteral("SumAll"))->SetAsString(QStringLiteral("10"));
      EXPECT_TRUE(rec->Insert());
      return rec->FieldByName(key)->GetAsInteger();
    };
    // A stays in its transaction while B saves, so anything A locks beyond its own invoice would
    // hold B up.
    RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
    const int keyA = add(QStringLiteral("WsA"), first, a);
    // Stays 0 if the save throws, and the comparison with 902 then fails as well.
    int keyB = 0;
    // B saves on this same thread. A lock wait would run into the timeout and come out as an
    // exception, since RaiseRecordErrors is on.
    EXPECT_NO_THROW(keyB = add(QStringLiteral("WsB"), second, b));
    RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
    EXPECT_GT(keyA, 902);
    EXPECT_GT(keyB, 902);
    EXPECT_NE(keyA, keyB);
    // The keys read into the records must belong to lines of the right invoice. The first arg call
    // fills %1 and %2, and the next two fill %3 and %4.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(%1 || ':' || KeyBill, ' ' ORDER BY %1) FROM %2 WHERE %1 IN (%3, %4)")
                         .arg(key, QString::fromLatin1(kind.Table))
                         .arg(keyA)
                         .arg(keyB)),
              keyA < keyB ? N(keyA) + QLatin1Char(':') + N(first) + QLatin1Char(' ') + N(keyB) + QLatin1Char(':') + N(second)
                          : N(keyB) + QLatin1Char(':') + N(second) + QLatin1Char(' ') + N(keyA) + QLatin1Char(':') + N(first));
  }
}

// Two workstations write lines of one invoice at once, each through the line's own save, in
// transactions of their own: whichever saves second waits for the first one's commit and works
// the sums out from every line then committed. Afterwards each block holds what its lines give,
// a block without lines keeps what it held, and the invoice holds the sum of its blocks.
TEST_F(BilRecordsTest, ConcurrentLineWritesKeepTheSums) {
  // A save: a line of Kind ('n' nomenclature, 'f' fee, 't' tax) written into block Blc (an index
  // into the invoice's blocks) with Sum, or, where Sum is null, the line of that kind with key
  // Key deleted.
  struct Save {
    char Kind;
    int Blc;
    const char* Sum;
    // Read for deletes alone; inserts carry 0 and get their key from the database.
    int Key;
  };
  // A's saves run first, B's start after them and wait, and ALater follows while B is waiting.
  struct Case {
    const char* Name;
    bool BInTransaction;  // else each of B's saves commits at once
    std::vector<Save> A, ALater, B;  // ALater: A's saves made while B waits
  };
  // The starting lines have key 901 in block 0 and 902 in block 1. The second case has the
  // workstations write the two blocks in opposite order, which could deadlock if the blocks were
  // locked without the invoice first. In the third, B commits after each save.
  const std::vector<Case> cases = {
      {"both in transactions, one block",
       true,
       {{'n', 0, "10", 0}},
       {{'n', 0, "1.25", 0}, {'n', 0, nullptr, 901}},
       {{'n', 0, "20", 0}, {'f', 0, nullptr, 901}, {'t', 0, "3.10", 0}}},
      {"both in transactions, crossing blocks",
       true,
       {{'n', 0, "10", 0}, {'t', 1, nullptr, 902}},
       {{'f', 1, "2", 0}, {'n', 1, nullptr, 902}},
       {{'n', 1, "7.50", 0}, {'n', 0, nullptr, 901}, {'f', 0, "4", 0}}},
      {"B's saves commit one by one",
       false,
       {{'t', 0, "1", 0}},
       {{'n', 1, "30", 0}, {'f', 0, nullptr, 901}},
       {{'n', 0, "5", 0}, {'n', 1, nullptr, 902}, {'t', 1, "0.40", 0}}},
  };
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Emptied for each case, so keys 901 and 902 can be used again and the line count starts from
    // the same six.
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listfee, listtax, BUHPROV;"));
    const int bill = NewBill();
    const int blocks[] = {NewBlock(bill), NewBlock(bill)};
    // A third block that gets no lines and whose sums are set by hand.
    const int kept = NewBlock(bill);
    FillBlock(bill, blocks[0], 901);
    FillBlock(bill, blocks[1], 902);
    // The routine runs first, so the sums written for the kept block are not replaced by its
    // result; the invoice is then raised by the same 50 and 2 to agree with its blocks.
    Admin->Exec(QStringLiteral("SELECT Ambcalcbill(%1); UPDATE listblc SET SumNom=50, SumBase=50, SumAll=50, SumStr=2 WHERE keyBlc=%2;"
                               "UPDATE bill SET SumPrc=SumPrc+50, SumStr=SumStr+2 WHERE keybill=%1")
                    .arg(bill)
                    .arg(kept));

    const auto text = [&](const QString& Sql) { return Scalar(Sql).toStdString(); };
    // Performs one save and tells whether it succeeded. It is called from both threads, with
    // separate connections and a new record each time.
    const auto run = [&](const QString& Ws, const Save& S) {
      std::unique_ptr<TBillLineRec> rec;
      if (S.Kind == 'n') rec = std::make_unique<TLsnRec>(Ws);
      else if (S.Kind == 'f') rec = std::make_unique<TLsfRec>(Ws);
      else rec = std::make_unique<TLstRec>(Ws);
      rec->RecalcBillOnWrite = true;
      // A null Sum means delete. The line is read first, and a failed read skips the delete and
      // gives false.
      if (!S.Sum) return rec->ReadByKey(Variant(S.Key)) && rec->Delete();
      rec->ClearValues();
      rec->FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
      rec->FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(blocks[S.Blc]);
      rec->FieldByName(QStringLiteral("SumAll"))->SetAsString(QString::fromLatin1(S.Sum));
      // Each inserted line also carries 0.5 reversed, so that column of the blocks and of the
      // invoice has to be kept up too.
      rec->FieldByName(QStringLiteral("SumStr"))->SetAsString(QStringLiteral("0.5"));
      return rec->Insert();
    };
    TAmbQuery qa, qb;
    qa.SetDatabaseName(QStringLiteral("WsA"));
    qb.SetDatabaseName(QStringLiteral("WsB"));
    RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
    // A's first saves take the lock on the invoice and keep it, as the transaction stays open.
    for (const Save& s : c.A) EXPECT_TRUE(run(QStringLiteral("WsA"), s));

    const int pidB = PQbackendPID(b->Handle());
    // Atomic because the second thread counts in it while this thread exists alongside.
    std::atomic<int> bDone{0};
    std::thread second([&] {
      RaiseRecordErrors = true;
      // An exception leaving a thread would end the whole program. It is caught here, and the
      // saves that did not happen show as a low bDone.
      try {
        if (c.BInTransaction) RunQueryLines(&qb, false, {QStringLiteral("BEGIN")});
        for (const Save& s : c.B)
          if (run(QStringLiteral("WsB"), s)) ++bDone;
        if (c.BInTransaction) RunQueryLines(&qb, false, {QStringLiteral("COMMIT")});
      } catch (const std::exception&) {
      }
    });
    // B's first save waits on A's lock of the invoice; A saves more and commits meanwhile.
    EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
    // Done while B is confirmed to be waiting, so B's view of the lines is already out of date
    // when it gets the lock.
    for (const Save& s : c.ALater) EXPECT_TRUE(run(QStringLiteral("WsA"), s));
    RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
    // After this both connections are out of their transactions, and the committed result can be
    // read.
    second.join();
    EXPECT_EQ(bDone.load(), int(c.B.size()));

    // Per block: nomenclature/fees/taxes/reversed/base/total.
    const QString fmt = QStringLiteral("concat_ws('/', (%1)::numeric(19,2), (%2)::numeric(19,2), (%3)::numeric(19,2), (%4)::numeric(19,2), "
                                       "(%1 + %2)::numeric(19,2), (%1 + %2 + %3)::numeric(19,2))");
    // Works the expected sums out from the lines. Each kind is summed in its own subquery, because
    // joining the three tables directly would repeat lines and inflate the sums. The last %1 is
    // the kept block, filled in at the comparison.
    const QString fromLines =
        QStringLiteral("SELECT string_agg(k.keyBlc || ':' || ") +
        fmt.arg(QStringLiteral("n.s"), QStringLiteral("f.s"), QStringLiteral("t.s"), QStringLiteral("n.r + f.r + t.r")) +
        QStringLiteral(
            ", ' ' ORDER BY k.keyBlc) FROM listblc k "
            "CROSS JOIN LATERAL (SELECT COALESCE(SUM(SumAll), 0) s, COALESCE(SUM(SumStr), 0) r FROM listnom WHERE keyBlc = k.keyBlc) n "
            "CROSS JOIN LATERAL (SELECT COALESCE(SUM(sumall), 0) s, COALESCE(SUM(sumstr), 0) r FROM listfee WHERE keyblc = k.keyBlc) f "
            "CROSS JOIN LATERAL (SELECT COALESCE(SUM(sumall), 0) s, COALESCE(SUM(sumstr), 0) r FROM listtax WHERE keyblc = k.keyBlc) t "
            "WHERE k.keyBlc <> %1");
    // The same layout taken from the stored columns, so the two texts can be compared as they are.
    const QString stored = QStringLiteral("SELECT string_agg(keyBlc || ':' || ") +
                           fmt.arg(QStringLiteral("SumNom"), QStringLiteral("SumFee"), QStringLiteral("SumTax"), QStringLiteral("SumStr")) +
                           QStringLiteral(", ' ' ORDER BY keyBlc) FROM listblc WHERE keyBlc <> %1");
    // In the first case block 0 should hold 31.25 nomenclature (100 + 10 + 1.25 - 100 + 20), no
    // fee (5 - 5) and 22.00 tax (18.90 + 3.10), a total of 53.25, with 4 × 0.5 = 2.00 reversed.
    EXPECT_EQ(text(stored.arg(kept)), text(fromLines.arg(kept)));
    // No save touches the kept block, so the recalculations around it must leave its sums as they
    // were written.
    EXPECT_EQ(text(QStringLiteral("SELECT concat_ws('/', SumNom::numeric(19,2), SumStr::numeric(19,2), SumAll::numeric(19,2)) FROM listblc WHERE keyBlc=") +
                   N(kept)),
              "50.00/2.00/50.00");
    // The invoice is compared with the blocks, not with the lines, since the kept block counts in
    // it without having any. In the first case that is 53.25 + 123.90 + 50 = 227.15.
    EXPECT_EQ(text(QStringLiteral("SELECT concat_ws('/', SumPrc::numeric(19,2), SumStr::numeric(19,2), SumFee::numeric(19,2)) FROM bill WHERE keybill=") +
                   N(bill)),
              text(QStringLiteral("SELECT concat_ws('/', SUM(SumAll)::numeric(19,2), SUM(SumStr)::numeric(19,2), SUM(SumFee)::numeric(19,2)) "
                                  "FROM listblc WHERE KeyBill=") +
                   N(bill)));
    // Every save of both landed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM listnom) + (SELECT count(*) FROM listfee) + (SELECT count(*) FROM listtax)")),
              N(6 + [&] {
                // Starts from the six lines of the two filled blocks; an insert adds one and a
                // delete takes one away. The first case has four inserts and two deletes, which
                // makes 8.
                int n = 0;
                for (const auto* list : {&c.A, &c.ALater, &c.B})
                  for (const Save& s : *list) n += s.Sum ? 1 : -1;
                return n;
              }()));
  }
}

}  // namespace
