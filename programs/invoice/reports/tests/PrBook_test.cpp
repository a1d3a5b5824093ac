// The printed and Excel forms of the book on the test database: the band forms in PDF, the
// 2015 column texts, the window's order, the first column's delete and the missing template.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "GridBilBook.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrBook.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "StatementFixture.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ReferenceCaches.h"
#include "ScriptedPrompter.h"
#include "SetOrder.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <xlsxwriter.h>

using namespace prtest;

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// The own organisation 90; outgoing 31 (paid by three payments) and 32 (a buyer without KPP)
// in March 2024; incoming 41.
const char* kFixture =
    "TRUNCATE bill, listblc, listtax, pay, listpay, AmbBillFix;"
    "DELETE FROM Firm WHERE code IN (11, 12, 90);"
    "INSERT INTO Firm (code, shifr, name, del, Inn, KPP) VALUES (11, 'К11', 'ООО \"Вектор\"', 0, '7701000011', '770101001'),"
    " (12, 'К12', 'ООО \"Орбита\"', 0, '7701000012', NULL), (90, 'ОХР', 'ФГУП \"Охрана\"', 0, '5900000090', '590001001');"
    "INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, NumTrb, DateTrb, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (31, 0, 7, '1', '2024-03-05', '15', '2024-02-20', 118, 1, 11, 1, 90),"
    " (32, 0, 7, '2', '2024-03-10', '16', '2024-03-01', 40, 1, 12, 1, 90),"
    " (41, 1, 7, '7', '2024-03-15', '8', '2024-03-14', 110, 1, 90, 1, 11);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumBase, SumTax) VALUES (311, 31, 100, 18), (411, 41, 100, 10);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES (1, 31, 311, '%', 18, 18), (3, 41, 411, '%', 10, 10);"
    "INSERT INTO pay (keypay, KeyGroup, FlgSts, NumRec) VALUES (61, 61, 0, 'П-6'), (62, 62, 0, 'П-7'), (63, 63, 0, 'П-8');"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES"
    " (51, 31, 62, '2024-03-07', 18), (52, 31, 61, '2024-03-06', 50), (53, 31, 63, '2024-03-08', 50);"
    "DELETE FROM XLReportHdr WHERE upper(Arm) = 'INVOICE';";

// The page text comes through standard output with all white space reduced to single spaces, so a
// phrase can be searched for without regard to column gaps or line ends.
QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// A template with a marker column A, the 2015 texts after it, the organisation's INN and the
// period in the title, and the range "Lst_range".
QByteArray Template() {
  // The workbook is built in a temporary directory that vanishes on return; only its bytes leave
  // the function. They are what StoreTemplate puts into the database.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("t.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  // Rows and columns count from zero here, so this is cell B1. Marks with "@" take single values,
  // such as the organisation's INN or the head's name, while "QLst." marks take fields of the
  // listed invoice.
  worksheet_write_string(ws, 0, 1, "{@PInn}", nullptr);
  worksheet_write_string(ws, 0, 2, "{@Boss}", nullptr);
  worksheet_write_string(ws, 1, 1, "{@PPer}", nullptr);
  // This "x" in A4 shows what a report does with its first column: the 2015 sales book comes out
  // without it, the journal still has it.
  worksheet_write_string(ws, 3, 0, "x", nullptr);
  worksheet_write_string(ws, 3, 1, "{QLst.NumReg}", nullptr);
  worksheet_write_string(ws, 3, 2, "{QLst.Inn}", nullptr);
  worksheet_write_string(ws, 3, 3, "{QLst.NumPay}", nullptr);
  worksheet_write_string(ws, 3, 4, "{QLst.Name}", nullptr);
  // The range is the single row 4, repeated for each invoice: two invoices fill rows 4 and 5. The
  // sheet name in the formula must match the one given to the worksheet above.
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$4:$E$4");
  // Closing is what writes the file to disk, so it has to come before the reading below.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of the first sheet, cells joined by "|".
QStringList SheetRows(const QString& File) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  // Only rows and cells present in the sheet's XML are visited, so a position in the result is not
  // a row number. The cell reference kept before each text, as in "B4=...", tells where it stood.
  for (pugi::xml_node row = book.SheetXml(0).child("worksheet").child("sheetData").child("row"); row; row = row.next_sibling("row")) {
    QStringList cells;
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      QString text = book.CellString(c);
      // A cell for which CellString gives nothing falls back to its raw value element; one that
      // has neither is listed as "C5=".
      if (text.isEmpty()) text = QString::fromUtf8(c.child("v").text().get());
      cells << QString::fromUtf8(c.attribute("r").value()) + QLatin1Char('=') + text;
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// Prepares its own database, printer and invoice section instead of using the statement fixture.
// Members are destroyed in reverse order, so Office, declared before Box, outlives it.
class PrBookTest : public ::testing::Test {
protected:
  void SetUp() override {
    TAmbDatabase* db = stmt::OpenRows(Admin, QString::fromUtf8(kFixture));
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    // The preview printer is global; the previous one is kept so that TearDown can put it back
    // before Box is destroyed.
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Bil = stmt::OpenInvoiceArm(Arm, db);
    Arm->HeadName = U("Сидоров Пётр Ильич");
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
    // Firm 90 is the own organisation of the fixture, and its INN and KPP are the ones expected in
    // the titles.
    SetCurrentFirmCode(90);
  }
  // Goes from user to used: the window first, then the print hook and preview printer, then the
  // arm, the caches and section state, and the database last.
  void TearDown() override {
    Grid.reset();
    XLPrintWorkbookHook = nullptr;
    ReplacePreviewPrinter(FPrevious);
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    amb::test::ResetReferenceCaches();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  // Both ends of the period are given as 1 March, yet the books print 1 to 31 March: the end
  // stands for its whole month. The window stays owned by Grid, so the returned pointer is good
  // only until Grid is reset or opened again.
  TGridBilBook* Open(int Direction) {
    Grid = std::make_unique<TGridBilBook>();
    Grid->SetDirection(Direction);
    Grid->ByShipmentFlag = true;
    Grid->FltBegPer->SetValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    Grid->FltEndPer->SetValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  // The book printed by "Печать книги" into Pdf.
  QString PrintBook(TGridBilBook* Book, const QString& Pdf) {
    Box.Printer()->PdfFileName = Pdf;
    Book->nPrintBook->trigger();
    Box.Printer()->PdfFileName.clear();
    return PdfText(Pdf);
  }
  // The name is the key by which a report finds its template, so it must match the report's own
  // exactly. The template's bytes go in as a parameter, not as SQL text.
  void StoreTemplate(const QString& Name) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('INVOICE', :n, :t)")});
    q.SetParamValue(QStringLiteral("n"), Variant(Name));
    q.SetParamValue(QStringLiteral("t"), Variant(Template()));
    q.ExecSQL();
  }
  // Prints report Index of the window's Excel books; the rows of the workbook it printed.
  QStringList PrintXls(TGridBilBook* Book, int Index) {
    QStringList rows;
    // Stands in for the real workbook printing: the file is read back inside the call and true
    // reports success. If a report stops before printing, the hook is not reached and rows stays
    // empty, which the missing template case relies on.
    XLPrintWorkbookHook = [&rows](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      rows = SheetRows(File);
      return true;
    };
    Book->PrBookXls->Click(Index, 1);
    return rows;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QTemporaryDir Temp;
  TFakePrinterBackend Office{{Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
  std::unique_ptr<TGridBilBook> Grid;
};

TEST_F(PrBookTest, BandFormsInPdf) {
  const QString sales = PrintBook(Open(0), Temp.filePath(QStringLiteral("sales.pdf")));
  // Only key phrases are looked for, not the whole page. The total 158,00 is 118 + 40, the two
  // outgoing invoices.
  for (const char* s : {"Книга продаж", "Продавец", "ФГУП \"Охрана\"", "5900000090\\590001001", "Продажа за период с", "01.03.2024",
                        "31.03.2024", "05.03.2024", "ООО \"Вектор\"", "7701000011", "770101001", "ВСЕГО", "158,00", "(подпись)"})
    EXPECT_TRUE(sales.contains(U(s))) << s << "\n" << sales.toStdString();
  // Optional: with the variable set, the first page is also saved as a picture for viewing.
  if (!qEnvironmentVariableIsEmpty("AMB_WRITE_SCREENS")) {
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                                           Temp.filePath(QStringLiteral("sales.pdf")), amb::test::screensFolder() + QStringLiteral("/invoice_sales_book_page")});
    EXPECT_TRUE(png.waitForFinished(60000));
  }
  // The sales window is closed before the section's setting changes, so the purchase book is
  // opened with the setting already in place.
  Grid.reset();
  // The purchase book by invoices.
  Bil->BookBuyByBill = 1;
  // Invoice 41 is the only incoming one: 100 + 10 = 110. Its expected date, 14 March, is DateTrb,
  // not the registration date of 15 March.
  const QString purchase = PrintBook(Open(1), Temp.filePath(QStringLiteral("purchase.pdf")));
  for (const char* s : {"Книга покупок", "Покупатель", "Покупки за период с", "14.03.2024", "7701000011 / 770101001", "ВСЕГО", "110,00"})
    EXPECT_TRUE(purchase.contains(U(s))) << s << "\n" << purchase.toStdString();
}

TEST_F(PrBookTest, ExcelBooks2015) {
  TGridBilBook* book = Open(0);
  // The 2015 sales book and the journal of issued invoices only for the sales book.
  QStringList shown;
  // Hidden items are skipped, so positions in this list are not the indexes PrintXls takes: the
  // journal is at position 3 here but is printed with index 4.
  for (QAction* a : book->PrBookXls->Items)
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{U("Книга продаж в Excel"), U("Книга продаж в Excel 2014"), U("Книга продаж в Excel 2015"),
                                U("Журнал выст. счетов-фактур в Excel 2015")}));
  {
    // The block limits the scripted prompter to this one message. The fixture deleted the arm's
    // templates, so the report must say there is none and print nothing.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_TRUE(PrintXls(book, 2).isEmpty());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  // Both reports get the same template bytes under different names, so any difference between
  // their sheets comes from the reports. In the sales book the payments stand by date, П-6 before
  // П-7, although П-7 was stored first.
  StoreTemplate(U("0000090 5_04 Книга продаж"));
  StoreTemplate(U("0000120 5_04 Журнал выст. счетов-фактур"));
  // Column A goes after filling: the number stands in A. Three payments in one cell; no KPP,
  // only the INN.
  EXPECT_EQ(PrintXls(book, 2).join('\n').toStdString(),
            (QStringList{U("A1=5900000090\\590001001|B1=/ Сидоров П. И. /"), U("A2=Продажа за период с 01 марта 2024г. по 31 марта 2024г."),
                         U("A4=1;05.03.2024|B4=7701000011/770101001|C4=П-6;06.03.2024,П-7;07.03.2024,П-8;08.03.2024|D4=ООО \"Вектор\""),
                         U("A5=2;10.03.2024|B5=7701000012|C5=|D5=ООО \"Орбита\"")})
                .join('\n')
                .toStdString());
  // The journal keeps its first column and its stored payment number; the window's order
  // (by correspondent, descending) is its order.
  book->Order->SetOrderBy(QStringLiteral("Name DESC"));
  // The new order reaches the data set on reopening. By name descending Орбита comes before
  // Вектор, so invoice 2 takes row 4 and invoice 1 row 5.
  book->Reopen();
  const QStringList journal = PrintXls(book, 4);
  // Four rows are two title rows and two invoices. The template has nothing in row 3, so the sheet
  // lacks it and journal[2] is row 4.
  ASSERT_EQ(journal.size(), 4) << journal.join('\n').toStdString();
  EXPECT_TRUE(journal[2].startsWith(U("A4=x|B4=2;10.03.2024"))) << journal[2].toStdString();
  // Here the payment cell begins with П-8, the latest of the three payments, where the sales book
  // lists all three with their dates. Only the start of the row is compared.
  EXPECT_TRUE(journal[3].startsWith(U("A5=x|B5=1;05.03.2024|C5=7701000011/770101001|D5=П-8"))) << journal[3].toStdString();
}

}  // namespace
