// The plan-schedule grid on the real test cluster: its total row, the view button on it, the
// names of two windows under one owner, and the workbook its export writes.
#include "../../../../libmain/print/office/tests/FakeOfficeProgram.h"
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "PrinterPreview.h"
#include "PreviewForm.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DataToExcel.h"
#include "ExcelSheet.h"
#include "FakePrinterBackend.h"
#include "FltString.h"
#include "GridPrintParms.h"
#include "GridZakPlanGraph.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "PgConnection.h"
#include "AmbSqlIniFile.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test runs a real grid over the same two seeded plan rows and checks what comes out: rows
// and buttons on screen, print parameters, an exported workbook, a PDF turned back into text. The
// fixture fills the tables before the workstation opens, and Open then shows and loads a grid
// without its filter question. Tests that touch printing keep a TPrinting declared ahead of their
// grids, so the settings store and print hooks outlive them. The export and print tests also
// change process-wide state and put it back before their detailed checks.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridZakPlanGraphTest : public TenderTestFixture {
protected:
  void SetUp() override {
    Connect();
    // Both rows share one DateReg, and the lower Id has the higher Code, so the expected order
    // 0001, 0002 cannot come from Id. Row 2 has no TypeCode, which shows that a plan without a
    // type still appears in the list.
    Admin->Exec(U("TRUNCATE ZakPlanHdr, ZakType;"
                  "INSERT INTO ZakType (Id, name, ByKotir) VALUES (1, 'Запрос котировок', 1);"
                  "INSERT INTO ZakPlanHdr (Id, DateReg, Code, Comm, BegCost, DateRazm, DateExec, TypeCode, IzvNum) VALUES"
                  " (1, '2024-01-15', '0002', 'Бумага офисная', 1500.50, '2024-03-10', '2024-06-30', 1, 'И-7'),"
                  " (2, '2024-01-15', '0001', 'Охрана здания управления, круглосуточная, с выездом группы', 98000, '2024-02-01',"
                  " '2024-12-31', NULL, NULL);"));
    OpenWorkstation();
  }
  // The print parameters and the printers of a real program start.
  struct TPrinting {
    // Declared first and so destroyed last: the settings folder is still there when the destructor
    // body frees the store.
    QTemporaryDir Temp;
    TFakePrinterBackend Printers{{{QStringLiteral("Office"), 600, true}}};
    TPrinting() {
      OpenSettingsStore(Temp.path());
      SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
      InstallPrintHooks();
      SystemPrinter().SelectPrinter(-1);
    }
    // Undoes the constructor in reverse: the hooks go before the store that was opened ahead of
    // them.
    ~TPrinting() {
      amb::test::ForgetPrintHooks();
      FreeSettingsStore();
    }
  };
  // The caller owns the grid. AskFilter must be off before the grid is shown and loaded, since
  // nobody is there to answer a question.
  static void Open(TGridZakPlanGraph& Grid) {
    Grid.AskFilter = false;
    Grid.show();
    Grid.Reopen();
    QApplication::processEvents();
  }

};

}  // namespace

// Plan rows in the default order, months as "mm.yyyy", the total last; an empty result has no
// total row; the view button goes off on the total and back on for a plan row.
TEST_F(GridZakPlanGraphTest, TotalRowAndView) {
  TGridZakPlanGraph grid;
  Open(grid);
  TDataSet* ds = grid.GetDataSet();
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("DateReg"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Code"))->AsString() +
                QLatin1Char('|') + ds->FieldByName(QStringLiteral("DateRazm"))->DisplayText() + QLatin1Char('|') +
                ds->FieldByName(QStringLiteral("DateExec"))->DisplayText() + QLatin1Char('|') +
                ds->FieldByName(QStringLiteral("TypName"))->AsString() + QLatin1Char('|') +
                QString::number(ds->FieldByName(QStringLiteral("BegCost"))->AsCurrency().ToDouble(), 'f', 2);
  // The total row carries its label in DateReg and leaves the other text fields empty; its sum is
  // 98000 + 1500.50 = 99500.50. The doubled bar in the first row is the empty type name.
  EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(),
            U("15.01.2024|0001|02.2024|12.2024||98000.00\n15.01.2024|0002|03.2024|06.2024|Запрос котировок|1500.50\nИТОГО:||||"
              "|99500.50")
                .toStdString());
  ds->Last();
  // Events are pumped after each move so that a deferred button update has run before the check.
  QApplication::processEvents();
  EXPECT_FALSE(grid.BtnView->isEnabled());
  ds->First();
  QApplication::processEvents();
  EXPECT_TRUE(grid.BtnView->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/tender_plan_graph.png")));

  auto* code = static_cast<TFltString*>(EnsureDBFlt(&grid)->FindFieldByName(QStringLiteral("FltCode"), QStringLiteral("TFltString")));
  ASSERT_NE(code, nullptr);
  // 9999 matches neither 0001 nor 0002, so no plan row is left, and a total row added regardless
  // would make IsEmpty fail.
  code->SetValueText(0, QStringLiteral("9999"));
  code->SetIsOn(true);
  grid.Reopen();
  EXPECT_TRUE(grid.GetDataSet()->IsEmpty());
}

// Two plan-schedules under one owner take different names; print is landscape with cut columns,
// automatic row height and no totals.
TEST_F(GridZakPlanGraphTest, SecondWindowAndPrintParameters) {
  TPrinting printing;
  // The owner deletes both grids at the end of the test, ahead of TPrinting, which was declared
  // earlier.
  QWidget owner;
  auto* first = new TGridZakPlanGraph(&owner);
  auto* second = new TGridZakPlanGraph(&owner);
  EXPECT_EQ(first->objectName(), QStringLiteral("GridZakPlanGraph"));
  EXPECT_NE(second->objectName(), first->objectName());
  // Pass 0 checks the parameters as the grid was built, pass 1 after a reset, which must bring
  // back the same values. The pointer is fetched anew each time in case the reset replaces the
  // object.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) first->ResetPrintParms();
    auto* p = dynamic_cast<TGridPrintParms*>(first->PrintParms);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Orientation, 1);
    EXPECT_TRUE(p->CutColumn && p->DetailAutoHeight());
    EXPECT_FALSE(p->Totals.Enabled);
  }
}

// The workbook keeps the grid's column widths, frames every data cell and prints one page wide
// and as many tall as needed.
TEST_F(GridZakPlanGraphTest, ExcelExportFitsOnePageWide) {
  QTemporaryDir dir;
  ResetOfficeAvailability();
  // The fake stands in only where no office program is found. It lives in dir, which therefore has
  // to last through the export.
  if (FindOfficeProgram().isEmpty()) OfficeSetup::ProgramOverride = amb::test::WriteFakeOfficeProgram(dir.path());
  TPrinting printing;
  TGridZakPlanGraph grid;
  Open(grid);
  ASSERT_NE(grid.PrintParms, nullptr);
  // The test owns the exporter. It is declared after the grid and so dies first, never holding a
  // dead grid interface.
  std::unique_ptr<QObject> made(grid.CreateExcelExporter());
  auto* x = qobject_cast<_TGridToExcel*>(made.get());
  ASSERT_NE(x, nullptr);
  x->Grid = grid.GetGridIntf();
  x->Parms = dynamic_cast<TGridPrintParms*>(grid.PrintParms);
  x->WithCaptions = true;
  x->Title = grid.windowTitle();
  x->Export(false);
  QFile f(x->FileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray sheet, styles;
  for (const auto& part : UnzipPackage(f.readAll())) {
    if (part.first == "xl/worksheets/sheet1.xml") sheet = part.second;
    if (part.first == "xl/styles.xml") styles = part.second;
  }
  // Restored ahead of the next ASSERT, which leaves the test at once on failure and would carry
  // the override into later tests.
  OfficeSetup::ProgramOverride.clear();
  ResetOfficeAvailability();
  if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
  ASSERT_FALSE(sheet.isEmpty());
  // fitToWidth 1 is the default and so not written.
  EXPECT_TRUE(sheet.contains("<pageSetUpPr fitToPage=\"1\"/>")) << sheet.left(400).toStdString();
  EXPECT_TRUE(sheet.contains("fitToHeight=\"0\""));
  EXPECT_FALSE(sheet.contains("fitToWidth="));
  EXPECT_TRUE(sheet.contains("orientation=\"landscape\""));

  // Border sides per style of cellXfs, and the style and width of every cell and column.
  QStringList borders;
  // Indexed by a cell's style number; the value is an index into borders.
  QList<int> xfBorder;
  {
    QXmlStreamReader r(styles);
    // The styles part can also hold xf elements under cellStyleXfs; counting those would shift
    // every style index.
    bool inXfs = false;
    QString sides;
    while (!r.atEnd()) {
      r.readNext();
      const auto n = r.name();
      // A side adds its first letter only if it has a line style, so a full frame gives "lrtb" and
      // an empty left element adds nothing.
      if (r.isStartElement() && n == QLatin1String("border")) sides.clear();
      if (r.isStartElement() && (n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top") ||
                                 n == QLatin1String("bottom")) &&
          !r.attributes().value(QLatin1String("style")).isEmpty())
        sides += n.at(0);
      if (r.isEndElement() && n == QLatin1String("border")) borders << sides;
      if (r.isStartElement() && n == QLatin1String("cellXfs")) inXfs = true;
      if (r.isEndElement() && n == QLatin1String("cellXfs")) inXfs = false;
      if (inXfs && r.isStartElement() && n == QLatin1String("xf")) xfBorder << r.attributes().value(QLatin1String("borderId")).toInt();
    }
  }
  // A cell's sides are found in two steps: with s="3" and xfBorder[3] = 1 the cell gets
  // borders[1]. A cell without s reads as style 0.
  QMap<QString, QString> cellSides;
  QList<double> widths;
  for (QXmlStreamReader r(sheet); !r.atEnd();) {
    r.readNext();
    if (!r.isStartElement()) continue;
    const auto a = r.attributes();
    if (r.name() == QLatin1String("c"))
      cellSides[a.value(QLatin1String("r")).toString()] = borders.value(xfBorder.value(a.value(QLatin1String("s")).toInt()));
    if (r.name() == QLatin1String("col")) {
      const int from = a.value(QLatin1String("min")).toInt(), to = a.value(QLatin1String("max")).toInt();
      // One col element may cover a run of columns: min 2, max 4 adds three equal widths, keeping
      // one entry per sheet column.
      for (int i = from; i <= to; ++i) widths << a.value(QLatin1String("width")).toDouble();
    }
  }
  IAmbDBGrid* g = grid.GetGridIntf();
  // Hidden columns are not exported, so sheet column k matches grid column shown[k], not k.
  QList<int> shown;
  for (int i = 0; i < g->GetColumnCount(); ++i)
    if (g->GetColumnVisible(i)) shown << i;
  ASSERT_EQ(widths.size(), shown.size());
  // The file's widths carry the sheet program's 5 pixels of padding (7 pixels a digit).
  for (int k = 0; k < shown.size(); ++k) EXPECT_NEAR(ExcelColumnPixelWidth(widths[k] - 5.0 / 7), g->GetColumnWidth(shown[k]), 1) << k;
  // The three data rows are the sheet's last three.
  int last = 0;
  // Row numbers are compared as integers, because as text "A10" sorts before "A9". The digits
  // start after the column letters: "B12" gives 12.
  for (const QString& ref : cellSides.keys()) last = std::max(last, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt());
  for (int row = last - 2; row <= last; ++row)
    for (int k = 0; k < shown.size(); ++k) {
      // Single-letter references, which hold for up to 26 shown columns.
      const QString ref = QString(QChar('A' + k)) + QString::number(row);
      // A missing cell yields "?", of size 1, and fails just as a partly framed one does.
      EXPECT_EQ(cellSides.value(ref, QStringLiteral("?")).size(), 4) << ref.toStdString() << " " << cellSides.value(ref).toStdString();
    }
}

// The printed plan-schedule carries its title above the table.
TEST_F(GridZakPlanGraphTest, PrintHasItsTitle) {
  TPrinting printing;
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  DefaultGridPrintParms()->IsShowPreview = false;
  const QString pdf = printing.Temp.filePath(QStringLiteral("plan.pdf"));
  box.Printer()->PdfFileName = pdf;
  {
    // The inner scope destroys the grid while the box's printer is still installed.
    TGridZakPlanGraph grid;
    Open(grid);
    grid.BtnPrint->trigger();
  }
  // Put back before the ASSERT below can leave the test, since the box and its printer die with
  // it.
  ReplacePreviewPrinter(previous);
  DefaultGridPrintParms()->SetFactoryDefaults();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // False as well when pdftotext cannot be started, so the tool must be installed where the test
  // runs.
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Whitespace is collapsed first, so a title that the layout spreads out or wraps still matches.
  EXPECT_TRUE(text.simplified().contains(U("Планы-графики размещения заказов"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U("Бумага офисная"))) << text.toStdString();
}
