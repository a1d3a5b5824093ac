// Form 0531707 on the real test cluster: limits and obligations of the year and the planning
// years, the plan-schedule's expected obligations, each switch state against a hand-worked table,
// the drill-down and the columns of the head centre.
#include "AmbDBGridView.h"
#include "AmbPreviewBox.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include "AmbDatabase.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridProvDblClick.h"
#include "DateUtils.h"
#include "GuiTest.h"
#include "PrintPanel.h"
#include "FakePrinterBackend.h"
#include "PrintTestSupport.h"
#include "LibMainHooks.h"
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
    QStringLiteral("LBO_Year LBO_Year1 LBO_Year2 BO_Uchten BO_Uchten1 BO_Uchten2 BO_Ispoln BO_NeIspoln OstBO OstBO1 OstBO2 PlanBO PlanOst")
        .split(QLatin1Char(' '));

class LimBOTest : public LimTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakPlanHdr;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (100,'100','Головной',0), (7,'007','Седьмой',0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12, Acc501_03, Acc502_01, Acc502_17, Acc502_12)"
                  " VALUES ('P1','501.15','501.12','501.13','502.11','502.17','502.12');"
                  "INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
                  " SELECT Deb, c, g, Cre, c, g, SumPrv, DateReg::timestamp, 100, 100, 'P1' FROM (VALUES"
                  " ('501.15','A','211','501.13',1000,'2024-01-10'),"
                  " ('501.12','A','211','501.13',200,'2024-01-11'),"
                  " ('501.25','A','211','501.23',300,'2024-01-12'),"   // the first planning year
                  " ('501.22','A','211','501.23',50,'2024-01-12'),"
                  " ('501.35','A','211','501.33',400,'2024-01-13'),"   // the second
                  " ('501.13','A','211','502.11',600,'2024-02-01'),"
                  " ('502.17','A','211','502.11',100,'2024-02-02'),"
                  " ('501.23','A','211','502.21',120,'2024-02-03'),"
                  " ('501.33','A','211','502.31',130,'2024-02-04'),"
                  " ('502.11','A','211','502.12',450,'2024-03-01'),"
                  " ('501.15','B','226','501.13',80,'2024-01-20'),"
                  " ('501.15','A','211','501.13',9999,'2023-12-31')"    // before the period
                  ") v(Deb, c, g, Cre, SumPrv, DateReg);"
                  // Counted; concluded; next year; without codes; registered after the period.
                  "INSERT INTO ZakPlanHdr (Id, Cbc, COSGU, BegCost, DateBeg, DateReg, Zakl) VALUES"
                  " (1,'A','211',90,'2024-02-01','2024-01-15',0), (2,'A','211',1000,'2024-02-01','2024-01-15',1),"
                  " (3,'A','211',7,'2025-01-10','2024-01-15',0), (4,NULL,NULL,11,'2024-03-01','2024-03-01',NULL),"
                  " (5,'A','211',5,'2024-02-01','2024-04-02',0);"));
    OpenWorkstation();
    LimBOState().DateBeg = D(2024, 1, 1);
    LimBOState().DateEnd = D(2024, 3, 31);
    LimBOState().IsKazn = true;
  }


};

// The planning years come from the derived accounts; the plan positions counted are those of
// DateBeg's year, registered by DateEnd and not concluded, a code-less one under the empty code;
// with the switch off the obligations are empty and the remainders equal the limits.
TEST_F(LimBOTest, RowsByTheSwitch) {
  struct Case {
    bool Kazn;
    std::map<std::string, std::string> Rows;
  };
  const Case cases[] = {
      {true,
       {{"0 A/211", "1200 350 400 700 120 130 450 250 500 230 270 90 410"},
        {"0 B/226", "80 - - - - - - 0 80 0 0 - 80"},
        {"0 /", "- - - - - - - 0 0 0 0 11 -11"},
        {"1 /Итого", "1280 350 400 700 120 130 450 250 580 230 270 101 479"}}},
      {false,
       {{"0 A/211", "1200 350 400 - - - - 0 1200 350 400 90 1110"},
        {"0 B/226", "80 - - - - - - 0 80 0 0 - 80"},
        {"0 /", "- - - - - - - 0 0 0 0 11 -11"},
        {"1 /Итого", "1280 350 400 - - - - 0 1280 350 400 101 1179"}}},
  };
  for (const Case& c : cases) {
    LimBOState().IsKazn = c.Kazn;
    TGridLimBO w;
    w.CouNo = 0;
    w.Reopen();
    EXPECT_EQ(Rows(w, kCols), c.Rows) << "switch " << c.Kazn;
    // The expected remainder shows in the money format of the figures it is made from.
    TDataSet* ds = w.GetDataSet();
    ds->Last();
    QString shown = ds->FieldByName(QStringLiteral("PlanOst"))->DisplayText();
    for (QChar& ch : shown)
      if (ch.isSpace()) ch = QLatin1Char(' ');
    EXPECT_EQ(shown, c.Kazn ? U("479,00р") : U("1 179,00р"));
  }
}

// The plan columns show only at the head centre; the header groups stand over their columns.
TEST_F(LimBOTest, PlanColumnsAtTheHeadCentre) {
  for (const int own : {100, 7}) {
    Cou->CouNo = own;
    TGridLimBO w;
    QStringList lines;
    w.GetColumns(lines);
    const bool plan = lines.join(QLatin1Char('|')).contains(QLatin1String(";PlanBO;"));
    EXPECT_EQ(plan, own == 100) << own;
  }
  Cou->CouNo = 100;
  TGridLimBO w;
  ShowAllCentres(w, 1400);
  QStringList top;
  for (int i = 0; i < w.Grid->HeaderSections().Count(); ++i) {
    THeaderSection* s = w.Grid->HeaderSections().Items(i);
    QStringList subs;
    for (int j = 0; j < s->Sections.Count(); ++j) subs << s->Sections.Items(j)->Caption;
    top << s->Caption + (subs.isEmpty() ? QString() : QStringLiteral("[") + subs.join(QLatin1Char(',')) + QLatin1Char(']'));
  }
  EXPECT_EQ(top.join(QLatin1Char('\n')).toStdString(),
            U("Код[ППП,ФКР,КЦСР,КВР]\nКОСГУ\n"
              "Лимиты бюджетных обязательств (бюджетные ассигнования)[текущий финансовый год,плановый период]\n"
              "Принятые на учет бюджетные обязательства[текущий финансовый год,плановый период]\n"
              "Исполненные бюджетные обязательства текущего финансового года\n"
              "Неисполненные бюджетные обязательства текущего финансового года(гр.5-гр.8)\n"
              "Свободный остаток лимитов бюджетных обязательств[текущий финансовый год (гр.2-гр.5),плановый период]\n"
              "Ожидаемые БО\nОжидаемый остаток")
                .toStdString());
  w.FillLegend();
  EXPECT_EQ(w.LegendLines().size(), 5);
  EXPECT_EQ(w.LegendLines()[3], U("Учтено= ДТ 501.13 КТ 502.11"));
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/lim_bo.png"));
  LimBOState().IsKazn = false;
  w.FillLegend();
  EXPECT_EQ(w.LegendLines().size(), 3);
}

// Each list pair sums to its cell; PlanBO lists the positions of its code; a remainder cannot be
// opened; a total row does nothing.
TEST_F(LimBOTest, DrillDown) {
  amb::test::ScriptedPrompter prompter;
  TGridLimBO w;
  ShowAllCentres(w);
  QStringList seen;
  RecordDrillSums(seen);
  QString plan;
  const auto oldPlan = ShowPlanPositionsHook;
  ShowPlanPositionsHook = [&](QWidget*, const QString& Condition) { plan = Condition; };
  // Rows: "/" first, then A/211, B/226, "Итого".
  DblClickCell(w, 1, "LBO_Year");
  DblClickCell(w, 1, "BO_Uchten");
  DblClickCell(w, 1, "BO_Ispoln");
  DblClickCell(w, 3, "LBO_Year");
  EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(),
            U("ЛБО за год : Дебет 501.12 Кредит 501.13 | : Дебет 501.15 Кредит 501.13 | 200/1000\n"
              "Учтено : Дебет 502.17 Кредит 502.11 | : Дебет 501.13 Кредит 502.11 | 100/600\n"
              "Исполнено  | : Дебет 502.11 Кредит 502.12 | empty/450")
                .toStdString());
  DblClickCell(w, 1, "PlanBO");
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM ZakPlanHdr Hdr WHERE ") + plan), QStringLiteral("1"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  prompter.Answer(IDOK);
  DblClickCell(w, 1, "OstBO");
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя развернуть")});
  LimShowEntriesHook = nullptr;
  ShowPlanPositionsHook = oldPlan;
}

// The printed heading of form 0531707: its fixed labels, the period, and the own centre's treasury
// body and recipient read through the connection's centres table, as a page of the PDF shows them.
TEST_F(LimBOTest, PrintedHeading) {
  Admin->Exec(U("INSERT INTO reference (code, type, shifr, name) VALUES (901, 'OFK', '9501', 'УФК по области'),"
                " (902, 'BP', '00123', 'Учреждение-получатель') ON CONFLICT (code) DO UPDATE SET shifr = EXCLUDED.shifr, name = EXCLUDED.name;"
                "INSERT INTO Firm (code, name, OFKCode, BPCode) VALUES (9901, 'Фирма', 901, 902);"
                "UPDATE AmbReg SET FirmCode = 9901 WHERE Id = 100;"));
  amb::test::ScriptedPrompter prompter;
  TFakePrinterBackend office{{prtest::Printer("Office")}};
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallPrintHooks();
  SystemPrinter().SelectPrinter(0);
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("bo.pdf"));
  {
    TGridLimBO w;
    ShowAllCentres(w);
    box.Printer()->PdfFileName = pdf;
    w.PrintReport(1);
    box.Printer()->PdfFileName.clear();
    EXPECT_EQ(w.LDateProp->Caption(), PeriodText(false, D(2024, 1, 1), D(2024, 3, 31)));
  }
  amb::test::ForgetPrintHooks();
  ReplacePreviewPrinter(previous);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
  // The form's table fits one landscape sheet: no column of it runs onto a second page.
  EXPECT_TRUE(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << infoText.toStdString();
  for (const char* expected : {"Справка", "об исполнении принятых на учет бюджетных обязательств", "КОДЫ", "Форма по КФД", "0531707",
                               "Наименование ОФК", "УФК по области", "по КОФК", "9501", "Получатель бюджетных средств",
                               "Учреждение-получатель", "по Сводному реестру", "00123", "Федеральный бюджет",
                               "Министерство финансов Российской Федерации", "Периодичность: месячная", "Единица измерения: руб.",
                               "по ОКЕИ", "383", "1 280,00"})
    EXPECT_TRUE(page.contains(U(expected))) << expected << "\n" << page.toStdString();
}

}  // namespace
