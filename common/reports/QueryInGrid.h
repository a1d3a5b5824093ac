#pragma once
#include <QtCore/QString>

#include <functional>

class TDataSet;
class TGridTools;

// Shows an open query in a plain read-only list window: automatic column widths, Caption as
// its title, no record actions, printed with all lines and without totals. The window runs
// modally and is freed when it closes; the query stays the caller's, open.
void ShowQueryInGrid(TDataSet* Query, const QString& Caption);

namespace QueryInGridHooks {
// When set, called with the window instead of running it (tests look at it there).
extern std::function<void(TGridTools& Window)> Shown;
}  // namespace QueryInGridHooks
