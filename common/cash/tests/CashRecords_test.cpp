// Cash orders, advance documents and cards on the real test cluster: store, reload, compare.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "KasNumbering.h"
#include "KasRecords.h"
#include "PgConnection.h"
#include "RspRecords.h"
#include "TestDatabase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

// GoogleTest finds this by argument-dependent lookup in the namespace of QString, the global one,
// so it stands outside the unnamed namespace. Failed comparisons then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }

class CashRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Admin is a connection of its own, apart from the one the records use. It prepares rows
    // behind the records' backs and sees just what they have committed.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Cleaning at the start makes a test independent of what an earlier run left behind, including
    // a trigger from a run that broke off before TearDown.
    Admin->Exec(QStringLiteral("TRUNCATE KASSORDER, RSPDOC, RSPCARD, TblToTbl, BUHPROV, pay, listpay, PayTax;"
                               "DROP TRIGGER IF EXISTS kassorder_fail ON KASSORDER;"));
    Db = amb::test::OpenCurrentOnTest();
    // The delete tests expect an exception from a failing record, so errors must be raised and not
    // just reported by a false result.
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS kassorder_fail ON KASSORDER;"));
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // A new receipt order of 1 500.00 to accountable person 77.
  int NewOrder(TKasOrdRec& Rec, int FlgAcc = 1) {
    // Tests set SrcTbl and SrcId before they call this; those members have to survive ClearValues,
    // or the insert would make no link.
    Rec.ClearValues();
    Rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
    Rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(12);
    Rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 5));
    Rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("1500"));
    Rec.FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(FlgAcc);
    Rec.FieldByName(QStringLiteral("CodeKor"))->SetAsInteger(77);
    Rec.FieldByName(QStringLiteral("SprKor"))->SetAsInteger(3);
    Rec.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(4);
    Rec.FieldByName(QStringLiteral("Osnov"))->SetAsString(QStringLiteral("Возврат аванса"));
    Rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    Rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(5);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // int does not allow.
    EXPECT_TRUE(Rec.Insert());
    return Rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  }
  // The advance documents of the order: "dir/sum/emp/num/comm" per row.
  QString AdvanceDocs(int Code) {
    // No document gives an empty string, and two would be joined by a semicolon, so one comparison
    // checks the number of documents as well as their values. The cast fixes two decimals: 1500
    // reads as 1500.00.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(FlgDir || '/' || SumDoc::numeric(19,2) || '/' || CodeEmp || '/' || NumDoc || '/' || Comm"
                                 " || '/' || BudCode || '/' || Reg, ';'), '') FROM RSPDOC WHERE Table_Id='korder' AND CodeDoc=") +
                  N(Code));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

// The advance document follows the order only when a save asks for it, and goes with FlgAcc 0.
TEST_F(CashRecordsTest, AdvanceDocumentFollowsTheOrder) {
  TKasOrdRec rec;
  const int code = NewOrder(rec);
  ASSERT_GT(code, 0);
  EXPECT_EQ(AdvanceDocs(code), QString()) << "an insert makes no advance document";

  // The request holds for one save: Update clears the flag, so the steps below set it again
  // whenever the document should follow.
  rec.SyncAdvanceDoc = true;
  ASSERT_TRUE(rec.Update());
  EXPECT_FALSE(rec.SyncAdvanceDoc);
  // The direction is turned round: order FlgDir 0 gives document FlgDir 1, and further down order
  // FlgDir 1 gives document FlgDir 0.
  EXPECT_EQ(AdvanceDocs(code), QStringLiteral("1/1500.00/77/12/Возврат аванса/2/5")) << "a receipt order is a return";

  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("1750.5"));
  rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(13);
  rec.SyncAdvanceDoc = true;
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(AdvanceDocs(code), QStringLiteral("1/1750.50/77/13/Возврат аванса/2/5")) << "one document with the new values";

  // The order now holds 10 while its document still shows 1750.50; the next save with the flag set
  // brings the 10.00 over.
  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("10"));
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(AdvanceDocs(code), QStringLiteral("1/1750.50/77/13/Возврат аванса/2/5")) << "an update without sync leaves it";

  rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
  rec.SyncAdvanceDoc = true;
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(AdvanceDocs(code), QStringLiteral("0/10.00/77/13/Возврат аванса/2/5")) << "an expense order issues money";

  rec.FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(0);
  rec.SyncAdvanceDoc = true;
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(AdvanceDocs(code), QString()) << "FlgAcc 0 removes it";

  // Reloaded in a fresh record, the order holds what was written.
  TKasOrdRec fresh;
  ASSERT_TRUE(fresh.ReadByKey(Variant(code)));
  EXPECT_EQ(fresh.FieldByName(QStringLiteral("SumDoc"))->GetAsString(), rec.FieldByName(QStringLiteral("SumDoc"))->GetAsString());
  EXPECT_EQ(fresh.FieldByName(QStringLiteral("Shuser"))->GetAsString(), Db->LoginName());
}

// Two writers of one order's advance document at once still leave one document.
TEST_F(CashRecordsTest, LinkedDocumentIsUniquePerSource) {
  // A second connection under its own database name, because two transactions have to be open at
  // the same time.
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"));
  TAmbQuery qa, qb;
  qa.SetDatabaseName(CurrentDatabaseName());
  qb.SetDatabaseName(QStringLiteral("WsB"));
  auto upsert = [](TAmbQuery& Q, const char* Sum) {
    TLinkedRspDoc doc;
    doc.SumDoc = Currency::Parse(QString::fromLatin1(Sum));
    // Mixed case on purpose: the stored kind is expected as korder, so the upsert has to lower it.
    doc.SourceTable = QStringLiteral("KOrder");
    doc.SourceKey = 41;
    doc.CodeEmp = 7;
    QStringList sql;
    UpsertLinkedRspDoc(sql, doc, QStringLiteral("01"), QStringLiteral("u"));
    RunQueryLines(&Q, false, sql);
  };
  // The first writer's transaction stays open after its upsert, so the second writer meets a row
  // that is not committed yet and has to wait.
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  upsert(qa, "100");
  // Taken before the thread starts, since from then on the thread works with this connection.
  const int pidB = PQbackendPID(b->Handle());
  std::thread second([&] {
    RaiseRecordErrors = true;
    upsert(qb, "200");
  });
  QElapsedTimer t;
  t.start();
  // Waits up to ten seconds until the server reports the second connection as blocked on a lock.
  // Committing earlier could let the first writer finish before the second had begun, and the two
  // would not meet at all.
  while (t.elapsed() < 10000 && Scalar(QStringLiteral("SELECT COALESCE(wait_event_type,'') FROM pg_stat_activity WHERE pid=") + N(pidB)) !=
                                    QLatin1String("Lock"))
    QThread::msleep(20);
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  // The commit releases the second writer, and the join makes sure it is done before the table is
  // read. It finishes last, so the one row left holds 200.00 and not 100.00.
  second.join();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id || ':' || SumDoc::numeric(19,2), ';') FROM RSPDOC WHERE CodeDoc=41")),
            QStringLiteral("korder:200.00"));
}

// A new order is linked to its source document only when it has one, with the order.
TEST_F(CashRecordsTest, SourceLinkOfANewOrder) {
  struct Case {
    const char* Name;
    int SrcId;
    const char* Links;  // Arm/SrcTbl/SrcId/SrcHTbl/SrcHId/DstTbl
  };
  // The first case sets the table names and SrcHId too, so the zero SrcId alone decides that no
  // link is made. In the second, Bill and Contract come out in lower case, and the leading slash
  // follows an empty Arm.
  const Case cases[] = {
      {"no source", 0, ""},
      {"a source", 31, "/bill/31/contract/9/кассовый ордер"},
  };
  for (const Case& c : cases) {
    TKasOrdRec rec;
    rec.SrcTbl = QStringLiteral("Bill");
    rec.SrcId = c.SrcId;
    rec.SrcHTbl = QStringLiteral("Contract");
    rec.SrcHId = 9;
    const int code = NewOrder(rec, 0);
    // Filtering by the new order's key keeps the cases apart, as the table is not emptied between
    // them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(COALESCE(Arm,'') || '/' || SrcTbl || '/' || SrcId || '/' || SrcHTbl || '/' ||"
                                    " SrcHId || '/' || DstTbl, ';'), '') FROM TblToTbl WHERE DstId=") +
                     N(code)),
              QString::fromUtf8(c.Links))
        << c.Name;
  }
}

// A save that changes nothing keeps the last author; a change stamps the writer.
TEST_F(CashRecordsTest, UnchangedSaveKeepsTheAuthor) {
  TKasOrdRec rec;
  const int code = NewOrder(rec);
  // The author is changed directly in the table and the record is read again, so the record starts
  // from the stored row. Without another author there, a wrongly stamped save would look the same
  // as a correct one.
  Admin->Exec(QStringLiteral("UPDATE KASSORDER SET Shuser='other' WHERE code=") + N(code));
  ASSERT_TRUE(rec.ReadByKey(Variant(code)));
  // A save with nothing to change still has to report success.
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM KASSORDER WHERE code=") + N(code)), QStringLiteral("other"));
  rec.FieldByName(QStringLiteral("KorrRep"))->SetAsString(QStringLiteral("Петров"));
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM KASSORDER WHERE code=") + N(code)), Db->LoginName());

  // The same check for an advance document: insert, put in another author, read, save unchanged.
  TRspDocRec doc;
  doc.ClearValues();
  doc.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("5"));
  ASSERT_TRUE(doc.Insert());
  const int id = doc.FieldByName(QStringLiteral("Code"))->GetAsInteger();
  Admin->Exec(QStringLiteral("UPDATE RSPDOC SET Shuser='other' WHERE Code=") + N(id));
  ASSERT_TRUE(doc.ReadByKey(Variant(id)));
  ASSERT_TRUE(doc.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM RSPDOC WHERE Code=") + N(id)), QStringLiteral("other"));

  TRspCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("CodeEmp"))->SetAsInteger(7);
  ASSERT_TRUE(card.Insert());
  const int key = card.FieldByName(QStringLiteral("KeyRsp"))->GetAsInteger();
  // The insert stamps the card's author; the steps below show that an unchanged save keeps a
  // different one, and that changing SumRest stamps the writer again.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM RSPCARD WHERE KeyRsp=") + N(key)), Db->LoginName());
  Admin->Exec(QStringLiteral("UPDATE RSPCARD SET Shuser='other' WHERE KeyRsp=") + N(key));
  ASSERT_TRUE(card.ReadByKey(Variant(key)));
  ASSERT_TRUE(card.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM RSPCARD WHERE KeyRsp=") + N(key)), QStringLiteral("other"));
  card.FieldByName(QStringLiteral("SumRest"))->SetAsString(QStringLiteral("250"));
  ASSERT_TRUE(card.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser || '/' || SumRest::numeric(19,2) FROM RSPCARD WHERE KeyRsp=") + N(key)),
            Db->LoginName() + QStringLiteral("/250.00"));
}

// Deleting an order takes its payments, entries, advance document and links; a failure on the
// way leaves every one of them.
TEST_F(CashRecordsTest, DeleteTakesEverythingOrNothing) {
  // Builds an order with one row or more in each table that the delete has to clear: a payment,
  // two entries, an advance document and a source link.
  auto setUp = [&](TKasOrdRec& Rec) {
    Rec.SrcId = 5;
    Rec.SrcTbl = QStringLiteral("bill");
    const int code = NewOrder(Rec);
    const QString group = Scalar(QStringLiteral("INSERT INTO pay (SumPrc, SumPay) VALUES (1500, 0) RETURNING keypay"));
    // The payment is made the head of its own group and the order points to it. The third entry
    // has the same Doc_Id but the kind bill, so a delete that matched the key without the kind
    // would take it too.
    Admin->Exec(QStringLiteral("UPDATE pay SET KeyGroup=keypay WHERE keypay=%1; UPDATE KASSORDER SET KeyPay=%1 WHERE code=%2;"
                               "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('korder', %2), ('korder', %2), ('bill', %2);")
                    .arg(group)
                    .arg(code));
    // KeyPay was written past the record, so it is read again before the save and the later
    // delete.
    EXPECT_TRUE(Rec.ReadByKey(Variant(code)));
    Rec.SyncAdvanceDoc = true;
    EXPECT_TRUE(Rec.Update());
    return code;
  };
  // Six counts: the order, payments, the order's entries, its advance documents, its links, and
  // entries of kind bill. 1/1/2/1/1/1 is the full set; after the delete just the last 1 remains.
  auto state = [&](int Code) {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM KASSORDER WHERE code=%1) || '/' || (SELECT count(*) FROM pay) || '/' ||"
                                 " (SELECT count(*) FROM BUHPROV WHERE Table_Id='korder' AND Doc_Id=%1) || '/' ||"
                                 " (SELECT count(*) FROM RSPDOC WHERE CodeDoc=%1) || '/' || (SELECT count(*) FROM TblToTbl WHERE DstId=%1) || '/' ||"
                                 " (SELECT count(*) FROM BUHPROV WHERE Table_Id='bill')")
                      .arg(Code));
  };
  TKasOrdRec rec;
  const int code = setUp(rec);
  EXPECT_EQ(state(code), QStringLiteral("1/1/2/1/1/1"));
  // The order's own row goes last: make it fail.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION kassorder_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN RAISE EXCEPTION 'injected'; END $$;"
                             "CREATE TRIGGER kassorder_fail BEFORE DELETE ON KASSORDER FOR EACH ROW EXECUTE FUNCTION kassorder_fail();"));
  EXPECT_THROW(rec.Delete(), EAmbError);
  EXPECT_EQ(state(code), QStringLiteral("1/1/2/1/1/1")) << "a failed delete leaves all";
  Admin->Exec(QStringLiteral("DROP TRIGGER kassorder_fail ON KASSORDER;"));
  // The same record object is used again, so a failed delete must leave it with its key.
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(state(code), QStringLiteral("0/0/0/0/0/1")) << "other documents' entries stay";
}

// A card takes the person's documents of its budget and their entries, and nothing else.
TEST_F(CashRecordsTest, CardDeleteTakesItsDocuments) {
  // Card 1 is person 7 with budget 2, so documents 1, 2 and 5 go, the last although it came from
  // an order. Document 3 has another budget and 4 another person. The entry korder 5 belongs to an
  // order with key 5, not to document 5, whose order is 99, so it has to stay.
  Admin->Exec(QStringLiteral(
      "INSERT INTO RSPDOC (Code, CodeEmp, BudCode, Table_Id, CodeDoc) VALUES"
      " (1, 7, 2, 'rspdoc', 1), (2, 7, 2, 'rspdoc', 2), (3, 7, 3, 'rspdoc', 3), (4, 8, 2, 'rspdoc', 4), (5, 7, 2, 'korder', 99);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('rspdoc', 1), ('rspdoc', 2), ('rspdoc', 3), ('rspdoc', 4), ('korder', 5);"
      "INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode) VALUES (1, 7, 2), (2, 7, 3);"));
  TRspCardRec card;
  ASSERT_TRUE(card.ReadByKey(Variant(1)));
  const auto state = [&] {
    // Whole tables are counted, which works because SetUp emptied them: 5 documents, 5 entries and
    // 2 cards.
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM RSPDOC) || '/' || (SELECT count(*) FROM BUHPROV) || '/' || (SELECT count(*) FROM RSPCARD)"));
  };
  // The card's own row goes last: when it fails, its documents and their entries stay too.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION rspcard_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN RAISE EXCEPTION 'injected'; END $$;"
                             "CREATE TRIGGER rspcard_fail BEFORE DELETE ON RSPCARD FOR EACH ROW EXECUTE FUNCTION rspcard_fail();"));
  EXPECT_THROW(card.Delete(), EAmbError);
  // Dropped before the checks so that the next delete can go through.
  Admin->Exec(QStringLiteral("DROP TRIGGER rspcard_fail ON RSPCARD; DROP FUNCTION rspcard_fail();"));
  EXPECT_EQ(state(), QStringLiteral("5/5/2")) << "a failed delete leaves all";
  ASSERT_TRUE(card.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Code::text, ',' ORDER BY Code) FROM RSPDOC")), QStringLiteral("3,4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id || Doc_Id, ',' ORDER BY Table_Id, Doc_Id) FROM BUHPROV")),
            QStringLiteral("korder5,rspdoc3,rspdoc4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyRsp::text, ',') FROM RSPCARD")), QStringLiteral("2"));
}

// An own document takes its key into CodeDoc and writes it with its next save; its delete
// takes its entries.
TEST_F(CashRecordsTest, OwnDocumentCarriesItsCode) {
  TRspDocRec doc;
  doc.ClearValues();
  // Both values are deliberately wrong for an own document: the insert has to replace the kind
  // with rspdoc and put the new key into CodeDoc.
  doc.FieldByName(QStringLiteral("CodeDoc"))->SetAsInteger(0);
  doc.FieldByName(QStringLiteral("Table_Id"))->SetAsString(QStringLiteral("KOrder"));
  ASSERT_TRUE(doc.Insert());
  const int id = doc.FieldByName(QStringLiteral("Code"))->GetAsInteger();
  EXPECT_EQ(doc.FieldByName(QStringLiteral("CodeDoc"))->GetAsInteger(), id);
  // Record and row differ at this point: with key 8 the record's CodeDoc is 8 while the row still
  // reads rspdoc/0. The Update below, with no other change made, has to notice the difference and
  // write 8.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id || '/' || CodeDoc FROM RSPDOC WHERE Code=") + N(id)), QStringLiteral("rspdoc/0"));
  ASSERT_TRUE(doc.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodeDoc FROM RSPDOC WHERE Code=") + N(id)), N(id));
  // The entry for id + 1 stands for another document; it must be the one left after the delete.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('rspdoc', %1), ('rspdoc', %2);").arg(id).arg(id + 1));
  ASSERT_TRUE(doc.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM RSPDOC")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Doc_Id::text, ',') FROM BUHPROV")), N(id + 1));
}

}  // namespace
