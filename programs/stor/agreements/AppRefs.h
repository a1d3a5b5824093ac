#pragma once
#include "GridSpr.h"
#include "RefClass.h"

// The applications of customers that precede a contract (AgrAPP), one reference per kind: 205
// of legal entities, 206 of individuals. The registration number is the reference's code text.
class TAppRefClass : public TRefClass {
public:
  TAppRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void AfterCreate() override;
  // The level of "Справочники", "Заявления" is the access of both kinds.
  void RegisterRights(TUsrRights& Rights) override;
  // 1 legal entities, 2 individuals.
  virtual int AppKind() const = 0;
};

class TAppFirmRefClass : public TAppRefClass {
public:
  TAppFirmRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  int AppKind() const override { return 1; }
};

class TAppFlaTRefClass : public TAppRefClass {
public:
  TAppFlaTRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  int AppKind() const override { return 2; }
};

// The list of applications of one kind: by registration number as numbers, with their dates; a
// new or copied application is registered today under the next number the server gives.
class TGridAppRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAppRef(QWidget* Parent = nullptr);
  QString GetSelectFields() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
};

// The next registration number of applications of Kind dated Date.
QString AgrAppNewRegNum(int Kind, TDateTime Date);
// References 205 and 206, for the programs that use them.
void RegisterApplicationRefs();
