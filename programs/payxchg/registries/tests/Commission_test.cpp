// The bank's commission both ways, the export text cleaning and the names of the TC files.
#include "CbTpWindows.h"
#include "ExchangeConfig.h"
#include "PayxchgTestUtil.h"
#include "SaldoExport.h"

#include <gtest/gtest.h>

using payxchg_test::U;

namespace {

Currency C(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }

// The commission is rounded to kopecks first and then subtracted. One percent of 0.50 is 0.005,
// which becomes 0.01 and leaves 0.49, while rounding the net 0.495 itself would give 0.50. A
// negative percent adds to the amount.
TEST(Commission, NetOfCommissionInFixedPoint) {
  struct Row {
    double Percent;
    const char* Amount;
    const char* Net;
  };
  const Row rows[] = {
      {1.5, "1000.00", "985.00"},  {1.2, "333.33", "329.33"},  // 3.99996 rounds to 4.00
      {0, "333.33", "333.33"},     {1.0, "0.50", "0.49"},      // 0.005 goes away from zero
      {-1.0, "100.00", "101.00"},  {2.5, "-10.00", "-9.75"},   {0.7, "1234567.89", "1225925.91"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(NetOfCommission(r.Percent, C(r.Amount)).ToString(2), QString::fromLatin1(r.Net)) << r.Percent << " " << r.Amount;
}

// The inverse divides by the share left after commission: 1234.56 / 0.98 is 1259.755..., shown as
// 1259.76. At 100 percent that share is zero and the amount comes back unchanged, while 110
// percent gives a negative divisor and -1000.00.
TEST(Commission, GrossUpByCommissionInFixedPoint) {
  struct Row {
    double Percent;
    const char* Amount;
    const char* Gross;
  };
  const Row rows[] = {
      {2, "1234.56", "1259.76"}, {3, "100.00", "103.09"}, {0, "1234.56", "1234.56"}, {100, "1234.56", "1234.56"},
      {2, "0", "0.00"},          {1.5, "0.01", "0.01"},   {110, "100.00", "-1000.00"}, {2, "-49.00", "-50.00"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GrossUpByCommission(r.Percent, C(r.Amount)).ToString(2), QString::fromLatin1(r.Gross)) << r.Percent << " " << r.Amount;
}

TEST(Commission, CleanExportTextKeepsTheBanksCharacters) {
  struct Row {
    int MaxLen;
    const char* Text;
    const char* Clean;
  };
  // A limit of 0 means no cut. The field separator turns into a slash and the numero sign into N,
  // while quotes, semicolon and tab each become one space, so the length stays the same until the
  // cut.
  const Row rows[] = {
      {0, "Иванов|Пётр №5", "Иванов/Пётр N5"},
      {0, "Ёжик ёж, ул. 1-я/2 =", "Ёжик ёж, ул. 1-я/2 ="},
      {0, "a\"b'c;d\te", "a b c d e"},
      {0, "Qwerty xyz 09", "Qwerty xyz 09"},
      {5, "абвгдеж", "абвгд"},
  };
  for (const Row& r : rows) EXPECT_EQ(CleanExportText(r.MaxLen, U(r.Text)), U(r.Clean)) << r.Text;
  EXPECT_EQ(CleanExportText(60, QString(80, QChar(u'Я'))).size(), 60);
}

// The district code is padded to three digits and the payer code is not, so 123 and 7 give 1237.
// The file name takes day, month, the last digit of the year and the number: 5 March 2009, number
// 2, gives 050392.
TEST(Commission, AccountAndFileNames) {
  EXPECT_EQ(PayerAccountCode(1, 1501), QStringLiteral("0011501"));
  EXPECT_EQ(PayerAccountCode(123, 7), QStringLiteral("1237"));
  EXPECT_EQ(SaldoRegistryFileName(TDateTime::EncodeDate(2009, 3, 5), 2, QStringLiteral("txt")), QStringLiteral("TC050392.txt"));
  EXPECT_EQ(SaldoRegistryFileName(TDateTime::EncodeDate(2020, 12, 31), 11, QStringLiteral("s")), QStringLiteral("TC3112011.s"));
}

TEST(Commission, PercentTakenAsWrittenDecimal) {
  EXPECT_EQ(PercentDecimal(1.2).Raw(), 12000);
  EXPECT_EQ(PercentDecimal(1.235).Raw(), 12350);
  EXPECT_EQ(PercentDecimal(-0.1).Raw(), -1000);
}

class ConfigTest : public payxchg_test::DbTest {};

TEST_F(ConfigTest, EmptyTableReadsBlankAndSaveInsertsThenUpdates) {
  QString code = QStringLiteral("x"), ext = QStringLiteral("y");
  // The variables start non-blank so that the checks prove the read overwrites them even when the
  // table has no row.
  double exp = 9, imp = 9;
  ReadExchangeConfig(Query.get(), code, ext, exp, imp);
  EXPECT_TRUE(code.isEmpty());
  EXPECT_TRUE(ext.isEmpty());
  EXPECT_EQ(exp, 0);
  EXPECT_EQ(imp, 0);

  // The six-character code is stored cut to five and 1.23456 is stored as 1.235.
  SaveExchangeConfig(Query.get(), QStringLiteral("012345"), QStringLiteral("txt"), 1.23456, 1.5);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flConfig")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CbCode || ' ' || PrcExpToCB || ' ' || PrcImpFromCB FROM flConfig")),
            QStringLiteral("01234 1.235 1.5"));

  // With a second row present the save updates both, so the settings agree whichever row is read.
  Admin->Exec(QStringLiteral("INSERT INTO flConfig (CbCode) VALUES ('other');"));
  SaveExchangeConfig(Query.get(), QStringLiteral("777"), QStringLiteral("dat"), 2, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CbCode || '.' || CbExt || ' ' || PrcExpToCB, ';' ORDER BY Id) FROM flConfig")),
            QStringLiteral("777.dat 2;777.dat 2"));
  const TExchangeConfig c = ReadExchangeConfig(Query.get());
  EXPECT_EQ(c.CbCode, QStringLiteral("777"));
  EXPECT_EQ(c.PrcExpToCB, 2);
}

}  // namespace
