// The accounting menu of every program that links these reports opens them by item name.
#include "GridRasKasRas.h"
#include "LimReport.h"
#include "MenuBuh.h"

#include <utility>

namespace {

const bool kRegistered = [] {
  for (const auto& [item, form] : {std::pair{"nRasKasRas", TFormClass::Of<TGridRasKasRas>()}, std::pair{"nLimBO", TFormClass::Of<TGridLimBO>()},
                                    std::pair{"nLSLim", TFormClass::Of<TGridLimLS>()}, std::pair{"nLimAcc", TFormClass::Of<TGridLimAcc>()}}) {
    TBuhMenuOpener opener;
    opener.FormClass = form;
    RegisterBuhMenuOpener(QLatin1String(item), opener);
  }
  return true;
}();

}  // namespace
