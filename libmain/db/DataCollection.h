#pragma once
#include "AmbContainers.h"
#include "AmbQuery.h"
#include <functional>
#include <memory>
#include <vector>

// A collection filled from a query, one item per row, looked up by Name. Sorted: the items
// stand in the database's name order (ru-RU, ignoring case) and are found by binary search.
class TDataCollection {
public:
  using TItemFactory = std::function<std::unique_ptr<TDataItem>()>;
  explicit TDataCollection(TItemFactory itemClass);
  virtual ~TDataCollection();

  bool Sorted = true;
  QString FieldNames;  // the ';'-list of columns handed to each item
  int LastIndex = -1;
  TAmbQuery& Query() { return *FQuery; }
  const std::vector<TField*>& FieldList() const { return FFieldList; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TDataItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  void Clear();
  // An item made by the owner rather than read from the query; appended.
  TDataItem* Add(std::unique_ptr<TDataItem> item);
  void Delete(int index);

  // Descendants write the query text here.
  virtual void PrepareQuery() {}
  // Reads every row of the query into items; query errors reach the caller.
  virtual bool Load();
  virtual TDataItem* AddFromRow();
  virtual bool FindByName(const QString& name, int& index);
  virtual bool FindByKey(std::int64_t n, int& index);

private:
  TItemFactory FItemClass;
  std::unique_ptr<TAmbQuery> FQuery;
  std::vector<TField*> FFieldList;
  std::vector<std::unique_ptr<TDataItem>> FItems;
};

// The SQL literal of V written as a value of the variant kind Kind (see VarKindOf).
void VarSqlLiteralByKind(const Variant& v, int kind, QString& text);
