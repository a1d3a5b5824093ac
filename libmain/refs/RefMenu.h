#pragma once
#include <QtCore/QList>

class TCustomMainForm;

// The numbers of the registered references that have a class, in registry order.
QList<int> RegisteredRefNumbers();
// Adds to the main window's "Справочники" menu an item for every registered reference with a
// class that has none yet; a click opens the reference's list window through the main
// window's reference hooks (InstallRefHooks).
void AddReferencesMenu(TCustomMainForm* Form);
