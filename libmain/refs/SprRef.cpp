/*
 * Describes references kept in the shared table reference, with code as both key and counter. The
 * two classes use the same role mapping and differ in the record they create. CopyReferenceName
 * works apart from them and looks up a name by code with a query of its own on the current
 * database.
 */
#include "SprRef.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "SqlUtils.h"

namespace {

const QString kReferenceTable = QStringLiteral("reference");

void MapReferenceRoles(TCustomRef& Ref) {
  // Each role name doubles as the column name, so the table's columns must be called exactly as
  // the roles.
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

void CopyReferenceName(TFldsRec* Rec, const QString& CodeField, const QString& NameField) {
  TFldRec* name = Rec ? Rec->FindField(NameField) : nullptr;
  if (!name) return;
  const TFldRec* codeField = Rec->FindField(CodeField);
  // A missing code field, a null and a stored 0 all end up as 0, which skips the query.
  const int code = codeField && !codeField->IsNull() ? codeField->GetAsInteger() : 0;
  QString text;
  if (code != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT Name FROM reference WHERE Code=") + SqlIntLiteral(code)});
    RunQuery(&q, true);
    if (!q.IsEmpty()) text = q.Fields(0)->AsString().trimmed();
    q.Close();
  }
  // A name of blanks alone is trimmed to empty above, so it clears the field just as an unknown
  // code does.
  if (text.isEmpty())
    name->Clear();
  else
    name->SetAsString(text);
}
