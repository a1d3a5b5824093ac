// The report windows on a fixture: the expense report printed to PDF, the collapsed report's
// totals, and the detail list behind a cell.
#include "FakePrinterBackend.h"
#include "DataToExcel.h"
#include "PrintFormFixture.h"
#include "ZipPackage.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "ClrRef.h"
#include "DataSet.h"
#include "FinReports.h"
#include "FltFlags.h"
#include "FundFixture.h"
#include "FundRefs.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "ScriptedPrompter.h"
#include "Prompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The fixture data and the reference state are set up anew for each test, and the tests compare
// whole columns, so a changed amount in SetUp moves the expected totals of several tests.
class FinReportWindowsTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    ResetFundRefState();
    ResetClrRefState();
    // The lines carry the amounts the reports are expected to add: document 3 has 10 in its header
    // but two equal lines of 100, which bring 200 to department 1. It also shares date, article
    // and number with document 1, which the detail list test depends on.
    OpenPdfEnvironment(FundArticlesSql() +
                U("INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll, NPlt) VALUES"
                  " (1, 1, '2026-10-05', 1, 175, '7'), (2, 1, '2026-10-06', 2, 30, '8'), (3, 1, '2026-10-05', 1, 10, '7');"
                  "INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) VALUES"
                  " (1, 11, 1, 100), (1, 12, 1, 25), (1, 11, 20, 50), (2, 21, 2, 30), (3, 11, 1, 100), (3, 11, 1, 100);"));
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
    ResetFundRefState();
    ResetClrRefState();
    // The current database goes last, after the print hooks, the settings store and the reference
    // state have been let go.
    FreeCurrentDatabase();
  }
  // The expense report opened on the whole history, as a clerk sees it.
  static void ShowWholeHistory(TGridVFinRep& W) {
    // With the period filter off, the fixed October 2026 documents are listed whatever day the
    // test runs.
    W.Filters.FltDate->SetIsOn(false);
    W.resize(900, 400);
    W.show();
    W.Reopen();
    // Showing and reopening may leave events queued; they are handled here, before a test looks at
    // the window.
    QApplication::processEvents();
  }
  static QStringList Column(TDataSet* Ds, const QString& Field) {
    QStringList values;
    // The values come in the report's own row order, so the comparisons check the sorting too. The
    // cursor is left at the end of the set.
    for (Ds->First(); !Ds->Eof(); Ds->Next()) values << Ds->FieldByName(Field)->AsString().trimmed();
    return values;
  }
  // No message box is expected.
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(FinReportWindowsTest, ExpenseReportShowsEveryDepartmentAndPrints) {
  TGridVFinRep w;
  ShowWholeHistory(w);
  TDataSet* ds = w.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(Column(ds, QStringLiteral("RegName")), (QStringList{U("Город"), U("Нагорный"), U("Центральный"), U("ИТОГО")}));
  // Department 1 has 100 + 25 from document 1 and 100 + 100 from document 3, so 325. Department 2
  // has lines only under the other article and shows 0, and the total is 50 + 0 + 325 = 375.
  EXPECT_EQ(Column(ds, QStringLiteral("Itog_1")), (QStringList{QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("325"), QStringLiteral("375")}));
  EXPECT_TRUE(w.windowTitle().startsWith(U("Отчет по расходу средств на финансирования подразделений ")));
  // The working table is gone once the list is open.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'tmp_vfin' AND relpersistence = 't'")),
            QStringLiteral("0"));

  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/fund_expense_report.png")));
  // Naming a file sends the print to a PDF, whose text is then read back with pdftotext. That
  // program must be on the PATH: if it can't start, waitForFinished returns false and the test
  // stops.
  Box.Printer()->PdfFileName = Temp.filePath(QStringLiteral("vfin.pdf"));
  w.BtnPrint->trigger();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Box.Printer()->PdfFileName, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* word : {"Наименование отдела", "Итого по статье", "ИТОГО", "Отчет по расходу средств на финансирования подразделений"})
    EXPECT_TRUE(text.contains(U(word))) << word << "\n" << text.toStdString();
  // Both prints use the same file name; removing the first file keeps its text from passing for
  // the second print's.
  QFile::remove(Box.Printer()->PdfFileName);
  // With the period on, the caption names it after a blank.
  w.Filters.FltDate->SetIsOn(true);
  w.Reopen();
  EXPECT_TRUE(w.windowTitle().contains(U("МКУ ЦБ за "))) << w.windowTitle().toStdString();
  // The printed report is titled by the caption with its period.
  w.Filters.FltDate->SetValueText(0, QStringLiteral("31.10.2026"));
  // The period runs from 1 to 31 October 2026 and covers all three documents. Value 0 receives the
  // later date and value 1 the earlier.
  w.Filters.FltDate->SetValueText(1, QStringLiteral("01.10.2026"));
  w.Reopen();
  QApplication::processEvents();
  ASSERT_GT(w.GetDataSet()->RecordCount(), 0) << w.windowTitle().toStdString();
  w.BtnPrint->trigger();
  QProcess again;
  again.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), Box.Printer()->PdfFileName, QStringLiteral("-")});
  ASSERT_TRUE(again.waitForFinished(60000));
  // Collapsing all white space on both sides lets a title that wraps over several printed lines
  // still match the one-line caption.
  const QString titled = QString::fromUtf8(again.readAllStandardOutput()).simplified();
  EXPECT_TRUE(titled.contains(w.windowTitle().simplified())) << titled.toStdString();
  QFile::remove(Box.Printer()->PdfFileName);
}

// The report's workbook carries the report's caption as the label over its first row, above the
// column captions and the departments.
TEST_F(FinReportWindowsTest, ExpenseReportWorkbookIsTitled) {
  TGridVFinRep w;
  ShowWholeHistory(w);
  QByteArray book;
  // The hook receives the finished workbook's address in place of a viewer, and the bytes are
  // copied out while the file is at hand.
  DataToExcelHooks::ShowWorkbook = [&](const QUrl& Url) {
    QFile f(Url.toLocalFile());
    if (f.open(QIODevice::ReadOnly)) book = f.readAll();
    return true;
  };
  w.BtnExcelAll->trigger();
  // The hook holds a reference to the local book, so it is cleared before an assertion can leave
  // the test.
  DataToExcelHooks::ShowWorkbook = nullptr;
  ASSERT_FALSE(book.isEmpty());
  QString label, sheet;
  // A workbook is a zip package: the label's text lies in a drawing part, while the text of the
  // cells lies in the shared strings.
  for (const auto& [name, data] : UnzipPackage(book)) {
    if (name.startsWith("xl/drawings/drawing")) label += QString::fromUtf8(data);
    if (name == "xl/sharedStrings.xml") sheet = QString::fromUtf8(data);
  }
  // Drawing anchors count rows from 0, so row 0 is the sheet's first row.
  EXPECT_TRUE(label.contains(QStringLiteral("<xdr:row>0</xdr:row>"))) << label.toStdString();
  // The caption is looked for in raw XML, which matches only while it has no character that XML
  // escapes, such as an ampersand.
  EXPECT_TRUE(label.contains(QStringLiteral("<a:t>") + w.windowTitle() + QStringLiteral("</a:t>"))) << label.toStdString();
  EXPECT_TRUE(sheet.contains(U("Наименование отдела")) && sheet.contains(U("Центральный"))) << sheet.toStdString();
}

TEST_F(FinReportWindowsTest, CollapsedTotalsAddUpAndTheDetailListShowsRepeatedLinesOnce) {
  TGridInFinRep w;
  w.SetMode(true);
  w.Filters.FltDate->SetIsOn(false);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  TDataSet* ds = w.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  // The rows are departments 20, 2 and 1, then the total over both articles: 50 + 30 + 325 = 405.
  EXPECT_EQ(Column(ds, QStringLiteral("SumAll")), (QStringList{QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("325"), QStringLiteral("405")}));

  TVFinDblClick detail;
  // Department and code pick the cell and are set before the list opens. Three stored lines match
  // department 1 and code 11, all with the same date, number and amount, so one record is
  // expected.
  detail.Reg = 1;
  detail.SubCode = 11;
  detail.show();
  detail.Reopen();
  QApplication::processEvents();
  // Document 3's two lines of 100 on 05.10 under "7" show once beside document 1's.
  EXPECT_EQ(detail.GetRecordCount(), 1);
}

}  // namespace
