/*
 * Makes the article and analytics references available by number. Static initialisation registers
 * both classes; each class then supplies its table record, its column roles and its form classes.
 * The accessors share one set of cached pointers, which ResetFundRefState empties.
 */
#include "FundRefs.h"

#include "AmbDatabase.h"
#include "CustomRef.h"
#include "FundRefForms.h"

namespace {

struct TFundRefState {
  TPargRef* Parg = nullptr;
  TParAnRef* ParAn = nullptr;
};

// The local static is built on the first call, so its use does not depend on the initialisation
// order of other files.
TFundRefState& State() {
  static TFundRefState state;
  return state;
}

// Both tables name these four columns alike, so one mapping serves both.
void MapRoles(TCustomRef* Ref) {
  Ref->MapField(RefRoleCode, QStringLiteral("ID"));
  Ref->MapField(RefRoleShifr, QStringLiteral("Shifr"));
  Ref->MapField(RefRoleName, QStringLiteral("Name"));
  Ref->MapField(RefRoleDel, QStringLiteral("Del"));
}

const bool GFundRefsRegistered = [] {
  RegisterRefClass<TPargRef>(kPargRef, QStringLiteral("статьи расходов"), QStringLiteral("Статьи расходов"));
  RegisterRefClass<TParAnRef>(kParAnRef, QStringLiteral("аналитика"), QStringLiteral("Аналитика"));
  return true;
}();

}  // namespace

TPargRef::TPargRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TPargRef::CreateRecord() {
  return CreateTableRec<TPargRec>(GetDatabaseName(), QStringLiteral("AmbParagraf"), QStringLiteral("ID"), QString());
}

void TPargRef::DefineFields() {
  MapRoles(this);
  EditFormClass = &TFormPargRef::staticMetaObject;
}

TParAnRef::TParAnRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TParAnRef::CreateRecord() {
  return CreateTableRec<TParAnRec>(GetDatabaseName(), QStringLiteral("AmbParAnalitic"), QStringLiteral("ID"), QString());
}

void TParAnRef::DefineFields() {
  MapRoles(this);
  GridClass = &TGridParAnRef::staticMetaObject;
  EditFormClass = &TFormParAnRef::staticMetaObject;
}

// The cache slot goes along with the number; a current database is required.
TPargRef* PargRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Parg, kPargRef); }
TParAnRef* ParAnRef() { return CurrentDatabase()->RefList().GetCachedRef(State().ParAn, kParAnRef); }

// Forgets the pointers without deleting the references.
void ResetFundRefState() { State() = TFundRefState(); }
