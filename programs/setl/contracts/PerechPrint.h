#pragma once
// "Печать перечня": the printed list of a contract's guarded objects with their guard kinds,
// working times, tariffs and sums, for the step a contract's objects list shows (0 the pending
// edits). It is built on the server into four temporary tables of the caller's connection, shown
// in a query window and printed from there through the band form of the list.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QWidget;
class TAmbQuery;
class TShowQueryForm;

namespace PerechHooks {
// Statements appended to the build (tests make it fail there).
extern std::function<void(QStringList& Statements)> ExtendBuild;
// Runs instead of the modal showing of the built list (tests look at the window and print).
extern std::function<void(TShowQueryForm* Window)> ShowWindow;
}  // namespace PerechHooks

// The four tables, in the order they are made.
QStringList PerechTables();
// The text of a working time packed as hour * 256 + minute, "hh:mm".
QString PackedTimeText(int Packed);
// The statements of the build for contract AgrKey in step HstCode, ContPer included when the
// content texts are present. The caller runs them as one text: one transaction.
QStringList PerechBuildStatements(int AgrKey, int HstCode, bool WithContPer);
// Builds the list on Query's connection (its tables dropped first); false with the error reported
// when the build failed, the tables then gone.
bool BuildPerech(TAmbQuery* Query, int AgrKey, int HstCode, bool WithContPer);
// Drops the four tables, quietly.
void DropPerechTables(TAmbQuery* Query);
// The whole command: build, show in "Перечень объектов по договору" (ordered by address when
// "PerechByAdr" is on), print from its "Печать", drop the tables when the window closes.
void ShowPerech(const QString& DatabaseName, int AgrKey, int HstCode, QWidget* Parent = nullptr);
// Step 7: the start date for pending edits, the copies of configuration "Perech", the form.
// False when nothing was printed.
bool PrintPerech(const QString& DatabaseName, int AgrKey, int HstCode);
// Registers configuration "Perech" ("Перечень") when missing.
void RegisterPerechConfig();
