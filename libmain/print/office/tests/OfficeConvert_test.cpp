// Conversions by the office program (each run with its own profile and a time limit), and the
// written sheet's cell texts and row heights fitted to wrapped text.
#include "ExcelSheet.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OfficeSkip.h"
#include "OleContainer.h"
#include "ZipPackage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <xlsxwriter.h>

namespace {

// Runs the office converter on files written on the spot and checks what comes out: PDF text read
// through pdftotext, the shared strings of a new workbook, or an error and no target.
// WriteWorkbook supplies the input, ScriptProgram a shell script to run in place of the office
// program, and TProgramGuard resets the global program path and time limit that such a test
// changes. Tests of real conversions begin with REQUIRE_OFFICE; the others do without it. The
// WrittenSheet fixture gives its tests a new sheet to fill, and finishes it before the workbook is
// closed.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

#define REQUIRE_OFFICE() AMB_SKIP_WITHOUT_OFFICE()

// A workbook of two rows written straight by the library.
QString WriteWorkbook(const QString& Path) {
  lxw_workbook* book = workbook_new(QFile::encodeName(Path).constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // The widened column holds the 19 letters of the second row's text. The cell to its right is
  // filled, so in a narrow column the text would be cut at the border and the PDF search would
  // miss it.
  worksheet_set_column(sheet, 0, 0, 30, nullptr);
  worksheet_write_string(sheet, 0, 0, U("Наименование").toUtf8().constData(), nullptr);
  worksheet_write_string(sheet, 0, 1, U("Сумма").toUtf8().constData(), nullptr);
  worksheet_write_string(sheet, 1, 0, U("Гвозди оцинкованные").toUtf8().constData(), nullptr);
  worksheet_write_number(sheet, 1, 1, 4321, nullptr);
  // The library writes the file on closing and frees the workbook with its sheets, so nothing may
  // use book or sheet after this, and Path is ready to read only now.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  return Path;
}

// The last argument "-" sends the text to standard output, where it is read as UTF-8. If pdftotext
// cannot be started, the wait fails, the test is marked failed and the returned text is empty.
QString PdfText(const QString& Pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString ScriptProgram(const QString& Dir, const QByteArray& Body) {
  const QString path = Dir + QStringLiteral("/soffice");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\n" + Body + "\n");
  // Closed before it is run: Linux refuses to execute a file that is still open for writing. The
  // owner's execute permission is needed as well, since the script is started as a program.
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Resets the two globals when the test's scope ends, also after an early return or an exception;
// otherwise later conversions in this process would run the script or stop after half a second.
// The limit goes back to 120000 ms, two minutes.
struct TProgramGuard {
  ~TProgramGuard() {
    OfficeSetup::ProgramOverride.clear();
    OfficeConvertTimeoutMs = 120000;
  }
};

}  // namespace

TEST(OfficeConvert, WorkbookAndDocumentBecomePdf) {
  REQUIRE_OFFICE();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
  ConvertOfficeDocument(WriteWorkbook(dir.filePath(QStringLiteral("book.xlsx"))), pdf);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(U("Гвозди оцинкованные"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("4321"))) << text.toStdString();

  TOleContainer letter;
  letter.CreateObject(QStringLiteral("Word.Document"));
  const QString docx = dir.filePath(QStringLiteral("letter.docx"));
  letter.SaveAsDocument(docx);
  const QString letterPdf = dir.filePath(QStringLiteral("letter.pdf"));
  ConvertOfficeDocument(docx, letterPdf);
  QFile out(letterPdf);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // No text was put into the letter, so there is none to search for; the five signature bytes show
  // that a PDF was written.
  EXPECT_TRUE(out.read(5) == "%PDF-");
}

// An old-format workbook comes back as a new-format one with its values.
TEST(OfficeConvert, XlsBecomesXlsx) {
  REQUIRE_OFFICE();
  QTemporaryDir dir;
  const QString xls = dir.filePath(QStringLiteral("old.xls"));
  const QString xlsx = dir.filePath(QStringLiteral("new.xlsx"));
  // The old-format file is itself made by a conversion, so the test covers both directions. Just
  // the two paths are passed: the target's extension is what asks for xls or xlsx.
  ConvertOfficeDocument(WriteWorkbook(dir.filePath(QStringLiteral("book.xlsx"))), xls);
  ConvertOfficeDocument(xls, xlsx);
  QFile f(xlsx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An xlsx package keeps its cell texts in the shared strings part. If that part is absent,
  // strings stays empty and the check below fails.
  QByteArray strings;
  for (const auto& part : UnzipPackage(f.readAll()))
    if (part.first == "xl/sharedStrings.xml") strings = part.second;
  EXPECT_TRUE(QString::fromUtf8(strings).contains(U("Гвозди оцинкованные")));
}

// A damaged workbook, a file that is no office document, or a format the document cannot take:
// the error says why, and the target is neither made nor touched.
TEST(OfficeConvert, FailuresGiveTheErrorAndNoOutput) {
  REQUIRE_OFFICE();
  QTemporaryDir dir;
  QFile good(WriteWorkbook(dir.filePath(QStringLiteral("good.xlsx"))));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  struct Row {
    const char* Name;
    QByteArray Data;
    const char* Target;
    QString Said;
  };
  // Half a workbook still starts like a zip package but has lost the directory at its end, so a
  // load error is expected and not the "no Excel workbook or Word document" one. The third row's
  // data is intact; there the docx target is the reason for refusal.
  const Row rows[] = {
      {"truncated workbook", bytes.left(bytes.size() / 2), "a.pdf", QStringLiteral("could not be loaded")},
      {"not an office file", QByteArray(3000, 'x'), "b.pdf", U("не является книгой Excel или документом Word")},
      {"workbook to a text format", bytes, "c.docx", U("нельзя преобразовать в формат docx")},
  };
  for (const Row& r : rows) {
    // The same .xlsx name serves all three rows, so the 3000 letters x have to be refused for
    // their content, not for their extension.
    const QString source = dir.filePath(QStringLiteral("source.xlsx"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(r.Data);
    f.close();
    const QString target = dir.filePath(QString::fromLatin1(r.Target));
    try {
      ConvertOfficeDocument(source, target);
      ADD_FAILURE() << r.Name << ": no error";
    } catch (const EOfficeConvert& e) {
      EXPECT_TRUE(e.Message().contains(r.Said)) << r.Name << ": " << e.Message().toStdString();
    }
    // The targets differ from row to row, so a file found here could come only from this row's
    // conversion.
    EXPECT_FALSE(QFileInfo::exists(target)) << r.Name;
  }
}

// Each run has its own profile: two at once both finish.
TEST(OfficeConvert, TwoConversionsAtOnce) {
  REQUIRE_OFFICE();
  QTemporaryDir dir;
  const QString book = WriteWorkbook(dir.filePath(QStringLiteral("book.xlsx")));
  QString errors[2];
  // An exception that leaves a thread's function ends the whole process, so the error is caught
  // here and its text kept. Each thread writes its own element of errors and its own output file,
  // and the elements are read after both joins, so no lock is needed.
  auto run = [&](int i) {
    try {
      ConvertOfficeDocument(book, dir.filePath(QStringLiteral("out%1.pdf").arg(i)));
    } catch (const EAmbError& e) {
      errors[i] = e.Message();
    }
  };
  std::thread a(run, 0), b(run, 1);
  a.join();
  b.join();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(errors[i].isEmpty()) << errors[i].toStdString();
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("out%1.pdf").arg(i))).contains(QStringLiteral("4321"))) << i;
  }
}

// A session lends its one profile to its conversions; a separate session's profile goes with it,
// and a failed run does not leave its profile to the next.
TEST(OfficeConvert, ASessionKeepsItsProfileWarm) {
  REQUIRE_OFFICE();
  QTemporaryDir dir;
  const QString book = WriteWorkbook(dir.filePath(QStringLiteral("book.xlsx")));
  std::unique_ptr<TOfficeSession> own = TOfficeSession::StartSeparate();
  EXPECT_FALSE(own->IsShared());
  const QString profile = own->ProfileDir();
  // The profile lies inside the session's work directory, so removing that directory at the end
  // takes the profile with it.
  ASSERT_TRUE(profile.startsWith(own->WorkDir()));
  ConvertOfficeDocument(book, dir.filePath(QStringLiteral("one.pdf")), own.get());
  ASSERT_TRUE(QFileInfo(profile).isDir());
  // Entries in the directory show that the run really used this profile and that it was kept after
  // a successful conversion, ready for the second one.
  const QStringList made = QDir(profile).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  EXPECT_FALSE(made.isEmpty());
  ConvertOfficeDocument(book, dir.filePath(QStringLiteral("two.pdf")), own.get());
  EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("two.pdf"))).contains(QStringLiteral("4321")));

  QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  QFile good(book);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  bad.write(bytes.left(bytes.size() / 2));
  bad.close();
  // The damaged file goes through the same session, so it is the profile of the two good runs that
  // has to be gone afterwards. The session object itself lives on until the reset below.
  EXPECT_THROW(ConvertOfficeDocument(bad.fileName(), dir.filePath(QStringLiteral("bad.pdf")), own.get()), EOfficeConvert);
  EXPECT_FALSE(QFileInfo::exists(profile));

  // The path is taken while the session exists, because own is null after the reset.
  const QString workDir = own->WorkDir();
  own.reset();
  EXPECT_FALSE(QFileInfo::exists(workDir));
}

// Without the program, and with one that hangs past the time limit (stopped with what it started).
TEST(OfficeConvert, MissingOrHangingProgram) {
  // The office program is not required here: the override names first a file that does not exist,
  // then a script. The guard is declared before either is set.
  TProgramGuard guard;
  QTemporaryDir dir;
  const QString book = WriteWorkbook(dir.filePath(QStringLiteral("book.xlsx")));
  const QString target = dir.filePath(QStringLiteral("out.pdf"));
  OfficeSetup::ProgramOverride = dir.filePath(QStringLiteral("none"));
  try {
    ConvertOfficeDocument(book, target);
    ADD_FAILURE() << "no error without the program";
  } catch (const EOfficeConvert& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("LibreOffice"))) << e.Message().toStdString();
  }
  const QString marker = dir.filePath(QStringLiteral("child-alive"));
  OfficeSetup::ProgramOverride =
      ScriptProgram(dir.path(), "(sleep 3; touch '" + QFile::encodeName(marker) + "') & sleep 30");
  OfficeConvertTimeoutMs = 500;
  try {
    ConvertOfficeDocument(book, target);
    ADD_FAILURE() << "no error from a hanging program";
  } catch (const EOfficeConvert& e) {
    // The limit of 500 ms is reported as 1 second; cutting it down to whole seconds would give 0.
    EXPECT_TRUE(e.Message().contains(U("за 1 с"))) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(target));
  // With the 0.5 seconds already spent, at least 4.5 have passed since the script started, well
  // beyond the 3 at which a surviving child would have made the marker.
  QThread::sleep(4);
  EXPECT_FALSE(QFileInfo::exists(marker)) << "a process the program started outlived the time limit";
}

// ---- the written sheet ----

class WrittenSheet : public ::testing::Test {
protected:
  void SetUp() override {
    Book = workbook_new(QFile::encodeName(Dir.filePath(QStringLiteral("s.xlsx"))).constData());
    Sheet = std::make_unique<TExcelSheet>(Book, workbook_add_worksheet(Book, nullptr));
  }
  // Finish comes first because workbook_close frees the worksheet that Sheet was built on.
  void TearDown() override {
    Sheet->Finish();
    workbook_close(Book);
  }
  QTemporaryDir Dir;
  lxw_workbook* Book = nullptr;
  std::unique_ptr<TExcelSheet> Sheet;
};

TEST_F(WrittenSheet, CellValueTexts) {
  TExcelCellStyle plain;
  TExcelCellStyle text;
  text.NumberFormat = QStringLiteral("@");
  Sheet->WriteCell(0, 0, QStringLiteral("\"12,5\""), plain);
  Sheet->WriteCell(0, 1, QStringLiteral("\"0\""), plain);
  Sheet->WriteCell(0, 2, QStringLiteral("\"  Итого  \""), plain);
  Sheet->WriteCell(0, 3, QStringLiteral("\"0012\""), text);
  Sheet->WriteCell(0, 4, QString(), plain);
  Sheet->WriteCell(0, 5, QStringLiteral("                           120"), text);
  struct Row {
    int Col;
    QString Text;
  };
  // In the plain style a zero reads as empty and the blanks around a word go; in the text format
  // "@" the code 0012 keeps its leading zeros. Column 9 was never written and reads as empty, like
  // the empty value in column 4.
  const Row rows[] = {{0, QStringLiteral("12,5")}, {1, QString()}, {2, U("Итого")}, {3, QStringLiteral("0012")},
                      {4, QString()}, {5, QStringLiteral("120")}, {9, QString()}};
  for (const Row& r : rows) EXPECT_EQ(CellValueText(*Sheet, 0, r.Col), r.Text) << "column " << r.Col;
  EXPECT_EQ(Sheet->CellString(0, 5), QStringLiteral("120")) << "the text written, without its padding";
}

// A wrapped text makes its row taller, less so over a merged range's whole width; a row never gets
// lower; an unwrapped or empty cell changes nothing.
TEST_F(WrittenSheet, RowHeightsFitWrappedText) {
  const QString text = U("Длинное наименование товара, которое не помещается в одну строку ячейки");
  TExcelCellStyle wrap;
  wrap.WordWrap = true;
  Sheet->SetColumnWidth(0, 12);
  Sheet->SetColumnWidth(1, 12);
  Sheet->SetColumnWidth(2, 12);
  Sheet->WriteCell(0, 0, text, wrap);
  // The text has 71 characters: about six lines in one column of width 12, but about two across
  // the merged 36. Hence the expected order of heights: single cell, merged range, default row.
  Sheet->MergeCells(1, 0, 1, 2, text, wrap);
  Sheet->WriteCell(2, 0, text, TExcelCellStyle());
  Sheet->WriteCell(3, 0, text, wrap);
  // Set before the fitting loop and higher than the text needs, so a fit that simply assigned its
  // own result would lower the row.
  Sheet->SetRowHeight(3, 200);
  Sheet->WriteCell(4, 0, QString(), wrap);
  for (int r = 0; r < 5; ++r) AutoFitMergedRow(*Sheet, r, 0);
  const double single = Sheet->RowHeight(0);
  const double merged = Sheet->RowHeight(1);
  EXPECT_GT(single, merged);
  EXPECT_GT(merged, ExcelDefaultRowHeight);
  EXPECT_DOUBLE_EQ(Sheet->RowHeight(2), ExcelDefaultRowHeight);
  EXPECT_DOUBLE_EQ(Sheet->RowHeight(3), 200);
  EXPECT_DOUBLE_EQ(Sheet->RowHeight(4), ExcelDefaultRowHeight);
}

TEST(ExcelWidths, PixelWidthOfAColumn) {
  const int average = AverageCharWidth(QString::fromLatin1(ExcelStandardFont), ExcelStandardFontSize);
  // Zero is the answer when a font name gives no width, as the 32-letter name below does, so the
  // average must be at least 1 for the next check to mean anything. An average of 7, for example,
  // makes 10 characters 7 * 10 + 5 = 75 pixels.
  ASSERT_GE(average, 1);
  EXPECT_EQ(ExcelColumnPixelWidth(10), average * 10 + 5);
  EXPECT_EQ(AverageCharWidth(QString(32, QLatin1Char('A')), 11), 0);
}
