/*
 * Adds a tree of groups to a reference whose table has a path column and a group flag column, and
 * leans on the base class where they are not mapped. DefineFields maps the two roles; the tree
 * test, the root path and the duplicate check then ask FieldName about them, so an empty name
 * switches the matching part off. The duplicate check runs on a query of its own, while the
 * subtree count borrows the reference's query.
 */
#include "GrpRefClass.h"
#include "AmbQuery.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {
const QString kRootPath = QStringLiteral("\\");
}

void TGrpRefClass::DefineFields() {
  TRefClass::DefineFields();
  MapField(RefRolePath, RefRolePath);
  MapField(RefRoleFlgGrp, RefRoleFlgGrp);
}

bool TGrpRefClass::IsTreeRef() const {
  return !FieldName(RefRolePath).isEmpty() && !FieldName(RefRoleFlgGrp).isEmpty();
}

QString TGrpRefClass::GetRootPath() const {
  return FieldName(RefRolePath).isEmpty() ? TRefClass::GetRootPath() : kRootPath;
}

void TGrpRefClass::AfterCreate() {
  TRefClass::AfterCreate();
  if (!IsTreeRef()) TreePanelClass = nullptr;
}

bool TGrpRefClass::IsGroupMark(const QString& Value) const {
  return !FieldName(RefRoleFlgGrp).isEmpty() && Value == QLatin1String("*");
}

QString TGrpRefClass::JoinGroupPath(const QString& Parent, const QString& Code) const {
  return JoinCodePath(kRootPath, Parent, Code);
}

// Looks for another row with the same code and the same path, so code 12 under "\A\" does not
// clash with code 12 under "\B\". If Rec lacks either tree field, the base class decides.
bool TGrpRefClass::DuplicateExists(const TFldsRec* Rec) {
  if (!Rec) return false;
  const QString flgColumn = FieldName(RefRoleFlgGrp), pathColumn = FieldName(RefRolePath);
  const TFldRec* flg = flgColumn.isEmpty() ? nullptr : Rec->FindField(flgColumn);
  const TFldRec* path = pathColumn.isEmpty() ? nullptr : Rec->FindField(pathColumn);
  if (!flg || !path) return TRefClass::DuplicateExists(Rec);
  const bool allow = GetAllowDuplicates();
  const bool group = IsGroupMark(flg->GetAsString());
  // With duplicates allowed a plain row passes at once; a group row goes on, and the flag
  // condition added below compares it with other groups only.
  if (allow && !group) return false;
  const QString shifrColumn = FieldName(RefRoleShifr);
  const TFldRec* shifr = shifrColumn.isEmpty() ? nullptr : Rec->FindField(shifrColumn);
  // COUNT(shifr) never counts a null code.
  if (!shifr || shifr->IsNull()) return false;
  QStringList lines{QStringLiteral("select count(") + shifrColumn + QLatin1Char(')'),
                    QStringLiteral("from ") + GetTableName()};
  // Codes typed by users are the same ignoring case, as on the old server.
  if (IsStringFieldType(shifr->DataType()))
    lines << QStringLiteral("where upper(") + shifrColumn + QStringLiteral(")=upper(") + shifr->SqlLiteral() + QLatin1Char(')');
  else
    lines << QStringLiteral("where ") + shifrColumn + QLatin1Char('=') + shifr->SqlLiteral();
  // A literal NULL path still finds the null paths (transform_null_equals).
  lines << QStringLiteral("AND ") + pathColumn + QLatin1Char('=') + path->SqlLiteral();
  if (allow && group) lines << QStringLiteral("AND ") + flgColumn + QLatin1Char('=') + flg->SqlLiteral();
  const QString code = FieldName(RefRoleCode);
  // Keeps the row from clashing with itself. A record without a key gives IS DISTINCT FROM NULL,
  // which holds for every row that has a key, so a new record is compared with them all.
  if (!code.isEmpty()) {
    const TFldRec* key = Rec->FindField(code);
    lines << QStringLiteral("AND ") + code + QStringLiteral(" IS DISTINCT FROM ") + (key ? key->SqlLiteral() : QStringLiteral("NULL"));
  }
  TAmbQuery query;
  query.SetDatabaseName(GetDatabaseName());
  RunQueryLines(&query, true, lines);
  const bool found = !query.IsEmpty() && query.Fields(0)->AsInteger() > 0;
  query.Close();
  return found;
}

// For "\A\" the rows at "\A\" and "\A\B\" count, but not the group row A itself, whose own path is
// "\".
int TGrpRefClass::CountInGroup(const QString& Path) {
  const QString pathColumn = FieldName(RefRolePath);
  if (pathColumn.isEmpty() || !Record()) return 0;
  // The stored path is taken literally: its backslashes, "%" and "_" are no wildcards.
  QStringList lines{QStringLiteral("SELECT"), QStringLiteral("COUNT(*)"),
                    QStringLiteral("FROM ") + GetTableRef(),
                    QStringLiteral("WHERE ") + SqlLikeCond(GetAliasPrefix() + pathColumn,
                                                           SqlLikeEscape(Path, TLikeMode::Literal) + QLatin1Char('%'))};
  const QString base = GetBaseWhere();
  if (!base.isEmpty()) lines << QStringLiteral("AND ") + base;
  // A result still open in the reference's query is closed here and not restored.
  TAmbQuery* query = GetQuery();
  query->Close();
  RunQueryLines(query, true, lines);
  const int count = query->IsEmpty() ? 0 : query->Fields(0)->AsInteger();
  query->Close();
  return count;
}
