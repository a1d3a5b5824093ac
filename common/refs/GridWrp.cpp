#include "GridWrp.h"

#include "ChildFormAvto.h"
#include "FldRec.h"
#include "WindowActions.h"
#include "Workplace.h"

TGridWrp::TGridWrp(QWidget* Parent) : TGridSpr(Parent) {}

bool TGridWrp::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  if (!rec) return result;
  if (Action == actAdd)
    if (TFldRec* group = rec->FindField(QStringLiteral("GrpPlace"))) group->SetAsString(WorkplaceGroup());
  if (Action == actCopy)
    if (TFldRec* place = rec->FindField(QStringLiteral("place"))) place->SetAsString(QString());
  return result;
}
