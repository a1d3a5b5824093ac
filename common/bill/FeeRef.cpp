/*
 * Defines the reference of fees, the records in it and its registration under kFeeRef, which runs
 * during static initialization. FeeRef() asks the current database's reference list for the object
 * and passes Cached() along; ResetFeeState() empties that pointer. A fee record stamps itself
 * before it goes to the base class for writing.
 */
#include "FeeRef.h"

#include "AmbDatabase.h"
#include "GridRefFee.h"
#include "GridTreePath.h"
#include "Nomenclature.h"
#include "RefRegList.h"
#include "SessionSettings.h"
#include "Tax.h"

namespace {

TFeeRefClass*& Cached() {
  static TFeeRefClass* ref = nullptr;
  return ref;
}

}  // namespace

void TFeeRec::Stamp() {
  // Fields are looked up by name, so a table without Shuser or Place goes unstamped there. Without
  // a current database Shuser keeps its value, while Place is still set.
  if (TFldRec* user = FindField(QStringLiteral("Shuser")))
    if (TAmbDatabase* db = CurrentDatabase()) user->SetAsString(db->LoginName());
  if (TFldRec* place = FindField(QStringLiteral("Place"))) place->SetAsString(CurrentPlace());
}

bool TFeeRec::DoInsert() {
  // Stamped first, so the record already carries login and place when the base class handles it.
  Stamp();
  return TTableRec::DoInsert();
}

bool TFeeRec::DoUpdate() {
  Stamp();
  return TTableRec::DoUpdate();
}

TFeeRefClass::TFeeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  GridClass = &TGridRefFee::staticMetaObject;
  EditFormClass = &TFormFee::staticMetaObject;
}

std::unique_ptr<TTableRec> TFeeRefClass::CreateRecord() {
  return CreateTableRec<TFeeRec>(GetDatabaseName(), QStringLiteral("Fee"), QStringLiteral("keyFee"), QStringLiteral("keyFee"));
}

void TFeeRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

TFeeRefClass* FeeRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kFeeRef); }

// Drops the pointer and deletes nothing.
void ResetFeeState() { Cached() = nullptr; }

namespace {

const bool GFeeRegistered = [] {
  RegisterRefClass<TFeeRefClass>(kFeeRef, QStringLiteral("Fee"), QStringLiteral("Начисления"));
  return true;
}();

}  // namespace

void ResetBillLineRefs() {
  ResetTaxState();
  ResetFeeState();
  ResetNomenclatureState();
}
