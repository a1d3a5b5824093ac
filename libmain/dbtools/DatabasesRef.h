#pragma once
#include "AmbControlEventer.h"
#include "RefClass.h"

// The lookup of a database name: the list drops down (on a key, on its button) from the
// reference's rows, keyed, edited and shown by the name.
class TDatabasesEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override { AttachTo(Control); }
  void AttachTo(QObject* Control);
};

// Reference 311, "Базы данных": the databases of the server.
class TDatabasesRef : public TRefClass {
public:
  TDatabasesRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TDatabasesEventer(Owner); }
  int GetDefaultAccessLevel() const override { return 1; }
};

inline constexpr int kDatabasesRef = 311;
