// The recipient's personal account on the real test cluster: a small chart with every step's
// entries, orders and check lines with and without a COSGU of their own; the rows against a table
// computed by hand, the drill-downs and the legend.
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormPlacement.h"
#include "GridPrintParms.h"
#include "GridProvDblClick.h"
#include "FakePrinterBackend.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "GuiTest.h"
#include "LimReport.h"
#include "LimTestFixture.h"
#include "MenuBuh.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Seventeen characters: the COSGU of a document without its own follows them.
const char* const kA = "07501020000000111";
const char* const kB = "07501020000000222";

const QStringList kCols = QStringLiteral("BA_Year BA_Month LBO_Year LBO_Month PredFin Polucheno Rashod Vosstanov OstFin OstLBO BO_Uchten BO_Ispoln OstBO "
                                         "WaitVypl_Year BnkChk")
                              .split(QLatin1Char(' '));

const std::map<QString, QString> kNames{{QLatin1String(kA), QStringLiteral("A")}, {QLatin1String(kB), QStringLiteral("B")}};

class LimAccTest : public LimTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, plp, PlpOsnovanie, AmbSedHdr, AmbSedLst, BankChek, BankChekLst;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (100,'100','Головной',0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc_503_12, Acc503_05, Acc503_03, Acc_501_12, Acc501_05, Acc501_03, AccZabDt, AccZabKt,"
                  " Acc304_05_1, Acc304_05_2, Acc304_04, Acc502_01, Acc502_17, Acc502_12)"
                  " VALUES ('P1','503.12','503.15','503.13','501.12','501.15','501.13','508.10','508.20','304.51','304.52','304.04',"
                  "'502.11','502.17','502.12');"));
    // Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, sum, date.
    const QString rows = QStringLiteral(
        "('503.12','A','211','503.13','A','211',500,'2024-01-10'),"
        "('503.15','A','211','503.13','A','211',300,'2024-03-05'),"    // in the month
        "('501.12','A','211','501.13','A','211',400,'2024-01-15'),"
        "('501.15.1','A','211','501.13','A','211',200,'2024-03-02'),"  // a sub-account, in the month
        "('508.10','A','211','508.20','A','211',900,'2024-01-20'),"
        "('304.51','A','211','304.04','X','999',800,'2024-01-21'),"    // financing: the debit codes count
        "('304.52','A','211','304.04','X','999',100,'2024-01-22'),"
        "('401.20','X','999','304.51','A','211',350,'2024-02-10'),"    // cash payments: the credit codes
        "('401.20','X','999','304.52','A','211',150,'2024-02-11'),"
        "('304.51','A','211','401.20','X','999',30,'2024-02-15'),"     // a restoration
        "('501.13','X','999','502.11','A','211',600,'2024-02-01'),"
        "('502.17','X','999','502.11','A','211',50,'2024-02-02'),"
        "('502.11','X','999','502.12','A','211',250,'2024-02-03'),"
        "('501.15','A','211','501.13','A','211',9999,'2023-12-31'),"   // before the period
        "('501.15','B','','501.13','B','',70,'2024-01-05')");
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
                               " SELECT Deb, replace(replace(DebCBC,'A','%1'),'B','%2'), DebCOSGU, Cre, replace(replace(CreCBC,'A','%1'),'B','%2'),"
                               " CreCOSGU, SumPrv, DateReg::timestamp, 100, 100, 'P1' FROM (VALUES ")
                    .arg(QLatin1String(kA), QLatin1String(kB)) +
                rows + QStringLiteral(") v(Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg)"));
    // Orders on their way with and without their own COSGU, one executed; check lines likewise.
    Admin->Exec(QStringLiteral("INSERT INTO plp (BCCFix, CosGU, SumDoc, DateSend, CurStat, FlgExec, RegCode, DateReg) VALUES"
                               " ('@A', '211', 100, '2024-02-02', 1, 0, 100, '2024-02-01'),"
                               " ('@A211', NULL, 40, '2024-02-02', 1, 0, 100, '2024-02-01'),"
                               " ('@A211', '', 1000, '2024-02-02', 1, 1, 100, '2024-02-01');"
                               "INSERT INTO BankChek (ID, DateSend, PrvDate, Reg, RegDate, RegNum) VALUES (1, '2024-02-11', NULL, 100, '2024-02-10', '1');"
                               "INSERT INTO BankChekLst (HdrCode, Cbc, Cosgu, AllSum, Osnov) VALUES (1, '@A', '211', 7, 'x'), (1, '@A211', NULL, 3, 'y');")
                    .replace(QStringLiteral("@A"), QLatin1String(kA)));
    OpenWorkstation();
    LimAccState().DateBeg = D(2024, 1, 1);
    LimAccState().DateEnd = D(2024, 3, 15);
    LimAccState().CouClosedMode = 2;
  }


};

// The hand-computed table: the orders and check lines with and without their own COSGU land in
// one row, PredFin is the financing limit's entries, the cash payment is net of restorations, the remainders follow their
// formulas with null operands as 0, and "Всего" copies "Итого".
TEST_F(LimAccTest, RowsAgainstTheHandTable) {
  TGridLimAcc w;
  w.CouNo = 0;
  w.Reopen();
  const std::string total = "800 300 670 200 900 900 470 30 1000 820 650 250 180 140 10";
  const std::map<std::string, std::string> expected{{"0 A/211", "800 300 600 200 900 900 470 30 930 750 650 250 180 140 10"},
                                                    {"0 B/", "- - 70 - - - 0 - 70 70 - - 0 - -"},
                                                    {"1 /Итого", total},
                                                    {"2 /Всего", total}};
  EXPECT_EQ(Rows(w, kCols, kNames), expected);
  EXPECT_TRUE(w.GetDataSet()->FieldByName(QStringLiteral("Otozvano"))->IsNull());
  EXPECT_EQ(w.Grid->Columns()[5]->Caption(), QStringLiteral("1"));
  EXPECT_EQ(w.Grid->Columns()[19]->Caption(), QStringLiteral("15"));

  // A setting left empty: its step adds nothing instead of every entry of the chart.
  Admin->Exec(QStringLiteral("UPDATE BuhSetAnIspBud SET Acc304_05_2 = NULL"));
  ResetBuhRefs();
  ResetBuhState();
  SetCurrentPlanId(QStringLiteral("P1"));
  w.Reopen();
  EXPECT_EQ(Rows(w, kCols, kNames)["0 A/211"], "800 300 600 200 900 800 320 30 1080 750 650 250 330 140 10");
}

// Each entries list pair sums to its cell (the cash payments less the restorations),
// a remainder cannot be drilled, a total row does nothing, and the documents behind the expected
// payments and the checks are those the cell sums.
TEST_F(LimAccTest, DrillDowns) {
  amb::test::ScriptedPrompter prompter;
  TGridLimAcc w;
  ShowAllCentres(w);
  QStringList seen;
  RecordDrillSums(seen);
  QStringList orders;
  ShowWaitOrdersHook = [&](QWidget*, const QString&) { orders << QStringLiteral("wait"); };
  ShowAccOrdersHook = [&](QWidget*, const QString& Condition) { orders << Condition; };
  for (const char* f : {"LBO_Year", "LBO_Month", "BA_Year", "Polucheno", "Vosstanov", "Rashod", "BO_Uchten", "BO_Ispoln", "PredFin"}) DblClickCell(w, 0, f);
  DblClickCell(w, 2, "LBO_Year");  // "Итого"
  const QStringList want{U("ЛБО за год : Дебет 501.12 Кредит 501.13 | : Дебет 501.15 Кредит 501.13 | 400/200"),
                         U("ЛБО за месяц : Дебет 501.12 Кредит 501.13 | : Дебет 501.15 Кредит 501.13 | 0/200"),
                         U("Бюджетные обязательства за год : Дебет 503.12 Кредит 503.13 | : Дебет 503.15 Кредит 503.13 | 500/300"),
                         U("Объем финансирования расходов : Дебет 304.51 Кредит 304.04 | : Дебет 304.52 Кредит 304.04 | 800/100"),
                         U("Восстановлено : Дебет 304.52 кроме Кредит 304.04 | : Дебет 304.51 кроме Кредит 304.04 | 0/30"),
                         U("Расход : Кредит 304.51,304.52 | за вычетом восстановленных: Дебет 304.51,304.52 кроме Кредит 304.04 | 500/30"),
                         U("Учтено : Дебет 502.17 Кредит 502.11 | : Дебет 501.13 Кредит 502.11 | 50/600"),
                         U("Исполнено  | : Дебет 502.11 Кредит 502.12 | empty/250"),
                         U("Предельный объем финансирования : Дебет 508.10 Кредит 508.20 |  | 900/empty")};
  EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
  // Each cell is its lists' sum, the cash payment its payments less its restorations.
  const QStringList cells = QStringLiteral("LBO_Year LBO_Month BA_Year Polucheno Vosstanov Rashod BO_Uchten BO_Ispoln PredFin").split(QLatin1Char(' '));
  w.GetDataSet()->First();
  for (int i = 0; i < cells.size(); ++i) {
    const QStringList sums = seen[i].section(QStringLiteral(" | "), -1).split(QLatin1Char('/'));
    const auto value = [&](int k) { return sums[k] == QLatin1String("empty") ? 0 : sums[k].toInt(); };
    const int lists = cells[i] == QLatin1String("Rashod") ? value(0) - value(1) : value(0) + value(1);
    EXPECT_EQ(lists, qRound(w.GetDataSet()->FieldByName(cells[i])->AsFloat())) << cells[i].toStdString();
  }
  for (const char* f : {"OstFin", "OstLBO", "OstBO"}) {
    prompter.Answer(IDOK);
    DblClickCell(w, 0, f);
  }
  EXPECT_EQ(prompter.Texts(), QStringList(3, U("Нельзя развернуть")));
  LimShowEntriesHook = nullptr;

  DblClickCell(w, 0, "WaitVypl_Year");
  ASSERT_EQ(orders.size(), 1);
  EXPECT_EQ(orders[0], w.WaitOrdersCondition(QLatin1String(kA), QStringLiteral("211")));
  ShowWaitOrdersHook = nullptr;
  ShowAccOrdersHook = nullptr;
  const QString sum = Admin->Scalar(QStringLiteral("SELECT SUM(Plp.SumDoc)::int::text FROM plp Plp"
                                                   " LEFT OUTER JOIN AmbSedLst Sed ON Sed.ImpCode = Plp.ImpCode AND Sed.IsDeb = 2 WHERE ") +
                                    orders[0]);
  EXPECT_EQ(sum, QStringLiteral("140"));
  const QString checks = Admin->Scalar(QStringLiteral("SELECT SUM(AllSum)::int::text FROM (") +
                                       w.ChecksSql(QLatin1String(kA), QStringLiteral("211")).join(QLatin1Char('\n')) + QStringLiteral(") c"));
  EXPECT_EQ(checks, QStringLiteral("10"));
}

TEST_F(LimAccTest, LegendAndCaption) {
  TGridLimAcc w;
  w.CouNo = 0;
  w.resize(1600, 420);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/lim_acc.png"));
  w.FillLegend();
  const QStringList l = w.LegendLines();
  ASSERT_EQ(l.size(), 11);
  EXPECT_EQ(l[2], U("Лимиты бюджетных обязательств = ДТ 501.15(р) или 501.12") + TGridLimAcc::OwnKindLabel() + U(" КТ 501.13"));
  EXPECT_EQ(l[4], U("Объем финансирования расходов = ДТ 304.51,304.52 КТ 304.04"));
  EXPECT_EQ(l[9], U("Учтено= ДТ 501.13 и 502.17 КТ 502.11"));
  // The accounting menu of chiefacc opens the report by its item.
  const TBuhMenuOpener* opener = FindBuhMenuOpener(QStringLiteral("nLimAcc"));
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(opener->FormClass.ClassName(), QStringLiteral("TGridLimAcc"));
  EXPECT_TRUE(WindowCaptionLines(&w).startsWith(U("Отчет о состоянии лицевого счета получателя бюджетных средств (2016)\nза период ")));
}

}  // namespace

namespace {

// Every limit report prints landscape: the print parameters a limit report starts with.
TEST_F(LimAccTest, LimitReportsPrintLandscape) {
  const auto landscape = [](TGridLimReport& W) {
    auto* p = dynamic_cast<TGridPrintParms*>(W.PrintParms);
    return p && p->Orientation == 1;
  };
  amb::test::ScriptedPrompter prompter;
  TFakePrinterBackend office{{prtest::Printer("Office")}};
  InstallPrintHooks();
  TGridLimExec exec;
  TGridLimWait wait;
  TGridLimAcc acc;
  TGridLimBO bo;
  TGridLimLS ls;
  for (TGridLimReport* w : std::initializer_list<TGridLimReport*>{&exec, &wait, &acc, &bo, &ls}) {
    EXPECT_TRUE(landscape(*w)) << w->objectName().toStdString();
  }
  amb::test::ForgetPrintHooks();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
