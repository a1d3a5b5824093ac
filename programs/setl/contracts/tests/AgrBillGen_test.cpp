// The numbering of the bills the contract list generates, and the message of a run.
#include "AgrBillGen.h"

#include <gtest/gtest.h>

namespace {

TEST(AgrBillGen, CountersAndContractNumbers) {
  // Source 2 has 0 as its third value, so it gets no row and is counted as preliminary; the spaces
  // around 10 must be gone when the contract's own number is used.
  const std::vector<TAgrBillSource> sources{{1, QStringLiteral(" 10 "), 16}, {2, QStringLiteral("11"), 0}, {3, QStringLiteral("12/а"), 32},
                                            {4, QStringLiteral("13"), 48}};
  // Counters advance only for rows issued: 100 with step 5 gives contract 3 the number 105, not
  // 110. A start that is no number, such as empty text, begins at 1, and step 0 repeats the start.
  const struct {
    const char* Reg;
    const char* Trb;
    qint64 Step;
    bool FromContract;
    const char* Rows;
  } cases[] = {
      {"100", "7", 5, false, "1:100:7,3:105:12,4:110:17"},
      // Beyond 32 bits the registration counter goes on.
      {"9999999999", "1", 1, false, "1:9999999999:1,3:10000000000:2,4:10000000001:3"},
      {"П-1", "", 2, false, "1:1:1,3:3:3,4:5:5"},
      {"100", "7", 0, false, "1:100:7,3:100:7,4:100:7"},
      {"100", "7", 5, true, "1:10:10,3:12/а:12/а,4:13:13"},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the call sets the count itself.
    int preliminary = -1;
    const auto rows = NumberedBillRows(sources, QString::fromUtf8(c.Reg), QString::fromUtf8(c.Trb), c.Step, c.FromContract, preliminary);
    QStringList text;
    for (const auto& r : rows) text << QString::number(r.AgrKey) + QLatin1Char(':') + r.NumReg + QLatin1Char(':') + r.NumTrb;
    EXPECT_EQ(text.join(QLatin1Char(',')).toStdString(), c.Rows) << c.Reg << c.FromContract;
    EXPECT_EQ(preliminary, 1) << c.Reg;
  }
  // Zero counts leave their lines out.
  EXPECT_EQ(BillGenerationMessage(3, 0, 0), QStringLiteral("Сформировано=3"));
  EXPECT_EQ(BillGenerationMessage(0, 1, 2), QString::fromUtf8("Сформировано=0\r\nПредварительных договоров=1\r\nНачислена нулевая сумма=2"));
}

}  // namespace
