// setl's reports on the real test cluster: the payment of accruals by a date, the debtor and
// creditor lists with their total row, and the debtor analysis, each over its own rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DebAnalysForm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltVigoPlace.h"
#include "GridCreDeb.h"
#include "GridPayOfBil.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "TestQueries.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the global namespace
// beside QString and not in the anonymous one below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Admin is a separate connection that writes the source rows, while the forms and the queries from
// NewQuery work through the current database opened in SetUp. The two roles can't be swapped when
// reading results: a PostgreSQL temporary table such as tmp_TmpA is visible only to the session
// that created it.
class SetlReportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The fixed firm codes are deleted before they are inserted, so the setup can repeat on a
    // cluster that keeps its rows between tests. Firms 12 and 13 have no telephone, which the
    // lists below show as an empty cell.
    Admin->Exec(U("TRUNCATE pay, listpay; DELETE FROM bill;"
                  "DELETE FROM Firm WHERE code IN (11, 12, 13);"
                  "INSERT INTO Firm (code, shifr, name, phone) VALUES (11, 'К11', 'Вектор', '11-11'), (12, 'К12', 'Гранит', NULL),"
                  " (13, 'К13', 'Дельта', NULL);"));
    amb::test::OpenTestWorkstation({.FormList = false});
    Arm = amb::test::NewCurrentArm();
    PlaceList().Load();
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Rows of a query on the report's connection, one "a|b|…" line each.
  static std::vector<std::string> Rows(TAmbQuery* Q, const QString& Sql) {
    return amb::test::QueryRows(Q, Sql);
  }
  // The caller owns the returned query; the tests hold it in a unique_ptr.
  static TAmbQuery* NewQuery() {
    auto* q = new TAmbQuery;
    q->SetDatabaseName(CurrentDatabaseName());
    // The SQL run here contains casts such as SumPrc::int, whose colons are not parameter names.
    q->SetParamCheck(false);
    return q;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// A bill of 1000 paid 300 on 10.01 and 700 on 20.01; two bills alike in every shown column
// keep their own payments; an incoming bill never shows.
TEST_F(SetlReportsTest, PaymentOfAccruals) {
  // Bills 2 and 3 agree in number, date, firm and sum and differ only by key, so a report that
  // grouped by the visible columns would merge their payments of 100 and 200 into one row of 300.
  // Bill 4 has FlgDir 1 and must stay out of all the cases.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES"
                " (1, 0, 'guard', 'A', '2026-01-05', 1, 11, 1000), (2, 0, 'guard', 'B', '2026-01-06', 1, 12, 500),"
                " (3, 0, 'guard', 'B', '2026-01-06', 1, 12, 500), (4, 1, 'guard', 'C', '2026-01-06', 1, 12, 80);"
                "INSERT INTO listpay (keylsp, keybill, keypay, sumpay, datepay) VALUES"
                " (1, 1, 1, 300, '2026-01-10'), (2, 1, 2, 700, '2026-01-20'), (3, 2, 3, 100, '2026-01-08'), (4, 3, 4, 200, '2026-01-09');"));
  struct TCase {
    TDateTime Date;
    bool Unpaid;
    std::vector<std::string> Rows;
  };
  // The date cuts off payments, not bills. On 15.01 bill A has only the 300 of 10.01, leaving 1000
  // - 300 = 700; by 25.01 the 700 of 20.01 counts too and the remainder is 0. A then leaves the
  // unpaid list and becomes the sole row of the opposite one, where the partly paid B bills do not
  // appear.
  const TCase cases[] = {
      {D(2026, 1, 15), true, {"A|05.01.2026|1000|300|700", "B|06.01.2026|500|100|400", "B|06.01.2026|500|200|300"}},
      {D(2026, 1, 25), true, {"B|06.01.2026|500|100|400", "B|06.01.2026|500|200|300"}},
      {D(2026, 1, 25), false, {"A|05.01.2026|1000|1000|0"}},
  };
  for (const TCase& c : cases) {
    TGridPayOfBil w;
    // With the registration date filter off, the cases differ only in the payment date and the
    // unpaid flag.
    w.flt->findChild<TFltField*>(QStringLiteral("FltDateReg"))->SetIsOn(false);
    w.FltPlace->Value = Variant(QStringLiteral("guard"));
    // The value is assigned from code, so the change handling is called explicitly after it.
    w.FltPlace->DoChange();
    w.FltDate->SetValue(c.Date.Value());
    w.FltNoPayed->Value = c.Unpaid;
    std::unique_ptr<TAmbQuery> q(NewQuery());
    // The report's steps are called directly, table first and then the filling SQL, on one query.
    // This leaves tmp_TmpA in place to be read; a run through BtnOk drops it, as the next test
    // checks.
    w.CreateReportTable(q.get());
    q->Close();
    RunQueryLines(q.get(), false, {w.ReportSql()});
    // The paid sum is the second sort key because the two B rows tie on the number; without it
    // their order would be undefined.
    EXPECT_EQ(Rows(q.get(), QStringLiteral("SELECT NumReg,DateReg,SumPrc::int,COALESCE(SumPay,0)::int,SumOst::int FROM tmp_TmpA ORDER BY 1,4")),
              c.Rows)
        << c.Date.ToDate().toString().toStdString() << " " << c.Unpaid;
  }
}

// "Запустить" shows the grouped result under the place's caption and leaves no tmp_TmpA behind.
TEST_F(SetlReportsTest, PaymentOfAccrualsRunDropsItsTable) {
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES"
                " (1, 0, 'guard', 'A', '2026-01-05', 1, 11, 1000)"));
  TGridPayOfBil w;
  w.SetModeAndRecord(actView, nullptr);
  w.flt->findChild<TFltField*>(QStringLiteral("FltDateReg"))->SetIsOn(false);
  w.FltPlace->Value = Variant(QStringLiteral("guard"));
  w.FltPlace->DoChange();
  w.show();
  QApplication::processEvents();
  QString title;
  int rows = 0;
  // The handler must be registered before the click, since the modal result window holds up the
  // click until it is closed. The title and row count are copied out while the window is still
  // open.
  amb::test::onModal([&](QWidget* W) {
    auto* r = qobject_cast<TShowQueryForm*>(W);
    ASSERT_NE(r, nullptr);
    title = r->windowTitle();
    rows = r->GetRecordCount();
    W->close();
  });
  w.BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(title.startsWith(PlaceCaption(U("Оплата начислений"), QStringLiteral("guard")))) << title.toStdString();
  // The count starts at 0, so this also fails if the result window never appeared.
  EXPECT_GT(rows, 0);
  std::unique_ptr<TAmbQuery> q(NewQuery());
  // to_regclass gives NULL for a table that does not exist instead of raising an error, so a
  // dropped table reads as 'gone' and a surviving one as an empty value.
  EXPECT_EQ(Rows(q.get(), QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.tmp_tmpa') IS NULL THEN 'gone' END")), std::vector<std::string>{"gone"});
}

// Both lists hold the same correspondents with opposite remainders and the total row last;
// payments without bills count; no payment leaves LastPay empty; 0.005 of each of two bills
// counts 0.01 each; the contract telephone comes from a contract not terminated.
TEST_F(SetlReportsTest, CreditorsAndDebtors) {
  // Rounding shows on firm 11: 100.005 and 0.005 round to 100.01 and 0.01, giving 100.02, while
  // rounding their sum would give 100.01. The bill of 999 is dated after the report date, and the
  // flat bill of 5 belongs to another place. Firm 12 has a payment and no bill, firm 13 a bill and
  // no payment.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
                " (1, 0, 'guard', '2026-01-05', 1, 11, 100.005), (2, 0, 'guard', '2026-01-06', 1, 11, 0.005),"
                " (3, 0, 'guard', '2026-01-07', 1, 13, 10), (4, 0, 'guard', '2026-03-01', 1, 13, 999), (5, 0, 'flat', '2026-01-07', 2, 11, 5);"
                "INSERT INTO pay (keypay, FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
                " (1, 0, 'guard', '2026-01-10', 1, 11, 60), (2, 0, 'guard', '2026-01-11', 1, 12, 50),"
                " (3, 0, 'flat', '2026-03-15', 1, 11, 1);"
                // Дельта's guarded object telephones: the terminated contract's is not taken.
                "TRUNCATE AgrHdr, AgrObjSch;"
                "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, HstCode) VALUES (1, 1, 13, 48, 5), (2, 1, 13, 16, 6);"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone) VALUES (1, 1, 5, '99-99'), (2, 2, 6, '22-22');"));
  std::vector<std::string> lists[2];
  for (int mode : {0, 1}) {
    TGridCreDeb w;
    w.SetMode(mode);
    w.AskFilter = false;
    w.FltPlace->Value = Variant(QStringLiteral("guard"));
    w.FltPlace->DoChange();
    w.FltDate->SetValue(D(2026, 1, 31).Value());
    w.ShowPlain();
    w.Reopen();
    QApplication::processEvents();
    TDataSet* ds = w.GetDataSet();
    // Rows are taken in the grid's own order and not sorted here, so the comparison also checks
    // the order of names and the place of the total.
    for (ds->First(); !ds->Eof(); ds->Next())
      lists[mode].push_back((ds->FieldByName(QStringLiteral("Name"))->AsString() + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("SumPrc"))->AsString() + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("SumPay"))->AsString() + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("SumRest"))->AsString() + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("LastPay"))->AsString().left(10) + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("Phone"))->AsString() + QLatin1Char('|') +
                             ds->FieldByName(QStringLiteral("CntPhone"))->AsString())
                                .toStdString());
    EXPECT_TRUE(w.windowTitle().startsWith(PlaceCaption(mode ? U("Список кредиторов") : U("Список дебиторов"), QStringLiteral("guard"))));
    EXPECT_TRUE(w.windowTitle().endsWith(U(" на 31.01.2026г."))) << w.windowTitle().toStdString();
  }
  // The flat payment of 15.03 shows that LastPay is wider than the sums: it is taken from another
  // place and from after the report date, while SumPay stays at 60. The total remainder is 40,02 -
  // 50 + 10 = 0,02.
  EXPECT_EQ(lists[0], (std::vector<std::string>{"Вектор|100,02|60|40,02|15.03.2026|11-11|", "Гранит|0|50|-50|11.01.2026||",
                                                "Дельта|10|0|10|||22-22", "Итого:|110,02|110|0,02|||"}));
  // Mode 1 turns only the remainder round, payments less bills: 60 - 100,02 = -40,02.
  // Correspondents with a negative remainder stay in the list.
  EXPECT_EQ(lists[1], (std::vector<std::string>{"Вектор|100,02|60|-40,02|15.03.2026|11-11|", "Гранит|0|50|50|11.01.2026||",
                                                "Дельта|10|0|-10|||22-22", "Итого:|110,02|110|-0,02|||"}));
}

// A bill covered exactly by reversals and payments is not listed; one without a contract date
// keeps no contract text; one without an inspector is listed.
TEST_F(SetlReportsTest, DebtorAnalysis) {
  // The remainder is SumPrc - SumStr - SumPay: 100 - 40 - 60 = 0 drops bill 1, 100 - 0 - 30 = 70
  // and 50 - 0 - 0 = 50 keep the others. EmpCode is NULL throughout, so a join that required an
  // inspector would empty the result.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, NumDem, DateDem, EmpCode, SprPay, CodePay, SumPrc, SumStr, SumPay) VALUES"
                " (1, 0, 'guard', '1', '2026-01-05', 'Д-1', '2025-01-10', NULL, 1, 11, 100, 40, 60),"
                " (2, 0, 'guard', '2', '2026-01-06', 'Д-2', NULL, NULL, 1, 12, 100, 0, 30),"
                " (3, 0, 'guard', '3', '2026-01-07', 'Д-3', '2025-02-11', NULL, 1, 13, 50, 0, 0)"));
  TDebAnalysForm w;
  w.FltPlace->Value = Variant(QStringLiteral("guard"));
  w.FltPlace->DoChange();
  std::unique_ptr<TAmbQuery> q(NewQuery());
  // The statements build on one another through temporary tables, so they run in list order on one
  // query, which is closed before each.
  for (const QString& s : w.ReportSql()) {
    q->Close();
    RunQueryLines(q.get(), false, {s});
  }
  // The '<null>' marker tells a NULL contract text from an empty one; for the inspector's name the
  // two count as the same.
  EXPECT_EQ(Rows(q.get(), QStringLiteral("SELECT NumReg,DateReg,COALESCE(Dem,'<null>'),COALESCE(EmpName,''),CorName,SumOst::int FROM tmp_TmpA ORDER BY 1")),
            (std::vector<std::string>{"2|06.01.2026|<null>||Гранит|70", "3|07.01.2026|№ Д-3 от 11.02.2025||Дельта|50"}));
}

}  // namespace
