/*
 * Supplies the subdivision reference: its record, field roles, grid and form classes, and the
 * behaviour of its lookup controls. The class is registered under kSubdivisionRef during static
 * initialisation, after which SubdivisionRef fetches the instance from the current database's
 * reference list and keeps the pointer in a file-local slot. ResetSubdivisionState empties that
 * slot.
 */
#include "Subdivision.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "FormSbd.h"
#include "GridSbd.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "RefRegList.h"
#include "SqlUtils.h"

namespace {

// Returns the slot itself by reference, so that GetCachedRef can fill it and the reset can clear
// it.
TSbdRefClass*& Cached() {
  static TSbdRefClass* ref = nullptr;
  return ref;
}

}  // namespace

TSbdRefClass::TSbdRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TSbdRefClass::CreateRecord() {
  auto rec = CreateTableRec<TDblKeyRec>(GetDatabaseName(), QStringLiteral("subdivision"), QStringLiteral("keysbd"),
                                        QString());
  // A row without a path would show in no group of the tree.
  if (rec->FindField(QStringLiteral("path")) && rec->FindField(QStringLiteral("flggrp"))) {
    // The update needs the record first, for its column check and table name. COALESCE catches
    // both NULL and an empty path; the literal written is a single backslash.
    TAmbQuery q;
    q.SetDatabaseName(GetDatabaseName());
    q.SQL().Assign({QStringLiteral("UPDATE ") + rec->RecName() + QStringLiteral(" SET"),
                    QStringLiteral("path=") + SqlStrLiteral(QStringLiteral("\\")),
                    QStringLiteral("WHERE COALESCE(path,'')=''")});
    RunQuery(&q, false);
  }
  return rec;
}

void TSbdRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetAlias(QStringLiteral("Sbd"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
  GridClass = &TGridSbd::staticMetaObject;
  EditFormClass = &TFormSbd::staticMetaObject;
}

QObject* TSbdRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldSbdEventer(Owner); }

void TAmbFldSbdEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  // Other kinds of control get the base set-up only.
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->FilterType = AmbEFTLeft;
    lookup->AutoShow = true;
  }
}

// Needs an open current database, as the result of CurrentDatabase() is dereferenced at once.
TSbdRefClass* SubdivisionRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kSubdivisionRef); }

// Only forgets the pointer; the reference object is not deleted here.
void ResetSubdivisionState() { Cached() = nullptr; }

namespace {

const bool GSubdivisionRegistered = [] {
  RegisterSubdivisionRef();
  return true;
}();

}  // namespace

void RegisterSubdivisionRef() {
  // The static initialiser above and any direct caller share this flag, so a repeated call
  // registers nothing.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRefClass<TSbdRefClass>(kSubdivisionRef, QStringLiteral("subdivision"), QStringLiteral("Список подразделений"));
}
