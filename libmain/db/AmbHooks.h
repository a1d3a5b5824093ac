#pragma once
#include <QtCore/QString>
#include <functional>

class EQueryException;
class TAmbQuery;
class TAmbVirtualDatabase;

// Calls from the database layer up into windows that live in higher layers. The shell and the
// SQL monitor fill them at start-up; without them the layer works silently (tests, tools).
namespace AmbHooks {

// The SQL monitor's four hooks, called around every statement.
extern std::function<void()> MonitorBeforeStatement;
extern std::function<void(TAmbQuery*)> MonitorStatementStart;
extern std::function<void(TAmbQuery*)> MonitorStatementEnd;
extern std::function<void(TAmbQuery*, const QString&)> MonitorStatementError;
// Server NOTICE and WARNING messages of a connection.
extern std::function<void(TAmbVirtualDatabase*, const QString&)> MonitorNotice;

// The yes-or-no question (answer true = Yes). Without a prompter the default answer is taken.
extern std::function<bool(const QString& question, const QString& caption, bool defaultYes)> AskYesNo;
// A plain message box.
extern std::function<void(const QString& message)> ShowMessage;
// The database error window for an error below 60000.
extern std::function<void(const EQueryException&)> ShowDatabaseError;
// The SQL-wait cursor on (true) and back (false).
extern std::function<void(bool)> WaitCursor;
// The program's version text and its file date for the process registration.
extern std::function<QString()> ProgramVersionText;

bool Ask(const QString& question, const QString& caption, bool defaultYes);
void Message(const QString& message);

}  // namespace AmbHooks
