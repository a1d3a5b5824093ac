#pragma once
#include "Employee.h"

// Reference 3 where employees belong to accounting service centres (column Reg): lookups are
// limited to the centres the workstation serves.
class TEmpCouRef : public TEmpRefClass {
public:
  using TEmpRefClass::TEmpRefClass;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Reference 23 by centres.
class TMolCouRef : public TEmpCouRef {
public:
  TMolCouRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetListCaption() const override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// The centre limit of employee lookups on alias + "Reg": 1..20 on the city head centre,
// none on the head body, else the own centre.
QString EmpCouCondition(const QString& AliasPrefix);

// Employee lookups by centres: on a head workstation the centre comes first in the list.
class TAmbFldEmpCouEventer : public TAmbFldEmpEventer {
  Q_OBJECT
public:
  using TAmbFldEmpEventer::TAmbFldEmpEventer;
  void SetControl(QObject* Control) override;
  void AdjustSqlClause(const QString& Clause, QString& Sql) override;
  void GetLookupWhere(QString& Text) override;
};

// Responsible-person lookups by centres.
class TAmbFldMolCouEventer : public TAmbFldEmpCouEventer {
  Q_OBJECT
public:
  using TAmbFldEmpCouEventer::TAmbFldEmpCouEventer;
  void SetControl(QObject* Control) override;
  void GetLookupWhere(QString& Text) override;
};
