// Obligations against payment orders on the real test cluster: the chain of corrections, the
// payments under the current version, the latest notice of an order, the grid report's lines.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GroupReport.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "ObligationTestFixture.h"
#include "PgConnection.h"
#include "QueryWindow.h"
#include "RepBO.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "PdfPrint.h"
#include "WindowActions.h"

#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Obligations in groups of ten keys, one group per case; line codes are "C<key>" + COSGU 221.
// 41 lies outside the date filter of the runs (its DateBO is in 2027).
const char* kRows =
    "TRUNCATE AmbContract, AmbContractLst; DELETE FROM BankUvedomlLst; DELETE FROM BankUvedoml; DELETE FROM plp;"
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Del, IsBO, BOCode, DateBO, RegCode, EndDate) VALUES"
    " (10, '10', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL), (11, '11', '2026-02-01', 0, 1, 10, '2026-02-01', 20, NULL),"
    " (20, '20', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL), (21, '21', '2026-02-01', 0, 1, 20, '2026-02-01', 20, NULL),"
    " (22, '22', '2026-02-01', 0, 1, 20, '2026-02-01', 20, NULL),"
    " (30, '30', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL), (31, '31', '2026-02-01', 0, 1, 30, '2026-02-01', 20, NULL),"
    " (32, '32', '2026-03-01', 0, 1, 30, '2026-03-01', 20, NULL),"
    " (40, '40', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL), (41, '41', '2026-02-01', 0, 1, 40, '2027-01-01', 20, NULL),"
    " (50, '50', '2026-01-10', 0, 1, 51, '2026-01-10', 20, NULL), (51, '51', '2026-02-01', 0, 1, 50, '2026-02-01', 20, NULL),"
    " (60, '60', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL),"
    " (70, '70', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL),"
    " (80, '80', '2026-01-10', 0, 1, 0, '2026-01-10', 20, '2026-02-01'),"
    " (90, '90', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL), (91, '91', '2026-02-01', 0, 1, 90, '2026-02-01', 20, NULL),"
    " (92, '92', '2026-03-01', 0, 1, 91, '2026-03-01', 20, NULL), (75, '75', '2026-01-10', 0, 1, 0, '2026-01-10', 20, NULL);"
    // 76 corrects 75 for long but lies outside the date filter, so 75 stays current.
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Del, IsBO, IsLong, BOCode, DateBO, RegCode) VALUES"
    " (76, '76', '2026-02-01', 0, 1, 1, 75, '2027-01-01', 20);"
    "INSERT INTO AmbContractLst (HdrCode, Cbc, Cosgu, Year0)"
    " SELECT KeyCnt, 'C' || KeyCnt, '221', 100 FROM AmbContract;"
    "INSERT INTO AmbContractLst (HdrCode, Cbc, Cosgu, Year0) VALUES (70, 'N1', '', 500), (70, 'N2', '', 600),"
    " (80, 'L1', '', 100), (80, 'L2', '', 200), (75, 'Z1', '', 300);"
    "INSERT INTO plp (keyplp, NumDoc, DateReg, CntCode, BCCFix, COSGU, SumDoc, DateSend, FlgRemoved) VALUES"
    " (101, 101, '2026-03-01', 10, 'C11', '221', 40, '2026-03-02', 0), (102, 102, '2026-03-01', 11, 'C11', '221', 30, '2026-03-02', 0),"
    " (201, 201, '2026-03-01', 20, 'C22', '221', 1, '2026-03-02', 0), (202, 202, '2026-03-01', 21, 'C21', '221', 1, '2026-03-02', 0),"
    " (203, 203, '2026-03-01', 22, 'C22', '221', 1, '2026-03-02', 0),"
    " (301, 301, '2026-03-01', 30, 'C32', '221', 1, '2026-03-02', 0), (302, 302, '2026-03-01', 31, 'C31', '221', 1, '2026-03-02', 0),"
    " (401, 401, '2026-03-01', 40, 'C40', '221', 1, '2026-03-02', 0), (402, 402, '2026-03-01', 41, 'C41', '221', 1, '2026-03-02', 0),"
    " (501, 501, '2026-03-01', 50, 'C50', '221', 1, '2026-03-02', 0), (502, 502, '2026-03-01', 51, 'C51', '221', 1, '2026-03-02', 0),"
    " (601, 601, '2026-03-01', 60, 'C60', '221', 1, '2026-03-02', 0), (602, 602, '2026-03-01', 60, 'C60', '221', 1, NULL, 0),"
    " (603, 603, '2026-03-01', 60, 'C60', '221', 1, '2026-03-02', 1),"
    " (701, 701, '2026-03-01', 70, 'X', '', 100, '2026-03-02', 0),"
    " (801, 801, '2026-03-01', 80, 'L1', '', 30, '2026-03-02', 0), (802, 802, '2026-03-01', 80, 'L2', '', 50, '2026-03-02', 0),"
    " (803, 803, '2026-03-02', 80, 'L2', '', 60, '2026-03-02', 0),"
    " (901, 901, '2026-03-01', 90, 'C92', '221', 1, '2026-03-02', 0), (902, 902, '2026-03-01', 91, 'C92', '221', 1, '2026-03-02', 0),"
    " (903, 903, '2026-03-01', 92, 'C92', '221', 1, '2026-03-02', 0),"
    " (751, 751, '2026-03-01', 75, 'C75', '221', 1, '2026-03-02', 0);"
    // Three notices of 701: the latest date wins, and of two on that date the higher id.
    "INSERT INTO BankUvedoml (Id, NumReg, DateReg, CBC, SumDoc, PlpCode) VALUES"
    " (1, '1', '2026-03-05', 'N9', 70, 701), (3, '3', '2026-03-06', 'N1', 80, 701), (2, '2', '2026-03-06', 'N2', 90, 701);"
    "INSERT INTO BankUvedomlLst (HdrCode, CBC, SumDoc) VALUES (3, 'N1', 50), (3, 'N2', 40), (2, 'N2', 7);";

class RepBOTest : public ObligationTestFixture {
protected:
  // The filter on the obligations of 2026.
  static void SetYear(TBOReportFilter& Filter) {
    auto* date = static_cast<TFltDate*>(Filter.DateBO);
    date->SetMinValue(TDateTime::FromDate(QDate(2026, 1, 1)).Value());
    date->SetMaxValue(TDateTime::FromDate(QDate(2026, 12, 31)).Value());
    date->SetMinOn(true);
    date->SetMaxOn(true);
    date->SetIsOn(true);
  }
  // The grid report of the test year, shown and filled.
  static void ShowReport(TGridRepBO& List) {
    SetYear(List.Filter);
    List.AskFilter = false;
    List.show();
    List.Reopen();
    QApplication::processEvents();
  }
  void SetUp() override {
    OpenOn(kRows, false, true);
    Filter.Create(&Flt, true);
    SetYear(Filter);
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Rows of a table of the build: "L<obligation>:<line code>" and "P<order>><obligation>:<code>:<sum>".
  QStringList Rows(const QString& Table, const QString& Extra = QString()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().SetText(QStringLiteral("SELECT CASE WHEN IsBO=1 THEN 'L' || KeyCnt || ':' || COALESCE(CbcBO,'')") + Extra +
                    QStringLiteral(" ELSE 'P' || KeyPlp || '>' || KeyCnt || ':' || COALESCE(BCCFix,'') || ':' || COALESCE(trunc(SumDoc)::text,'') END r FROM ") +
                    Table + QStringLiteral(" ORDER BY 1"));
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) rows << q.Fields(0)->AsString();
    q.Close();
    return rows;
  }
  static QStringList Of(const QStringList& Rows, const QStringList& Prefixes) {
    QStringList out;
    for (const QString& r : Rows)
      for (const QString& p : Prefixes)
        if (r.startsWith(p)) {
          out << r;
          break;
        }
    return out;
  }

  TDBFlt Flt;
  TBOReportFilter Filter;
};

struct ChainCase {
  const char* Name;
  QStringList Prefixes;  // the rows of the case: obligations "L1x:", orders "P1xx>"
  QStringList Expected;
};

TEST_F(RepBOTest, ChainsOfCorrections) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  BuildBOTables(&q, Filter, true);
  const QStringList rows = Rows(QStringLiteral("tmp_Tmp"));
  DropBOTables(CurrentDatabaseName());
  const ChainCase cases[] = {
      {"one correction", {"L1", "P10"}, {"L11:C11221", "P101>11:C11221:40", "P102>11:C11221:30"}},
      {"two on one date: higher key", {"L2", "P20"}, {"L21:C21221", "L22:C22221", "P201>22:C22221:1", "P202>21:C21221:1", "P203>22:C22221:1"}},
      {"two dates: the later", {"L3", "P30"}, {"L31:C31221", "L32:C32221", "P301>32:C32221:1", "P302>31:C31221:1"}},
      {"correction outside the filter", {"L4", "P40"}, {"L40:C40221", "P401>40:C40221:1"}},
      {"two-way cycle ends", {"L5", "P50"}, {"L50:C50221", "L51:C51221", "P501>50:C50221:1", "P502>51:C51221:1"}},
      {"unsent and removed absent", {"L6", "P60"}, {"L60:C60221", "P601>60:C60221:1"}},
      {"three in a chain leave no empty rows", {"L9", "P90"}, {"L92:C92221", "P901>92:C92221:1", "P902>92:C92221:1", "P903>92:C92221:1"}},
      // The notice's lines stand for the order, which "Сумма" counts once.
      {"a notice with lines", {"P70"}, {"P701>70:N1:40", "P701>70:N1:50"}},
  };
  for (const ChainCase& c : cases) EXPECT_EQ(Of(rows, c.Prefixes), c.Expected) << c.Name;
  // A payment whose code matches a line carries the line's code and sum in the grouped report.
  TAmbQuery none;
  none.SetDatabaseName(CurrentDatabaseName());
  none.SQL().SetText(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmp') IS NULL AND to_regclass('pg_temp.tmp_uved') IS NULL"));
  none.Open();
  EXPECT_TRUE(none.Fields(0)->AsBoolean()) << "temporary tables dropped";
}

TEST_F(RepBOTest, LatestNoticeAndItsLines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  BuildBOTables(&q, Filter, false);
  // The grid report: notice 3 (same date as 2, higher id) with its lines N1/50 and N2/40, which
  // take the place of the order's own row: each line one payment, absorbed.
  const QStringList rows = Rows(QStringLiteral("tmp_Last"), QStringLiteral(" || ':' || COALESCE(trunc(SumDoc)::text,'') || ':' || COALESCE(KeyPlp::text,'')"));
  EXPECT_EQ(Of(rows, {"L70", "P70"}), (QStringList{"L70:C70221::", "L70:N1:50:701", "L70:N2:40:701"}));
  // One matched payment is absorbed into its line; two stay as rows under the line's total.
  EXPECT_EQ(Of(rows, {"L80", "P80"}), (QStringList{"L80:C80221::", "L80:L1:30:801", "L80:L2:110:", "P802>80:L2:50", "P803>80:L2:60"}));
  DropBOTables(CurrentDatabaseName());
}

// With the obligation lines filtered by code, a line left without payments goes when a long
// correction of its obligation was left out; the other rows keep their numbers, and when the
// obligation's first row went, the next one carries its texts.
TEST_F(RepBOTest, UnpaidLinesUnderALongCorrectionGo) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  BuildBOTables(&q, Filter, false);
  const auto lines = [&] {
    TAmbQuery r;
    r.SetDatabaseName(CurrentDatabaseName());
    r.SQL().SetText(QStringLiteral("SELECT string_agg(Id || ':' || CbcBO || ':' || COALESCE(KeyPlp::text,''), ' ' ORDER BY Id) FROM tmp_Last"
                                   " WHERE IsBO=1 AND KeyCnt IN (40, 75)"));
    r.Open();
    const QString text = r.Fields(0)->AsString();
    r.Close();
    return text.split(QLatin1Char(' '));
  };
  const QStringList all = lines();
  ASSERT_EQ(all.size(), 3) << all.join(QLatin1Char(' ')).toStdString();
  for (const QString& s : BOGridLastSql(true)) {
    q.Close();
    q.SQL().Assign({s});
    q.ExecSQL();
  }
  // 40's correction is not long: its line stays. 75's unpaid Z1 came first and goes.
  EXPECT_TRUE(all[1].endsWith(QLatin1String(":Z1:"))) << all.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(lines(), (QStringList{all[0], all[2]}));
  TAmbQuery first;
  first.SetDatabaseName(CurrentDatabaseName());
  first.SQL().SetText(QStringLiteral("SELECT bool_and(Id=MinId) FROM (") + BOGridFirstRowsSql() + QStringLiteral(") F WHERE KeyCnt=75"));
  first.Open();
  EXPECT_TRUE(first.Fields(0)->AsBoolean());
  first.Close();
  DropBOTables(CurrentDatabaseName());
}

// The grid report from paydoc's data: first-row texts only, bold overdue obligation rows, and
// nothing left behind.
TEST_F(RepBOTest, GridReportShowsFirstRowTexts) {
  TGridRepBO list;
  ShowReport(list);
  TDataSet* ds = list.GetDataSet();
  QStringList shown;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("Id"))->AsInteger() > 0 && ds->FieldByName(QStringLiteral("NumCnt"))->DisplayText() == QLatin1String("80"))
      shown << ds->FieldByName(QStringLiteral("CbcBO"))->AsString();
  EXPECT_EQ(shown, QStringList{QStringLiteral("C80221")}) << "only the obligation's first row names it";
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SumDist"))->DisplayFormat(), QStringLiteral("#,##0.00;; "));
  list.resize(1200, 360);
  EXPECT_TRUE(amb::test::grabPng(&list, amb::test::screensFolder() + QStringLiteral("/paydoc-bo-report.png")));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT to_regclass('pg_temp.tmp_last') IS NULL AND to_regclass('pg_temp.tmp_tmp') IS NULL"));
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
  list.close();
}

// The grouped report runs from its window: the window and its result are titled with the
// report's name, never its layout id, payment sums are grouped by the obligation line they pay,
// and the working tables are gone afterwards.
TEST_F(RepBOTest, GroupedReportRuns) {
  TFormRepBOPlp form;
  SetYear(form.Filter);
  form.SetModeAndRecord(actView, nullptr);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), U("Отчет по бюджетным обязательствам"));
  QString caption;
  QStringList rows;
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    if (auto* grid = qobject_cast<TShowQueryForm*>(W)) {
      TDataSet* ds = grid->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        rows << ds->FieldByName(QStringLiteral("gCbcBO"))->AsString().trimmed() + QLatin1Char('|') +
                    ds->FieldByName(QStringLiteral("BCCFix"))->AsString().trimmed() + QLatin1Char('|') +
                    ds->FieldByName(QStringLiteral("ssumdoc"))->AsString();
    }
    W->close();
  });
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(caption, U("Отчет по бюджетным обязательствам"));
  // The line C11221 of the correction 11 totals both payments of its chain (40 + 30); the lines of
  // a notice keep the notice's own code beside their sums.
  const QString all = rows.join(QLatin1Char(' '));
  EXPECT_TRUE(rows.contains(QStringLiteral("C11221|C11221|40")) && rows.contains(QStringLiteral("C11221||70"))) << all.toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("N1|N1|50")) && rows.contains(QStringLiteral("|N1|40"))) << all.toStdString();
  // The order itself stands no more beside its notice's lines: its group sums 90, not 170.
  EXPECT_FALSE(all.contains(QStringLiteral("|N1|80"))) << all.toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("N1||90"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("C10221"))) << "a corrected obligation shows no lines";
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmp') IS NULL AND to_regclass('pg_temp.tmp_uved') IS NULL"));
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
  form.close();
}

// The report printed as a table as "Печать" prints it: it keeps to one landscape page when that
// reads, and any further page names its rows by the obligation's code and contract beside its sums.
// The report printed as "Печать" prints it, as a table and as the grouped report's result: the
// few obligations keep to the width of one landscape page, every page it takes names its rows by
// the obligation's date and code beside their sums, and each figure stands once.
TEST_F(RepBOTest, PrintsKeepTheirRowsTogether) {
  prtest::TPdfPrint printer;
  {
    TGridRepBO list;
    ShowReport(list);
    const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { list.PrintGrid(1); });
    ASSERT_EQ(pages.size(), 1);
    const QStringList words = prtest::WordTexts(pages.first());
    // The first column and the last of the order for 40, and the obligation's sum between them.
    for (const char* shown : {"КБК", "C40221", "Рег.№", "401", "Сумма", "Разница", "100,00"})
      EXPECT_TRUE(words.contains(U(shown))) << shown << ": " << words.join(QLatin1Char(' ')).toStdString();
    list.close();
  }
  TFormRepBOPlp form;
  SetYear(form.Filter);
  form.SetModeAndRecord(actView, nullptr);
  form.show();
  QApplication::processEvents();
  QList<prtest::TPdfPageWords> pages;
  amb::test::onModal([&](QWidget* W) {
    if (auto* result = qobject_cast<TShowQueryForm*>(W)) pages = printer.Pages([&] { result->PrintGrid(1); });
    W->close();
  });
  form.BtnOk->click();
  QApplication::processEvents();
  form.close();
  ASSERT_FALSE(pages.isEmpty());
  int total = 0;
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const char* heading : {"Дата", "БО", "КБК", "Сумма"})
      EXPECT_TRUE(words.contains(U(heading))) << heading << ": " << words.join(QLatin1Char(' ')).toStdString();
    total += int(words.count(U("313,00р")));
  }
  // The grand total twice, under the obligation's sum and the orders'; no page repeats it.
  EXPECT_EQ(total, 2);
}

}  // namespace
