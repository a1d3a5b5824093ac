// A list of fifteen columns printed as a table into PDF files and read back with poppler: the
// columns fit the paper the parameters ask for, and no value loses its beginning or its end.
#include "AmbDBGrid.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "Currency.h"
#include "GridMTable.h"
#include "GridPrintParms.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

using namespace prtest;

namespace {

// Payments: number, date, payee, ten sums of 1 800,00р, a budget code and a purpose; the grid
// sizes the columns from the fields.
class TPayList : public TGridMTable {
  Q_OBJECT
public:
  TPayList() {
    setObjectName(QStringLiteral("PayList"));
    setWindowTitle(QStringLiteral("Платежи"));
    Table.CreateField(QStringLiteral("Num"), ftInteger)->SetDisplayLabel(QStringLiteral("Номер"));
    Table.CreateField(QStringLiteral("DateDoc"), ftDate)->SetDisplayLabel(QStringLiteral("Дата"));
    Table.CreateField(QStringLiteral("Name"), ftString, 40)->SetDisplayLabel(QStringLiteral("Получатель"));
    for (int c = 1; c <= 10; ++c)
      Table.CreateField(QStringLiteral("S%1").arg(c), ftCurrency)->SetDisplayLabel(QStringLiteral("Сумма %1").arg(c));
    Table.CreateField(QStringLiteral("Kbk"), ftString, 20)->SetDisplayLabel(QStringLiteral("КБК"));
    Table.CreateField(QStringLiteral("Note"), ftString, 60)->SetDisplayLabel(QStringLiteral("Назначение"));
    Table.Open();
    for (int r = 1; r <= Rows; ++r) {
      std::vector<Variant> row{Variant(r), Variant(TDateTime::EncodeDate(2026, 12, r)),
                               Variant(QStringLiteral("ООО Ромашка %1").arg(r))};
      for (int c = 1; c <= 10; ++c)
        row.push_back(Variant(Currency::Parse(QStringLiteral("1800"))));
      row.push_back(Variant(QStringLiteral("18210102010011000110")));
      row.push_back(Variant(QStringLiteral("Оплата по договору поставки")));
      Table.AppendRecord(row);
    }
    Table.First();
    SetDataSet(&Table);
  }
  ~TPayList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  void PrepareQuery() override {}
  static constexpr int Rows = 4;
  TMTable Table;
};

QString PdfText(const QString& File) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

class GridPrintWidthsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    InstallPrintHooks();
  }
  void TearDown() override {
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
    SetPrinterPaperSize(9);
  }
  QTemporaryDir Temp;
  TFakePrinterBackend Printers{{Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

TEST_F(GridPrintWidthsTest, ColumnsFitThePaperAskedForAndNoValueIsCut) {
  struct TCase {
    const char* Name;
    bool ByPageWidth;
    int Paper;          // the platform's paper number, -1 the printer's own
    int NarrowColumns;  // the date and the first sum made narrower than their texts
    int Pages;
  } cases[] = {
      {"groups on A4", false, -1, 0, 3},
      // A3 holds the first nine columns and the other six: grouped for A4 it took three sheets.
      {"groups on A3", false, 8, 0, 2},
      {"by page width", true, -1, 0, 1},
      {"narrow columns", false, -1, 30, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPayList list;
    list.show();
    IAmbDBGrid* grid = list.Grid->AmbDBGridInterface();
    if (c.NarrowColumns > 0) {
      grid->SetColumnWidth(1, c.NarrowColumns);
      grid->SetColumnWidth(3, c.NarrowColumns);
    }
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_TRUE(parms);
    parms->ByPageWidth = c.ByPageWidth;
    parms->PaperSize = c.Paper;
    const QString file = QDir(Temp.path()).filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
    Box.Printer()->PdfFileName = file;
    list.PrintGrid(1);
    Box.Printer()->PdfFileName.clear();
    EXPECT_EQ(Box.Printer()->PageCount(), c.Pages);
    const QString text = PdfText(file);
    ASSERT_FALSE(text.isEmpty());
    // Every sum whole, thousands included, and every date with its year.
    EXPECT_EQ(text.count(QStringLiteral("1 800,00р")), 10 * TPayList::Rows) << text.toStdString();
    for (int r = 1; r <= TPayList::Rows; ++r)
      EXPECT_TRUE(text.contains(QStringLiteral("0%1.12.2026").arg(r))) << r;
    for (const char* caption : {"Номер", "Получатель", "Сумма 10", "КБК", "Назначение"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(grid->GetColumnWidth(1), c.NarrowColumns > 0 ? c.NarrowColumns : 80) << "the grid keeps its widths";
    list.hide();
  }
}

}  // namespace

#include "GridPrintWidths_test.moc"
