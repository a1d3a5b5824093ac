#pragma once
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class TAmbVirtualDatabase;
class TCustomRef;

// One registered reference description: its number, table and caption, and the class that
// makes its reference object (bound later by the reference layer).
struct TRefRegItem {
  int Number = 0;
  QString TableName;
  QString Caption;
  std::function<std::shared_ptr<TCustomRef>()> RefClass;
};

// The program-wide registry of reference descriptions, by number.
class TRefRegList {
public:
  // Number 0 or a number already registered raises.
  void Register(int number, const QString& tableName, const QString& caption);
  // Binds a class to a registered number; an unknown number raises.
  void SetRefClass(std::function<std::shared_ptr<TCustomRef>()> refClass, int number);
  int Count() const { return static_cast<int>(FItems.size()); }
  const TRefRegItem& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  const TRefRegItem* FindByNumber(int number) const;
  void Clear() { FItems.clear(); }

private:
  std::vector<TRefRegItem> FItems;
};

TRefRegList& RefRegList();

// The reference objects of one database, made on first use.
class TRefListClass {
public:
  explicit TRefListClass(TAmbVirtualDatabase* database) : FDatabase(database) {}
  TAmbVirtualDatabase* Database() const { return FDatabase; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomRef* Items(int index) const { return FItems.at(static_cast<size_t>(index)).second.get(); }
  int NumberAt(int index) const { return FItems.at(static_cast<size_t>(index)).first; }
  // The reference registered under Number, created from the registry when first asked;
  // nullptr for 0, an unregistered number or a number without a class.
  TCustomRef* FindRefByNumber(int number);
  void Add(int number, std::shared_ptr<TCustomRef> ref);

private:
  TAmbVirtualDatabase* FDatabase;
  std::vector<std::pair<int, std::shared_ptr<TCustomRef>>> FItems;
};
