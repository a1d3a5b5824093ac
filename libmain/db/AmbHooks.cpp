/*
 * Defines the callback slots through which the database layer reaches the windows above it, and
 * two wrappers that test their slot first, because calling an empty std::function throws.
 */
#include "AmbHooks.h"

namespace AmbHooks {

// The slots start empty; code that calls one directly must test it.
std::function<void()> MonitorBeforeStatement;
std::function<void(TAmbQuery*)> MonitorStatementStart;
std::function<void(TAmbQuery*)> MonitorStatementEnd;
std::function<void(TAmbQuery*, const QString&)> MonitorStatementError;
std::function<void(TAmbVirtualDatabase*, const QString&)> MonitorNotice;
std::function<bool(const QString&, const QString&, bool)> AskYesNo;
std::function<void(const QString&)> ShowMessage;
std::function<void(const EQueryException&)> ShowDatabaseError;
std::function<void(bool)> WaitCursor;
std::function<QString()> ProgramVersionText;

bool Ask(const QString& question, const QString& caption, bool defaultYes) {
  return AskYesNo ? AskYesNo(question, caption, defaultYes) : defaultYes;
}

void Message(const QString& message) {
  if (ShowMessage) ShowMessage(message);
}

}  // namespace AmbHooks
