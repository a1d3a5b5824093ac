/*
 * Checks the page that shows a grid's columns as rows of an in-memory table, one row per column of
 * a template. A change goes from the page's table, on Post or through an action, to the template
 * and the grid, so the tests edit a row and read width, colour, visibility or order back from
 * there. The fixture joins the parts in order: data source, grid, default columns, and the page
 * last.
 */
#include "ColorText.h"
#include "GridColsSet.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"
#include "ScriptedPrompter.h"

#include <QtGui/QAction>
#include <gtest/gtest.h>

using amb::test::ScriptedPrompter;
using gridtest::TTable;

namespace {

// A list window with a template of three columns (the third hidden) and the set-up page on it.
struct TFixture {
  // The members are destroyed in reverse order, so the page goes before the template it edits, and
  // the template before the form and the table.
  TTable Table{TTable::Rows(3)};
  TTestListForm Form;
  TGridTemplate Template{&Form};
  TGridColsSet Page;
  TFixture() {
    Form.Grid->SetDataSource(&Table.S);
    Template.SetGrid(Form.Grid);
    // The parts are caption, field, width in characters, a flag and the text colour.
    // "Сумма;Sum;12;v" gives a column of 12 characters that starts hidden.
    Template.SetDefFields({QStringLiteral("Код;Code;6"), QStringLiteral("Наименование;Name;30;;clRed"),
                           QStringLiteral("Сумма;Sum;12;v")});
    Page.SetTemplate(&Template);
  }
  IAmbDBGrid* G() { return Template.GridIntf(); }
  TMTable* T() { return Page.MTable; }
  // Leaves the row in editing without posting, so that a test can watch Post itself accept or
  // refuse the width.
  void SetWidth(int row, int width) {
    T()->SetCurrentRow(row);
    T()->Edit();
    T()->FieldByName(QStringLiteral("ColWidth"))->SetAsInteger(width);
  }
};

TEST(GridColsSet, FillsOneRowPerColumn) {
  TFixture f;
  EXPECT_EQ(f.Page.windowTitle(), QStringLiteral("Настройка колонок"));
  ASSERT_EQ(f.T()->RowCount(), 3);
  const int cw = f.Template.CharWidth();
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 1, "Caption"), QStringLiteral("Наименование"));
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 1, "TextColor"), QStringLiteral("clRed"));
  // The definition names no background, and the cell shows clWindow.
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 1, "FonColor"), QStringLiteral("clWindow"));
  // The template counts characters and the page shows pixels: 30 characters make 30 * cw.
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 1, "ColWidth"), QString::number(30 * cw));
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 2, "Mark"), QString());
  // A hidden column has an empty mark but keeps its width.
  EXPECT_EQ(gridtest::Cell(f.Page.Grid, 2, "ColWidth"), QString::number(12 * cw));
  QStringList captions;
  for (int i = 0; i < f.Page.Grid->GridModel()->columnCount(); ++i)
    captions << f.Page.Grid->GridModel()->headerData(i, Qt::Horizontal).toString();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Колонка"), QStringLiteral("Видна"), QStringLiteral("Ширина"),
                                   QStringLiteral("Цвет текста"), QStringLiteral("Цвет фона")}));
  EXPECT_NE(f.Page.findChild<QAction*>(QStringLiteral("BtnAll")), nullptr);
}

TEST(GridColsSet, WidthsOutsideTheRangeAreRefusedAndTheRowStaysInEditing) {
  TFixture f;
  ScriptedPrompter prompter;
  // The limits named in the message are themselves refused for a visible column.
  for (int width : {0, 1000}) {
    SCOPED_TRACE(width);
    prompter.Answer(IDOK);
    f.SetWidth(0, width);
    EXPECT_THROW(f.T()->Post(), EAbort);
    EXPECT_EQ(f.T()->State(), dsEdit);
    // Post threw and left the row in dsEdit; without Cancel the next round would start from a row
    // still being edited.
    f.T()->Cancel();
  }
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Ширина должна быть между 0 и 1000"),
                                           QStringLiteral("Ширина должна быть между 0 и 1000")}));
  // A hidden column may have width 0; a good width reaches the grid at once.
  f.SetWidth(2, 0);
  f.T()->Post();
  f.SetWidth(0, 150);
  f.T()->Post();
  EXPECT_EQ(f.T()->State(), dsBrowse);
  EXPECT_EQ(f.G()->GetColumnWidth(0), 150);
  // One Post changes both the live grid and the template behind it.
  EXPECT_EQ(f.Template.FindColTemplate(QStringLiteral("Code"))->Width, 150);
  EXPECT_EQ(prompter.Pending(), 0);
}

TEST(GridColsSet, MarksKeepOneColumnVisibleAndShowAllShowsEvery) {
  TFixture f;
  QAction* mark = f.Page.findChild<QAction*>(QStringLiteral("BtnMark"));
  TField* markField = f.T()->FieldByName(QStringLiteral("Mark"));
  f.T()->SetCurrentRow(0);
  // The button names what it would do to the current row: "Убрать" for a visible column,
  // "Показать" for a hidden one.
  EXPECT_EQ(mark->text(), QStringLiteral("Убрать"));
  EXPECT_EQ(mark->toolTip(), QStringLiteral("Убрать колонку"));
  f.Page.ToggleMark(markField);
  EXPECT_FALSE(f.G()->GetColumnVisible(0));
  EXPECT_EQ(mark->text(), QStringLiteral("Показать"));
  f.T()->SetCurrentRow(1);
  // Column 0 was hidden just now and column 2 starts hidden, so only column 1 is left and the
  // toggle changes nothing.
  f.Page.ToggleMark(markField);  // the last visible one stays
  EXPECT_TRUE(f.G()->GetColumnVisible(1));
  f.Page.findChild<QAction*>(QStringLiteral("BtnAll"))->trigger();
  EXPECT_EQ(CountVisibleColumns(f.G()), 3);
  // Moving a row moves the grid's column.
  f.T()->SetCurrentRow(2);
  f.Page.findChild<QAction*>(QStringLiteral("BtnUp"))->trigger();
  QString name;
  f.G()->GetColumnFieldName(1, name);
  EXPECT_EQ(name, QStringLiteral("Sum"));
  // "Sum" moved from 2 to 1 and pushed "Name" to 2; the red text went with its column.
  EXPECT_EQ(f.G()->GetColumnFontColor(2), clRed);
  EXPECT_EQ(f.Template.Items(1)->FieldName, QStringLiteral("Sum"));
}

// The ellipsis of a colour cell opens the colour dialog; the choice reaches the grid's column.
TEST(GridColsSet, ColourCellsTakeTheDialogsChoice) {
  TFixture f;
  // The window has to be active, or focusWidget() below would not give the cell editor.
  gridtest::ShowActive(&f.Page);
  TAmbDBGrid* grid = f.Page.Grid;
  f.T()->SetCurrentRow(0);
  grid->SetSelectedIndex(4);  // "Цвет фона"
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<TAmbDBColorInplaceEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EditStyle(), TAmbDBInplaceEdit::esEllipsis);
  EXPECT_TRUE(editor->isReadOnly());
  TColor offered = 0;
  const auto saved = TGridColsSet::ChooseColor;
  TGridColsSet::ChooseColor = [&offered](TColor& color, QWidget*) {
    offered = color;
    color = 0x00FF8000;
    return true;
  };
  QTest::mouseClick(editor->findChild<QWidget*>(QStringLiteral("InplaceButton")), Qt::LeftButton);
  // Restored straight after the click, because the lambda refers to a local variable of this test.
  TGridColsSet::ChooseColor = saved;
  EXPECT_EQ(offered, clWindow);
  EXPECT_EQ(gridtest::Cell(grid, 0, "FonColor"), QStringLiteral("$00FF8000"));
  EXPECT_EQ(f.G()->GetColumnColor(0), 0x00FF8000);
  // The column's cells are painted in it.
  EXPECT_EQ(ColorToQColor(f.G()->GetColumnColor(0)), QColor(0, 0x80, 0xFF));
}

}  // namespace
