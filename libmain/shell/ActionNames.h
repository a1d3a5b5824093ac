#pragma once
#include <QtCore/QString>

// The display name of a window action code ("Добавление", "Изменение", ...); empty for a code
// without one.
QString ActionDisplayName(int Action);
