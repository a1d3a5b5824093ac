/*
 * Defines the filter base's constructor and the three filter hooks, which start as empty
 * std::function objects.
 */
#include "CustomDBFlt.h"

TCustomDBFlt::TCustomDBFlt(QObject* Owner) : QObject(Owner) {}

namespace ListFilterHooks {
std::function<TCustomDBFlt*(QObject* Owner)> CreateFilter;
std::function<bool(TCustomDBFlt* Filter)> RestoreFilterConfig;
std::function<IFilterPage*(QWidget* Page)> CreateFilterPage;
}  // namespace ListFilterHooks
