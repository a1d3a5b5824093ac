#include "ZakTypeRef.h"

#include "AmbDatabase.h"
#include "LogRecAvto.h"

namespace {

TZakTypeRef* GZakType = nullptr;

const bool GRegistered = [] {
  RegisterRefClass<TZakTypeRef>(kZakTypeRef, QStringLiteral("ZakType"), QStringLiteral("Типы закупки"));
  return true;
}();

}  // namespace

TZakTypeRef::TZakTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TZakTypeRef::CreateRecord() {
  return std::make_unique<TLogRecAvto>(QStringLiteral("ZakType"), QStringLiteral("Id"), GetDatabaseName());
}

void TZakTypeRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetAlias(QStringLiteral("Typ"));
}

TZakTypeRef* ZakTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(GZakType, kZakTypeRef); }
