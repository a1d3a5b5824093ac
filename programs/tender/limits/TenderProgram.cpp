#include "TenderProgram.h"

#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ZakArm.h"

void InstallTenderProgram() {
  InstallTenderHints();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
}
