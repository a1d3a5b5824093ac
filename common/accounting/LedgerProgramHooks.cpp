/*
 * Calls the six installers in a fixed order, framework layers first, then the entry form and the
 * entry book.
 */
#include "LedgerProgramHooks.h"

#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallLedgerProgramHooks() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
}
