/*
 * Runs the monthly accrual over small sets of contracts and compares the bills, their tax lines
 * and the keys reported back with sums worked out by hand. The helpers write a contract, its steps
 * and the lines of each step straight into the tables; Run then puts the contract keys into a
 * temporary list and accrues November 2026 over it. Billed reads that same list, so it needs the
 * query, and with it the connection, that Run used. Further tests cover runs that must leave no
 * trace, two connections accruing at once, and the grid's add action, which bills the current
 * month through its dialog.
 */
#include "BillAccrual.h"

#include "AgrSets.h"
#include "AmbError.h"
#include "ContractsFixture.h"
#include "FormGenBillPar.h"
#include "GridBilCnt.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include "ScriptedPrompter.h"

#include <functional>
#include <thread>

namespace {

// A fixture contract set for November 2026 (30 days): contracts, their steps, the guard-kind
// lines of each step and the day model of its object.
class BillAccrualTest : public ContractsDbTest {
public:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Clean();
    // The settings are global, so they return to their defaults before each test.
    AgrSets() = TAgrSets();
  }
  void Clean() {
    // Restarting the identities makes keys begin at 1 after each cleaning; the object codes of the
    // two-connection test rely on contract keys staying below 1000.
    Admin->Exec(QStringLiteral("TRUNCATE AgrHdr, AgrHst, AgrObj, AgrObjLst, AgrObjSch, bill, listblc, listnom, listtax RESTART IDENTITY"));
  }
  // Writes the header only and returns its key. CurStat is not derived from the steps, so the
  // caller keeps it equal to the state of the last one. SgnDate matters for flats, where it
  // decides between a whole and a half first month.
  int Contract(int Kind, int CurStat, const char* SgnDate, const QString& Num = QStringLiteral("A1")) {
    return Admin
        ->Scalar(QStringLiteral("INSERT INTO AgrHdr (Kind,AgrNum,BegDate,CurStat,SgnDate,CorSpr,CorCode,RecCode) VALUES ($1,$2,'2026-01-10',$3,$4,1,7,3) "
                                "RETURNING AgrKey"),
                 {QString::number(Kind), Num, QString::number(CurStat), QString::fromLatin1(SgnDate)})
        .toInt();
  }
  // LstSum and TaxSum are the totals the step itself claims; the accrual compares its own result
  // with them when it corrects rounding. With TaxRate left at 0 the bill gets no tax lines.
  int Step(int Agr, const char* Date, int Stat, const char* LstSum = "0", const char* TaxRate = "0", const char* TaxSum = "0") {
    return Admin
        ->Scalar(QStringLiteral("INSERT INTO AgrHst (AgrCode,SgnDate,SqnStat,SqnLstSum,TaxRate,TaxSum) VALUES ($1,$2,$3,$4,$5,$6) RETURNING HstKey"),
                 {QString::number(Agr), QString::fromLatin1(Date), QString::number(Stat), QString::fromLatin1(LstSum), QString::fromLatin1(TaxRate),
                  QString::fromLatin1(TaxSum)})
        .toInt();
  }
  // A line billed by its sum (one unit at that price); Always: charged also while suspended.
  void Line(int Agr, int Hst, int Obj, int Stat, const char* Sum, bool Always = false, int Kind = 1, const char* DayMdl = "30") {
    // The sum fills both the tariff and the amount, as the quantity is 1. The chained arg calls
    // replace the lowest marker first, so their order follows the column list, step before
    // contract, and not the parameters of this helper.
    Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (HstCode,AgrCode,ObjCode,MnsCode,SqnStat,TimeQnt,TimeTrf,TimeSum,ClcAtSum,ClcAlways) VALUES (%1,%2,%3,%4,%5,1,%6,%6,1,%7)")
                    .arg(Hst)
                    .arg(Agr)
                    .arg(Obj)
                    .arg(Kind)
                    .arg(Stat)
                    .arg(QString::fromLatin1(Sum))
                    .arg(Always ? 1 : 0));
    // The day model is kept once per object and step, so a second line on the same object adds no
    // second row. Masking with 60 drops the line's own bits: 21 becomes 20. A null DayMdl is
    // stored as NULL.
    if (Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrObjSch WHERE ObjCode=%1 AND HstCode=%2").arg(Obj).arg(Hst)) == QStringLiteral("0"))
      Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode,ObjCode,HstCode,SqnStat,DayMdl) VALUES (%1,%2,%3,%4,%5)")
                      .arg(Agr)
                      .arg(Obj)
                      .arg(Hst)
                      .arg(Stat & 60)
                      .arg(DayMdl ? QString::fromLatin1(DayMdl) : QStringLiteral("NULL")));
  }
  void Run(TAmbQuery* Q, bool IsFlat, const QList<int>& Keys) {
    // The name with # is the one the accrual takes, while plain SQL reaches the same table as
    // tmp_AgrMakeBill. It is made anew on each call, so a query can serve several runs.
    CreateBillListTable(Q, QStringLiteral("#AgrMakeBill"));
    for (int k : Keys) {
      // The list's number R plus key differs from the contract's own AgrNum, so a test can tell
      // which of the two was used.
      Q->SQL().SetText(QStringLiteral("INSERT INTO tmp_AgrMakeBill (AgrKey,AgrNum,NumTrb) VALUES (%1,'R%1','T%1')").arg(k));
      RunQuery(Q, false);
    }
    MakeMonthlyBills(Q, QStringLiteral("#AgrMakeBill"), IsFlat, 11, 2026, TDateTime::EncodeDate(2026, 11, 30), TDateTime::EncodeDate(2026, 11, 30),
                     QStringLiteral("P1"), false);
  }
  // Gives the bill keys in order of contract key, with a dash for a contract that got no bill.
  QString Billed(TAmbQuery* Q) {
    Q->SQL().SetText(QStringLiteral("SELECT string_agg(COALESCE(KeyBill::text,'-'),',' ORDER BY AgrKey) FROM tmp_AgrMakeBill"));
    RunQuery(Q, true);
    const QString s = Q->Fields(0)->AsString();
    Q->Close();
    return s;
  }
  // An aggregate over no rows is NULL, so COALESCE turns "no bills" into an empty string.
  QString BillSums() { return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(SumPrc::numeric(19,2)::text,',' ORDER BY KeyCnt),'') FROM bill")); }
};

// Guarded: contract 16, object 4, line 1; suspended contract 32; terminated 48.
constexpr int kGuard = 21, kSuspended = 37, kTerminated = 53;

TEST_F(BillAccrualTest, ProratesByStepsAndCorrectsRounding) {
  struct Case {
    const char* Name;
    bool IsFlat;
    // The builders capture nothing and work on the fixture passed in, which is why its helpers are
    // public.
    std::function<int(BillAccrualTest&)> Build;
    const char* Sum;       // the bill's SumPrc, "" for no bill
    const char* TaxLines;  // operation:sum of the tax lines by guard kind, "" for none
  };
  const Case cases[] = {
      {"object suspended on the 11th", false,
       [](BillAccrualTest& t) {
         // The first line is charged for 10 of 30 days, 3000 / 3 = 1000; the second is charged
         // also while suspended, so its 600 stays whole.
         const int a = t.Contract(1, 32, "2026-01-10");
         const int h1 = t.Step(a, "2026-10-01", 16), h2 = t.Step(a, "2026-11-11", 32);
         t.Line(a, h1, 1, kGuard, "3000");
         t.Line(a, h1, 2, kGuard, "600", true);
         t.Line(a, h2, 1, kSuspended, "3000");
         t.Line(a, h2, 2, kSuspended, "600", true);
         return a;
       },
       "1600.00", ""},
      {"flat signed on the 15th", true,
       [](BillAccrualTest& t) {
         // Counted by days this would be 16 of 30, or 480. The full 900 shows that a flat signed
         // up to the 15th pays for the whole month.
         const int a = t.Contract(2, 16, "2026-11-15");
         t.Line(a, t.Step(a, "2026-11-15", 16), 1, kGuard, "900");
         return a;
       },
       "900.00", ""},
      {"flat signed on the 16th", true,
       [](BillAccrualTest& t) {
         // One day later the flat pays half a month, 900 / 2 = 450.
         const int a = t.Contract(2, 16, "2026-11-16");
         t.Line(a, t.Step(a, "2026-11-16", 16), 1, kGuard, "900");
         return a;
       },
       "450.00", ""},
      {"flat guarded 10 and suspended 20 days", true,
       [](BillAccrualTest& t) {
         // A flat is not charged by days here either: the guarded line gives half of 900, and with
         // the whole 300 of the other line that makes 750. By days it would be 300 + 300 = 600.
         const int a = t.Contract(2, 32, "2026-01-10");
         const int h1 = t.Step(a, "2026-10-01", 16), h2 = t.Step(a, "2026-11-11", 32);
         t.Line(a, h1, 1, kGuard, "900");
         t.Line(a, h1, 2, kGuard, "300", true);
         t.Line(a, h2, 1, kSuspended, "900");
         t.Line(a, h2, 2, kSuspended, "300", true);
         return a;
       },
       "750.00", ""},
      {"terminated step counts for nothing", false,
       [](BillAccrualTest& t) {
         // Twenty days remain before the termination on the 21st: 3000 * 20 / 30 = 2000 and 600 *
         // 20 / 30 = 400. The line charged also while suspended adds nothing once the contract is
         // terminated.
         const int a = t.Contract(1, 48, "2026-01-10");
         const int h1 = t.Step(a, "2026-10-01", 16), h2 = t.Step(a, "2026-11-21", 48);
         t.Line(a, h1, 1, kGuard, "3000");
         t.Line(a, h1, 2, kGuard, "600", true);
         t.Line(a, h2, 2, kTerminated, "600", true);
         return a;
       },
       "2400.00", ""},
      {"difference of 0.01 onto the largest tax line", false,
       [](BillAccrualTest& t) {
         // Tax of 20 percent gives 200 and 100, so the bill comes to 1800.00 against 1500 + 300.01
         // in the step. The missing 0.01 goes to the larger tax line, whose operation then reads =
         // and no longer %.
         const int a = t.Contract(1, 16, "2026-01-10");
         const int h = t.Step(a, "2026-10-01", 16, "1500", "20", "300.01");
         t.Line(a, h, 1, kGuard, "1000", false, 1);
         t.Line(a, h, 2, kGuard, "500", false, 2);
         return a;
       },
       "1800.01", "=:200.01,%:100.00"},
      {"difference of 1.00 stays", false,
       [](BillAccrualTest& t) {
         // The step claims 1001 + 200 = 1201 and the bill comes to 1200. A gap of a whole unit is
         // not treated as rounding, so the tax line keeps its 200.00.
         const int a = t.Contract(1, 16, "2026-01-10");
         t.Line(a, t.Step(a, "2026-10-01", 16, "1001", "20", "200"), 1, kGuard, "1000");
         return a;
       },
       "1200.00", "%:200.00"},
      {"bill without tax lines stays", false,
       [](BillAccrualTest& t) {
         // Here the gap is again 0.01, but with no tax line to carry it the bill stays at 1000.00.
         const int a = t.Contract(1, 16, "2026-01-10");
         t.Line(a, t.Step(a, "2026-10-01", 16, "1000.01"), 1, kGuard, "1000");
         return a;
       },
       "1000.00", ""},
      {"preliminary contract", false,
       [](BillAccrualTest& t) {
         const int a = t.Contract(1, 0, "2026-01-10");
         t.Line(a, t.Step(a, "2026-10-01", 0), 1, 0, "1000");
         return a;
       },
       "", ""},
  };
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  for (const Case& c : cases) {
    Clean();
    const int agr = c.Build(*this);
    Run(&q, c.IsFlat, {agr});
    EXPECT_EQ(BillSums(), QString::fromLatin1(c.Sum)) << c.Name;
    EXPECT_EQ(Billed(&q), *c.Sum ? Admin->Scalar(QStringLiteral("SELECT keybill::text FROM bill")) : QStringLiteral("-")) << c.Name;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(t.operation || ':' || t.sumall::numeric(19,2), ',' ORDER BY b.CodeType),'') "
                                           "FROM listtax t JOIN listblc b ON b.keyblc=t.keyblc AND b.keybill=t.keybill")),
              QString::fromLatin1(c.TaxLines))
        << c.Name;
    // Every line sits on a block of its own bill, and the bill sums its blocks.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM listnom n LEFT JOIN listblc b ON b.keyblc=n.keyblc WHERE b.keybill IS DISTINCT FROM n.keybill")),
              QStringLiteral("0"))
        << c.Name;
    // IS DISTINCT FROM also counts a bill without blocks, whose sum is NULL; a plain comparison
    // would pass over it.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE SumPrc IS DISTINCT FROM (SELECT SUM(SumAll) FROM listblc b WHERE b.keybill=bill.keybill)")),
              QStringLiteral("0"))
        << c.Name;
  }
}

TEST_F(BillAccrualTest, FlatWithoutDayModelIsReportedAndSkipped) {
  const int a = Contract(2, 16, "2026-01-10", QStringLiteral("F-7"));
  Line(a, Step(a, "2026-10-01", 16), 1, kGuard, "900", false, 1, nullptr);
  const int b = Contract(2, 16, "2026-01-10", QStringLiteral("F-8"));
  Line(b, Step(b, "2026-10-01", 16), 2, kGuard, "900");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  Run(&q, true, {a, b});
  EXPECT_EQ(BillSums(), QStringLiteral("900.00"));
  // The digit in the pattern is replaced by the real key of the only bill, so the first contract
  // must show a dash and the second that key.
  EXPECT_EQ(Billed(&q), QStringLiteral("-,1").replace(QLatin1Char('1'), Admin->Scalar(QStringLiteral("SELECT keybill::text FROM bill"))));
  ASSERT_EQ(prompter.Texts().size(), 1);
  // The message names the contract by its own number F-7 and not by the R number that Run wrote
  // into the list.
  EXPECT_TRUE(prompter.Texts().at(0).endsWith(QStringLiteral(": F-7"))) << prompter.Texts().at(0).toStdString();
}

TEST_F(BillAccrualTest, RunWithoutBillsOrWithFailedStoreLeavesBillTablesAsTheyWere) {
  // A bill of another workstation that must stay untouched.
  Admin->Exec(QStringLiteral("INSERT INTO bill (Place,SumPrc) VALUES ('guard',0)"));
  const QString before = Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||'/'||(SELECT count(*) FROM listblc)||'/'||(SELECT count(*) FROM listtax)"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const int pre = Contract(1, 0, "2026-01-10");
  Line(pre, Step(pre, "2026-10-01", 0), 1, 0, "1000");
  Run(&q, false, {pre});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||'/'||(SELECT count(*) FROM listblc)||'/'||(SELECT count(*) FROM listtax)")), before);

  const int a = Contract(1, 16, "2026-01-10");
  Line(a, Step(a, "2026-10-01", 16, "1200", "20", "200"), 1, kGuard, "1000");
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'injected'; END$$"));
  // The tax lines are the point of failure, so the contract needs a tax rate. By the counts below,
  // bills and blocks must be gone as well, not only the tax lines.
  Admin->Exec(QStringLiteral("CREATE TRIGGER t_fail BEFORE INSERT ON listtax FOR EACH STATEMENT EXECUTE FUNCTION t_fail()"));
  EXPECT_THROW(Run(&q, false, {a}), std::exception);
  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON listtax; DROP FUNCTION t_fail()"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||'/'||(SELECT count(*) FROM listblc)||'/'||(SELECT count(*) FROM listtax)")), before);
  // The list itself survives the failure and must not name a bill that was undone.
  EXPECT_EQ(Billed(&q), QStringLiteral("-"));
  // tmp_agrmakebill is not among the names: it belongs to the caller, who still reads it after the
  // run.
  q.SQL().SetText(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname LIKE 'pg_temp%' AND tablename IN ('tmp_bil','tmp_blc','tmp_lsn','tmp_lsf','tmp_lst','tmp_tmphst','tmp_tmplst')"));
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0) << "work tables left";
  q.Close();
}

TEST_F(BillAccrualTest, TwoConnectionsAccruingAtOnceKeepLinesOnTheirOwnBills) {
  QList<int> first, second;
  for (int i = 0; i < 40; ++i) {
    for (QList<int>* side : {&first, &second}) {
      // Contracts are created for the two sides in turn, so their keys interleave and each run
      // works among the other's rows.
      const int a = Contract(1, 16, "2026-01-10", QStringLiteral("C%1").arg(side->size() + (side == &first ? 0 : 100)));
      const int h = Step(a, "2026-10-01", 16, "0", "20", "10");
      // The contract key is built into the price and the object codes, so a line on a foreign bill
      // shows up. Contract 1 should come to 101 * 1.2 + 7 * 1.2 = 129.60.
      Line(a, h, a, kGuard, QByteArray::number(100 + a).constData(), false, 1);
      Line(a, h, a + 1000, kGuard, "7", false, 2);
      side->append(a);
    }
  }
  // The peer finds this connection by its name, so the variable has to stay alive until the thread
  // is joined.
  auto other = amb::test::ConnectOnTest(QStringLiteral("Second"));
  std::exception_ptr failure;
  std::thread peer([&] {
    // An exception leaving a thread's function would end the whole program, so it is kept and
    // checked after the join.
    try {
      TAmbQuery q;
      q.SetDatabaseName(QStringLiteral("Second"));
      Run(&q, false, second);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    Run(&q, false, first);
  } catch (...) {
    // Destroying a thread that is still joinable also ends the program, so the peer is joined
    // before the exception goes on.
    peer.join();
    throw;
  }
  peer.join();
  ASSERT_FALSE(failure);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill")), QStringLiteral("80"));
  // Each bill carries exactly the lines of its own contract: the object codes tell them apart.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM listnom n JOIN bill b ON b.keybill=n.keybill WHERE n.ObjCode NOT IN (b.KeyCnt, b.KeyCnt+1000)")),
            QStringLiteral("0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM listnom n LEFT JOIN listblc l ON l.keyblc=n.keyblc WHERE l.keybill IS DISTINCT FROM n.keybill")),
            QStringLiteral("0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE SumPrc<>(100+KeyCnt)*1.2+7*1.2")), QStringLiteral("0"));
}

// The contract's bill list of "guard" adds through the accrual of the month the dialog proposes
// (the current one; the steps are in force since October 2026): the bill made and current, or
// the reason none was.
TEST_F(BillAccrualTest, ContractBillListAddsThroughTheAccrual) {
  struct Case {
    const char* Name;
    int CurStat;
    const char* Sum;
    const char* Message;
  } cases[] = {
      {"signed", 16, "1000", nullptr},
      {"nothing to bill", 16, nullptr, "Требование не сформировано (Начислено - 0)"},
      {"preliminary", 0, "1000", "Требование не сформировано(Предварительный договор)"},
  };
  for (const Case& c : cases) {
    Clean();
    const int a = Contract(1, c.CurStat, "2026-01-10", QStringLiteral("77"));
    const int h = Step(a, "2026-10-01", c.CurStat);
    // Without a sum the contract has a step but no lines, which leads to the "nothing to bill"
    // message.
    if (c.Sum) Line(a, h, 1, c.CurStat == 0 ? 0 : kGuard, c.Sum);
    // A stand-alone record takes the part of the contract list's current row and carries the three
    // fields declared here.
    TTableRec master;
    master.SetRecName(QStringLiteral("AgrHdr"));
    master.DeclareFields({"AgrKey INT", "agrnum VARCHAR(30)", "Kind INT"});
    master.FieldByName(QStringLiteral("AgrKey"))->SetAsInteger(a);
    master.FieldByName(QStringLiteral("agrnum"))->SetAsString(QStringLiteral("77"));
    master.FieldByName(QStringLiteral("Kind"))->SetAsInteger(1);
    TGridBilCnt g;
    g.SetMasterRecord(&master);
    g.SetMasterKey(Variant(a));
    g.SetPlace(QStringLiteral("guard"));
    g.Reopen();
    amb::test::ScriptedPrompter prompter;
    if (c.Message) prompter.Answer(IDOK);
    bool asked = false;
    // The add action blocks in the modal dialog, so the answer is queued beforehand and runs
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TFormGenBillPar*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << c.Name;
      asked = true;
      EXPECT_EQ(d->Values().FieldByName(QStringLiteral("NumReg"))->GetAsString(), QStringLiteral("77")) << c.Name;
      d->BtnOk->click();
    });
    auto* add = qobject_cast<QAction*>(g.FindActionControl(actAdd));
    ASSERT_NE(add, nullptr);
    add->trigger();
    QApplication::processEvents();
    // The dialog opens in each case; the reason for not billing comes only after it is confirmed.
    EXPECT_TRUE(asked) << c.Name;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList()) << c.Name;
    EXPECT_EQ(g.GetRecordCount(), c.Message ? 0 : 1) << c.Name;
    // The bill is looked up by the current month and year, as the test leaves the dialog's
    // proposal unchanged.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE KeyCnt=%1 AND PMonth=%2 AND PYear=%3 AND NumReg='77'")
                                .arg(a)
                                .arg(QDate::currentDate().month())
                                .arg(QDate::currentDate().year())),
              c.Message ? QStringLiteral("0") : QStringLiteral("1"))
        << c.Name;
  }
}

}  // namespace
