/*
 * Supplies the tax reference and its record, which marks each insert and update with the current
 * login and workplace. The class is registered under kTaxRef during static initialisation, and
 * TaxRef caches the instance of the current database until ResetTaxState clears the slot.
 */
#include "Tax.h"

#include "AmbDatabase.h"
#include "GridRefTax.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SessionSettings.h"

namespace {

TTaxRefClass*& Cached() {
  static TTaxRefClass* ref = nullptr;
  return ref;
}

}  // namespace

// A missing column is skipped. Without a current database Shuser keeps its value, while Place is
// still set.
void TTaxRec::Stamp() {
  if (TFldRec* user = FindField(QStringLiteral("Shuser")))
    if (TAmbDatabase* db = CurrentDatabase()) user->SetAsString(db->LoginName());
  if (TFldRec* place = FindField(QStringLiteral("Place"))) place->SetAsString(CurrentPlace());
}

bool TTaxRec::DoInsert() {
  // The stamp must come before the base write, so that the new values are in the record when it is
  // stored.
  Stamp();
  return TTableRec::DoInsert();
}

bool TTaxRec::DoUpdate() {
  Stamp();
  return TTableRec::DoUpdate();
}

TTaxRefClass::TTaxRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  GridClass = &TGridRefTax::staticMetaObject;
  EditFormClass = &TFormTax::staticMetaObject;
}

std::unique_ptr<TTableRec> TTaxRefClass::CreateRecord() {
  return CreateTableRec<TTaxRec>(GetDatabaseName(), QStringLiteral("Tax"), QStringLiteral("keyTax"),
                                 QStringLiteral("keyTax"));
}

void TTaxRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

TTaxRefClass* TaxRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kTaxRef); }

// Only division by exactly zero is refused: " / " with 0 gives false, "/" with 0.5 and "*" with 0
// give true.
bool TaxArgumentValid(const QString& Operation, double Argument) {
  return !(Operation.trimmed() == QLatin1String("/") && Argument == 0);
}

// Drops the cached pointer without deleting the reference it pointed to.
void ResetTaxState() { Cached() = nullptr; }

namespace {

const bool GTaxRegistered = [] {
  RegisterRefClass<TTaxRefClass>(kTaxRef, QStringLiteral("Tax"), QStringLiteral("Налоги"));
  return true;
}();

}  // namespace
