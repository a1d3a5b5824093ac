#include "GridBil.h"
#include "SetlOpeners.h"

namespace {
// setl's main window opens the bill list of a place (Kind: its position in the place list) and
// the penalty history through its opener table; the bill windows lie below this library.
const bool kBillListOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("TGridBil"), [](QWidget* Main, int Kind) { OpenBillList(Main, Kind); });
  RegisterSetlOpener(QStringLiteral("NGFineHst"), [](QWidget*, int) { OpenFineHistory(); });
  return true;
}();
}  // namespace
