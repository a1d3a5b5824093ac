#pragma once
class QObject;

// For the start-time benchmark: with AMB_EXIT_WHEN_STARTED set, once the events queued so far
// have run, the program writes "main window up" on stdout and ends with 0. Called when a
// program's main window has started its workstation; nothing happens without the variable.
void SignalStartedWhenAsked(QObject* Context);
