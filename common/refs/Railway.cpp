#include "Railway.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "GridRWay.h"
#include "RefRegList.h"
#include "SqlUtils.h"

namespace {

struct TRailwayState {
  TRefCountry* Country = nullptr;
  TRefRWay* RWay = nullptr;
  TRefRWDep* RWDep = nullptr;
  TRefRWS* RWS = nullptr;
};

TRailwayState& State() {
  static TRailwayState state;
  return state;
}

void MapRoles(TCustomRef* Ref, const QString& Alias) {
  Ref->MapField(RefRoleShifr, QStringLiteral("Shifr"));
  Ref->MapField(RefRoleName, QStringLiteral("Name"));
  Ref->MapField(RefRoleDel, QStringLiteral("del"));
  Ref->SetAlias(Alias);
}

}  // namespace

bool TRefRWSTable::DoDelete() {
  QString key;
  GetKeyCondition(key);
  const TFldRec* id = FindField(QStringLiteral("Id"));
  if (key.isEmpty() || !id) return TTableRec::DoDelete();
  const QString code = SqlIntLiteral(id->GetAsInteger());
  // One statement: the links, the default stations and the station go together or not at all.
  QStringList lines{QStringLiteral("WITH lnk AS (DELETE FROM RefFirmRWS WHERE RWSCode=") + code + QLatin1Char(')')};
  if (!FirmTable.isEmpty())
    lines << QStringLiteral(", frm AS (UPDATE ") + FirmTable + QStringLiteral(" SET DefRWS=0 WHERE DefRWS=") + code +
                 QLatin1Char(')');
  lines << QStringLiteral("DELETE FROM ") + RecName() << QStringLiteral("WHERE ") + key;
  Query()->Close();
  Query()->SQL().Assign(lines);
  return RunSql(false);
}

TRefCountry::TRefCountry(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridCountry::staticMetaObject;
  EditFormClass = &TFormCountry::staticMetaObject;
}

std::unique_ptr<TTableRec> TRefCountry::CreateRecord() {
  return CreateTableRec<TCountryTable>(GetDatabaseName(), QStringLiteral("RefCountry"), QStringLiteral("Id"), QString());
}

void TRefCountry::DefineFields() { MapRoles(this, QStringLiteral("Cnt")); }

TRefRWay::TRefRWay(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridRWay::staticMetaObject;
  EditFormClass = &TFormRWay::staticMetaObject;
}

std::unique_ptr<TTableRec> TRefRWay::CreateRecord() {
  return CreateTableRec<TRWSTable>(GetDatabaseName(), QStringLiteral("RefRWay"), QStringLiteral("Id"), QString());
}

void TRefRWay::DefineFields() { MapRoles(this, QStringLiteral("RW")); }

TRefRWDep::TRefRWDep(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridRWDep::staticMetaObject;
  EditFormClass = &TFormRWDep::staticMetaObject;
}

std::unique_ptr<TTableRec> TRefRWDep::CreateRecord() {
  return CreateTableRec<TRWDepTable>(GetDatabaseName(), QStringLiteral("RefRWDep"), QStringLiteral("Id"), QString());
}

void TRefRWDep::DefineFields() { MapRoles(this, QStringLiteral("RWD")); }

TRefRWS::TRefRWS(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridRWS::staticMetaObject;
  EditFormClass = &TFormRWS::staticMetaObject;
}

std::unique_ptr<TTableRec> TRefRWS::CreateRecord() {
  auto rec = CreateTableRec<TRefRWSTable>(GetDatabaseName(), QStringLiteral("RefRWS"), QStringLiteral("Id"),
                                          QStringLiteral("Id"));
  TCustomRef* firm = FirmRef();
  if (firm && firm->Record() && firm->Record()->FindField(QStringLiteral("DefRWS")))
    rec->FirmTable = firm->GetTableName();
  return rec;
}

void TRefRWS::DefineFields() { MapRoles(this, QStringLiteral("RWS")); }

TRefCountry* CountryRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Country, kCountryRef); }
TRefRWay* RWayRef() { return CurrentDatabase()->RefList().GetCachedRef(State().RWay, kRWayRef); }
TRefRWDep* RWDepRef() { return CurrentDatabase()->RefList().GetCachedRef(State().RWDep, kRWDepRef); }
TRefRWS* RWSRef() { return CurrentDatabase()->RefList().GetCachedRef(State().RWS, kRWSRef); }

int RailwayOfDepartment(int DepCode) {
  if (DepCode == 0) return 0;
  TRefRWDep* ref = RWDepRef();
  if (!ref || !ref->ReadByCode(Variant(DepCode))) return 0;
  const TFldRec* rw = ref->Record()->FindField(QStringLiteral("RWCode"));
  return rw ? rw->GetAsInteger() : 0;
}

QString FollowFullName(const QString& FullName, const QString& OldName, const QString& NewName) {
  return FullName.trimmed().compare(OldName.trimmed(), Qt::CaseInsensitive) == 0 ? NewName : FullName;
}

void ResetRailwayState() { State() = TRailwayState(); }
