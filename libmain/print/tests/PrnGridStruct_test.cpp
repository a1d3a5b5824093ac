/*
 * Prints grids through PrintGrid and PrintGridEx into a preview printer owned by the test fixture,
 * then reads the recorded page pictures back as lists of drawn texts with their positions and type
 * sizes. Most tests follow one path: build a table, attach a grid to it, fill in a
 * TGridPrintParms, print, then compare pages. Expected positions are converted from layout units
 * or screen pixels to printer units, so they follow the printer's resolution. The settings store,
 * the window hooks and the system printer's orientation live outside the single print, so the
 * order of steps within a test matters.
 */
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "GridMTable.h"
#include "GridPrintFixture.h"
#include "PrnGridStruct.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "TestDatabase.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

using namespace prtest;

namespace {

// Code, name, a hidden note and a sum per row; the grid shows them 80, 250, 60 (hidden) and
// 120 screen pixels wide.
struct TGoods {
  // The order of the members counts: the source is built on a table that already exists, and on
  // destruction the grid goes first, then the source, then the table. G points into Grid, so a
  // copy of this struct would still refer to the grid of the original.
  TMTable T;
  TDataSource S{&T};
  TAmbDBGrid Grid;
  IAmbDBGrid* G = nullptr;
  explicit TGoods(int Rows, const QString& LongName = QString()) {
    T.CreateField(QStringLiteral("Code"), ftString, 10);
    // The field has to hold the whole name, or the widths measured later would be those of a cut
    // text. A name of 34 characters repeated 9 times gives a field of 306; a short or empty one
    // gives 60.
    T.CreateField(QStringLiteral("Name"), ftString, qMax(60, int(LongName.size())));
    T.CreateField(QStringLiteral("Note"), ftString, 20);
    T.CreateField(QStringLiteral("Sum"), ftFloat);
    T.Open();
    // Row i gets the code K00i, padded to three digits, and the sum 1.5 * i: row 3 is K003 with
    // 4.5. With LongName set all rows carry that same name, so the rows can then be told apart by
    // code and sum only.
    for (int i = 1; i <= Rows; ++i)
      T.AppendRecord({Variant(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))), Variant(LongName.isEmpty() ? QStringLiteral("Строка %1").arg(i) : LongName),
                      Variant(QStringLiteral("СКРЫТО")), Variant(1.5 * i)});
    // Appending leaves the table on its last record; the tests start from the first one.
    T.First();
    Grid.SetDataSource(&S);
    G = Grid.AmbDBGridInterface();
    const struct {
      const char* Caption;
      int Width;
      bool Visible;
    } columns[] = {{"Код", 80, true}, {"Наименование", 250, true}, {"Примечание", 60, false}, {"Сумма", 120, true}};
    // Index i follows the order in which the fields were created, and the source is attached
    // before the columns are set up. Index 2 is the hidden note, so the sum is column 3 although
    // it is the third one seen.
    for (int i = 0; i < 4; ++i) {
      G->SetColumnCaption(i, QString::fromUtf8(columns[i].Caption));
      G->SetColumnWidth(i, columns[i].Width);
      G->SetColumnVisible(i, columns[i].Visible);
    }
  }
};

// Leaves the print hooks unset again.
struct TFinallyHooks {
  // As a destructor this also runs when a failed ASSERT leaves the test early, so the hooks, which
  // are shared by the whole process, do not reach the next test.
  ~TFinallyHooks() {
    GridWindowHooks::CreatePrintParms = nullptr;
    GridWindowHooks::PrintGrid = nullptr;
    PrnDefaultShowPreview = nullptr;
  }
};

// A printer, so that no printer message stops a print.
class GridPrintTest : public PreviewBoxTest {
protected:
  GridPrintTest() : PreviewBoxTest({Printer("Office")}) {}
  // Asks the box anew each time, so the pages read are those of the latest print.
  TPrinterPreview& P() { return *Box.Printer(); }
  QList<TDrawn> Page(int Index) { return Walk(P().GetPagePicture(Index)); }
  // Recognises a record by the start of its generated name, so it counts nothing for a TGoods
  // built with a LongName of its own.
  static int CountRows(const QStringList& Texts) {
    int n = 0;
    for (const QString& t : Texts)
      n += t.startsWith(QStringLiteral("Строка")) ? 1 : 0;
    return n;
  }
};

// Needs no printer and no grid: the split works on plain widths against a page of 800. Columns are
// added while their sum stays below 800, so 300 + 300 fit and a third 300 opens a new group, while
// 400 + 400 reach the limit exactly and are parted. A column of 900 is cut to 800 and fills a
// group alone. With Repeat the first column opens the later groups too, but not in the last case,
// where 500 + 300 would already reach 800.
TEST(GridPrintLayout, ColumnGroups) {
  const struct {
    const char* Name;
    QList<int> Widths;
    bool Repeat;
    QList<QList<int>> Groups;
  } cases[] = {
      {"fit", {100, 200}, false, {{100, 200}}},
      {"three of 300", {300, 300, 300}, false, {{300, 300}, {300}}},
      {"first repeated", {300, 300, 300}, true, {{300, 300}, {300, 300}}},
      {"wide column cut", {900}, false, {{800}}},
      {"wide column between", {100, 900, 100}, false, {{100}, {800}, {100}}},
      {"equal width moves on", {400, 400}, false, {{400}, {400}}},
      {"wide first not repeated", {500, 200, 300}, true, {{500, 200}, {300}}},
  };
  for (const auto& c : cases) {
    // Each column carries its index and width; the pointer stays null because the split is checked
    // by widths alone.
    TPrnPageColumns columns;
    for (int i = 0; i < c.Widths.size(); ++i)
      columns << TPrnPageColumn{i, nullptr, c.Widths.at(i)};
    QList<QList<int>> groups;
    for (const TPrnPageColumns& group : SplitPageColumns(columns, 800, c.Repeat)) {
      QList<int> widths;
      for (const TPrnPageColumn& column : group)
        widths << column.Width;
      groups << widths;
    }
    EXPECT_EQ(groups, c.Groups) << c.Name;
  }
}

TEST_F(GridPrintTest, ParametersStoreOnlyWhatDiffersFromTheDefaults) {
  TGridPrintParms parms;
  EXPECT_EQ(parms.LMargin, 1000);
  EXPECT_TRUE(parms.IsShowPreview);
  EXPECT_EQ(parms.DrawingType, 3);
  EXPECT_EQ(parms.Totals.Text, QStringLiteral("Итого:"));
  EXPECT_EQ(parms.CurrentDate.Text, QStringLiteral("Отпечатано"));
  EXPECT_EQ(parms.PaperSize, -1);
  // With nothing changed there is nothing to write, so not even an empty section may appear.
  parms.Save(QStringLiteral("PP_Goods"));
  EXPECT_FALSE(parms.SectionExists(QStringLiteral("PP_Goods")));

  parms.Orientation = 1;
  parms.LMargin = 500;
  parms.Title = QStringLiteral("Товары на складе");
  parms.SetDetailAutoHeight(true);
  parms.DirectToPrinter = true;
  parms.PrintFilter = true;
  parms.Save(QStringLiteral("PP_Goods"));
  TAmbSqlIniFile* f = SettingsStore();
  // The orientation is set as the number 1 but stored as a word; the untouched right margin must
  // leave no key at all.
  EXPECT_EQ(f->ReadString(QStringLiteral("PP_Goods"), QStringLiteral("Orientation"), {}), QStringLiteral("Landscape"));
  EXPECT_FALSE(f->ValueExists(QStringLiteral("PP_Goods"), QStringLiteral("RMargin")));

  // A fresh object, so each changed value found in it can only have come from the store, and
  // RMargin shows that a missing key yields the default.
  TGridPrintParms loaded;
  loaded.Load(QStringLiteral("PP_Goods"));
  EXPECT_EQ(loaded.Orientation, 1);
  EXPECT_EQ(loaded.LMargin, 500);
  EXPECT_EQ(loaded.RMargin, 1000);
  EXPECT_EQ(loaded.Title, QStringLiteral("Товары на складе"));
  EXPECT_TRUE(loaded.DetailAutoHeight());
  EXPECT_TRUE(loaded.HeaderAutoHeight);
  EXPECT_TRUE(loaded.PrintFilter);
  EXPECT_FALSE(loaded.DirectToPrinter) << "never stored";

  // Written straight to the store, past Save. The object still holds 1 from the load before, so
  // getting 0 proves that Load reads the upper-case word and overwrites the old value.
  f->WriteString(QStringLiteral("PP_Goods"), QStringLiteral("Orientation"), QStringLiteral("PORTRAIT"));
  loaded.Load(QStringLiteral("PP_Goods"));
  EXPECT_EQ(loaded.Orientation, 0);
  loaded.ResetToDefaults();
  EXPECT_EQ(loaded.LMargin, 1000);
  EXPECT_TRUE(loaded.Title.isEmpty());
}

TEST_F(GridPrintTest, SmallGridPrintsTitleCaptionsRowsAndTotalsWithoutTheHiddenColumn) {
  TGoods goods(3);
  // Stands the table on a middle row: printing has to run through all the records, and a cursor
  // merely left at the first or last row would be noticed below.
  goods.T.SetRecNo(2);
  TGridPrintParms parms;
  parms.Totals.Enabled = true;
  // Each \r in the title starts a new printed line, which is why the title comes back as three
  // texts.
  PrintGrid(&goods.Grid, QStringLiteral("Товары\rна складе\rв рублях"), &parms);
  EXPECT_EQ(Previews, 1);
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_EQ(goods.T.RecNo(), 2) << "back on the row it stood on";

  const QList<TDrawn> page = Page(0);
  // The whole list is compared, in drawing order, so a stray text fails as well as a missing one,
  // the hidden note included. The total is 1.5 + 3 + 4.5 = 9, shown as "9,00" with two decimals,
  // while the cells show the plain values "1,5" and "3".
  EXPECT_EQ(Texts(page), (QStringList{QStringLiteral("Товары"), QStringLiteral("на складе"), QStringLiteral("в рублях"),
                                       QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Сумма"),
                                       QStringLiteral("K001"), QStringLiteral("Строка 1"), QStringLiteral("1,5"),
                                       QStringLiteral("K002"), QStringLiteral("Строка 2"), QStringLiteral("3"),
                                       QStringLiteral("K003"), QStringLiteral("Строка 3"), QStringLiteral("4,5"),
                                       QStringLiteral("Итого:"), QStringLiteral("9,00")}));
  // Three centred title lines one under another.
  const auto t1 = FindText(page, QStringLiteral("Товары"));
  const auto t2 = FindText(page, QStringLiteral("на складе"));
  ASSERT_TRUE(t1 && t2);
  EXPECT_GT(t2->At.y(), t1->At.y());
  EXPECT_LT(qAbs(t1->At.x() - t2->At.x()), 200);
  // Columns side by side at their grid widths from the left margin; rows one under another.
  const auto code = FindText(page, QStringLiteral("Код"));
  const auto name = FindText(page, QStringLiteral("Наименование"));
  const auto row1 = FindText(page, QStringLiteral("Строка 1"));
  const auto row2 = FindText(page, QStringLiteral("Строка 2"));
  ASSERT_TRUE(code && name && row1 && row2);
  // A caption starts 3 screen pixels inside its cell. The left margin is 1000 layout units, and 8
  // printer units are allowed for rounding in the conversions.
  EXPECT_NEAR(code->At.x(), LayoutUnitsToPrinterX(1000) + ScreenToPrinterX(3), 8);
  EXPECT_NEAR(name->At.x() - code->At.x(), ScreenToPrinterX(80), 8);
  // Values are inset by 2 screen pixels against 3 for captions, hence the difference of one.
  EXPECT_NEAR(row1->At.x(), name->At.x() - ScreenToPrinterX(1), 8);
  EXPECT_GT(row1->At.y(), name->At.y());
  EXPECT_GT(row2->At.y(), row1->At.y());
  // A record line is as tall as a text line of the grid's font: the band's frame does not eat it,
  // and the text is printed in the grid's font, not the band's own.
  const QFont gridFont = PrintCanvasFont(QApplication::font());
  EXPECT_EQ(row1->PixelSize, gridFont.pixelSize());
  EXPECT_NEAR(row2->At.y() - row1->At.y(), ScreenToPrinterY(QFontMetrics(QApplication::font()).height()), 8);
  const auto total = FindText(page, QStringLiteral("9,00"));
  const auto sum3 = FindText(page, QStringLiteral("4,5"));
  ASSERT_TRUE(total && sum3);
  // The name column is 250 pixels wide, so anything to the right of its start plus 250 lies in the
  // sum column.
  EXPECT_GT(total->At.x(), name->At.x() + ScreenToPrinterX(250)) << "under the sum column";
}

// Whatever lines a table is drawn with, its cells share their rules: a row's bottom is the next
// row's top, a column's right its neighbour's left, and no cell's background hides a line.
TEST_F(GridPrintTest, TableRulesMeetWhateverTheDrawing) {
  for (quint8 drawing : {0, 1, 2, 3}) {
    // Grid and parameters are built anew for each drawing type, so nothing set or changed by one
    // print carries over to the next.
    TGoods goods(12);
    TGridPrintParms parms;
    parms.DrawingType = drawing;
    parms.Totals.Enabled = true;
    PrintGrid(&goods.Grid, QStringLiteral("Товары"), &parms);
    ASSERT_GE(P().PageCount(), 1) << int(drawing);
    // Each fault comes back as a line of text, so a failure lists all the places on the page where
    // rules do not meet. Only the first page is examined.
    const QStringList faults = RulingFaults(Page(0));
    EXPECT_TRUE(faults.isEmpty()) << "drawing " << int(drawing) << ":\n" << faults.join('\n').toStdString();
  }
}

// A column drawn narrower on screen than its values prints as wide as they are while the page
// has room: its values keep the grid's type, none is squeezed to fit.
TEST_F(GridPrintTest, NarrowColumnPrintsAsWideAsItsValues) {
  const QString name = QStringLiteral("Наименование товара длиной в сорок символов");
  TGoods goods(2, name);
  // 40 screen pixels are far too few for the name, so the width has to come from the measured text
  // and not from the grid.
  goods.G->SetColumnWidth(1, 40);
  TGridPrintParms parms;
  PrintGrid(&goods.Grid, QStringLiteral("Товары"), &parms);
  ASSERT_EQ(P().PageCount(), 1);
  const QList<TDrawn> page = Page(0);
  const auto row = FindText(page, name);
  ASSERT_TRUE(row) << Texts(page).join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(row->PixelSize, PrintCanvasFont(QApplication::font()).pixelSize());
  const auto sum = FindText(page, QStringLiteral("1,5"));
  ASSERT_TRUE(sum);
  // The printed width is not read directly: the start of the next column shows it. The sum must
  // begin no earlier than the end of the name as measured in the screen font, less 8 units for
  // rounding.
  EXPECT_GT(sum->At.x(), row->At.x() + ScreenToPrinterX(QFontMetrics(QApplication::font()).horizontalAdvance(name)) - 8)
      << "the next column stands clear of the value";

  // Cut into sheets, a short value widens its column too.
  goods.G->SetColumnWidth(0, 12);
  // The same parameters are used again, so this print differs from the first in CutColumn and in
  // the code column, now narrowed to 12 pixels.
  parms.CutColumn = true;
  PrintGrid(&goods.Grid, QStringLiteral("Товары"), &parms);
  const QList<TDrawn> cut = Page(0);
  const auto code = FindText(cut, QStringLiteral("K001"));
  const auto next = FindText(cut, name);
  ASSERT_TRUE(code && next) << Texts(cut).join(QLatin1Char('|')).toStdString();
  EXPECT_GT(next->At.x(), code->At.x() + ScreenToPrinterX(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("K001"))) - 8)
      << "the code is not squeezed into its screen width";
  EXPECT_EQ(goods.G->GetColumnWidth(0), 12) << "the grid keeps its own widths";
}

// A table wider than a landscape sheet shrinks as a whole: a column drawn narrower than its
// values is not the one whose values go into tiny type.
TEST_F(GridPrintTest, TooWideTableShrinksItsNarrowColumnWithTheRest) {
  const QString name = QStringLiteral("Командировочные расходы сотрудника");
  TGoods goods(2, name);
  goods.G->SetColumnWidth(0, 700);
  goods.G->SetColumnWidth(1, 40);
  goods.G->SetColumnWidth(2, 700);
  TGridPrintParms parms;
  PrintGrid(&goods.Grid, QStringLiteral("Товары"), &parms);
  ASSERT_GE(P().PageCount(), 1);
  const QList<TDrawn> page = Page(0);
  const auto row = FindText(page, name);
  const auto code = FindText(page, QStringLiteral("K001"));
  const auto sum = FindText(page, QStringLiteral("1,5"));
  ASSERT_TRUE(row && code && sum) << Texts(page).join(QLatin1Char('|')).toStdString();
  // If only the narrow column were squeezed, its type would be smaller than that of the code
  // beside it.
  EXPECT_EQ(row->PixelSize, code->PixelSize) << "the name is drawn in the type of the other columns";
  // The table was shrunk, so the name is measured in the size it was really printed in. The factor
  // 0.8 leaves room for differences between measured and drawn widths.
  QFont font = PrintCanvasFont(QApplication::font());
  font.setPixelSize(row->PixelSize);
  EXPECT_GT(sum->At.x() - row->At.x(), 0.8 * QFontMetrics(font).horizontalAdvance(name))
      << "the name keeps its width in that type: the next column stands clear of it";
}

TEST_F(GridPrintTest, TotalsTakeTheFieldFormatAndANumericFirstColumnHasNoText) {
  TMTable t;
  t.CreateField(QStringLiteral("Qty"), ftInteger);
  t.CreateField(QStringLiteral("Name"), ftString, 20);
  t.Open();
  t.AppendRecord({Variant(2), Variant(QStringLiteral("Гвозди"))});
  t.AppendRecord({Variant(5), Variant(QStringLiteral("Шурупы"))});
  // The format belongs to the field, and Totals.Format is cleared further down, so the total 2 + 5
  // = 7 has to take its text from here and come out as "7 шт".
  t.FieldByName(QStringLiteral("Qty"))->SetDisplayFormat(QStringLiteral("0 шт"));
  TDataSource s(&t);
  TAmbDBGrid grid;
  grid.SetDataSource(&s);
  TGridPrintParms parms;
  parms.Totals.Enabled = true;
  parms.Totals.Format.clear();
  PrintGrid(&grid, QString(), &parms);
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  EXPECT_TRUE(texts.contains(QStringLiteral("7 шт"))) << texts.join(QLatin1Char('|')).toStdString();
  // The caption normally stands in the first cell of the totals. Here that cell holds the total of
  // Qty, so the caption gives way.
  EXPECT_FALSE(texts.contains(QStringLiteral("Итого:")));
}

// A register's number adds up to nothing: the totals stand under the count and the sum only,
// the count without kopecks, and the first cell keeps "Итого:".
TEST_F(GridPrintTest, TotalsStandUnderCountsAndSumsOnly) {
  TMTable t;
  t.CreateField(QStringLiteral("ID"), ftInteger);
  t.CreateField(QStringLiteral("Name"), ftString, 20);
  t.CreateField(QStringLiteral("LstCnt"), ftInteger);
  t.CreateField(QStringLiteral("LstSum"), ftCurrency);
  t.Open();
  t.AppendRecord({Variant(1), Variant(QStringLiteral("Север")), Variant(2), Variant(1000.5)});
  t.AppendRecord({Variant(2), Variant(QStringLiteral("Юг")), Variant(3), Variant(250)});
  TDataSource s(&t);
  TAmbDBGrid grid;
  grid.SetDataSource(&s);
  IAmbDBGrid* g = grid.AmbDBGridInterface();
  const char* captions[] = {"№ реестра", "Филиал", "Кол-во", "Сумма"};
  for (int i = 0; i < 4; ++i) g->SetColumnCaption(i, QString::fromUtf8(captions[i]));
  TGridPrintParms parms;
  parms.Totals.Enabled = true;
  PrintGrid(&grid, QString(), &parms);
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  // Takes everything drawn from the caption on, so a wrong total under ID (1 + 2 = 3) would show
  // up as an extra text. The right ones are 2 + 3 = 5 and 1000.5 + 250 = 1250.5, the latter with a
  // no-break space between the thousands. This relies on the totals being the last thing drawn on
  // the page.
  const QStringList totals = texts.mid(texts.indexOf(QStringLiteral("Итого:")));
  EXPECT_EQ(totals, (QStringList{QStringLiteral("Итого:"), QStringLiteral("5"), QString::fromUtf8("1\u00A0250,50")}))
      << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(GridPrintTest, LongListBreaksPagesAndRepeatsTheCaptions) {
  TGoods goods(120);
  TGridPrintParms parms;
  parms.CurrentDate.Enabled = true;
  parms.Pagination.Enabled = true;
  PrintGrid(&goods.Grid, QStringLiteral("Склад"), &parms);
  ASSERT_GE(P().PageCount(), 2);
  int rows = 0;
  for (int i = 0; i < P().PageCount(); ++i) {
    const QStringList texts = Texts(Page(i));
    EXPECT_EQ(texts.count(QStringLiteral("Наименование")), 1) << "page " << i;
    EXPECT_EQ(texts.contains(QStringLiteral("Склад")), i == 0) << "page " << i;
    // indexOf gives -1 when nothing matches, so a page without a single record fails here too, not
    // only one whose captions stand below its rows.
    EXPECT_LT(texts.indexOf(QStringLiteral("Наименование")), texts.indexOf(QRegularExpression(QStringLiteral("Строка.*"))));
    rows += CountRows(texts);
  }
  // Counted over all the pages: a record lost or printed twice at a page break changes the sum.
  EXPECT_EQ(rows, 120);
  const QStringList first = Texts(Page(0));
  EXPECT_TRUE(first.at(1).startsWith(QStringLiteral("Отпечатано "))) << first.at(1).toStdString();
  // The text has to equal "2" exactly. No cell can supply it, as the sums are multiples of 1.5, so
  // it must be the page number.
  EXPECT_TRUE(Texts(Page(1)).contains(QStringLiteral("2"))) << "page number";
}

TEST_F(GridPrintTest, WideGridSplitsIntoColumnGroupsOrCutsIntoSheets) {
  TGoods goods(2, QStringLiteral("Очень длинное наименование товара ").repeated(9));
  // The space between the side margins in screen pixels. It has to be read before the first print,
  // since that print leaves the printer in landscape and the widths below are meant against a
  // portrait page.
  const int pageWidth = PrinterToScreenX(P().GetPageWidth()) - 2 * LayoutUnitsToScreen(1000);
  // Too wide for a landscape page even in its smallest readable print: Code and Name narrowed
  // fill it, Sum goes to a second group.
  goods.G->SetColumnWidth(1, 1440);
  TGridPrintParms parms;
  parms.Totals.Enabled = true;
  parms.CurrentDate.Enabled = true;
  PrintGrid(&goods.Grid, QStringLiteral("Широкая"), &parms);
  ASSERT_EQ(P().PageCount(), 2);
  EXPECT_EQ(SystemPrinter().Orientation(), QPageLayout::Landscape);
  const QStringList first = Texts(Page(0));
  const QStringList second = Texts(Page(1));
  EXPECT_TRUE(first.contains(QStringLiteral("Широкая")));
  EXPECT_TRUE(first.contains(QStringLiteral("Наименование")));
  EXPECT_TRUE(first.contains(QStringLiteral("Итого:")));
  EXPECT_FALSE(first.contains(QStringLiteral("Сумма")));
  EXPECT_FALSE(second.contains(QStringLiteral("Широкая"))) << "the title stands over the first group only";
  EXPECT_FALSE(second.filter(QStringLiteral("Отпечатано")).size());
  // The code that tells the rows apart heads the second group too.
  EXPECT_EQ(second, (QStringList{QStringLiteral("Код"), QStringLiteral("Сумма"), QStringLiteral("K001"), QStringLiteral("1,5"),
                                 QStringLiteral("K002"), QStringLiteral("3"), QStringLiteral("4,50")}));
  // The repeated code starts at the left margin again, not where it would lie if the second group
  // simply continued the first.
  EXPECT_NEAR(FindText(Page(1), QStringLiteral("Код"))->At.x(), LayoutUnitsToPrinterX(1000) + ScreenToPrinterX(3), 8);
  EXPECT_LT(FindText(Page(1), QStringLiteral("Код"))->At.x(), FindText(Page(1), QStringLiteral("Сумма"))->At.x());

  // Cut columns, as wide as a portrait page and a bit: the table goes landscape and stands on
  // one sheet uncut.
  goods.G->SetColumnWidth(1, pageWidth - 80 - 10);
  parms.CutColumn = true;
  parms.Pagination.Enabled = true;
  PrintGrid(&goods.Grid, QStringLiteral("Широкая"), &parms);
  EXPECT_EQ(P().PageCount(), 1);
  EXPECT_FALSE(P().CutMode) << "cut mode ends with the print";
  EXPECT_EQ(SystemPrinter().Orientation(), QPageLayout::Landscape);
  TPrinterPreview& p = P();
  // The print has already ended cut mode, so the mode and its margins are set up by hand to view
  // the recorded page sheet by sheet. The margins are set before PrintableSheetWidth() is read,
  // and EndCutMode() puts the printer back for the next print. Sheets are numbered from 1, while
  // the returned list starts at 0.
  auto sheets = [&](int Count) {
    p.CutMode = true;  // replay the recorded page as the preview cuts it
    p.LeftMargin = p.RightMargin = LayoutUnitsToPrinterX(1000);
    p.TopMargin = p.BottomMargin = LayoutUnitsToPrinterY(1000);
    p.VirtualWidth = Count * p.PrintableSheetWidth();
    QList<QList<TDrawn>> walked;
    for (int i = 1; i <= Count; ++i)
      walked << WalkSheet(p, i);
    p.EndCutMode();
    return walked;
  };
  // Asks for one sheet more than the table needs: the captions must all be on the first, and the
  // code must not turn up again on the second.
  const QList<QList<TDrawn>> one = sheets(2);
  for (const char* caption : {"Код", "Наименование", "Сумма"})
    EXPECT_TRUE(Texts(one.at(0)).contains(QString::fromUtf8(caption))) << caption;
  EXPECT_FALSE(Texts(one.at(1)).contains(QStringLiteral("Код")));

  // Wider than a landscape sheet even in readable type: the name is cut to what a sheet leaves
  // beside the code, and every sheet after the first opens with the code; nothing straddles
  // a sheet's edge.
  goods.G->SetColumnWidth(1, 4 * pageWidth);
  PrintGrid(&goods.Grid, QStringLiteral("Широкая"), &parms);
  const QList<QList<TDrawn>> three = sheets(3);
  // The captions expected on each sheet, in order. The code stands on all three; the name, too
  // wide to share the first sheet, takes the second, and the sum the third.
  const QStringList captions[] = {{QStringLiteral("Код")},
                                  {QStringLiteral("Код"), QStringLiteral("Наименование")},
                                  {QStringLiteral("Код"), QStringLiteral("Сумма")}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList texts = Texts(three.at(i));
    for (const QString& caption : captions[i])
      EXPECT_TRUE(texts.contains(caption)) << texts.join(QLatin1Char('|')).toStdString();
    // Once per sheet: the code is repeated for each record, but not drawn twice where sheets meet.
    EXPECT_EQ(texts.count(QStringLiteral("K002")), 1);
    const auto code = FindText(three.at(i), QStringLiteral("Код"));
    ASSERT_TRUE(code);
    EXPECT_NEAR(code->At.x(), LayoutUnitsToPrinterX(1000) + ScreenToPrinterX(3), 8);
  }
  EXPECT_FALSE(Texts(three.at(0)).contains(QStringLiteral("Наименование")));
  EXPECT_FALSE(Texts(three.at(1)).contains(QStringLiteral("Сумма")));
  // The cells hold 1,5 and 3, so a lone "2" can only be the sheet number.
  EXPECT_TRUE(Texts(three.at(1)).contains(QStringLiteral("2"))) << "the preview numbers the second sheet";
}

// The grid view prints through the same interface: its two header levels stand over the
// columns, the group caption over both of its columns.
TEST_F(GridPrintTest, GridViewPrintsItsHeaderSections) {
  TMTable t;
  t.CreateField(QStringLiteral("Code"), ftString, 10);
  t.CreateField(QStringLiteral("Name"), ftString, 40);
  t.CreateField(QStringLiteral("Sum"), ftFloat);
  t.Open();
  t.AppendRecord({Variant(QStringLiteral("K1")), Variant(QStringLiteral("Аренда")), Variant(100.0)});
  t.AppendRecord({Variant(QStringLiteral("K2")), Variant(QStringLiteral("Связь")), Variant(20.0)});
  TDataSource source(&t);
  TAmbDBGridView view;
  view.SetDataSource(&source);
  IAmbDBGrid* g = view.AmbDBGridInterface();
  const int widths[] = {80, 200, 120};
  for (int i = 0; i < 3; ++i) g->SetColumnWidth(i, widths[i]);
  // A section with sub-sections is a group and gets no column of its own here; its leaves name
  // their columns by index. The sum is a top-level section tied straight to column 2, so the
  // header has branches of different depth.
  THeaderSection* doc = view.HeaderSections().Add();
  doc->Caption = QStringLiteral("Документ");
  for (int c : {0, 1}) {
    THeaderSection* leaf = doc->Sections.Add();
    leaf->ColumnIndex = c;
    leaf->Caption = c == 0 ? QStringLiteral("Код") : QStringLiteral("Наименование");
  }
  THeaderSection* sum = view.HeaderSections().Add();
  sum->ColumnIndex = 2;
  sum->Caption = QStringLiteral("Сумма");
  TGridPrintParms parms;
  parms.CutColumn = true;
  PrintGrid(&view, QStringLiteral("Расходы"), &parms);
  ASSERT_EQ(P().PageCount(), 1);
  const QList<TDrawn> page = Page(0);
  const QStringList texts = Texts(page);
  for (const char* text : {"Документ", "Код", "Наименование", "Сумма", "Аренда", "Связь"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  const auto group = FindText(page, QStringLiteral("Документ"));
  const auto code = FindText(page, QStringLiteral("Код"));
  const auto name = FindText(page, QStringLiteral("Наименование"));
  ASSERT_TRUE(group && code && name);
  EXPECT_LT(group->At.y(), code->At.y()) << "the group stands above its columns";
  EXPECT_GT(name->At.x(), code->At.x());
  // Detaches the view while the source and the table are still alive.
  view.SetDataSource(nullptr);
}

TEST_F(GridPrintTest, AutoHeightGrowsARecordLineToItsWrappedText) {
  TGoods goods(2);
  goods.G->SetColumnWidth(1, 40);
  goods.G->SetColumnCaption(1, QStringLiteral("Имя"));
  // Prints the same grid with one setting changed and returns the distance between the two record
  // lines. When a row is not found it returns 0, which fails the checks below instead of passing
  // unnoticed.
  auto rowGap = [&](bool AutoHeight) {
    TGridPrintParms parms;
    parms.SetDetailAutoHeight(AutoHeight);
    PrintGrid(&goods.Grid, QString(), &parms);
    const QList<TDrawn> page = Page(0);
    const auto first = FindText(page, QStringLiteral("K001"));
    const auto second = FindText(page, QStringLiteral("K002"));
    return first && second ? second->At.y() - first->At.y() : 0.0;
  };
  const double plain = rowGap(false);
  const double grown = rowGap(true);
  EXPECT_GT(plain, 0);
  // One more line of text would make the row about twice as tall, so 1.5 separates real wrapping
  // from small differences in height.
  EXPECT_GT(grown, plain * 1.5) << "the name wraps into more lines";
}

TEST_F(GridPrintTest, SelectionOnlyAndByPageWidth) {
  TGoods goods(5);
  goods.Grid.SetMultiSelected(true);
  TGridPrintParms parms;
  PrintGridEx(&goods.Grid, true, QStringLiteral("Выбранные"), &parms);
  // Also shows that the selection-only flag does not fall back to printing all the rows when the
  // selection is empty.
  EXPECT_EQ(Previews, 0) << "nothing selected: nothing printed";

  // Selecting works on the current row, so the cursor is moved first each time. Rows 2 and 4 leave
  // a gap, which a print of a plain range would fill.
  goods.T.SetRecNo(2);
  goods.G->SetCurrentRowSelected(true);
  goods.T.SetRecNo(4);
  goods.G->SetCurrentRowSelected(true);
  parms.ByPageWidth = true;
  PrintGridEx(&goods.Grid, true, QStringLiteral("Выбранные"), &parms);
  ASSERT_EQ(P().PageCount(), 1);
  const QList<TDrawn> page = Page(0);
  EXPECT_EQ(CountRows(Texts(page)), 2);
  EXPECT_TRUE(FindText(page, QStringLiteral("Строка 2")) && FindText(page, QStringLiteral("Строка 4")));
  // Fitting to the page must not leave the grid on screen with the scaled widths.
  EXPECT_EQ(goods.G->GetColumnWidth(1), 250) << "widths put back";
  // Scaled to the page: the sum column now starts past the middle of the page.
  const auto sum = FindText(page, QStringLiteral("Сумма"));
  ASSERT_TRUE(sum);
  // The sum starts after 80 + 250 of 450 pixels, about 73% of the table's width. Stretched over
  // the page that is well past the middle; unscaled, it would lie 330 screen pixels from the
  // margin.
  EXPECT_GT(sum->At.x(), P().GetPageWidth() / 2);
}

TEST_F(GridPrintTest, GridOverAClusterQuery) {
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  ASSERT_TRUE(db);
  {
    // The inner block destroys the grid, the source and the query before the database they read
    // from is freed.
    TAmbQuery q;
    q.SQL().Assign({QStringLiteral("SELECT g AS id, 'Позиция ' || g AS name, g * 10.5 AS amount"),
                    QStringLiteral("FROM generate_series(1, 4) g ORDER BY g")});
    q.Open();
    TDataSource s(&q);
    TAmbDBGrid grid;
    grid.SetDataSource(&s);
    TGridPrintParms parms;
    parms.Totals.Enabled = true;
    parms.Totals.Text = QStringLiteral("Всего:");
    PrintGrid(&grid, QStringLiteral("Позиции"), &parms);
    ASSERT_EQ(P().PageCount(), 1);
    const QStringList texts = Texts(Page(0));
    // The amounts are 10.5, 21, 31.5 and 42, together 105. The ids would add up to 10, which is
    // why "10,00" must not appear.
    for (const char* text : {"Позиции", "Позиция 1", "Позиция 4", "105,00"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(QLatin1Char('|')).toStdString();
    // The key column adds up to nothing: its cell keeps the caption.
    EXPECT_TRUE(texts.contains(QStringLiteral("Всего:"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("10,00"))) << texts.join(QLatin1Char('|')).toStdString();
  }
  FreeCurrentDatabase();
}

TEST_F(GridPrintTest, ListWindowPrintsWithItsSavedParameters) {
  InstallPrintHooks();
  // Declared before the window, so it is destroyed after it: the hooks stay in place for as long
  // as the window lives.
  TFinallyHooks reset;
  TGridPrintParms saved;
  saved.Title = QStringLiteral("Скобяные товары");
  saved.Totals.Enabled = true;
  TGoodsList w;
  QString section;
  w.GetPrintSection(section);
  EXPECT_EQ(section, QStringLiteral("PP_GoodsList"));
  // Has to come before LoadPrintParms(), which reads the same section; otherwise the window would
  // get the defaults, without totals or title.
  saved.Save(section);
  w.LoadPrintParms();
  // PrintParms is held through a more general type. The cast checks that the window really got
  // grid parameters, and the ASSERT stops the test before a null pointer is used.
  auto* parms = dynamic_cast<TGridPrintParms*>(w.PrintParms);
  ASSERT_TRUE(parms);
  EXPECT_TRUE(parms->Totals.Enabled) << "loaded from the window's section";
  // Calls through a pointer that is null without the hooks, so InstallPrintHooks() must have run.
  EXPECT_TRUE(PrnDefaultShowPreview());
  w.PrintGrid(1);
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  for (const char* text : {"Скобяные товары", "Наименование", "Кол-во", "Гвозди", "Шурупы", "Итого:", "7"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(GridPrintTest, PreviewOfAPrintedGrid) {
  TGoods goods(12);
  TGridPrintParms parms;
  parms.Totals.Enabled = true;
  parms.CurrentDate.Enabled = true;
  parms.Pagination.Enabled = true;
  // Takes the fixture's printer out and puts back the one kept in FPrevious, so that this print
  // opens a real preview window instead of ending in the fixture's box.
  ReplacePreviewPrinter(FPrevious);
  ASSERT_TRUE(PreviewPrinter());
  bool shown = false;
  // Registered before the print, because PrintGrid does not return until the modal window is
  // closed. An ASSERT in here leaves only the lambda, and if no window came up none of its checks
  // would run; the shown flag makes that a failure.
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    shown = true;
    EXPECT_TRUE(Texts(Walk(f->PreviewBox->Printer()->GetPagePicture(0))).contains(QStringLiteral("Остатки товаров")));
    f->resize(900, 1000);
    f->mniWidth->trigger();
    // Lets the window carry out the resize and the change of zoom before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/grid-print.png")));
    // Closing the window ends the modal loop, and with it the wait in PrintGrid.
    f->BtnClose->trigger();
  });
  PrintGrid(&goods.Grid, QStringLiteral("Остатки товаров\rна 17.12.2026"), &parms);
  EXPECT_TRUE(shown);
  // Objects released with deleteLater() go only when this event is delivered, and a test without a
  // running event loop has to deliver it itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
