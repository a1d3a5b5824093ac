// The typed text of a distribution cell.
#include "Disp.h"

#include <gtest/gtest.h>

namespace {

TEST(DispCellValue, TypedTextRule) {
  struct Row {
    const char* Text;
    bool Ok;
    bool Empty;
    const char* Value;
  };
  const Row rows[] = {
      {"1 234,50", true, false, "1234.5"},  {" 100.00 ", true, false, "100"},   {"50,25 р.", false, false, "0"},  {"50,25 руб", true, false, "50.25"},
      {"-7", true, false, "-7"},            {"", true, true, "0"},              {"   ", true, true, "0"},
      {"abc", false, true, "0"},             {"1,2,3", false, false, "0"},       {"--5", false, false, "0"},
      {"12.3456", true, false, "12.3456"},
  };
  for (const Row& r : rows) {
    Currency value;
    bool empty = false;
    const bool ok = DispCellValue(QString::fromUtf8(r.Text), value, empty);
    EXPECT_EQ(ok, r.Ok) << r.Text;
    // For refused text only the return value is compared, so the Empty and Value entries of rows
    // such as "abc" or "1,2,3" play no part.
    if (!ok) continue;
    EXPECT_EQ(empty, r.Empty) << r.Text;
    // ToString drops trailing zeros, so " 100.00 " comes back as 100 and "1 234,50" as 1234.5.
    EXPECT_EQ(value.ToString(), QString::fromLatin1(r.Value)) << r.Text;
  }
}

}  // namespace
