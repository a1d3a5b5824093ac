#pragma once
#include "GridTools.h"

// "Шаблон квартиры": the template flat of an agreement type, at most one object. The master
// record is the type's row.
class TGridAgoSh : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoSh(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void SetActions(const TActionSet& Set) override;
  void SetRights(const TActionSet& Set) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;

private:
  int TypeKey();
};

// "Ср-ва охраны": the guard-kind lines of a template object, edited in the line window of a
// contract object with the template as its object row. The master record is the template.
class TGridAgoShMns : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoShMns(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};
