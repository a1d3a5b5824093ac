#pragma once
#include "AmbIniFile.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;

// The program's settings file that, once the program is connected, mirrors its keys into the
// table AmbSqlIniFile (a copy per workstation and file) and keeps the sections all workstations
// share there. While not attached, or while its connection is lost, it is a plain file.
class TAmbSqlIniFile : public TAmbIniFile {
public:
  explicit TAmbSqlIniFile(const QString& FileName);
  ~TAmbSqlIniFile() override;

  QString DatabaseName() const;
  void SetDatabaseName(const QString& Name);
  // True attaches, false detaches.
  void SetActive(bool Value);
  void Attach();
  void Detach();
  bool IsAttached() const;
  int FileId() const { return FFileId; }

  // Sections that all workstations share; programs add their names.
  QStringList& SharedSections() { return FSharedSections; }
  // Ignoring case, as the file compares section names.
  bool IsSharedSection(const QString& Section) const;
  // "0" for a shared section, else FileId.
  QString FileIdText(const QString& Section) const;
  // Keys that never leave this workstation: the section "Aliases", "boot"/"shuser", and
  // passwords of any section (a key whose name ends with "Password", "Passwd" or "Pwd").
  static bool IsLocalOnly(const QString& Section, const QString& Ident);

  // A shared section is read from the table (the file is not read); others from the file.
  QString ReadString(const QString& Section, const QString& Ident, const QString& Default) override;
  // The table first, then the file: a failed table statement leaves the file unchanged. When
  // the connection is lost and the user does not reconnect, the file alone takes the write.
  void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
  void EraseSection(const QString& Section) override;
  void DeleteKey(const QString& Section, const QString& Ident) override;

private:
  int LookupFileId();
  int RegisterFile();
  void DownloadToFile();
  void UploadFromFile();
  QString FullPath() const;
  // Runs a table statement of a write; false when the connection turned out lost and the user
  // would not reconnect, so only the file is written.
  bool RunWrite();

  std::unique_ptr<TAmbQuery> FQuery;
  int FFileId = 0;
  bool FAttached = false;
  QStringList FSharedSections;
};

// The program's settings store; null until OpenSettingsStore made it.
TAmbSqlIniFile* SettingsStore();
// Makes SettingsStore on <program>.ini in Folder (the settings folder when empty; the start
// sequence passes the per-user folder where it uses one); a missing file is created. False,
// with the message "Ошибка открытия файла инициализации.", when the file cannot be written.
bool OpenSettingsStore(const QString& Folder = QString());
// The per-user settings file beside the store (".usr"); null until OpenUserSettingsFile.
TAmbIniFile* UserSettingsFile();
void OpenUserSettingsFile();
// Frees the store and the per-user file (program end).
void FreeSettingsStore();
// The base name of the settings file when a program sets one; else the program's name.
QString SettingsFileBaseName();
void SetSettingsFileBaseName(const QString& Name);

// The write-unless-default operations on SettingsStore (opened first when needed).
void WriteSettingInteger(const QString& Section, const QString& Ident, int Value, int Default);
void WriteSettingString(const QString& Section, const QString& Ident, const QString& Value, const QString& Default);
void WriteSettingBool(const QString& Section, const QString& Ident, bool Value, bool Default);
void WriteSettingDate(const QString& Section, const QString& Ident, TDateTime Value, TDateTime Default);
// With 3 decimals.
void WriteSettingFloat(const QString& Section, const QString& Ident, double Value, double Default);
double ReadSettingFloat(const QString& Section, const QString& Ident, double Default);

// A class name without its first letter when that is "T" or "t": the key under which windows,
// grids, filters and sort orders keep their settings.
QString ClassNameWithoutT(const QString& ClassName);

// The workstation in the settings table: the host name, then "_" + the IPv4 address + "_" +
// the hardware address (six upper-case hexadecimal pairs joined by "-") of the interface of
// the default route, else of the first interface by name with a hardware address of its own.
// Stays the same across restarts.
QString WorkstationIdentity();

namespace amb::station {
// The interface to describe the workstation by: the one of the default route in RouteText
// (/proc/net/route), else the first name in Names whose MAC (from MacOf) is neither empty,
// all zero nor locally administered; empty when none.
QString ChooseInterface(const QString& RouteText, QStringList Names, const std::function<QString(const QString&)>& MacOf);
// "aa:bb:cc:dd:ee:ff" as "AA-BB-CC-DD-EE-FF"; empty for anything else.
QString MacText(const QString& SysfsAddress);
}  // namespace amb::station
