// The grid over a large query: ordinary moves and repaints read no further than the screen
// needs; only the actions about the whole list read it to its end.
#include "AliasFile.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GridTestUtil.h"
#include "GuiTest.h"
#include "TestDatabase.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using gridtest::ShowActive;

namespace {

constexpr int kRows = 200000;
constexpr int kColumns = 16;

// Sixteen text columns, far wider together than the window.
QString WideSelect() {
  QString sql = QStringLiteral("SELECT g AS id");
  for (int i = 1; i < kColumns; ++i) sql += QStringLiteral(", 'столбец %1 строка ' || g AS c%1").arg(i);
  return sql + QStringLiteral(" FROM generate_series(1, %1) g ORDER BY g").arg(kRows);
}

class GridScroll : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    amb::test::OpenCurrentOnTest();
    // The query binds its connection when it is made.
    FQuery = std::make_unique<TAmbQuery>();
    FSource = std::make_unique<TDataSource>(FQuery.get());
    Q().SQL().SetText(WideSelect());
    Grid->SetDataSource(FSource.get());
    Grid->SetNumerated(true);
    RunQuery(FQuery.get(), true);
    ShowActive(&Form);
    Grid->setFocus();
    QApplication::processEvents();
  }
  void TearDown() override {
    Grid->SetDataSource(nullptr);
    FSource.reset();
    FQuery.reset();
    FreeCurrentDatabase();
  }
  TAmbQuery& Q() const { return *FQuery; }
  int LastColumn() const { return Grid->GridModel()->columnCount() - 1; }

  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<TDataSource> FSource;
  TTestListForm Form;
  TAmbDBGrid* Grid = Form.Grid;
};

// Moving among the columns, scrolling sideways, resizing, repainting and searching from the
// top leave the rest of the result on the server.
TEST_F(GridScroll, OrdinaryActionsDoNotReadTheWholeResult) {
  ASSERT_EQ(Grid->GridModel()->columnCount(), kColumns);
  ASSERT_TRUE(Q().CanFetchMore());
  QHeaderView* header = Grid->horizontalHeader();
  struct TAction {
    const char* Name;
    std::function<void()> Run;
  };
  const TAction actions[] = {
      {"End within the row", [&] { QTest::keyClick(Grid, Qt::Key_End); }},
      {"Home within the row", [&] { QTest::keyClick(Grid, Qt::Key_Home); }},
      {"Right to the last column and beyond",
       [&] {
         for (int i = 0; i < kColumns + 3; ++i) QTest::keyClick(Grid, Qt::Key_Right);
       }},
      {"Left back to the first column",
       [&] {
         for (int i = 0; i < kColumns + 3; ++i) QTest::keyClick(Grid, Qt::Key_Left);
       }},
      {"Ctrl+Right", [&] { QTest::keyClick(Grid, Qt::Key_Right, Qt::ControlModifier); }},
      {"Ctrl+Left", [&] { QTest::keyClick(Grid, Qt::Key_Left, Qt::ControlModifier); }},
      {"Tab across the row",
       [&] {
         for (int i = 0; i < kColumns + 3; ++i) QTest::keyClick(Grid, Qt::Key_Tab);
       }},
      {"selected column by the API", [&] { Grid->SetSelectedIndex(LastColumn()); }},
      {"selected field by the API", [&] { Grid->SetSelectedField(Q().Fields(kColumns / 2)); }},
      {"interface selected index", [&] { Grid->AmbDBGridInterface()->SetSelectedIndex(LastColumn()); }},
      {"scrollTo the last cell of the row",
       [&] { Grid->scrollTo(Grid->GridModel()->index(Q().CurrentRow(), LastColumn())); }},
      {"scrollTo the first cell, centred",
       [&] { Grid->scrollTo(Grid->GridModel()->index(0, 0), QAbstractItemView::PositionAtCenter); }},
      {"horizontal scroll bar to its end",
       [&] { Grid->horizontalScrollBar()->setValue(Grid->horizontalScrollBar()->maximum()); }},
      {"horizontal scroll bar back", [&] { Grid->horizontalScrollBar()->setValue(0); }},
      {"horizontal scroll bar stepped to its end",
       [&] {
         for (int i = 0; i < kColumns; ++i) Grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       }},
      {"resize the last column", [&] { header->resizeSection(LastColumn(), 400); }},
      {"column width by the interface", [&] { Grid->AmbDBGridInterface()->SetColumnWidth(LastColumn(), 30); }},
      {"column fitted to its contents", [&] { Grid->resizeColumnToContents(LastColumn()); }},
      {"hide and show a column",
       [&] {
         Grid->AmbDBGridInterface()->SetColumnVisible(1, false);
         Grid->AmbDBGridInterface()->SetColumnVisible(1, true);
       }},
      {"window wider and narrower",
       [&] {
         Form.resize(1600, 400);
         QApplication::processEvents();
         Form.resize(500, 300);
       }},
      {"repaint", [&] { (void)Grid->grab(); }},
      {"Down and Page Down", [&] {
         QTest::keyClick(Grid, Qt::Key_Down);
         QTest::keyClick(Grid, Qt::Key_PageDown);
       }},
      {"current row set on the data set", [&] { Q().MoveBy(50); }},
      {"Ctrl+Home", [&] { QTest::keyClick(Grid, Qt::Key_Home, Qt::ControlModifier); }},
      {"current cell", [&] { EXPECT_EQ(Grid->CurrentCell().Y, Q().CurrentRow()); }},
      {"locator finds an early row",
       [&] {
         Grid->SetSelectedIndex(3);
         amb::test::typeText(Grid, QStringLiteral("с"));
         ASSERT_NE(Grid->Locator(), nullptr);
         amb::test::typeText(Grid->Locator(), QStringLiteral("толбец 3 строка 7"));
         EXPECT_EQ(Q().CurrentRow(), 6);
         QTest::keyClick(Grid->Locator(), Qt::Key_Return);  // the next match: 70
         EXPECT_EQ(Q().CurrentRow(), 69);
         QTest::keyClick(Grid->Locator(), Qt::Key_Escape);
       }},
  };
  const int read = Q().RowCount();
  ASSERT_GE(read, 100);  // the locator's second match lies in the first batch
  for (const TAction& a : actions) {
    a.Run();
    QApplication::processEvents();
    (void)Grid->grab();
    QApplication::processEvents();
    EXPECT_TRUE(Q().CanFetchMore()) << a.Name;
    // Every row these actions need is read already: the screen's, and the locator's matches.
    EXPECT_EQ(Q().RowCount(), read) << a.Name;
    EXPECT_EQ(Grid->GridModel()->rowCount(), Q().RowCount()) << a.Name;
    EXPECT_EQ(Grid->currentIndex().row(), Q().CurrentRow()) << a.Name;
  }
  // The probe does see a full read: Ctrl+End is about the whole list.
  QTest::keyClick(Grid, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(Q().CanFetchMore());
  EXPECT_EQ(Q().RowCount(), kRows);
  EXPECT_EQ(Q().CurrentRow(), kRows - 1);
  EXPECT_EQ(Grid->currentIndex().row(), kRows - 1);
}

// Scrolled sideways to the last column, the grid reads a new batch only when the user moves
// down past the rows it has; the current cell keeps its column.
TEST_F(GridScroll, RowsStillComeAsTheCursorMovesDownInTheLastColumn) {
  QTest::keyClick(Grid, Qt::Key_End);
  QApplication::processEvents();
  ASSERT_EQ(Grid->currentIndex().column(), LastColumn());
  const int read = Q().RowCount();
  ASSERT_LT(read, kRows);
  Q().SetCurrentRow(read - 1);
  QTest::keyClick(Grid, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_GT(Q().RowCount(), read);
  EXPECT_TRUE(Q().CanFetchMore());
  EXPECT_EQ(Q().CurrentRow(), read);
  EXPECT_EQ(Grid->currentIndex().row(), read);
  EXPECT_EQ(Grid->currentIndex().column(), LastColumn());
  // The vertical bar at its end still asks for the next batch.
  const int before = Q().RowCount();
  Grid->verticalScrollBar()->setValue(Grid->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_GT(Q().RowCount(), before);
  EXPECT_TRUE(Q().CanFetchMore());
}

}  // namespace
