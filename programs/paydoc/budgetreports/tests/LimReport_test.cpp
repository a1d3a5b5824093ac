// The limit reports on the real test cluster: a small chart with its report accounts, entries of
// every kind, procurements, payment orders and checks; the rows of both reports against a table
// computed by hand, the edge cases, the drill-down and the legend.
#include "AmbDBGridView.h"
#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "FormSetAccFoAnIspBud.h"
#include "FormFltLimExec.h"
#include "FormLegend.h"
#include "LimReport.h"
#include "LimTestFixture.h"
#include "WindowActions.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

const char* const kA = "07501020000000000111";
const char* const kB = "07501020000000000222";

const std::map<QString, QString> kNames{{QLatin1String(kA), QStringLiteral("A")}, {QLatin1String(kB), QStringLiteral("B")}};

class LimReportTest : public LimTestFixture {
protected:
  void SetUp() override {
    Connect();
    const QString a = QLatin1String(kA), b = QLatin1String(kB);
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakHdr, ZakLst, plp, PlpOsnovanie, AmbSedHdr, AmbSedLst, BankChek, BankChekLst;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (100,'100','Головной',0), (7,'007','Закрытый',1);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12, Acc501_03, Acc503_05, Acc_503_12, Acc503_03,"
                  " Acc304_05, Acc304_04, Acc304_04_5, Acc304_05_1, Acc304_05_2, Acc201_01)"
                  " VALUES ('P1','501.15','501.12','501.13','503.15','503.12','503.13','304.05','304.04','304.14','304.51','304.52','201.11');"));
    // Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, sum, date, centre, chart.
    const QString rows = QStringLiteral(
        "('501.15','A','211','501.13','A','211',1000,'2024-01-10',100,'P1'),"   // limits of the year
        "('501.15.1','A','211','501.13','A','211',200,'2024-03-05',100,'P1'),"  // a sub-account, in the month
        "('501.12','A','211','501.13','A','211',50,'2024-03-10',100,'P1'),"
        "('501.15','A','211','501.13','A','211',11,'2024-03-01',7,'P1'),"       // a closed centre
        "('503.15','A','211','503.13','A','211',3000,'2024-02-01',100,'P1'),"
        "('304.05','A','211','304.04','A','211',700,'2024-01-20',100,'P1'),"
        "('304.05','A','211','304.14','A','211',100,'2024-03-02',100,'P1'),"
        "('304.04','A','211','304.05','A','211',30,'2024-03-03',100,'P1'),"
        "('401.20','A','211','304.51','A','211',400,'2024-02-10',100,'P1'),"
        "('304.51','A','211','401.20','A','211',25,'2024-02-15',100,'P1'),"     // a restoration
        "('304.51','A','211','304.04','A','211',60,'2024-02-16',100,'P1'),"     // no restoration
        "('401.20','A','211','304.52','A','211',500,'2024-02-10',100,'P1'),"
        "('304.52','A','211','401.20','A','211',20,'2024-02-15',100,'P1'),"
        "('501.15','B',NULL,'501.13','B',NULL,300,'2024-01-15',100,'P1'),"      // null COSGU with the empty one
        "('501.15','B','','501.13','B','',5,'2024-01-15',100,'P1'),"
        "('501.15','A','211','501.13','A','211',9999,'2023-12-31',100,'P1'),"   // before the period
        "('501.15','A','211','501.13','A','211',777,'2024-01-10',100,'P2'),"    // another chart
        "('201.11','A','211','304.04','A','211',80,'2024-01-25',100,'P1'),"     // bank account, switch off
        "('401.20','A','211','201.11','A','211',45,'2024-02-20',100,'P1'),"
        "('201.11','A','211','401.20','A','211',7,'2024-02-21',100,'P1')");
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, Plan_Id)"
                               " SELECT Deb, replace(replace(DebCBC,'A','") +
                a + QStringLiteral("'),'B','") + b + QStringLiteral("'), DebCOSGU, Cre, replace(replace(CreCBC,'A','") + a +
                QStringLiteral("'),'B','") + b + QStringLiteral("'), CreCOSGU, SumPrv, DateReg::timestamp, DebReg, Plan_Id FROM (VALUES ") + rows +
                QStringLiteral(") v(Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, Plan_Id);"
                               "UPDATE BUHPROV SET CreReg = DebReg, Reg = DebReg;"));
    // A procurement with lines (its own codes and cost do not count), one without, one too early.
    Admin->Exec(QStringLiteral("INSERT INTO ZakHdr (Id, NumReg, DateReg, Cbc, COSGU, Cost) VALUES"
                               " (1, 1, '2024-02-01', '") + a + QStringLiteral("', '211', 999), (2, 2, '2024-01-01', '") + a +
                QStringLiteral("', '211', 60), (3, 3, '2023-12-31', '") + a + QStringLiteral("', '211', 1);"
                               "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Cbc, COSGU, SumAll) VALUES (1, 1, 1, '") + a +
                QStringLiteral("', '211', 150), (2, 1, 1, '") + b + QStringLiteral("', NULL, 40);"));
    // Orders on their way and not; checks likewise.
    Admin->Exec(QStringLiteral(
                    "INSERT INTO AmbSedHdr (ID, Kind) VALUES (1, 0);"
                    "INSERT INTO AmbSedLst (HdrCode, ImpCode, IsDeb) VALUES (1, '11111111-1111-1111-1111-111111111111', 2),"
                    " (1, '22222222-2222-2222-2222-222222222222', 1);"
                    "INSERT INTO plp (BCCFix, SumDoc, DateSend, CurStat, FlgExec, ImpCode, RegCode, DateReg) VALUES"
                    " ('@A211', 120, '2024-02-02', 1, 0, NULL, 100, '2024-02-01'),"
                    " ('@A211', 1000, '2024-02-02', 1, 1, NULL, 100, '2024-02-01'),"
                    " ('@A211', 33, '2024-02-02', 1, 0, '11111111-1111-1111-1111-111111111111', 100, '2024-02-01'),"
                    " ('@A211', 44, '2024-02-02', 1, 0, '22222222-2222-2222-2222-222222222222', 100, '2024-02-01'),"
                    " ('@A211', 55, NULL, 1, 0, NULL, 100, '2024-02-01'),"
                    " ('@A211', 66, '2024-02-02', 1, 0, NULL, 7, '2024-02-01');"
                    "INSERT INTO BankChek (ID, DateSend, PrvDate, Reg, RegDate, RegNum) VALUES"
                    " (1, '2024-02-11', NULL, 100, '2024-02-10', '1'), (2, '2024-02-11', '2024-02-12', 100, '2024-02-10', '2');"
                    "INSERT INTO BankChekLst (HdrCode, Cbc, AllSum, Osnov) VALUES (1, '@A211', 10, 'Хоз'), (1, '@B226', 15, 'Связь'),"
                    " (2, '@A211', 500, 'Проведен');")
                    .replace(QStringLiteral("@A"), a)
                    .replace(QStringLiteral("@B"), b));
    if (!FormList()) CreateFormList();
    OpenWorkstation();
    for (TLimReportState* s : {&LimExecState(), &LimWaitState()}) {
      s->DateBeg = D(2024, 1, 1);
      s->DateEnd = D(2024, 3, 15);
      s->IsKazn = true;
      s->CouClosedMode = 0;
    }
  }


};

const QStringList kExecCols = QStringLiteral("LBO_Year LBO_Month BA_Year BA_Month Polucheno Otozvano Rashod VosstanovLbo RashodBA VosstanovBA OstLBO OstFin OstBA Zakup")
                                  .split(QLatin1Char(' '));

// Both switch states of the execution report against the hand-computed table: sub-accounts and
// the month start count, the restoration against Acc304_04 does not, null COSGU joins the empty
// one, a procurement with lines counts by its lines (DateBeg itself included), and with the
// switch off OstBA equals BA_Year.
TEST_F(LimReportTest, ExecutionReportRows) {
  struct Case {
    bool Kazn;
    std::map<std::string, std::string> Rows;
  };
  const Case cases[] = {
      {true,
       {{"0 A/211", "1261 261 3000 - 800 30 375 25 480 20 886 395 2520 210"},
        {"0 B/", "305 - - - - - 0 - 0 - 305 0 0 40"},
        {"1 /Итого", "1566 261 3000 - 800 30 375 25 480 20 1191 395 2520 250"},
        {"2 /Всего", "1566 261 3000 - 800 30 375 25 480 20 1191 395 2520 250"}}},
      {false,
       {{"0 A/211", "1261 261 3000 - 80 - 38 7 0 - 1223 42 3000 210"},
        {"0 B/", "305 - - - - - 0 - 0 - 305 0 0 40"},
        {"1 /Итого", "1566 261 3000 - 80 - 38 7 0 - 1528 42 3000 250"},
        {"2 /Всего", "1566 261 3000 - 80 - 38 7 0 - 1528 42 3000 250"}}},
  };
  for (const Case& c : cases) {
    LimExecState().IsKazn = c.Kazn;
    TGridLimExec w;
    w.CouNo = 0;
    w.Reopen();
    const auto rows = Rows(w, kExecCols, kNames);
    EXPECT_EQ(rows, c.Rows) << "switch " << c.Kazn;
    EXPECT_FALSE(TableExists(w.WorkTable())) << "the working table is dropped";
  }
}

const QStringList kWaitCols =
    QStringLiteral("LBO_Year Rashod Vosstanov OstLBO OstFin WaitVypl_Year BnkChk").split(QLatin1Char(' '));

// The expected payments and checks: executed, unsent and foreign-imported orders stay out; a
// check counts each line under its code; the closed-centre choice sorts entries and orders.
TEST_F(LimReportTest, ExpectedPaymentsRows) {
  struct Case {
    int Closed;
    std::map<std::string, std::string> Rows;
  };
  const Case cases[] = {
      {0,
       {{"0 A/211", "1250 375 25 712 232 153 10"},
        {"0 B/", "305 0 - 305 0 - -"},
        {"0 B/226", "- 0 - -15 -15 - 15"},
        {"1 /Итого", "1555 375 25 1002 217 153 25"},
        {"2 /Всего", "1555 375 25 1002 217 153 25"}}},
      {1, {{"0 A/211", "11 0 - -55 -66 66 -"}, {"1 /Итого", "11 0 - -55 -66 66 -"}, {"2 /Всего", "11 0 - -55 -66 66 -"}}},
      {2,
       {{"0 A/211", "1261 375 25 657 166 219 10"},
        {"0 B/", "305 0 - 305 0 - -"},
        {"0 B/226", "- 0 - -15 -15 - 15"},
        {"1 /Итого", "1566 375 25 947 151 219 25"},
        {"2 /Всего", "1566 375 25 947 151 219 25"}}},
  };
  for (const Case& c : cases) {
    LimWaitState().CouClosedMode = c.Closed;
    TGridLimWait w;
    w.CouNo = 0;
    w.Reopen();
    EXPECT_EQ(Rows(w, kWaitCols, kNames), c.Rows) << "closed choice " << c.Closed;
  }
}

// The month start, a cleared date, an empty period and a centre other than 100.
TEST_F(LimReportTest, PeriodAndCentreEdges) {
  EXPECT_EQ(MonthStart(D(2024, 1, 1), D(2024, 3, 15)).Value(), D(2024, 3, 1).Value());
  EXPECT_EQ(MonthStart(D(2024, 3, 10), D(2024, 3, 15)).Value(), D(2024, 3, 10).Value());

  struct Case {
    const char* Name;
    TDateTime Beg, End;
    int Own;
    std::map<std::string, std::string> Rows;
  };
  const Case cases[] = {
      {"no entries", D(2025, 1, 1), D(2025, 1, 31), 100,
       {{"1 /Итого", "- - - - - - - - - - - - - -"}, {"2 /Всего", "- - - - - - - - - - - - - -"}}},
      {"cleared start", TDateTime(), D(2024, 1, 10), 100,
       {{"0 A/211", "10999 1000 - - - - 0 - 0 - 10999 0 0 61"},
        {"1 /Итого", "10999 1000 - - - - 0 - 0 - 10999 0 0 61"},
        {"2 /Всего", "10999 1000 - - - - 0 - 0 - 10999 0 0 61"}}},
      {"centre 5: no procurements", D(2024, 1, 1), D(2024, 1, 10), 5,
       {{"0 A/211", "1000 1000 - - - - 0 - 0 - 1000 0 0 -"},
        {"1 /Итого", "1000 1000 - - - - 0 - 0 - 1000 0 0 -"},
        {"2 /Всего", "1000 1000 - - - - 0 - 0 - 1000 0 0 -"}}},
  };
  for (const Case& c : cases) {
    LimExecState().DateBeg = c.Beg;
    LimExecState().DateEnd = c.End;
    Cou->CouNo = c.Own;
    TGridLimExec w;
    w.CouNo = 0;
    w.Reopen();
    EXPECT_EQ(Rows(w, kExecCols, kNames), c.Rows) << c.Name;
  }
  // A step whose accounts are both left out adds nothing rather than every entry of the chart.
  TGridLimExec w;
  EXPECT_TRUE(EntrySumsSql({.NN = 2, .Side = TEntrySide::Credit, .Column = QStringLiteral("Rashod")}, w.StepContext()).isEmpty());
  EXPECT_FALSE(EntrySumsSql({.NN = 2, .Side = TEntrySide::Credit, .Column = QStringLiteral("Rashod"), .Cre = QStringLiteral("304.51")},
                            w.StepContext())
                   .isEmpty());
}

// An unset account setting adds nothing, even as the credit a restoration leaves out, and its
// list is empty as its cell; the clerk is told the setting's caption once, not at each rebuild.
TEST_F(LimReportTest, UnsetSettingAddsNothingAndIsNamedOnce) {
  Admin->Exec(QStringLiteral("UPDATE BuhSetAnIspBud SET Acc304_04 = NULL"));
  MarkReportAccountsStale();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TGridLimExec w;
  ShowAllCentres(w);
  const std::map<std::string, std::string> a{{"0 A/211", "1261 261 3000 - 100 - 400 - 500 - 861 -300 2500 210"}};
  auto rows = Rows(w, kExecCols, kNames);
  EXPECT_EQ(rows["0 A/211"], a.at("0 A/211"));
  EXPECT_EQ(prompter.Texts(), QStringList{U("В настройке счетов для отчетов не задан счет «Внутренние расчеты между главными распорядителями и "
                                            "получателями средств»: суммы по нему не подсчитаны.")});
  QStringList seen;
  RecordDrillSums(seen);
  DblClickCell(w, 0, "VosstanovLbo");
  LimShowEntriesHook = nullptr;
  ASSERT_EQ(seen.size(), 1);
  EXPECT_TRUE(seen.first().endsWith(QStringLiteral("empty/empty"))) << seen.first().toStdString();
  w.Reopen();
  EXPECT_EQ(prompter.Texts().size(), 1) << "told once";
}

// The drill-down of a detail cell: the upper and lower lists hold the entries of the cell's
// operands; a total row does nothing; a remainder cannot be opened.
TEST_F(LimReportTest, DrillDown) {
  amb::test::ScriptedPrompter prompter;
  TGridLimExec w;
  ShowAllCentres(w);
  QStringList seen;
  RecordDrillSums(seen);
  DblClickCell(w, 0, "Rashod");
  DblClickCell(w, 0, "LBO_Year");
  DblClickCell(w, 0, "VosstanovLbo");
  DblClickCell(w, 2, "Rashod");  // "Итого"
  EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(), (QStringList{U("Расход ЛБО  : Кредит 304.51 | за вычетом  : Дебет 304.51 кроме Кредит 304.04 | 400/25"),
                               U("ЛБО за год : Дебет 501.12 Кредит 501.13 | : Дебет 501.15 Кредит 501.13 | 50/1211"),
                               U("Восстановлено ЛБО  | : Дебет 304.51 кроме Кредит 304.04 | empty/25")}).join(QLatin1Char('\n')).toStdString());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  prompter.Answer(IDOK);
  DblClickCell(w, 0, "OstLBO");
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя развернуть")});
  LimShowEntriesHook = nullptr;
  // The procurement register lists what the cell counts, DateBeg itself included.
  const QString zak = w.ZakupCondition(QLatin1String(kA), QStringLiteral("211"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM ZakHdr Hdr WHERE ") + zak), QStringLiteral("1,2"));
}

// The five code columns stay in place while the user walks the figures to the right.
TEST_F(LimReportTest, CodeColumnsStayInPlace) {
  TGridLimExec w;
  w.CouNo = 0;
  w.resize(700, 320);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  QTableView* frozen = w.Grid->FrozenView();
  ASSERT_NE(frozen, nullptr);
  QStringList fixed;
  for (int c = 0; c < w.Grid->Columns().Count(); ++c)
    if (!frozen->isColumnHidden(c)) fixed << w.Grid->Columns()[c]->FieldName();
  EXPECT_EQ(fixed, (QStringList{QStringLiteral("PPP"), QStringLiteral("FKR"), QStringLiteral("KCSR"), QStringLiteral("KVR"), QStringLiteral("COSGU")}));
  w.Grid->setFocus();
  for (int i = 0; i < w.Grid->Columns().Count(); ++i) QTest::keyClick(w.Grid, Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_GT(w.Grid->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_EQ(frozen->columnViewportPosition(0), 0);
  EXPECT_GE(w.Grid->columnViewportPosition(w.Grid->currentIndex().column()), frozen->width());
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/lim_exec_scrolled.png"));
}

// The legend names the current accounts, "Пустой" for an unset one, and the lines of the switch
// state; the picture of the report and of its legend.
TEST_F(LimReportTest, LegendAndScreens) {
  TGridLimExec w;
  w.CouNo = 0;
  w.resize(1400, 320);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  w.FillLegend();
  const QStringList on = w.LegendLines();
  ASSERT_EQ(on.size(), 12);
  EXPECT_EQ(on[0], U("Счет берется из настройки КБК"));
  EXPECT_EQ(on[3], U("Учтено= ДТ 501.13 КТ Пустой"));
  EXPECT_EQ(on[7], U("Восстановлено ЛБО = ДТ 304.51 кроме КТ 304.04"));
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/lim_exec.png"));
  {
    QList<TLegendRecord> entries;
    for (const TLegendRecord& r : w.Legend)
      if (!r.Text.isEmpty()) entries << r;
    TFormLegend legend;
    legend.SetEntries(entries);
    legend.resize(520, 320);
    legend.show();
    QApplication::processEvents();
    amb::test::grabPng(&legend, amb::test::screensFolder() + QStringLiteral("/lim_exec_legend.png"));
  }
  LimExecState().IsKazn = false;
  w.FillLegend();
  EXPECT_EQ(w.LegendLines().size(), 7);
  EXPECT_EQ(w.LegendLines()[6], U("Расход ЛБО = КТ 201.11-Восстановлено"));

  TGridLimWait wait;
  wait.FillLegend();
  EXPECT_EQ(wait.LegendLines()[10], U("Расход БА = КТ 304.52"));
}

// The settings window: read-only at another centre; after OK the next build reads the new
// accounts; a cancelled list at saving says "Не введены счета!".
TEST_F(LimReportTest, SettingsWindow) {
  amb::test::ScriptedPrompter prompter;
  Cou->CouNo = 5;
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormSetAccFoAnIspBud*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Mode, actView);
    EXPECT_EQ(f->Pages->currentIndex(), 1);
    f->close();
  });
  EXPECT_FALSE(EditReportAccountSettings());

  Cou->CouNo = 100;
  Admin->Exec(U("DELETE FROM buhplan WHERE Plan_Id='P1';"
                "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','501.12','12','Лимиты к распределению',1),"
                " ('P1','501.15','15','Полученные лимиты',1)"));
  EXPECT_EQ(ReportAccountValue(QStringLiteral("Acc501_05")), QStringLiteral("501.15"));
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormSetAccFoAnIspBud*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Mode, actChange);
    auto* e = f->findChild<TAmbFldRefLookup*>(QStringLiteral("EAcc501_05"));
    ASSERT_NE(e, nullptr);
    // The clerk types into the window in front: the lookup keeps its cursor only while focused.
    QApplication::setActiveWindow(f);
    e->setFocus();
    e->selectAll();
    amb::test::typeText(e, QStringLiteral("501.12"));
    f->BtnOk->setFocus();
    f->BtnOk->click();
    EXPECT_FALSE(f->isVisible());
  });
  EXPECT_TRUE(EditReportAccountSettings());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Acc501_05 FROM BuhSetAnIspBud")), QStringLiteral("501.12"));
  EXPECT_EQ(ReportAccountValue(QStringLiteral("Acc501_05")), QStringLiteral("501.12"));

  Admin->Exec(U("UPDATE BuhSetAnIspBud SET SpisAcc_999='501.15'"));
  SelectSpisAccountsHook = [](QString&) { return false; };
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormSetAccFoAnIspBud*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->ChooseSpisAccounts());
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    f->close();
  });
  prompter.AnswerNo();
  EditReportAccountSettings();
  SelectSpisAccountsHook = nullptr;
  EXPECT_TRUE(prompter.Texts().contains(U("Не введены счета!"))) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// The filter dialog: OK stores the switch, the closed choice (only where the report uses it) and
// the centre; cancel changes nothing.
TEST_F(LimReportTest, FilterDialog) {
  const auto answer = [](bool Ok) {
    amb::test::onModal([Ok](QWidget* W) {
      auto* f = qobject_cast<TFormFltLimExec*>(W);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->EReg->isEnabled());
      f->EIsKazn->setChecked(false);
      f->RGCloseItems[2]->setChecked(true);
      if (Ok) f->BtnOk->click();
      else f->BtnCancel->click();
    });
  };
  TGridLimWait wait;
  answer(false);
  EXPECT_FALSE(wait.EditFilter());
  EXPECT_TRUE(LimWaitState().IsKazn);
  answer(true);
  EXPECT_TRUE(wait.EditFilter());
  EXPECT_FALSE(LimWaitState().IsKazn);
  EXPECT_EQ(LimWaitState().CouClosedMode, 2);
  EXPECT_EQ(LimWaitState().DateBeg.Value(), D(2024, 1, 1).Value());
  EXPECT_EQ(wait.CouNo, 100);
  TGridLimExec exec;
  answer(true);
  EXPECT_TRUE(exec.EditFilter());
  EXPECT_FALSE(LimExecState().IsKazn);
  EXPECT_EQ(LimExecState().CouClosedMode, 0);
}

// The documents behind the expected payments and the checks of a cell sum to the cell, for each
// closed-centre choice.
TEST_F(LimReportTest, DocumentDrillDownsSumToTheCell) {
  struct Case {
    int Closed;
    const char* Orders;
    const char* Checks;
  };
  const Case cases[] = {{0, "153", "10"}, {1, "66", ""}, {2, "219", "10"}};
  TGridLimWait w;
  w.CouNo = 0;
  w.Reopen();  // makes the centres' table of the connection
  // The admin connection reads the centres as the report's connection does.
  Admin->Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_Cou AS SELECT Id, IsClose FROM AmbReg"));
  for (const Case& c : cases) {
    LimWaitState().CouClosedMode = c.Closed;
    const QString orders = Admin->Scalar(
        QStringLiteral("SELECT COALESCE(SUM(Plp.SumDoc),0)::int::text FROM plp Plp"
                       " LEFT OUTER JOIN AmbSedLst Sed ON Sed.ImpCode = Plp.ImpCode AND Sed.IsDeb = 2 WHERE ") +
        w.WaitOrdersCondition(QLatin1String(kA), QStringLiteral("211")));
    EXPECT_EQ(orders, QString::fromLatin1(c.Orders).isEmpty() ? QStringLiteral("0") : QLatin1String(c.Orders)) << c.Closed;
    const QString checks = Admin->Scalar(QStringLiteral("SELECT SUM(AllSum)::int::text FROM (") +
                                         w.ChecksSql(QLatin1String(kA), QStringLiteral("211")).join(QLatin1Char('\n')) + QStringLiteral(") c"));
    EXPECT_EQ(checks, QLatin1String(c.Checks)) << c.Closed;
  }
}

}  // namespace
