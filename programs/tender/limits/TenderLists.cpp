/*
 * Clears codes from the list's own command set, then replaces its rights whole, so earlier rights
 * do not remain.
 */
#include "TenderLists.h"

#include "FormDataSet.h"
#include "ZakSection.h"

void SetTenderListActions(TFormDataSet* List, std::initializer_list<int> Without) {
  TActionSet actions;
  List->GetActions(actions);
  for (int a : Without) actions.reset(size_t(a));
  List->SetActions(actions);
  TZakSection* zs = FindZakSection();
  List->SetRights(zs ? zs->ZakRights : TActionSet());
}
