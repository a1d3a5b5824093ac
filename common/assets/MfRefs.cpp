/*
 * Defines the asset reference books: their records, list windows, lookup behaviour and filters.
 * RegisterMfRefs ties each class to its number at program start, and the accessors below fetch the
 * references by those numbers, keeping the pointers in State(). Several code lists live in the one
 * table mfRefs, told apart by Spr, so the record, the conditions, the joins and the grid all have
 * to carry that value. The depreciation codes join their groups under the alias Grp, which
 * selects, columns and lookups then use.
 */
#include "MfRefs.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormMfSpr.h"
#include "InputValidation.h"
#include "MfSection.h"
#include "QueryCount.h"
#include "Workplace.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "SprRef.h"
#include "SqlUtils.h"

#include <QtWidgets/QLabel>

namespace {

// Slots for references already fetched. They are plain pointers, so clearing the struct forgets
// the references without deleting them.
struct TMfRefState {
  TMfRefClass* Anl = nullptr;
  TMfRefClass* Eqp = nullptr;
  TMfAmrShifrRef* AmrShifr = nullptr;
  TCustomRef* MoveType = nullptr;
  TMfAmrGroupRef* AmrGroup = nullptr;
};

TMfRefState& State() {
  static TMfRefState state;
  return state;
}

// The common set-up of the asset code lookups: left match, shown at once, a label of its own.
void SetupCodeLookup(QObject* Control, const QString& Label, const QString& Columns = QString()) {
  // A control that is not a lookup of this family is left as it is.
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control);
  if (!lookup) return;
  lookup->FilterType = AmbEFTLeft;
  lookup->AutoShow = true;
  if (!Columns.isEmpty()) lookup->DropDownFieldNames = Columns;
  if (QWidget* label = lookup->LabelControl()) SetControlText(label, Label);
}

// The comma goes in only when something precedes: "A" and "B" give "A,B", while an empty or blank
// Sql gets no leading comma.
void AppendSelect(QString& Sql, const QString& Fields) {
  if (!Sql.trimmed().isEmpty()) Sql += QLatin1Char(',');
  Sql += Fields;
}

}  // namespace

// ---- mfRefs ----

TMfRefRec::TMfRefRec(int Spr) : FSpr(Spr) {}

// The number is kept in FSpr even when the record has no Spr field yet, so a later call or
// ClearValues can still write it.
void TMfRefRec::SetSpr(int Spr) {
  FSpr = Spr;
  if (TFldRec* f = FindField(QStringLiteral("Spr"))) f->SetValue(Variant(std::int64_t(FSpr)));
}

// Spr is half of the key, so it is put back after the base call clears the fields. Otherwise a
// cleared record would no longer belong to its list.
void TMfRefRec::ClearValues() {
  TTableRec::ClearValues();
  if (TFldRec* f = FindField(QStringLiteral("Spr"))) f->SetValue(Variant(std::int64_t(FSpr)));
}

TMfRefClass::TMfRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridMfRef::staticMetaObject;
  SelectionTableSupport = true;
  SetAllowDuplicates(false);
  SetAlias(QStringLiteral("MfRef"));
}

// The constructor only stores the number; SetSpr runs at the end to write it into the Spr field,
// once CreateOn has set up the record. The key is the pair Spr,Code, because the same code may
// occur in several lists.
std::unique_ptr<TTableRec> TMfRefClass::CreateRecord() {
  auto rec = std::make_unique<TMfRefRec>(FSpr);
  rec->SetRecName(QStringLiteral("mfRefs"));
  rec->CreateOn(GetDatabaseName());
  rec->SetKeyFields(QStringLiteral("Spr,Code"), QString());
  rec->SetSpr(FSpr);
  return rec;
}

// These lists have no separate short code, so the Code column serves as both key and visible code.
void TMfRefClass::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Code"));
  MapField(RefRoleShifr, QStringLiteral("Code"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetFieldCaption(RefRoleName, QStringLiteral("Название "));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Код"));
}

void TMfRefClass::SetNumber(int Number) {
  TRefClass::SetNumber(Number);
  // The list's Spr follows from the reference number: 143, for instance, gives 2. A record that
  // already exists is updated as well, since it took the former value when it was made.
  FSpr = Number - 141;
  if (auto* rec = dynamic_cast<TMfRefRec*>(Record())) rec->SetSpr(FSpr);
}

// FSpr 0 adds no condition, so rows of every list in the table would pass.
QString TMfRefClass::GetBaseWhere() const {
  QString w = TRefClass::GetBaseWhere();
  if (FSpr != 0) AppendAndCond(w, GetAliasPrefix() + QStringLiteral("Spr=") + SqlIntLiteral(FSpr));
  return w;
}

QString TMfRefClass::GetJoin(const QString& Alias, const QString& KeyExpr) const {
  QString join = TRefClass::GetJoin(Alias, KeyExpr);
  // This is appended as plain text, so the base join has to end in its ON condition. Without it,
  // code 5 present in two lists would match twice and double the joined row.
  if (FSpr != 0) join += QStringLiteral(" AND ") + Alias + QStringLiteral(".Spr=") + SqlIntLiteral(FSpr);
  return join;
}

// Counts only within this Spr; the same code in another list is no duplicate. A record that is
// null or has no Code field answers false.
bool TMfRefClass::DuplicateExists(const TFldsRec* Rec) {
  const TFldRec* code = Rec ? Rec->FindField(QStringLiteral("Code")) : nullptr;
  if (!code) return false;
  return CountsAny(GetQuery(), {QStringLiteral("SELECT"), QStringLiteral("COUNT(Code)"),
                                QStringLiteral("FROM ") + GetTableName() + QLatin1Char(' ') + Alias(),
                                QStringLiteral("WHERE Code=") + code->SqlLiteral(), QStringLiteral("AND Spr=") + SqlIntLiteral(FSpr)});
}

QObject* TMfAnlRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldAnlEventer(Owner); }
QObject* TMfEqpRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldEqpEventer(Owner); }

// ---- 154 and 158 ----

TMfAmrShifrRef::TMfAmrShifrRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  EditFormClass = &TFormMfSpr::staticMetaObject;
  GridClass = &TGridMfAmrShifr::staticMetaObject;
  SelectionTableSupport = true;
  SetAlias(QStringLiteral("Shf"));
}

std::unique_ptr<TTableRec> TMfAmrShifrRef::CreateRecord() {
  // Id is named twice, as key field and as counter field, unlike the mfRefs records, whose code is
  // entered by hand and whose counter is empty.
  return CreateTableRec<TTableRec>(GetDatabaseName(), QStringLiteral("MfAmrShifr"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TMfAmrShifrRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("Shifr"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
}

QObject* TMfAmrShifrRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldAmrShifrEventer(Owner); }

TMfAmrGroupRef::TMfAmrGroupRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  EditFormClass = &TFormAmrGroup::staticMetaObject;
  GridClass = &TGridAmrGroup::staticMetaObject;
  SelectionTableSupport = true;
  SetAllowDuplicates(false);
  SetAlias(QStringLiteral("Grp"));
}

std::unique_ptr<TTableRec> TMfAmrGroupRef::CreateRecord() {
  return CreateTableRec<TTableRec>(GetDatabaseName(), QStringLiteral("MfAmrGroups"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TMfAmrGroupRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("Shifr"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
}

QObject* TMfAmrGroupRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldAmrGroupEventer(Owner); }

// ---- eventers ----

void TAmbFldEqpEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeLookup(Control, QStringLiteral("Шифр оборудования"));
}

void TAmbFldAnlEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeLookup(Control, QStringLiteral("Шифр аналит.учета"));
}

TAmbFldAmrShifrEventer::TAmbFldAmrShifrEventer(QObject* Owner) : TAmbFldRefEventer(Owner) { AskSqlClause = true; }

void TAmbFldAmrShifrEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeLookup(Control, QStringLiteral("Шифр норм амор."), QStringLiteral("Shifr;GrpShifr;BegYear;EndYear;Name"));
}

// SELECT and JOIN add to the clause, while ORDER replaces it: with alias Shf it becomes
// "Shf.AmrGroup,Shf.Id", which keeps the codes of one group together. The selected Grp columns
// depend on the JOIN branch, so the two have to change together. Other clauses pass unchanged.
void TAmbFldAmrShifrEventer::AdjustSqlClause(const QString& Clause, QString& Sql) {
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control());
  // The alias comes from the lookup's own reference when there is one; "Shf" is what
  // TMfAmrShifrRef sets for itself.
  const QString alias = lookup && lookup->Ref() ? lookup->Ref()->Alias() : QStringLiteral("Shf");
  if (Clause == QLatin1String("SELECT")) {
    AppendSelect(Sql, QStringLiteral("Grp.Shifr GrpShifr,Grp.BegYear,Grp.EndYear"));
  } else if (Clause == QLatin1String("JOIN")) {
    if (TMfAmrGroupRef* groups = MfAmrGroupRef())
      Sql += QStringLiteral("\r\n") + groups->GetJoin(QStringLiteral("Grp"), alias + QStringLiteral(".AmrGroup"));
  } else if (Clause == QLatin1String("ORDER")) {
    Sql = alias + QStringLiteral(".AmrGroup,") + alias + QStringLiteral(".Id");
  }
}

TAmbFldAmrGroupEventer::TAmbFldAmrGroupEventer(QObject* Owner) : TAmbFldRefEventer(Owner) {
  AskSqlClause = true;
  AskUpdateDisplay = true;
}

void TAmbFldAmrGroupEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeLookup(Control, QStringLiteral("Группа амортизации"), QStringLiteral("Shifr;BegYear;EndYear;Name"));
}

void TAmbFldAmrGroupEventer::AdjustSqlClause(const QString& Clause, QString& Sql) {
  // The years are columns of the group table itself, so, unlike the lookup of codes, this one
  // needs no join.
  if (Clause != QLatin1String("SELECT")) return;
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control());
  const QString alias = lookup && lookup->Ref() ? lookup->Ref()->Alias() : QStringLiteral("Grp");
  AppendSelect(Sql, alias + QStringLiteral(".BegYear,") + alias + QStringLiteral(".EndYear"));
}

// Shows the years and name of the chosen group, read afresh on each call. With an empty key or no
// such row the text stays empty, which clears what was shown before.
void TAmbFldAmrGroupEventer::UpdateDisplay() {
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control());
  if (!lookup) return;
  const Variant key = lookup->GetKeyValue();
  QString text;
  if (!RefKeyIsEmpty(key)) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT BegYear, EndYear, Name FROM MfAmrGroups WHERE Id=") + SqlIntLiteral(key.ToInt())});
    q.Open();
    if (!q.IsEmpty())
      text = AmrGroupDisplayText(q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsString().trimmed());
  }
  lookup->SetDisplayText(text);
}

// Years 3 and 5 with name "X" give "(3-5) X". Only when both are 0 is the bracket left out; 0 and
// 5 still give "(0-5) X".
QString AmrGroupDisplayText(int BegYear, int EndYear, const QString& Name) {
  if (BegYear == 0 && EndYear == 0) return Name;
  return QLatin1Char('(') + QString::number(BegYear) + QLatin1Char('-') + QString::number(EndYear) + QStringLiteral(") ") + Name;
}

// ---- list windows ----

namespace {

// The code of a row key; a key taken from the whole record comes as (Spr, Code).
int RowCode(const Variant& Key) { return Key.IsArray() ? Key.ArrayItem(Key.ArrayHighBound()).ToInt() : Key.ToInt(); }

}  // namespace

TGridMfRef::TGridMfRef(QWidget* Parent) : TGridSpr(Parent) {}

// Answers 0 when the grid has no reference or one of another class.
int TGridMfRef::RefSpr() const {
  auto* ref = dynamic_cast<TMfRefClass*>(RefOrNull());
  return ref ? ref->Spr() : 0;
}

void TGridMfRef::InitFromRef() {
  TGridSpr::InitFromRef();
  SetSubType(QString::number(Ref()->GetNumber()));
}

QString TGridMfRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  // The base list is extended by Spr so that each row carries both halves of the table's key.
  AddSelectField(list, QStringLiteral("Spr"));
  return list;
}

// Code alone identifies a row here, because the reference's base condition already limits the list
// to one Spr.
void TGridMfRef::SetupKeyField() { SetKeyFields(QStringLiteral("Code")); }

void TGridMfRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  if (Action == actAdd && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Spr"))) f->SetValue(Variant(std::int64_t(RefSpr())));
}

// Replaces the usual read because the row key may hold the code alone, while the table's key is
// Spr and Code. A key that comes as the array (2, 15) yields 15, its last item; a plain 15 is
// taken as it is. Spr is then supplied from the reference. An add needs only the cleared record.
void TGridMfRef::ReadRecordForAction(int& Action, const Variant& Key) {
  if (!DataRec) return;
  DataRec->ClearValues();
  if (Action == actAdd) return;
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  TFldRec* code = DataRec->FindField(QStringLiteral("Code"));
  TFldRec* spr = DataRec->FindField(QStringLiteral("Spr"));
  bool read = false;
  if (rec && code && spr) {
    code->SetValue(Variant(std::int64_t(RowCode(Key))));
    spr->SetValue(Variant(std::int64_t(RefSpr())));
    read = rec->Read();
  }
  // A missing record type, a missing key field and a failed read all end here, and actNone calls
  // the action off. Past this point code is known to be non-null, which the copy step relies on.
  if (!read) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    Action = actNone;
    return;
  }
  // The copy's code is typed anew.
  if (Action == actCopy) code->SetValue(Variant(std::int64_t(0)));
}

// Gives the code alone, in line with SetupKeyField; without a record or a Code field the key is an
// empty Variant.
void TGridMfRef::GetRecordKey(int Action, Variant& Key) {
  (void)Action;
  const TFldRec* code = DataRec ? DataRec->FindField(QStringLiteral("Code")) : nullptr;
  Key = code ? Variant(std::int64_t(code->GetAsInteger())) : Variant();
}

TGridMfAmrShifr::TGridMfAmrShifr(QWidget* Parent) : TGridSpr(Parent) {}

QString TGridMfAmrShifr::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  // Grp and Rev are the aliases made in AddJoins, and GrpShifr and RevalName are the names
  // GetColumns shows them by.
  list += QStringLiteral(",Shf.Comm,Grp.Shifr GrpShifr,Grp.BegYear,Grp.EndYear,Rev.Name RevalName");
  return list;
}

void TGridMfAmrShifr::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  if (TMfAmrGroupRef* groups = MfAmrGroupRef()) Sql << groups->GetJoin(QStringLiteral("Grp"), QStringLiteral("Shf.AmrGroup"));
  // An outer join, so a code without a revaluation group still appears, with an empty name.
  Sql << QStringLiteral("LEFT OUTER JOIN Reference Rev ON Rev.Code = Shf.RevalCode");
}

void TGridMfAmrShifr::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Группа;GrpShifr;8") << QStringLiteral("С;Grp.BegYear;4") << QStringLiteral("По;Grp.EndYear;4")
       << QStringLiteral("Переоценка;RevalName;10") << QStringLiteral("Комментарий;Shf.Comm;30");
}

void TGridMfAmrShifr::SetDefaultOrder(QStringList& List) {
  TGridSpr::SetDefaultOrder(List);
  List << QStringLiteral("Переоценка;Rev.Name");
}

void TGridMfAmrShifr::EnsureFilterFields() {
  TGridSpr::EnsureFilterFields();
  TDBFlt* flt = DBFlt();
  // The first field added below doubles as the mark that the set is complete, so a second call
  // adds nothing.
  if (!flt || flt->FindFieldByName(QStringLiteral("FltAmrGroup"), QStringLiteral("TFltSelect"))) return;
  AddAmrGroupFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Shf.AmrGroup"), QStringLiteral("FltAmrGroup"));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"),
               QStringLiteral("Shf"), QStringLiteral("Comm"), FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltReval"), QStringLiteral("Переоценка"), QString(),
               QStringLiteral("Shf.RevalCode"), kMfRevalRef, true);
  // "Задействованные" writes no condition of its own: GetWhere reads it.
  TFltField* used = CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Used"), QString(),
                                   QStringLiteral("Задействованные"), QStringLiteral("FltUsed"), FltFieldCount(flt, nullptr));
  used->CanInvert = false;
  used->ToSQL = false;
}

void TGridMfAmrShifr::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  TDBFlt* flt = DBFlt();
  auto* used = flt ? dynamic_cast<TFltBoolean*>(flt->FindFieldByName(QStringLiteral("FltUsed"), QStringLiteral("TFltBoolean"))) : nullptr;
  // The filter has three states: switched off it adds nothing, on with true it keeps the codes in
  // use, and on with false it keeps the unused ones.
  if (!used || !used->GetIsOn()) return;
  // A code is in use when a card of the chosen plan with FlgExit 0 or null refers to it. The IS
  // NOT NULL test matters for NOT IN: in SQL a single null in the subquery would keep the
  // condition from ever being true, and the list would come out empty.
  AppendAndCond(Text, QStringLiteral("Shf.ID") + (used->Value ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) +
                          QStringLiteral("SELECT DISTINCT MF.AmrCode FROM MFCard Mf \r\nWHERE COALESCE(MF.FlgExit,0)=0 AND ") +
                          PlanIdCondSql(QStringLiteral("MF.Plan_Id")) + QStringLiteral(" AND MF.AmrCode IS NOT NULL)"));
}

TGridAmrGroup::TGridAmrGroup(QWidget* Parent) : TGridSpr(Parent) {}

QString TGridAmrGroup::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  // The Grp prefix is the alias set by TMfAmrGroupRef, so the two have to match.
  list += QStringLiteral(",Grp.BegYear, Grp.EndYear ");
  return list;
}

void TGridAmrGroup::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("С;BegYear;10") << QStringLiteral("По;EndYear;10");
}

// ---- accessors ----

TMfRefClass* MfAnlRef() { return CurrentRefList().GetCachedRef(State().Anl, kMfAnlRef); }
// Each accessor passes its own slot in State() along with the number, so a slot must never be
// shared by two references.
TMfRefClass* MfEqpRef() { return CurrentRefList().GetCachedRef(State().Eqp, kMfEqpRef); }
TMfAmrShifrRef* MfAmrShifrRef() { return CurrentRefList().GetCachedRef(State().AmrShifr, kMfAmrShifrRef); }
TCustomRef* MfMoveTypeRef() { return CurrentRefList().GetCachedRef(State().MoveType, kMfMoveTypeRef); }
TMfAmrGroupRef* MfAmrGroupRef() { return CurrentRefList().GetCachedRef(State().AmrGroup, kMfAmrGroupRef); }

// Empties the slots, so the accessors start again from null pointers. Pointers that callers took
// earlier are not touched.
void ResetMfRefState() { State() = TMfRefState(); }

// The plain lists use TSprRef as it is; the others need their own classes for records, grids or
// lookups. The numbers have to agree with those the accessors ask for.
void RegisterMfRefs() {
  RegisterRefClass<TSprRef>(kMfMoveTypeRef, QStringLiteral("ДВИЖ ОС"), QStringLiteral("Тип движения ОС"));
  RegisterRefClass<TSprRef>(kMfPayDocTypeRef, QStringLiteral("PDocType"), QStringLiteral("Типы документов (оплата)"));
  RegisterRefClass<TMfAnlRefClass>(kMfAnlRef, QStringLiteral("Шифры аналитического учета ОС"),
                                   QStringLiteral("Шифры аналитического учета ОС"));
  RegisterRefClass<TMfEqpRefClass>(kMfEqpRef, QStringLiteral("Шифры оборудования ОС"), QStringLiteral("Шифры оборудования ОС"));
  RegisterRefClass<TMfAmrShifrRef>(kMfAmrShifrRef, QStringLiteral("Шифры норм амортизации ОС"),
                                   QStringLiteral("Шифры норм амортизации ОС"));
  RegisterRefClass<TMfAmrGroupRef>(kMfAmrGroupRef, QStringLiteral("AmrGroups"), QStringLiteral("Группы норм амортизации"));
  RegisterRefClass<TSprRef>(kMfRevalRef, QStringLiteral("Revalue"), QStringLiteral("Группа переоценки"));
}

// ---- filter makers ----

namespace {

TFltSelect* AddRefSelect(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key,
                         const QString& Title, TCustomRef* Ref, int Number) {
  // When the reference cannot be had, the filter is still made, with the fixed number and multiple
  // selection allowed.
  const bool multi = Ref ? Ref->SelectionTableSupport : true;
  return AddFltSelect(Flt, Parent, Position, Key, Title, QString(), Field, Ref ? Ref->GetNumber() : Number, multi);
}

}  // namespace

TFltSelect* AddEqpCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key) {
  return AddRefSelect(Flt, Parent, Position, Field, Key, QStringLiteral("Шифр оборудования"), MfEqpRef(), kMfEqpRef);
}

TFltSelect* AddAnlCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key) {
  return AddRefSelect(Flt, Parent, Position, Field, Key, QStringLiteral("Шифр аналит.учета"), MfAnlRef(), kMfAnlRef);
}

TFltSelect* AddAmrCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key) {
  return AddRefSelect(Flt, Parent, Position, Field, Key, QStringLiteral("Шифр норм амор."), MfAmrShifrRef(), kMfAmrShifrRef);
}

TFltSelect* AddAmrGroupFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key) {
  return AddRefSelect(Flt, Parent, Position, Field, Key, QStringLiteral("Группа амортизации"), MfAmrGroupRef(), kMfAmrGroupRef);
}

// Starts from the general workplace filter and presets it with the section's place. Without a
// section or a place the filter is returned as it was made.
TFltSelect* AddPlaceFilter(TDBFlt* Flt, const QString& Field) {
  TFltSelect* f = AddWorkplaceFilter(Flt, Field);
  TMfSection* section = SectionAssets();
  const QString place = section ? section->Place() : QString();
  if (place.isEmpty()) return f;
  QString name;
  // The name is taken only when exactly one workplace matches the text; with none or several, the
  // display text is built from the place and an empty name.
  if (TCustomRef* ref = WorkplaceRef(); ref && ref->FindByText(place, true) == 1) name = ref->GetNameText();
  // The key is passed as 0, so the preset carries the place in its text and not as a workplace
  // key.
  f->SetValueWithText(Variant(std::int64_t(0)), f->MakeDisplayText(place, name));
  return f;
}

namespace {

// Initialising this constant runs RegisterMfRefs as the program loads; the comma operator then
// supplies true. C++ fixes no order against globals of other source files, so the registration
// must not depend on them.
const bool GMfRefsRegistered = (RegisterMfRefs(), true);

}  // namespace

// Does nothing for an unknown number or a null lookup.
void SetupAssetLookup(TAmbFldRefLookup* Lookup, int Number, QLabel* Label, int NameWidth) {
  TCustomRef* ref = FindRefByNumber(Number);
  if (!ref || !Lookup) return;
  // Read before SetupForRef, which is handed the label, and put back after it, so the window's own
  // caption stays whatever that call writes there.
  const QString caption = Label ? Label->text() : QString();
  Lookup->SetupForRef(ref, NameWidth, Label, true, 4);
  if (Label) Label->setText(caption);
}
