#pragma once
#include <QtCore/QString>
#include <QtCore/Qt>

// The name of a window action code ("Добавление", "Изменение", ...) for captions and the SQL
// monitor; empty for a code without one.
QString EditModeName(int Action);

// The action a key press of a simple list stands for (0 none): Ctrl+Enter change, Ctrl+C copy;
// without modifiers Enter select (in SelectMode) or change, Insert add, Delete delete.
int KeyToActionCode(int Key, Qt::KeyboardModifiers Shift, bool SelectMode);
