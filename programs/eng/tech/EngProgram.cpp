#include "EngProgram.h"

#include "AppRefs.h"
#include "DbToolsHooks.h"
#include "EngMainForm.h"
#include "EngTechOpeners.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallEngProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterEngReportConfigs();
  // The contract window's owner chooser offers the applications too.
  RegisterApplicationRefs();
  RegisterEngTechOpeners();
}
