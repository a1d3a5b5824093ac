#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QObject;
class TRepMenuItem;

// The menu item of a workbook report on Owner, captioned Caption, for the report call kinds
// Kinds: a click runs Click with the kind clicked, and a report the user cancels (EAbort) ends
// there quietly. Null while the report tables are missing.
TRepMenuItem* CreateXLReportItem(QObject* Owner, const QString& Caption, const QList<int>& Kinds, const std::function<void(int)>& Click);
