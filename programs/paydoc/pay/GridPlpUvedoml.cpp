/*
 * Lets the user pick one payment order from a list shown as a chooser; the constructor adds
 * actSelect both to the list's actions and, when bank rights exist, to its rights.
 */
#include "GridPlpUvedoml.h"

#include "BankArm.h"
#include "Uvedoml.h"
#include "WindowActions.h"

TGridPlpUvedoml::TGridPlpUvedoml(QWidget* Parent) : TGridPlp(Parent) {
  setObjectName(QStringLiteral("GridPlpUvedoml"));
  TActionSet actions;
  GetActions(actions);
  actions.set(actSelect);
  SetActions(actions);
  if (TBankRight* r = BankRight()) {
    TActionSet rights = r->PlpRights;
    rights.set(actSelect);
    SetRights(rights);
  }
}

bool ChooseNoticeOrder(int& Key) {
  TGridPlpUvedoml list;
  if (Key != 0) list.LocateKey(Variant(Key));
  Variant chosen;
  // Cancelling, a null choice or key 0 returns false and leaves Key as the caller passed it.
  if (!list.ExecuteSelect(chosen) || chosen.IsNull() || chosen.ToInt() == 0) return false;
  Key = chosen.ToInt();
  return true;
}
