/*
 * Supplies the accounting references (accounts, groups, journals, templates, orders, COSGU), the
 * eventers that set up lookups on them, and the arithmetic of template lines. The reference
 * classes are registered by number during static initialisation; the accessors then fetch them
 * from the reference list of the accounting database, through pointers kept in one shared state.
 * Each class contributes its field mapping and the SQL conditions or joins that narrow its rows.
 * The shared state also carries the template choice and its budget, which are set before a
 * selection and cleared after it, so one template choice can run at a time. A separate one-entry
 * cache remembers which optional columns the journal table has.
 */
#include "BuhRefs.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DecimalFactor.h"
#include "FltFlags.h"
#include "FormCOSGURef.h"
#include "FormHbo.h"
#include "FormOrv.h"
#include "FormZho.h"
#include "GridBuhGrp.h"
#include "GridHbo.h"
#include "GridOrvRef.h"
#include "GridPlan.h"
#include "GridZho_.h"
#include "MTable.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {

// Pointers here are borrowed: resetting the state drops them without deleting the references. The
// budget and the choice live beside them, so a reset also ends any template restriction.
struct TBuhRefsState {
  TPlanRefClass* Plan = nullptr;
  TBuhGrpRefClass* Grp = nullptr;
  TZhoRefClass* Zho = nullptr;
  THboRefClass* Hbo = nullptr;
  TOrvRefClass* OrvZho = nullptr;
  TOrvRefClass* OrvVed = nullptr;
  TCOSGURef* Cosgu = nullptr;
  int TemplateBudget = 0;
  TTemplateChoice Choice;
};

// A function-local static is built on first use, so the state can be reached even while other
// static objects are still being initialised.
TBuhRefsState& State() {
  static TBuhRefsState s;
  return s;
}

// Looks the accounting database up anew on each call and falls back to the current database when
// it is not found; in that case a current database must exist.
TRefListClass& BuhRefList() {
  if (TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName())) return db->RefList();
  return CurrentDatabase()->RefList();
}

// Declared early because ResetBuhRefs calls it before its definition further down; both unnamed
// namespace blocks of this source are the same namespace.
void ZhoSchemaReset();

// Prefix must already contain its point: "p." gives p.Plan_id= followed by the quoted chart id,
// and an empty prefix gives the bare column. The chart is read at call time, so a condition kept
// across a change of chart would still select the old one.
QString PlanCond(const QString& Prefix) { return Prefix + QStringLiteral("Plan_id=") + QuoteSqlStr(CurrentPlanId()); }

// Account lookups share these settings.
void SetupAccountLookup(QObject* Control) {
  // A control of another kind fails the cast and is left as it is.
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    // Accounts are kept by their number, not by the chart row's key.
    lookup->DropDownKeyName = QStringLiteral("Path");
    lookup->EditFieldName = QStringLiteral("Path");
    lookup->FilterType = AmbEFTLeft;
    lookup->SetDisplayFieldName(QStringLiteral("Name"));
    lookup->AutoShow = true;
  }
}

}  // namespace

// ---- eventers ----

void TAmbFldAccEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  AskKeyPress = true;
  SetupAccountLookup(Control);
}

// Key is changed in place, so typing "20,1" arrives as "20.1"; other characters pass unchanged.
void TAmbFldAccEventer::KeyPress(QChar& Key) {
  if (Key == QLatin1Char(',')) Key = QLatin1Char('.');
}

// Calls the base of TAmbFldAccEventer directly, skipping that class's own SetControl, which would
// apply the account settings unconditionally. Here they apply only when the section uses account
// groups; without a section they do not.
void TAmbFldBuhGrpEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  AskKeyPress = true;
  TBuhSection* section = BuhSection();
  if (section && section->UsesAccountGroups()) SetupAccountLookup(Control);
}

void TAmbZhoEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  // The label is changed only if the lookup has one and it is a QLabel; the list setting applies
  // either way.
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->AutoShow = true;
    if (auto* label = qobject_cast<QLabel*>(lookup->LabelControl())) label->setText(ZhoNumCaption());
  }
}

void TAmbFldCOSGUEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeTextLookup(Control);
}

// ---- 110: chart of accounts ----

TPlanRefClass::TPlanRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TPlanRefClass::CreateRecord() { return std::make_unique<TPlanRec>(GetDatabaseName()); }

void TPlanRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("Path"));
  MapField(RefRoleName, QStringLiteral("name"));
  TBuhSection* section = BuhSection();
  // The section answers when there is one; otherwise the record is probed for the column. Mapping
  // the role without the column would make later SQL name a field the table lacks.
  const bool hasDel = section ? section->HasPlanDel() : Record()->FindField(QStringLiteral("Del")) != nullptr;
  if (hasDel) MapField(RefRoleDel, QStringLiteral("Del"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Счет"));
  GridClass = &TGridPlan::staticMetaObject;
}

// Holds no chart condition, unlike the group, journal and template references: GetSearchCondition
// and GetJoin add it for accounts. Code that uses this condition alone has to restrict the chart
// itself. A null CouDel counts as not withdrawn.
QString TPlanRefClass::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  TBuhSection* section = BuhSection();
  if (section && section->HasCouDel() && !section->IsHeadCentre())
    AppendAndCond(where, QStringLiteral("COALESCE(") + GetAliasPrefix() + QStringLiteral("CouDel,0)=0"));
  return where;
}

void TPlanRefClass::GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact,
                                       bool IncludeDeleted) const {
  TRefClass::GetSearchCondition(ByShifr, Text, Where, Exact, IncludeDeleted);
  AppendAndCond(Where, PlanCond(GetAliasPrefix()));
}

// Entries hold an account's number, and a number identifies an account only within its chart, so
// the join needs both parts. Alias "p" with key "d.Acc" joins on d.Acc=p.Path AND p.Plan_id= the
// current chart; without the second part, a number present in two charts would double the row.
QString TPlanRefClass::GetJoin(const QString& Alias, const QString& KeyExpr) const {
  return SqlLeftJoin(QStringLiteral("buhplan ") + Alias,
                     KeyExpr + QLatin1Char('=') + Alias + QStringLiteral(".Path AND ") + PlanCond(Alias + QLatin1Char('.')));
}

void TPlanRefClass::PrepareSelectionTable(TMTable* DataSet) {
  // Noted before the base call, which may open the table. The caption and width are then set only
  // for a table that was not open on entry, so later calls leave its columns alone.
  const bool wasOpen = DataSet && DataSet->Active();
  TRefClass::PrepareSelectionTable(DataSet);
  if (wasOpen || !DataSet) return;
  if (TField* path = DataSet->FindField(QStringLiteral("Path"))) {
    path->SetDisplayLabel(QStringLiteral("Счет"));
    path->SetDisplayWidth(15);
  }
}

// ---- 316: account groups ----

TBuhGrpRefClass::TBuhGrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("BuhGrp"));
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TBuhGrpRefClass::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("BuhGrp"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TBuhGrpRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("Path"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Счет"));
  GridClass = &TGridBuhGrp::staticMetaObject;
}

QString TBuhGrpRefClass::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  AppendAndCond(where, PlanCond(GetAliasPrefix()));
  return where;
}

QString TBuhGrpRefClass::GetJoin(const QString& Alias, const QString& KeyExpr) const {
  return SqlLeftJoin(QStringLiteral("BuhGrp ") + Alias,
                     KeyExpr + QLatin1Char('=') + Alias + QStringLiteral(".Path AND ") + PlanCond(Alias + QLatin1Char('.')));
}

// Groups follow the rights of the chart of accounts; the group reference's own rights count only
// when that reference cannot be had.
void TBuhGrpRefClass::GetRights(TActionSet& Set) const {
  if (TPlanRefClass* plan = BuhPlanRef()) plan->GetRights(Set);
  else TRefClass::GetRights(Set);
}

// ---- 125: journals of operations ----

TZhoRefClass::TZhoRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TZhoRefClass::CreateRecord() { return std::make_unique<TZhoRec>(GetDatabaseName()); }

void TZhoRefClass::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetFieldCaption(RefRoleShifr, ZhoNumCaption());
  GridClass = &TGridZho_::staticMetaObject;
  EditFormClass = &TFormZho::staticMetaObject;
}

QString TZhoRefClass::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  AppendAndCond(where, PlanCond(GetAliasPrefix()));
  return where;
}

// Asks for the caption at each call, whereas the title given at registration is fixed at program
// start.
QString TZhoRefClass::GetSelectCaption() const { return ZhoRefCaption(); }

// ---- 126: operation templates ----

bool GlbHboUsesBudget = false;
bool GlbHboQuickSave = false;

// Hands out the shared object itself, so what the templates list writes into it is what
// SelectTemplate reads back.
TTemplateChoice& TemplateChoice() { return State().Choice; }
int TemplateBudget() { return State().TemplateBudget; }
void SetTemplateBudget(int Value) { State().TemplateBudget = Value; }

THboRefClass::THboRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("Hbo"));
}

std::unique_ptr<TTableRec> THboRefClass::CreateRecord() { return std::make_unique<THboRec>(GetDatabaseName()); }

void THboRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  EditFormClass = &TFormHbo::staticMetaObject;
  GridClass = &TGridHbo::staticMetaObject;
}

QString THboRefClass::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  const QString a = GetAliasPrefix();
  AppendAndCond(where, PlanCond(a));
  // Templates without a budget stay available under any restriction: for budget 3 the condition
  // accepts BudCode null, 0 or 3. The brackets keep the OR from escaping the AND chain it is
  // appended to.
  if (TemplateBudget() != 0 && UsesBudget())
    AppendAndCond(where, QStringLiteral("(COALESCE(") + a + QStringLiteral("BudCode,0)=0 OR ") + a + QStringLiteral("BudCode=") +
                             SqlIntLiteral(TemplateBudget()) + QLatin1Char(')'));
  return where;
}

// A non-modal selection takes the current budget as its restriction; a modal one keeps whatever
// the caller has set. Both clear it on return and on an exception, so it cannot leak into the next
// list.
bool THboRefClass::SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) {
  if (!Modal) SetTemplateBudget(CurrentBudCode());
  bool result = false;
  try {
    result = TRefClass::SelectValue(Key, Text, Full, Modal);
  } catch (...) {
    SetTemplateBudget(0);
    throw;
  }
  SetTemplateBudget(0);
  return result;
}

// Publishes the question in the shared choice, runs the base selection modally, then collects the
// answer. It bypasses this class's SelectValue, managing the budget itself. On cancel or exception
// Code, Date and Sum keep the caller's values and LastChoiceQuick stays false.
bool THboRefClass::SelectTemplate(int& Code, bool AskDate, TDateTime& Date, bool AskSum, Currency& Sum, int Mode, int BudCode) {
  TTemplateChoice& c = TemplateChoice();
  // The values follow the member order of TTemplateChoice, so reordering its members would mix
  // them up. Quick is not listed and starts false.
  c = TTemplateChoice{true, AskDate, Date, AskSum, Sum, Mode};
  LastChoiceQuick = false;
  bool ok = false;
  try {
    SetTemplateBudget(BudCode);
    Variant key(Code);
    QString text;
    ok = TRefClass::SelectValue(key, text, false, true);
    if (ok) {
      Code = key.ToInt();
      // Copied out here because c refers to the shared choice, which is blanked before returning.
      Date = c.Date;
      Sum = c.Sum;
      LastChoiceQuick = c.Quick;
    }
  } catch (...) {
    c = TTemplateChoice();
    SetTemplateBudget(0);
    throw;
  }
  c = TTemplateChoice();
  SetTemplateBudget(0);
  return ok;
}

bool THboRefClass::HasSrcFin() const { return Record() && Record()->FindField(QStringLiteral("SrcFin")); }

bool THboRefClass::UsesBudget() const { return GlbHboUsesBudget && Record() && Record()->FindField(QStringLiteral("BudCode")); }

// Queries the table directly, so the base condition with its budget restriction does not apply.
// DISTINCT lists a code shared by several templates once. The combo is cleared after the query has
// run, so it keeps its old items if the query throws.
void FillTemplateShifrCombo(QComboBox* Combo, TFltBoolean* DelFilter) {
  THboRefClass* ref = BuhHboRef();
  QStringList lines{QStringLiteral("SELECT DISTINCT"), QStringLiteral("shifr"), QStringLiteral("FROM ") + ref->GetTableName(),
                    QStringLiteral("WHERE ") + PlanCond(QString())};
  // With no filter, or one switched off, both deleted and live templates are listed; a null mark
  // counts as not deleted.
  if (DelFilter && DelFilter->GetIsOn())
    lines << (DelFilter->Value ? QStringLiteral("AND COALESCE(Del,0)<>0") : QStringLiteral("AND COALESCE(Del,0)=0"));
  lines << QStringLiteral("ORDER BY shifr");
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, lines);
  Combo->clear();
  for (q->First(); !q->Eof(); q->Next()) Combo->addItem(q->Fields(0)->AsString().trimmed());
  q->Close();
}

// ---- 127, 128: journal-orders and statements ----

void TOrvFlt::Assign(const TOrvFlt& Source) {
  // Copied member by member because a QObject has no assignment operator. A setting added to the
  // class must be added here too.
  Detail = Source.Detail;
  OrvCode = Source.OrvCode;
  ZhoCode = Source.ZhoCode;
  Accounts = Source.Accounts;
}

// Each instance owns its report settings, so journal-orders and statements remember theirs
// separately.
TOrvRefClass::TOrvRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption), FFlt(std::make_unique<TOrvFlt>()) {
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TOrvRefClass::CreateRecord() { return std::make_unique<TOrvRec>(GetDatabaseName()); }

void TOrvRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  GridClass = &TGridOrvRef::staticMetaObject;
  EditFormClass = &TFormOrv::staticMetaObject;
}

// One class serves two registrations, and the reference number tells them apart; a number other
// than kOrvZhoRef yields 0.
int TOrvRefClass::OrvType() const { return GetNumber() == kOrvZhoRef ? 1 : 0; }

QString TOrvRefClass::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  const QString a = GetAliasPrefix();
  AppendAndCond(where, a + QStringLiteral("Type=") + SqlIntLiteral(OrvType()));
  AppendAndCond(where, a + QStringLiteral("Place=") + QuoteSqlStr(CurrentPlace()));
  return where;
}

// ---- 306: COSGU ----

TCOSGURef::TCOSGURef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("COSGU"));
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TCOSGURef::CreateRecord() { return std::make_unique<TBuhCOSGURec>(GetDatabaseName()); }

void TCOSGURef::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  EditFormClass = &TFormCOSGURef::staticMetaObject;
}

// COSGU codes are joined by code alone, with no chart condition.
QString TCOSGURef::GetJoin(const QString& Alias, const QString& KeyExpr) const {
  return SqlLeftJoin(QStringLiteral("BuhCOSGU ") + Alias, KeyExpr + QLatin1Char('=') + Alias + QStringLiteral(".shifr"));
}

// ---- accessors ----

TPlanRefClass* BuhPlanRef() { return BuhRefList().GetCachedRef(State().Plan, kBuhPlanRef); }

// Callers must check for null. The test runs on each call, ahead of the cached pointer, so a
// cached reference is not returned once the section stops using groups.
TBuhGrpRefClass* BuhGrpRef() {
  TBuhSection* section = BuhSection();
  if (!section || !section->UsesAccountGroups()) return nullptr;
  return BuhRefList().GetCachedRef(State().Grp, kBuhGrpRef);
}

TZhoRefClass* BuhZhoRef() { return BuhRefList().GetCachedRef(State().Zho, kBuhZhoRef); }
THboRefClass* BuhHboRef() { return BuhRefList().GetCachedRef(State().Hbo, kBuhHboRef); }
TOrvRefClass* OrvZhoRef() { return BuhRefList().GetCachedRef(State().OrvZho, kOrvZhoRef); }
TOrvRefClass* OrvVedRef() { return BuhRefList().GetCachedRef(State().OrvVed, kOrvVedRef); }
TCOSGURef* BuhCosguRef() { return BuhRefList().GetCachedRef(State().Cosgu, kBuhCosguRef); }

// Qualifies the code column with the reference's own alias, so the condition fits only a query in
// which the COSGU table carries that alias.
QString AllowedCosguCondSql(const QString& PlanId, const QString& Account) {
  TCOSGURef* ref = BuhCosguRef();
  return AllowedCosguCondSql(ref->QualifyField(ref->Alias(), ref->FieldName(RefRoleShifr)), PlanId, Account);
}

// The journal column cache is cleared as well, since it recognises a section by address only and a
// new section could occupy an old one's address.
void ResetBuhRefs() {
  State() = TBuhRefsState();
  ZhoSchemaReset();
}

// ---- template lines ----

Currency TemplateLineSum(const QString& Sign, double Value, Currency Sum) {
  // An empty sign becomes a null character, which matches no operation and so returns Sum
  // unchanged.
  const QChar c = Sign.isEmpty() ? QChar() : Sign.at(0);
  // The coefficient as the exact decimal of its column's ten places, so that one rounding of the
  // exact result gives what the database's own rule gives.
  constexpr __int128 kScale = 10000000000LL;
  const __int128 value = DecimalOfTenPlaces(Value);
  // Both factors are scaled integers: the sum in 1/10000, the coefficient in 10^-10. A sum of
  // 1,000,000 is 10^10 raw, and times a coefficient of 1 that makes 10^20, beyond 64 bits; hence
  // the 128-bit type.
  const __int128 sum = Sum.Raw();
  // 100 × 0.18 is 1,000,000 × 1,800,000,000 ÷ 10^10 = 180,000 raw, that is 18. Halves go to the
  // even neighbour: raw 1 × 0.5 gives 0, raw 3 × 0.5 gives 2.
  if (c == QLatin1Char('*')) return Currency::FromRaw(amb::DivRound(sum * value, kScale, TRoundMode::HalfEven));
  // The sum is scaled up first to cancel the scale of the divisor: 100 ÷ 4 is 10^16 ÷ (4 × 10^10)
  // = 250,000 raw, or 25. The zero test also catches coefficients that become 0 at ten places.
  if (c == QLatin1Char('/')) return value == 0 ? Currency() : Currency::FromRaw(amb::DivRound(sum * kScale, value, TRoundMode::HalfEven));
  // The percent's 100 goes into the divisor so that rounding still happens once: 18 percent of 100
  // gives 180,000 raw, or 18.
  if (c == QLatin1Char('%')) return Currency::FromRaw(amb::DivRound(sum * value, kScale * 100, TRoundMode::HalfEven));
  return Sum;
}

namespace {

// The initialiser runs during static initialisation, so ZhoRefCaption() has to work before main
// starts. The numbers must match those the accessors ask for.
const bool GBuhRefsRegistered = [] {
  RegisterRefClass<TPlanRefClass>(kBuhPlanRef, QStringLiteral("buhplan"), QStringLiteral("План счетов"));
  RegisterRefClass<TBuhGrpRefClass>(kBuhGrpRef, QStringLiteral("316"), QStringLiteral("Группы счетов"));
  RegisterRefClass<TZhoRefClass>(kBuhZhoRef, QStringLiteral("BUHZHO"), ZhoRefCaption());
  RegisterRefClass<THboRefClass>(kBuhHboRef, QStringLiteral("BuhHOper"), QStringLiteral("Шаблоны операций"));
  RegisterRefClass<TOrvRefClass>(kOrvZhoRef, QStringLiteral("OrvZho"), QStringLiteral("Журналы-ордера"));
  RegisterRefClass<TOrvRefClass>(kOrvVedRef, QStringLiteral("OrvVed"), QStringLiteral("Ведомости"));
  RegisterRefClass<TCOSGURef>(kBuhCosguRef, QStringLiteral("COSGU"), QStringLiteral("КОСГУ"));
  return true;
}();

}  // namespace

// ---- journal columns ----

namespace {

// Holds the answers for one section at a time; alternating between two sections probes the table
// again at each switch.
struct TZhoSchema {
  const TBuhSection* Section = nullptr;
  bool Kind = false, Path = false, Acc = false;
};

TZhoSchema& ZhoSchema() {
  static TZhoSchema s;
  return s;
}

void ZhoSchemaReset() { ZhoSchema() = TZhoSchema(); }

}  // namespace

void CheckZhoSchema(TBuhSection* Section) {
  TZhoSchema& s = ZhoSchema();
  if (s.Section == Section) return;
  // Constructed only to look up its fields; no row is read here. The section's database is used if
  // it has one, otherwise the accounting database.
  TZhoRec rec(Section && Section->Database() ? Section->GetDatabaseName() : BuhDatabaseName());
  // Recorded only after the record exists: if its construction throws, the cache still describes
  // the previous section.
  s.Section = Section;
  s.Kind = rec.FindField(QStringLiteral("Kind"));
  s.Path = rec.FindField(QStringLiteral("Path"));
  s.Acc = rec.FindField(QStringLiteral("Acc"));
}

// The check must precede the read, as the flags may belong to another section; HasZhoPath and
// HasZhoAcc follow the same order.
bool HasZhoKind(TBuhSection* Section) {
  CheckZhoSchema(Section);
  return ZhoSchema().Kind;
}

bool HasZhoPath(TBuhSection* Section) {
  CheckZhoSchema(Section);
  return ZhoSchema().Path;
}

bool HasZhoAcc(TBuhSection* Section) {
  CheckZhoSchema(Section);
  return ZhoSchema().Acc;
}
