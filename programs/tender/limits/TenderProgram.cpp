#include "TenderProgram.h"

#include "AccReports.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "ProgramStart.h"
#include "Prompter.h"
#include "ZakArm.h"

void InstallTenderProgram() {
  InstallLongHints();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
}
