/*
 * Puts the caller's query into a locally built grid window, and either runs the window or passes
 * it to the hook.
 */
#include "QueryInGrid.h"

#include "GridPrintParms.h"
#include "GridTools.h"
#include "WindowActions.h"

#include <functional>

namespace QueryInGridHooks {
std::function<void(TGridTools& Window)> Shown;
}  // namespace QueryInGridHooks

void ShowQueryInGrid(TDataSet* Query, const QString& Caption) {
  TGridTools window;
  window.setWindowTitle(Caption);
  window.GridTitle = Caption;
  if (auto* parms = dynamic_cast<TGridPrintParms*>(window.PrintParms)) {
    parms->DrawingType = 2;
    parms->Totals.Enabled = false;
  }
  window.SetActions(MakeActionSet({}));
  window.SetAutoWidth(true);
  window.KeepQueryOpen = true;
  window.SetDataSet(Query);
  if (QueryInGridHooks::Shown) QueryInGridHooks::Shown(window);
  else window.Execute();
  // Detaching the query before the window is destroyed leaves the window no dataset to act on.
  window.SetDataSet(nullptr);
}
