#include "FundProgram.h"

#include "DbToolsHooks.h"
#include "GridOptions.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallFundProgram() {
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
}
