/*
 * Fills the workstation's database list: the constructor adds one item, and after a successful
 * connect each item without a database looks up its open one by name.
 */
#include "ArmDB.h"

#include "AmbDatabase.h"

TAmbDBItem& TAmbDBList::Add(const QString& Name) {
  // The returned reference holds only until the next Add, since push_back may move the items.
  Items.push_back(TAmbDBItem{Name, nullptr, QString()});
  return Items.back();
}

void TAmbDBList::ConnectAll() {
  for (TAmbDBItem& item : Items) {
    if (item.Database) continue;
    if (auto* db = dynamic_cast<TAmbDatabase*>(DatabaseList().FindDatabase(item.Name))) {
      item.Database = db;
      item.AliasName = db->AliasName();
    }
  }
}

TArmDB::TArmDB(QObject* Owner) : TCustomArm(Owner) { FDBList.Add(GetDatabaseName()); }

TArmDB::~TArmDB() = default;

bool TArmDB::ConnectDatabase() {
  if (!TCustomArm::ConnectDatabase()) return false;
  // The main database's name is known only once the session chose it.
  if (FDBList.Count() == 1 && FDBList.Item(0).Name.isEmpty()) FDBList.Item(0).Name = GetDatabaseName();
  FDBList.ConnectAll();
  return true;
}
