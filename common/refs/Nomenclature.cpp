#include "Nomenclature.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SqlUtils.h"

namespace {

struct TNomState {
  TNomRefClass* Nom = nullptr;
  TEdIzmRef* Unit = nullptr;
};

TNomState& State() {
  static TNomState state;
  return state;
}

const QString kNomType = QStringLiteral("nomType");

}  // namespace

bool TNomRec::DoInsert() {
  if (NomType != 0)
    if (TFldRec* kind = FindField(kNomType)) kind->SetAsInteger(NomType);
  return WriteWithExt(true);
}

bool TNomRec::DoUpdate() { return WriteWithExt(false); }

bool TNomRec::WriteWithExt(bool Insert) {
  if (!Ext) return Insert ? TTableRec::DoInsert() : TTableRec::DoUpdate();
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  RunStep({QStringLiteral("BEGIN")}, false);
  try {
    const bool ok = Insert ? TTableRec::DoInsert() : TTableRec::DoUpdate();
    if (ok) {
      Ext->FieldByName(QStringLiteral("keyNom"))->SetAsInteger(FieldByName(QStringLiteral("keyNom"))->GetAsInteger());
      if (!(Insert ? Ext->Insert() : Ext->Update())) throw EAmbError(QStringLiteral("extension record not written"));
    }
    RunStep({ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")}, false);
    RaiseRecordErrors = saved;
    return ok;
  } catch (...) {
    RaiseRecordErrors = saved;
    try {
      RunStep({QStringLiteral("ROLLBACK")}, false);
    } catch (...) {
    }
    if (saved) throw;
    return false;
  }
}

TNomRefClass::TNomRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  // A kind is the number after the registered name's "Nomenclature".
  const QString prefix = QStringLiteral("Nomenclature");
  if (TableName.startsWith(prefix, Qt::CaseInsensitive)) NomType = TableName.mid(prefix.size()).toInt();
}

std::unique_ptr<TTableRec> TNomRefClass::CreateRecord() {
  auto rec = CreateTableRec<TNomRec>(GetDatabaseName(), QStringLiteral("Nomenclature"), QStringLiteral("keyNom"),
                                     QStringLiteral("keyNom"));
  if (!rec->FindField(kNomType)) NomType = 0;
  rec->NomType = NomType;
  return rec;
}

void TNomRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetAlias(QStringLiteral("nom"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
  if (auto* rec = dynamic_cast<TNomRec*>(Record())) rec->Ext = GetExtRecord();
}

QString TNomRefClass::GetBaseWhere() const {
  QString where = TGrpRefClass::GetBaseWhere();
  if (NomType != 0) AppendAndCond(where, GetAliasPrefix() + kNomType + QLatin1Char('=') + SqlIntLiteral(NomType));
  return where;
}

TNomRefClass* NomenclatureRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Nom, kNomenclatureRef); }
TEdIzmRef* UnitRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Unit, kUnitRef); }
void ResetNomenclatureState() { State() = TNomState(); }

namespace {

const bool GNomRegistered = [] {
  RegisterRefClass<TNomRefClass>(kNomenclatureRef, QStringLiteral("Nomenclature"), QStringLiteral("Номенклатура"));
  RegisterRefClass<TEdIzmRef>(kUnitRef, QStringLiteral("ед.изм."), QStringLiteral("Единицы измерения"));
  return true;
}();

}  // namespace
