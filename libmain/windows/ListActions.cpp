/*
 * Rewrites a list's action set with two bits cleared, so other actions survive.
 */
#include "ListActions.h"

#include "FormDataSet.h"
#include "WindowActions.h"

void DropChooseAndRefresh(TFormDataSet& List) {
  TActionSet actions;
  List.GetActions(actions);
  actions.reset(size_t(actSelect));
  actions.reset(size_t(actRefresh));
  List.SetActions(actions);
}
