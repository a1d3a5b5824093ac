// The accounting menu of every program that links these reports opens them by item name.
#include "GridRasKasRas.h"
#include "MenuBuh.h"

namespace {

const bool kRegistered = [] {
  TBuhMenuOpener opener;
  opener.FormClass = TFormClass::Of<TGridRasKasRas>();
  RegisterBuhMenuOpener(QStringLiteral("nRasKasRas"), opener);
  return true;
}();

}  // namespace
