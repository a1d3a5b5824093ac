/*
 * Registers the cash references 104, 105 and 308 and builds the columns, SQL and filter of the
 * grids that show purposes and operations by CBC. One shared state holds the cached reference
 * pointers and the run's current budget. The budget travels from the accepted filter dialog
 * through TakeFilterBudget into that state, from where the base condition of reference 308 and the
 * defaults of a new operation read it. Template names are fetched by subqueries in the select
 * list, so a grid's column names must match the aliases its select fields produce.
 */
#include "CashRefs.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltSelect.h"
#include "KasRecords.h"
#include "KasRefs.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

// The pointers are cache slots filled on first request and overwritten without deletion on reset.
// Budget 0 means no restriction.
struct TCashRefsState {
  TKasTypeRef* KasType = nullptr;
  TSprRef* KasComm = nullptr;
  TCBCOperRef* CBCOper = nullptr;
  int Budget = 0;
};

// The state is built on the first call, so it can be used even while other static objects are
// still being initialized.
TCashRefsState& State() {
  static TCashRefsState s;
  return s;
}

// Registration is a side effect of initializing this constant, so it runs at program start; the
// value itself is not read here.
const bool GCashRefsRegistered = [] {
  RegisterRefClass<TKasTypeRef>(kKasTypeRef, QStringLiteral("KasNazn"), QStringLiteral("Целевое назначение"));
  RegisterRefClass<TSprRef>(kKasCommRef, QStringLiteral("KASCOMM"), QStringLiteral("Приложения"));
  RegisterRefClass<TCBCOperRef>(kCBCOperRef, QStringLiteral("CBCOper"), QStringLiteral("Операции по КБК"));
  return true;
}();

// Joins title, field and the fixed 15 with semicolons: a title T with HboIName gives
// "T;HboIName;15".
QString TemplateColumn(const QString& Title, const QString& Name) { return Title + QLatin1Char(';') + Name + QStringLiteral(";15"); }

// A null reference gives an empty name, which TemplateNameSql then turns into an empty string
// literal.
QString LinkTable(TCustomRef* Ref) { return Ref ? Ref->GetTableName() : QString(); }

}  // namespace

// ---- references ----

TKasTypeRef::TKasTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TSprRef(List, TableName, Caption) {
  SetAlias(QStringLiteral("KasType"));
  GridClass = &TGridKasType::staticMetaObject;
  EditFormClass = &TFormKasType::staticMetaObject;
}

TCBCOperRef::TCBCOperRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("Opr"));
  GridClass = &TGridCBCoper::staticMetaObject;
  EditFormClass = &TFormCBCOper::staticMetaObject;
}

std::unique_ptr<TTableRec> TCBCOperRef::CreateRecord() { return std::make_unique<TKasCBCOperRec>(GetDatabaseName()); }

void TCBCOperRef::DefineFields() { MapField(RefRoleName, QStringLiteral("Name")); }

// Adds the budget to the inherited condition. With budget 5 the part is COALESCE(BudCode,0) IN
// (0,5), the column carrying the alias prefix; rows with NULL or 0 belong to every budget and stay
// visible. With budget 0 nothing is added.
QString TCBCOperRef::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  if (const int bud = CBCOperBudget(); bud != 0)
    AppendAndCond(where, QStringLiteral("COALESCE(") + GetAliasPrefix() + QStringLiteral("BudCode,0) IN (0,") + SqlIntLiteral(bud) +
                             QLatin1Char(')'));
  return where;
}

int CBCOperBudget() { return State().Budget; }
void SetCBCOperBudget(int Value) { State().Budget = Value; }

// Builds a scalar subquery, so a row without a template gets NULL rather than dropping out of the
// list. Pair 1 matches the link through DRef_Id and DTable_Id, any other value through Ref_Id and
// Table_Id. KeyExpr goes into the SQL as it is and must be a column expression, while TableId is
// lowercased and quoted as a literal. LIMIT 1 is needed because a scalar subquery returning two
// rows is an SQL error; ctid is PostgreSQL's physical row position.
QString TemplateNameSql(const QString& TableId, const QString& KeyExpr, int FlgDir, int Pair) {
  const QString ref = Pair == 1 ? QStringLiteral("Ort.DRef_Id") : QStringLiteral("Ort.Ref_Id");
  const QString table = Pair == 1 ? QStringLiteral("Ort.DTable_Id") : QStringLiteral("Ort.Table_Id");
  // One name even where a row has two links of a direction (the later one wins elsewhere too).
  return QStringLiteral("(SELECT Hbo.Name FROM buhoperref Ort JOIN buhhoper Hbo ON Hbo.Code=Ort.Code WHERE ") + ref + QLatin1Char('=') +
         KeyExpr + QStringLiteral(" AND ") + table + QLatin1Char('=') + SqlStrLiteral(TableId.toLower()) +
         QStringLiteral(" AND Ort.FlgDir=") + SqlIntLiteral(FlgDir) + QStringLiteral(" AND Ort.Code<>0 AND ") +
         QStringLiteral("Ort.Plan_Id=") + SqlStrLiteral(CurrentPlanId()) + QStringLiteral(" ORDER BY Ort.ctid DESC LIMIT 1)");
}

// ---- purposes ----

TGridKasType::TGridKasType(QWidget* Parent) : TGridSpr(Parent) {}

void TGridKasType::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << TemplateColumn(QStringLiteral("Шаблон приходного ордера"), QStringLiteral("HboIName"))
       << TemplateColumn(QStringLiteral("Шаблон расходного ордера"), QStringLiteral("HboOName"))
       << TemplateColumn(QStringLiteral("Шаблон НДС приходного ордера"), QStringLiteral("HboINDSName"));
}

// The arguments after the key are direction and pair: 0,0 is the incoming template, 1,0 the
// outgoing one and 0,1 the VAT of incoming orders.
QString TGridKasType::GetSelectFields() {
  TCustomRef* ref = Ref();
  const QString key = ref->QualifyField(ref->Alias(), ref->FieldName(RefRoleCode));
  const QString table = LinkTable(ref);
  return TGridSpr::GetSelectFields() + QLatin1Char(',') + TemplateNameSql(table, key, 0, 0) + QStringLiteral(" HboIName,") +
         TemplateNameSql(table, key, 1, 0) + QStringLiteral(" HboOName,") + TemplateNameSql(table, key, 0, 1) +
         QStringLiteral(" HboINDSName");
}

// ---- operations by CBC ----

TGridCBCoper::TGridCBCoper(QWidget* Parent) : TGridSpr(Parent) {}

void TGridCBCoper::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  const QString a = Ref()->GetAliasPrefix();
  List << QStringLiteral("КБК;") + a + QStringLiteral("CBC;23") << QStringLiteral("КОСГУ;") + a + QStringLiteral("COSGU;8")
       << TemplateColumn(QStringLiteral("Шаблон приходного ордера"), QStringLiteral("HboIName"))
       << TemplateColumn(QStringLiteral("Шаблон расходного ордера"), QStringLiteral("HboOName"))
       << QStringLiteral("Бюджет;BudName;15");
}

// BudName is read from the alias Bud, which exists only through the join added in AddJoins; the
// two must change together.
QString TGridCBCoper::GetSelectFields() {
  TCustomRef* ref = Ref();
  const QString a = ref->GetAliasPrefix();
  const QString key = a + ref->FieldName(RefRoleCode);
  const QString table = LinkTable(ref);
  return TGridSpr::GetSelectFields() + QLatin1Char(',') + a + QStringLiteral("CBC,") + a + QStringLiteral("COSGU,") + a +
         QStringLiteral("BudCode,") + TemplateNameSql(table, key, 0, 0) + QStringLiteral(" HboIName,") +
         TemplateNameSql(table, key, 1, 0) + QStringLiteral(" HboOName,Bud.name BudName");
}

// An outer join keeps operations whose BudCode is NULL or has no matching source; their budget
// name is simply empty.
void TGridCBCoper::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  Sql << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=") + Ref()->GetAliasPrefix() + QStringLiteral("BudCode");
}

void TGridCBCoper::EnsureFilterFields() {
  // Taken before the inherited call, which may add fields of its own. Later calls find fields
  // present and return early, so the budget field is added once.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  // The budget is no condition of the list's own: it becomes the run's current budget, which
  // the reference's base condition applies.
  FltBudget = AddFltSelect(flt, nullptr, flt->GetFieldCount(), QStringLiteral("FltBudCode"), QStringLiteral("Бюджет"), QString(),
                           QStringLiteral("BudCode"), kBudgetRef, false);
  FltBudget->ToSQL = false;
  FltBudget->CanRestored = false;
  // The field starts from the budget already in force, so the filter shows the restriction that
  // the list is under.
  if (const int bud = CBCOperBudget(); bud != 0) {
    FltBudget->SetValue(Variant(bud));
    FltBudget->SetIsOn(true);
  } else {
    FltBudget->SetIsOn(false);
  }
}

// A field that is off, or on without a chosen code, resets the budget to 0. Before the filter
// fields exist the budget is left as it was.
void TGridCBCoper::TakeFilterBudget() {
  if (!FltBudget) return;
  const Variant code = FltBudget->SelectedCode;
  SetCBCOperBudget(FltBudget->GetIsOn() && !code.IsNull() && !code.IsEmpty() ? code.ToInt() : 0);
}

// Only an accepted dialog changes the budget; after a cancel the run keeps the old one.
bool TGridCBCoper::EditFilter() {
  const bool ok = TGridSpr::EditFilter();
  if (ok) TakeFilterBudget();
  return ok;
}

// The action is tested after the inherited call because that call receives it by reference and may
// change it. Only adding takes the current budget; other actions keep the record's own value, and
// budget 0 leaves the field alone.
void TGridCBCoper::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("BudCode")); f && CBCOperBudget() != 0) f->SetAsInteger(CBCOperBudget());
}

// ---- the cash workstations' references ----

TRefListClass& KassaRefList() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("АРМ не создан"));
  // A section without a database of its own falls through to the main database's list.
  if (TCustomArmSection* section = arm->FindSection(QStringLiteral("KASSA")); section && section->Database())
    return section->Database()->RefList();
  return arm->GetDatabase()->RefList();
}

// Each accessor must pair its own slot with the code of the same reference, since the slot is
// typed and shared by all callers.
TKasTypeRef* KasTypeRef() { return KassaRefList().GetCachedRef(State().KasType, kKasTypeRef); }
TSprRef* KasCommRef() { return KassaRefList().GetCachedRef(State().KasComm, kKasCommRef); }
TCBCOperRef* CBCOperRef() { return KassaRefList().GetCachedRef(State().CBCOper, kCBCOperRef); }

// Replaces the whole state, so the current budget also returns to 0, not only the cached pointers.
void ResetCashRefs() { State() = TCashRefsState(); }
