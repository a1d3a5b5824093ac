/*
 * Drives a database grid as a user would, with synthesized keys, clicks, wheel turns and tooltip
 * events, then compares what the grid reports with the dataset's current row and state. Most tests
 * link a table of prepared rows through its data source to the grid on a test form, and show the
 * form before sending input that depends on focus or geometry. The dataset is declared ahead of
 * the form, so the form and its grid are destroyed while the dataset still exists. One fixture
 * runs the grid over a real query instead, to cover rows that are fetched gradually.
 */
#include "AliasFile.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbStyle.h"
#include "GridFindOptions.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"
#include "GuiTest.h"
#include "TestDatabase.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QHeaderView>
#include <gtest/gtest.h>

using gridtest::Cell;
using gridtest::ShowActive;
using gridtest::TTable;

namespace {

// Walks the model from the top, so the result is ascending whatever order the marks were made in.
// It sees just the rows the model holds at that moment.
QList<int> MarkedRows(TAmbDBGrid* g) {
  QList<int> rows;
  for (int r = 0; r < g->GridModel()->rowCount(); ++r)
    if (g->SelectedRows().RowSelected(r)) rows << r;
  return rows;
}

void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, key, mods); }

// A shown window with a multi-select grid over ten rows, focus in the grid.
struct TMarksFixture {
  // Members initialise in declaration order: G reads Form.Grid, so Form has to stand before it,
  // and Table stands first so that it outlives the grid showing it.
  TTable Table{TTable::Rows(10)};
  TTestListForm Form;
  TAmbDBGrid* G = Form.Grid;
  TMarksFixture() {
    G->SetDataSource(&Table.S);
    G->SetMultiSelected(true);
    ShowActive(&Form);
    G->setFocus();
  }
};

// The form shown active over Table, the focus in its grid on row Row.
TAmbDBGrid* ShowOnRow(TTestListForm& Form, TTable& Table, int Row) {
  TAmbDBGrid* g = Form.Grid;
  g->SetDataSource(&Table.S);
  ShowActive(&Form);
  g->setFocus();
  // SetSelectedIndex chooses a column; the dataset's current record is untouched. With 2 the
  // locator opens over header section 2, and an edit started right after this call lands in record
  // 0.
  g->SetSelectedIndex(Row);
  return g;
}

// Shift with an arrow toggles the mark of the record being left and then moves. From record 0,
// three Shift+Down presses mark 0, 1 and 2 and stop on 3, which stays unmarked.
TEST(AmbDBGrid, ShiftDownMarksAndUnmarksCtrlShiftDownMarksOneColumn) {
  TMarksFixture f;
  TAmbDBGrid* g = f.G;
  g->SetSelectedIndex(2);
  for (int i = 0; i < 3; ++i) Key(g, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(MarkedRows(g), (QList<int>{0, 1, 2}));
  EXPECT_EQ(f.Table.T.CurrentRow(), 3);
  EXPECT_EQ(g->currentIndex().row(), 3);
  EXPECT_TRUE(g->HighlightCell(0, 1));
  Key(g, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(f.Table.T.CurrentRow(), 0);
  // The same three presses start at record 0 again and now meet marked records, so each toggle
  // clears one and the list ends empty with record 3 current.
  for (int i = 0; i < 3; ++i) Key(g, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(MarkedRows(g), QList<int>{});
  // With Ctrl the marks belong to the current column: the old marks go.
  Key(g, Qt::Key_Up, Qt::ShiftModifier);
  // Shift+Up left record 3, marking it, and made 2 current. The Ctrl+Shift+Down that follows
  // therefore marks 2, and the mark on 3 is dropped.
  EXPECT_EQ(MarkedRows(g), QList<int>{3});
  Key(g, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(g->SelectionField(), QStringLiteral("Name"));
  EXPECT_EQ(MarkedRows(g), QList<int>{2});
  EXPECT_TRUE(g->HighlightCell(2, 2));
  EXPECT_FALSE(g->HighlightCell(1, 2));
  IAmbDBGrid* intf = g->AmbDBGridInterface();
  EXPECT_EQ(intf->GetSelectedCount(), 1);
  // The last move made record 3 current again, and its mark went when the marks became those of
  // one column.
  EXPECT_FALSE(intf->GetCurrentRowSelected());
  // Without multi-selection the keys only move.
  g->SetMultiSelected(false);
  Key(g, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(f.Table.T.CurrentRow(), 4);
  // Turning multi-selection off keeps the mark made earlier, so the count is still 1 although the
  // key press added nothing.
  EXPECT_EQ(intf->GetSelectedCount(), 1);
}

TEST(AmbDBGrid, IndicatorAndCornerClicks) {
  TMarksFixture f;
  TAmbDBGrid* g = f.G;
  QHeaderView* indicator = g->verticalHeader();
  const int rh = g->DefaultRowHeight();
  // With marks enabled the indicator is its plain 11 pixels plus a strip as wide as a row is high.
  EXPECT_EQ(indicator->width(), 11 + rh);
  // Adding half a row height to the section's top puts the click in the middle of record 4. One
  // click both makes the record current and marks it; the same click again clears the mark.
  QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, indicator->sectionViewportPosition(4) + rh / 2));
  EXPECT_EQ(f.Table.T.CurrentRow(), 4);
  EXPECT_EQ(MarkedRows(g), QList<int>{4});
  QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, indicator->sectionViewportPosition(4) + rh / 2));
  EXPECT_EQ(MarkedRows(g), QList<int>{});
  QWidget* corner = g->findChild<QWidget*>(QStringLiteral("GridCorner"));
  // The corner is looked up by object name and dereferenced below, so a failed lookup has to end
  // the test here.
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->geometry().width(), indicator->width());
  // The corner has two active ends: a click near the left edge marks every record, one near the
  // right edge clears all marks. Neither moves the current record, which stays at 4 from the
  // indicator clicks.
  QTest::mouseClick(corner, Qt::LeftButton, Qt::NoModifier, QPoint(3, corner->height() / 2));
  EXPECT_EQ(MarkedRows(g).size(), 10);
  EXPECT_EQ(f.Table.T.CurrentRow(), 4);
  QTest::mouseClick(corner, Qt::LeftButton, Qt::NoModifier, QPoint(corner->width() - 2, corner->height() / 2));
  EXPECT_EQ(MarkedRows(g), QList<int>{});
}

TEST(AmbDBGrid, DeletingMarkedRecordsAndMarksInRowOrder) {
  TMarksFixture f;
  TAmbDBGrid* g = f.G;
  IAmbDBGrid* intf = g->AmbDBGridInterface();
  // Marks are made out of order on purpose: the bookmarks must come back sorted by row, so index 0
  // is row 2 and index 2 is row 7.
  for (int row : {7, 2, 5}) {
    f.Table.T.SetCurrentRow(row);
    intf->SetCurrentRowSelected(true);
  }
  EXPECT_EQ(intf->GetSelectedBookmark(0), f.Table.T.RowBookmark(2));
  EXPECT_EQ(intf->GetSelectedBookmark(2), f.Table.T.RowBookmark(7));
  intf->DeleteSelectedRecords();
  EXPECT_EQ(intf->GetSelectedCount(), 0);
  EXPECT_EQ(g->GridModel()->rowCount(), 7);
  // Row r starts with Id r + 1, so deleting rows 2, 5 and 7 removes Ids 3, 6 and 8. What remains
  // is 1, 2, 4, 5, 7, 9, 10, which puts Id 4 in row 2.
  EXPECT_EQ(Cell(g, 2, "Id"), QStringLiteral("4"));
}

TEST(AmbDBGrid, NumbersFollowTheFilteredRowsAndWidenTheIndicator) {
  TTable table(TTable::Rows(12));
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&table.S);
  const int plain = g->IndicatorWidth();
  EXPECT_EQ(plain, 11);
  g->SetNumerated(true);
  EXPECT_GE(g->IndicatorWidth(), 11 + g->DefaultRowHeight() * 3 / 2);
  // Of Ids 1 to 12 the filter passes 10, 11 and 12. Numbering counts visible rows, so these show
  // as 1, 2 and 3.
  table.T.SetOnFilterRecord([](TDataSet& ds, bool& accept) { accept = ds.FieldByName(QStringLiteral("Id"))->AsInteger() > 9; });
  table.T.SetFiltered(true);
  EXPECT_EQ(g->GridModel()->rowCount(), 3);
  EXPECT_EQ(g->RecordNumber(0), 1);
  EXPECT_EQ(g->RecordNumber(2), 3);
  EXPECT_EQ(g->RecordCount(), 3);
}

// In a read-only grid a typed letter opens the locator over the column title and finds the
// first row that begins with the text; Down leaves it and moves the grid.
TEST(AmbDBGrid, TypingIntoAReadOnlyGridOpensTheLocator) {
  TTable table({{1, QStringLiteral("A1"), QStringLiteral("Березка"), 1},
                {2, QStringLiteral("A2"), QStringLiteral("Яблоко"), 2},
                {3, QStringLiteral("A3"), QStringLiteral("Ясень"), 3},
                {4, QStringLiteral("A4"), QStringLiteral("ясли"), 4},
                {5, QStringLiteral("A5"), QStringLiteral("Груша"), 5}});
  table.T.ReadOnly = true;
  TTestListForm form;
  TAmbDBGrid* g = ShowOnRow(form, table, 2);
  amb::test::typeText(g, QStringLiteral("я"));
  TAmbLocator* locator = g->Locator();
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->text(), QStringLiteral("я"));
  EXPECT_TRUE(locator->hasFocus());
  // The section position is relative to the header's viewport, while the locator's geometry is
  // relative to the grid, hence the added indicator width and frame.
  EXPECT_EQ(locator->geometry().left(), g->horizontalHeader()->sectionViewportPosition(2) + g->verticalHeader()->width() + g->frameWidth());
  // The match ignores case: a small letter finds the capitalised name in row 1, the first of three
  // candidates in rows 1, 2 and 3.
  EXPECT_EQ(table.T.CurrentRow(), 1);
  amb::test::typeText(locator, QStringLiteral("сл"));
  // The text is now "ясл", which rules out rows 1 and 2 and leaves row 3.
  EXPECT_EQ(table.T.CurrentRow(), 3);
  QTest::keyClick(locator, Qt::Key_Backspace);
  QTest::keyClick(locator, Qt::Key_Backspace);
  EXPECT_EQ(locator->text(), QStringLiteral("я"));
  // Shortening the text searches from the top again; otherwise the current row 3, which also
  // begins with "я", would have been kept.
  EXPECT_EQ(table.T.CurrentRow(), 1);
  QTest::keyClick(locator, Qt::Key_Return);  // the next match
  EXPECT_EQ(table.T.CurrentRow(), 2);
  QTest::keyClick(locator, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(table.T.CurrentRow(), 3);
  EXPECT_TRUE(g->hasFocus());
  // Calling processEvents outside a running event loop does not carry out deferred deletions, so
  // they are delivered explicitly before the locator is expected to be gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(g->Locator(), nullptr);
  // A blank does not open it; neither does a letter in an editable grid, which edits instead.
  QTest::keyClick(g, Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(g->Locator(), nullptr);
  // The read-only state decides what typing does: from here on a letter starts the in-place
  // editor.
  table.T.ReadOnly = false;
  amb::test::typeText(g, QStringLiteral("Ж"));
  EXPECT_EQ(g->Locator(), nullptr);
  EXPECT_TRUE(g->IsEditing());
}

// With the locator filter option the typed text filters the rows instead of searching.
TEST(AmbDBGrid, LocatorFiltersWithTheFilterOption) {
  TTable table(TTable::Rows(12));
  table.T.ReadOnly = true;
  TTestListForm form;
  TAmbDBGrid* g = ShowOnRow(form, table, 2);
  // The option is a global read by the grid, so it is switched back at the end; the other locator
  // tests expect typed text to search.
  GlbLocatorFilter = true;
  amb::test::typeText(g, QStringLiteral("1"));
  ASSERT_NE(g->Locator(), nullptr);
  EXPECT_EQ(g->GridModel()->rowCount(), 4);  // Строка 1, 10, 11, 12
  amb::test::typeText(g->Locator(), QStringLiteral("1"));
  // The text is now "11", which only "Строка 11" contains. The filter matches inside the name,
  // whereas the search compares its beginning.
  EXPECT_EQ(g->GridModel()->rowCount(), 1);
  QTest::keyClick(g->Locator(), Qt::Key_Backspace);
  QTest::keyClick(g->Locator(), Qt::Key_Backspace);
  // Two Backspaces empty the text, and an empty text lifts the filter, so all 12 rows return.
  EXPECT_EQ(g->GridModel()->rowCount(), 12);
  GlbLocatorFilter = false;
}

// With UserStyle the grid takes the user's grid font and follows its changes.
TEST(AmbDBGrid, UserStyleFollowsTheCommonGridFont) {
  const TFont saved = CommonStyle->GridFont.Font();
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  TFont font = saved;
  font.Name = QStringLiteral("DejaVu Sans");
  font.Height = -20;
  CommonStyle->GridFont.SetFont(font);
  // Measured after the common font has already been enlarged: the grid ignores that font until
  // UserStyle is on, so the later growth comes from SetUserStyle alone.
  const int before = g->DefaultRowHeight();
  g->SetUserStyle(true);
  EXPECT_EQ(g->font().pixelSize(), FontToQFont(font).pixelSize());
  EXPECT_GT(g->DefaultRowHeight(), before);
  font.Height = -12;
  CommonStyle->GridFont.SetFont(font);
  EXPECT_EQ(g->font(), FontToQFont(font));
  // Following is switched off before the saved font is restored. The grid then keeps the last font
  // it took, the one with height -12, and does not go back to its earlier one.
  g->SetUserStyle(false);
  CommonStyle->GridFont.SetFont(saved);
  EXPECT_EQ(g->font(), FontToQFont(font));
}

TEST(AmbDBGrid, HighlightFollowsTheTextInAnyCaseAndHiddenColumns) {
  TTable table(TTable::Rows(3));
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&table.S);
  g->SetHighlightText(QStringLiteral("СТРОКА 2"));
  // CellHighlighted takes the column first, then the record: "Строка 2" is the name in column 2 of
  // record 1.
  EXPECT_TRUE(g->CellHighlighted(2, 1));
  EXPECT_FALSE(g->CellHighlighted(1, 1));
  EXPECT_FALSE(g->CellHighlighted(2, 0));
  g->SetHighlightText(QStringLiteral("k02"));
  // Naming the fields limits the search to them. "k02" occurs in the code of record 1, so with
  // Name alone nothing matches, and with Code just that cell does.
  g->SetHighlightFields(QStringLiteral("Name"));
  EXPECT_FALSE(g->CellHighlighted(1, 1));
  g->SetHighlightFields(QStringLiteral("Code"));
  EXPECT_TRUE(g->CellHighlighted(1, 1));
  EXPECT_FALSE(g->CellHighlighted(2, 1));
  // A hidden column's match colours the whole row.
  g->Columns()[1]->SetVisible(false);
  // Column 1 is Code, now hidden but still searched. Its match in record 1 therefore shows in
  // columns 2 and 0 of that record, while record 0 stays plain.
  EXPECT_TRUE(g->CellHighlighted(2, 1));
  EXPECT_TRUE(g->CellHighlighted(0, 1));
  EXPECT_FALSE(g->CellHighlighted(0, 0));
}

TEST(AmbDBGrid, TipsOnlyForCellsThatDoNotFit) {
  TTable table({{1, QStringLiteral("A"), QStringLiteral("Очень длинный текст из коротких слов для узкой колонки"), 1}});
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&table.S);
  g->SetCellTips(true);
  // Switching cell tips on also switches on the general hint property.
  EXPECT_TRUE(g->ShowHint());
  g->Columns().Add()->SetFieldName(QStringLiteral("Code"));
  g->Columns().Add()->SetFieldName(QStringLiteral("Name"));
  g->Columns()[1]->SetWidth(80);
  ShowActive(&form);
  QString text;
  QRect rect;
  EXPECT_FALSE(g->TipForCell({0, 0}, text, rect));
  // The cell is given as column, then record. Name is squeezed into 80 pixels and overflows,
  // whereas the one-letter code in column 0 fits and gets no tip.
  ASSERT_TRUE(g->TipForCell({1, 0}, text, rect));
  EXPECT_EQ(text, Cell(g, 0, "Name"));
  // Wrapped to the column: as wide as the column and taller than a row.
  EXPECT_EQ(rect.width(), g->visualRect(g->GridModel()->index(0, 1)).width() + 2);
  EXPECT_GT(rect.height(), g->DefaultRowHeight());
  QHelpEvent help(QEvent::ToolTip, g->visualRect(g->GridModel()->index(0, 1)).center(), QPoint());
  QApplication::sendEvent(g->viewport(), &help);
  ASSERT_NE(g->TipsWindow(), nullptr);
  EXPECT_EQ(g->TipsWindow()->Text(), text);
  // A tooltip request over a cell that fits also removes the tip left open by the previous one.
  QHelpEvent help2(QEvent::ToolTip, g->visualRect(g->GridModel()->index(0, 0)).center(), QPoint());
  QApplication::sendEvent(g->viewport(), &help2);
  EXPECT_EQ(g->TipsWindow(), nullptr);
}

TEST(AmbDBGrid, OneRecordPerWheelNotch) {
  TTable table(TTable::Rows(10));
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&table.S);
  ShowActive(&form);
  // Qt reports 120 units for one wheel notch, with negative values for turning towards the user,
  // so -240 is two records down.
  const auto wheel = [g](int delta) {
    QWheelEvent e(QPointF(10, 10), g->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &e);
  };
  wheel(-240);
  EXPECT_EQ(table.T.CurrentRow(), 2);
  wheel(120);
  EXPECT_EQ(table.T.CurrentRow(), 1);
  // Partial turns add up: the first 60 is half a notch and moves nothing, the second completes 120
  // and moves one record up.
  wheel(60);
  EXPECT_EQ(table.T.CurrentRow(), 1);
  wheel(60);
  EXPECT_EQ(table.T.CurrentRow(), 0);
}

TEST(AmbDBGrid, EditingWritesTheFieldAndMovingPostsIt) {
  TTable table(TTable::Rows(3));
  TTestListForm form;
  TAmbDBGrid* g = ShowOnRow(form, table, 2);
  QTest::keyClick(g, Qt::Key_F2);
  ASSERT_TRUE(g->IsEditing());
  auto* editor = qobject_cast<TAmbDBInplaceEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  amb::test::typeText(editor, QStringLiteral("Новое имя"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(g->IsEditing());
  // Enter closes the editor and puts the text into the field, but the record stays in edit state.
  // It is moving to another record that posts it.
  EXPECT_EQ(table.T.State(), dsEdit);
  Key(g, Qt::Key_Down);
  EXPECT_EQ(table.T.State(), dsBrowse);
  EXPECT_EQ(Cell(g, 0, "Name"), QStringLiteral("Новое имя"));
  // A column with a pick list offers it; Alt+Down opens it, Enter takes the value.
  g->Columns().Add()->SetFieldName(QStringLiteral("Code"));
  g->Columns()[0]->PickList = QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета")};
  g->SetSelectedIndex(0);
  g->setFocus();
  QTest::keyClick(g, Qt::Key_F2);
  editor = qobject_cast<TAmbDBInplaceEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EditStyle(), TAmbDBInplaceEdit::esPickList);
  QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(editor->ListVisible());
  // Typing the first letter in the open list selects "Бета", again without regard to case, and
  // Enter writes it to the field of the current record.
  amb::test::typeText(editor->PickList(), QStringLiteral("б"));
  QTest::keyClick(editor->PickList(), Qt::Key_Return);
  EXPECT_FALSE(editor->ListVisible());
  EXPECT_EQ(table.T.FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("Бета"));
}

class GridOverQuery : public ::testing::Test {
protected:
  // The connection is opened anew for each test and released in TearDown, so no test inherits
  // another's current database.
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
};

// Marking all covers rows the query has not read yet.
TEST_F(GridOverQuery, MarkAllCoversRowsNotYetRead) {
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT g AS id, 'строка ' || g AS name FROM generate_series(1, 3000) g ORDER BY g"));
  TDataSource source(&q);
  TTestListForm form;
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&source);
  g->SetMultiSelected(true);
  RunQuery(&q, true);
  ShowActive(&form);
  // The precondition of the whole test: had the query fetched everything by now, marking all would
  // prove nothing about unread rows.
  ASSERT_LT(g->GridModel()->rowCount(), 3000);
  q.SetCurrentRow(5);
  QWidget* corner = g->findChild<QWidget*>(QStringLiteral("GridCorner"));
  // Marking all has to fetch the remaining rows, so the model grows to 3000, yet both the dataset
  // and the grid cursor must return to row 5.
  QTest::mouseClick(corner, Qt::LeftButton, Qt::NoModifier, QPoint(3, corner->height() / 2));
  EXPECT_EQ(g->AmbDBGridInterface()->GetSelectedCount(), 3000);
  EXPECT_EQ(q.CurrentRow(), 5);
  EXPECT_EQ(g->GridModel()->rowCount(), 3000);
  EXPECT_EQ(g->currentIndex().row(), 5);
}

// The picture for a person to look at: marks, numbers, a highlighted search hit and an open
// locator over a Cyrillic list.
TEST(AmbDBGrid, ScreenWithMarksNumbersHighlightAndLocator) {
  TTable table({{1, QStringLiteral("0101"), QStringLiteral("ООО «Ромашка»"), 15000.5},
                {2, QStringLiteral("0102"), QStringLiteral("АО «Северсталь»"), 2300},
                {3, QStringLiteral("0103"), QStringLiteral("ИП Иванов Иван Иванович"), 125.75},
                {4, QStringLiteral("0104"), QStringLiteral("ЗАО «Ёлочка»"), 0},
                {5, QStringLiteral("0201"), QStringLiteral("Банк «Восток»"), 98000},
                {6, QStringLiteral("0202"), QStringLiteral("Расчёты с поставщиками"), 455.1},
                {7, QStringLiteral("0203"), QStringLiteral("Школа № 15"), 12},
                {8, QStringLiteral("0301"), QStringLiteral("Щит и меч"), 7}});
  // Typing opens the locator only when the dataset cannot be edited.
  table.T.ReadOnly = true;
  TTestListForm form;
  form.setWindowTitle(QStringLiteral("Контрагенты"));
  form.resize(560, 260);
  TAmbDBGrid* g = form.Grid;
  g->SetDataSource(&table.S);
  TGridTemplate tmpl(&form);
  tmpl.SetGrid(g);
  // Each entry starts with the title and the field name. Id gets no column here, so Name is column
  // 1, the index selected below before typing.
  tmpl.SetDefFields({QStringLiteral("Код;Code;6"), QStringLiteral("Наименование;Name;30"), QStringLiteral("Сумма;Sum;12")});
  g->SetMultiSelected(true);
  g->SetNumerated(true);
  g->SetHighlightText(QStringLiteral("банк"));
  ShowActive(&form);
  g->setFocus();
  // Marking works on the current record, so the loop moves the dataset; First then brings it back
  // to the top before the search.
  for (int row : {1, 3}) {
    table.T.SetCurrentRow(row);
    g->SelectedRows().SetCurrentRowSelected(true);
  }
  table.T.First();
  g->SetSelectedIndex(1);
  amb::test::typeText(g, QStringLiteral("Ш"));
  ASSERT_NE(g->Locator(), nullptr);
  amb::test::typeText(g->Locator(), QStringLiteral("к"));
  EXPECT_EQ(g->Locator()->text(), QStringLiteral("Шк"));
  // "Школа № 15" in row 6 is the one name that begins with "Шк".
  EXPECT_EQ(table.T.CurrentRow(), 6);
  const QString path = amb::test::screensFolder() + QStringLiteral("/grid.png");
  EXPECT_TRUE(amb::test::grabPng(&form, path));
}

}  // namespace
