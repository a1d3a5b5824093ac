// The conversions of the take-over workbooks' cells, and a sheet read from a workbook the test
// writes: hidden sheets skipped, dates as dd.mm.yyyy, long codes in whole digits.
#include "AmbError.h"
#include "CardWorkbook.h"
#include "XLWorkbook.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(CardWorkbookCells, NumbersDropSignsAndLettersAndRefuseWhatStillDoesNotConvert) {
  const struct {
    const char* Text;
    const char* Value;  // nullptr: refused
  } cases[] = {{"1 234,50", "1234.5"}, {"-3", "3"},       {"12,5 руб.", "12.5"}, {"", "0"},          {" 7. ", "7"},
               {"0,0004", "0"},        {"0,0005", "0.001"}, {"1,234.50", nullptr}, {"1.2.3", nullptr}, {"..", nullptr}};
  for (const auto& c : cases) {
    if (!c.Value) {
      try {
        ParseSheetNumber(U(c.Text));
        ADD_FAILURE() << c.Text;
      } catch (const EAmbError& e) {
        EXPECT_EQ(e.Message(), U("Недопустимое значение: ") + U(c.Text));
      }
      continue;
    }
    EXPECT_EQ(ParseSheetNumber(U(c.Text)), Quantity::Parse(QLatin1String(c.Value))) << c.Text;
  }
  EXPECT_THROW(ParseSheetNumber(QStringLiteral("0,00"), true), EAmbError);
  EXPECT_EQ(StrToIntOrZero(QStringLiteral(" 42 ")), 42);
  EXPECT_EQ(StrToIntOrZero(QStringLiteral("4x")), 0);
  EXPECT_EQ(NormalizeAccountText(U("сч. 101,35 ")), QStringLiteral(".101.35"));
}

TEST(CardWorkbookCells, DatesReadDayMonthYear) {
  const struct {
    const char* Text;
    int Y, M, D;  // Y 0: no date; -1: refused
  } cases[] = {{"12.03.09", 2009, 3, 12}, {"5.1.1998", 1998, 1, 5}, {"", 0, 0, 0},     {"31.02.09", -1, 0, 0},
               {"1/1/12", -1, 0, 0},      {"1.1", -1, 0, 0},        {"а.б.в", -1, 0, 0}};
  for (const auto& c : cases) {
    if (c.Y < 0) {
      try {
        ParseSheetDate(U(c.Text), false);
        ADD_FAILURE() << c.Text;
      } catch (const EAmbError& e) {
        EXPECT_EQ(e.Message(), U("Недопустимая дата: ") + U(c.Text));
      }
      continue;
    }
    EXPECT_EQ(ParseSheetDate(U(c.Text), false), c.Y ? TDateTime::EncodeDate(c.Y, c.M, c.D) : TDateTime()) << c.Text;
  }
  try {
    ParseSheetDate(QString(), true);
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Отсутствует дата"));
  }
}

TEST(CardWorkbookSheet, TheFirstVisibleSheetIsReadAndEachRowConvertedBeforeAnythingIsKept) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("b.xlsx"));
  lxw_workbook* wb = workbook_new(path.toUtf8().constData());
  lxw_worksheet* hidden = workbook_add_worksheet(wb, "Old");
  lxw_worksheet* sheet = workbook_add_worksheet(wb, "Cards");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd.mm.yy");
  worksheet_write_string(hidden, 0, 0, "old", nullptr);
  worksheet_write_string(sheet, 0, 0, "Head", nullptr);
  worksheet_write_string(sheet, 1, 0, "  Стол ", nullptr);
  worksheet_write_number(sheet, 1, 1, 12345678901234.0, nullptr);
  worksheet_write_number(sheet, 1, 2, 2.5, nullptr);
  lxw_datetime d{2009, 3, 12, 0, 0, 0};
  worksheet_write_datetime(sheet, 1, 3, &d, date);
  worksheet_write_string(sheet, 2, 0, "Шкаф", nullptr);
  worksheet_write_string(sheet, 2, 2, "1 234,50", nullptr);
  worksheet_write_string(sheet, 3, 0, "Стул", nullptr);
  worksheet_write_string(sheet, 3, 2, "1.2.3", nullptr);
  worksheet_write_string(sheet, 5, 0, "after the gap", nullptr);
  worksheet_activate(sheet);
  worksheet_hide(hidden);
  workbook_close(wb);

  std::unique_ptr<TXLWorkbook> book = LoadImportWorkbook(path);
  ASSERT_TRUE(book);
  EXPECT_FALSE(WorkbookHeaderIs(*book, QStringLiteral("head")));
  const int index = VisibleSheet(*book, 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(VisibleSheet(*book, 2), -1);
  const TWorkbookSheet s(*book, index);
  EXPECT_EQ(ReadCellValue(s, 2, 1), U("Стол"));
  EXPECT_EQ(ReadCellText(s, 2, 2), QStringLiteral("12345678901234"));
  EXPECT_EQ(ReadCellText(s, 2, 3), QStringLiteral("3"));
  EXPECT_EQ(ReadCellValue(s, 2, 4), QStringLiteral("12.03.2009"));
  EXPECT_EQ(s.LastRow(), 6);
  const auto convert = [](const TSheetRow& R) { return QStringList{R.Str(1, 3), R.Number(3), R.Date(4)}; };
  try {
    ReadSheetRows(s, convert);
    ADD_FAILURE();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Недопустимое значение: 1.2.3 (строка 4, колонка 3)"));
  }
  const TSheetRows rows = ReadSheetRows(s, [](const TSheetRow& R) { return QStringList{R.Str(1, 3), R.Date(4)}; });
  ASSERT_EQ(rows.Rows.size(), 3u);
  EXPECT_FALSE(rows.Broken);
  EXPECT_EQ(rows.Rows[0], U("('Сто','03/12/2009')"));
  EXPECT_EQ(rows.Rows[1], U("('Шка',NULL)"));
}

}  // namespace
