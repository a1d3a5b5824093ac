#pragma once
#include <QtCore/QString>

class QObject;
class TAmbIniFile;

// The two settings files the shell's windows write to: the program's settings store and the
// per-user ".usr" file beside it. The start sequence sets them once the files are open; until
// then (and in tools) they are null and nothing is loaded or stored.
TAmbIniFile* ShellSettingsStore();
void SetShellSettingsStore(TAmbIniFile* Store);
TAmbIniFile* ShellUserSettingsFile();
void SetShellUserSettingsFile(TAmbIniFile* File);

// The class name of Obj without its first letter when that is "T" or "t": the key under which
// windows, grids and toolbars keep their settings. Empty for no object.
QString ClassNameWithoutT(const QObject* Obj);
