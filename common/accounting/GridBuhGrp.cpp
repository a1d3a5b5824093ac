#include "GridBuhGrp.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "FldRec.h"
#include "WindowActions.h"

TGridBuhGrp::TGridBuhGrp(QWidget* Parent) : TGridSpr(Parent) {}

bool TGridBuhGrp::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  if (rec && Action == actAdd)
    if (TFldRec* plan = rec->FindField(QStringLiteral("plan_id"))) plan->SetAsString(CurrentPlanId());
  return result;
}
