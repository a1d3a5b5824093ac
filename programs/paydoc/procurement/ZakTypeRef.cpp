/*
 * Registers the reference of procurement types under its number and hands out one cached instance
 * of it. The constructor names the grid and edit form by their meta-objects, and records are
 * created over ZakType with the key Id.
 */
#include "ZakTypeRef.h"

#include "AmbDatabase.h"
#include "GridZakType.h"
#include "LogRecAvto.h"

namespace {

TZakTypeRef* GZakType = nullptr;

// The lambda runs during static initialisation; the constant exists only to make that call happen.
const bool GRegistered = [] {
  RegisterRefClass<TZakTypeRef>(kZakTypeRef, QStringLiteral("ZakType"), QStringLiteral("Типы закупки"));
  return true;
}();

}  // namespace

TZakTypeRef::TZakTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TNameRef(List, TableName, Caption) {
  GridClass = &TGridZakType::staticMetaObject;
  EditFormClass = &TFormZakType::staticMetaObject;
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TZakTypeRef::CreateRecord() {
  return std::make_unique<TLogRecAvto>(QStringLiteral("ZakType"), QStringLiteral("Id"), GetDatabaseName());
}

void TZakTypeRef::DefineFields() {
  TNameRef::DefineFields();
  SetAlias(QStringLiteral("Typ"));
}

// Needs a current database, because the result of CurrentDatabase is dereferenced at once.
TZakTypeRef* ZakTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(GZakType, kZakTypeRef); }

QString ZakLimitTypeText(int Code) {
  switch (Code) {
    case 0: return QStringLiteral("по договорам");
    case 1: return QStringLiteral("по котировкам");
    case 2: return QStringLiteral("аукцион");
    default: return QString();
  }
}
