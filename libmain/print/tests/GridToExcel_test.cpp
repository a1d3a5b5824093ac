// A grid exported into a workbook (read back from the package's XML), to a text file and to the
// clipboard; marks, column totals, the list window's commands, workbook printing.
#include "../office/tests/FakeOfficeProgram.h"
#include "../office/tests/WorkbookPackage.h"
#include "AmbDBGrid.h"
#include "FakePrinterBackend.h"
#include "GridMTable.h"
#include "GridPrintFixture.h"
#include "GridPrintParms.h"
#include "GridSelTotSum.h"
#include "GridToExcel.h"
#include "GuiTest.h"
#include "MTable.h"
#include "OfficeAutomation.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OfficeSkip.h"
#include "PrintWorkbook.h"
#include "PrnGridStruct.h"
#include "SavedGridReports.h"
#include "ScriptedPrompter.h"
#include "StrUtils.h"
#include "SystemPrinter.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Numbers as the suite shows them group thousands with a no-break space.
QString N(const char* utf8) { return U(utf8).replace(QLatin1Char('_'), QChar(0x00A0)); }

// ---- a written workbook read back ----

struct TCell {
  QString Kind;    // "n" number, "s" text, "" blank
  QString Value;
  QString Format;  // number format code; empty for General
  QString Borders; // sides with a line: "l", "r", "t", "b" in that order
};

// Cells is keyed by references such as "B3". Asking with value() gives an empty TCell both for a
// blank cell and for one that was not written, so tests that must tell the two apart use
// contains() or look at the borders.
struct TBook {
  QMap<QString, TCell> Cells;
  QStringList Merges;
  QMap<QString, QString> PageSetup;  // attributes of pageMargins and pageSetup
  QString Drawing;                   // the drawing part, empty without one
};

// Reads the parts in the order in which they depend on each other: shared strings, then styles,
// then the sheet, because a cell holds no more than indexes into the first two.
TBook ReadBook(const QString& Path) {
  const TZipParts parts = officetest::ReadPackage(Path);
  TBook book;
  QStringList strings;
  for (QXmlStreamReader x(officetest::PackagePart(parts, "xl/sharedStrings.xml")); !x.atEnd();) {
    x.readNext();
    // A cell's string index is the position in this list. That holds as long as each shared string
    // has a single "t" element; an item split into several runs would shift the ones after it.
    if (x.isStartElement() && x.name() == QLatin1String("t")) strings << x.readElementText();
  }
  // Ids 0 and 49 are built into the workbook format as General and "@", so styles.xml need not
  // list them. Another built-in id that has no numFmt element reads back as an empty format.
  QMap<int, QString> formats{{0, QString()}, {49, QStringLiteral("@")}};
  QList<QString> borders;
  QList<QPair<int, int>> xfs;
  {
    QXmlStreamReader x(officetest::PackagePart(parts, "xl/styles.xml"));
    bool inXfs = false;
    QString sides;
    while (!x.atEnd()) {
      x.readNext();
      const auto name = x.name();
      if (x.isStartElement() && name == QLatin1String("numFmt"))
        formats[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
            x.attributes().value(QLatin1String("formatCode")).toString();
      if (x.isStartElement() && name == QLatin1String("border")) sides.clear();
      // Sides are added in document order, and the schema puts left, right, top, bottom in that
      // order, which is why a full frame reads "lrtb". A side element without a style draws no
      // line and is left out.
      if (x.isStartElement() && (name == QLatin1String("left") || name == QLatin1String("right") ||
                                 name == QLatin1String("top") || name == QLatin1String("bottom")) &&
          !x.attributes().value(QLatin1String("style")).isEmpty())
        sides += name.at(0);
      if (x.isEndElement() && name == QLatin1String("border")) borders << sides;
      // styles.xml also holds xf elements in cellStyleXfs. A cell's "s" attribute counts those
      // under cellXfs alone, so taking in the others would shift each index.
      if (x.isStartElement() && name == QLatin1String("cellXfs")) inXfs = true;
      if (x.isEndElement() && name == QLatin1String("cellXfs")) inXfs = false;
      if (inXfs && x.isStartElement() && name == QLatin1String("xf"))
        xfs << qMakePair(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                         x.attributes().value(QLatin1String("borderId")).toInt());
    }
  }
  // Kept outside the loop because the value element comes as a later start element inside its cell
  // and has no reference of its own.
  QString ref;
  for (QXmlStreamReader x(officetest::PackagePart(parts, "xl/worksheets/sheet1.xml")); !x.atEnd();) {
    x.readNext();
    if (!x.isStartElement()) continue;
    const auto a = x.attributes();
    if (x.name() == QLatin1String("c")) {
      ref = a.value(QLatin1String("r")).toString();
      // A cell without the "s" attribute gives index 0, the default style. An index out of range
      // gives a pair of zeros from value() instead of failing.
      const auto xf = xfs.value(a.value(QLatin1String("s")).toInt());
      // operator[] creates the entry even when no value follows, so a blank cell that has only a
      // style is still found by contains().
      TCell& c = book.Cells[ref];
      c.Format = formats.value(xf.first);
      c.Borders = borders.value(xf.second);
      c.Kind = a.value(QLatin1String("t")).toString();
    } else if (x.name() == QLatin1String("v")) {
      TCell& c = book.Cells[ref];
      const QString v = x.readElementText();
      if (c.Kind == QLatin1String("s")) {
        // For text the value is an index: with "5" the cell gets the sixth shared string.
        c.Value = strings.value(v.toInt());
      } else {
        // Numbers usually have no "t" attribute, so the kind is set here, once a value is seen. A
        // cell without a value keeps the empty kind and counts as blank.
        c.Kind = QStringLiteral("n");
        c.Value = v;
      }
    } else if (x.name() == QLatin1String("mergeCell")) {
      book.Merges << a.value(QLatin1String("ref")).toString();
    } else if (x.name() == QLatin1String("pageMargins") || x.name() == QLatin1String("pageSetup")) {
      // One map serves both elements because their attribute names do not overlap: margins give
      // "left" or "top", the set-up gives "orientation".
      for (const auto& attr : a) book.PageSetup[attr.name().toString()] = attr.value().toString();
    }
  }
  book.Drawing = QString::fromUtf8(officetest::PackagePart(parts, "xl/drawings/drawing1.xml"));
  return book;
}

// ---- a grid with a two-level header ----

// Sections: "Товар" over "Код" and "Наименование", "Количество и сумма" over "Кол-во" and
// "Сумма", and "Дата" alone over both header rows.
class TSectionedGrid : public TAmbDBGridInterface {
public:
  // Column is the grid column of a lowest-level caption, or -1 for a caption that stands over
  // others. Lines is the number of header rows the caption takes.
  struct TSection : TGridHeaderSection {
    QString Caption;
    int Column = -1;
    int Lines = 1;
    std::vector<TSection*> Subs;
  };
  struct TList : TGridSectionList {
    std::vector<TSection*> Items;
  };
  // Builds the tree once. FAll owns the sections and the lists hold plain pointers; these stay
  // valid while FAll grows, since each section has its own heap block.
  explicit TSectionedGrid(TAmbDBGrid* Grid) : TAmbDBGridInterface(Grid) {
    auto leaf = [&](const char* Caption, int Column, int Lines) {
      auto s = std::make_unique<TSection>();
      s->Caption = U(Caption);
      s->Column = Column;
      s->Lines = Lines;
      FAll.push_back(std::move(s));
      return FAll.back().get();
    };
    TSection* goods = leaf("Товар", -1, 1);
    goods->Subs = {leaf("Код", 0, 1), leaf("Наименование", 1, 1)};
    // The caption breaks its line with "\r\n" on purpose: the export test expects a single "\n" in
    // the cell.
    TSection* amounts = leaf("Количество\r\nи сумма", -1, 1);
    amounts->Subs = {leaf("Кол-во", 2, 1), leaf("Сумма", 3, 1)};
    FRoot.Items = {goods, amounts, leaf("Дата", 4, 2)};
    // Only the two captions that stand over others get a list. A lowest-level section has no
    // entry, and that is how GetSubSections knows to return null for it.
    FLists[goods].Items = goods->Subs;
    FLists[amounts].Items = amounts->Subs;
  }
  TGridSectionList* GetHeaderSections() override { return &FRoot; }
  int GetSectionCount(TGridSectionList* L) override { return static_cast<int>(static_cast<TList*>(L)->Items.size()); }
  // at() throws on a bad index, so a wrong count in the caller shows up as a test failure and not
  // as a stray read. The cast needs a list that this object handed out.
  TGridHeaderSection* GetSection(TGridSectionList* L, int I) override {
    return static_cast<TList*>(L)->Items.at(static_cast<size_t>(I));
  }
  // Levels count from 0, so two header rows give 1.
  int GetSectionsMaxLevel() override { return 1; }
  // Returns the address of a map value. Map nodes do not move, so the pointer holds for the life
  // of the object.
  TGridSectionList* GetSubSections(TGridHeaderSection* S) override {
    auto it = FLists.find(static_cast<TSection*>(S));
    return it == FLists.end() ? nullptr : &it->second;
  }
  void GetSectionCaption(TGridHeaderSection* S, QString& Caption) override { Caption = static_cast<TSection*>(S)->Caption; }
  bool GetSectionVisible(TGridHeaderSection*) override { return true; }
  TAlignment GetSectionAlignment(TGridHeaderSection*) override { return taCenter; }
  bool GetSectionWordWrap(TGridHeaderSection*) override { return true; }
  int GetSectionColumnIndex(TGridHeaderSection* S) override { return static_cast<TSection*>(S)->Column; }
  int GetSectionLines(TGridHeaderSection* S) override { return static_cast<TSection*>(S)->Lines; }

private:
  std::vector<std::unique_ptr<TSection>> FAll;
  TList FRoot;
  std::map<TSection*, TList> FLists;
};

// Code, name, quantity, sum (shown "#,##0.00"), date; four rows.
struct TGoods {
  // The order of the members matters: the source is built on the table, and destruction runs
  // backwards, so the grid goes before the source and the source before the table.
  TMTable T;
  TDataSource S{&T};
  TAmbDBGrid Grid;
  IAmbDBGrid* G = nullptr;
  TGoods() {
    T.CreateField(QStringLiteral("Code"), ftInteger);
    T.CreateField(QStringLiteral("Name"), ftString, 40);
    T.CreateField(QStringLiteral("Qty"), ftInteger);
    T.CreateField(QStringLiteral("Sum"), ftFloat)->SetDisplayFormat(QStringLiteral("#,##0.00"));
    T.CreateField(QStringLiteral("Made"), ftDate);
    T.Open();
    const QDate made(2026, 12, 17);
    T.AppendRecord({Variant(1), Variant(U("Гвозди")), Variant(10), Variant(1234.5), Variant(TDateTime::FromDate(made))});
    T.AppendRecord({Variant(2), Variant(U("Шурупы \"Б\"")), Variant(20), Variant(2.25), Variant(TDateTime::FromDate(made.addDays(1)))});
    // The missing date is deliberate: it becomes the blank date cell that the export tests look
    // for in the third data row.
    T.AppendRecord({Variant(3), Variant(U("Болты")), Variant(30), Variant(4.0), Variant()});
    T.AppendRecord({Variant(4), Variant(U("Гайки")), Variant(40), Variant(8.5), Variant(TDateTime::FromDate(made.addDays(3)))});
    T.First();
    Grid.SetDataSource(&S);
    G = Grid.AmbDBGridInterface();
    const char* captions[] = {"Код", "Наименование", "Кол-во", "Сумма", "Дата"};
    const int widths[] = {50, 200, 70, 100, 90};
    for (int i = 0; i < 5; ++i) {
      G->SetColumnCaption(i, U(captions[i]));
      G->SetColumnWidth(i, widths[i]);
    }
  }
  ~TGoods() { Grid.SetDataSource(nullptr); }
  // Adds to the marks already set, so it can be called once for each row. Marking works on the
  // current row, hence the move before it; record numbers start at 1. The cursor ends on the first
  // record, so a test that needs another position sets it afterwards.
  void Mark(std::initializer_list<int> RecNos) {
    for (int n : RecNos) {
      T.SetRecNo(n);
      G->SetCurrentRowSelected(true);
    }
    T.First();
  }
};

using amb::test::WriteFakeOfficeProgram;

// Keeps what the tests share: an office program to find, a recorder for shown workbooks and a fake
// printer. The hooks and the override are static, so TearDown must clear whatever a test or SetUp
// put there.
class GridExport : public ::testing::Test {
protected:
  void SetUp() override {
    ResetOfficeAvailability();
    // The export needs the office program only to be there; the real one when installed.
    if (FindOfficeProgram().isEmpty()) OfficeSetup::ProgramOverride = WriteFakeOfficeProgram(Dir.path());
    officetest::RecordShownWorkbooks(Shown);
  }
  // Several tests install lambdas that refer to their own local variables. Left in place, a hook
  // would write to variables that no longer exist when a later test triggers it.
  void TearDown() override {
    DataToExcelHooks::ShowWorkbook = nullptr;
    TotalsHooks::Execute = nullptr;
    ClipboardHooks().SetText = nullptr;
    OfficeSetup::ProgramOverride.clear();
    ResetOfficeAvailability();
    if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
  }
  // Exports Goods and reads the workbook back.
  TBook Export(TGridToExcel& X) {
    // With false the workbook is written but not shown. The checks here do not stop the test, so
    // after a failed export the reading still runs and the later checks fail as well.
    X.Export(false);
    EXPECT_FALSE(X.FileName().isEmpty());
    return ReadBook(X.FileName());
  }
  // Print parameters ask the printers.
  TFakePrinterBackend Printers{{{QStringLiteral("Office"), 600, true}}};
  // Holds the fake program and the copies a test keeps. The folder is deleted with the fixture,
  // after TearDown has cleared the override that points into it.
  QTemporaryDir Dir;
  QStringList Shown;
};

}  // namespace

// The two-level header becomes merged, framed text cells above the data, which keep their kinds
// and formats; the sides of every data cell follow the print's lines.
TEST_F(GridExport, TwoLevelHeaderAndData) {
  TGoods goods;
  TSectionedGrid grid(&goods.Grid);
  TGridPrintParms parms;
  parms.SetFactoryDefaults();
  TGridToExcel x;
  x.Grid = &grid;
  x.Parms = &parms;
  x.WithCaptions = true;
  x.Title = U("Склад");
  const TBook book = Export(x);
  // Row 1 is taken by the title, the header fills rows 2 and 3 and the data starts in row 4.
  // "Товар" covers columns 0 and 1, so A2:B2; "Дата" takes two header rows in column 4, so E2:E3.
  EXPECT_EQ(book.Merges, (QStringList{QStringLiteral("A2:B2"), QStringLiteral("C2:D2"), QStringLiteral("E2:E3")}));
  struct Row {
    const char* Ref;
    const char* Kind;
    const char* Value;
    const char* Format;
    const char* Borders;
  };
  // E3 is the covered half of the merged date caption and E6 the missing date of the third record.
  // Both expect no kind and no value, so only their borders prove that they were written. E4 is
  // 17.12.2026 as a day serial: 46023 for 1 January plus 350 days.
  const Row rows[] = {
      {"A2", "s", "Товар", "@", "lrtb"},
      {"C2", "s", "Количество\nи сумма", "@", "lrtb"},
      {"B3", "s", "Наименование", "@", "lrtb"},
      {"E2", "s", "Дата", "@", "lrtb"},
      {"E3", "", "", "@", "lrtb"},
      {"A4", "n", "1", "", "lrtb"},
      {"B5", "s", "Шурупы \"Б\"", "@", "lrtb"},
      {"D4", "n", "1234.5", "#,##0.00;-#,##0.00;", "lrtb"},
      {"E4", "n", "46373", "dd.mm.yyyy", "lrtb"},
      {"E6", "", "", "", "lrtb"},
      {"A7", "n", "4", "", "lrtb"},
  };
  for (const Row& r : rows) {
    const TCell c = book.Cells.value(QString::fromLatin1(r.Ref));
    EXPECT_EQ(c.Kind, QString::fromLatin1(r.Kind)) << r.Ref;
    EXPECT_EQ(c.Value, U(r.Value)) << r.Ref;
    EXPECT_EQ(c.Format, QString::fromLatin1(r.Format)) << r.Ref;
    EXPECT_EQ(c.Borders, QString::fromLatin1(r.Borders)) << r.Ref;
  }
  // Four records from row 4 end in row 7, so nothing may be written in row 8.
  EXPECT_FALSE(book.Cells.contains(QStringLiteral("A8")));
  EXPECT_TRUE(Shown.isEmpty());
}

// Plain captions take every side; data cells the sides of the print's lines.
TEST_F(GridExport, BordersFollowTheDrawingType) {
  // The values combine as bits: 1 draws top and bottom, 2 draws left and right, 3 draws both pairs
  // and 0 none. Caption cells do not depend on it.
  const struct {
    quint8 Drawing;
    const char* Data;
  } rows[] = {{0, ""}, {1, "tb"}, {2, "lr"}, {3, "lrtb"}};
  for (const auto& r : rows) {
    TGoods goods;
    TGridPrintParms parms;
    parms.SetFactoryDefaults();
    parms.DrawingType = r.Drawing;
    TGridToExcel x;
    x.Grid = goods.G;
    x.Parms = &parms;
    x.WithCaptions = true;
    const TBook book = Export(x);
    EXPECT_EQ(book.Cells.value(QStringLiteral("A1")).Value, U("Код")) << int(r.Drawing) << ": no title, captions first";
    EXPECT_EQ(book.Cells.value(QStringLiteral("C1")).Borders, QStringLiteral("lrtb")) << int(r.Drawing);
    // Without a title the captions are in row 1, so B3 is the name in the second record.
    EXPECT_EQ(book.Cells.value(QStringLiteral("B3")).Borders, QString::fromLatin1(r.Data)) << int(r.Drawing);
    EXPECT_TRUE(book.Merges.isEmpty());
    EXPECT_TRUE(book.Drawing.isEmpty());
  }
}

// The title box is as wide as the sheet less its margins and 3 cm; the page set-up follows the
// print parameters; a large title is 12 points.
TEST_F(GridExport, TitleBoxAndPageSetup) {
  // A centimetre is 360000 EMU. 8460000 is 23.5 cm, and with two margins of 1 cm and the 3 cm that
  // makes a width of 28.5 cm; 5688000 is 15.8 cm, and with two margins of 0.5 cm and the 3 cm it
  // makes 19.8 cm.
  const struct {
    const char* Name;
    quint8 Orientation;
    int Margin;
    bool Large;
    qint64 WidthEmu;
    const char* Orientation_;
  } rows[] = {{"landscape, margins 1000", 1, 1000, false, 8460000, "landscape"},
              {"portrait, margins 500, large", 0, 500, true, 5688000, "portrait"}};
  for (const auto& r : rows) {
    TGoods goods;
    TGridPrintParms parms;
    parms.SetFactoryDefaults();
    parms.Orientation = r.Orientation;
    parms.LMargin = parms.RMargin = parms.TMargin = parms.BMargin = r.Margin;
    parms.IsLargeCaption = r.Large;
    TGridToExcel x;
    x.Grid = goods.G;
    x.Parms = &parms;
    x.WithCaptions = true;
    // A lone "\r" splits the title, and each part must arrive as a text run of its own in the
    // drawing.
    x.Title = U("Остатки\rна складе");
    const TBook book = Export(x);
    EXPECT_TRUE(book.Drawing.contains(QStringLiteral("<xdr:ext cx=\"%1\"").arg(r.WidthEmu))) << r.Name;
    EXPECT_TRUE(book.Drawing.contains(U("<a:t>Остатки</a:t>"))) << r.Name;
    EXPECT_TRUE(book.Drawing.contains(U("<a:t>на складе</a:t>"))) << r.Name;
    // Font sizes in a drawing are in hundredths of a point, so 1200 is 12 points. Comparing with
    // the flag also proves that the size is absent for a normal title.
    EXPECT_EQ(book.Drawing.contains(QStringLiteral("sz=\"1200\"")), r.Large) << r.Name;
    EXPECT_EQ(book.PageSetup.value(QStringLiteral("orientation")), QString::fromLatin1(r.Orientation_)) << r.Name;
    // The parameters count thousandths of a centimetre, the workbook inches: 500 is 0.5 cm, or
    // about 0.197 inch.
    EXPECT_NEAR(book.PageSetup.value(QStringLiteral("left")).toDouble(), r.Margin / 1000.0 / 2.54, 0.001) << r.Name;
    EXPECT_EQ(book.Cells.value(QStringLiteral("A2")).Value, U("Код")) << r.Name;
  }
}

// With the grid's look a date is text formatted "@"; without it a date serial.
TEST_F(GridExport, DateColumnWithGridLookIsText) {
  for (bool look : {true, false}) {
    TGoods goods;
    // No title and no captions are asked for, so the data starts in row 1: E1 is the first
    // record's date and E3 the third record's missing one.
    TGridToExcel x;
    x.Grid = goods.G;
    x.UseGridLook = look;
    x.FitRowHeights = look;
    const TBook book = Export(x);
    const TCell date = book.Cells.value(QStringLiteral("E1"));
    EXPECT_EQ(date.Kind, look ? QStringLiteral("s") : QStringLiteral("n")) << look;
    EXPECT_EQ(date.Value, look ? QStringLiteral("17.12.2026") : QStringLiteral("46373")) << look;
    EXPECT_EQ(date.Format, look ? QStringLiteral("@") : QStringLiteral("dd.mm.yyyy")) << look;
    EXPECT_EQ(book.Cells.value(QStringLiteral("E3")).Value, QString()) << look << ": an empty date";
  }
}

// The selection with no row marked exports every row; with marks only the marked ones.
TEST_F(GridExport, SelectionOnly) {
  // The marks are set in the order 4, 2 while the expected names follow the grid, so the order of
  // marking must not reach the workbook.
  const struct {
    const char* Name;
    std::vector<int> Marked;
    QStringList Names;
  } rows[] = {{"none marked", {}, {U("Гвозди"), U("Шурупы \"Б\""), U("Болты"), U("Гайки")}},
              {"two marked", {4, 2}, {U("Шурупы \"Б\""), U("Гайки")}}};
  for (const auto& r : rows) {
    TGoods goods;
    for (int n : r.Marked) goods.Mark({n});
    // Comes after the marking, because Mark moves the cursor to the first record. The last check
    // needs a position that the export would lose if it did not restore it.
    goods.T.SetRecNo(3);
    TGridToExcel x;
    x.Grid = goods.G;
    x.SelectedOnly = true;
    const TBook book = Export(x);
    QStringList names;
    // Stops at the first row without a B cell, so it relies on the rows being written without gaps
    // from row 1.
    for (int i = 1; book.Cells.contains(QStringLiteral("B%1").arg(i)); ++i)
      names << book.Cells.value(QStringLiteral("B%1").arg(i)).Value;
    EXPECT_EQ(names, r.Names) << r.Name;
    EXPECT_EQ(goods.T.RecNo(), 3) << r.Name << ": the row is kept";
  }
}

TEST_F(GridExport, TextFileEqualsTheGoldenFile) {
  TGoods goods;
  goods.G->SetColumnVisible(2, false);  // hidden columns are written too
  QTemporaryDir reports;
  const QString savedDir = ReportsDir;
  // The folder is a global setting. It is put back right after the call and before the ASSERT
  // lines, which could leave the test early.
  ReportsDir = reports.path();
  amb::test::ScriptedPrompter prompter;
  const QString file = reports.filePath(QStringLiteral("goods.txt"));
  prompter.AnswerFile(file);
  SaveGridToTextFile(goods.G, U("Товары"));
  ReportsDir = savedDir;
  // Nothing pending means that the scripted file name was really asked for.
  EXPECT_EQ(prompter.Pending(), 0);
  EXPECT_EQ(prompter.LastInitialDir, reports.path());
  EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("txt"));
  EXPECT_EQ(prompter.LastFilter, U("Текстовые файлы|*.txt"));
  QFile written(file), golden(QStringLiteral(AMB_SOURCE_DIR "/libmain/print/tests/golden/grid-text.txt"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), golden.readAll());
}

// Captions first, rows separated by a single "\r"; only the marked rows when asked.
TEST_F(GridExport, ClipboardRows) {
  TGoods goods;
  goods.G->SetColumnVisible(4, false);
  QString clip;
  ClipboardHooks().SetText = [&](const QString& Text) { clip = Text; };
  // The first flag asks for captions, the second for marked rows only. The hidden date column is
  // left out here, while the text file includes hidden columns.
  CopyGridToClipboard(goods.G, true, false);
  EXPECT_EQ(clip, N("Код\tНаименование\tКол-во\tСумма\r1\tГвозди\t10\t1_234,50\r2\tШурупы \"Б\"\t20\t2,25\r"
                    "3\tБолты\t30\t4,00\r4\tГайки\t40\t8,50"));
  goods.Mark({3});
  CopyGridToClipboard(goods.G, false, true);
  // No caption row and no "\r" after the last row, so a single row is copied without any
  // separator.
  EXPECT_EQ(clip, U("3\tБолты\t30\t4,00"));
}

TEST_F(GridExport, MarkAllAndInvert) {
  TGoods goods;
  goods.Mark({2});
  // True inverts: record 2 was marked, so records 1, 3 and 4 are marked afterwards. RowSelected
  // counts from 0, so index 1 is record 2. False, further down, marks all four whatever was marked
  // before.
  SelectAllGridRows(goods.G, true);
  EXPECT_EQ(goods.G->GetSelectedCount(), 3);
  EXPECT_FALSE(goods.Grid.SelectedRows().RowSelected(1));
  EXPECT_EQ(goods.T.RecNo(), 4) << "left on the last row";
  SelectAllGridRows(goods.G, false);
  EXPECT_EQ(goods.G->GetSelectedCount(), 4);
}

// Totals of the numeric visible columns over the marked rows (all rows below two marks): the
// code that names the rows is no figure, the count is whole.
TEST_F(GridExport, TotalsOfTheMarkedRows) {
  // With one mark all rows count: 10+20+30+40 is 100 and 1234.5+2.25+4+8.5 is 1249.25, though the
  // caption still says 1 of 4. With records 1 and 4 the sums are 10+40 and 1234.5+8.5.
  const struct {
    const char* Name;
    std::vector<int> Marked;
    const char* Caption;
    QStringList Values;
  } rows[] = {{"one marked: all rows", {2}, "Итоги (Отмечено 1 из 4)", {"100", N("1_249,25")}},
              {"two marked", {1, 4}, "Итоги (Отмечено 2 из 4)", {"50", N("1_243,00")}}};
  for (const auto& r : rows) {
    TGoods goods;
    for (int n : r.Marked) goods.Mark({n});
    TCalcGridTotal totals;
    totals.Grid = goods.G;
    totals.DisplayFormat = QStringLiteral("#,##0.00");
    QString caption;
    QStringList names, values;
    // Takes the place of showing the window, so the results are read while its table is alive. If
    // the hook were not reached, caption and lists would stay empty and the checks below would
    // fail.
    TotalsHooks::Execute = [&](TGridSelTotSum* W) {
      caption = W->windowTitle();
      for (W->Table.First(); !W->Table.Eof(); W->Table.Next()) {
        names << W->Table.FieldByName(QStringLiteral("Name"))->AsString();
        values << W->Table.FieldByName(QStringLiteral("Value"))->DisplayText();
      }
      if (r.Marked.size() == 2)
        amb::test::grabPng(W, amb::test::screensFolder() + QStringLiteral("/grid-totals.png"));
    };
    totals.ShowTotals();
    EXPECT_EQ(caption, U(r.Caption)) << r.Name;
    EXPECT_EQ(names, (QStringList{U("Кол-во"), U("Сумма")})) << r.Name;
    EXPECT_EQ(values, r.Values) << r.Name;
  }
}

// A list window's commands reach the export, the totals and the clipboard through the hooks.
TEST_F(GridExport, ListWindowCommands) {
  InstallPrintHooks();
  // A local object restores the hooks even when an ASSERT returns early. It is declared before the
  // window, so the window is destroyed first and the hooks are cleared after it.
  struct TReset {
    ~TReset() {
      GridWindowHooks::CreatePrintParms = nullptr;
      GridWindowHooks::PrintGrid = nullptr;
      GridWindowHooks::ExportToExcel = nullptr;
      GridWindowHooks::IsExcelInstalled = nullptr;
      GridWindowHooks::ShowTotals = nullptr;
      GridWindowHooks::CopyToClipboard = nullptr;
      GridWindowHooks::SaveAsText = nullptr;
    }
  } reset;
  prtest::TGoodsList w;
  w.setWindowTitle(U("Товары на складе"));
  QString clip;
  ClipboardHooks().SetText = [&](const QString& Text) { clip = Text; };
  w.nCopyToClip->trigger();
  EXPECT_EQ(clip, U("Наименование\tКол-во\rГвозди\t3\rШурупы\t4"));
  QString totals;
  TotalsHooks::Execute = [&](TGridSelTotSum* W) { totals = W->windowTitle(); };
  w.nSum->trigger();
  EXPECT_EQ(totals, U("Итоги (Отмечено 0 из 2)"));
  w.ExportToExcel(false);
  ASSERT_EQ(Shown.size(), 1);
  const TBook book = ReadBook(Shown[0]);
  EXPECT_TRUE(book.Drawing.contains(U("Товары на складе")));
  // The title takes row 1 and the captions row 2, so A3 is the first record's name.
  EXPECT_EQ(book.Cells.value(QStringLiteral("A3")).Value, U("Гвозди"));

  // "Копировать в Excel" where the office program does not start and the desktop has no opener:
  // the clerk is told where the workbook lies and keeps a copy.
  DataToExcelHooks::ShowWorkbook = nullptr;
  const QString broken = Dir.filePath(QStringLiteral("soffice"));
  // Opening for writing just creates an empty file, so the hook below reports a program that is
  // there but cannot run.
  QFile(broken).open(QIODevice::WriteOnly);
  OfficeSetup::FindProgramHook = [broken] { return broken; };
  const QByteArray path = qgetenv("PATH");
  // PATH belongs to the whole process. Narrowed to the test folder it hides the desktop's opener;
  // the old value is put back before the kept copy is read.
  qputenv("PATH", Dir.path().toLocal8Bit());
  const QString kept = Dir.filePath(U("Товары.xlsx"));
  {
    amb::test::ScriptedPrompter prompter;
    // The answers are used in order: yes to keeping a copy, then the file name for it.
    prompter.AnswerYes().AnswerFile(kept);
    w.nImpExcel->trigger();
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral(".xlsx"))) << prompter.Texts()[0].toStdString();
  }
  qputenv("PATH", path);
  OfficeSetup::FindProgramHook = nullptr;
  EXPECT_EQ(ReadBook(kept).Cells.value(QStringLiteral("A3")).Value, U("Гвозди"));
}

// The exported workbook as the office program prints it: its values are in the PDF; the PDF and
// its first page go to the screens.
TEST_F(GridExport, ExportedWorkbookAsPdf) {
  // A filled override means that SetUp found no installed program and put the fake one there, so
  // there is nothing that could lay out a real page.
  if (OfficeSetup::ProgramOverride.size() > 0) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON;
  TGoods goods;
  TSectionedGrid grid(&goods.Grid);
  TGridPrintParms parms;
  parms.SetFactoryDefaults();
  parms.Orientation = 1;
  parms.IsLargeCaption = true;
  TGridToExcel x;
  x.Grid = &grid;
  x.Parms = &parms;
  x.WithCaptions = true;
  x.Title = U("Остатки товаров на складе");
  x.Export(false);
  const QString pdf = amb::test::screensFolder() + QStringLiteral("/grid-export.pdf");
  ConvertOfficeDocument(x.FileName(), pdf);
  EXPECT_EQ(PdfPageCount(pdf), 1);
  QProcess text;
  // The final "-" sends the text to standard output, where it is read below without a temporary
  // file.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Also false when the tool cannot be started, so a machine without it fails here and not in the
  // text checks.
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString shown = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* value : {"Остатки товаров на складе", "Товар", "Наименование", "Гвозди", "Шурупы \"Б\"", "Гайки",
                            "17.12.2026"})
    EXPECT_TRUE(shown.contains(U(value))) << value << " in " << shown.toStdString();
  QProcess png;
  // With -singlefile the tool adds no page number to the name, so the picture is grid-export.png.
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-singlefile"), pdf,
                                         amb::test::screensFolder() + QStringLiteral("/grid-export")});
  ASSERT_TRUE(png.waitForFinished(60000));
  EXPECT_EQ(png.exitCode(), 0);
}

// A workbook printed: straight to the printer with the copies, or through the dialog with the
// PDF's page range.
TEST_F(GridExport, WorkbookPrinting) {
  if (OfficeSetup::ProgramOverride.size() > 0) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON;
  TFakePrinterBackend& printers = Printers;
  SystemPrinter().SelectPrinter(-1);
  TGoods goods;
  TGridToExcel x;
  x.Grid = goods.G;
  x.Export(false);
  // The last argument chooses the dialog: false sends the file at once with two copies, and From
  // stays 0 because no range was picked.
  EXPECT_TRUE(PrintWorkbook(nullptr, x.FileName(), 2, false));
  ASSERT_EQ(printers.FileJobs.size(), 1);
  EXPECT_EQ(printers.FileJobs[0].Settings.Copies, 2);
  EXPECT_EQ(printers.FileJobs[0].From, 0);
  // An empty range makes the fake dialog answer as if it were cancelled. PrintWorkbook must then
  // return false, and the number of jobs stays at the one sent before.
  printers.NextRange.reset();
  EXPECT_FALSE(PrintWorkbook(nullptr, x.FileName(), 3, true));
  ASSERT_EQ(printers.DialogOffers.size(), 1);
  EXPECT_EQ(printers.DialogOffers[0], (QList<int>{1, 1, 1, 1}));
  EXPECT_EQ(printers.FileJobs.size(), 1) << "cancelled";
  // The printer object is shared by the whole program, so the number of copies is set back for the
  // tests that follow.
  SystemPrinter().SetNumCopies(1);
}
