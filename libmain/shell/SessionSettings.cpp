/*
 * Holds the session's options as plain globals and moves them between memory and two settings
 * files, the common store and the per-user file. The initial values matter: a program may change
 * them before loading, and LoadGlobalOptions takes the present value as the default for an absent
 * key. The functions that fetch a file themselves skip the reading and writing when it is null.
 * CloseSession writes the find options, the toolbar style and the captions; the place, the login
 * list and the Word options have save functions that it does not call.
 */
#include "SessionSettings.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbSqlIniFile.h"
#include "GridToolBarStyle.h"
#include "StrUtils.h"

#include <pwd.h>
#include <unistd.h>

QString ArmTitle;
QString CurArmLabel;
QString ProgramId;
bool CheckVersionOnStart = false;
bool PerUserFolder = false;
bool StoredPassword = false;
bool ShowLastUsers = false;
bool LockLoginName = false;
QString FtpDefaultHost;
QString FtpDefaultUser;
QString FtpDefaultDir;
bool ScaleFormsSwitch = false;
bool WordOptionsSwitch = false;
bool ReportTemplateEditing = true;

// Where an option has an Enabled flag, a false flag makes LoadGlobalOptions pass over it, so the
// value preset in the program survives whatever the store holds.
bool VarFltSynchroDates = true;
bool VarFltSynchroDatesEnabled = true;
bool VarFltBooleanAsCombo = true;
bool VarFltBooleanAsComboEnabled = true;
bool GlbControlEnterAsTab = false;
bool GlbControlRecNotFound = false;
bool GlbControlRecNotFoundEnabled = true;
bool GlbControlSelectOnClick = false;
bool VarFltSelectByNameFromRef = false;
bool VarFltSelectByNameFromRefEnabled = true;
bool VarFltDefaultAutoSave = false;
bool GlbMainAskOnExit = false;
bool GlbCalendarBtnOKDown = false;
bool GlbPasswordWithAlias = false;
bool GlbPasswordSelectUsers = false;

int FindTypeDir = 1;
int FindTypeComp = 0;
bool FindCaseSens = false;
bool FindAuto = true;
bool FindCentered = false;
// Preset these two before LoadFindSettings runs: they are the fallback on load and the comparison
// value on save.
int FindTypeCompDefault = 0;
bool FindCenteredDefault = false;
bool WordHideCommands = false;
bool WordHideInfoWindow = false;

namespace {

bool GGridCanExport = true;
bool GGridCanExportEnabled = true;
QString GCurrentPlace;

const QString kBoot = QStringLiteral("boot");
const QString kFind = QStringLiteral("Find");
const QString kWord = QStringLiteral("Параметры работы MS Word");
const QString kWordHideCommands = QStringLiteral("СкрыватьВыполнениеКоманд");
const QString kWordHideInfo = QStringLiteral("СкрыватьОкноИнформации");

}  // namespace

bool GridCanExport() { return GGridCanExport; }
bool GridCanExportEnabled() { return GGridCanExportEnabled; }

void SetGridCanExportEnabled(bool Value) { GGridCanExportEnabled = Value; }

// Setting the value also turns the companion flag off. To end with the flag on, call
// SetGridCanExportEnabled(true) afterwards, not before.
void SetGridCanExport(bool Value) {
  GGridCanExport = Value;
  GGridCanExportEnabled = false;
}

QString CurrentPlace() { return GCurrentPlace; }
void SetCurrentPlace(const QString& Place) { GCurrentPlace = Place; }

void SaveCurrentPlace() {
  if (TAmbIniFile* store = SettingsStore()) store->WriteString(kBoot, QStringLiteral("place"), GCurrentPlace);
}

QString CurrentLoginName() { return CurrentDatabase()->LoginName(); }

void LoadMainFormCaption(QString& Title) {
  TAmbIniFile* store = SettingsStore();
  if (store) {
    // Title is its own fallback, and a stored caption of nothing but blanks is ignored, so neither
    // case wipes it.
    const QString caption = store->ReadString(kBoot, QStringLiteral("MainFormCaption"), Title);
    if (!caption.trimmed().isEmpty()) Title = caption;
  }
  // Filled before the read because the label is the default for its own key. This step runs even
  // with no store open.
  if (CurArmLabel.trimmed().isEmpty()) CurArmLabel = ProgramBaseName();
  if (store) CurArmLabel = store->ReadString(kBoot, QStringLiteral("CurArmLabel"), CurArmLabel);
}

void SaveMainFormCaption() {
  TAmbIniFile* store = SettingsStore();
  if (!store) return;
  // The text saved is ArmTitle, so a caption that LoadMainFormCaption put into another variable
  // does not come back here.
  store->WriteString(kBoot, QStringLiteral("MainFormCaption"), ArmTitle);
  store->WriteString(kBoot, QStringLiteral("CurArmLabel"), CurArmLabel);
}

QString RecentUsersText(const QString& Old, const QString& Login) {
  if (Login.isEmpty()) return Old;
  QStringList names{Login};
  QStringList old;
  SplitToStrings(Old, old, QStringLiteral(","));
  // The bound counts entries of Old, the login's own included, so the result has at most 8 names.
  // With Old "ivan,petr,olga" and Login "Petr" it is "Petr,ivan,olga": the old spelling drops out
  // and the new one leads.
  for (int i = 0; i < old.size() && i < 7; ++i)
    if (old[i].compare(Login, Qt::CaseInsensitive) != 0) names << old[i];
  return names.join(QLatin1Char(','));
}

void SaveLoginUsers() {
  TAmbIniFile* store = SettingsStore();
  if (!store) return;
  const QString login = CurrentLoginName();
  // With neither option on, the login alone overwrites the stored list and the earlier names are
  // gone.
  QString list = login;
  if (GlbPasswordSelectUsers || ShowLastUsers)
    list = RecentUsersText(store->ReadString(kBoot, QStringLiteral("shuser"), QString()), login);
  store->WriteString(kBoot, QStringLiteral("shuser"), list);
}

void LoadFindSettings() {
  TAmbIniFile* file = UserSettingsFile();
  if (!file) return;
  // Keep these defaults equal to the ones SaveFindSettings passes: the save is told which value
  // counts as the default, and the load has to give that same value for an absent key.
  FindTypeDir = file->ReadInteger(kFind, QStringLiteral("TypeDir"), 1);
  FindTypeComp = file->ReadInteger(kFind, QStringLiteral("TypeComp"), FindTypeCompDefault);
  FindCaseSens = file->ReadBool(kFind, QStringLiteral("CaseSens"), false);
  FindAuto = file->ReadBool(kFind, QStringLiteral("Auto"), true);
  FindCentered = file->ReadBool(kFind, QStringLiteral("Centered"), FindCenteredDefault);
}

void SaveFindSettings() {
  TAmbIniFile* file = UserSettingsFile();
  if (!file) return;
  file->WriteIntegerUnlessDefault(kFind, QStringLiteral("TypeDir"), FindTypeDir, 1);
  file->WriteIntegerUnlessDefault(kFind, QStringLiteral("TypeComp"), FindTypeComp, FindTypeCompDefault);
  file->WriteBoolUnlessDefault(kFind, QStringLiteral("CaseSens"), FindCaseSens, false);
  file->WriteBoolUnlessDefault(kFind, QStringLiteral("Auto"), FindAuto, true);
  file->WriteBoolUnlessDefault(kFind, QStringLiteral("Centered"), FindCentered, FindCenteredDefault);
}

void LoadWordSettings() {
  TAmbIniFile* store = SettingsStore();
  if (!store) return;
  WordHideCommands = store->ReadBool(kWord, kWordHideCommands, false);
  WordHideInfoWindow = store->ReadBool(kWord, kWordHideInfo, false);
}

void SaveWordSettings() {
  TAmbIniFile* store = SettingsStore();
  if (!store) return;
  store->WriteBoolUnlessDefault(kWord, kWordHideCommands, WordHideCommands, false);
  store->WriteBoolUnlessDefault(kWord, kWordHideInfo, WordHideInfoWindow, false);
}

void LoadGlobalOptions(TAmbIniFile& Store) {
  const QString section = QStringLiteral("GlbVar");
  auto read = [&](const char* key, bool& value) {
    // The present value is the fallback, so an absent key changes nothing. Any number other than 0
    // reads as true.
    value = Store.ReadInteger(section, QLatin1String(key), value ? 1 : 0) != 0;
  };
  if (VarFltSynchroDatesEnabled) read("VarFltSynchroDates", VarFltSynchroDates);
  if (VarFltBooleanAsComboEnabled) read("VarFltBooleanAsCombo", VarFltBooleanAsCombo);
  read("GlbControlEnterAsTab", GlbControlEnterAsTab);
  if (GlbControlRecNotFoundEnabled) read("GlbControlRecNotFound", GlbControlRecNotFound);
  read("GlbControlSelectOnClick", GlbControlSelectOnClick);
  if (VarFltSelectByNameFromRefEnabled) read("VarFltSelectByNameFromRef", VarFltSelectByNameFromRef);
  read("VarFltDefaultAutoSave", VarFltDefaultAutoSave);
  read("GlbMainAskOnExit", GlbMainAskOnExit);
  read("GlbCalendarBtnOKDown", GlbCalendarBtnOKDown);
}

void CloseSession() {
  SaveFindSettings();
  // DefaultToolBarStyle must still exist at this point, so close the session before the style is
  // destroyed.
  DefaultToolBarStyle->SaveToIni();
  SaveMainFormCaption();
}

void SetSessionDateNames() {
  // Writes through a reference into the format settings. Months run from January and days from
  // Monday, and the long and short lists must keep the same order so that one position means the
  // same month or day in both.
  TFormatSettings& fs = FormatSettings();
  fs.ShortMonthNames = {QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"), QStringLiteral("апр"),
                        QStringLiteral("май"), QStringLiteral("июн"), QStringLiteral("июл"), QStringLiteral("авг"),
                        QStringLiteral("сен"), QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};
  fs.LongMonthNames = {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                       QStringLiteral("Апрель"), QStringLiteral("Май"),     QStringLiteral("Июнь"),
                       QStringLiteral("Июль"),   QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                       QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
  fs.LongDayNames = {QStringLiteral("Понедельник"), QStringLiteral("Вторник"), QStringLiteral("Среда"),
                     QStringLiteral("Четверг"),     QStringLiteral("Пятница"), QStringLiteral("Суббота"),
                     QStringLiteral("Воскресенье")};
  fs.ShortDayNames = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
                      QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
}

QString UserFolderName(const QString& UserName) {
  static const QString kReplaced = QStringLiteral("~!@/\\#$%^&*=|`\":. ");
  // Trimmed first, so outer blanks vanish instead of turning into "_". Inner characters are
  // replaced one for one: " DOM\ivan.p " gives "DOM_ivan_p".
  QString name = UserName.trimmed();
  for (QChar& ch : name)
    if (kReplaced.contains(ch)) ch = QLatin1Char('_');
  return name;
}

QString OsUserName() {
  // Looks up the real user id in the password database. The entry lives in storage owned by the C
  // library, so the name is copied out at once; with no entry the USER variable is used.
  if (const passwd* pw = getpwuid(getuid())) return QString::fromLocal8Bit(pw->pw_name);
  return qEnvironmentVariable("USER");
}
