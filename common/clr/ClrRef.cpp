/*
 * Registers the district reference with the reference system and hands out one cached instance of
 * it. Registration runs at load time or on an explicit call, whichever comes first; the getter
 * then finds the reference by its number through the current database's list.
 */
#include "ClrRef.h"

#include "AmbDatabase.h"
#include "CustomRef.h"
#include "WindowActions.h"

namespace {

// The getter and the reset share this one pointer; returning it by reference lets both change it.
TClrRegionRef*& CachedRegionRef() {
  static TClrRegionRef* ref = nullptr;
  return ref;
}

const bool GRegionRegistered = [] {
  RegisterClrRegionRef();
  return true;
}();

}  // namespace

void RegisterClrRegionRef() {
  // The static initialiser runs once, so repeated calls do not register the class again.
  static const bool registered = [] {
    RegisterRefClass<TClrRegionRef>(kClrRegionRef, QStringLiteral("Region"), QStringLiteral("Районы"));
    return true;
  }();
  (void)registered;
}

TClrRegionRef::TClrRegionRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TClrRegionRef::CreateRecord() {
  return CreateTableRec<TClrRegionRec>(GetDatabaseName(), QStringLiteral("ClrRegion"), QStringLiteral("Code"), QString());
}

void TClrRegionRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Code"));
  MapField(RefRoleShifr, QStringLiteral("Code"));
  MapField(RefRoleName, QStringLiteral("Name"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Код"));
  SetFieldCaption(RefRoleName, QStringLiteral("Наименование"));
}

void TClrRegionRef::GetRights(TActionSet& Set) const {
  // The inherited rights come first, since the base call could otherwise set the cleared actions
  // again.
  TRefClass::GetRights(Set);
  for (int action : {actAdd, actChange, actDelete, actCopy}) Set.reset(size_t(action));
}

TClrRegionRef* ClrRegionRef() {
  return CurrentDatabase()->RefList().GetCachedRef(CachedRegionRef(), kClrRegionRef);
}

void ResetClrRefState() { CachedRegionRef() = nullptr; }
