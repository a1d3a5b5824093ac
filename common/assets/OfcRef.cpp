/*
 * Defines the reference of fixed assets and its variant for cars, which share one class and the
 * OfCard record, and registers them with two plain car references. The kind, taken from the table
 * name or set later, decides the captions, the mapped code column and the row filter. Registration
 * runs during static initialisation; the accessors then look references up in the current
 * database's list through cached pointers, which ResetOfcState clears.
 */
#include "OfcRef.h"

#include "AmbDatabase.h"
#include "BuhSection.h"
#include "GridOfc.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SprRef.h"
#include "SqlUtils.h"
#include "TableRec.h"

namespace {

// Returned by reference, so that the accessor can hand the slot itself to GetCachedRef and
// ResetOfcState can clear it.
TOfcRefClass*& Cached() {
  static TOfcRefClass* ref = nullptr;
  return ref;
}

TCustomRef*& CachedAvType() {
  static TCustomRef* ref = nullptr;
  return ref;
}

TCustomRef*& CachedAvGroup() {
  static TCustomRef* ref = nullptr;
  return ref;
}

}  // namespace

TOfcRefClass::TOfcRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  // "OfCard" in any letter case gives kind 1; another name, such as "AvCard", gives kind 2.
  FKind = TableName.compare(QLatin1String("OfCard"), Qt::CaseInsensitive) == 0 ? 1 : 2;
  SetAlias(QStringLiteral("Ofc"));
  GridClass = &TGridOfc::staticMetaObject;
  SelectionTableSupport = true;
}

void TOfcRefClass::SetKind(int Kind) {
  FKind = Kind;
  SetCaption(Kind == 1 ? QStringLiteral("Основные средства") : QStringLiteral("Автомобили"));
  // The code column and its caption depend on the kind, so they are mapped again here.
  DefineFields();
}

std::unique_ptr<TTableRec> TOfcRefClass::CreateRecord() {
  return CreateTableRec<TTableRec>(GetDatabaseName(), QStringLiteral("OfCard"), QStringLiteral("keyOfc"), QStringLiteral("keyOfc"));
}

void TOfcRefClass::DefineFields() {
  // The base definitions come first, so the mappings below take precedence over them.
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, FKind == 1 ? QStringLiteral("shifr") : QStringLiteral("gosnum"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetFieldCaption(RefRoleShifr, FKind == 1 ? QStringLiteral("Инв.№") : QStringLiteral("Гос.№"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

// Kind 2 starts with OfType=2, and the chart condition is joined to it. Kind 1 without a Plan_Id
// field gives an empty text, meaning no restriction.
QString TOfcRefClass::GetBaseWhere() const {
  QString w;
  if (FKind != 1) w = GetAliasPrefix() + QStringLiteral("OfType=") + SqlIntLiteral(FKind);
  if (Record() && Record()->FindField(QStringLiteral("Plan_Id")))
    AppendAndCond(w, GetAliasPrefix() + QStringLiteral("Plan_Id=") + SqlStrLiteral(CurrentPlanId()));
  return w;
}

TOfcRefClass* OfcRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kOfcRef); }

TCustomRef* AvTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(CachedAvType(), kAvTypeRef); }

TCustomRef* AvGroupRef() { return CurrentDatabase()->RefList().GetCachedRef(CachedAvGroup(), kAvGroupRef); }

// Drops the pointers without deleting the references; the next accessor call looks each one up
// again.
void ResetOfcState() {
  Cached() = nullptr;
  CachedAvType() = nullptr;
  CachedAvGroup() = nullptr;
}

void RegisterOfcRefs() {
  // The table name passed here is what makes the constructor choose kind 1 for this reference and
  // kind 2 for the next.
  RegisterRefClass<TOfcRefClass>(kOfcRef, QStringLiteral("OfCard"), QStringLiteral("Основные средства"));
  RegisterRefClass<TOfcRefClass>(kAvCardRef, QStringLiteral("AvCard"), QStringLiteral("Автомобили"));
  RegisterRefClass<TSprRef>(kAvTypeRef, QStringLiteral("avtype"), QStringLiteral("Марки автомобилей"));
  RegisterRefClass<TSprRef>(kAvGroupRef, QStringLiteral("avgroups"), QStringLiteral("Эксплуатационные группы"));
}

namespace {

// The initialiser exists for its side effect: the comma expression registers the references and
// then yields true.
const bool GOfcRegistered = (RegisterOfcRefs(), true);

}  // namespace
