#pragma once
#include <QtCore/QString>

class TAmbQuery;

// The running program against the minimal version recorded for it (AmbVersionLog), and the
// record of its starts (AmbProgramLog). Both tables are optional: without them every version
// passes and nothing is recorded.

// Every minimal version counts as mandatory (off unless a program switches it on).
extern bool EveryMinimalVersionMandatory;

// True when the program may go on. An empty ProgID stands for the program file's name.
bool CheckProgramVersion(TAmbQuery* Query, QString ProgID);
// The newest minimal version of ProgID; zeros and an empty comment without one. Mandatory: the
// version must be enforced (a mandatory row wins over a newer optional one).
void ReadMinimalVersion(TAmbQuery* Query, const QString& ProgID, int& Major, int& Minor, int& Release, int& Build,
                        QString& Comm, bool& Mandatory);
// Records this start: one row per program, path, user, computer and version.
void RegisterProgramStart(TAmbQuery* Query, const QString& ProgID);

// Whether the tables and their optional columns exist is asked once per process; tests that
// change them forget the answers.
void ForgetVersionTables();

// Points the workstation's start, its version fields and the process registration at this
// unit, where they are not filled yet. The main window base runs it when it is made.
void InstallVersionHooks();
