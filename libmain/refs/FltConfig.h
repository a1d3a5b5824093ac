#pragma once
#include "AmbIniFile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDBFlt;
class TCustomIniFltList;
class TIniFltList;
class TIniFltItem;

// The saved filter configurations of one program and user: the ".flt" file beside the
// program's settings file, one section per filter:
//   "Filter version"=14.02.2002
//   "Default Configuration"=<index of the default, -1 for none>
//   "Configurations List"=<names joined by ";">
//   <Name>.<field>.<field class>.<state key>=<value>   (one per state line)
// The section "Empty_" + the filter's key holds the filter's last state saved automatically
// (lines without a configuration name); the switch for it is the key "AutoSaveConfig" of the
// filter's section in the per-user settings file (".usr").

inline constexpr char kFltConfigVersion[] = "14.02.2002";

// The ".flt" file; knows the list that owns it. Freed with a writable file left without
// sections, it deletes the file.
class TFltIniFile : public TAmbIniFile {
public:
  TFltIniFile(const QString& FileName, TCustomIniFltList* Owner);
  ~TFltIniFile() override;
  TCustomIniFltList* Owner() const { return FOwner; }
  // The section's Name=Value lines replaced in one write; no lines leave no section.
  void WriteSectionLines(const QString& Section, const QStringList& Lines) { ReplaceSection(Section, Lines); }
  // Set by the list once it knows whether the file can be written.
  bool Writable = false;

private:
  TCustomIniFltList* FOwner;
};

// One filter's section in memory.
class TIniFltItem {
public:
  explicit TIniFltItem(TCustomIniFltList* List);

  TCustomIniFltList* List() const { return FList; }

  int DefaultIndex() const { return FDefaultIndex; }
  // The configuration the filter used last (stored when the filter goes away).
  int CurrentIndex() const { return FCurrentIndex; }
  // Both accept -1 .. ConfigCount() - 1 and ignore anything else.
  void SetCurrentIndex(int Index);
  void SetDefaultIndex(int Index);

  QString Section;
  QString Version;
  bool Loaded = false;

  // One line per configuration: Name=0 (valid) or Name=1 (its last restore failed).
  const QStringList& Names() const { return FNames; }
  // The state lines of all configurations: Name.field.class.key=value.
  const QStringList& Data() const { return FData; }

  void Clear();
  int ConfigCount() const { return int(FNames.size()); }
  // Empty for an invalid Index.
  QString GetConfigName(int Index) const;
  // Ignoring case, as the file compares its keys; -1 when missing.
  int IndexOfConfig(const QString& Name) const;
  // Appends Name (valid) and answers its index; fires OnAddConfig. The name is not checked
  // here: callers check it with CheckConfigName first.
  int AddConfigName(const QString& Name);
  // Removes the configuration's lines and name; the current and default indexes at or after
  // Index become -1; fires OnDeleteConfig. False for an invalid Index.
  bool DeleteConfig(int Index);
  // Renames the configuration's lines and name, keeping their values. False for an invalid
  // Index or a name CheckConfigName refuses (the message is shown), or one taken by another
  // configuration.
  bool RenameConfig(int Index, const QString& NewName);
  bool IsBroken(int Index) const;
  void SetBroken(int Index, bool Flag);

  // Reads the section from the file (configurations without lines are dropped).
  void LoadSection();
  // Writes the section (only to a writable file); no configurations leave no section.
  void WriteSection();

  // Applies the filter's ConfigIndex, or the default when that is -1 (loading the section
  // first when needed); true when there is nothing to apply.
  bool Apply(TDBFlt* Filter);
  // Applies configuration Index to the filter; restore problems are shown in one message.
  bool ApplyConfig(TDBFlt* Filter, int Index);
  // Saves the filter's state into configuration Index and writes the section.
  bool SaveToConfig(TDBFlt* Filter, int Index);

  void Assign(const TIniFltItem& Source);

  // The configuration's lines without the "Name." prefix.
  QStringList ConfigLines(int Index) const;

private:
  // Data lines whose part before the first "." is Name (ignoring case).
  bool IsLineOf(const QString& Line, const QString& Name) const;

  TCustomIniFltList* FList;
  int FDefaultIndex = -1;
  int FCurrentIndex = -1;
  QStringList FNames;
  QStringList FData;
};

// The store of sections. Its file is made on first use (CreateIniFile).
class TCustomIniFltList {
public:
  TCustomIniFltList();
  virtual ~TCustomIniFltList();
  TCustomIniFltList(const TCustomIniFltList&) = delete;
  TCustomIniFltList& operator=(const TCustomIniFltList&) = delete;

  // The file, made on first use; null when CreateIniFile gives none.
  TFltIniFile* IniFile();
  bool Writable();

  int Count() const { return int(FItems.size()); }
  TIniFltItem* GetItem(int Index) const;
  TIniFltItem* AddItem();
  // Ignoring case; null for an empty key or "_".
  TIniFltItem* FindItem(const QString& Key) const;
  // A new item takes Key as its section.
  TIniFltItem* FindOrAddItem(const QString& Key);
  // SaveToConfig with any error turned into false.
  bool SaveToConfigSafe(TDBFlt* Filter, TIniFltItem* Item, int Index);

  // Notifications (Item, configuration name, index); the base has none.
  virtual void DoDeleteConfig(TIniFltItem*, const QString&, int) {}
  virtual void DoAddConfig(TIniFltItem*, const QString&, int) {}
  virtual void DoRestoreConfig(TIniFltItem*, const QString&, int) {}
  virtual void DoSaveConfig(TIniFltItem*, const QString&, int) {}

  // The section of Filter; the base gives none.
  virtual QString GetSectionName(TDBFlt* Filter);

protected:
  // The file and whether it may be written; the base has none.
  virtual TFltIniFile* CreateIniFile(bool& Writable);

private:
  std::vector<std::unique_ptr<TIniFltItem>> FItems;
  std::unique_ptr<TFltIniFile> FIniFile;
  bool FWritable = false;
  bool FFileMade = false;
};

// The program-wide store: the ".flt" file in the folder of the program's settings file (the
// settings folder when the store is not open), probed for writing once.
class TIniFltList : public TCustomIniFltList {
public:
  // An empty FileName: DefaultFileName() when the file is first needed.
  explicit TIniFltList(const QString& FileName = QString());

  using TConfigEvent = std::function<void(TIniFltItem* Item, const QString& Name, int Index)>;
  TConfigEvent OnDeleteConfig;
  TConfigEvent OnAddConfig;
  TConfigEvent OnRestoreConfig;
  TConfigEvent OnSaveConfig;

  void DoDeleteConfig(TIniFltItem* Item, const QString& Name, int Index) override;
  void DoAddConfig(TIniFltItem* Item, const QString& Name, int Index) override;
  void DoRestoreConfig(TIniFltItem* Item, const QString& Name, int Index) override;
  void DoSaveConfig(TIniFltItem* Item, const QString& Name, int Index) override;

  // Where the program's ".flt" file is.
  static QString DefaultFileName();

  QString GetSectionName(TDBFlt* Filter) override;

protected:
  TFltIniFile* CreateIniFile(bool& Writable) override;

private:
  QString FFileName;
};

// The filter's section: its Ident, and with an owner control "_" + the control's class name
// without its leading "T"; empty for null.
QString FilterKey(const TDBFlt* Filter);
// The section the filter's configurations are under: its item's section, else FilterKey.
QString FilterSectionName(TDBFlt* Filter, TIniFltList* List = nullptr);
// The global store, made on first use; null once the module is finalized.
TIniFltList* GetIniFltList();

// Every List argument may be null: the global store. After finalization all answer false.

// At a window's start: the "Empty_" state when auto-save is on, then the filter's current or
// default configuration (with AutoRead). True when the filter has its item and, with
// AutoRead, the configuration applied.
bool RestoreFilterConfig(TDBFlt* Filter, TIniFltList* List = nullptr);
// Stores the filter's ConfigIndex as its item's CurrentIndex; false without an item.
bool StoreCurrentConfigIndex(TDBFlt* Filter, TIniFltList* List = nullptr);
// Saves the filter's state into configuration Index (errors become false).
bool SaveConfigAt(TDBFlt* Filter, int Index, TIniFltList* List = nullptr);
// Asks for a name ("Сохранить как ...") and saves; false when cancelled or failed.
bool SaveConfigAs(TDBFlt* Filter, TIniFltList* List = nullptr);
// Makes Index the filter's ConfigIndex and applies it; on failure the old index comes back.
bool ApplyConfigAt(TDBFlt* Filter, int Index, TIniFltList* List = nullptr);

// The filter window's menu commands on the store, so the window and its tests share them.
// Renames configuration Index (name checked), writes the section.
bool RenameConfigAt(TDBFlt* Filter, int Index, const QString& NewName, TIniFltList* List = nullptr);
// Deletes configuration Index and writes the section; the filter's ConfigIndex moves down by
// one when it was at or after Index, to 0 when it fell below while configurations remain.
bool DeleteConfigAt(TDBFlt* Filter, int Index, TIniFltList* List = nullptr);
// Makes Index the default, or removes the default mark when Index already is it; writes.
bool ToggleDefaultConfig(TDBFlt* Filter, int Index, TIniFltList* List = nullptr);

// The per-user "AutoSaveConfig" switch of the filter's section (default the filter's
// AutoSaveConfig); writing a value equal to the default deletes the key.
bool ReadAutoSaveConfig(TDBFlt* Filter, TIniFltList* List = nullptr);
void WriteAutoSaveConfig(TDBFlt* Filter, bool Value, TIniFltList* List = nullptr);
// Writes the filter's state lines into "Empty_" + its section (erased first).
bool SaveEmptyConfig(TDBFlt* Filter, TIniFltList* List = nullptr);
// The state lines of "Empty_" + the filter's section.
QStringList ReadEmptyConfig(TDBFlt* Filter, TIniFltList* List = nullptr);

// A name the file can keep: not blank, without ".", ";", "=", "[" or "]".
bool IsValidConfigName(const QString& Name);
// IsValidConfigName, with the reason shown through the prompter when not.
bool CheckConfigName(const QString& Name);

// Points ListFilterHooks::RestoreFilterConfig at RestoreFilterConfig for filters of this layer.
void InstallFltConfigHooks();
