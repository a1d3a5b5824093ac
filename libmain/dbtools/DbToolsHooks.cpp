/*
 * Assigns functions to the hooks of AmbHooks, ArmHooks and MainFormHooks, through which their
 * callers reach this library. The lambdas capture nothing, and a repeated call assigns the same
 * behaviour again.
 */
#include "DbToolsHooks.h"
#include "FormSQLcall.h"
#include "GridAlias.h"
#include "AmbSpy.h"
#include "CustomMainForm.h"
#include "SqlMonForm.h"
#include "SqlMonitor.h"

#include "AmbHooks.h"
#include "ArmHooks.h"
#include "QueryException.h"

void InstallDbToolsHooks() {
  AmbHooks::MonitorBeforeStatement = [] { MonitorBeforeStatement(); };
  AmbHooks::MonitorStatementStart = [](TAmbQuery* Query) { MonitorStatementStart(Query); };
  AmbHooks::MonitorStatementEnd = [](TAmbQuery* Query) { MonitorStatementEnd(Query); };
  AmbHooks::MonitorStatementError = [](TAmbQuery* Query, const QString& Message) { MonitorStatementError(Query, Message); };
  AmbHooks::MonitorNotice = [](TAmbVirtualDatabase* Connection, const QString& Text) { MonitorNotice(Connection, Text); };
  AmbHooks::ShowDatabaseError = [](const EQueryException& E) { TFormSQLcall::ShowError(E); };
  // Same two calls in the same order as the Alt+M kind in AmbSpy.cpp; keep them alike.
  ArmHooks::ToggleSqlMonitor = [] {
    MonitorBeforeStatement();
    ToggleSqlMonitor();
  };
  MainFormHooks::InstallInspectorHook = [] { InstallSpyList(); };
  // The inner name is the global function, not the hook, so nothing recurses.
  ArmHooks::CheckOrChooseAlias = [](QString& Alias, bool Ask) { return CheckOrChooseAlias(Alias, true, Ask, QString()); };
}
