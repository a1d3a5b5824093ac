// The import of a department's budget execution analysis from its workbook: the number and
// date readers by table, the header checks, and the stored lines on the real test cluster.
#include "CbcImport.h"
#include "DateTexts.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"
#include "XLWorkbook.h"

#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

namespace {

using namespace ledgertest;

// Spaces between digits are dropped, and a comma or a dot serves as the decimal mark, but not both
// in one number: "1 234,50" reads as 1234.5 while "1,234.50" is refused. Empty text counts as
// zero, and "0,00005" shows rounding to four decimals, giving 0.0001.
TEST(CbcImportParse, Numbers) {
  struct Case {
    const char* Text;
    const char* Value;  // nullptr: refused
  } cases[] = {{"1 234,50", "1234.5"}, {"1234.5", "1234.5"}, {"-7,25", "-7.25"}, {"", "0"}, {"12.", "12"},
               {"0,00005", "0.0001"}, {"1,234.50", nullptr}, {"1.2.3", nullptr}, {"--5", nullptr}};
  for (const Case& c : cases) {
    if (!c.Value) {
      try {
        ParseImportNumber(U(c.Text), false);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing,
        // so the catch below does not swallow it.
        ADD_FAILURE() << c.Text;
      } catch (const EAmbError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), U("Недопустимое значение: ") + U(c.Text));
      }
      continue;
    }
    EXPECT_EQ(ParseImportNumber(U(c.Text), false), Currency::Parse(QLatin1String(c.Value))) << c.Text;
  }
  // The second argument makes a value mandatory: with true a zero is refused, while the table
  // above passes false and accepts even empty text.
  EXPECT_THROW(ParseImportNumber(QStringLiteral("0"), true), EAmbError);
}

TEST(CbcImportParse, Dates) {
  // A two-digit year is taken into the 2000s, and day and month need no leading zero.
  EXPECT_EQ(ParseSheetDate(QStringLiteral("1.1.12"), true), TDateTime::EncodeDate(2012, 1, 1));
  EXPECT_EQ(ParseSheetDate(QStringLiteral("30.06.2013"), true), TDateTime::EncodeDate(2013, 6, 30));
  EXPECT_EQ(ParseSheetDate(QStringLiteral(" "), false), TDateTime());
  // The first has the right shape but names a day February lacks, the second uses the wrong
  // separator, the third has no year.
  for (const char* bad : {"31.2.13", "1/1/12", "1.1"}) EXPECT_THROW(ParseSheetDate(QLatin1String(bad), true), EAmbError) << bad;
  try {
    ParseSheetDate(QString(), true);
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), U("Отсутствует дата"));
  }
}

// One report row, held as text just as it goes into the cells: the four code parts fill columns B
// to E, then come F and G, and the ten amounts fill H to Q.
struct TLine {
  const char* Cbc[4];
  const char* Cosgu;
  const char* Acc;
  const char* Amounts[10];
};

// Writes a workbook of the report's layout; HiddenFirst puts the lines on a second sheet.
QString WriteBook(const QString& Folder, const char* Title, const char* Reg, const char* Beg, const QList<TLine>& Lines, bool HiddenFirst,
                  const char* Year = "2013", const char* RegName = "Отдел 7") {
  // The name is fixed, so a second call with the same folder replaces the earlier book. A test
  // that writes several must load each one before writing the next.
  const QString path = Folder + QStringLiteral("/an.xlsx");
  lxw_workbook* wb = workbook_new(path.toUtf8().constData());
  lxw_worksheet* head = workbook_add_worksheet(wb, "Hdr");
  lxw_worksheet* lines = HiddenFirst ? workbook_add_worksheet(wb, "Lines") : head;
  // Rows and columns count from zero, so this is B1 and the next line is E2. Everything is written
  // as strings, leaving the reading of numbers and dates to the importer.
  worksheet_write_string(head, 0, 1, Title, nullptr);
  worksheet_write_string(head, 1, 4, Year, nullptr);
  worksheet_write_string(head, 1, 7, "полугодие", nullptr);
  worksheet_write_string(head, 1, 9, Reg, nullptr);
  worksheet_write_string(head, 1, 10, RegName, nullptr);
  worksheet_write_string(head, 2, 6, Beg, nullptr);
  // The end of the period is fixed, so Beg alone decides whether the dates fit a half-year: 1.1.13
  // does, 1.2.13 does not.
  worksheet_write_string(head, 2, 7, "30.06.13", nullptr);
  int row = 5;
  for (const TLine& l : Lines) {
    for (int i = 0; i < 4; ++i) worksheet_write_string(lines, row, 1 + i, l.Cbc[i], nullptr);
    worksheet_write_string(lines, row, 5, l.Cosgu, nullptr);
    worksheet_write_string(lines, row, 6, l.Acc, nullptr);
    for (int i = 0; i < 10; ++i) worksheet_write_string(lines, row, 7 + i, l.Amounts[i], nullptr);
    ++row;
  }
  if (HiddenFirst) {
    // The first sheet is active by default and an active sheet cannot be hidden, so another one is
    // activated before the header sheet is hidden.
    worksheet_activate(lines);
    worksheet_hide(head);
  }
  // The file is written only here, and the workbook and sheet pointers are invalid afterwards.
  workbook_close(wb);
  return path;
}

class CbcImportTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The seeded row has the department, year and period (7, 2013, 2) that the test header yields,
    // so an import finds something to replace.
    Admin->Exec(U("TRUNCATE BuhAnIspBud;"
                  "INSERT INTO BuhAnIspBud (Reg,RegName,CYear,CMonth,CBC,COSGU,Kt304) VALUES (7,'Отдел 7',2013,2,'OLD','211',1);"));
  }
  QString Rows() {
    // concat turns NULL into empty text, so the seeded row, with only Kt304 set, reads
    // "OLD/211///1.0000//".
    return Scalar(QStringLiteral("SELECT string_agg(concat(CBC,'/',COSGU,'/',Acc,'/',DT,'/',Kt304,'/',VPer,'/',KTend),';' ORDER BY ID) FROM BuhAnIspBud"));
  }
  QTemporaryDir Dir;
};

// Amounts 0, 2, 6 and 9 are the ones Rows shows as DT, Kt304, VPer and KTend. The second line is
// all zeros; the third mixes blanks with 60, so it is kept and its blanks are stored as zero.
const QList<TLine> kLines{{{"002", "0104", "0000000000", "500"}, "211", "302.11", {"10", "0", "1 234,50", "1000", "234,5", "0", "5", "0", "0", "7"}},
                          {{"002", "0104", "0000000000", "500"}, "212", "", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
                          {{"002", "0104", "0000000000", "500"}, "213", "", {"", "", "60", "", "60", "", "", "", "", ""}}};

// The lines come from the first visible sheet (the header sheet hidden); an all-zero line is
// skipped; the earlier rows are replaced only after "Да".
TEST_F(CbcImportTest, ImportsVisibleSheetAndReplacesOnYes) {
  TXLWorkbook book;
  book.LoadFromFile(WriteBook(Dir.path(), "Анализ использования бюджета", "7", "1.1.13", kLines, true));
  TCbcImportHeader h;
  ASSERT_TRUE(ReadImportHeader(book, h));
  EXPECT_EQ(h.Reg, 7);
  EXPECT_EQ(h.Year, 2013);
  EXPECT_EQ(h.Period, 2);
  const int sheet = FindVisibleSheet(book);
  EXPECT_EQ(sheet, 1);
  {
    // The inner block ends this prompter before the one answering "Да" is created.
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    EXPECT_FALSE(ImportSheet(book, sheet, h));
    EXPECT_EQ(prompter.Texts(), QStringList{U("По Отдел 7 есть записи за  полугодие. Заменить?")});
  }
  EXPECT_EQ(Rows(), U("OLD/211///1.0000//"));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  EXPECT_TRUE(ImportSheet(book, sheet, h));
  // The four code parts are joined without separators: 002, 0104, 0000000000 and 500 give the 20
  // digits. The 212 line is absent.
  EXPECT_EQ(Rows(), U("00201040000000000500/211/302.11/10.0000/1234.5000/5.0000/7.0000;00201040000000000500/213//0.0000/60.0000/0.0000/0.0000"));
}

// An amount that cannot be read stops the import before the earlier rows are touched.
TEST_F(CbcImportTest, BadAmountKeepsEarlierRows) {
  QList<TLine> lines = kLines;
  // The bad amount sits in the last line, after lines that read well, so a line-by-line
  // replacement would already have changed the table.
  lines[2].Amounts[2] = "1,234.50";
  TXLWorkbook book;
  book.LoadFromFile(WriteBook(Dir.path(), "Анализ использования бюджета", "7", "1.1.13", lines, false));
  TCbcImportHeader h;
  ASSERT_TRUE(ReadImportHeader(book, h));
  amb::test::ScriptedPrompter prompter;
  try {
    ImportSheet(book, FindVisibleSheet(book), h);
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), U("Недопустимое значение: 1,234.50"));
  }
  // No question was asked either: the amounts are read before the user is asked about replacing.
  EXPECT_EQ(prompter.Texts(), QStringList{});
  EXPECT_EQ(Rows(), U("OLD/211///1.0000//"));
}

// Each header check with its message; a department that is not a number is refused in words.
TEST_F(CbcImportTest, HeaderMessages) {
  // An empty Messages marks the wrong-period case. The upper-case title gets as far as the
  // department check, which shows that the title is compared without regard to case.
  struct Case {
    const char* Title;
    const char* Reg;
    const char* Beg;
    QStringList Messages;
    const char* Year = "2013";
    const char* RegName = "Отдел 7";
  } cases[] = {{"Отчет", "7", "1.1.13", {U("Файл не является отчетом")}},
               {"АНАЛИЗ ИСПОЛЬЗОВАНИЯ БЮДЖЕТА", "0", "1.1.13", {U("Нет номера отдела")}},
               {"Анализ использования бюджета", "7", "1.1.13", {U("Нет названия отдела")}, "2013", ""},
               {"Анализ использования бюджета", "7", "1.1.13", {U("Нет года отчета")}, "0"},
               {"Анализ использования бюджета", "7", "1.2.13", {}}};
  for (const Case& c : cases) {
    TXLWorkbook book;
    book.LoadFromFile(WriteBook(Dir.path(), c.Title, c.Reg, c.Beg, kLines, false, c.Year, c.RegName));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // The period case has a second answer ready and checks only the last text, so a message before
    // "Неверный период" is tolerated.
    if (c.Messages.isEmpty()) prompter.Answer(IDOK);
    TCbcImportHeader h;
    EXPECT_FALSE(ReadImportHeader(book, h)) << c.Title;
    if (!c.Messages.isEmpty()) EXPECT_EQ(prompter.Texts(), c.Messages) << c.Title;
    else EXPECT_EQ(prompter.Texts().last(), U("Неверный период")) << c.Beg;
  }
  TXLWorkbook book;
  book.LoadFromFile(WriteBook(Dir.path(), "Анализ использования бюджета", "семь", "1.1.13", kLines, false));
  TCbcImportHeader h;
  try {
    // Unlike the cases above, this one leaves by an exception instead of a message and a false
    // result.
    ReadImportHeader(book, h);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), U("'семь' не является целым числом"));
  }
}

}  // namespace
