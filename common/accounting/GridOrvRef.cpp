/*
 * Fits the general reference list to references whose order type decides the caption of the
 * account filter column and the type stored in new records. SetRef has to run before GetColumns,
 * which takes the alias prefix from the reference.
 */
#include "GridOrvRef.h"
#include "AmbDBGrid.h"
#include "BuhRefs.h"
#include "ChildFormAvto.h"
#include "FldRec.h"
#include "SessionSettings.h"
#include "WindowActions.h"

TGridOrvRef::TGridOrvRef(QWidget* Parent) : TGridSpr(Parent) {}

int TGridOrvRef::OrvType() const {
  const auto* ref = dynamic_cast<const TOrvRefClass*>(RefOrNull());
  return ref ? ref->OrvType() : 0;
}

void TGridOrvRef::SetRef(TCustomRef* Ref) {
  TGridSpr::SetRef(Ref);
  // Each reference number gives the grid its own sub-type, so two references shown by this class
  // are told apart.
  if (Ref)
    if (TAmbDBGrid* grid = DataGrid()) grid->SetSubType(QString::number(Ref->GetNumber()));
}

void TGridOrvRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  const QString filter = Ref()->GetAliasPrefix() + QStringLiteral("Filter;20");
  List << (OrvType() == 1 ? QStringLiteral("С кредита сч.;") : QStringLiteral("В дебет сч.;")) + filter;
}

QString TGridOrvRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("Filter"));
  return list;
}

bool TGridOrvRef::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  // Only a plain add is filled in; a copied or changed record keeps the place and type it already
  // holds.
  if (rec && Action == actAdd) {
    if (TFldRec* place = rec->FindField(QStringLiteral("place"))) place->SetAsString(CurrentPlace());
    if (TFldRec* type = rec->FindField(QStringLiteral("type"))) type->SetAsInteger(OrvType());
  }
  return result;
}

void TGridOrvRef::SetActions(const TActionSet& Set) {
  TActionSet set = Set;
  // A set with actSelect loses its five record actions here, while actRefresh is dropped from both
  // kinds of set.
  if (InActionSet(actSelect, set))
    for (int a : {actAdd, actChange, actDelete, actView, actCopy}) set.reset(size_t(a));
  set.reset(actRefresh);
  TGridSpr::SetActions(set);
}
