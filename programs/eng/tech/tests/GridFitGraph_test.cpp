// The fitters' schedule on the real test cluster: the days of the month, which assignments bring
// an object in, flats left out, the weight of the first day, the state on the last, and one
// printed schedule per fitter, in landscape, until the progress window's cancel.
#include "AmbDBGrid.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "EngReportTest.h"
#include "FakePrinterBackend.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridFitGraph.h"
#include "GridPrintParms.h"
#include "GuiTest.h"
#include "MessageForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class GridFitGraphTest : public EngReportTest {
protected:
  void SetUp() override {
    Seed(U(
        "TRUNCATE EngObj, EngObjPrs, EngObjHst, EngHst, EngObjCluMns, AgrHdr, AgrObj RESTART IDENTITY;"
        "DELETE FROM Employee WHERE keyemp IN (7, 8, 9);"
        "INSERT INTO Employee (keyemp, family, Name) VALUES (7, 'Петров', 'Иван'), (8, 'Сидоров', 'Олег'), (9, 'Яковлев', 'Ян');"
        "DELETE FROM reference WHERE code = 9701;"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (9701, 'улицы', 'Л', 'Ленина', 0);"
        "INSERT INTO EngObj (ObjKey, Kind, Name, StrCode, BldNum, AprNum) VALUES"
        " (1, 1, 'Склад', 9701, '5', NULL), (2, 1, 'Киоск', 9701, '6', NULL), (3, 2, 'Квартира', 9701, '7', '12'),"
        " (4, 1, 'Офис', 9701, '8', '3'), (5, 1, 'Ларёк', 9701, '9', NULL), (6, 1, 'Гараж', 9701, '10', NULL);"
        // Fitter 7: an assignment ended on the first day, a flat, an open one, one suspended on the
        // 20th; fitter 9 starts the day after the month.
        "INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES"
        " (1, 7, 1, '2011-01-01', '2012-03-01'), (1, 9, 2, '2012-04-01', NULL), (1, 7, 3, '2011-01-01', NULL),"
        " (1, 7, 4, '2011-01-01', NULL), (1, 7, 5, '2011-01-01', NULL), (1, 8, 6, '2011-01-01', NULL), (2, 8, 4, '2011-01-01', NULL);"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES"
        " (1, 0, '2011-01-01', 0), (2, 0, '2011-01-01', 0), (3, 0, '2011-01-01', 0), (4, 0, '2011-01-01', 0),"
        " (5, 0, '2011-01-01', 0), (5, 0, '2012-03-20', 2), (6, 0, '2011-01-01', 0);"
        // Office's equipment changed on the 10th: the first day's weight stands.
        "INSERT INTO EngObjHst (HstKey, GrpCode, ObjCode, HstDate, Wgh) VALUES"
        " (1, 1, 4, '2012-02-01', 2.5), (2, 2, 4, '2012-03-10', 5), (3, 3, 1, '2011-01-01', 1);"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (7, 1, 'n7', 1, 1, 0);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (70, 7, 'a');"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (4, 0, 70);"));
  }
  void TearDown() override {
    TGridFitGraph::OnPrintSchedule = nullptr;
    EngReportTest::TearDown();
  }
  static void Open(TGridFitGraph& Grid, int Year, int Month) {
    Grid.FltYear->SetValue(Year);
    Grid.FltMonth->Value = Variant(Month);
    EngReportTest::Open(Grid);
  }
  static QStringList Column(TDataSet* Ds, const char* Field) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) out << Ds->FieldByName(QLatin1String(Field))->DisplayText();
    return out;
  }
};

TEST_F(GridFitGraphTest, DayColumnsFollowTheMonth) {
  const struct {
    int Year, Month, Days;
  } cases[] = {{2012, 2, 29}, {2012, 3, 31}, {2011, 2, 28}, {2012, 4, 30}};
  for (const auto& c : cases) {
    TGridFitGraph grid;
    Open(grid, c.Year, c.Month);
    TDataSet* ds = grid.GetDataSet();
    EXPECT_NE(ds->FindField(QStringLiteral("D%1").arg(c.Days)), nullptr) << c.Year << "-" << c.Month;
    EXPECT_EQ(ds->FindField(QStringLiteral("D%1").arg(c.Days + 1)), nullptr) << c.Year << "-" << c.Month;
    QStringList cols;
    grid.GetColumns(cols);
    EXPECT_EQ(cols.size(), 4 + c.Days);
  }
  TGridFitGraph grid;
  Open(grid, 2012, 3);
  EXPECT_EQ(grid.windowTitle(), U("График обслуживания за март 2012 г."));
}

TEST_F(GridFitGraphTest, FilterValuesKeepTheDialogOpen) {
  TGridFitGraph grid;
  const struct {
    bool MonthOn;
    int Month, Year;
    const char* Error;
  } cases[] = {{false, 3, 2012, "Не определен месяц"}, {true, 3, 0, "Не определен год"}, {true, 3, -5, "Недопустимая дата"},
               {true, 3, 2012, ""}};
  for (const auto& c : cases) {
    grid.FltMonth->Value = Variant(c.Month);
    grid.FltMonth->SetIsOn(c.MonthOn);
    grid.FltYear->SetValue(c.Year);
    EXPECT_EQ(grid.FilterError(), U(c.Error)) << c.Error;
  }
}

TEST_F(GridFitGraphTest, FilterWindowComesBackUntilTheMonthIsGiven) {
  TGridFitGraph grid;
  Open(grid, 2012, 3);
  grid.FltMonth->SetIsOn(false);
  int shown = 0;
  const auto accept = [&](QWidget* W) {
    ++shown;
    // The second time the clerk has chosen February.
    if (shown == 2) {
      grid.FltMonth->Value = Variant(2);
      grid.FltMonth->SetIsOn(true);
    }
    if (auto* settings = qobject_cast<TChildFormAvto*>(W)) QTest::mouseClick(settings->BtnOk, Qt::LeftButton);
    if (W->isVisible()) W->close();
  };
  amb::test::onModal(accept);
  amb::test::onModal(accept);
  Prompts->Answer(IDOK);
  grid.BtnFilter->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Prompts->Texts(), QStringList{U("Не определен месяц")});
  EXPECT_EQ(grid.windowTitle(), U("График обслуживания за февраль 2012 г."));
  EXPECT_NE(grid.GetDataSet()->FindField(QStringLiteral("D29")), nullptr);
  EXPECT_EQ(grid.GetDataSet()->FindField(QStringLiteral("D30")), nullptr);
}

TEST_F(GridFitGraphTest, ScheduleOfTheCurrentFitter) {
  TGridFitGraph grid;
  Open(grid, 2012, 3);
  // The fitters of March: the one who starts in April is not among them.
  EXPECT_EQ(Column(grid.QFit.get(), "FitName"), (QStringList{U("Петров Иван"), U("Сидоров Олег")}));
  grid.QFit->First();
  grid.Reopen();
  // Ended on the 1st: in; the flat: out; suspended on the 20th: out by the default states.
  EXPECT_EQ(Column(grid.GetDataSet(), "Name"), (QStringList{U("Склад"), U("Офис")}));
  EXPECT_EQ(Column(grid.GetDataSet(), "Wgh"), (QStringList{U("1"), U("2,5")}));
  EXPECT_EQ(Column(grid.GetDataSet(), "AgrNum"), (QStringList{QString(), U("n7")}));
  EXPECT_EQ(Column(grid.GetDataSet(), "Address"), (QStringList{U("Ленина 5"), U("Ленина 8-3")}));

  // Suspended objects asked for as well; the order is the agreements' numbers.
  grid.FltState->SetItemChecked(32, true);
  grid.Reopen();
  EXPECT_EQ(Column(grid.GetDataSet(), "Name"), (QStringList{U("Склад"), U("Ларёк"), U("Офис")}));

  // The cursor on the next fitter reloads the main list.
  grid.QFit->Next();
  QApplication::processEvents();
  EXPECT_EQ(Column(grid.GetDataSet(), "Name"), QStringList{U("Гараж")});
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_fitgraph','tmp_tcoaghsrc','tmp_tcoaghdst')")).toInt(), 0);
  grid.QFit->Close();
}

TEST_F(GridFitGraphTest, AllSchedulesPrintOnePerFitterUntilCancelled) {
  // Pages go to a preview box of the test's own; a made-up printer keeps printer messages away.
  InstallPrintHooks();
  TFakePrinterBackend office{{prtest::Printer("Office")}};
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  QStringList printed;
  bool landscape = true;
  box.OnBeforeOpenPreview = [&] {
    TPrinterPreview* p = box.Printer();
    landscape = landscape && p->GetOrientation() == QPageLayout::Landscape;
    QStringList texts;
    for (int i = 0; i < p->PageCount(); ++i) texts << prtest::Texts(prtest::Walk(p->GetPagePicture(i)));
    QStringList names;
    for (const char* n : {"Склад", "Офис", "Гараж"})
      if (texts.contains(U(n))) names << U(n);
    printed << names.join(QLatin1Char(','));
  };
  for (bool cancel : {false, true}) {
    printed.clear();
    TGridFitGraph grid;
    Open(grid, 2012, 3);
    ASSERT_TRUE(grid.nPrintAllFit->isEnabled());
    auto* parms = dynamic_cast<TGridPrintParms*>(grid.PrintParms);
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(parms->DrawingType, 3);
    TGridFitGraph::OnPrintSchedule = [&](TGridFitGraph*) {
      ASSERT_NE(MessageForm, nullptr);
      if (cancel) MessageForm->Broken = true;
    };
    grid.nPrintAllFit->trigger();
    const QStringList all{U("Склад,Офис"), U("Гараж")};
    EXPECT_EQ(printed, cancel ? all.mid(0, 1) : all) << cancel;
    EXPECT_EQ(MessageForm, nullptr);
  }
  EXPECT_TRUE(landscape);
  ReplacePreviewPrinter(previous);
  amb::test::ForgetPrintHooks();
}

TEST_F(GridFitGraphTest, PictureWithTheFittersList) {
  TGridFitGraph grid;
  Open(grid, 2012, 3);
  grid.resize(1500, 420);
  QApplication::processEvents();
  amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/GridFitGraph.png"));
  EXPECT_TRUE(grid.FitDock->isVisible());
}

}  // namespace
