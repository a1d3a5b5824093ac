/*
 * Sets up the cost-code reference: a record over BuhShz, a reference class that maps one column to
 * both the key and the visible code, and a grid that lists the rows. Registration runs while
 * globals are initialized, and MfShpzRef later finds the reference through a cached pointer. The
 * grid's account column, select fields, join and filter all hang on the same BuhSection test and
 * rely on each other's names, so they have to change together.
 */
#include "ShpzRef.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "FltDef.h"
#include "FormShpz.h"
#include "PrvFilters.h"
#include "QueryCount.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

// Returned by reference, so the lookup in MfShpzRef can fill the pointer in place;
// ResetShpzRefState only clears it and deletes nothing.
TShpzRef*& Cached() {
  static TShpzRef* ref = nullptr;
  return ref;
}

}  // namespace

TShpzRec::TShpzRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("BuhShz"));
  Reopen();
  SetKeyFields(QStringLiteral("Code"), QString());
}

TShpzRef::TShpzRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {
  EditFormClass = &TFormShpz::staticMetaObject;
  GridClass = &TGridShpzRef::staticMetaObject;
  NumericShifr = true;
  SetAllowDuplicates(false);
  // The grid's select fields and join spell this alias out, as in Shpz.Account.
  SetAlias(QStringLiteral("Shpz"));
}

std::unique_ptr<TTableRec> TShpzRef::CreateRecord() { return std::make_unique<TShpzRec>(GetDatabaseName()); }

void TShpzRef::DefineFields() {
  TRefClass::DefineFields();
  MapField(RefRoleCode, QStringLiteral("Code"));
  MapField(RefRoleShifr, QStringLiteral("Code"));
  MapField(RefRoleName, QStringLiteral("Name"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("ШПЗ"));
}

// A missing or null code counts as no duplicate, and the table is not queried.
bool TShpzRef::DuplicateExists(const TFldsRec* Rec) {
  auto* table = dynamic_cast<const TTableRec*>(Rec);
  const TFldRec* code = Rec ? Rec->FindField(QStringLiteral("Code")) : nullptr;
  if (!code || code->IsNull()) return false;
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("COUNT(*)"), QStringLiteral("FROM ") + GetTableName(),
                  QStringLiteral("WHERE Code=") + code->SqlLiteral()};
  // A new row has no code it was read with.
  const TFldRec* read = table && table->FldsSav() ? table->FldsSav()->FindField(QStringLiteral("Code")) : nullptr;
  // A row read with code 5 and changed to 7 is tested with Code=7 AND Code<>5. Left at 5, it is
  // tested with Code=5 AND Code<>5, which no row meets, so it does not clash with itself.
  if (read && !read->IsNull()) sql << QStringLiteral("AND Code<>") + read->SqlLiteral();
  return CountsAny(GetQuery(), sql);
}

TGridShpzRef::TGridShpzRef(QWidget* Parent) : TGridSpr(Parent) {}

void TGridShpzRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  if (!BuhSection()) return;
  List << QStringLiteral("Счет;Shpz.Account;10") << QStringLiteral("Наименование счета;AccName;30");
}

QString TGridShpzRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  if (BuhSection()) list += QStringLiteral(",Shpz.Account,Acc.Name AccName");
  return list;
}

void TGridShpzRef::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  if (!BuhSection()) return;
  // An outer join, so a cost code without a matching account in the current chart stays in the
  // list with an empty account name.
  Sql << QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Plan_Id=") + SqlStrLiteral(CurrentPlanId()) +
             QStringLiteral(" AND Acc.Path=Shpz.Account");
}

void TGridShpzRef::EnsureFilterFields() {
  TGridSpr::EnsureFilterFields();
  TDBFlt* flt = DBFlt();
  if (!flt) return;
  if (FltCode) FltCode->Zoomed = true;
  // The search by name keeps a repeated call from adding a second account filter.
  if (!BuhSection() || flt->FindFieldByName(QStringLiteral("FltAccount"), QStringLiteral("TFltAccSelect"))) return;
  AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAccount"), QStringLiteral("Счет"),
                   QStringLiteral("Shpz"), QStringLiteral("Account"), true);
}

void TGridShpzRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  // The copy does not keep its source's code.
  if (Action == actCopy && DataRec)
    if (TFldRec* code = DataRec->FindField(QStringLiteral("Code"))) code->SetAsInteger(0);
}

TShpzRef* MfShpzRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kShpzRef); }

void ResetShpzRefState() { Cached() = nullptr; }

void RegisterShpzRef() { RegisterRefClass<TShpzRef>(kShpzRef, QStringLiteral("RefShpz"), QStringLiteral("Справочник ШПЗ")); }

namespace {

// The comma expression gives the registration a place to run at load time; the flag's value
// carries no result.
const bool GShpzRegistered = (RegisterShpzRef(), true);

}  // namespace
