#pragma once
#include <QtCore/QString>
#include <functional>

// Export and import of report definitions as folders of table files; the members live on
// TXLObject (XLObject.h), these are what they need from the program around them.

// The label report rows and point rows are kept under: the current workstation's, else the
// program file's name without extension.
QString XLArmLabel();

// Is PointID a point of the running program; and the points reload their report lists after
// an import changed them. By default the registered print points (XLReportPoints); tests
// replace them.
extern std::function<bool(const QString& PointID)> XLPointRegisteredHook;
extern std::function<void()> XLReloadPointsHook;

// The five table names in the order they are written.
inline constexpr const char* kXLTables[] = {"XLReportHdr", "XLReportQry", "XLReportFlt", "XLReportPar", "XLReportPoint"};

// The file of table Table in Folder: Table.xml when there, else Table.adtg; empty when neither.
QString XLTableFile(const QString& Folder, const QString& Table);
// Folder holds a file Table.* of any extension.
bool XLTableFileExists(const QString& Folder, const QString& Table);
