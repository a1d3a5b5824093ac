/*
 * Prints the collection order of a demand with the configured margins and the query that includes
 * the tax requisites, and registers the form under "InPor".
 */
#include "PrIncPorForm.h"

#include "PrPltTrebByPltForm.h"
#include "AmbQuery.h"

TprIncPorForm::TprIncPorForm() {
  if (const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("InPor"))) {
    LMargin = cfg->LMargin;
    TMargin = cfg->TMargin;
  }
  TitleQR->SQL().Assign(PltPrintSql(true));
}

TRepCfg* RegisterIncPorConfig() {
  TRepCfg* cfg = RegisterDemandPrintConfig([] { return std::make_unique<TprIncPorForm>(); }, QStringLiteral("InPor"),
                                           QStringLiteral("Инкассовое поручение"));
  // Orientation 0 becomes 1; others stay.
  if (cfg) cfg->Orientation = cfg->Orientation == 0 ? 1 : cfg->Orientation;
  return cfg;
}
