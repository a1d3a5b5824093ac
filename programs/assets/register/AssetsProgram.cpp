/*
 * Sets up the program by installing the ledger program hooks.
 */
#include "AssetsProgram.h"

#include "LedgerProgramHooks.h"

void InstallAssetsProgram() {
  InstallLedgerProgramHooks();
}
