// Exports of data sets and trees into new workbooks, read back from the written .xlsx; the
// number-format helpers; column totals and their window.
#include "FakeOfficeProgram.h"
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "AmbDBGrid.h"
#include "AmbDX.h"
#include "DataToExcel.h"
#include "GuiTest.h"
#include "GridSelTotSum.h"
#include "MTable.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WorkbookPackage.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below. Without it a failed
// comparison would not show the strings as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- reading a written workbook back ----

struct TCell {
  QString Type;    // "n" number, "s" text; empty for a blank cell
  QString Value;   // the number as written, or the text
  QString Format;  // the number format's code; empty for General
};

// Cells has an entry for each cell element of the sheet, also for one without a value. That lets a
// test tell a blank cell that carries a format from a cell that was not written at all.
struct TBook {
  QMap<QString, TCell> Cells;  // by reference, "A1"
  QMap<int, double> Widths;    // by column, from 1
  QString Title;
  int Rows = 0;
};

// Reads the parts in the order their references need: the shared strings and the styles come
// first, because a cell of the sheet holds only indexes into them. Only the first sheet is read,
// and the title comes from the document properties.
TBook ReadBook(const QString& Path) {
  const TZipParts parts = officetest::ReadPackage(Path);
  TBook book;

  QStringList strings;
  {
    QXmlStreamReader x(officetest::PackagePart(parts, "xl/sharedStrings.xml"));
    QString current;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("si")) current.clear();
      // One string item may be split into several runs, each with its own text element, so the
      // pieces are joined until the item ends. readElementText stops on the end of the text
      // element, so the check for the item's end below still gets its own turn. An item's position
      // in the list is the index that cells use.
      if (x.isStartElement() && x.name() == QLatin1String("t")) current += x.readElementText();
      if (x.isEndElement() && x.name() == QLatin1String("si")) strings << current;
    }
  }
  // Formats 0 and 49 are built into the file format and have no numFmt element, so they are
  // entered by hand. Any other id without an element reads as an empty format.
  QMap<int, QString> numFmts{{0, QString()}, {49, QStringLiteral("@")}};
  QList<int> xfs;
  {
    QXmlStreamReader x(officetest::PackagePart(parts, "xl/styles.xml"));
    // The styles part also has xf elements outside cellXfs, for instance in cellStyleXfs. Counting
    // those would shift the list, and a cell's style index would then pick the wrong entry.
    bool inCellXfs = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
        numFmts[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
            x.attributes().value(QLatin1String("formatCode")).toString();
      if (x.isStartElement() && x.name() == QLatin1String("cellXfs")) inCellXfs = true;
      if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) inCellXfs = false;
      if (inCellXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
        xfs << x.attributes().value(QLatin1String("numFmtId")).toInt();
    }
  }
  {
    QXmlStreamReader x(officetest::PackagePart(parts, "xl/worksheets/sheet1.xml"));
    QString ref;
    TCell cell;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("col")) {
        const auto a = x.attributes();
        // One col element can cover a range of columns: min 2 and max 4 give the same width to
        // columns 2, 3 and 4.
        for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
          book.Widths[c] = a.value(QLatin1String("width")).toDouble();
      }
      if (x.isStartElement() && x.name() == QLatin1String("row")) ++book.Rows;
      if (x.isStartElement() && x.name() == QLatin1String("c")) {
        const auto a = x.attributes();
        ref = a.value(QLatin1String("r")).toString();
        cell = TCell();
        // Two lookups lead from the cell to its format: style index to format id, then id to code.
        // With xfs holding 0 and 49, a cell with s="1" gets id 49 and so "@". A cell without the
        // attribute uses style 0, since an empty value converts to 0.
        cell.Format = numFmts.value(xfs.value(a.value(QLatin1String("s")).toInt()));
        cell.Type = a.value(QLatin1String("t")).toString();
        // The cell is stored before its value is met, so a blank one is kept with an empty Type.
        book.Cells[ref] = cell;
      }
      if (x.isStartElement() && x.name() == QLatin1String("v")) {
        const QString v = x.readElementText();
        TCell& c = book.Cells[ref];
        if (c.Type == QLatin1String("s")) {
          // For a shared string the value element holds the index of the text, not the text
          // itself.
          c.Value = strings.value(v.toInt());
        } else {
          // A number may be written without a type attribute, so the type is filled in here. A
          // cell that has no value element never gets this far and keeps its type as read.
          c.Type = QStringLiteral("n");
          c.Value = v;
        }
      }
    }
  }
  {
    QXmlStreamReader x(officetest::PackagePart(parts, "docProps/core.xml"));
    while (!x.atEnd()) {
      x.readNext();
      // name() gives the local name without the namespace prefix, so this also matches an element
      // written as dc:title.
      if (x.isStartElement() && x.name() == QLatin1String("title")) book.Title = x.readElementText();
    }
  }
  return book;
}

// ---- a tree list over a data set: nodes in tree order carry their row keys ----

class TFakeTree : public ITreeExportList {
public:
  TDataSet* DS = nullptr;
  QString Key = QStringLiteral("Id");
  QStringList Fields;
  QStringList Captions;
  // A node is the index of its key in this vector, so the order of the keys is the tree order.
  std::vector<Variant> NodeKeys;
  // Node indexes in the order of selection, which may differ from the tree order.
  std::vector<int> Selected;
  std::vector<int> Focused;
  int Depth = 0;
  // The deepest nesting of BeginUpdate seen so far. Depth back at 0 shows that the lock was
  // released, and MaxDepth above 0 that it was taken at all.
  int MaxDepth = 0;

  TDataSet* DataSet() override { return DS; }
  QString KeyFieldName() override { return Key; }
  int ColumnCount() override { return static_cast<int>(Fields.size()); }
  TField* ColumnField(int Index) override { return DS->FindField(Fields.at(Index)); }
  QString ColumnCaption(int Index) override { return Captions.value(Index); }
  void BeginUpdate() override { MaxDepth = std::max(MaxDepth, ++Depth); }
  void EndUpdate() override { --Depth; }
  int FirstNode() override { return NodeKeys.empty() ? -1 : 0; }
  // Steps to the next index and returns -1 after the last node, the same value FirstNode gives for
  // an empty tree.
  int NextNode(int Node) override { return Node + 1 < static_cast<int>(NodeKeys.size()) ? Node + 1 : -1; }
  int SelectedCount() override { return static_cast<int>(Selected.size()); }
  int SelectedNode(int Index) override { return Selected.at(static_cast<size_t>(Index)); }
  void FocusNode(int Node) override { Focused.push_back(Node); }
  Variant NodeKeyValue(int Node) override { return NodeKeys.at(static_cast<size_t>(Node)); }
};

// Rows 1..4 of Id, Name, Qty, Sum; the tree shows them in the order 3, 1, 4, 2.
void FillGoods(TMTable& T) {
  T.CreateField(QStringLiteral("Id"), ftInteger);
  T.CreateField(QStringLiteral("Name"), ftString, 40);
  T.CreateField(QStringLiteral("Qty"), ftInteger);
  T.CreateField(QStringLiteral("Sum"), ftFloat);
  T.Open();
  // The totals tests depend on these numbers: Qty adds up to 100 and Sum to 16.25. A changed or
  // added row changes their expected values too.
  T.AppendRecord({Variant(1), Variant(U("Гвозди")), Variant(10), Variant(1.5)});
  T.AppendRecord({Variant(2), Variant(U("Шурупы")), Variant(20), Variant(2.25)});
  T.AppendRecord({Variant(3), Variant(U("Болты")), Variant(30), Variant(4.0)});
  T.AppendRecord({Variant(4), Variant(U("Гайки")), Variant(40), Variant(8.5)});
}

// The tree keeps only a pointer to the table, so the table has to outlive it. The keys must match
// Ids that FillGoods has appended.
void TreeOverGoods(TFakeTree& Tree, TMTable& T) {
  Tree.DS = &T;
  Tree.Fields = {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Sum")};
  Tree.Captions = {U("Код"), U("Наименование"), U("Кол-во"), U("Сумма")};
  Tree.NodeKeys = {Variant(3), Variant(1), Variant(4), Variant(2)};
}

// The goods with a tree over them, in the order 3, 1, 4, 2.
struct TGoodsTree {
  // Goods is declared before Tree so that it is destroyed after it. A copy of this struct would
  // have a tree that still points at the first one's table.
  TMTable Goods;
  TFakeTree Tree;
  TGoodsTree() {
    FillGoods(Goods);
    TreeOverGoods(Tree, Goods);
  }
};

using amb::test::WriteFakeOfficeProgram;

// Gives each test a fake office program in a temporary folder and collects the names of the shown
// workbooks in Shown, so that no real program is started. The settings it changes are global,
// which is why TearDown puts them back.
class DataExport : public ::testing::Test {
protected:
  void SetUp() override {
    ResetOfficeAvailability();
    OfficeSetup::ProgramOverride = WriteFakeOfficeProgram(Dir.path());
    OfficeSetup::FindProgramHook = nullptr;
    officetest::RecordShownWorkbooks(Shown);
  }
  void TearDown() override {
    // The hooks outlive the test, while the functions put into them refer to its locals or
    // members. Left in place, they would reach into objects that are gone by the next test.
    DataToExcelHooks::ShowWorkbook = nullptr;
    TotalsHooks::Execute = nullptr;
    OfficeSetup::ProgramOverride.clear();
    ResetOfficeAvailability();
    // Runs while Dir still exists, because members are destroyed only after TearDown.
    if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
  }
  QTemporaryDir Dir;
  QStringList Shown;
};


// The framework's tree list under the export and the totals: goods with a parent code, two
// top nodes with children; the tree order is the export's row order.
TEST_F(DataExport, RealTreeExportsAndTotalsItsSelectedNodes) {
  TMTable goods;
  goods.CreateField(QStringLiteral("Code"), ftInteger);
  goods.CreateField(QStringLiteral("Parent"), ftInteger);
  goods.CreateField(QStringLiteral("Name"), ftString, 40);
  goods.CreateField(QStringLiteral("Sum"), ftFloat);
  goods.Open();
  // The rows are appended by code, 1 to 5, so parents and children are mixed. In the tree each
  // parent is followed by its children, which gives the codes 1, 3, 5, 2, 4, and these are nodes 0
  // to 4.
  goods.AppendRecord({Variant(1), Variant::Null(), Variant(U("Крепёж")), Variant(0.0)});
  goods.AppendRecord({Variant(2), Variant::Null(), Variant(U("Инструмент")), Variant(0.0)});
  goods.AppendRecord({Variant(3), Variant(1), Variant(U("Болты")), Variant(4.0)});
  goods.AppendRecord({Variant(4), Variant(2), Variant(U("Молоток")), Variant(12.5)});
  goods.AppendRecord({Variant(5), Variant(1), Variant(U("Гайки")), Variant(8.5)});
  TDataSource source(&goods);
  TAmbdxDBTreeList tree;
  tree.SetDataSource(&source);
  for (const char* f : {"Name", "Sum"}) tree.CreateColumn()->SetFieldName(QString::fromLatin1(f));
  // The count includes the three children, not just the two top nodes.
  ASSERT_EQ(tree.Count(), 5);

  TTreeToExcel x;
  x.Tree = &tree;
  x.Export(false);
  TBook book = ReadBook(x.FileName());
  const QStringList order = {U("Крепёж"), U("Болты"), U("Гайки"), U("Инструмент"), U("Молоток")};
  // Five rows for five nodes: no header is written unless WithHeader is set.
  ASSERT_EQ(book.Rows, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(book.Cells.value(QStringLiteral("A%1").arg(i + 1)).Value, order[i]) << i;

  // Nodes 4 (Молоток) and 1 (Болты), selected out of order, are written in tree order.
  tree.SelectNode(4, true);
  tree.SelectNode(1, true);
  // Puts the data set on code 1, which is not among the selected rows. The check of Code after the
  // export then shows that the row was restored.
  goods.First();
  TTreeToExcel selected;
  selected.Tree = &tree;
  selected.Export(false);
  book = ReadBook(selected.FileName());
  ASSERT_EQ(book.Rows, 2);
  EXPECT_EQ(book.Cells.value(QStringLiteral("A1")).Value, U("Болты"));
  EXPECT_EQ(book.Cells.value(QStringLiteral("A2")).Value, U("Молоток"));
  EXPECT_EQ(goods.FieldByName(QStringLiteral("Code"))->AsInteger(), 1);

  TCalcTreeTotal totals;
  totals.Tree = &tree;
  QString caption;
  std::vector<double> sums;
  // The hook takes the place of the modal window, so the test doesn't block. The window's table is
  // read inside it, while the window exists.
  TotalsHooks::Execute = [&](TGridSelTotSum* W) {
    caption = W->windowTitle();
    for (W->Table.First(); !W->Table.Eof(); W->Table.Next()) sums.push_back(W->Table.FieldByName(QStringLiteral("Value"))->AsFloat());
  };
  totals.ShowTotals();
  TotalsHooks::Execute = nullptr;
  EXPECT_EQ(caption, U("Итоги (Отмечено 2 из 5)"));
  // Name is a text column and gets no total, so Sum is the single row: 4.0 for Болты and 12.5 for
  // Молоток make 16.5.
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_DOUBLE_EQ(sums[0], 16.5);
  tree.SetDataSource(nullptr);
}

}  // namespace

TEST(ExcelFormats, DisplayFormatsAndTypesBecomeExcelFormats) {
  // Got is computed while the table is built, so the loop only compares and names the case that
  // failed.
  struct Row {
    const char* Name;
    QString Got;
    const char* Expected;
  };
  // The first group yields formats with a space between thousands and a decimal comma.
  // "#,##0.00р." becomes "# ##0,00р.", followed by a negative section with a minus and an empty
  // section for zero. The value matters as well: for 0 the optional decimals of "#,##0.##" are
  // dropped, for 1.5 they stay. The "file" cases go the other way, to the form stored in the
  // workbook: "# ##0,00 р." becomes "#,##0.00" with the currency in quotes. Text already quoted,
  // "@" and date formats pass unchanged.
  const Row rows[] = {
      {"currency at the end", DisplayFormatToExcel(U("#,##0.00р."), 5), "# ##0,00р.;-# ##0,00р.;"},
      {"currency moved to the end, zero section trimmed",
       DisplayFormatToExcel(U("#,##0.00 р.;-#,##0.00 р.; 0"), 5), "# ##0,00 р.;-# ##0,00 р.;0"},
      {"zero cuts optional decimals", DisplayFormatToExcel(QStringLiteral("#,##0.##"), 0), "# ##0;-# ##0;"},
      {"non-zero keeps them", DisplayFormatToExcel(QStringLiteral("#,##0.##"), 1.5), "# ##0,##;-# ##0,##;"},
      {"zero with fixed decimals", DisplayFormatToExcel(QStringLiteral("0.00"), 0), "0,00;-0,00;"},
      {"no decimals", NumberFormatWithDecimals(QString()), "# ###;-# ###;"},
      {"two decimals", NumberFormatWithDecimals(QStringLiteral("00")), "# ###,00;-# ###,00;"},
      {"string", NumberFormatForType(ftString), "@"},
      {"memo", NumberFormatForType(ftMemo), "@"},
      {"float", NumberFormatForType(ftFloat), "# ###,000;-# ###,000;"},
      {"bcd", NumberFormatForType(ftBCD), "# ###,000;-# ###,000;"},
      {"currency", NumberFormatForType(ftCurrency), "# ###,00р.;-# ###,00р.;"},
      {"integer", NumberFormatForType(ftInteger), ""},
      {"date", NumberFormatForType(ftDate), ""},
      {"file: grouping and decimals", ExcelFileNumberFormat(U("# ###,000;-# ###,000;")), "#,###.000;-#,###.000;"},
      {"file: currency quoted", ExcelFileNumberFormat(U("# ##0,00 р.")), "#,##0.00 \"р.\""},
      {"file: quoted text kept", ExcelFileNumberFormat(U("0,0\"шт\"")), "0.0\"шт\""},
      {"file: text", ExcelFileNumberFormat(QStringLiteral("@")), "@"},
      {"file: date", ExcelFileNumberFormat(QStringLiteral("dd.mm.yyyy")), "dd.mm.yyyy"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.Got, U(r.Expected)) << r.Name;

  EXPECT_EQ(ExcelHAlign(eaLeft), -4131);
  // The centre has the same value, -4108, in both directions; the other values differ between
  // horizontal and vertical.
  EXPECT_EQ(ExcelHAlign(eaRight), -4152);
  EXPECT_EQ(ExcelHAlign(eaCenter), -4108);
  EXPECT_EQ(ExcelVAlign(elTop), -4160);
  EXPECT_EQ(ExcelVAlign(elCenter), -4108);
  EXPECT_EQ(ExcelVAlign(elBottom), -4107);
  EXPECT_EQ(ExcelOrientation(true), 2);
  EXPECT_EQ(ExcelOrientation(false), 1);
}

TEST(ExcelFormats, FieldsBecomeQuotedCellTexts) {
  TMTable t;
  t.CreateField(QStringLiteral("S"), ftString, 40);
  t.CreateField(QStringLiteral("I"), ftInteger);
  t.CreateField(QStringLiteral("F"), ftFloat);
  t.CreateField(QStringLiteral("B"), ftBlob);
  t.CreateField(QStringLiteral("H"), ftString, 40);
  t.CreateField(QStringLiteral("N"), ftFloat);
  t.Open();
  t.AppendRecord({Variant(U("Он сказал \"да\"")), Variant(42), Variant(1.5), Variant(QByteArray("xx")),
                  Variant(QStringLiteral("x")), Variant(0.0)});
  // The event replaces the stored "x", so the expected text can only come from the displayed one.
  // It carries a line end and quotes to exercise both conversions: CR LF becomes a single LF, and
  // each quote is doubled.
  t.FieldByName(QStringLiteral("H"))->OnGetText = [](TField&, QString& Text, bool) {
    Text = QStringLiteral("a\r\n\"b\"");
  };
  // The value of N is 0, so this format loses its optional decimals and the expected result is "#
  // ##0;-# ##0;".
  t.FieldByName(QStringLiteral("N"))->SetDisplayFormat(QStringLiteral("#,##0.##"));
  struct Row {
    const char* Field;
    bool Display;
    const char* Text;
    const char* Format;
  };
  // A text is wrapped in quotes and its inner quotes are doubled, so the quoted да ends in three
  // quotes: two for its own and one closing the cell. Numbers are quoted too, with a decimal comma
  // as in "1,5". A blob gives neither text nor format.
  const Row rows[] = {
      {"S", true, "\"Он сказал \"\"да\"\"\"", "@"},
      {"I", true, "\"42\"", ""},
      {"F", true, "\"1,5\"", "# ###,000;-# ###,000;"},
      {"B", true, "", ""},
      {"H", true, "\"a\n\"\"b\"\"\"", "@"},
      {"N", true, "\"0\"", "# ##0;-# ##0;"},
  };
  for (const Row& r : rows) {
    TField* f = t.FieldByName(QString::fromLatin1(r.Field));
    EXPECT_EQ(FieldToCsvText(f, r.Display), U(r.Text)) << r.Field;
    EXPECT_EQ(NumberFormatForField(f, r.Display), U(r.Format)) << r.Field;
  }
  // A missing field is allowed and gives an empty text.
  EXPECT_EQ(FieldToCsvText(nullptr, true), QString());
  // The text format of a string field doesn't depend on the display flag.
  EXPECT_EQ(NumberFormatForField(t.FieldByName(QStringLiteral("H")), false), QStringLiteral("@"));
}

// All rows in tree order, only the one selected node, or the selected nodes sorted into tree
// order; the tree, its lock and the data set's row are left as they were.
TEST_F(DataExport, TreeRowsFollowTheSelection) {
  struct Row {
    const char* Name;
    std::vector<int> Selected;
    QStringList Names;
  };
  // With the keys in the order 3, 1, 4, 2, node 2 is Id 4, Гайки. The selection {3, 0} stands for
  // Шурупы and Болты but is expected as Болты, Шурупы, which shows that the nodes are sorted
  // before writing.
  const Row rows[] = {
      {"none selected: all", {}, {U("Болты"), U("Гвозди"), U("Гайки"), U("Шурупы")}},
      {"one selected", {2}, {U("Гайки")}},
      {"selection in tree order", {3, 0}, {U("Болты"), U("Шурупы")}},
  };
  for (const Row& r : rows) {
    // A new tree for each case starts the lock counters at 0 again.
    TGoodsTree goodsTree;
    TMTable& goods = goodsTree.Goods;
    TFakeTree& tree = goodsTree.Tree;
    tree.Selected = r.Selected;
    goods.First();
    goods.Next();  // on Id 2
    TTreeToExcel x;
    x.Tree = &tree;
    x.Export(false);
    ASSERT_FALSE(x.FileName().isEmpty()) << r.Name;
    const TBook book = ReadBook(x.FileName());
    ASSERT_EQ(book.Rows, r.Names.size()) << r.Name;
    for (int i = 0; i < r.Names.size(); ++i)
      EXPECT_EQ(book.Cells.value(QStringLiteral("B%1").arg(i + 1)).Value, r.Names[i]) << r.Name << " row " << i;
    EXPECT_EQ(tree.Depth, 0) << r.Name;
    // The export takes the lock once, without nesting.
    EXPECT_EQ(tree.MaxDepth, 1) << r.Name;
    // In the case of one selected node the export reads Id 4, so finding Id 2 here shows that it
    // went back to the row it started from.
    EXPECT_EQ(goods.FieldByName(QStringLiteral("Id"))->AsInteger(), 2) << r.Name;
    EXPECT_TRUE(Shown.isEmpty()) << r.Name;
  }
}

// A query on the test cluster: numbers stay numbers with the field's format, dates become
// dates, texts stay text (Cyrillic and quotes intact), the header carries the captions, the
// owner's event can change a text or a format, and the workbook is shown.
TEST_F(DataExport, QueryValuesKeepTheirKinds) {
  CloseAliasesFile();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // A run that stops at a failed ASSERT never reaches the DROP at the end, so a table left from it
  // is removed first.
  admin.Exec(QStringLiteral("DROP TABLE IF EXISTS t_xlexport"));
  admin.Exec(QStringLiteral("CREATE TABLE t_xlexport(id INT PRIMARY KEY, name VARCHAR(60), amount FLOAT8, "
                            "price FLOAT8, made DATE, stamp TIMESTAMP, code INT, note VARCHAR(20))"));
  admin.Exec(U("INSERT INTO t_xlexport VALUES "
               "(1, 'ООО \"Ромашка\"', 1234.5, 0.125, '2026-12-17', '2026-12-17 10:30:15', 7, NULL), "
               "(2, 'Пётр', -7, 2, NULL, NULL, 8, '0012')"));
  amb::test::OpenCurrentOnTest();
  {
    // The block ends the query's life before FreeCurrentDatabase closes the database it works on.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().SetText(QStringLiteral("SELECT id, name, amount, price, made, stamp, code, note FROM t_xlexport"));
    q.Open();
    q.FieldByName(QStringLiteral("amount"))->SetDisplayFormat(U("#,##0.00р."));
    // The event makes text of an integer: 7 is shown as "007". The cell is therefore expected as
    // text with the format "@", since as a number it would lose its zeros.
    q.FieldByName(QStringLiteral("code"))->OnGetText = [](TField& F, QString& Text, bool) {
      Text = QStringLiteral("00") + QString::number(F.AsInteger());
    };
    TFakeTree tree;
    tree.DS = &q;
    tree.Key = QStringLiteral("id");
    tree.Fields = {QStringLiteral("id"),   QStringLiteral("name"),  QStringLiteral("amount"),
                   QStringLiteral("price"), QStringLiteral("made"), QStringLiteral("stamp"),
                   QStringLiteral("code"), QStringLiteral("note")};
    tree.Captions = {U("Код"),  U("Наименование"), U("Сумма"), U("Цена"),
                     U("Дата"), U("Время"),        U("Шифр"),  U("Примечание")};
    tree.NodeKeys = {Variant(1), Variant(2)};
    TTreeToExcel x;
    x.Tree = &tree;
    x.WithHeader = true;
    x.Title = U("Остатки\r\nна 17.12.2026");
    // The event is called for the text and for the format of a cell, told apart by IsFormat, and
    // this handler allows for a null field. The format is given with a decimal comma and is
    // expected in the file as "0.0%".
    x.OnGetCellText = [](TDataToExcel*, TField* F, QString& Text, bool IsFormat) {
      if (F && F->FieldName() == QLatin1String("price") && IsFormat) Text = QStringLiteral("0,0%");
    };
    x.Export(true);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], x.FileName());
    ASSERT_TRUE(TOfficeSession::Active());
    EXPECT_TRUE(TOfficeSession::Active()->Documents().contains(x.FileName()));
    EXPECT_TRUE(x.FileName().startsWith(TOfficeSession::Active()->WorkDir()));

    const TBook book = ReadBook(x.FileName());
    // The title has two lines, but only the first becomes the title in the document properties.
    EXPECT_EQ(book.Title, U("Остатки"));
    EXPECT_EQ(book.Rows, 3);
    struct Row {
      const char* Ref;
      const char* Type;
      const char* Value;
      const char* Format;
    };
    // Row 1 is the header, and the records follow in rows 2 and 3. The two kinds of NULL differ:
    // an empty text cell, H2, is still written with its "@" format, while an empty date, E3, is
    // not written at all. "0012" stays text and keeps its zeros.
    const Row rows[] = {
        {"A1", "s", "Код", ""},
        {"H1", "s", "Примечание", ""},
        {"A2", "n", "1", ""},
        {"B2", "s", "ООО \"Ромашка\"", "@"},
        {"C2", "n", "1234.5", "#,##0.00\"р.\";-#,##0.00\"р.\";"},
        {"D2", "n", "0.125", "0.0%"},
        {"E2", "n", "46373", "dd.mm.yyyy"},
        {"G2", "s", "007", "@"},
        {"H2", "", "", "@"},
        {"B3", "s", "Пётр", "@"},
        {"C3", "n", "-7", "#,##0.00\"р.\";-#,##0.00\"р.\";"},
        {"E3", "", "", ""},
        {"H3", "s", "0012", "@"},
    };
    for (const Row& r : rows) {
      const QString ref = QString::fromLatin1(r.Ref);
      // A cell is expected to exist exactly when the table names a type or a format for it. H2 has
      // only a format and must be there; E3 has neither and must be absent.
      ASSERT_EQ(book.Cells.contains(ref), *r.Type || *r.Format) << r.Ref;
      const TCell c = book.Cells.value(ref);
      EXPECT_EQ(c.Type, QString::fromLatin1(r.Type)) << r.Ref;
      EXPECT_EQ(c.Value, U(r.Value)) << r.Ref;
      EXPECT_EQ(c.Format, U(r.Format)) << r.Ref;
    }
    const TCell stamp = book.Cells.value(QStringLiteral("F2"));
    EXPECT_EQ(stamp.Format, QStringLiteral("dd.mm.yyyy hh:mm:ss"));
    // The time is a fraction of a day: 10:30:15 is 37815 seconds, about 0.43767. That fraction has
    // no short decimal form, so it is compared with a tolerance and not as a text.
    EXPECT_NEAR(stamp.Value.toDouble(), 46373 + (10 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
    // Columns are as wide as their longest text.
    EXPECT_GE(book.Widths.value(2), QString(U("ООО \"Ромашка\"")).size());
    // In this column the header is the longest text, 10 characters against the 4 of "0012", so the
    // width has to take captions into account.
    EXPECT_GE(book.Widths.value(8), QString(U("Примечание")).size());
    q.Close();
  }
  FreeCurrentDatabase();
  admin.Exec(QStringLiteral("DROP TABLE t_xlexport"));
}

// Dates get the serial the spreadsheet reads (its 1900 counts a 29 February): 01.01.1900 is 1,
// 01.03.1900 is 61; a date before 1900 has no serial and stays its text.
TEST_F(DataExport, DatesGetTheSpreadsheetsSerials) {
  struct Row {
    int Y, M, D, H, N;
    const char* Type;
    const char* Value;
    const char* Format;
  };
  // From 28 February to 1 March the serial jumps from 59 to 61, because 60 belongs to the 29
  // February that never was. Noon adds 0.5, and a time other than midnight also switches to the
  // format with hours. The text of an early date follows the same rule: only the one at 10:30
  // shows its time.
  const Row rows[] = {
      {1900, 1, 1, 0, 0, "n", "1", "dd.mm.yyyy"},
      {1900, 2, 28, 0, 0, "n", "59", "dd.mm.yyyy"},
      {1900, 3, 1, 0, 0, "n", "61", "dd.mm.yyyy"},
      {1900, 1, 1, 12, 0, "n", "1.5", "dd.mm.yyyy hh:mm:ss"},
      {2026, 12, 17, 0, 0, "n", "46373", "dd.mm.yyyy"},
      {1899, 12, 31, 0, 0, "s", "31.12.1899", ""},
      {1850, 6, 15, 0, 0, "s", "15.06.1850", ""},
      {1850, 6, 15, 10, 30, "s", "15.06.1850 10:30:00", ""},
  };
  TMTable t;
  t.CreateField(QStringLiteral("Id"), ftInteger);
  t.CreateField(QStringLiteral("At"), ftDateTime);
  t.Open();
  TFakeTree tree;
  tree.DS = &t;
  tree.Fields = {QStringLiteral("At")};
  int id = 0;
  for (const Row& r : rows) {
    const TDateTime at = TDateTime::Combine(TDateTime::EncodeDate(r.Y, r.M, r.D), TDateTime::EncodeTime(r.H, r.N, 0, 0));
    // The same id goes into the record and into the node keys, so node i finds the record made
    // from rows[i].
    t.AppendRecord({Variant(++id), Variant(at)});
    tree.NodeKeys.push_back(Variant(id));
  }
  TTreeToExcel x;
  x.Tree = &tree;
  x.Export(false);
  const TBook book = ReadBook(x.FileName());
  // There is no header and the nodes are in table order, so rows[i] is in cell A(i+1).
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const TCell c = book.Cells.value(QStringLiteral("A%1").arg(i + 1));
    SCOPED_TRACE(QStringLiteral("%1.%2.%3 %4:%5").arg(r.D).arg(r.M).arg(r.Y).arg(r.H).arg(r.N).toStdString());
    EXPECT_EQ(c.Type, QString::fromLatin1(r.Type));
    EXPECT_EQ(c.Value, QString::fromLatin1(r.Value));
    EXPECT_EQ(c.Format, QString::fromLatin1(r.Format));
  }
}

// The workbook is the suite's own: without the office program it is written and shown all the
// same, and no message says Excel is missing.
TEST_F(DataExport, WithoutTheOfficeProgramTheWorkbookIsStillWritten) {
  // Nothing creates the folder "none" inside Dir, so this path leads to no program.
  OfficeSetup::ProgramOverride = Dir.filePath(QStringLiteral("none/soffice"));
  ResetOfficeAvailability();
  // Collects the messages that would otherwise be put to the user; an empty list shows that the
  // export asked and reported nothing.
  amb::test::ScriptedPrompter prompter;
  TGoodsTree goodsTree;
  TTreeToExcel x;
  x.Tree = &goodsTree.Tree;
  x.Export(true);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  ASSERT_FALSE(x.FileName().isEmpty());
  EXPECT_EQ(Shown, QStringList{x.FileName()});
  EXPECT_FALSE(ReadBook(x.FileName()).Cells.isEmpty());
}

// An empty data set or a tree without one writes nothing.
TEST_F(DataExport, NothingToExport) {
  // The table is open but has no records, and the tree has no nodes either.
  TMTable empty;
  empty.CreateField(QStringLiteral("Id"), ftInteger);
  empty.Open();
  TFakeTree tree;
  tree.DS = &empty;
  tree.Fields = {QStringLiteral("Id")};
  TTreeToExcel x;
  x.Tree = &tree;
  x.Export(true);
  EXPECT_TRUE(x.FileName().isEmpty());
  // The second case reuses the exporter without a data set. Its file name must still be empty.
  tree.DS = nullptr;
  x.Export(true);
  EXPECT_TRUE(x.FileName().isEmpty());
  EXPECT_TRUE(Shown.isEmpty());
}

// Sums of the numeric columns over all rows, or over the selected rows when two or more are
// selected, never of the code that names the rows; the events choose columns, rename them and
// change values; the window shows them.
TEST_F(DataExport, TreeTotals) {
  struct Row {
    const char* Name;
    std::vector<int> Selected;
    bool WithEvents;
    QStringList Captions;
    std::vector<double> Sums;
    const char* Caption;
  };
  // Nodes 0 and 3 are Ids 3 and 2, so two selected rows give 30 + 20 = 50 and 4 + 2.25 = 6.25. A
  // single selected row still counts in the caption, but the sums run over all four. With events
  // Name joins with a sum of 0, Qty is doubled to 200 and Sum gets another caption. Id is a number
  // but never appears, because it is the tree's key.
  const Row rows[] = {
      {"all rows", {}, false, {U("Кол-во"), U("Сумма")}, {100, 16.25}, "Итоги (Отмечено 0 из 4)"},
      {"one selected counts as none", {1}, false, {U("Кол-во"), U("Сумма")}, {100, 16.25}, "Итоги (Отмечено 1 из 4)"},
      {"two selected", {0, 3}, false, {U("Кол-во"), U("Сумма")}, {50, 6.25}, "Итоги (Отмечено 2 из 4)"},
      {"events", {}, true, {U("Наименование"), U("Кол-во"), U("Итого")}, {0, 200, 16.25}, "Итоги (Отмечено 0 из 4)"},
  };
  for (const Row& r : rows) {
    TGoodsTree goodsTree;
    TFakeTree& tree = goodsTree.Tree;
    tree.Selected = r.Selected;
    TCalcTreeTotal totals;
    totals.Tree = &tree;
    totals.DisplayFormat = QStringLiteral("#,##0.00");
    if (r.WithEvents) {
      // Include arrives with the default decision for the column, and the handler may turn it
      // either way: Name, a text, is left out unless it is set to true here. Caption is changed in
      // the same call.
      totals.OnAddColumn = [](TCalcTotal*, TField* F, QString& Caption, bool& Include) {
        if (F->FieldName() == QLatin1String("Id")) Include = false;
        if (F->FieldName() == QLatin1String("Name")) Include = true;
        if (F->FieldName() == QLatin1String("Sum")) Caption = U("Итого");
      };
      // Value is changed through the reference before it enters the sum.
      totals.OnGetValue = [](TCalcTotal*, TField* F, double& Value) {
        if (F->FieldName() == QLatin1String("Qty")) Value *= 2;
      };
    }
    QString caption;
    QStringList names;
    std::vector<double> sums;
    QString format;
    // Each case installs its own function, which fills this case's locals; TearDown removes the
    // last one.
    TotalsHooks::Execute = [&](TGridSelTotSum* W) {
      caption = W->windowTitle();
      format = W->Table.FieldByName(QStringLiteral("Value"))->DisplayFormat();
      for (W->Table.First(); !W->Table.Eof(); W->Table.Next()) {
        names << W->Table.FieldByName(QStringLiteral("Name"))->AsString();
        sums.push_back(W->Table.FieldByName(QStringLiteral("Value"))->AsFloat());
      }
    };
    totals.ShowTotals();
    EXPECT_EQ(caption, U(r.Caption)) << r.Name;
    EXPECT_EQ(format, QStringLiteral("#,##0.00")) << r.Name;
    EXPECT_EQ(names, r.Captions) << r.Name;
    // A wrong number of rows ends the test here, before the loop could index past the end of the
    // expected sums.
    ASSERT_EQ(sums.size(), r.Sums.size()) << r.Name;
    for (size_t i = 0; i < sums.size(); ++i) EXPECT_DOUBLE_EQ(sums[i], r.Sums[i]) << r.Name << " item " << i;
    EXPECT_EQ(tree.Depth, 0) << r.Name;
  }
}

TEST_F(DataExport, TotalsWindowColumns) {
  // The window is only constructed, not shown: its table already has both fields with their labels
  // and widths.
  TGridSelTotSum w;
  TField* name = w.Table.FieldByName(QStringLiteral("Name"));
  TField* value = w.Table.FieldByName(QStringLiteral("Value"));
  EXPECT_EQ(name->DisplayLabel(), U("Колонка"));
  EXPECT_EQ(name->DisplayWidth(), 30);
  EXPECT_EQ(name->Size(), 100);
  EXPECT_EQ(value->DisplayLabel(), U("Сумма"));
  EXPECT_EQ(value->DisplayWidth(), 14);
  EXPECT_EQ(value->DisplayFormat(), QStringLiteral("#,##0.###"));
  EXPECT_TRUE(w.Actions.none());
}

// Without a replacement the totals come up in their own modal list window.
TEST_F(DataExport, TotalsWindowShowsModally) {
  TGoodsTree goodsTree;
  TFakeTree& tree = goodsTree.Tree;
  TCalcTreeTotal totals;
  totals.Tree = &tree;
  totals.DisplayFormat = QStringLiteral("#,##0.00");
  QString title;
  QStringList values;
  bool seen = false;
  // The callback is registered before ShowTotals, because that call returns only after the modal
  // window has closed.
  amb::test::onModal([&](QWidget* w) {
    auto* window = qobject_cast<TGridSelTotSum*>(w);
    ASSERT_NE(window, nullptr);
    // Set after the type check, so the test also fails when no window came up or it was of another
    // class.
    seen = true;
    title = window->windowTitle();
    EXPECT_EQ(window->Grid->DataSet(), &window->Table);
    for (window->Table.First(); !window->Table.Eof(); window->Table.Next())
      values << window->Table.FieldByName(QStringLiteral("Value"))->DisplayText();
    amb::test::grabPng(window, amb::test::screensFolder() + QStringLiteral("/TotalsWindow.png"));
    // Ends the modal loop so that ShowTotals can return. The values and the picture are taken
    // before this, while the window is still open.
    window->SetModalResult(mrCancel);
  });
  totals.ShowTotals();
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, U("Итоги (Отмечено 0 из 4)"));
  // The count is whole, the sum in the window's form.
  EXPECT_EQ(values, (QStringList{QStringLiteral("100"), QStringLiteral("16,25")}));
}
