/*
 * Adds the contract menu and right groups to the base window; a failed start skips the menu.
 */
#include "ContractMainForm.h"

#include "GrdArm.h"

bool TContractMainForm::StartWorkstation() {
  if (!TCustomMainForm::StartWorkstation()) return false;
  FillContractPrintConfigMenu(nPrintCfg);
  return true;
}

void TContractMainForm::RegisterRightGroups() {
  TCustomMainForm::RegisterRightGroups();
  RegisterContractRightGroups();
}
