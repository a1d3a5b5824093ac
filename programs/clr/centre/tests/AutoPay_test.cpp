// The branch code read from the purpose of payment.
#include "AutoPay.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseCouCode, ReadsTheBranchCodeAfterEachFormOfTheMarker) {
  const struct {
    const char* Text;
    int Code;
  } cases[] = {
      {"ОПЛАТА ЦОУ-7 ЗА МАЙ", 7},
      {"филиал №105", 105},
      {"ЦОУ 12", 0},
      {"за охрану по договору 15 цоу-9", 9},
      {"цoy 3", 3},  // Latin o and y
      {"цоy 4", 4},  // Latin y
      {"цoу 5", 5},  // Latin o
      {"ц0у 6", 6},  // zero
      {"ц0y 8", 8},  // zero and Latin y
      {"филиaл-20", 20},  // Latin a
      {"ЦОУ-123 и ЦОУ-1", 123},
      {"ЦОУ-124", 0},
      {"ЦОУ без номера", 0},
      {"оплата по счету 7", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCouCode(QString::fromUtf8(c.Text)), c.Code) << c.Text;
}

}  // namespace
