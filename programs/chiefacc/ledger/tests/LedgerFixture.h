/*
 * Seeds the database with a small known chart and gives tests helpers that write documents and
 * entries straight by SQL, then read or list them through the program's own classes. The set-up
 * runs through overridden hooks of EntryPagesTest: the seed text, the rights object and the
 * current budget. Budget 5, plan P1 and centre 7 tie the parts together: the helpers write the
 * first two as constants and take the centre as a default. Teardown resets the shared budget code
 * before the base class cleans up.
 */
#pragma once
// A small chart, budget, template and a workstation with its centre and accounting sections,
// shared by the tests of the universal documents.
#include "AmbQuery.h"
#include "Budget.h"
#include "EntryPagesFixture.h"
#include "HeadRight.h"
#include "SessionSettings.h"
#include "UDRec.h"

#include <QtWidgets/QApplication>

namespace ledgertest {

using entrytest::U;

class LedgerTest : public entrytest::EntryPagesTest {
protected:
  QString SeedSql() const override {
    // The tables are emptied first, so keys and counts don't depend on an earlier test; BuhSrcFin
    // loses just rows 5 and 6 and keeps the rest. Path 101.1 stands in both P1 and P2, so a lookup
    // by path alone would find two accounts.
    return U("TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, BuhCOSGU, BuhCOSGUByPlan, BUHZHO, BUHUNIDOC;"
             "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, SrcFin, ByCosgu) VALUES"
             " ('P1','101','101','Основные средства',1,0,2,0), ('P1','101.1','1','Здания',0,0,2,0),"
             " ('P1','101.2','2','Машины',0,0,2,0), ('P1','201','201','Касса',0,0,2,0),"
             " ('P1','302','302','Расчеты',0,1,2,1), ('P1','401.10','10','Доходы',0,1,2,0),"
             " ('P2','101.1','1','Здания другого плана',0,0,2,0);"
             "INSERT INTO BuhCOSGU (Shifr, Name) VALUES ('211','Заработная плата'), ('310','Основные средства');"
             "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (3,'P1','3','Касса');"
             "DELETE FROM BuhSrcFin WHERE Id IN (5, 6);"
             "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (5, '05', 'Городской бюджет', 0), (6, '06', 'Областной бюджет', 0);");
  }
  void BeforeSections() override { Rights = new THeadRight(Arm.get()); }
  // Must match the BudCode 5 written by AddDoc and AddEntry.
  void AfterArm() override { SetCurrentBudCode(5); }
  void TearDown() override {
    Rights = nullptr;
    SetCurrentBudCode(0);
    EntryPagesTest::TearDown();
  }
  // A document of budget 5 at centre Reg; its key.
  int AddDoc(const char* Num, int Month, int Day, const char* Sum, int Reg = 7, int FlgType = 0, const char* Comm = "") {
    // The values go into the text as they are: Sum stands without quotes and must be a number such
    // as "-2400", while Num and Comm must hold no apostrophe.
    return Scalar(QStringLiteral("INSERT INTO BUHUNIDOC (NumDoc, DateReg, SumDoc, BudCode, Reg, Comm, Place, Shuser, Plan_Id, FlgType)"
                                 " VALUES ('%1','%2',%3,5,%4,'%5','P','old','P1',%6) RETURNING KeyDoc")
                      .arg(U(Num), Iso(Month, Day), QLatin1String(Sum))
                      .arg(Reg)
                      .arg(U(Comm))
                      .arg(FlgType))
        .toInt();
  }
  // An entry of document Doc.
  void AddEntry(int Doc, const char* Deb, const char* Cre, const char* Sum, int Month, int Day, const char* Num = "U-1",
                const char* DebCbc = "CBC1", int Reg = 7, const char* DebCosgu = "", const char* CreCbc = "CBC1") {
    // Some markers fill several columns: %2 both dates, %6 both document keys, %7 all three
    // centres. %10 (CreCbc) stands before %9 (DebCosgu) in the text, but arguments go by marker
    // number, so keep their order. ZhoCode 3 is the BUHZHO row of the seed.
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id,"
                               " HTable_Id, HDoc_Id, Reg, DebReg, CreReg, BudCode, DebCBC, CreCBC, DebCOSGU, ZhoCode) VALUES"
                               " ('P1','%1','%2','%2','%3','%4',%5,'entry','unidoc',%6,'unidoc',%6,%7,%7,%7,5,'%8','%10','%9',3)")
                    .arg(U(Num), Iso(Month, Day), QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum))
                    .arg(Doc)
                    .arg(Reg)
                    .arg(QLatin1String(DebCbc), QLatin1String(DebCosgu), QLatin1String(CreCbc)));
  }
  // A list opened as the menu opens it, without blocking.
  template <class T>
  static std::unique_ptr<T> Open() {
    auto list = std::make_unique<T>();
    // Has to be set before Execute, which would otherwise wait for the user.
    list->NonModal = true;
    list->Execute();
    QApplication::processEvents();
    return list;
  }
  std::unique_ptr<TUDRec> ReadDoc(int Key) {
    auto rec = std::make_unique<TUDRec>(Db->DatabaseName);
    // A failed read marks the test as failed but doesn't stop it; the caller still gets a record,
    // not null.
    EXPECT_TRUE(rec->ReadByKey(Variant(Key)));
    return rec;
  }
  THeadRight* Rights = nullptr;
};

}  // namespace ledgertest
