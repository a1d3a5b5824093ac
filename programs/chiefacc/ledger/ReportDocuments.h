#pragma once
#include <QtCore/QString>

#include <functional>

class QObject;

// The documents a workbook report item prints from the window that owns it. In a list: kind 1
// (print) and 2 (preview) the current row, 3 the marked rows, 5 every row, the list disabled
// meanwhile and back on its row after. In an edit window its own document, stored first while
// it is being entered (a refused store prints nothing). Print gets each document's key, read
// from KeyField, and whether it goes to the printer.
void ForEachReportDocument(QObject* OwnerWindow, int Kind, const QString& KeyField, const std::function<void(int Key, bool Print)>& Print);
