#include "SprRef.h"

namespace {

const QString kReferenceTable = QStringLiteral("reference");

void MapReferenceRoles(TCustomRef& Ref) {
  for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel, RefRoleType}) Ref.MapField(role, role);
  Ref.SetAlias(QStringLiteral("Ref"));
}

}  // namespace

TRefRec::TRefRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName);
  SetRecName(kReferenceTable);
  Reopen();
  SetKeyFields(QStringLiteral("code"), QStringLiteral("code"));
}

TSprRef::TSprRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TSprRef::CreateRecord() { return std::make_unique<TRefRec>(GetDatabaseName()); }

void TSprRef::DefineFields() { MapReferenceRoles(*this); }

TSpr::TSpr(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {
  SetNumber(4);
}

std::unique_ptr<TTableRec> TSpr::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), kReferenceTable, QStringLiteral("code"), QStringLiteral("code"));
}

void TSpr::DefineFields() { MapReferenceRoles(*this); }
