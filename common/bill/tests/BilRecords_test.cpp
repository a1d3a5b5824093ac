// Invoice and payment records and the database's invoice routines on the real test cluster.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }

class BilRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listfee, listtax, pay, PayTax, listpay, BUHPROV;"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  int NewBill() { return Scalar(QStringLiteral("INSERT INTO bill (SumPay) VALUES (0) RETURNING keybill")).toInt(); }
  int NewPay(const char* Sum) {
    return Scalar(QStringLiteral("INSERT INTO pay (SumPrc, SumPay) VALUES (") + QString::fromLatin1(Sum) + QStringLiteral(", 0) RETURNING keypay")).toInt();
  }
  int NewBlock(int Bill) { return Scalar(QStringLiteral("INSERT INTO listblc (KeyBill) VALUES (") + N(Bill) + QStringLiteral(") RETURNING keyBlc")).toInt(); }
  // One line of each kind in the block, keys from Key on; each line, the block and the
  // invoice get an entry.
  void FillBlock(int Bill, int Blc, int Key) {
    Admin->Exec(QStringLiteral("INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll) VALUES (%1, %2, %3, 100);"
                               "INSERT INTO listfee (keylsf, keybill, keyblc, sumall) VALUES (%1, %2, %3, 5);"
                               "INSERT INTO listtax (keylst, keybill, keyblc, sumall) VALUES (%1, %2, %3, 18.90);"
                               "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listfee', %1), ('listtax', %1), ('listblc', %3), ('bill', %2);")
                    .arg(Key)
                    .arg(Bill)
                    .arg(Blc));
  }
  QString Entries() {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(Table_Id || ':' || Doc_Id, ',' ORDER BY Table_Id, Doc_Id), '') FROM BUHPROV"));
  }
  QString Rows(const char* Table, const char* Key) {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(%2::text, ',' ORDER BY %2), '') FROM %1").arg(QString::fromLatin1(Table), QString::fromLatin1(Key)));
  }
  QString Sums(const char* Table, const char* Key, int Id) {
    return Scalar(QStringLiteral("SELECT SumPay::numeric(19,2)::text FROM %1 WHERE %2=%3").arg(QString::fromLatin1(Table), QString::fromLatin1(Key), N(Id)));
  }
  int Allocate(int Bill, int Pay, const char* Sum, const QString& Database = QString()) {
    TLspRec lsp(Database);
    lsp.ClearValues();
    lsp.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Bill);
    lsp.FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(Pay);
    lsp.FieldByName(QStringLiteral("SumPay"))->SetAsString(QString::fromLatin1(Sum));
    lsp.FieldByName(QStringLiteral("DatePay"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
    EXPECT_TRUE(lsp.Insert());
    return lsp.FieldByName(QStringLiteral("keylsp"))->GetAsInteger();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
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
  const Case cases[] = {
      {"no recipient, no consignee", 0, 0, 0, 0, "1/10/2/20"},
      {"recipient with kind and code 0", 3, 0, 0, 0, "1/10/2/20"},
      {"recipient with code and kind 0", 0, 5, 0, 0, "1/10/2/20"},
      {"both given", 3, 30, 3, 40, "3/30/3/40"},
  };
  for (const Case& c : cases) {
    TBilRec rec;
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
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SprRec || '/' || CodeRec || '/' || SprDst || '/' || CodeDst FROM bill WHERE keybill=") + N(key)),
              QString::fromLatin1(c.Stored))
        << c.Name;
  }
}

TEST_F(BilRecordsTest, PaymentWithoutGroupIsItsOwnGroup) {
  for (const int group : {0, 77}) {
    TPayRec rec;
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("KeyGroup"))->SetAsInteger(group);
    rec.FieldByName(QStringLiteral("SumPrc"))->SetAsString(QStringLiteral("10"));
    ASSERT_TRUE(rec.Insert());
    const int key = rec.FieldByName(QStringLiteral("keypay"))->GetAsInteger();
    const int expected = group == 0 ? key : group;
    EXPECT_EQ(rec.FieldByName(QStringLiteral("KeyGroup"))->GetAsInteger(), expected) << "group " << group;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyGroup FROM pay WHERE keypay=") + N(key)), N(expected)) << "group " << group;
  }
}

// A payment stored inside a caller's transaction gets its group in that transaction too.
TEST_F(BilRecordsTest, PaymentGroupInACallersTransaction) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
  TPayRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("KeyGroup"))->SetAsInteger(0);
  ASSERT_TRUE(rec.Insert());
  const int key = rec.FieldByName(QStringLiteral("keypay"))->GetAsInteger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), QStringLiteral("0"));  // not committed yet
  RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyGroup FROM pay WHERE keypay=") + N(key)), N(key));
}

TEST_F(BilRecordsTest, DeletingABlockTakesItsLinesAndEntriesButNotTheInvoice) {
  const int bill = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(bill);
  FillBlock(bill, b1, 1);
  FillBlock(bill, b2, 2);
  TBlcRec blc;
  ASSERT_TRUE(blc.ReadByKey(Variant(b1)));
  ASSERT_TRUE(blc.Delete());
  EXPECT_EQ(Rows("listblc", "keyBlc"), N(b2));
  EXPECT_EQ(Rows("listnom", "keylsn"), QStringLiteral("2"));
  EXPECT_EQ(Rows("listfee", "keylsf"), QStringLiteral("2"));
  EXPECT_EQ(Rows("listtax", "keylst"), QStringLiteral("2"));
  EXPECT_EQ(Rows("bill", "keybill"), N(bill));
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,bill:%1,listblc:%2,listfee:2,listtax:2").arg(bill).arg(b2));
}

TEST_F(BilRecordsTest, DeletingAnInvoiceTakesEverythingInOneTransaction) {
  const int bill = NewBill(), other = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(other);
  FillBlock(bill, b1, 1);
  FillBlock(other, b2, 2);
  const QString before = Entries();

  // A failure in the last step leaves every entry and row in place.
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "RAISE EXCEPTION 'refused' USING ERRCODE = 'UA001'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE DELETE ON bill FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  TBilRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(bill)));
  EXPECT_THROW(rec.Delete(), EAmbError);
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON bill; DROP FUNCTION t_refuse();"));
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Rows("listnom", "keylsn"), QStringLiteral("1,2"));
  EXPECT_EQ(PQtransactionStatus(Db->Handle()), PQTRANS_IDLE);

  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,listblc:%2,listfee:2,listtax:2").arg(other).arg(b2));
  EXPECT_EQ(Rows("bill", "keybill"), N(other));
  EXPECT_EQ(Rows("listblc", "keyBlc"), N(b2));
  EXPECT_EQ(Rows("listnom", "keylsn") + Rows("listfee", "keylsf") + Rows("listtax", "keylst"), QStringLiteral("222"));
}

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
  EXPECT_EQ(Entries(), QStringLiteral("bill:%1,listblc:%2").arg(bill).arg(blc));
}

TEST_F(BilRecordsTest, AllocationsKeepBothSums) {
  const int bill = NewBill(), bill2 = NewBill();
  const int pay = NewPay("100");
  const int lsp = Allocate(bill, pay, "40");
  const int lsp2 = Allocate(bill2, pay, "25.5");
  EXPECT_EQ(lsp2, lsp + 1);
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("65.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("40.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DatePay::date::text FROM listpay WHERE keylsp=") + N(lsp)), QStringLiteral("2024-03-15"));
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listpay', %1), ('listpay', %2)").arg(lsp).arg(lsp2));

  // A changed allocation moves the sums of the invoices it left and joined.
  TLspRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(lsp)));
  rec.FieldByName(QStringLiteral("SumPay"))->SetAsString(QStringLiteral("35"));
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill2);
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("60.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("0.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill2), QStringLiteral("60.50"));
  rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("35.00"));

  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Entries(), QStringLiteral("listpay:") + N(lsp2));
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("25.50"));
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("0.00"));
  EXPECT_EQ(Rows("listpay", "keylsp"), N(lsp2));
}

// A line written with the recalculation works out the blocks it leaves and enters and the
// invoice from its blocks; a block whose sums are kept without lines keeps them.
TEST_F(BilRecordsTest, LineWriteRecalculatesItsBlocksAndTheInvoice) {
  const int bill = NewBill();
  const int a = NewBlock(bill), kept = NewBlock(bill);
  FillBlock(bill, a, 1);
  Admin->Exec(QStringLiteral("UPDATE listblc SET SumNom=50, SumBase=50, SumAll=50 WHERE keyBlc=") + N(kept));
  const auto block = [&](int Blc) {
    return Scalar(QStringLiteral("SELECT SumNom::numeric(19,2)||'/'||SumAll::numeric(19,2) FROM listblc WHERE keyBlc=") + N(Blc));
  };
  const auto total = [&] { return Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)::text FROM bill WHERE keybill=") + N(bill)); };

  TLsnRec line;
  line.RecalcBillOnWrite = true;
  line.ClearValues();
  line.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
  line.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(a);
  line.FieldByName(QStringLiteral("SumAll"))->SetAsString(QStringLiteral("10"));
  ASSERT_TRUE(line.Insert());
  EXPECT_EQ(block(a), QStringLiteral("110.00/133.90"));
  EXPECT_EQ(block(kept), QStringLiteral("50.00/50.00"));
  EXPECT_EQ(total(), QStringLiteral("183.90"));

  TLsnRec moved;
  moved.RecalcBillOnWrite = true;
  ASSERT_TRUE(moved.ReadByKey(Variant(line.FieldByName(QStringLiteral("keylsn"))->GetAsInteger())));
  moved.FieldByName(QStringLiteral("keyBlc"))->SetAsInteger(kept);
  ASSERT_TRUE(moved.Update());
  EXPECT_EQ(block(a), QStringLiteral("100.00/123.90"));
  EXPECT_EQ(block(kept), QStringLiteral("10.00/10.00"));
  EXPECT_EQ(total(), QStringLiteral("133.90"));

  ASSERT_TRUE(moved.Delete());
  EXPECT_EQ(block(kept), QStringLiteral("0.00/0.00"));
  EXPECT_EQ(total(), QStringLiteral("123.90"));
}

TEST_F(BilRecordsTest, DeletingAPaymentTakesItsAllocationsAndEntries) {
  const int bill = NewBill();
  const int pay = NewPay("100"), pay2 = NewPay("50");
  const int lsp = Allocate(bill, pay, "30");
  const int lsp2 = Allocate(bill, pay2, "20");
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
  EXPECT_EQ(Entries(), QStringLiteral("listpay:%1,pay:%2").arg(lsp2).arg(pay2));
  EXPECT_EQ(Rows("pay", "keypay"), N(pay2));
  EXPECT_EQ(Rows("PayTax", "KeyPay"), QString());
  EXPECT_EQ(Sums("bill", "keybill", bill), QStringLiteral("20.00"));
}

// Deleting an invoice that was paid gives the payments their sums back.
TEST_F(BilRecordsTest, DeletingAPaidInvoiceReleasesThePayment) {
  const int bill = NewBill();
  const int pay = NewPay("100");
  const int lsp = Allocate(bill, pay, "30");
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listpay', ") + N(lsp) + QLatin1Char(')'));
  TBilRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(bill)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("0.00"));
  EXPECT_EQ(Rows("listpay", "keylsp"), QString());
  EXPECT_EQ(Entries(), QString());
}

// Two workstations allocate 30.00 each of one payment of 100.00 to two invoices at once: the
// second waits for the first and both sums hold.
TEST_F(BilRecordsTest, ConcurrentAllocationsOfOnePayment) {
  const int bill1 = NewBill(), bill2 = NewBill();
  const int pay = NewPay("100");
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"), QStringLiteral("amb_t_user1"));  // a plain user
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  Allocate(bill1, pay, "30", QStringLiteral("WsA"));

  const int pidB = PQbackendPID(b->Handle());
  std::thread second([&] {
    RaiseRecordErrors = true;
    Allocate(bill2, pay, "30", QStringLiteral("WsB"));
  });
  // B waits on A's lock of the payment.
  QElapsedTimer t;
  t.start();
  QString wait;
  while (t.elapsed() < 10000) {
    wait = Scalar(QStringLiteral("SELECT COALESCE(wait_event_type, '') FROM pg_stat_activity WHERE pid=") + N(pidB));
    if (wait == QLatin1String("Lock")) break;
    QThread::msleep(20);
  }
  EXPECT_EQ(wait, QStringLiteral("Lock"));
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  second.join();
  EXPECT_EQ(Sums("pay", "keypay", pay), QStringLiteral("60.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill1), QStringLiteral("30.00"));
  EXPECT_EQ(Sums("bill", "keybill", bill2), QStringLiteral("30.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(DISTINCT keylsp) FROM listpay")), QStringLiteral("2"));
}

TEST_F(BilRecordsTest, CalcBillSumsTheLines) {
  const int bill = NewBill();
  const int b1 = NewBlock(bill), b2 = NewBlock(bill);
  FillBlock(bill, b1, 1);
  Admin->Exec(QStringLiteral("INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll, SumStr) VALUES (2, %1, %2, 50, 10), (3, %1, %2, 20.25, 0);"
                             "UPDATE bill SET SumPre=7, SumRec=8 WHERE keybill=%1")
                  .arg(bill)
                  .arg(b2));
  const int pay = NewPay("100");
  Allocate(bill, pay, "12.5");
  Admin->Exec(QStringLiteral("UPDATE bill SET SumPay=0 WHERE keybill=") + N(bill));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RecalcBill(&q, bill);
  auto blockSums = [&](int Blc) {
    return Scalar(QStringLiteral("SELECT concat_ws('/', SumNom::numeric(19,2), SumFee::numeric(19,2), SumTax::numeric(19,2), SumStr::numeric(19,2), "
                                 "SumBase::numeric(19,2), SumAll::numeric(19,2)) FROM listblc WHERE keyBlc=") + N(Blc));
  };
  EXPECT_EQ(blockSums(b1), QStringLiteral("100.00/5.00/18.90/0.00/105.00/123.90"));
  EXPECT_EQ(blockSums(b2), QStringLiteral("70.25/0.00/0.00/10.00/70.25/70.25"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('/', SumPrc::numeric(19,2), SumStr::numeric(19,2), SumFee::numeric(19,2), SumPay::numeric(19,2), "
                                  "SumPre::numeric(19,2), SumRec::numeric(19,2)) FROM bill WHERE keybill=") + N(bill)),
            QStringLiteral("194.15/10.00/5.00/12.50/7.00/8.00"));
}

TEST_F(BilRecordsTest, RoutineLines) {
  QStringList lines;
  AddDeleteBillSql(lines, 5);
  AddDelPaySql(lines, 6);
  AddAddListPaySql(lines, 5, 6, Currency::Parse(QStringLiteral("30.5")), TDateTime::EncodeDate(2024, 12, 31));
  AddDelListPaySql(lines, 7);
  AddCalcBillSql(lines, 5);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("SELECT AmbDeleteBill(5);"), QStringLiteral("SELECT AmbDelPay(6);"),
                                QStringLiteral("SELECT Ambaddlistpay(5,6,'12/31/2024',30.5) AS keylsp;"),
                                QStringLiteral("SELECT AmbDelListPay(7);"), QStringLiteral("SELECT Ambcalcbill(5);")}));
}

TEST_F(BilRecordsTest, CorrectionIsStamped) {
  TBilFixRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("SrcBill"))->SetAsInteger(1);
  ASSERT_TRUE(rec.Insert());
  const int id = rec.FieldByName(QStringLiteral("ID"))->GetAsInteger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (ChgDate IS NOT NULL)::text FROM AmbBillFix WHERE ID=") + N(id)), QStringLiteral("true"));
}

}  // namespace
