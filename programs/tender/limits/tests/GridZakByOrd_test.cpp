// The totals and the analysis by order group on the real test cluster: documents with and without
// item lines, single-supplier and other documents in one quarter, a year without
// limits and the three kinds of procurement, against rows worked out by hand.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "DBFlt.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridZakByOrd.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridZakByOrdTest : public TenderTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U("TRUNCATE ZakHdr, ZakLst, ZakLimit, BuhOrd273, ZakType;"
                  "INSERT INTO ZakType (Id, name, ByKotir) VALUES (1, 'Договор', 0), (2, 'Котировки', 1), (3, 'Аукцион', 2);"
                  "INSERT INTO BuhOrd273 (Ord, Name) VALUES (10, 'Бумага'), (20, 'Мебель');"
                  "INSERT INTO BuhOrd273 (Ord, Name, Del) VALUES (30, 'Снято', 1);"
                  "INSERT INTO ZakLimit (Id, Kind, Y, Q1, Q2, Q3, Q4) VALUES (1, 0, 2024, 1000, 500, NULL, 0), (2, 1, 2024, 300, 0, 0, 0);"
                  // Document 3 has lines: by item lines it counts by them only.
                  "INSERT INTO ZakHdr (Id, Ord, Cost, DateBeg, TypeCode, SingleSrc, Status) VALUES"
                  " (1, 10, 400, '2024-02-01', 1, 0, 0), (2, 10, 700, '2024-03-01', 1, 1, 2), (3, 20, 999, '2024-04-10', 1, 0, 2),"
                  " (4, 30, 50, '2023-05-01', NULL, NULL, 0), (5, 10, 200, '2024-01-15', 2, 0, 0), (6, 20, 60, '2024-01-20', 3, 0, 0);"
                  "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Ord, SumAll) VALUES (1, 3, 1, 20, 120), (2, 3, 1, 10, 80), (3, 1, 2, 10, 5000);"));
    OpenWorkstation();
  }

  static QString Money(TField* F) { return F->IsNull() ? QStringLiteral("-") : QString::number(F->AsCurrency().ToDouble(), 'f', 0); }

  static void Open(TGridZakByOrd& Grid, int Grouping) {
    Grid.AskFilter = false;
    Grid.FltByDoc->Value = Variant(Grouping);
    Grid.show();
    Grid.Reopen();
    QApplication::processEvents();
  }

  // "Ord|Name|Sum" per row, the total row last.
  static QStringList Totals(int Grouping, int Status = -1) {
    TGridZakByOrd grid;
    grid.FltDateBeg->SetIsOn(false);
    if (Status >= 0) grid.FltStatus->SetItemChecked(Status, true);
    Open(grid, Grouping);
    QStringList rows;
    TDataSet* ds = grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("Ord"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Name"))->DisplayText() +
                  QLatin1Char('|') + Money(ds->FieldByName(QStringLiteral("SumAll")));
    return rows;
  }

  static void OpenAnalysis(TGridZakAnalByOrd& Grid, int Grouping, int Kind) {
    auto* y = static_cast<TFltNumeric*>(Grid.FltY);
    y->SetMinValue(2023);
    y->SetMaxValue(2024);
    Grid.FltByKind->Value = Variant(Kind);
    Open(Grid, Grouping);
  }

  // "Y Q Ord|Name|Sum|Rest" per row, the group code's lines joined by "/".
  static QStringList Analysis(int Grouping, int Kind) {
    TGridZakAnalByOrd grid;
    OpenAnalysis(grid, Grouping, Kind);
    QStringList rows;
    TDataSet* ds = grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("Y"))->DisplayText().trimmed() + QLatin1Char(' ') +
                  ds->FieldByName(QStringLiteral("Q"))->DisplayText().trimmed() + QLatin1Char(' ') +
                  ds->FieldByName(QStringLiteral("Ord"))->DisplayText().replace(QLatin1Char('\n'), QLatin1Char('/')) + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("Name"))->DisplayText() + QLatin1Char('|') + Money(ds->FieldByName(QStringLiteral("SumAll"))) +
                  QLatin1Char('|') + Money(ds->FieldByName(QStringLiteral("SumRest")));
    return rows;
  }

};

std::string Lines(const QStringList& L) { return L.join(QLatin1Char('\n')).toStdString(); }

}  // namespace

// By documents every document counts with its cost, by item lines only the lines of kind 1
// count; a group without a live name keeps an empty one; the status filter narrows the documents.
TEST_F(GridZakByOrdTest, TotalsByGrouping) {
  EXPECT_EQ(Lines(Totals(0)), Lines({U("10|Бумага|1300"), U("20|Мебель|1059"), U("30||50"), U("|ИТОГО:|2409")}));
  EXPECT_EQ(Lines(Totals(1)), Lines({U("10|Бумага|80"), U("20|Мебель|120"), U("|ИТОГО:|200")}));
  EXPECT_EQ(Lines(Totals(0, 2)), Lines({U("10|Бумага|700"), U("20|Мебель|999"), U("|ИТОГО:|1699")}));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_hdr'")), QStringLiteral("0"));
}

// Each group row stands against the whole limit of its quarter; single-supplier documents make a
// row of their own marked "ЕП"; a year without a limit row and an auction keep empty remainders.
TEST_F(GridZakByOrdTest, AnalysisAgainstQuarterlyLimits) {
  struct Case {
    int Grouping, Kind;
    QStringList Want;
  } cases[] = {
      {0, 0, {U("2024 1 10|Бумага|400|600"), U("2024 1 10/ЕП|Бумага|700|300"), U("2024 2 20|Мебель|999|-499"), U("2023 2 30||50|-"),
              U("  |ИТОГО:|2149|401")}},
      {1, 0, {U("2024 2 10|Бумага|80|420"), U("2024 2 20|Мебель|120|380"), U("  |ИТОГО:|200|800")}},
      {0, 1, {U("2024 1 10|Бумага|200|100"), U("  |ИТОГО:|200|100")}},
      {0, 2, {U("2024 1 20|Мебель|60|-"), U("  |ИТОГО:|60|-")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(Analysis(c.Grouping, c.Kind)), Lines(c.Want)) << c.Grouping << " kind " << c.Kind;
}

// The year filter defaults to the current year; the quarter narrows by the start date.
TEST_F(GridZakByOrdTest, AnalysisYearAndQuarter) {
  {
    TGridZakAnalByOrd grid;
    auto* y = static_cast<TFltNumeric*>(grid.FltY);
    EXPECT_TRUE(y->MinOn() && y->MaxOn());
    EXPECT_EQ(int(y->MinValue()), QDate::currentDate().year());
    EXPECT_EQ(int(y->MaxValue()), QDate::currentDate().year());
  }
  TGridZakAnalByOrd grid;
  static_cast<TFltNumeric*>(grid.FltQ)->SetValue(2);
  grid.FltQ->SetIsOn(true);
  OpenAnalysis(grid, 0, 0);
  TDataSet* ds = grid.GetDataSet();
  QStringList ords;
  for (ds->First(); !ds->Eof(); ds->Next()) ords << ds->FieldByName(QStringLiteral("Ord"))->AsString();
  EXPECT_EQ(ords, (QStringList{QStringLiteral("20"), QStringLiteral("30"), QString()}));
}

// The negative remainder's cell is painted sky blue, the focused one and the others keep theirs.
TEST_F(GridZakByOrdTest, NegativeRemainderIsSkyBlue) {
  TGridZakAnalByOrd grid;
  OpenAnalysis(grid, 0, 0);
  TAmbDBGrid* g = grid.DataGrid();
  ASSERT_TRUE(g && g->OnDrawCell);
  TAmbDBGridModel* model = g->GridModel();
  int restCol = -1, nameCol = -1;
  for (int c = 0; c < model->columnCount(); ++c) {
    if (!model->Column(c)) continue;
    if (model->Column(c)->FieldName() == QLatin1String("SumRest")) restCol = c;
    if (model->Column(c)->FieldName() == QLatin1String("Name")) nameCol = c;
  }
  ASSERT_GE(restCol, 0);
  auto paint = [&](int Col, const char* SumRest, unsigned State) {
    int row = -1;
    TDataSet* ds = grid.GetDataSet();
    for (int r = 0; r < model->rowCount(); ++r) {
      const int dsRow = model->DataSetRow(r);
      if (dsRow < 0) continue;
      TActiveRowScope scope(*ds, dsRow);
      if (Money(ds->FieldByName(QStringLiteral("SumRest"))) == QLatin1String(SumRest)) row = r;
    }
    EXPECT_GE(row, 0) << SumRest;
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    g->OnDrawCell(g, Col, row, &p, QRect(0, 0, 60, 20), TGridDrawState(State));
    p.end();
    return QColor(img.pixel(58, 1));
  };
  const QColor sky(166, 202, 240);
  EXPECT_EQ(paint(restCol, "-499", 0), sky);
  EXPECT_EQ(paint(restCol, "-499", gdSelected), sky);
  EXPECT_NE(paint(restCol, "-499", gdFocused | gdSelected), sky);
  EXPECT_NE(paint(restCol, "600", 0), sky);
  EXPECT_NE(paint(nameCol, "-499", 0), sky);
  grid.resize(1160, 420);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/tender_analysis_by_order_group.png")));
}
