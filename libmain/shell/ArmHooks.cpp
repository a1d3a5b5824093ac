/*
 * Defines the start hooks as empty std::function objects; calling an unfilled one throws
 * std::bad_function_call, so callers test it first, as TCustomArm does.
 */
#include "ArmHooks.h"

namespace ArmHooks {

std::function<bool(TAmbQuery&, const QString&)> CheckProgramVersion;
std::function<void(TAmbQuery&, const QString&)> RegisterProgramStart;
std::function<bool(const QString&, const QString&)> SelfUpdateFromFile;
std::function<bool(QString&, bool)> CheckOrChooseAlias;
std::function<bool(TAmbDatabase&, const QString&, QString&)> ResolveWorkstation;
std::function<bool()> LoadDefaultGridPrintParms;
std::function<bool()> LoadReportConfigs;
std::function<void()> ToggleSqlMonitor;

}  // namespace ArmHooks
