/*
 * Supplies the databases reference: its record on AmbDatabases, its name field and the eventer
 * that sets up a lookup control. A static initialiser registers the class, so no call is needed.
 */
#include "DatabasesRef.h"

#include "AmbFldRefLookup.h"
#include "RefRegList.h"

TDatabasesRef::TDatabasesRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TDatabasesRef::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("AmbDatabases"), QStringLiteral("dbid"), QStringLiteral("dbid"));
}

void TDatabasesRef::DefineFields() {
  MapField(RefRoleName, QStringLiteral("name"));
  SetFieldCaption(RefRoleName, QStringLiteral("База данных"));
}

void TDatabasesEventer::AttachTo(QObject* Control) {
  // The qualified call is essential: SetControl of this class leads back to AttachTo, so a virtual
  // call would recurse without end. Controls other than a lookup get only this base step.
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->DropDownKeyName = QStringLiteral("name");
    lookup->EditFieldName = QStringLiteral("name");
    lookup->SetDisplayFieldName(QStringLiteral("name"));
    lookup->DropDownOnEmpty = true;
    lookup->DropDownOnButton = true;
  }
}

namespace {

// Registered at program start, as soon as the library is linked in.
const bool GDatabasesRefRegistered = [] {
  RegisterRefClass<TDatabasesRef>(kDatabasesRef, QStringLiteral("Databases"), QStringLiteral("Базы данных"));
  return true;
}();

}  // namespace
