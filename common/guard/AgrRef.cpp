/*
 * Defines the reference classes of the contract model, registers them by number and hands out the
 * live references. Registration runs once during static initialisation and ties each number to a
 * table or type code, a caption and, for most numbers, a class. Later the accessor functions fetch
 * a reference from the current list by its number and keep the pointer in a shared cache.
 * ResetAgrRefState empties that cache, after which the accessors ask the list again.
 */
#include "AgrRef.h"

#include "AmbFldRefLookup.h"
#include "BillKinds.h"
#include "GridAgrRef.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SelectPanel.h"

#include <map>

bool AgrWrpMarksOn = false;
// The form class pointers for privileges and guard kinds are read at each GetEditFormClass call,
// so they can be set after registration; while null, the base class chooses the form.
const QMetaObject* GlbPrivFormClass = nullptr;
const QMetaObject* GlbAgrWrpFormClass = nullptr;
const QMetaObject* GlbAgrMnsFormClass = nullptr;

namespace {

// Holds plain pointers and owns no reference. Being a function-local static, it is built on first
// use, whatever the order of static initialisation.
std::map<int, TCustomRef*>& Cache() {
  static std::map<int, TCustomRef*> refs;
  return refs;
}

template <class R = TCustomRef>
R* Cached(int Number) {
  // A new number gets a null slot. Binding by reference lets the pointer be kept in the map
  // itself, and a std::map reference stays valid when other numbers are added meanwhile.
  TCustomRef*& slot = Cache()[Number];
  // Gives null when the reference found is not an R, so callers of the typed accessors must check
  // the result, for instance after another class was set for the number.
  return dynamic_cast<R*>(CurrentRefList().GetCachedRef(slot, Number));
}

}  // namespace

TAgrWorkReglRefClass::TAgrWorkReglRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSpr(List, TableName, Caption) {
  SelectionTableSupport = true;
}

TAgrZamerRefClass::TAgrZamerRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSpr(List, TableName, Caption) {
  SelectionTableSupport = true;
}

TPrpRefClass::TPrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TPrpRefClass::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("PaxProperty"), QStringLiteral("keyPrp"), QStringLiteral("keyPrp"));
}

// The base mapping runs first so that the columns named here replace whatever it set for the same
// roles.
void TPrpRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetAlias(QStringLiteral("Prp"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

TPrivRefClass::TPrivRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SelectionTableSupport = true;
  SetAllowDuplicates(false);
  GridClass = &TGridPrivRef::staticMetaObject;
}

// Two different key columns are named here, ikey and keyPriv, and a TDblKeyRec is asked for,
// whereas PaxProperty passes keyPrp twice.
std::unique_ptr<TTableRec> TPrivRefClass::CreateRecord() {
  return CreateTableRec<TDblKeyRec>(GetDatabaseName(), QStringLiteral("Privilege"), QStringLiteral("ikey"),
                                    QStringLiteral("keyPriv"));
}

void TPrivRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetAlias(QStringLiteral("Prv"));
}

const QMetaObject* TPrivRefClass::GetEditFormClass() const {
  return GlbPrivFormClass ? GlbPrivFormClass : TRefClass::GetEditFormClass();
}

TAgrMnsRef::TAgrMnsRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSprRef(List, TableName, Caption) {
  GridClass = &TGridAgrMnsRef::staticMetaObject;
}

const QMetaObject* TAgrMnsRef::GetEditFormClass() const {
  return GlbAgrMnsFormClass ? GlbAgrMnsFormClass : TSprRef::GetEditFormClass();
}

TWhoSrvRefClass::TWhoSrvRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TFirmRefClass(List, TableName, Caption) {
  GridClass = &TGridWhoSrvRef::staticMetaObject;
}

QObject* TWhoSrvRefClass::CreateFieldEventer(QObject* Owner) { return new TWhoSrvEventer(Owner); }

TWhoSrvEventer::TWhoSrvEventer(QObject* Owner) : TAmbFldRefEventer(Owner) { AskSqlClause = true; }

// Narrows the firm list to servicing organisations: the inner join drops firms without a row in
// EngWhoSrv, and a firm with several rows there would appear several times. Clauses other than
// JOIN keep what the base class made of them, as does a control that is no reference look-up.
void TWhoSrvEventer::AdjustSqlClause(const QString& Clause, QString& Sql) {
  TAmbFldRefEventer::AdjustSqlClause(Clause, Sql);
  if (Clause.compare(QStringLiteral("JOIN"), Qt::CaseInsensitive) != 0) return;
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control());
  TCustomRef* ref = lookup ? lookup->Ref() : nullptr;
  if (!ref) return;
  // The base class may already have put joins into Sql, so the new one starts on its own line.
  if (!Sql.isEmpty()) Sql += QLatin1Char('\n');
  // No dot is added between prefix and column, so the prefix has to bring it: "F." and "Code" give
  // WhoSrv.FrmCode=F.Code.
  Sql += QStringLiteral("JOIN EngWhoSrv WhoSrv ON WhoSrv.FrmCode=") + ref->GetAliasPrefix() + ref->FieldName(RefRoleCode);
}

// The grid class is set after the base call, so a grid chosen there cannot override it.
void TAgrWrpRefClass::DefineFields() {
  TWrpRefClass::DefineFields();
  GridClass = &TGridAgrWrp::staticMetaObject;
}

TCustomRef* CallSignRef() { return Cached(kCallSignRef); }

TCustomRef* SiteRef() {
  TCustomRef* ref = Cached(kSiteRef);
  // A plain row reference without a class of its own: the option of the common rows, always.
  if (ref) ref->SelectionTableSupport = true;
  return ref;
}

TCustomRef* TriggerCauseRef() { return Cached(kTriggerCauseRef); }
TCustomRef* LampStateRef() { return Cached(kLampStateRef); }
TCustomRef* TriggerZoneRef() { return Cached(kTriggerZoneRef); }
TCustomRef* MeasureTakenRef() { return Cached(kMeasureTakenRef); }
TCustomRef* CauseRef() { return Cached(kCauseRef); }
TCustomRef* ControlPointRef() { return Cached(kControlPointRef); }
TCustomRef* PcnRef() { return Cached(kPcnRef); }
TCustomRef* FrontierRef() { return Cached(kFrontierRef); }
TAgrWorkReglRefClass* WorkReglRef() { return Cached<TAgrWorkReglRefClass>(kWorkReglRef); }
TCustomRef* AtsRef() { return Cached(kAtsRef); }
TCustomRef* RackRef() { return Cached(kRackRef); }
TCustomRef* InspectActTypeRef() { return Cached(kInspectActTypeRef); }
TCustomRef* SignalSourceRef() { return Cached(kSignalSourceRef); }
TCustomRef* DeptPropertyRef() { return Cached(kDeptPropertyRef); }
TAgrZamerRefClass* MeasureRef() { return Cached<TAgrZamerRefClass>(kMeasureRef); }
TCustomRef* PrivilegeRef() { return Cached(kPrivilegeRef); }
TCustomRef* WhoSrvRef() { return Cached(kWhoSrvRef); }

// Only the pointers are dropped; no reference is deleted. Needed when the reference list is
// replaced, as the slots would otherwise keep pointers from the old one.
void ResetAgrRefState() { Cache().clear(); }

// Does nothing without a panel, record, reference or matching field. The code is read from the
// record column that the panel names at index 4, and a code of 0 is passed on like any other.
void ShowPanelRefEntry(TSelectPanel* Panel, TCustomRef* Ref) {
  TTableRec* rec = Panel ? Panel->Record() : nullptr;
  if (!rec || !Ref) return;
  const TFldRec* code = rec->FindField(Panel->FieldNameAt(4));
  if (!code) return;
  ShowRefValue(Ref, Ref->GetNumber(), code->GetAsInteger(), Panel);
}

namespace {

// Registers a number with its table (or type code) and caption, without a class yet.
void Register(int Number, const char* Table, const char* Caption) {
  // The first registration of a number wins: a later call leaves its table and caption alone. The
  // literals are Cyrillic in UTF-8, hence fromUtf8.
  if (!RefRegList().FindByNumber(Number))
    RefRegList().Register(Number, QString::fromUtf8(Table), QString::fromUtf8(Caption));
}

// The variable exists to make the lambda run during static initialisation. Each number must be
// registered before SetRefClass is called for it, so the order inside matters.
const bool GAgrRefRegistered = [] {
  Register(kCallSignRef, "позывные", "Позывные");
  Register(kSiteRef, "участки", "Участки");
  Register(kTriggerCauseRef, "ПРИЧСРАБ", "Причина срабатывания");
  Register(kLampStateRef, "СОСТЛАМП", "Состояние контрольной лампы");
  Register(kTriggerZoneRef, "ЗОНАСРАБ", "Зоны срабатывания");
  Register(kMeasureTakenRef, "ПРИНМЕРЫ", "Принятые меры");
  Register(kCauseRef, "agrcau", "Причины изменения состояния");
  Register(kControlPointRef, "к.точки", "Тех.укрепленность");
  Register(kPcnRef, "ПЦН", "ПЦН");
  Register(kFrontierRef, "РУБЕЖ", "Рубежи");
  Register(kWorkReglRef, "рег.раб.", "Регламентные работы");
  Register(kAtsRef, "АТС", "АТС");
  Register(kRackRef, "СТОЙКИ", "Стойки");
  Register(kInspectActTypeRef, "АКТЫОБСЛ", "Типы актов обследования");
  Register(kSignalSourceRef, "ИСТСИГНЛ", "Источник сигнала");
  Register(kDeptPropertyRef, "PaxProperty", "Свойства объектов");
  Register(kMeasureRef, "замер", "Замер");
  Register(kPrivilegeRef, "Privilege", "Льготы");
  TRefRegList& reg = RefRegList();
  // These lists need no behaviour of their own and share TSpr; the next group shares TSprRef in
  // the same way.
  for (int n : {kCallSignRef, kSiteRef, kControlPointRef, kPcnRef, kFrontierRef, kAtsRef, kRackRef, kInspectActTypeRef,
                kSignalSourceRef})
    reg.SetRefClass(RefClassOf<TSpr>(), n);
  for (int n : {kTriggerCauseRef, kLampStateRef, kTriggerZoneRef, kMeasureTakenRef, kCauseRef})
    reg.SetRefClass(RefClassOf<TSprRef>(), n);
  reg.SetRefClass(RefClassOf<TAgrWorkReglRefClass>(), kWorkReglRef);
  reg.SetRefClass(RefClassOf<TPrpRefClass>(), kDeptPropertyRef);
  reg.SetRefClass(RefClassOf<TAgrZamerRefClass>(), kMeasureRef);
  reg.SetRefClass(RefClassOf<TPrivRefClass>(), kPrivilegeRef);
  // The type references take their classes from the unit of their templates.
  Register(kClaimTypeRef, "AgrClaim", "Типы претензий");
  Register(kSuitTypeRef, "AgrSuit", "Типы исков");
  Register(kAgrTypeRef, "AgrType", "Типы договоров");
  // Workplaces and guard kinds are not registered in this block. Their class is replaced only if
  // the number is already known at this point; otherwise they are left alone.
  if (reg.FindByNumber(kWorkplaceRef)) reg.SetRefClass(RefClassOf<TAgrWrpRefClass>(), kWorkplaceRef);
  if (reg.FindByNumber(kGuardKindRef)) reg.SetRefClass(RefClassOf<TAgrMnsRef>(), kGuardKindRef);
  Register(kWhoSrvRef, "3500", "Обслуживающие организации");
  reg.SetRefClass(RefClassOf<TWhoSrvRefClass>(), kWhoSrvRef);
  return true;
}();

}  // namespace
