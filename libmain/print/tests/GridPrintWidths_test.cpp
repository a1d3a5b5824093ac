// A list of fifteen columns printed as a table into PDF files and read back with poppler: the
// columns fit the paper the parameters ask for, and no value loses its beginning or its end.
#include "AmbDBGrid.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "Currency.h"
#include "GridMTable.h"
#include "GridPrintFixture.h"
#include "GridPrintParms.h"
#include "GuiTest.h"
#include "PdfWords.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrintTestTools.h"
#include "PrnGridStruct.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

using namespace prtest;

namespace {

// Payments: number, date, payee, ten sums of 1 800,00р, a budget code and a purpose; the grid
// sizes the columns from the fields. LongTexts gives payees and purposes that fill their fields.
class TPayList : public TGridMTable {
  Q_OBJECT
public:
  explicit TPayList(bool LongTexts = false) {
    setObjectName(QStringLiteral("PayList"));
    setWindowTitle(QStringLiteral("Платежи"));
    Table.CreateField(QStringLiteral("Num"), ftInteger)->SetDisplayLabel(QStringLiteral("Номер"));
    Table.CreateField(QStringLiteral("DateDoc"), ftDate)->SetDisplayLabel(QStringLiteral("Дата"));
    Table.CreateField(QStringLiteral("Name"), ftString, 40)->SetDisplayLabel(QStringLiteral("Получатель"));
    for (int c = 1; c <= 10; ++c)
      Table.CreateField(QStringLiteral("S%1").arg(c), ftCurrency)->SetDisplayLabel(QStringLiteral("Сумма к оплате %1").arg(c));
    Table.CreateField(QStringLiteral("Kbk"), ftString, 20)->SetDisplayLabel(QStringLiteral("Номер корреспондирующего счета"));
    Table.CreateField(QStringLiteral("Note"), ftString, 60)->SetDisplayLabel(QStringLiteral("Назначение"));
    Table.Open();
    for (int r = 1; r <= Rows; ++r) {
      const QString name = LongTexts ? QStringLiteral("Общество с ограниченной ответственностью %1").arg(r).left(40)
                                     : QStringLiteral("ООО Ромашка %1").arg(r);
      std::vector<Variant> row{Variant(r), Variant(TDateTime::EncodeDate(2026, 12, r)), Variant(name)};
      for (int c = 1; c <= 10; ++c)
        row.push_back(Variant(Currency::Parse(QStringLiteral("1800"))));
      row.push_back(Variant(QStringLiteral("18210102010011000110")));
      row.push_back(Variant(LongTexts ? QStringLiteral("Оплата по договору поставки канцелярских товаров за декабрь")
                                      : QStringLiteral("Оплата по договору поставки")));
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
  static constexpr int Rows = 9;
  TMTable Table;
};

QString PdfText(const QString& File) {
  return ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")});
}

class GridPrintWidthsTest : public PreviewBoxTest {
protected:
  GridPrintWidthsTest() : PreviewBoxTest({Printer("Office")}) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PreviewBoxTest::SetUp());
    InstallPrintHooks();
  }
  void TearDown() override {
    PreviewBoxTest::TearDown();
    SetPrinterPaperSize(9);
  }
};

// Fifteen columns and nine rows: portrait when they fit, else landscape, narrowed down to a
// readable print, and split by columns only past that; every caption and value stands whole.
TEST_F(GridPrintWidthsTest, ColumnsAreLaidOutToThePageAndNothingIsCut) {
  struct TCase {
    const char* Name;
    bool LongTexts;
    bool ByPageWidth;
    int Paper;          // the platform's paper number, -1 the printer's own
    int NarrowColumns;  // the date and the first sum made narrower than their texts
    int Pages;
    QPageLayout::Orientation Orientation;
  } cases[] = {
      {"landscape A4", false, false, -1, 0, 1, QPageLayout::Landscape},
      {"landscape A3 at full size", false, false, 8, 0, 1, QPageLayout::Landscape},
      {"by page width", false, true, -1, 0, 1, QPageLayout::Portrait},
      {"narrow columns", false, false, -1, 30, 1, QPageLayout::Landscape},
      {"too wide for a readable page", true, false, -1, 0, 2, QPageLayout::Landscape},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPayList list(c.LongTexts);
    list.show();
    IAmbDBGrid* grid = list.Grid->AmbDBGridInterface();
    if (c.NarrowColumns > 0) {
      grid->SetColumnWidth(1, c.NarrowColumns);
      grid->SetColumnWidth(3, c.NarrowColumns);
    }
    const int widthShown = grid->GetColumnWidth(1);
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_TRUE(parms);
    parms->ByPageWidth = c.ByPageWidth;
    parms->PaperSize = c.Paper;
    const QString file = QDir(Temp.path()).filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
    Box.Printer()->PdfFileName = file;
    list.PrintGrid(1);
    Box.Printer()->PdfFileName.clear();
    EXPECT_EQ(Box.Printer()->PageCount(), c.Pages);
    EXPECT_EQ(SystemPrinter().Orientation(), c.Orientation);
    const QString text = PdfText(file);
    ASSERT_FALSE(text.isEmpty());
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Every sum whole, thousands included, every date with its year, every word of a caption.
    EXPECT_EQ(text.count(QStringLiteral("1 800,00р")), 10 * TPayList::Rows) << text.toStdString();
    for (int r = 1; r <= TPayList::Rows; ++r)
      EXPECT_TRUE(words.contains(QStringLiteral("0%1.12.2026").arg(r))) << r;
    EXPECT_EQ(words.count(QStringLiteral("18210102010011000110")), TPayList::Rows);
    EXPECT_EQ(words.count(c.LongTexts ? QStringLiteral("канцелярских") : QStringLiteral("поставки")), TPayList::Rows);
    for (int i = 0; i < grid->GetColumnCount(); ++i) {
      QString caption;
      grid->GetColumnCaption(i, caption);
      for (const QString& word : caption.split(QLatin1Char(' ')))
        EXPECT_TRUE(words.contains(word)) << caption.toStdString() << ": " << word.toStdString();
    }
    EXPECT_EQ(grid->GetColumnWidth(1), widthShown) << "the grid keeps its widths";
    list.hide();
  }
}

// Too wide for one readable landscape page, as a list splits it into column groups and as a
// report cuts it into sheets: every page opens with the number and date that tell its
// rows apart (the payee too when it leaves room), no word is printed smaller than six points, and every sum stands once.
TEST_F(GridPrintWidthsTest, SplitTableRepeatsItsKeyColumnsOnEveryPage) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut into sheets" : "column groups");
    TPayList list(true);
    list.show();
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_TRUE(parms);
    parms->CutColumn = cut;
    const QString file = QDir(Temp.path()).filePath(cut ? QStringLiteral("cut.pdf") : QStringLiteral("groups.pdf"));
    Box.Printer()->PdfFileName = file;
    list.PrintGrid(1);
    Box.Printer()->PdfFileName.clear();
    const QList<TPdfPageWords> pages = PdfPageWords(file);
    ASSERT_GE(pages.size(), 2);
    int sums = 0;
    for (int i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const QStringList words = WordTexts(pages.at(i));
      for (const char* caption : {"Номер", "Дата"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(caption))) << caption << ": " << words.join(QLatin1Char(' ')).toStdString();
      for (int r = 1; r <= TPayList::Rows; ++r)
        EXPECT_EQ(words.count(QStringLiteral("0%1.12.2026").arg(r)), 1) << r;
      // The number column stands left of the figures on every page.
      const auto number = std::find_if(pages.at(i).begin(), pages.at(i).end(), [](const TPdfWord& w) { return w.Text == QStringLiteral("Номер"); });
      ASSERT_NE(number, pages.at(i).end());
      for (const TPdfWord& word : pages.at(i)) {
        if (word.Text == QStringLiteral("800,00р")) {
          EXPECT_LT(number->Box.left(), word.Box.left());
        }
        EXPECT_GE(word.Box.height(), 6.0) << word.Text.toStdString();
      }
      sums += words.count(QStringLiteral("800,00р"));
    }
    EXPECT_EQ(sums, 10 * TPayList::Rows) << "each sum once";
    list.hide();
  }
}

}  // namespace

#include "GridPrintWidths_test.moc"
