// The bill prints eng reaches through setl's one bill print service: the two invoice
// configurations stand registered in eng's process, with their captions.
#include "ReportConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(EngBillPrint, InvoiceConfigurationsAreRegistered) {
  const struct {
    const char *Name, *Caption;
  } cases[] = {{"SchSf", "Счет и Счет-Фактура"}, {"SchFac", "Счет-Фактура"}};
  for (const auto& c : cases) {
    const TRepCfg* cfg = RepCfgList().FindCfg(QLatin1String(c.Name));
    ASSERT_NE(cfg, nullptr) << c.Name;
    EXPECT_EQ(cfg->Caption, QString::fromUtf8(c.Caption)) << c.Name;
  }
}

}  // namespace
