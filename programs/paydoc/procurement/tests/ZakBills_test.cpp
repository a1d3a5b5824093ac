// Bills of a procurement on the real test cluster: attach once, copy lines once, with the
// procurement's codes.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "ZakBills.h"

#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Exercises attaching a bill to a procurement, detaching it and copying its lines, with the
// results counted in the tables through Admin. The functions under test work on the program's
// current database while Admin is a second session, which lets a test play another clerk who holds
// a lock. SetUp stores two procurements and two bills, and a link made in one test is cleared
// before the next.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ZakBillsTest : public ::testing::Test {
protected:
  // TblToTbl and ZakLst are emptied whole, while other tables lose only the keys used here. The
  // codes are tied together on purpose: nomenclature 9201 has OKDP 5550000, the Shifr of BuhOKDP
  // row 9301 with Ord 4, and both lines of bill 9101 point to 9201.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM TblToTbl; DELETE FROM ZakLst; DELETE FROM ZakHdr WHERE Id IN (8001, 8002);"
                  "DELETE FROM listnom WHERE KeyBill IN (9101, 9102); DELETE FROM bill WHERE keybill IN (9101, 9102);"
                  "DELETE FROM Nomenclature WHERE keyNom = 9201; DELETE FROM BuhOKDP WHERE Id = 9301;"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, COSGU, Cbc) VALUES"
                  " (8001, 11, '2026-03-01', '310', '90101130000000000244'), (8002, 12, '2026-03-02', '225', '111');"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg) VALUES (9101, 1, 'С-1', '2026-03-05'), (9102, 1, 'С-2', '2026-03-06');"
                  "INSERT INTO BuhOKDP (Id, ParentID, Ord, Shifr, Del, Name) VALUES (9301, 0, 4, '5550000', 0, 'Бумага');"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, OKDP) VALUES (9201, 'P1', 'Бумага', 0, '5550000');"
                  "INSERT INTO listnom (keylsn, KeyBill, CodeNom, Descr, Quantity, Cost, SumAll) VALUES"
                  " (9401, 9101, 9201, 'А4', 2, 150, 300), (9402, 9101, 9201, 'А3', 1, 400, 400)"));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(ZakBillsTest, ABillBelongsToOneProcurement) {
  // The result is 0 when the link was written, otherwise the Id of the procurement that already
  // holds the bill. That may be the asking one itself, so 8001 gets 8001 on its second try and no
  // row is added.
  EXPECT_EQ(ZakAttachBill(8001, 9101), 0);
  EXPECT_EQ(ZakAttachBill(8002, 9101), 8001);
  EXPECT_EQ(ZakAttachBill(8001, 9101), 8001);
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM TblToTbl WHERE DstId = 9101 AND DstTbl = 'bill'"), U("1"));
  EXPECT_EQ(Admin->Scalar("SELECT SrcTbl FROM TblToTbl WHERE DstId = 9101"), U("zakhdr"));
  // A link another connection holds under the bill's lock is seen once that one commits.
  Admin->Exec("BEGIN; SELECT keybill FROM bill WHERE keybill = 9102 FOR UPDATE;"
              "INSERT INTO TblToTbl (DstId, DstTbl, SrcId, SrcTbl) VALUES (9102, 'bill', 8002, 'zakhdr'); COMMIT");
  EXPECT_EQ(ZakAttachBill(8001, 9102), 8002);
  ZakAttachBill(8001, 9102);
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM TblToTbl WHERE DstId = 9102"), U("1"));
  ZakDetachBills(8001, {9101});
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM TblToTbl WHERE SrcId = 8001"), U("0"));
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM bill WHERE keybill = 9101"), U("1"));
}

TEST_F(ZakBillsTest, TwoClerksAttachingOneBillLeaveOneLink) {
  // The other clerk holds the bill and is about to attach it; this one waits for that commit
  // and then sees the link instead of writing a second one.
  Admin->Exec("BEGIN; SELECT keybill FROM bill WHERE keybill = 9101 FOR UPDATE");
  // Starts at a value that is neither 0 nor a procurement, and is read only after join. The pause
  // gives the clerk time to reach the locked bill; a thread that starts later finds the link
  // committed and gives the same 8002.
  int holder = -1;
  std::thread clerk([&] { holder = ZakAttachBill(8001, 9101); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Admin->Exec("INSERT INTO TblToTbl (DstId, DstTbl, SrcId, SrcTbl) VALUES (9101, 'bill', 8002, 'zakhdr'); COMMIT");
  clerk.join();
  EXPECT_EQ(holder, 8002);
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM TblToTbl WHERE DstId = 9101"), U("1"));
}

TEST_F(ZakBillsTest, LinesAreCopiedOnceWithTheProcurementsCodes) {
  EXPECT_EQ(ZakCopyBillToItemLines(8001, 9101), QString());
  // HdrCode, COSGU and Cbc come from procurement 8001, OKDP and Ord by way of the nomenclature,
  // and SrcDocCode is the bill's key. Ordering by SumAll fixes which line comes first, 300 before
  // 400.
  EXPECT_EQ(Admin->Rows("SELECT HdrCode, HdrKind, COSGU, Cbc, OKDP, Ord, Model, SumAll, SrcDocCode FROM ZakLst ORDER BY SumAll"),
            (std::vector<QStringList>{{"8001", "1", "310", "90101130000000000244", "5550000", "4", "", "300.0000", "9101"},
                                      {"8001", "1", "310", "90101130000000000244", "5550000", "4", "", "400.0000", "9101"}}));
  EXPECT_EQ(ZakCopyBillToItemLines(8001, 9101), U("Номенклатура из СФ уже экспортировалась в закупку!"));
  // The refusal holds across procurements: asked for 8002, it names number 11, the NumReg of 8001
  // that took the lines.
  EXPECT_EQ(ZakCopyBillToItemLines(8002, 9101), U("Номенклатура из СФ уже экспортировалась в закупку №11!"));
  EXPECT_EQ(Admin->Scalar("SELECT COUNT(*) FROM ZakLst"), U("2"));
}

}  // namespace
