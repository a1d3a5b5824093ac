#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class TAmbIniFile;
class TFldsRec;

// The registry of settings records: each record stands for one section of the settings store
// (its name is the section, each field's name a key). The registry owns its records.
class tIniRec {
public:
  tIniRec() = default;
  ~tIniRec();
  tIniRec(const tIniRec&) = delete;
  tIniRec& operator=(const tIniRec&) = delete;

  void Clear();
  int Count() const { return static_cast<int>(FRecords.size()); }
  TFldsRec* Records(int Index) const { return FRecords.at(static_cast<size_t>(Index)); }

  TAmbIniFile* IniFile() const { return FIniFile; }
  // A different store is kept and every record is loaded from it.
  void SetIniFile(TAmbIniFile* Store);
  void ReloadAll();
  // Every field reads its key from the record's section; a missing key keeps the field's value.
  void LoadRecord(TFldsRec* Rec);
  // The first record of that name, ignoring case; nullptr when none.
  TFldsRec* FindRecord(const QString& Name) const;
  // The record of that name; a new one is made, registered and given the declared fields
  // ("CodeType0 INT", "NSPStr VARCHAR(255)") when there is none.
  TFldsRec* DeclareRecord(const QString& Name, const QStringList& Decls);

private:
  std::vector<TFldsRec*> FRecords;
  TAmbIniFile* FIniFile = nullptr;
};

// The program's settings records.
tIniRec& SettingsRecords();
