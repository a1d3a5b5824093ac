#pragma once
#include "DataCollection.h"

#include <QtCore/QStringList>
#include <functional>

// One setting of a workstation as the central tables give it.
class TIniDataItem : public TDataItem {
public:
  QString Sect, Value, Descr, LongName, SectName;
  // Sect, Name, Value, Descr, LongName, SectName in this order.
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

// The workstation settings of one database: resolves the executable (DefCmp) and the user's
// work group (UsrSet) and loads the settings that apply (DefIni with CmpIni's overrides).
// Problems are told in message boxes while ShowMessages is on and leave names empty.
class TIniData : public TDataCollection {
public:
  TIniData();

  QString DatabaseName;
  bool DatabaseMode = false;
  QString Executable;
  QString WorkGroup;
  bool ShowMessages = true;
  bool UseWorkGroups = true;
  bool Loaded = false;

  void PrepareQuery() override;
  bool Load() override;
  virtual void SetWorkGroup(const QString& Name);
  virtual void SetExecutable(const QString& Name);
  virtual void SetDatabaseName(const QString& Name);
  // True when the settings are loaded; false when no work group could be found for the user.
  virtual bool Resolve(const QString& Name);
  bool ChooseWorkGroup();

  TIniDataItem* Item(int Index) const { return static_cast<TIniDataItem*>(Items(Index)); }

  // The store's section and the work group tried when it holds none.
  static const QString kSection;
  static const QString kDefaultGroup;

  // Filled by the windows layer: the numbered list chooser (true with Index chosen), and the
  // current workstation's label for a Resolve without a name.
  static std::function<bool(const QString& Caption, const QStringList& Lines, int& Index)> SelectFromStringList;
  static std::function<QString()> ArmLabel;

private:
  void Tell(const QString& Text) const;
  QString UserName() const;
  QString StoreKey() const;
};
