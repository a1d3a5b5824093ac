#include "Nomenclature.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "GridSpr.h"
#include "GridEdIzm.h"
#include "GridNom.h"
#include "GridTreePath.h"
#include "QueryException.h"
#include "QueryUtils.h"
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

QString NomExtKeyField(const TTableRec* Ext) {
  const QString key = Ext ? Ext->PrimaryFields().section(QLatin1Char(','), 0, 0).trimmed() : QString();
  return key.isEmpty() ? QStringLiteral("keyNom") : key;
}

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
  try {
    const bool ok = RunInTransaction(Query(), [&] {
      const bool written = Insert ? TTableRec::DoInsert() : TTableRec::DoUpdate();
      if (written) {
        Ext->FieldByName(NomExtKeyField(Ext))->SetAsInteger(FieldByName(QStringLiteral("keyNom"))->GetAsInteger());
        const bool insertExt = Insert || !ExtExists;
        if (!(insertExt ? Ext->Insert() : Ext->Update())) throw EAmbError(QStringLiteral("extension record not written"));
        ExtExists = true;
      }
      return written;
    });
    RaiseRecordErrors = saved;
    return ok;
  } catch (...) {
    RaiseRecordErrors = saved;
    if (saved) throw;
    return false;
  }
}

bool TNomRec::DoDelete() {
  if (!Ext) return TTableRec::DoDelete();
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  // A caller's open transaction is joined as it is.
  try {
    const bool ok = RunInTransaction(Query(), [&] {
      const int key = FieldByName(QStringLiteral("keyNom"))->GetAsInteger();
      RunStep({QStringLiteral("DELETE FROM ") + Ext->GetTableName() + QStringLiteral(" WHERE ") + NomExtKeyField(Ext) + QLatin1Char('=') +
               SqlIntLiteral(key)},
              false);
      return TTableRec::DoDelete();
    });
    RaiseRecordErrors = saved;
    return ok;
  } catch (const EQueryException& E) {
    RaiseRecordErrors = saved;
    if (saved) throw;
    ShowQueryError(E);
    return false;
  } catch (...) {
    RaiseRecordErrors = saved;
    if (saved) throw;
    return false;
  }
}

TNomRefClass::TNomRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  GridClass = GlbNomGridClass;
  EditFormClass = GlbNomFormClass;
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
  TreePanelClass = &TGridTreeNom::staticMetaObject;
  if (auto* rec = dynamic_cast<TNomRec*>(Record())) rec->Ext = GetExtRecord();
}

QString TNomRefClass::GetBaseWhere() const {
  QString where = TGrpRefClass::GetBaseWhere();
  if (NomType != 0) AppendAndCond(where, GetAliasPrefix() + kNomType + QLatin1Char('=') + SqlIntLiteral(NomType));
  return where;
}

TEdIzmRef::TEdIzmRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSprRef(List, TableName, Caption) {
  GridClass = &TGridEdIzm::staticMetaObject;
  EditFormClass = &TFormEdIzm::staticMetaObject;
}

TTableRec* TNomRefClass::ExtRecord() const {
  const auto* rec = dynamic_cast<const TNomRec*>(Record());
  return rec ? rec->Ext : nullptr;
}

bool TNomRefClass::ReadExt(const Variant& Key) {
  TTableRec* ext = ExtRecord();
  if (!ext) return false;
  ext->ClearValues();
  auto* rec = dynamic_cast<TNomRec*>(Record());
  bool found = false;
  if (!RefKeyIsEmpty(Key)) {
    ext->FieldByName(NomExtKeyField(ext))->SetValue(Key);
    found = ext->Read();
    if (!found) ext->FieldByName(NomExtKeyField(ext))->SetValue(Key);
  }
  if (rec) rec->ExtExists = found;
  return found;
}

bool TNomRefClass::ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required,
                               bool AcceptPattern, bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted,
                               void* CallbackData, const TRefLookupCallback& Callback) {
  if (!ExtRecord())
    return TGrpRefClass::ResolveText(Key, Text, Name, ByName, ShowWindow, Required, AcceptPattern, AppendSelection,
                                     SelectionTable, IncludeDeleted, CallbackData, Callback);
  const bool ok = TGrpRefClass::ResolveText(Key, Text, Name, ByName, ShowWindow, Required, AcceptPattern,
                                            AppendSelection, SelectionTable, IncludeDeleted, nullptr, nullptr);
  if (!ok) return false;
  ReadExt(Key);
  if (Callback) {
    try {
      Callback(CallbackData, Record());
    } catch (...) {
      // The choice stands whatever the caller's follow-up did.
    }
  }
  return true;
}

TNomRefClass* NomenclatureRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Nom, kNomenclatureRef); }
TEdIzmRef* UnitRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Unit, kUnitRef); }
void ResetNomenclatureState() { State() = TNomState(); }

namespace {

const bool GNomRegistered = [] {
  RegisterRefClass<TNomRefClass>(kNomenclatureRef, QStringLiteral("Nomenclature"), QStringLiteral("Номенклатура"));
  RegisterRefClass<TEdIzmRef>(kUnitRef, QStringLiteral("ед.изм."), QStringLiteral("Единицы измерения"));
  RegisterRefClass<TSprRef>(kDragMetRef, QStringLiteral("DragMet"), QStringLiteral("Драгоценные металлы"));
  return true;
}();

}  // namespace
