/*
 * Implements the employee reference and its responsible-person variant over one Employee table
 * whose columns differ between installations. CreateRecord opens the table and picks the key,
 * DefineFields then notes which optional columns exist, and the name, search and filter methods
 * branch on those flags. Two process-wide globals tie the pieces together: TabnumIsShifr, cleared
 * while fields are defined, steers lookups and filters, and GlbEmpWhoseTypeMode is copied into
 * each reference on construction. Both reference numbers are bound to their classes during static
 * initialization, and the cached instances are reached through EmployeeRef and MolRef.
 */
#include "Employee.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "CustomArm.h"
#include "FltSelect.h"
#include "FormEmp.h"
#include "GridEmpRef.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "Subdivision.h"

#include <QtWidgets/QLabel>

// One-way during a run: DefineFields clears it for a table without tabnum, and in this code only
// ResetEmployeeState sets it again. One such table therefore switches lookups and filters set up
// afterwards to names.
bool TabnumIsShifr = true;
int GlbEmpWhoseTypeMode = 0;

namespace {

const QString kRightsGroup = QStringLiteral("Справочники");
const QString kExternalRight = QStringLiteral("Сторонние сотрудники");

struct TEmpState {
  TEmpRefClass* Employee = nullptr;
  TEmpRefClass* Mol = nullptr;
};

// A function-local static is built on the first call, so the slots are ready whatever the order of
// static initialization.
TEmpState& State() {
  static TEmpState s;
  return s;
}

}  // namespace

QString MolCaption() { return QStringLiteral("Мат.-отв.лицо"); }

// ==== employees ====

TEmpRefClass::TEmpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  // This is a copy, so changing the global later leaves existing references, the cached ones
  // included, with the mode they were built with.
  WhoseTypeMode = GlbEmpWhoseTypeMode;
}

// Without a record the answer is false, so DefineFields needs the record in place or the optional
// features stay off.
bool TEmpRefClass::HasColumn(const QString& Column) const { return Record() && Record()->FindField(Column); }

std::unique_ptr<TTableRec> TEmpRefClass::CreateRecord() {
  auto rec = std::make_unique<TEmpRefRec>();
  rec->SetDatabaseName(GetDatabaseName());
  // EmpTableName decides what is read, not the registered table name: TMOLRefClass is registered
  // as "MOL" yet inherits "Employee" here.
  rec->SetRecName(EmpTableName());
  // Opened before the key is set, because the choice below asks the record which columns it has.
  rec->Reopen();
  // Tables of older installations are keyed by ID and have no counter.
  if (rec->FindField(QStringLiteral("keyemp"))) rec->SetKeyFields(QStringLiteral("keyemp"), QStringLiteral("keyemp"));
  else rec->SetKeyFields(QStringLiteral("ID"), QString());
  return rec;
}

void TEmpRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  // HasFIO governs the name mapping below as well as GetNameText, GetNameExpr and QualifyField.
  // They have to follow the same flag, or lists would show one form of the name and search
  // another.
  HasFIO = HasColumn(QStringLiteral("FIO"));
  HasFlgRsp = HasColumn(QStringLiteral("FlgRsp"));
  HasWhoseType = HasColumn(QStringLiteral("WhoseType"));
  // The same test as in CreateRecord, so that the code role and the record's key name the same
  // column.
  MapField(RefRoleCode, HasColumn(QStringLiteral("keyemp")) ? QStringLiteral("keyemp") : QStringLiteral("ID"));
  if (HasColumn(QStringLiteral("tabnum"))) {
    MapField(RefRoleShifr, QStringLiteral("tabnum"));
    SetFieldCaption(RefRoleShifr, QStringLiteral("Таб.номер"));
  } else {
    TabnumIsShifr = false;
  }
  if (HasFIO) {
    MapField(RefRoleName, QStringLiteral("FIO"));
    SetFieldCaption(RefRoleName, QStringLiteral("Ф.И.О."));
  } else {
    // Only the surname is mapped, but QualifyField recognises this column name and widens it to
    // the full name; change the two together.
    MapField(RefRoleName, QStringLiteral("family"));
    SetFieldCaption(RefRoleName, QStringLiteral("Фамилия"));
  }
  MapField(RefRoleDel, QStringLiteral("del"));
  SetAlias(QStringLiteral("emp"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
  GridClass = &TGridEmpRef::staticMetaObject;
  EditFormClass = &TFormEmp::staticMetaObject;
}

void TEmpRefClass::RegisterRights(TUsrRights& Rights) {
  TGrpRefClass::RegisterRights(Rights);
  // GetEmployeeRights merges this set into the window's actions, but only for a table that has
  // WhoseType.
  RightToAccessSet(Rights.FindRight(kRightsGroup, kExternalRight), ExternalRights);
}

QString TEmpRefClass::GetNameText() const {
  if (HasFIO || !Record()) return TGrpRefClass::GetNameText();
  const auto text = [this](const char* Column) {
    const TFldRec* f = Record()->FindField(QString::fromLatin1(Column));
    return f ? f->GetAsString().trimmed() : QString();
  };
  // A missing column gives an empty part while both separating spaces stay, the same shape that
  // GetNameExpr builds in SQL.
  return text("family") + QLatin1Char(' ') + text("Name") + QLatin1Char(' ') + text("Patronymic");
}

QString TEmpRefClass::GetNameExpr() const {
  if (HasFIO) return TGrpRefClass::GetNameExpr();
  const QString a = GetAliasPrefix();
  // COALESCE protects the two optional parts: in SQL, joining a NULL with || makes the whole name
  // NULL.
  return QStringLiteral("RTRIM(") + a + QStringLiteral("Family)||' '||RTRIM(COALESCE(") + a +
         QStringLiteral("Name,''))||' '||RTRIM(COALESCE(") + a + QStringLiteral("Patronymic,''))");
}

QString TEmpRefClass::QualifyField(const QString& Alias, const QString& Field) const {
  if (HasFIO || Field.compare(QStringLiteral("family"), Qt::CaseInsensitive) != 0)
    return TGrpRefClass::QualifyField(Alias, Field);
  // Searches on the surname see the whole name; a missing first name or patronymic must not
  // hide the row.
  const QString a = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  // With the alias emp the result is emp.Family||' '||COALESCE(emp.Name,'')||'
  // '||COALESCE(emp.Patronymic,''), so a search for a surname followed by a first name can match.
  return a + QStringLiteral("Family||' '||COALESCE(") + a + QStringLiteral("Name,'')||' '||COALESCE(") + a +
         QStringLiteral("Patronymic,'')");
}

QString TEmpRefClass::GetBaseWhere() const {
  QString w = TGrpRefClass::GetBaseWhere();
  // A NULL WhoseType counts as 0, an own employee: mode 0 keeps such rows and mode 1 drops them.
  // From 2 upwards no condition is added.
  if (HasWhoseType && WhoseTypeMode < 2)
    AppendAndCond(w, QStringLiteral("COALESCE(") + GetAliasPrefix() + QStringLiteral("WhoseType,0)=") +
                         SqlIntLiteral(WhoseTypeMode));
  return w;
}

// The global flag may have been cleared by another table; this reference is then searched by name
// even if it has a shifr field.
bool TEmpRefClass::LookupByShifr() const { return TabnumIsShifr && HasShifrField(); }

QObject* TEmpRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldEmpEventer(Owner); }

QString TEmpRefClass::EmpTableName() const { return QStringLiteral("Employee"); }

// ==== responsible persons ====

TMOLRefClass::TMOLRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TEmpRefClass(List, TableName, Caption) {
  IsMol = true;
}

QString TMOLRefClass::GetListCaption() const {
  QString table, caption;
  if (GetRefTableAndCaption(kEmployeeRef, table, caption)) return caption;
  return QStringLiteral("Сотрудники");
}

QObject* TMOLRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldMOLEventer(Owner); }

// ==== eventers ====

void TAmbFldEmpEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    // The flag is read once, when the control is attached; a lookup set up earlier keeps its
    // matching mode if the flag is cleared later.
    lookup->FilterType = TabnumIsShifr ? AmbEFTLeft : AmbEFTMiddle;
    lookup->AutoShow = true;
  }
}

void TAmbFldMOLEventer::SetControl(QObject* Control) {
  TAmbFldEmpEventer::SetControl(Control);
  AskLookupWhere = true;
  // qobject_cast returns null for a null pointer as well as for another type, so a lookup without
  // a QLabel is left alone.
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control))
    if (auto* label = qobject_cast<QLabel*>(lookup->LabelControl())) label->setText(MolCaption());
}

void TAmbFldMOLEventer::GetLookupWhere(QString& Text) {
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control());
  // A control of another type passes null on, and the condition comes back empty instead of
  // failing.
  Text = MolLookupCondition(lookup ? lookup->Ref() : nullptr);
}

QString MolLookupCondition(const TCustomRef* Ref) {
  // The cast also accepts TMOLRefClass, which derives from TEmpRefClass. A table without FlgRsp
  // must give no condition, since naming a missing column would make the query fail.
  const auto* emp = dynamic_cast<const TEmpRefClass*>(Ref);
  if (!emp || !emp->HasFlgRsp) return {};
  return emp->GetAliasPrefix() + QStringLiteral("FlgRsp=1");
}

// ==== accessors and filters ====

TEmpRefClass* EmployeeRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Employee, kEmployeeRef); }
TEmpRefClass* MolRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Mol, kMolRef); }

// A negative Position appends: under a parent that already has 3 fields, -1 becomes position 3.
TFltSelect* AddSubdivisionFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                                 const QString& Key) {
  TFltSelect* f = AddFltSelect(Filter, Parent, Position < 0 ? FltFieldCount(Filter, Parent) : Position, Key,
                               QStringLiteral("Подразделение"), QString(), FieldName, kSubdivisionRef, true);
  // Choosing a group takes every subdivision in it.
  f->ByPath = true;
  return f;
}

namespace {

TFltSelect* AddPersonFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                            const QString& Title, const QString& Key, int Number) {
  TFltSelect* f = AddFltSelect(Filter, Parent, Position < 0 ? FltFieldCount(Filter, Parent) : Position, Key, Title,
                               QString(), FieldName, Number, true);
  // Fixed when the filter is built; a later change of TabnumIsShifr does not reach it.
  f->ByName = !TabnumIsShifr;
  return f;
}

}  // namespace

TFltSelect* AddEmployeeFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                              const QString& Title, const QString& Key) {
  return AddPersonFilter(Filter, Parent, Position, FieldName, Title, Key, kEmployeeRef);
}

TFltSelect* AddMolFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                         const QString& Key) {
  return AddPersonFilter(Filter, Parent, Position, FieldName, MolCaption(), Key, kMolRef);
}

// ==== rights of the list window ====

TActionSet GetEmployeeRights(TGridSpr* Grid) {
  TActionSet set;
  auto* emp = Grid ? dynamic_cast<TEmpRefClass*>(Grid->RefOrNull()) : nullptr;
  if (!emp) return set;
  emp->GetRights(set);
  // The window class is compared by meta-object identity, so a form derived from TFormEmp does not
  // count as the plain one.
  const TVirtualArm* arm = CurrentVirtualArm();
  // Olvar's clerks correct employees in the plain window, whatever the reference allows; the
  // window itself keeps their code, name and subdivision read-only.
  if (arm && arm->HasSwitch(QStringLiteral("Olvar")) && !set.test(actChange) &&
      emp->GetEditFormClass() == &TFormEmp::staticMetaObject)
    set.set(actChange);
  // Merged by union, so the outside employees' rights can only widen the set.
  if (emp->HasWhoseType) set |= emp->ExternalRights;
  return set;
}

// The registration is not undone, because RegisterEmployeeRefs keeps its own flag; references that
// already exist keep their copied mode.
void ResetEmployeeState() {
  State() = TEmpState();
  TabnumIsShifr = true;
  GlbEmpWhoseTypeMode = 0;
}

namespace {

// Runs during static initialization, so linking this code in is enough to register the references.
const bool GEmployeeRegistered = [] {
  RegisterEmployeeRefs();
  return true;
}();

}  // namespace

void RegisterEmployeeRefs() {
  // Once only: the centre layer may have bound its classes to these numbers already.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSubdivisionRef();
  RegisterRefClass<TEmpRefClass>(kEmployeeRef, QStringLiteral("Employee"), QStringLiteral("Сотрудники"));
  RegisterRefClass<TMOLRefClass>(kMolRef, QStringLiteral("MOL"), QStringLiteral("Материально-ответственные лица"));
}
