#pragma once
#include <QtCore/QString>
#include <functional>

class TAmbQuery;
class TAmbDatabase;

// The services the start sequence calls that live in other units: the version check and the
// update copy, the alias choice of the alias editor, the work groups, and the print layer's
// defaults and report configurations. Each unit fills its hook when it starts; an empty hook
// means the service is not part of the program and the start goes on without it.
namespace ArmHooks {

// True when the running version may go on; the query runs on the main database.
extern std::function<bool(TAmbQuery& Query, const QString& ProgId)> CheckProgramVersion;
// Records the program's start.
extern std::function<void(TAmbQuery& Query, const QString& ProgId)> RegisterProgramStart;
// Replaces the program file by a newer update copy; true when a new copy of the program was
// started (this one must then end).
extern std::function<bool(const QString& Source, const QString& Target)> SelfUpdateFromFile;
// Checks Alias against the alias file and lets the user choose one (always, or when Ask and
// the alias is not in the file); true with Alias holding the choice.
extern std::function<bool(QString& Alias, bool Ask)> CheckOrChooseAlias;
// The work group of the executable Name on the database; true when it was resolved.
extern std::function<bool(TAmbDatabase& Database, const QString& Name, QString& WorkGroup)> ResolveWorkstation;
// Loads the program's default grid print parameters (section "prngridDefault").
extern std::function<bool()> LoadDefaultGridPrintParms;
// Loads every report configuration, offering the ones that fail for editing; false when one is
// neither loaded nor edited.
extern std::function<bool()> LoadReportConfigs;
// Starts the SQL monitor when its setting allows and shows or hides its window.
extern std::function<void()> ToggleSqlMonitor;

}  // namespace ArmHooks
