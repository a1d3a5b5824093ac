#pragma once
#include <QtCore/QString>

class TAmbIniFile;

// The process-wide settings of a workstation's session: what a program presets in its start
// code before the workstation starts, and what the session open reads from the settings store.

// The workstation title (the main window's caption) and label.
extern QString ArmTitle;
extern QString CurArmLabel;
// The key under which the program checks its version and registers its start; empty: neither.
extern QString ProgramId;
// Check the minimal version at start.
extern bool CheckVersionOnStart;
// Work in a per-user folder below the settings folder.
extern bool PerUserFolder;
// Log in with the stored user and password instead of asking.
extern bool StoredPassword;
// Login dialog: the recent-users panel; the name locked to the last user.
extern bool ShowLastUsers;
extern bool LockLoginName;
// Defaults of the FTP update that a program may supply (no password: that comes from the
// settings).
extern QString FtpDefaultHost;
extern QString FtpDefaultUser;
extern QString FtpDefaultDir;
// Edit windows scale by the stored scale pair; the style window offers the Word options.
extern bool ScaleFormsSwitch;
extern bool WordOptionsSwitch;
// Report menus show their template-editing items (set from the user's rights).
extern bool ReportTemplateEditing;

// The global options kept in the settings store (section "GlbVar" unless noted), and the
// companion flags: a program that switches a flag off keeps its own value of the option.
extern bool VarFltSynchroDates;
extern bool VarFltSynchroDatesEnabled;
extern bool VarFltBooleanAsCombo;
extern bool VarFltBooleanAsComboEnabled;
extern bool GlbControlEnterAsTab;
extern bool GlbControlRecNotFound;
extern bool GlbControlRecNotFoundEnabled;
extern bool GlbControlSelectOnClick;
extern bool VarFltSelectByNameFromRef;
extern bool VarFltSelectByNameFromRefEnabled;
extern bool VarFltDefaultAutoSave;
extern bool GlbMainAskOnExit;
extern bool GlbCalendarBtnOKDown;
// Section "Aliases": the login dialog offers the alias; it offers the recent users.
extern bool GlbPasswordWithAlias;
extern bool GlbPasswordSelectUsers;

// Export to Excel from list windows; setting it switches its companion flag off.
bool GridCanExport();
void SetGridCanExport(bool Value);
bool GridCanExportEnabled();
void SetGridCanExportEnabled(bool Value);

// The options of the find dialog of list windows (per-user file, section "Find"), with the
// defaults a program may preset for two of them.
extern int FindTypeDir;
extern int FindTypeComp;
extern bool FindCaseSens;
extern bool FindAuto;
extern bool FindCentered;
extern int FindTypeCompDefault;
extern bool FindCenteredDefault;
// Section "Параметры работы MS Word".
extern bool WordHideCommands;
extern bool WordHideInfoWindow;

// The workstation place code (boot/place).
QString CurrentPlace();
void SetCurrentPlace(const QString& Place);
void SaveCurrentPlace();
// The login name of the main database.
QString CurrentLoginName();

// Title := boot/MainFormCaption (Title when blank); CurArmLabel := boot/CurArmLabel, by default
// the program's name when it is blank.
void LoadMainFormCaption(QString& Title);
void SaveMainFormCaption();
// boot/shuser := the current login followed by at most seven earlier names (with the recent
// users offered), or the current login alone.
void SaveLoginUsers();
// The recent-users text with Login in front: the first seven other names of Old kept, newest
// first, compared ignoring case.
QString RecentUsersText(const QString& Old, const QString& Login);

void LoadFindSettings();
void SaveFindSettings();
void LoadWordSettings();
void SaveWordSettings();
// Reads the global options of the table in their order.
void LoadGlobalOptions(TAmbIniFile& Store);

// The session close: find settings, the global toolbar style, the caption and label.
void CloseSession();

// The Russian month and day names of the session (month names in the nominative).
void SetSessionDateNames();

// The folder name of the operating-system user: trimmed, and each of ~!@/\#$%^&*=|`":. and the
// blank replaced by "_".
QString UserFolderName(const QString& UserName);
// The operating-system login name; empty when it cannot be read.
QString OsUserName();
