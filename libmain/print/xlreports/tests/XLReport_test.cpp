/*
 * Builds xlsx reports from templates and test database queries, then reopens the result and
 * compares cells, formulas, merges, names and messages. The usual path is StoreDefinition, which
 * saves a definition and returns its key, then BuildStored, which loads that key, wires queries
 * and parameters into a TXLReport and writes the file, then ReadSheet, which flattens one sheet
 * into a TSheet. Tests that need an odd template edit the demo workbook or write one with
 * libxlsxwriter first. Expected row numbers follow from the demo data, two groups with 2 and 3
 * items, so changing that data shifts almost every expectation.
 */
#include "OfficeSkip.h"
#include "XLReport.h"

#include "AmbQuery.h"
#include "GuiTest.h"
#include "OfficeSession.h"
#include "TestDatabase.h"
#include "XLDemoDefinition.h"
#include "XLObject.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <map>
#include <xlsxwriter.h>

namespace {

using xltest::DemoTemplate;

// Gives an empty array when the file can't be opened, so a caller can't tell a missing file from
// an empty one.
QByteArray ReadFile(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The filled sheet as cell -> shown text (the value, or "=" and the formula).
struct TSheet {
  // Keyed by reference such as "B4". Cell() returns an empty string both for a blank cell and for
  // one that isn't in the sheet, so use Rows to check that a row exists.
  std::map<QString, QString> Cells;
  // Row numbers in file order, taken from the row elements present. A gap in the list means that
  // the file has no element for that row.
  QList<int> Rows;
  // Holds just the rows that carry an explicit height, so count() tells whether a height was set
  // at all.
  std::map<int, double> Heights;
  QStringList Merges;
  // Defined names joined as "name=reference;". The closing semicolon lets a test match a whole
  // entry: "$D$9;" can't match "$D$90;".
  QString Names;
  bool FullCalc = false;
  QString Cell(const QString& Ref) const {
    auto it = Cells.find(Ref);
    return it == Cells.end() ? QString() : it->second;
  }
};

// Reads through TXLWorkbook, the same class the tests use to prepare templates, and walks the
// sheet's XML directly. Index counts sheets from 0.
TSheet ReadSheet(const QString& File, int Index = 0) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  TSheet s;
  pugi::xml_node ws = book.SheetXml(Index).child("worksheet");
  for (pugi::xml_node r : ws.child("sheetData").children("row")) {
    s.Rows << r.attribute("r").as_int();
    if (r.attribute("ht")) s.Heights[r.attribute("r").as_int()] = r.attribute("ht").as_double();
    for (pugi::xml_node c : r.children("c")) {
      const QString ref = QString::fromUtf8(c.attribute("r").value());
      // The formula is tested first because a formula cell may also hold a cached value, and the
      // tests want the formula text. A cell of type "s" holds in v just an index into the shared
      // strings, so it must go through CellString; inline strings have no v and end up there too.
      if (c.child("f"))
        s.Cells[ref] = QLatin1Char('=') + QString::fromUtf8(c.child("f").text().get());
      else if (c.child("v") && QByteArray(c.attribute("t").value()) != "s")
        s.Cells[ref] = QString::fromUtf8(c.child("v").text().get());
      else
        s.Cells[ref] = book.CellString(c);
    }
  }
  for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) s.Merges << QString::fromUtf8(m.attribute("ref").value());
  for (pugi::xml_node d : book.WorkbookXml().child("workbook").child("definedNames").children("definedName"))
    s.Names += QString::fromUtf8(d.attribute("name").value()) + QLatin1Char('=') + QString::fromUtf8(d.text().get()) + QLatin1Char(';');
  // A missing calcPr element or attribute reads as false, since pugixml returns null nodes instead
  // of failing.
  s.FullCalc = book.WorkbookXml().child("workbook").child("calcPr").attribute("fullCalcOnLoad").as_bool();
  return s;
}

// gtest makes a new fixture object for each test, so each test has its own temporary folder, which
// is removed with the object, and starts with an empty Messages.
class XLReportTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the bodies can rely on an open
  // database and a usable folder.
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    ASSERT_TRUE(Dir.isValid());
  }

  // A stored definition: the demo template, a title parameter, groups and their items.
  int StoreDefinition() {
    // The header row goes in first because the groups, items and parameters are saved under its
    // key. RETURNING hands that key back in the same statement.
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('test', 'Остатки', :t) RETURNING ID")});
    q.SetParamValue(QStringLiteral("t"), Variant(ReadFile(DemoTemplate())));
    RunQuery(&q, true);
    const int hdr = q.Fields(0)->AsInteger();
    TXLObject x;
    x.SetHdrCode(hdr);
    // The second query takes :GrpId from the current group row. Its descending order by Qty fixes
    // the expected row order: Свекла (5) comes before Лук (3), although the VALUES list has them
    // the other way round.
    xltest::AddGroupsAndItems(x, {QStringLiteral("SELECT * FROM (VALUES (1, 'Фрукты'), (2, 'Овощи')) g(GrpId, Name)"), QStringLiteral("ORDER BY GrpId")},
                              {QStringLiteral("SELECT Name, Qty, Amount FROM (VALUES (1, 'Яблоки', 10, 125.50), (1, 'Груши', 4, 80.00),"),
                               QStringLiteral("  (2, 'Морковь', 7, 21.70), (2, 'Лук', 3, 9.90), (2, 'Свекла', 5, 15.00)) i(GrpId, Name, Qty, Amount)"),
                               QStringLiteral("WHERE GrpId = :GrpId ORDER BY Qty DESC")});
    auto* title = static_cast<TXLParamItem*>(x.Params.AddItem());
    title->Name = QStringLiteral("Title");
    // Only the default is stored. BuildStored passes on Value after loading, so the title appears
    // in the report only if the load carries the default over.
    title->DefValue = QStringLiteral("Остатки на складе");
    auto* author = static_cast<TXLParamItem*>(x.Params.AddItem());
    author->Name = QStringLiteral("Author");
    author->DefValue = QStringLiteral("Иванов И.И.");
    author->Ord = 1;
    EXPECT_TRUE(x.SaveDefinition());
    return hdr;
  }

  // Builds the report of definition Hdr into a file, as a run does.
  QString BuildStored(int Hdr, const std::function<void(TXLReport&)>& Adjust = nullptr) {
    TXLObject x;
    x.SetHdrCode(Hdr);
    EXPECT_TRUE(x.LoadDefinition());
    TXLHdrRec hdr;
    EXPECT_TRUE(hdr.ReadByKey(Variant(Hdr)));
    QByteArray templ;
    EXPECT_TRUE(hdr.ReadBlob(QStringLiteral("Template"), templ));
    const QString templFile = Dir.filePath(QStringLiteral("template.xlsx"));
    QFile f(templFile);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templ);
    // Closing flushes the bytes to disk; the report opens the same file by name afterwards.
    f.close();
    TXLReport report;
    report.XLSTemplate = templFile;
    // Owns the queries, while the report's sources hold plain pointers to them. It has to live
    // until BuildToFile has returned.
    std::vector<std::unique_ptr<TAmbQuery>> queries;
    for (int i = 0; i < x.Queries.Count(); ++i) {
      const TXLQueryItem* item = x.Queries.Query(i);
      auto q = std::make_unique<TAmbQuery>();
      q->SetParamCheck(true);
      q->SQL().Assign(item->Lines);
      TXLDataSource s;
      s.DataSet = q.get();
      s.Alias = item->Name;
      s.RangeName = item->RangeName;
      s.MasterSourceAlias = item->MasterAlias;
      s.Enabled = !item->Disabled;
      report.DataSources.push_back(s);
      // Moving the unique_ptr doesn't move the query itself, so the pointer stored in s.DataSet
      // stays valid, even when the vector reallocates.
      queries.push_back(std::move(q));
    }
    for (int i = 0; i < x.Params.Count(); ++i) report.SetParam(x.Params.Param(i)->Name, x.Params.Param(i)->Value);
    // An empty std::function tests as false, so the default nullptr skips the call.
    if (Adjust) Adjust(report);
    const QString out = Dir.filePath(QStringLiteral("out.xlsx"));
    report.BuildToFile(out);
    // Copied out because the report ends with this method, while the tests check its messages
    // afterwards.
    Messages = report.Messages();
    return out;
  }

  QTemporaryDir Dir;
  // Set by BuildStored alone. Tests that drive a TXLReport themselves must ask that report for its
  // messages.
  QStringList Messages;
};

// The full path with the demo data. The template's group row 3 and item row 4 become seven rows, 3
// to 9, so whatever stood below moves down by 5: the total from row 5 to 10 and the signature from
// 7 to 12. Row 11 is the blank gap between them and has no row element.
TEST_F(XLReportTest, AStoredDefinitionFillsTheDemoTemplate) {
  const int hdr = StoreDefinition();
  QList<int> progress;
  const TSheet s = ReadSheet(BuildStored(hdr, [&](TXLReport& R) { R.OnProgress = [&](int P) { progress << P; }; }));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  // Title, header, two groups with their items (2 + 3), the total and the signature moved down.
  EXPECT_EQ(s.Rows, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
  EXPECT_EQ(s.Cell(QStringLiteral("A1")), QStringLiteral("Остатки на складе"));
  struct TRow {
    const char* A;
    const char* B;
    const char* C;
    const char* D;
  };
  const TRow rows[] = {{"Фрукты", "", "", ""},     {"", "Яблоки", "10", "125.5"}, {"", "Груши", "4", "80"},
                       {"Овощи", "", "", ""},      {"", "Морковь", "7", "21.7"},  {"", "Свекла", "5", "15"},
                       {"", "Лук", "3", "9.9"}};
  // Index 0 is sheet row 3 and index 6 is row 9. Group rows show text in A alone and item rows in
  // B to D; the empty strings check that neither kind leaks into the other's columns. Numbers are
  // compared as stored, so 125.50 reads "125.5".
  for (int i = 0; i < 7; ++i) {
    const QString r = QString::number(3 + i);
    EXPECT_EQ(s.Cell(QLatin1Char('A') + r), QString::fromUtf8(rows[i].A)) << "row " << r.toStdString();
    EXPECT_EQ(s.Cell(QLatin1Char('B') + r), QString::fromUtf8(rows[i].B)) << "row " << r.toStdString();
    EXPECT_EQ(s.Cell(QLatin1Char('C') + r), QString::fromUtf8(rows[i].C)) << "row " << r.toStdString();
    EXPECT_EQ(s.Cell(QLatin1Char('D') + r), QString::fromUtf8(rows[i].D)) << "row " << r.toStdString();
  }
  // The sums grow over the filled rows; the row heights of the template stay.
  EXPECT_EQ(s.Cell(QStringLiteral("A10")), QStringLiteral("Итого"));
  EXPECT_EQ(s.Cell(QStringLiteral("C10")), QStringLiteral("=SUM(C3:C9)"));
  EXPECT_EQ(s.Cell(QStringLiteral("D10")), QStringLiteral("=SUM(D3:D9)"));
  EXPECT_EQ(s.Cell(QStringLiteral("A12")), QStringLiteral("Отчет составил: Иванов И.И."));
  // Rows 3 and 6 are the two group rows and share the template's height. Row 4 is an item row,
  // which has no explicit height and must not pick one up from the group row above it.
  EXPECT_EQ(s.Heights.at(3), 18);
  EXPECT_EQ(s.Heights.at(6), 18);
  EXPECT_FALSE(s.Heights.count(4));
  // Each group's merge follows it; the merges below move.
  EXPECT_EQ(s.Merges, QStringList({QStringLiteral("A1:D1"), QStringLiteral("A3:D3"), QStringLiteral("A6:D6"), QStringLiteral("A12:D12")}));
  // The named range must cover the filled rows, not just the template's two, and the name of the
  // total cell must move with its row.
  EXPECT_TRUE(s.Names.contains(QStringLiteral("Groups='Отчет'!$A$3:$D$9;")));
  EXPECT_TRUE(s.Names.contains(QStringLiteral("Total='Отчет'!$D$10;")));
  // Asks the spreadsheet program to recalculate on opening, as the sums now cover other rows than
  // in the template.
  EXPECT_TRUE(s.FullCalc);
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last(), 100);
}

// Sets an unregistered action to run before the fill and a registered one to run after it. The
// first may only produce a message; the fill and the second action must still happen.
TEST_F(XLReportTest, AnUnknownPostFillActionIsReportedAndTheRestFilled) {
  const int hdr = StoreDefinition();
  int ran = 0;
  // The registry outlives the test and this handler captures the local counter by reference, so it
  // must be unregistered before the test returns.
  RegisterXLMacro(QStringLiteral("MarkDone"), [&](TXLWorkbook& B) {
    ++ran;
    EXPECT_EQ(B.SheetName(0), QStringLiteral("Отчет"));
  });
  const TSheet s = ReadSheet(BuildStored(hdr, [](TXLReport& R) {
    R.MacroBefore = QStringLiteral("NoSuchMacro");
    // Differs in case from the registered "MarkDone" on purpose: action names match without regard
    // to case.
    R.MacroAfter = QStringLiteral("markdone");
  }));
  UnregisterXLMacro(QStringLiteral("MarkDone"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Действие \"NoSuchMacro\" не найдено и пропущено")});
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(s.Cell(QStringLiteral("B4")), QStringLiteral("Яблоки"));
  EXPECT_EQ(s.Cell(QStringLiteral("D10")), QStringLiteral("=SUM(D3:D9)"));
}

// One sheet per group, named by it, with the group's own items and sums; the signature
// parameter on every sheet.
TEST_F(XLReportTest, AMultiSheetSourceGivesEachValueItsOwnSheet) {
  const int hdr = StoreDefinition();
  const QString out = BuildStored(hdr, [](TXLReport& R) {
    // "grp" is the alias of the groups source. With it as the sheet source, each group row gives
    // one sheet, and the Name column supplies the sheet's title.
    R.MultiSheetAlias = QStringLiteral("grp");
    R.MultiSheetField = QStringLiteral("Name");
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  TXLWorkbook book;
  book.LoadFromFile(out);
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(book.SheetName(0), QStringLiteral("Фрукты"));
  EXPECT_EQ(book.SheetName(1), QStringLiteral("Овощи"));
  // The expected rows follow from the item count n: the group is in row 3, items run from row 4,
  // the total is in row 4 + n and the signature in row 6 + n. For Фрукты, n = 2 gives the total in
  // row 6 summing D3:D5 and the signature in row 8; for Овощи, n = 3 gives rows 7 and 9.
  struct Case {
    int Sheet;
    QStringList Items;
    const char* Total;
  } cases[] = {{0, {QStringLiteral("Яблоки"), QStringLiteral("Груши")}, "=SUM(D3:D5)"},
               {1, {QStringLiteral("Морковь"), QStringLiteral("Свекла"), QStringLiteral("Лук")}, "=SUM(D3:D6)"}};
  for (const Case& c : cases) {
    const TSheet s = ReadSheet(out, c.Sheet);
    EXPECT_EQ(s.Cell(QStringLiteral("A3")), book.SheetName(c.Sheet)) << c.Sheet;
    QStringList items;
    for (int r = 4; r < 4 + int(c.Items.size()); ++r) items << s.Cell(QStringLiteral("B") + QString::number(r));
    EXPECT_EQ(items, c.Items) << c.Sheet;
    EXPECT_EQ(s.Cell(QStringLiteral("D") + QString::number(4 + c.Items.size())), QLatin1String(c.Total)) << c.Sheet;
    EXPECT_EQ(s.Cell(QStringLiteral("A") + QString::number(6 + c.Items.size())), QStringLiteral("Отчет составил: Иванов И.И.")) << c.Sheet;
  }
}

// With no group rows the range keeps its template size, rows 3 and 4, with the marks blanked.
// Nothing below moves, so the total stays in row 5 and its sum still covers D3:D4.
TEST_F(XLReportTest, AnEmptySourceLeavesOneBlankCopyAndAMissingRangeIsReported) {
  const int hdr = StoreDefinition();
  const TSheet s = ReadSheet(BuildStored(hdr, [](TXLReport& R) {
    // The cast holds because BuildStored puts nothing but TAmbQuery objects into the sources.
    // WHERE false keeps the columns but yields no rows, so it is the lack of data that is tested,
    // not the lack of fields.
    static_cast<TAmbQuery*>(R.DataSources[0].DataSet)->SQL().Assign({QStringLiteral("SELECT 1 AS GrpId, 'x' AS Name WHERE false")});
    // A copy of the first source with a range name that the template doesn't have. Exactly one
    // message may result, so the empty source itself must not be reported.
    TXLDataSource extra = R.DataSources[0];
    extra.Alias = QStringLiteral("Lost");
    extra.RangeName = QStringLiteral("NoRange");
    extra.DataSet = nullptr;
    R.DataSources.push_back(extra);
  }));
  EXPECT_EQ(s.Rows, QList<int>({1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(s.Cell(QStringLiteral("A3")), QString());
  EXPECT_EQ(s.Cell(QStringLiteral("B4")), QString());
  EXPECT_EQ(s.Cell(QStringLiteral("D5")), QStringLiteral("=SUM(D3:D4)"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Область \"NoRange\" не найдена в шаблоне")});
}

// Sources without a range: their marks take the first row anywhere, inside a range or not; one
// without rows leaves its marks empty; nothing is reported for them.
TEST_F(XLReportTest, SourcesWithoutARangeFillTheirMarksFromTheFirstRow) {
  TXLWorkbook book;
  book.LoadFromFile(DemoTemplate());
  pugi::xml_node data = book.SheetXml(0).child("worksheet").child("sheetData");
  pugi::xml_node row = data.append_child("row");
  // Row 20 lies well below the demo's last row, so appending keeps the rows in ascending order, as
  // the sheet format expects.
  row.append_attribute("r").set_value(20);
  for (auto [ref, text] : {std::pair{"A20", "{Tot.Total}"}, std::pair{"B20", "Итого: {Tot.Name}"}, std::pair{"C20", "{None.Total}"}}) {
    pugi::xml_node c = row.append_child("c");
    c.append_attribute("r").set_value(ref);
    // Inline strings keep the text inside the cell, so the test needn't add entries to the
    // workbook's shared strings.
    c.append_attribute("t").set_value("inlineStr");
    c.append_child("is").append_child("t").text().set(text);
  }
  const QString templ = Dir.filePath(QStringLiteral("unranged.xlsx"));
  book.SaveToFile(templ);
  // Declared before the report, so both queries outlive it; the sources store just their
  // addresses.
  TAmbQuery tot, none;
  tot.SQL().Assign({QStringLiteral("SELECT * FROM (VALUES (42, 'сорок два'), (7, 'семь')) t(Total, Name)")});
  none.SQL().Assign({QStringLiteral("SELECT 1 AS Total WHERE false")});
  TXLReport report;
  report.XLSTemplate = templ;
  // RangeName stays empty, which is what makes these sources unranged. Of the two rows in tot only
  // the first, 42, may show up.
  for (auto [alias, query] : {std::pair{"Tot", &tot}, std::pair{"None", &none}}) {
    TXLDataSource src;
    src.DataSet = query;
    src.Alias = QLatin1String(alias);
    report.DataSources.push_back(src);
  }
  const QString out = Dir.filePath(QStringLiteral("out.xlsx"));
  report.BuildToFile(out);
  const TSheet s = ReadSheet(out);
  EXPECT_EQ(s.Cell(QStringLiteral("A20")), QStringLiteral("42"));
  EXPECT_EQ(s.Cell(QStringLiteral("B20")), QString::fromUtf8("Итого: сорок два"));
  EXPECT_EQ(s.Cell(QStringLiteral("C20")), QString());
  EXPECT_TRUE(report.Messages().isEmpty()) << report.Messages().join(QLatin1Char('\n')).toStdString();
}

// Pins down which parts of a formula count as references. LOG10 looks like a cell but is a
// function name, quoted text stays as it is, and a reference to another sheet isn't moved. Dollar
// signs survive the move: $B$7 becomes $B$12.
TEST(XLFormulaRefs, RowsMoveAndRangesGrow) {
  struct TCase {
    const char* In;
    const char* Out;
  };
  // Rows 3..4 became 3..9.
  const TCase cases[] = {
      {"SUM(C3:C4)", "SUM(C3:C9)"},
      {"A5+$B$7*2", "A10+$B$12*2"},
      {"A2", "A2"},
      {"LOG10(A5)", "LOG10(A10)"},
      {"\"A5\"&A5", "\"A5\"&A10"},
      {"Other!A5+'Отчет'!A5", "Other!A5+'Отчет'!A10"},
  };
  TXLRefMap map;
  // The prefix arrives with its quotes and is empty for an unqualified reference, which belongs to
  // the formula's own sheet.
  map.OnSheet = [](const QString& P) { return P.isEmpty() || P == QStringLiteral("'Отчет'"); };
  // Role 2 marks the end of a range. Row 4 as an end becomes 9, so C3:C4 grows to C3:C9, while C3
  // as the start stays. Rows past 4 shift by 5 in any role, so A5 becomes A10.
  map.Row = [](int R, int Role) { return R > 4 ? R + 5 : (Role == 2 && R == 4 ? 9 : R); };
  for (const TCase& c : cases)
    EXPECT_EQ(RewriteFormulaRefs(QString::fromUtf8(c.In), map), QString::fromUtf8(c.Out)) << c.In;
}

TEST_F(XLReportTest, ConditionalFormatsValidationsAndBreaksFollowTheRows) {
  const int hdr = StoreDefinition();
  TXLWorkbook book;
  book.LoadFromFile(DemoTemplate());
  pugi::xml_node ws = book.SheetXml(0).child("worksheet");
  // Placed after mergeCells because the worksheet schema fixes the order of its child elements.
  pugi::xml_node cf = ws.insert_child_after("conditionalFormatting", ws.child("mergeCells"));
  // Two areas in one attribute: D3:D4 lies in the filled range and must grow, and A7 lies below it
  // and must only move.
  cf.append_attribute("sqref").set_value("D3:D4 A7");
  pugi::xml_node rule = cf.append_child("cfRule");
  rule.append_attribute("type").set_value("cellIs");
  rule.append_attribute("priority").set_value(1);
  rule.append_attribute("operator").set_value("greaterThan");
  rule.append_child("formula").text().set("100");
  pugi::xml_node breaks = ws.append_child("rowBreaks");
  pugi::xml_node brk = breaks.append_child("brk");
  brk.append_attribute("id").set_value(5);
  brk.append_attribute("max").set_value(16383);
  const QString templ = Dir.filePath(QStringLiteral("marked.xlsx"));
  book.SaveToFile(templ);
  // Replaces the stored template with the edited one; the queries and parameters still come from
  // the definition.
  const QString out = BuildStored(hdr, [&](TXLReport& R) { R.XLSTemplate = templ; });
  TXLWorkbook filled;
  filled.LoadFromFile(out);
  pugi::xml_node fws = filled.SheetXml(0).child("worksheet");
  EXPECT_STREQ(fws.child("conditionalFormatting").attribute("sqref").value(), "D3:D9 A12");
  // The break after the total row, 5, has to stay with that row, now 10.
  EXPECT_EQ(fws.child("rowBreaks").child("brk").attribute("id").as_int(), 10);
}

// A stored template of the older binary format is converted before it is filled.
TEST_F(XLReportTest, AnXlsTemplateIsConvertedFirst) {
  AMB_SKIP_WITHOUT_OFFICE();
  const int hdr = StoreDefinition();
  const QString xls = Dir.filePath(QStringLiteral("demo.xls"));
  XLConvertWorkbook(DemoTemplate(), xls);
  // Checks the leading bytes, so the test can't pass on a file that has the .xls name but is still
  // a zip-based workbook.
  ASSERT_TRUE(ReadFile(xls).startsWith("\xD0\xCF\x11\xE0"));
  const TSheet s = ReadSheet(BuildStored(hdr, [&](TXLReport& R) { R.XLSTemplate = xls; }));
  EXPECT_EQ(s.Cell(QStringLiteral("B4")), QStringLiteral("Яблоки"));
  EXPECT_EQ(s.Cell(QStringLiteral("A6")), QStringLiteral("Овощи"));
  EXPECT_EQ(s.Cell(QStringLiteral("D10")), QStringLiteral("=SUM(D3:D9)"));
}

// The filled demo as PDF and PNG for a person to look at (needs the office program).
TEST_F(XLReportTest, FilledWorkbookAsPdfAndPicture) {
  AMB_SKIP_WITHOUT_OFFICE();
  const int hdr = StoreDefinition();
  const QString xlsx = BuildStored(hdr);
  const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
  XLConvertWorkbook(xlsx, pdf);
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess text;
  // The final "-" sends the text to standard output, where it is read below. The tool must be on
  // the path; if it can't start, waitForFinished returns false and the test stops.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString shown = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(shown.contains(QStringLiteral("Остатки на складе")));
  // The amounts add up to 125.50 + 80.00 + 21.70 + 9.90 + 15.00 = 252.10, so the sums were really
  // calculated. Either decimal sign is accepted, as it depends on the locale. The quantities, 10 +
  // 4 + 7 + 3 + 5, give 29.
  EXPECT_TRUE(shown.contains(QStringLiteral("252,10")) || shown.contains(QStringLiteral("252.10"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("29"))) << shown.toStdString();
  QProcess png;
  // Lies outside the temporary folder, so the picture is still there after the test. With
  // -singlefile the tool adds just ".png" to this base, without a page number.
  const QString base = amb::test::screensFolder() + QStringLiteral("/xlreport-demo");
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
  ASSERT_TRUE(png.waitForFinished(30000));
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".png")));
}

}  // namespace

namespace {

// A template with function marks: alone in a cell, inside a text, on a field of a range, on a
// literal, and one whose function nobody registered.
QString FunctionTemplate(const QString& Dir) {
  // The C library takes a plain char path, hence the local encoding here and the conversion back
  // on return.
  const QByteArray file = QDir(Dir).filePath(QStringLiteral("fn.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  worksheet_write_string(ws, 0, 0, "{Twice(@N)}", nullptr);
  worksheet_write_string(ws, 0, 1, "x {twice(@N)} y {@N}", nullptr);
  worksheet_write_string(ws, 0, 2, "{Nobody(@N)}", nullptr);
  worksheet_write_string(ws, 0, 3, "{Twice(2.5)}", nullptr);
  worksheet_write_string(ws, 0, 4, "{Twice(@Missing)}", nullptr);
  // Rows and columns count from 0 here, so this is cell A2, the one cell that the name Lst_range
  // covers.
  worksheet_write_string(ws, 1, 0, "{Twice(Lst.V)}", nullptr);
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$2:$A$2");
  // Writes the file and frees the workbook, so wb and ws must not be used after this.
  workbook_close(wb);
  return QString::fromLocal8Bit(file);
}

// The angle brackets show that the function's result was used and not the bare argument: N = 21
// gives "<42>" and the literal 2.5 gives "<5>". The range grows to two rows for v = 1 and 5,
// giving "<2>" in A2 and "<10>" in A3. A mark with an unknown function or a missing parameter
// keeps its text.
TEST_F(XLReportTest, CellFunctionsTakeAParameterAFieldOrALiteral) {
  RegisterXLFunction(QStringLiteral("Twice"), QStringLiteral("Test"), QStringLiteral("Twice(<x>)"),
                     [](const Variant& A) { return Variant(QStringLiteral("<%1>").arg(A.ToDouble() * 2)); });
  TXLReport report;
  report.XLSTemplate = FunctionTemplate(Dir.path());
  report.SetParam(QStringLiteral("N"), Variant(21));
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("SELECT v FROM (VALUES (1), (5)) t(v) ORDER BY v")});
  report.AddSource(&q, QStringLiteral("Lst"), QStringLiteral("Lst_range"));
  const QString out = Dir.filePath(QStringLiteral("fn_out.xlsx"));
  report.BuildToFile(out);
  // Done before the checks, as the function registry is shared with the other tests in the
  // process.
  UnregisterXLFunction(QStringLiteral("Twice"));
  const TSheet sh = ReadSheet(out);
  EXPECT_EQ(sh.Cell(QStringLiteral("A1")), QStringLiteral("<42>"));
  EXPECT_EQ(sh.Cell(QStringLiteral("B1")), QStringLiteral("x <42> y 21"));
  EXPECT_EQ(sh.Cell(QStringLiteral("C1")), QStringLiteral("{Nobody(@N)}"));
  EXPECT_EQ(sh.Cell(QStringLiteral("D1")), QStringLiteral("<5>"));
  EXPECT_EQ(sh.Cell(QStringLiteral("E1")), QStringLiteral("{Twice(@Missing)}"));
  EXPECT_EQ(sh.Cell(QStringLiteral("A2")), QStringLiteral("<2>"));
  EXPECT_EQ(sh.Cell(QStringLiteral("A3")), QStringLiteral("<10>"));
  // The empty test has to come first: back() on an empty container is undefined.
  EXPECT_TRUE(XLFunctions().empty() || XLFunctions().back().Name != QStringLiteral("Twice"));
}

}  // namespace
