#include "SetlProgram.h"

#include "DbToolsHooks.h"
#include "FormMain.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallSetlProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterSetlReportConfigs();
}
