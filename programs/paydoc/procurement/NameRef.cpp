/*
 * Maps two reference roles to columns and switches on choosing several rows at once.
 */
#include "NameRef.h"

TNameRef::TNameRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
}

void TNameRef::DefineFields() {
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
}
