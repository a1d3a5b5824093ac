#pragma once
#include "CustomArm.h"

#include <QtCore/QString>
#include <vector>

class TAmbDatabase;

// One database of the workstation: the name it is found by, the database object serving it and
// the alias it was opened through.
struct TAmbDBItem {
  QString Name;
  TAmbDatabase* Database = nullptr;
  QString AliasName;
};

// The workstation's databases.
class TAmbDBList {
public:
  std::vector<TAmbDBItem> Items;
  int Count() const { return int(Items.size()); }
  TAmbDBItem& Item(int Index) { return Items.at(size_t(Index)); }
  TAmbDBItem& Add(const QString& Name);
  // Every item without a database takes the open database of its name and that one's alias.
  void ConnectAll();
};

// A workstation that keeps the list of its databases: exactly one item, the main database.
class TArmDB : public TCustomArm {
  Q_OBJECT
public:
  explicit TArmDB(QObject* Owner = nullptr);
  ~TArmDB() override;

  TAmbDBList& DBList() { return FDBList; }
  bool ConnectDatabase() override;

private:
  TAmbDBList FDBList;
};
