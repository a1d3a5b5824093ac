/*
 * Opens a tree window over an in-memory table and triggers its export and totals menu commands,
 * which reach the office and print code through global hooks. A fake office program, a fake
 * printer backend and a scripted prompter take the place of the real ones. The hooks are set
 * before the window exists and cleared after it has closed.
 */
#include "../office/tests/FakeOfficeProgram.h"
#include "AmbDX.h"
#include "DataToExcel.h"
#include "FakePrinterBackend.h"
#include "GridPrintParms.h"
#include "GridSelTotSum.h"
#include "GuiTest.h"
#include "MTable.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "PrnGridStruct.h"
#include "ScriptedPrompter.h"
#include "TreeTools.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// A tree window over an in-memory table of cost items (Code, Parent, Name, Sum).
class TCostTree : public TTreeTools {
public:
  // Builds the table before attaching it. Code 1 is the parent of 2 and 3, and 4 is a second root,
  // so the tree shows the rows in the order they are appended.
  explicit TCostTree(QWidget* Parent = nullptr) : TTreeTools(Parent) {
    setWindowTitle(QStringLiteral("Статьи затрат"));
    Table.CreateField(QStringLiteral("Code"), ftInteger);
    Table.CreateField(QStringLiteral("Parent"), ftInteger);
    Table.CreateField(QStringLiteral("Name"), ftString, 40);
    Table.CreateField(QStringLiteral("Sum"), ftFloat);
    Table.Open();
    Table.AppendRecord({Variant(1), Variant::Null(), Variant(QStringLiteral("Содержание")), Variant(0.0)});
    Table.AppendRecord({Variant(2), Variant(1), Variant(QStringLiteral("Отопление")), Variant(300.0)});
    Table.AppendRecord({Variant(3), Variant(1), Variant(QStringLiteral("Уборка")), Variant(120.0)});
    Table.AppendRecord({Variant(4), Variant::Null(), Variant(QStringLiteral("Связь")), Variant(45.5)});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Code");
  }
  // Table is a member of this class and is destroyed before the base part, so tree and window have
  // to let go of it here.
  ~TCostTree() override {
    Tree->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The rows are already in memory, so there is no query to prepare.
  void PrepareQuery() override {}
  void GetColumns(QStringList& List) override {
    TTreeTools::GetColumns(List);
    List << QStringLiteral("Статья;Name;20") << QStringLiteral("Сумма;Sum;10");
  }
  TMTable Table;
};

namespace {

// The window's export and totals commands reach the office layer through the hooks the print
// layer fills: a workbook in tree order, totals of the selected nodes in the print
// parameters' totals format.
TEST(TreeWindowHooks, ExportAndTotalsFromTheWindowsMenu) {
  QTemporaryDir dir;
  const QString program = amb::test::WriteFakeOfficeProgram(dir.path());
  ASSERT_FALSE(program.isEmpty());
  ResetOfficeAvailability();
  // Set after the availability was reset, so that the next check looks at the fake program.
  OfficeSetup::ProgramOverride = program;
  QStringList shown;
  // Records the path instead of opening the workbook, and returns true as if it had been shown.
  DataToExcelHooks::ShowWorkbook = [&](const QUrl& Url) {
    shown << Url.toLocalFile();
    return true;
  };
  InstallPrintHooks();
  // The office layer says whether the spreadsheet program is there.
  GridWindowHooks::IsExcelInstalled = [] { return ExcelAvailable(); };
  TFakePrinterBackend printers{{{QStringLiteral("Office")}}};
  amb::test::ScriptedPrompter prompter;
  {
    // The inner block destroys the window while the hooks are still in place.
    TCostTree w;
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.Tree->Count(), 4);
    w.nImpExcel->trigger();
    ASSERT_EQ(shown.size(), 1) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(shown[0]));

    auto* parms = dynamic_cast<TGridPrintParms*>(w.PrintParms);
    ASSERT_NE(parms, nullptr);
    parms->Totals.Format = QStringLiteral("#,##0.0");
    // Node 1 is worth 300 and node 3 is worth 45.5, hence the 345.5 and the "2 из 4" checked
    // below.
    w.Tree->SelectNode(1, true);
    w.Tree->SelectNode(3, true);
    QString caption, format;
    double sum = 0;
    // Takes the place of showing the totals window and reads its caption, format and sum while it
    // exists.
    TotalsHooks::Execute = [&](TGridSelTotSum* W) {
      caption = W->windowTitle();
      format = W->Table.FieldByName(QStringLiteral("Value"))->DisplayFormat();
      W->Table.First();
      sum = W->Table.FieldByName(QStringLiteral("Value"))->AsFloat();
    };
    w.nSum->trigger();
    EXPECT_EQ(caption, QStringLiteral("Итоги (Отмечено 2 из 4)"));
    EXPECT_EQ(format, QStringLiteral("#,##0.0"));
    EXPECT_DOUBLE_EQ(sum, 345.5);
  }
  // This hook and ShowWorkbook hold references to local variables, so they must not outlive the
  // test.
  TotalsHooks::Execute = nullptr;
  GridWindowHooks::IsExcelInstalled = nullptr;
  DataToExcelHooks::ShowWorkbook = nullptr;
  OfficeSetup::ProgramOverride.clear();
  ResetOfficeAvailability();
}

}  // namespace
