// The turnover sheet, the monthly breakdown of one correspondent, the sheet's prints and its
// requirements on the real test cluster, over one small set of bills and payments of "guard".
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CorPayAnalysis.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "AmbDBGrid.h"
#include "GridBPObor.h"
#include "GridBPSO.h"
#include "FormFltBPMy.h"
#include "AmbFldRefLookup.h"
#include "FldRec.h"
#include "SelectPanel.h"
#include "GridSelTotSum.h"
#include "GridToExcel.h"
#include "GuiTest.h"
#include "Oborot.h"
#include "PacketTable.h"
#include "PgConnection.h"
#include "PrOborotForm.h"
#include "QueryInGrid.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestQueries.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Cyrillic literals here are UTF-8 bytes, so they go through fromUtf8 before they meet QString
// values from the windows and the queries; QStringLiteral is used for plain ASCII text.
QString U(const char* S) { return QString::fromUtf8(S); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Firm 11 owes 70 from December (bill 100 with tax 10, paid 30), is billed 300 in January (tax
// 50) and 200 for March (registered in April), pays 250 in February and 120 on 31 March; 12 paid 50 ahead; 13 has a bill without a direction and a payment without one; 14
// has only a bill of month 0; 17's bills cancel out and it got 50 back; reference 4 and an
// individual have bills too.
const char* const kRows =
    "DELETE FROM bill; TRUNCATE pay, listpay, listtax; DELETE FROM AgrHdr;"
    "DELETE FROM Firm WHERE code IN (11,12,13,14,17);"
    "INSERT INTO Firm (code, shifr, name, phone, mfo, account) VALUES (11,'К11','Вектор','11-11','044525225','40702810000000000011'),"
    " (12,'К12','Гранит',NULL,NULL,NULL), (13,'К13','Дельта',NULL,NULL,NULL), (14,'К14','Ель',NULL,NULL,NULL), (17,'К17','Заря',NULL,NULL,NULL);"
    "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, PMonth, PYear) VALUES"
    " (1,0,'guard','1','2025-12-05',1,11,100,12,2025), (2,0,'guard','2','2026-01-10',1,11,300,1,2026),"
    " (3,0,'guard','3','2026-04-02',1,11,200,3,2026), (4,0,'guard','4','2026-02-01',1,11,70,0,2026),"
    " (5,NULL,'guard','5','2026-01-12',1,13,40,1,2026), (6,0,'guard','6','2026-01-01',1,14,70,0,0),"
    " (7,0,'guard','7','2026-01-15',4,15,500,1,2026), (8,0,'guard','8','2026-01-15',2,21,90,1,2026),"
    " (9,0,'guard','9','2026-01-15',1,17,100,1,2026), (10,0,'guard','10','2026-02-15',1,17,-100,2,2026);"
    "INSERT INTO listtax (keylst, keybill, sumall) VALUES (1,1,10), (2,2,50);"
    "INSERT INTO pay (keypay, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, CodeType) VALUES"
    " (1,0,'guard','1','2025-12-20',1,11,30,NULL), (2,0,'guard','2','2026-02-10',1,11,250,NULL), (3,0,'guard','3','2026-03-31',1,11,120,NULL),"
    " (4,0,'guard','4','2025-12-05',1,12,50,NULL), (5,NULL,'guard','5','2026-01-20',1,13,999,NULL), (6,0,'guard','6','2026-02-20',1,17,-50,NULL);"
    "INSERT INTO Employee (keyemp, family, name) VALUES (7,'Петров','Петр'), (8,'Сидоров','Иван') ON CONFLICT DO NOTHING;"
    "INSERT INTO AgrHdr (AgrKey, BegDate, InspectCode, CorSpr, CorCode, CurStat, BudCode) VALUES"
    " (101,'2024-01-01',8,1,11,16,1), (102,'2025-01-01',7,1,11,16,2), (103,'2025-06-01',8,1,12,48,1), (104,'2025-06-01',NULL,1,13,32,NULL);";

// Each test gets the rows of kRows afresh, its own current database, arm and query Q. Admin is a
// separate connection that writes the documents, while Q works in the program's current session.
// That matters because temporary tables are visible only in the session that made them: the checks
// on tmp_ tables must run through the current database and not through Admin.
class OborotTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The rows are in place before the current database is opened and the place list is loaded.
    // kRows first deletes what it is about to insert, so a test that changed the data does not
    // disturb the next one.
    Admin->Exec(U(kRows));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    PlaceList().Load();
    Q.reset(new TAmbQuery);
    Q->SetDatabaseName(CurrentDatabaseName());
    // The SQL of these tests is complete text with :: casts and has no parameters to bind, so
    // parsing for parameters is switched off. SheetRequirements has to repeat this setting when it
    // makes a new Q.
    Q->SetParamCheck(false);
  }
  // The query goes before the database it works on, and the arm before the database is freed; keep
  // this order when adding members.
  void TearDown() override {
    Q.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::vector<std::string> Rows(const QString& Sql) {
    return amb::test::QueryRows(Q.get(), Sql);
  }
  // The filter most cases start from: January to March 2026 by the months of the documents, with
  // no registration dates set. PaySpr -1 picks no single payer reference, so firms (1) and the
  // individual 21 (2) both appear in the sheet, while the bill of reference 4 still does not.
  static TOborotFilter Quarter() {
    TOborotFilter f;
    f.MinYear = f.MaxYear = 2026;
    f.MinMonth = 1;
    f.MaxMonth = 3;
    f.Place = QStringLiteral("guard");
    f.PaySpr = -1;
    return f;
  }
  // Builds the sheet into tmp_ob_t and reads it back, so one test may call this repeatedly with
  // different filters. Heading rows of inspectors have a NULL Code, and NULLS FIRST fixes their
  // place at the top; without ByEmp the first row is the correspondent with the lowest code.
  std::vector<std::string> Sheet(const TOborotFilter& F, const QString& Cols = QStringLiteral("Code,DbBeg,CrBeg,DbOb,CrOb,DbEnd,CrEnd")) {
    BuildOborot(Q.get(), F, QStringLiteral("tmp_ob_t"), false, nullptr);
    return Rows(QStringLiteral("SELECT ") + Cols + QStringLiteral(" FROM tmp_ob_t ORDER BY Code NULLS FIRST, Ord NULLS FIRST"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TAmbQuery> Q;
};

// The rows of the statement window's data set, Fields joined by "|".
std::vector<std::string> ListRows(TGridTools& W, const QStringList& Fields) {
  std::vector<std::string> out;
  TDataSet* ds = W.GetDataSet();
  // The walk moves the data set's current row and leaves it at the end, so a test that goes on to
  // use row commands on the same window must locate its row again.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    // Values are trimmed, which drops the padding of fixed-width text; a NULL is expected as an
    // empty cell between the bars.
    for (const QString& f : Fields) cells << ds->FieldByName(f)->AsString().trimmed();
    out.push_back(cells.join(QLatin1Char('|')).toStdString());
  }
  return out;
}

// ---- the monthly breakdown ----

TEST_F(OborotTest, BreakdownByMonth) {
  struct TCase {
    const char* Name;
    int Code, MinYear, MinMonth, MaxYear, MaxMonth;
    std::vector<std::string> Rows;
  };
  // For the quarter the opening saldo is 100 billed less 30 paid in December, 70. January adds 300
  // and gives 370, February takes off 250 and gives 120, March adds 200 - 120 = 80 and gives 200.
  // A month without documents has no row, which is why firm 13 in 2025 shows the opening row
  // alone.
  const TCase cases[] = {
      // March's bill registered in April counts in March, the payment of 31 March too; month 0
      // never counts; the last saldo is the opening plus every difference.
      {"quarter", 11, 2026, 1, 2026, 3,
       {"Начальное сальдо|||70|", "Январь2026|300||370|300", "Февраль2026||250|120|-250", "Март2026|200|120|200|80"}},
      {"no documents", 13, 2025, 1, 2025, 3, {"Начальное сальдо|||0|"}},
      // Over two years the bill of month 0 stays out as well.
      {"two years", 11, 2025, 12, 2026, 1, {"Начальное сальдо|||0|", "Декабрь2025|100|30|70|70", "Январь2026|300||370|300"}},
  };
  for (const TCase& c : cases) {
    // The list ends with the SELECT of the report; the lines before it prepare what that SELECT
    // reads. The test therefore runs all but the last and wraps the last one as a subquery, where
    // the casts to int remove the decimals from the expected text.
    const QStringList sql = CorPayAnalysisSql(1, c.Code, c.MinYear, c.MinMonth, c.MaxYear, c.MaxMonth, 0, QStringLiteral(" = 'guard'"));
    Q->Close();
    RunQueryLines(Q.get(), false, sql.mid(0, sql.size() - 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Period,SumBil::int,SumPay::int,SumRest::int,SumDif::int FROM (") + sql.last() + QStringLiteral(") r")), c.Rows)
        << c.Name;
  }
}

TEST_F(OborotTest, BreakdownPeriodConditions) {
  struct TCase {
    int MinYear, MinMonth, MaxYear, MaxMonth;
    const char* Bills;
  };
  // The shortest condition that fits is expected: a full year needs no month, one month needs an
  // equality, a part of a year needs two bounds. Across years months are numbered PMonth + 12 *
  // PYear, so November 2025 is 11 + 24300 = 24311 and February 2026 is 2 + 24312 = 24314. The test
  // for PMonth > 0 is needed there, because month 0 of 2026 gives 24312, the same number as
  // December 2025.
  const TCase cases[] = {
      {2026, 1, 2026, 12, "AND Bil.PYear=2026"},
      {2026, 3, 2026, 3, "AND Bil.PYear=2026 AND Bil.PMonth=3"},
      {2026, 2, 2026, 5, "AND Bil.PYear=2026 AND Bil.PMonth>=2 AND Bil.PMonth<=5"},
      {2025, 11, 2026, 2, "AND Bil.PMonth+12*Bil.PYear>=24311 AND Bil.PMonth+12*Bil.PYear<=24314 AND Bil.PMonth>0 AND Bil.PYear>0"},
  };
  for (const TCase& c : cases) {
    QStringList s;
    AppendPeriodRangeCond(s, true, c.MinYear, c.MinMonth, c.MaxYear, c.MaxMonth);
    EXPECT_EQ(s.join(QLatin1Char(' ')).toStdString(), c.Bills) << c.MinMonth << "-" << c.MaxMonth;
  }
  // With payer reference 0 no condition is added even though a code is given, since a code means
  // nothing without its reference.
  QStringList payer;
  AppendPayerCond(payer, 0, 11);
  EXPECT_TRUE(payer.isEmpty());
}

// Code 0 means that no payer was chosen: the run ends with this one message. The answer is queued
// beforehand because the message is shown, and answered, inside the call.
TEST_F(OborotTest, BreakdownNeedsAPayer) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  RunCorPayAnalysis(Q.get(), 1, 0, 2026, 1, 2026, 3, 0, QString());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен корреспондент!")});
}

TEST_F(OborotTest, BreakdownWindow) {
  TGridTools* shown = nullptr;
  QString caption;
  std::vector<std::string> labels;
  // The caption and the labels are copied inside the hook, while the window is up and Q still
  // holds the report. After the call the pointer is compared with nullptr and not followed, as the
  // window may be gone by then.
  CorPayAnalysisHooks::Shown = [&](TGridTools& W) {
    shown = &W;
    caption = W.windowTitle();
    for (int i = 0; i < Q->FieldCount(); ++i) labels.push_back(Q->Fields(i)->DisplayLabel().toStdString());
  };
  RunCorPayAnalysis(Q.get(), 1, 11, 2026, 1, 2026, 3, 0, QStringLiteral(" = 'guard'"));
  // The hook is static and captures this test's locals by reference, so it must be cleared before
  // they go out of scope.
  CorPayAnalysisHooks::Shown = nullptr;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(caption, U("Расшифровка платежей для Вектор с января по март 2026 г."));
  EXPECT_EQ(labels, (std::vector<std::string>{"Период", "Выставлено", "Оплачено", "Сальдо", "Разница"}));
  // relpersistence 't' marks temporary tables in pg_class. The breakdown has to drop its work
  // tables by the time it returns, or they would stay for the rest of the session.
  EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM pg_class WHERE relname IN ('tmp_ansaldo','tmp_anreport') AND relpersistence='t'")).empty());
}

// The payer's filter: the place's payer references, the payer shown by name, another place
// resets the payer, and Cancel gives the record back as OK left it.
TEST_F(OborotTest, BreakdownFilterWindow) {
  TFormFltBPMYCor form;
  const QString flat = QStringLiteral("flat");
  TFltBPMyValues v{2026, 1, 2026, 3, QStringLiteral("guard"), 1, 11};
  QString name, firstKind;
  // The handler is registered before the dialog is run, because the modal call does not return
  // until a button is pressed. What the test wants to see of the open window is stored in locals
  // and checked afterwards.
  amb::test::onModal([&](QWidget*) {
    amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/FormFltBPMYCor.png"));
    name = form.pKorr->NameLabel()->text();
    firstKind = form.pKorr->TypeList()->itemText(0);
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  });
  // ShowFilterDialog works through a pointer to the form; handing it this existing form lets the
  // later runs continue on the same window and record.
  TFormFltBPMYCor* kept = &form;
  ASSERT_TRUE(ShowFilterDialog(kept, QString(), v));
  EXPECT_EQ(name, U("Вектор"));
  EXPECT_EQ(firstKind, U("Не выбран"));
  EXPECT_EQ(v.PayCode, 11);
  EXPECT_EQ(form.FilterRecord().FieldByName(QStringLiteral("PayCode"))->GetAsInteger(), 11);

  // The caller's record carries payer 12 while the form last confirmed 11. After Cancel both must
  // be untouched: 12 in the caller's values, 11 and "guard" in the form's record, although the
  // place was already switched on screen.
  TFltBPMyValues other = v;
  other.PayCode = 12;
  amb::test::onModal([&](QWidget*) {
    form.EPlace->setCurrentIndex(form.EPlace->findData(flat));
    QTest::mouseClick(form.BtnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(form.Run(other));
  EXPECT_EQ(other.PayCode, 12);
  EXPECT_EQ(form.FilterRecord().FieldByName(QStringLiteral("PayCode"))->GetAsInteger(), 11);
  EXPECT_EQ(form.FilterRecord().FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(), QStringLiteral("guard"));

  int shownCode = -1;
  amb::test::onModal([&](QWidget*) {
    shownCode = form.pKorr->SelectedCode();
    form.EPlace->setCurrentIndex(form.EPlace->findData(flat));
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  });
  // This run starts again from payer 11, as the cancelled change of place left no trace. Once the
  // place becomes "flat", code 11 belongs to the wrong reference, so OK returns code 0 together
  // with the payer reference of the new place.
  ASSERT_TRUE(form.Run(v));
  EXPECT_EQ(shownCode, 11);
  EXPECT_EQ(v.Place, flat);
  EXPECT_EQ(v.PaySpr, PayerRefOfPlace(flat));
  EXPECT_EQ(v.PayCode, 0);
}

// ---- the turnover sheet ----

TEST_F(OborotTest, SheetFigures) {
  struct TCase {
    const char* Name;
    std::function<void(TOborotFilter&)> Set;
    std::vector<std::string> Rows;
  };
  // Firm 11 opens with 70, is billed 300 + 200 = 500 and pays 250 + 120 = 370, so it closes with
  // 70 + 500 - 370 = 200. Firm 17 is billed 100 - 100 = 0 and has a payment of -50, which leaves 0
  // - (-50) = 50 owed. With threshold 60 the 50 of firm 12, the 40 of 13 and the 50 of 17 fall
  // out. Contract filters look at the newest contract: firm 11 had budget 1 in 2024 but has 2
  // since 2025, so budget 1 finds firm 12 alone.
  const TCase cases[] = {
      // 13's payment without a direction counts nowhere, its bill without one counts; 12 paid
      // ahead; 14 (only month 0) and reference 4 are not listed; 17's closing debt is its refund.
      {"quarter", [](TOborotFilter&) {},
       {"11|70|0|500|370|200|0", "12||50||||50", "13||0|40||40|0",
        "17||0|0|-50|50|0", "21||0|90||90|0"}},
      {"threshold 60", [](TOborotFilter& F) { F.Zero = Currency::FromInt(60); },
       {"11|70|0|500|370|200|0", "21||0|90||90|0"}},
      {"legal entities, budget 2 of the newest contract", [](TOborotFilter& F) { F.PaySpr = 1; F.BudCode = 2; },
       {"11|70|0|500|370|200|0"}},
      {"budget 1 of an older contract", [](TOborotFilter& F) { F.BudCode = 1; }, {"12||50||||50"}},
      {"with a suspended contract", [](TOborotFilter& F) { F.AgrStat = 1; }, {"13||0|40||40|0"}},
  };
  for (const TCase& c : cases) {
    TOborotFilter f = Quarter();
    c.Set(f);
    EXPECT_EQ(Sheet(f), c.Rows) << c.Name;
  }
}

TEST_F(OborotTest, SheetByRegistrationDate) {
  // By registration date the month fields no longer matter. Firm 11 gets 300 from January and the
  // 70 registered on 1 February, 370 in all, and firm 14 appears with its 70 of 1 January.
  TOborotFilter f = Quarter();
  f.ByDateReg = 1;
  f.DateRegMin = D(2026, 1, 1);
  f.DateRegMax = D(2026, 3, 31);
  // The March bill registered in April stays out; the month-0 bills of the period count.
  EXPECT_EQ(Sheet(f, QStringLiteral("Code,DbBeg,DbOb")),
            (std::vector<std::string>{"11|70|370", "12||", "13||40", "14||70", "17||0", "21||90"}));
}

TEST_F(OborotTest, SheetMonthPairs) {
  TOborotFilter f = Quarter();
  f.ByMonth = 1;
  // KM is the number of month pairs to build. The filter window works it out when it checks the
  // period; a filter filled by hand, as here, has to set it beside ByMonth.
  f.KM = 3;
  // Pairs are numbered from 0, so January is DbOb0/CrOb0. The row reads 300 billed in January, 250
  // paid in February, then 200 billed and 120 paid in March; a side without documents stays empty
  // instead of 0.
  EXPECT_EQ(Sheet(f, QStringLiteral("Code,DbOb0,CrOb0,DbOb1,CrOb1,DbOb2,CrOb2")).front(), "11|300|||250|200|120");
  EXPECT_EQ(f.MonthTitle(0), U("янв2026"));
  // A period of the 15th to the 14th: windows of a month from each 15th, titles running on
  // into the next year.
  f.ByDateReg = 1;
  f.DateRegMin = D(2025, 12, 15);
  f.DateRegMax = D(2026, 2, 14);
  f.KM = 2;
  TDateTime a, b;
  // Window 1 is the second month of the period: it starts one month after 15 December and ends the
  // day before the next 15th, and it takes its title from the month it starts in.
  f.MonthWindow(1, a, b);
  EXPECT_EQ(a.ToDate(), QDate(2026, 1, 15));
  EXPECT_EQ(b.ToDate(), QDate(2026, 2, 14));
  EXPECT_EQ(f.MonthTitle(1), U("янв2026"));
}

TEST_F(OborotTest, SheetInspectors) {
  TOborotFilter f = Quarter();
  f.ByEmp = 1;
  // Three headings stand for inspector 7, inspector 8 and the correspondents without one. Firm 11
  // belongs to 7 by its contract of 2025, although the older one names 8. Shifr comes padded with
  // blanks on the left, and 21 has none as it is not a firm.
  const auto rows = Sheet(f, QStringLiteral("Code,Ord,Shifr,EmpCode"));
  // One heading row per inspector (also for those without one) above the correspondents.
  EXPECT_EQ(rows, (std::vector<std::string>{"|-1|Инспектор|", "|-1|Инспектор|", "|-1|Инспектор|", "11|0|       К11|7", "12|0|       К12|8",
                                            "13|0|       К13|", "17|0|       К17|", "21|0||"}));
  f.ByEmp = 0;
  // Filtering by inspector 8 uses the newest contract too, so firm 11 stays out in spite of its
  // old contract.
  f.EmpCode = 8;
  EXPECT_EQ(Sheet(f, QStringLiteral("Code")), std::vector<std::string>{"12"});
}

TEST_F(OborotTest, SheetWindow) {
  TGridBPObor w;
  TOborotFilter f = Quarter();
  f.ByEmp = 1;
  f.ByMonth = 1;
  f.KM = 3;
  w.SetFilter(f);
  // The 8 rows are five correspondents and three headings.
  w.Reopen();
  // The count under the grid takes the heading rows in.
  EXPECT_EQ(w.LTotals[0]->text(), QStringLiteral("8"));
  // The billed total is 500 + 40 + 0 + 90 = 630, so the headings are counted as rows but add
  // nothing to the sums.
  EXPECT_TRUE(w.LTotals[3]->text().startsWith(QStringLiteral("630"))) << w.LTotals[3]->text().toStdString();
  QStringList titles;
  auto* model = w.Grid->GridModel();
  for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_TRUE(titles.contains(U("Нач.янв2026")) && titles.contains(U("Опл.мар2026"))) << titles.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(w.nUtils->menuAction()->isVisible());
  w.resize(1900, 400);
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/GridBPObor.png"));
  // The name of the sheet's table is taken before the window closes, because closing must drop the
  // table and the check below needs the name to look for it.
  const QString table = w.OborotTable();
  w.close();
  EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM pg_class WHERE relname='") + table + QStringLiteral("' AND relpersistence='t'")).empty());
}

// Each step announces itself in the log; a break in the log ends the build and leaves no work
// table behind.
TEST_F(OborotTest, SheetLogAndBreak) {
  TOborotFilter f = Quarter();
  f.ByMonth = 1;
  f.KM = 2;
  QStringList lines;
  // The log callback is the test's view of the order of the steps: both opening saldos, both
  // turnovers, then their sum, and after that the month pairs and the correspondents' details.
  BuildOborot(Q.get(), f, QStringLiteral("tmp_ob_t"), false, [&](const QString& L) { lines << L; });
  EXPECT_EQ(lines.mid(0, 5), (QStringList{U("Начальное сальдо по начислениям"), U("Начальное сальдо по оплатам"), U("Обороты по начислениям"),
                                          U("Обороты по оплатам"), U("Суммируем начисления и оплаты")}));
  EXPECT_TRUE(lines.contains(U("Суммируем начисления и оплаты за 2 месяц")));
  EXPECT_TRUE(lines.contains(U("Проставляем корреспондента")));
  // EAbort is thrown from the callback at the fourth step, when earlier steps have already run.
  // The build must let the exception through to the caller and still drop tmp_q1 and tmp_q2,
  // otherwise they would remain in the session.
  EXPECT_THROW(BuildOborot(Q.get(), f, QStringLiteral("tmp_ob_t"), false,
                           [](const QString& L) {
                             if (L == U("Обороты по оплатам")) throw EAbort();
                           }),
               EAbort);
  EXPECT_TRUE(Rows(QStringLiteral("SELECT relname FROM pg_class WHERE relname IN ('tmp_q1','tmp_q2') AND relpersistence='t'")).empty());
}

// The row commands pass over an inspector's heading row; "Удалить" takes the current row out of
// the sheet's table only.
TEST_F(OborotTest, SheetRowCommands) {
  // The prompter starts without answers and its list of texts is checked to be empty further down:
  // on a heading row the delete command must not even ask.
  amb::test::ScriptedPrompter prompter;
  TGridBPObor w;
  TOborotFilter f = Quarter();
  f.ByEmp = 1;
  w.SetFilter(f);
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  ds->First();
  // Ord -1 marks a heading row; with ByEmp set the first row is one, which gives the commands a
  // row they have to pass over.
  ASSERT_EQ(ds->FieldByName(QStringLiteral("Ord"))->AsInteger(), -1);
  bool shown = false;
  std::vector<std::string> kinds;
  QueryInGridHooks::Shown = [&](TGridTools& G) {
    shown = true;
    kinds = ListRows(G, {QStringLiteral("TypeName"), QStringLiteral("SumPay")});
  };
  w.BtnByType->trigger();
  w.BtnDelete->trigger();
  EXPECT_FALSE(shown);
  // Firm 12 has no payments in the quarter, yet the window opened from its row shows 250 + 120 -
  // 50 = 320: the breakdown by kind covers the whole sheet and the current row only has to be a
  // correspondent. The 999 of firm 13 has no direction and is left out.
  ASSERT_TRUE(ds->Locate(QStringLiteral("Code"), Variant(12), {}));
  w.BtnByType->trigger();
  EXPECT_TRUE(shown);
  // The period's payments of direction 0 of the sheet's correspondents, by kind.
  EXPECT_EQ(kinds, (std::vector<std::string>{"|320", "Всего|320"}));
  QueryInGridHooks::Shown = nullptr;
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  prompter.AnswerYes();
  // The row is located anew just before deleting, since the command acts on whatever row is
  // current. The count then falls from 8 to 7.
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(12), {}));
  w.BtnDelete->trigger();
  EXPECT_EQ(w.LTotals[0]->text(), QStringLiteral("7"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM bill WHERE CodePay=12")).size(), 1u);
  EXPECT_FALSE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(12), {}));
}

// "По месяцам" offers the current correspondent and the sheet's months, then breaks it down.
TEST_F(OborotTest, SheetMonthlyAnalysis) {
  TGridBPObor w;
  w.SetFilter(Quarter());
  w.Reopen();
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(11), {}));
  QString title, payer;
  // The handler receives the dialog opened by the command and changes nothing in it before
  // pressing OK, so the breakdown checked below comes entirely from what the sheet offered: its
  // months, its place and the current row's payer.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltBPMYCor*>(Window);
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    payer = QString::number(form->pKorr->SelectedCode());
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  std::vector<std::string> rows;
  CorPayAnalysisHooks::Shown = [&](TGridTools& G) {
    rows = ListRows(G, {QStringLiteral("Period"), QStringLiteral("SumRest")});
  };
  w.BtnByMonth->trigger();
  CorPayAnalysisHooks::Shown = nullptr;
  EXPECT_EQ(title, U("Помесячная расшифровка по корреспонденту"));
  EXPECT_EQ(payer, QStringLiteral("11"));
  // The closing 200 equals the closing debt of firm 11 in the sheet, so the two reports agree for
  // the same period.
  EXPECT_EQ(rows, (std::vector<std::string>{"Начальное сальдо|70", "Январь2026|370", "Февраль2026|120", "Март2026|200"}));
  // The window stays for the next row; it offers that row's payer, and Cancel runs nothing.
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(12), {}));
  QWidget* second = nullptr;
  amb::test::onModal([&](QWidget* Window) {
    second = Window;
    payer = QString::number(qobject_cast<TFormFltBPMYCor*>(Window)->pKorr->SelectedCode());
    QTest::mouseClick(qobject_cast<TFormFltBPMYCor*>(Window)->BtnCancel, Qt::LeftButton);
  });
  bool shown = false;
  CorPayAnalysisHooks::Shown = [&](TGridTools&) { shown = true; };
  w.BtnByMonth->trigger();
  CorPayAnalysisHooks::Shown = nullptr;
  // A second call must reuse the window owned by the sheet: one child of this type exists, and it
  // is the very window that was shown.
  EXPECT_EQ(w.findChildren<TFormFltBPMYCor*>().size(), 1);
  EXPECT_EQ(second, w.findChild<TFormFltBPMYCor*>());
  EXPECT_EQ(payer, QStringLiteral("12"));
  EXPECT_FALSE(shown);
}

// A reconnect starts a new session without the sheet's table; the next refresh builds it again.
TEST_F(OborotTest, SheetAfterReconnect) {
  TGridBPObor w;
  w.SetFilter(Quarter());
  w.Reopen();
  const QString count = w.LTotals[0]->text();
  const QString charged = w.LTotals[3]->text();
  // Reconnecting ends the database session, and PostgreSQL drops its temporary tables with it. The
  // window still remembers the table name, so to_regclass is used to prove that the table is gone
  // without raising an error; the refresh must then notice the loss and rebuild.
  TAmbVirtualDatabase* db = DatabaseList().FindDatabase(CurrentDatabaseName());
  ASSERT_NE(db, nullptr);
  db->Reconnect();
  EXPECT_EQ(Rows(QStringLiteral("SELECT CASE WHEN to_regclass('") + w.OborotTable() + QStringLiteral("') IS NULL THEN 1 ELSE 0 END")), (std::vector<std::string>{"1"}));
  w.Reopen();
  EXPECT_EQ(w.LTotals[0]->text(), count);
  EXPECT_EQ(w.LTotals[3]->text(), charged);
  EXPECT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(11), {}));
}

// The filter shows the legal-entity type only for a place of legal entities and remembers what
// OK confirmed, month pairs counted.
TEST_F(OborotTest, FilterWindow) {
  TGridBPObor w;
  bool typeForFlats = true, typeForFirms = false, refusedStays = false;
  // Visibility is read inside the handler because a widget counts as visible only while its window
  // is shown. Month lists are indexed from 0: January 2026 to January 2027 makes thirteen months,
  // and index 2 of 2026 corrects the end to March.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltBPOb*>(Window);
    ASSERT_NE(form, nullptr);
    form->EPlace->setCurrentIndex(form->EPlace->findData(QStringLiteral("flat")));
    typeForFlats = form->EGrp->isVisible();
    form->EPlace->setCurrentIndex(form->EPlace->findData(QStringLiteral("guard")));
    typeForFirms = form->EGrp->isVisible();
    form->EMinMonth->setCurrentIndex(0);
    form->EMinYear->setValue(2026);
    form->EMaxMonth->setCurrentIndex(0);
    form->EMaxYear->setValue(2027);
    form->EByMonth->setChecked(true);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormFltBPOb.png"));
    // Thirteen months are refused and the window stays for the clerk to mend them.
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    refusedStays = form->isVisible();
    form->EMaxMonth->setCurrentIndex(2);
    form->EMaxYear->setValue(2026);
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  amb::test::ScriptedPrompter prompter;
  // One answer is queued for the one refusal expected, and the joined texts below prove that no
  // second message appeared.
  prompter.Answer(IDOK);
  ASSERT_TRUE(w.EditFilter());
  EXPECT_TRUE(refusedStays);
  EXPECT_EQ(prompter.Texts().join(QString()), U("Расшифровать по месяцам можно не более чем 12 месяцев"));
  EXPECT_FALSE(typeForFlats);
  EXPECT_TRUE(typeForFirms);
  // January to March gives KM 3. The value is read from the remembered filter, so it shows that
  // the count is stored on OK and not just worked out for the check.
  EXPECT_EQ(TFormFltBPOb::Remembered().KM, 3);
  EXPECT_EQ(w.Filter().Place, QStringLiteral("guard"));
  EXPECT_TRUE(w.nUtils->menuAction()->isVisible());
}

TEST_F(OborotTest, FilterMonthCount) {
  struct TCase {
    int MinYear, MinMonth, MaxYear, MaxMonth;
    bool Ok;
    int KM;
    const char* Message;
  };
  // Both ends of the period count, so January to December is 12, the largest period allowed. A
  // single month is accepted with KM 0, as its pair would only repeat the turnover columns. A
  // refused period leaves KM at 0.
  const TCase cases[] = {
      {2026, 3, 2026, 3, true, 0, ""},
      {2026, 1, 2026, 12, true, 12, ""},
      {2026, 1, 2027, 1, false, 0, "Расшифровать по месяцам можно не более чем 12 месяцев"},
      {2026, 3, 2026, 1, false, 0, "Начало периода не должно быть больше конца"},
  };
  TFormFltBPOb dialog;
  for (const TCase& c : cases) {
    amb::test::ScriptedPrompter prompter;
    // An answer is queued only where a refusal is expected; for the accepted periods the empty
    // message shows that nothing was asked.
    if (!c.Ok) prompter.Answer(IDOK);
    TOborotFilter f = Quarter();
    f.ByMonth = 1;
    f.MinYear = c.MinYear;
    f.MinMonth = c.MinMonth;
    f.MaxYear = c.MaxYear;
    f.MaxMonth = c.MaxMonth;
    EXPECT_EQ(dialog.ValidateRecord(f), c.Ok) << c.MinMonth << "-" << c.MaxMonth;
    EXPECT_EQ(f.KM, c.KM);
    EXPECT_EQ(prompter.Texts().join(QString()), U(c.Message));
  }
}

// ---- prints ----

TEST_F(OborotTest, PrintForms) {
  TOborotFilter f = Quarter();
  // The print forms are only constructed and their SQL text is read; nothing is printed and the
  // test does not build tmp_ob_t. The upright form made with 2 orders by Name, the wide one made
  // with 1 orders by Shifr.
  TprOborotForm flat(QStringLiteral("tmp_ob_t"), f, 2);
  TprWideOborotForm other(QStringLiteral("tmp_ob_t"), f, 1, true);
  EXPECT_EQ(flat.Orientation, 0);
  EXPECT_TRUE(flat.DetailQR->SQL().Text().contains(QStringLiteral("ORDER BY Name")));
  EXPECT_EQ(other.Orientation, 1);
  EXPECT_TRUE(other.DetailQR->SQL().Text().contains(QStringLiteral("ORDER BY Shifr")));
  struct TCase {
    int ByDateReg;
    TDateTime From, To;
    int MinMonth, MaxMonth;
    const char *Beg, *Cur, *End;
  };
  // The closing balance is dated the day after the period, so January alone ends on 01.02, January
  // and February on 01.03, and a period up to 14 February on 15.02. The month is named only when
  // the period is exactly one month.
  const TCase cases[] = {
      {0, TDateTime(), TDateTime(), 1, 1, "Остаток на 01.01.2026г.", "Обороты за Январь", "Остаток на 01.02.2026г."},
      {0, TDateTime(), TDateTime(), 1, 2, "Остаток на 01.01.2026г.", "Обороты за период", "Остаток на 01.03.2026г."},
      {1, D(2026, 1, 15), D(2026, 2, 14), 0, 0, "Остаток на 15.01.2026г.", "Обороты за период", "Остаток на 15.02.2026г."},
  };
  for (const TCase& c : cases) {
    TOborotFilter p = f;
    p.ByDateReg = c.ByDateReg;
    p.DateRegMin = c.From;
    p.DateRegMax = c.To;
    p.MinMonth = c.MinMonth;
    p.MaxMonth = c.MaxMonth;
    EXPECT_EQ(OborotBegText(p), U(c.Beg));
    EXPECT_EQ(OborotCurText(p), U(c.Cur));
    EXPECT_EQ(OborotEndText(p), U(c.End));
  }
}

// ---- requirements ----

TEST_F(OborotTest, SheetRequirements) {
  TGridBPObor w;
  w.SetFilter(Quarter());
  w.Reopen();
  struct TCase {
    bool Debtors;
    std::vector<std::string> Rows;
  };
  // 12 overpaid and the individual 21 get none; 17's bills add up to 0: no tax.
  const TCase cases[] = {
      {true, {"1|11|200|20|К11|044525225|1", "2|13|40|0|К13||1", "3|17|50||К17||1"}},
      {false, {"1|11|500|50|К11|044525225|0", "2|13|40|0|К13||0"}},
  };
  for (const TCase& c : cases) {
    QStringList create;
    CreatePacketTable(create, true);
    w.QTmp->Close();
    RunQueryLines(w.QTmp.get(), false, create);
    // The packet table must exist before these statements fill it, and the rows are numbered once
    // all are in. The query is closed before each statement because it is reused.
    for (const QString& s : w.SheetRequirementsSql(c.Debtors, D(2026, 4, 1))) {
      w.QTmp->Close();
      RunQueryLines(w.QTmp.get(), false, {s});
    }
    NumberPacketRows(w.QTmp.get());
    // The window's query is lent to the fixture so that Rows reads the packet through it.
    // Ownership really moves: the old Q is destroyed here, and w.QTmp is empty until it gets the
    // query back, so no command of the window may run in between.
    Q.reset(w.QTmp.release());
    EXPECT_EQ(Rows(QStringLiteral("SELECT n,codepay,sumprc,round(sumtax,2),NumReg,BikPay,IsRest FROM tmp_PltTp ORDER BY n")), c.Rows) << c.Debtors;
    w.QTmp.reset(Q.release());
    // Q gave its query back to the window, so the fixture needs a new one with the same settings
    // as in SetUp.
    Q.reset(new TAmbQuery);
    Q->SetDatabaseName(CurrentDatabaseName());
    Q->SetParamCheck(false);
  }
}

// ---- the saldo-turnover statement ----

// The filter window takes the kinds and the payer typed by their codes, the place with its payer
// reference; "Отказ" keeps the filter confirmed last, which a second statement starts from.
TEST_F(OborotTest, SaldoTurnoverFilterWindow) {
  // The bill kind typed below is looked up by its shifr, so it has to exist in the reference
  // before the window opens.
  Admin->Exec(U("INSERT INTO reference (code, type, shifr, name) VALUES (211,'счета','ЮТ9','Аванс') ON CONFLICT DO NOTHING;"));
  TGridBPSO w;
  QString caption, okText, payerName;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltBPSO*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    okText = form->BtnOk->text();
    // Keys reach the editor that has the focus of the active window.
    QApplication::setActiveWindow(form);
    form->EPlace->setCurrentIndex(form->EPlace->findData(QStringLiteral("guard")));
    // Each code is typed and then left with Tab, so that the editor loses the focus and resolves
    // the text; the codes 211 and 11 checked below are what it found. The events are processed
    // before the next editor takes the focus.
    for (auto [e, text] : {std::pair{form->EBilCodeType, U("ЮТ9")}, std::pair{form->EPayCode, U("К11")}}) {
      e->setFocus();
      amb::test::typeText(e, text);
      QTest::keyClick(e, Qt::Key_Tab);
      QApplication::processEvents();
    }
    payerName = form->findChild<QWidget*>(QStringLiteral("EPayCodeName"))->property("text").toString();
    form->ERazrez->setCurrentIndex(0);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormFltBPSO.png"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  ASSERT_TRUE(w.EditFilter());
  EXPECT_EQ(caption, U("Фильтр сальдо-оборотной ведомости"));
  EXPECT_EQ(okText, U("Применить"));
  EXPECT_EQ(payerName.trimmed(), U("Вектор"));
  EXPECT_EQ(w.Filter.BilCodeType, 211);
  EXPECT_EQ(w.Filter.PayCodeType, 0);
  EXPECT_EQ(w.Filter.PaySpr, PayerRefOfPlace(QStringLiteral("guard")));
  EXPECT_EQ(w.Filter.PayCode, 11);
  EXPECT_EQ(w.Filter.Razrez, 0);

  // Another place and Cancel: the filter and the window's record stay; then OK takes the
  // place with its payer reference and no payer of the old one.
  const QString flat = QStringLiteral("flat");
  // The order matters: Cancel runs first, while "guard" and payer 11 are still confirmed, and OK
  // then moves the filter to "flat". The bill kind 211 does not depend on the place and survives
  // both.
  for (bool ok : {false, true}) {
    TFormFltBPSO* shown = nullptr;
    amb::test::onModal([&](QWidget* Window) {
      shown = qobject_cast<TFormFltBPSO*>(Window);
      ASSERT_NE(shown, nullptr);
      shown->EPlace->setCurrentIndex(shown->EPlace->findData(flat));
      // The two buttons are of different types, so both sides of the conditional are cast to their
      // common base.
      QTest::mouseClick(ok ? static_cast<QAbstractButton*>(shown->BtnOk) : static_cast<QAbstractButton*>(shown->BtnCancel), Qt::LeftButton);
    });
    EXPECT_EQ(w.EditFilter(), ok);
    // An ASSERT inside the handler leaves only the handler, so the pointer is checked again here
    // before the test uses it.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(w.Filter.Place, ok ? flat : QStringLiteral("guard"));
    EXPECT_EQ(shown->FilterRecord().FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(), ok ? flat : QStringLiteral("guard"));
    EXPECT_EQ(w.Filter.PayCode, ok ? 0 : 11);
    EXPECT_EQ(w.Filter.PaySpr, PayerRefOfPlace(ok ? flat : QStringLiteral("guard")));
    EXPECT_EQ(w.Filter.BilCodeType, 211);
  }
  // A second statement from the menu starts from the filter confirmed last.
  TGridBPSO second;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltBPSO*>(Window);
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  ASSERT_TRUE(second.EditFilter());
  EXPECT_EQ(second.Filter.MinDateReg, w.Filter.MinDateReg);
  EXPECT_EQ(second.Filter.Place, flat);
  EXPECT_EQ(second.Filter.BilCodeType, 211);
}

TEST_F(OborotTest, SaldoTurnover) {
  // 13's only bill is of 0; 14 pays its bill back in full; two kinds for the analytics.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES (11,0,'guard','11','2026-01-20',1,13,0);"
                "INSERT INTO pay (keypay, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES (7,0,'guard','7','2026-02-20',1,14,70);"
                "UPDATE bill SET CodeType=201 WHERE keybill=2; UPDATE pay SET CodeType=301 WHERE keypay=2;"
                "INSERT INTO reference (code, shifr, name) VALUES (201,'СЧ','Счет'), (301,'ПЛ','Платеж') ON CONFLICT DO NOTHING;"));
  const QStringList cor{QStringLiteral("no"), QStringLiteral("codepay"), QStringLiteral("dbbeg"), QStringLiteral("krbeg"), QStringLiteral("dbob"),
                        QStringLiteral("krob"), QStringLiteral("dbend"), QStringLiteral("krend")};
  struct TCase {
    const char* Name;
    std::function<void(TBPSOFilter&)> Set;
    QStringList Fields;
    std::vector<std::string> Rows;
  };
  // Documents are taken by registration date. Firm 11 is billed 300 + 70 and pays 250 + 120, so
  // its 70 stays 70. With bill kind 201 its other bills drop out: 30 overpaid, 300 billed and 370
  // paid give 100 in credit. With payment kind 301 the opening is 100, and 100 + 370 - 250 = 220.
  // Only firm 17 ends with more debt than it began with, from 0 to 50. By day, 20 February holds
  // 70 - 50 = 20.
  const TCase cases[] = {
      // 12 has only an opening saldo; 13 is all zero; 14's zero closing leaves both empty; the
      // total keeps 120 and 50 apart.
      {"by correspondent", [](TBPSOFilter&) {}, cor,
       {"1|11|70||370|370|70|", "1|12||50||||50", "1|14|||70|70||", "1|17|||0|-50|50|", "2||70|50|440|390|120|50"}},
      {"debt grew", [](TBPSOFilter& F) { F.TypeOst = 1; }, cor, {"1|17|||0|-50|50|", "2||||0|-50|50|"}},
      {"bill kind", [](TBPSOFilter& F) { F.BilCodeType = 201; F.PayCode = 11; }, cor, {"1|11||30|300|370||100", "2|||30|300|370||100"}},
      {"payment kind", [](TBPSOFilter& F) { F.PayCodeType = 301; F.PayCode = 11; }, cor, {"1|11|100||370|250|220|", "2||100||370|250|220|"}},
      {"analytics", [](TBPSOFilter& F) { F.Analitic = 1; F.PayCode = 11; },
       {QStringLiteral("codepay"), QStringLiteral("db_201"), QStringLiteral("dbob"), QStringLiteral("kr_301"), QStringLiteral("krob")},
       {"11|300|370|250|370", "|300|370|250|370"}},
      // One correspondent by document: the opening and the closing row around the total.
      {"by document", [](TBPSOFilter& F) { F.Razrez = 0; F.PayCode = 11; },
       {QStringLiteral("no"), QStringLiteral("numdoc"), QStringLiteral("dbob"), QStringLiteral("krob"), QStringLiteral("dbend"), QStringLiteral("krend")},
       {"0|Нач.сальдо|||70|0", "1|2|300||300|", "1|4|70||70|", "1|2||250||250", "1|3||120||120", "2|ИТОГО|370|370|370|370", "3|Кон.сальдо|||70|0"}},
      {"by day without a correspondent", [](TBPSOFilter& F) { F.Razrez = 1; },
       {QStringLiteral("no"), QStringLiteral("dbob"), QStringLiteral("krob")},
       {"1|70|", "1|300|", "1|100|", "1|0|", "1|70|", "1||250", "1|-100|", "1||20", "1||120", "2|440|390"}},
  };
  for (const TCase& c : cases) {
    // Each case has its own window, so a kind or payer set by one case cannot carry over into the
    // next.
    TGridBPSO w;
    w.Filter.MinDateReg = D(2026, 1, 1);
    w.Filter.MaxDateReg = D(2026, 3, 31);
    w.Filter.Place = QStringLiteral("guard");
    // Reference 1 limits the statement to firms, which is why the individual 21 and the bill of
    // reference 4 are not in the totals.
    w.Filter.PaySpr = 1;
    c.Set(w.Filter);
    w.Reopen();
    EXPECT_EQ(ListRows(w, c.Fields), c.Rows) << c.Name;
    if (std::string(c.Name) == "by correspondent") {
      // The Σ window sums the correspondents' rows, not the statement's own total.
      InstallGridExportHooks();
      QStringList sums;
      // The hook takes the place of showing the totals window and reads its table directly. Blanks
      // and non-breaking spaces are stripped from the values, since thousands are grouped with
      // them on screen.
      TotalsHooks::Execute = [&sums](TGridSelTotSum* W) {
        for (W->Table.First(); !W->Table.Eof(); W->Table.Next())
          sums << W->Table.FieldByName(QStringLiteral("Name"))->AsString() + QLatin1Char('=') +
                      W->Table.FieldByName(QStringLiteral("Value"))->DisplayText().remove(QChar(0xA0)).remove(QLatin1Char(' '));
      };
      w.nSum->trigger();
      TotalsHooks::Execute = nullptr;
      GridWindowHooks::ShowTotals = nullptr;
      // The rows add up to 370 + 70 + 0 = 440; had the statement's total row been summed as well,
      // the result would be 880.
      EXPECT_TRUE(sums.filter(U("Дб Обороты=")).value(0).startsWith(U("Дб Обороты=440"))) << sums.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(sums.filter(U("Кр Кон.сальдо=")).value(0).startsWith(U("Кр Кон.сальдо=50"))) << sums.join(QLatin1Char('|')).toStdString();
    }
    if (std::string(c.Name) == "analytics") {
      // The analytics make one column per kind found, the bill kind on the debit side first and
      // then the payment kind on the credit side. Documents without a kind have no column of their
      // own but still count in the turnovers: 300 of 370 billed, 250 of 370 paid.
      ASSERT_EQ(w.Kinds.size(), 2u);
      EXPECT_EQ(w.Kinds[0].FldLabel, U("Дб СЧ"));
      EXPECT_EQ(w.Kinds[1].FldLabel, U("Кр ПЛ"));
      EXPECT_EQ(w.windowTitle(), U("Сальдо-оборотная ведомость ") + PeriodText(false, D(2026, 1, 1), D(2026, 3, 31)) + U(" (К11 Вектор)"));
      EXPECT_TRUE(w.GridTitle.endsWith(U("\nК11 Вектор")));
    }
  }
  // By now the window of each case has been destroyed, so none of the statement's work tables may
  // be left in the session.
  EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM pg_class WHERE relname IN ('tmp_fltdoc','tmp_report','tmp_saldo') AND relpersistence='t'")).empty());
}

}  // namespace
