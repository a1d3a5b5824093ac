/*
 * Installs the hooks, report configurations and openers that the main window later looks up.
 */
#include "SetlProgram.h"

#include "ClrSyncOpeners.h"
#include "DbToolsHooks.h"
#include "FormMain.h"
#include "GridBilByAgh.h"
#include "ImageForm.h"
#include "LibMainHooks.h"
#include "PaymentsOpeners.h"
#include "PSchPlpForm.h"
#include "PrnGridStruct.h"
#include "ReportsOpeners.h"
#include "Prompter.h"
#include "SetlArm.h"

void InstallSetlProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterSetlReportConfigs();
  InstallSetlBillHooks();
  RegisterClrSyncOpeners();
  RegisterPaymentsOpeners();
  RegisterSetlReportsOpeners();
  RegisterImageConfig();
  // The arm is asked for at each call, so this can be set before one exists; until then the branch
  // is 0.
  SetlBranch = [] {
    const TSetlArm* arm = CurrentSetlArm();
    return arm ? arm->Branch() : 0;
  };
}
