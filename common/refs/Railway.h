#pragma once
#include "RefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

inline constexpr int kCountryRef = 301;
inline constexpr int kRWSRef = 303;
inline constexpr int kRWayRef = 304;
inline constexpr int kRWDepRef = 305;

class TCountryTable : public TTableRec {};
// The railway's record.
class TRWSTable : public TTableRec {};
class TRWDepTable : public TTableRec {};

// A station: its delete also drops the legal entities' links to it and their default station,
// all in one statement.
class TRefRWSTable : public TTableRec {
public:
  // The legal entity table cleared of the station as default (none when empty).
  QString FirmTable;

protected:
  bool DoDelete() override;
};

// Reference 301, "Страны".
class TRefCountry : public TRefClass {
public:
  TRefCountry(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// Reference 304, "Железные дороги".
class TRefRWay : public TRefClass {
public:
  TRefRWay(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// Reference 305, "Отделения ж/д".
class TRefRWDep : public TRefClass {
public:
  TRefRWDep(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// Reference 303, "ЖД станции".
class TRefRWS : public TRefClass {
public:
  TRefRWS(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TRefCountry* CountryRef();
TRefRWay* RWayRef();
TRefRWDep* RWDepRef();
TRefRWS* RWSRef();

// The railway of a department: 0 when the department is 0, unknown or has none.
int RailwayOfDepartment(int DepCode);
// The full name after the short name changed from OldName to NewName: it follows while it
// equalled the old name ignoring case (trimmed), otherwise it stays.
QString FollowFullName(const QString& FullName, const QString& OldName, const QString& NewName);

void ResetRailwayState();
