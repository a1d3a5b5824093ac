#include "FundProgram.h"

#include "ClrRef.h"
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
  // "Районы" of the reference menu is the settlement centre's reference.
  RegisterClrRegionRef();
}
