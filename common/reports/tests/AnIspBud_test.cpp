// The budget execution analysis on the real test cluster. A small chart with every account the
// analysis names, CBC links (one of two accounts, one left out of the total, one heading a
// COSGU group), an opening cash balance, live and expired codes; the figures below are worked
// out by hand from these entries.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Colors.h"
#include "CustomArm.h"
#include "DateUtils.h"
#include "DataSet.h"
#include "FormPlacement.h"
#include "FormProvs.h"
#include "GridAnIspBud.h"
#include "GridProv.h"
#include "GridProvDblClick.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "PrAnIspBud.h"
#include "ReportTestFixture.h"
#include "ScriptedPrompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class AnIspBudTest : public ReportTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV, BuhSetAnIspBud, BuhSetCbcAcc, CBCRef;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, SrcFin) VALUES"
        " ('P1','304','304','Расчеты',1,0,1), ('P1','304.05','05','Кассовый расход',0,1,1), ('P1','304.06','06','Перемещения',0,1,1),"
        " ('P1','304.04','04','Внутренние',0,1,1), ('P1','401','401','Результат',1,2,1), ('P1','401.20','20','Расходы',0,2,1),"
        " ('P1','201','201','Деньги',1,0,1), ('P1','201.34','34','Касса',0,0,1), ('P1','210','210','Прочие',1,0,1),"
        " ('P1','210.02','02','Прошлый период',0,0,1), ('P1','302','302','Расчеты',1,1,1), ('P1','302.11','11','Зарплата',0,1,1),"
        " ('P1','208','208','Подотчет',1,0,1), ('P1','208.11','11','Подотчет 11',0,0,1), ('P1','208.12','12','Подотчет 12',0,0,1);"
        "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc40101, Acc201_34, Acc304_06, Acc210_2)"
        " VALUES ('P1','304.05','304.04','401.20','201.34','304.06','210.02');"
        "INSERT INTO CBCRef (Shifr, Name, EndDate) VALUES ('C1','Живой',NULL), ('C2','Вне итога',NULL),"
        " ('C8','Истекший','2012-12-31'), ('C9','Истекший пустой','2013-01-01');"
        "INSERT INTO BuhSetCbcAcc (Plan_Id, CBC, COSGU, Acc, CosGuStr, NotIt) VALUES"
        " ('P1','C1','211','208.11,208.12','213',0), ('P1','C2','211','',NULL,1), ('P2','C1','213','208.11','211',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, Reg, CBC, COSGU, DebBeg, CreBeg, BudCode) VALUES"
        " ('P1','201.34','2013-01-01',20,'C1','211',15,0,1), ('P1','208.11','2013-01-01',20,'C1',NULL,25,0,1),"
        " ('P1','208.12','2013-01-01',20,'C1',NULL,7,0,1);"
        // Debit, credit, sum, date, CBC and COSGU of both sides.
        "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, DebCBC, DebCOSGU, CreCBC, CreCOSGU, BudCode) VALUES"
        " ('P1','302.11','304.05',1000,'2013-02-01',20,20,'C1','211','C1','211',1),"
        " ('P1','304.05','302.11',100,'2013-02-02',20,20,'C1','211','C1','211',1),"
        " ('P1','401.20','302.11',850,'2013-02-03',20,20,'C1','211','C1','211',1),"
        " ('P1','302.11','304.06',30,'2013-02-04',20,20,'C1','211','C1','211',1),"
        " ('P1','210.02','302.11',20,'2013-02-05',20,20,'C2','226','C1','211',1),"
        " ('P1','208.11','201.34',10,'2013-03-01',20,20,'C1','211','C1','211',1),"
        " ('P1','302.11','304.05',60,'2013-03-02',20,20,'C1','213','C1','213',1),"
        " ('P1','302.11','304.05',40,'2013-03-03',20,20,'C1','','C1','',1),"
        " ('P1','302.11','304.05',300,'2013-03-04',20,20,'C2','211','C2','211',1),"
        " ('P1','302.11','304.05',5,'2013-03-05',20,20,'C8','211','C8','211',1),"
        " ('P1','302.11','304.05',70,'2013-03-06',20,20,'C9','211','C9','211',1),"
        " ('P1','302.11','401.20',70,'2013-03-07',20,20,'C9','211','C9','211',1),"
        " ('P1','302.11','304.05',999,'2013-07-01',20,20,'C1','211','C1','211',1),"
        " ('P2','302.11','304.05',999,'2013-03-01',20,20,'C1','211','C1','211',1);"));
    OpenWorkstation();
  }
  static void Period(TGridAnIspBud& W) {
    W.DateBeg = D(2013, 1, 1);
    W.DateEnd = D(2013, 6, 30);
  }
  static QString Cell(TField* F) {
    if (F->IsNull()) return QStringLiteral("-");
    if (F->DataType() == ftBCD || F->DataType() == ftFMTBcd || F->DataType() == ftCurrency || F->DataType() == ftFloat)
      return QString::number(F->AsCurrency().Round(2, TRoundMode::HalfAway).ToDouble(), 'f', 0);
    return F->AsString().trimmed();
  }
  static QStringList Rows(TDataSet* Ds, const QStringList& Fields) { return ReportTestFixture::Rows(Ds, Fields, Cell); }
};

const QStringList kCols{QStringLiteral("NN"),     QStringLiteral("CBC"),    QStringLiteral("COSGU"),      QStringLiteral("Acc"),
                        QStringLiteral("DT"),     QStringLiteral("DTend"),  QStringLiteral("Kt304"),      QStringLiteral("S401"),
                        QStringLiteral("Otklon"), QStringLiteral("VPer30406"), QStringLiteral("DT210KT304"), QStringLiteral("S20134"),
                        QStringLiteral("CGS"),    QStringLiteral("CosGuOsn"), QStringLiteral("Chk"),        QStringLiteral("NotIt"),
                        QStringLiteral("CbcOld")};

// Every column by hand: C1/211 is the cash expense 1000 less the restoration 100, accrued 850,
// movements 30, past-period money 20, cash 15 - 10, linked balances 25 + 7 at the start and
// 35 + 7 at the end. 211 heads the group "213"; the empty COSGU joins no group. C2 stays out
// of the total, C8 (expired, not empty) is kept and struck out, C9 (expired, its nineteen
// values adding up to 0) is dropped from the lines but not from the total.
TEST_F(AnIspBudTest, LinesAndTotalMatchTheHandTable) {
  TGridAnIspBud w;
  Period(w);
  w.Reopen();
  EXPECT_EQ(Rows(w.GetDataSet(), kCols),
            (QStringList{QStringLiteral("1|C1|||-|-|40|0|40|0|-|0|-|-|40|-|-"),
                         QStringLiteral("1|C1|211|208.11,208.12|32|42|900|850|50|30|20|5|213|-|105|-|-"),
                         QStringLiteral("1|C1|213||-|-|60|0|60|0|-|0|213|211|105|-|-"),
                         QStringLiteral("1|C2|211||-|-|300|0|300|0|-|0|-|-|300|1|-"),
                         QStringLiteral("1|C8|211||-|-|5|0|5|0|-|0|-|-|5|-|1"),
                         QStringLiteral("2|-|-|-|32|42|1075|780|295|30|20|5|-|-|290|-|-")}));
  EXPECT_FALSE(TableExists(TGridAnIspBud::WorkTables().first()));
  EXPECT_FALSE(TableExists(TGridAnIspBud::WorkTables().last()));
}

// A link of two accounts gives one balance row per account beside the one line.
TEST_F(AnIspBudTest, TwoAccountLinkGivesBalancesPerAccount) {
  TGridAnIspBud w;
  Period(w);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  for (const QString& t : TGridAnIspBud::WorkTables()) RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + t});
  w.BuildTable(q.get());
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT Acc,DT,DTend FROM tmp_AnIspBud WHERE NN IS NULL AND DT IS NOT NULL ORDER BY DT")});
  QStringList rows;
  for (q->First(); !q->Eof(); q->Next())
    rows << q->Fields(0)->AsString() + QLatin1Char('|') + q->Fields(1)->AsCurrency().ToString() + QLatin1Char('|') +
                q->Fields(2)->AsCurrency().ToString();
  q->Close();
  EXPECT_EQ(rows, (QStringList{QStringLiteral("208.11,208.12|7|7"), QStringLiteral("208.11,208.12|25|35")}));
}

// Whole codes of the list, never a part of one and never an empty code.
TEST_F(AnIspBudTest, CosguGroupsMatchWholeCodes) {
  struct Case {
    const char* Cosgu;
    const char* List;
    bool In;
  } cases[] = {{"213", "213", true}, {"213", "211, 213", true}, {"21", "213", false}, {"13", "211,213", false}, {"", "211,213", false},
               {"", "211,,213", false}, {"211", "", false}};
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  for (const Case& c : cases) {
    RunQueryLines(q.get(), true,
                  {QStringLiteral("SELECT CASE WHEN ") +
                   TGridAnIspBud::CosguInListSql(SqlStrLiteral(U(c.Cosgu)), SqlStrLiteral(U(c.List))) +
                   QStringLiteral(" THEN 1 ELSE 0 END")});
    EXPECT_EQ(q->Fields(0)->AsInteger() == 1, c.In) << c.Cosgu << " in " << c.List;
    q->Close();
  }
}

// Without the link table the analysis still runs: no accounts, groups or exclusions.
TEST_F(AnIspBudTest, RunsWithoutLinkTable) {
  Admin->Exec(U("ALTER TABLE BuhSetCbcAcc RENAME TO BuhSetCbcAccOff"));
  TGridAnIspBud w;
  Period(w);
  try {
    w.Reopen();
  } catch (...) {
    Admin->Exec(U("ALTER TABLE BuhSetCbcAccOff RENAME TO BuhSetCbcAcc"));
    throw;
  }
  Admin->Exec(U("ALTER TABLE BuhSetCbcAccOff RENAME TO BuhSetCbcAcc"));
  const QStringList rows = Rows(w.GetDataSet(), {QStringLiteral("CBC"), QStringLiteral("COSGU"), QStringLiteral("Acc"), QStringLiteral("Kt304"),
                                                 QStringLiteral("CGS"), QStringLiteral("NotIt")});
  EXPECT_EQ(rows.last(), QStringLiteral("-|-|-|1375|-|-"));
  EXPECT_TRUE(rows.contains(QStringLiteral("C2|211||300|-|-")));
}

}  // namespace

namespace {

// Later rules win: a group line with a nonzero control is fuchsia, a line out of the total
// lime whatever else; an expired code only strikes the text out.
TEST(AnIspBudLook, ColourRules) {
  struct Case {
    const char* Cgs;
    bool Chk, NotIt, Old;
    TColor Back;  // 0: the grid's own
    bool Strike;
  } cases[] = {{"", false, false, false, 0, false},      {"213", false, false, false, 0xF0CAA6, false},
               {"", true, false, false, clRed, false},   {"213", true, false, false, clFuchsia, false},
               {"213", true, true, false, clLime, false}, {"", false, false, true, 0, true}};
  for (const Case& c : cases) {
    const TGridAnIspBud::TLineLook l = TGridAnIspBud::LineLook(QString::fromUtf8(c.Cgs), c.Chk, c.NotIt, c.Old);
    EXPECT_EQ(l.Back.isValid() ? l.Back : QColor(), c.Back ? ColorToQColor(c.Back) : QColor()) << c.Cgs << c.Chk << c.NotIt << c.Old;
    EXPECT_EQ(l.StrikeOut, c.Strike);
  }
}

}  // namespace

// The sixteen legend lines name the chart's accounts; the window is grabbed with its colours.
TEST_F(AnIspBudTest, LegendCaptionAndPicture) {
  TGridAnIspBud w;
  Period(w);
  w.CouNo = 0;
  w.Reopen();
  ASSERT_EQ(w.FillLegend(), 16);
  EXPECT_EQ(w.Legend[2].Text, U("Кассовый расход = КТ304.05 - (ДТ304.05 кроме КТ304.04)"));
  EXPECT_EQ(w.Legend[14].Text, U("Остаток по кассе=КТ201.34-ДТ201.34"));
  EXPECT_EQ(w.Legend[13].Color, ColorToQColor(clLime));
  EXPECT_EQ(WindowCaptionLines(&w), U("Анализ использования бюджета \rза период ") + PeriodText(false, D(2013, 1, 1), D(2013, 6, 30)));
  // The report item is there for budget money over all centres only.
  ASSERT_NE(w.NAnIspBudReport, nullptr);
  EXPECT_TRUE(w.NAnIspBudReport->isVisible());
  struct Case {
    QList<int> Src;
    int Cou;
    bool Offered;
  } cases[] = {{{1, 2}, 0, false}, {{1}, 20, false}, {{1}, 0, true}};
  for (const Case& c : cases) {
    w.SrcFinSet = c.Src;
    w.CouNo = c.Cou;
    w.Reopen();
    EXPECT_EQ(w.NAnIspBudReport->isVisible(), c.Offered) << c.Cou;
  }
  w.resize(1100, 260);
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_budget_analysis.png")));
  // The five code columns are the fixed ones.
  ASSERT_NE(w.Grid->FrozenView(), nullptr);
  QStringList fixed;
  for (int c = 0; c < w.Grid->Columns().Count(); ++c)
    if (!w.Grid->FrozenView()->isColumnHidden(c)) fixed << w.Grid->Columns()[c]->FieldName();
  EXPECT_EQ(fixed.join(QLatin1Char(',')), QStringLiteral("PPP,FKR,KCSR,KVR,COSGU"));
}

namespace {

QStringList SavedRows(amb::pg::PgConnection& C) {
  QStringList out;
  const QString n = C.Scalar(QStringLiteral("SELECT string_agg(Reg||'/'||CBC||'/'||COSGU||'/'||Acc||'/'||COALESCE(Kt304::text,'-')||'/'||"
                                             "COALESCE(VPer::text,'-')||'/'||COALESCE(Chk::text,'-'),';' ORDER BY CBC,COSGU) FROM BuhAnIspBud"));
  return n.split(QLatin1Char(';'));
}

}  // namespace

// The lines are saved, the total never; a second save asks, and "Нет" keeps the old rows; a
// failure halfway leaves the old rows as they were.
TEST_F(AnIspBudTest, SavingReplacesInOneTransaction) {
  Admin->Exec(U("TRUNCATE BuhAnIspBud"));
  TGridAnIspBud w;
  Period(w);
  w.Reopen();
  ASSERT_TRUE(SaveAnalysisRows(w.GetDataSet(), 7, U("Отдел 7"), 2013, 2));
  const QStringList saved = SavedRows(*Admin);
  EXPECT_EQ(saved, (QStringList{U("7/C1///40.0000/0.0000/40.0000"), U("7/C1/211/208.11,208.12/900.0000/30.0000/105.0000"),
                                U("7/C1/213//60.0000/0.0000/105.0000"), U("7/C2/211//300.0000/0.0000/300.0000"), U("7/C8/211//5.0000/0.0000/5.0000")}));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    EXPECT_FALSE(SaveAnalysisRows(w.GetDataSet(), 7, U("Отдел 7"), 2013, 2));
    EXPECT_EQ(prompter.Texts(), QStringList{U("Записи уже есть.Заменить?")});
  }
  EXPECT_EQ(SavedRows(*Admin), saved);
  // The database refuses one line of the new ones.
  Admin->Exec(U("ALTER TABLE BuhAnIspBud ADD CONSTRAINT no_c2 CHECK (CBC<>'C2') NOT VALID"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    EXPECT_ANY_THROW(SaveAnalysisRows(w.GetDataSet(), 7, U("Отдел 7"), 2013, 2));
  }
  Admin->Exec(U("ALTER TABLE BuhAnIspBud DROP CONSTRAINT no_c2"));
  EXPECT_EQ(SavedRows(*Admin), saved);
}

namespace {

QString DrillSum(TGridProvDblClick* Drill) {
  Drill->Prepare();
  QStringList sql{QStringLiteral("SELECT COALESCE(SUM(Prv.SumPrv),0)")};
  sql << Drill->ProvList()->FromLines(false, false) << Drill->ProvList()->WhereClause();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, sql);
  return q->Fields(0)->AsCurrency().ToString();
}

}  // namespace

// Each case's lists, the lower less the upper, give the cell; the past-period money has an
// empty lower list; the total line opens nothing; a code column says it cannot be opened.
TEST_F(AnIspBudTest, DrillDownListsSumToTheirCell) {
  QStringList seen;
  AnIspBudDrillHook = [&](TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& Caption) {
    seen << Caption.section(QLatin1Char(':'), 0, 0) + QLatin1Char('|') + DrillSum(Top) + QLatin1Char('|') + DrillSum(Bottom);
  };
  TGridAnIspBud w;
  Period(w);
  w.show();
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  const auto click = [&](const char* Cosgu, int Nn, const char* Field) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() == Nn && (Nn == 2 || ds->FieldByName(QStringLiteral("COSGU"))->AsString() == QLatin1String(Cosgu)) &&
          ds->FieldByName(QStringLiteral("CBC"))->AsString() != QLatin1String("C2"))
        break;
    ASSERT_FALSE(ds->Eof()) << Cosgu;
    w.Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    w.GridDblClick();
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  click("211", 1, "Kt304");
  click("211", 1, "S401");
  click("211", 1, "DT210KT304");
  click("211", 1, "VPer30406");
  click("", 2, "Kt304");
  click("211", 1, "PPP");
  EXPECT_EQ(seen, (QStringList{U("Кассовый расход|100|1000"), U("Начислено расходов|850|0"), U("Деньги прошлого периода|20|0"),
                               U("Перемещения Город|0|30")}));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя развернуть")});
  AnIspBudDrillHook = [](TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& Caption) { ShowEntryLists(Top, Bottom, Caption, QString()); };
}
