// The chief manager's personal account on the real test cluster: received, distributed and the
// remainders of allocations, limits of the year and the planning years and financing limits.
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "LimReport.h"
#include "LimTestFixture.h"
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

const QStringList kCols =
    QStringLiteral("Poluch Ispoln Ost Poluch1 Ispoln1 Ost1 Poluch2 Ispoln2 Ost2 PoluchBA IspolnBA OstBA PoluchPof IspolnPof OstPof").split(QLatin1Char(' '));

class LimLSTest : public LimTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (100,'100','Головной',0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12, Acc_501_14, Acc503_05, Acc_503_12, Acc_503_14, AccZabDtR, AccZabKt)"
                  " VALUES ('P1','501.15','501.12','501.14','503.15','503.12','503.14','508.10','508.20');"
                  "INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
                  " SELECT Deb, c, g, Cre, SumPrv, '2024-02-01', 100, 100, 'P1' FROM (VALUES"
                  " ('501.15','A','211','501.12',1000), ('501.12','A','211','501.14',1200), ('501.25','A','211','501.22',300),"
                  " ('501.22','A','211','501.24',100), ('501.35','A','211','501.32',50), ('503.15','A','211','503.12',700),"
                  " ('503.12','A','211','503.14',650), ('508.10','A','211','508.20',90), ('508.20','A','211','508.10',40),"
                  " ('501.15',NULL,NULL,'501.12',25), ('501.25','A','211','401.20',9)"  // no movement between the two
                  ") v(Deb, c, g, Cre, SumPrv);"));
    OpenWorkstation();
    LimLSState().DateBeg = D(2024, 1, 1);
    LimLSState().DateEnd = D(2024, 3, 31);
  }
};

// The planning years from the derived accounts, a negative remainder, the null code with the
// empty one, "Итого" and its copy "Всего"; the treasury switch changes nothing. A setting
// without a planning-year form leaves that year empty instead of counting one side alone.
TEST_F(LimLSTest, Rows) {
  const std::map<std::string, std::string> full{
      {"0 A/211", "1000 1200 -200 300 100 200 50 - 50 700 650 50 90 40 50"},
      {"0 /", "25 - 25 - - 0 - - 0 - - 0 - - 0"},
      {"1 /Итого", "1025 1200 -175 300 100 200 50 - 50 700 650 50 90 40 50"},
      {"2 /Всего", "1025 1200 -175 300 100 200 50 - 50 700 650 50 90 40 50"}};
  for (const bool kazn : {true, false}) {
    LimLSState().IsKazn = kazn;
    TGridLimLS w;
    w.CouNo = 0;
    w.Reopen();
    EXPECT_EQ(Rows(w, kCols), full) << kazn;
  }
  Admin->Exec(QStringLiteral("UPDATE BuhSetAnIspBud SET Acc_501_12 = '501.42'"));
  ResetBuhState();
  SetCurrentPlanId(QStringLiteral("P1"));
  TGridLimLS w;
  w.CouNo = 0;
  w.Reopen();
  EXPECT_EQ(Rows(w, kCols).at("1 /Итого"), "- - 0 - - 0 - - 0 700 650 50 90 40 50");
}

// The header of three levels, the legend, the drill-down labels and the cells they sum to.
TEST_F(LimLSTest, HeaderLegendAndDrillDown) {
  amb::test::ScriptedPrompter prompter;
  TGridLimLS w;
  ShowAllCentres(w, 1400);
  QStringList top;
  for (int i = 0; i < w.Grid->HeaderSections().Count(); ++i) {
    THeaderSection* s = w.Grid->HeaderSections().Items(i);
    top << s->Caption + QLatin1Char('/') + QString::number(s->Sections.Count());
  }
  EXPECT_EQ(top.join(QLatin1Char('|')).toStdString(),
            U("Код/5|Получено/4|Распределено/4|Подлежит распределению/4|Предельные объемы финансирования (ПОФ)/3").toStdString());
  THeaderSection* ost = w.Grid->HeaderSections().Items(3)->Sections.Items(1);
  EXPECT_EQ(ost->Caption, U("ЛИМИТЫ на текущ. финансовый год гр.2-гр.6"));
  EXPECT_EQ(ost->Sections.Items(0)->Caption, QStringLiteral("10"));
  w.FillLegend();
  ASSERT_EQ(w.LegendLines().size(), 7);
  EXPECT_EQ(w.LegendLines()[2], U("Распределено ЛИМИТЫ тек год=Дебет 501.12 Кредит 501.14"));
  QStringList seen;
  RecordDrillSums(seen, QStringLiteral("|"));
  DblClickCell(w, 1, "Ispoln1");
  DblClickCell(w, 1, "Poluch1");
  DblClickCell(w, 1, "PoluchPof");
  DblClickCell(w, 2, "Poluch");  // "Итого"
  EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(),
            U("Распределено план  1 год |: Дебет 501.22 Кредит 501.24|100/empty\n"
              "Получено план на 1 год |: Дебет 501.25 Кредит 501.22|300/empty\n"
              "Получены Предельные объемы финансирования (ПОФ) |: Дебет 508.10 Кредит 508.20|90/empty")
                .toStdString());
  prompter.Answer(IDOK);
  DblClickCell(w, 1, "Ost");
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя развернуть")});
  LimShowEntriesHook = nullptr;
}

}  // namespace
