/*
 * Connects the shared layers to this program through plain calls, keeping no state here; the
 * account report openers are registered last.
 */
#include "TenderProgram.h"

#include "LedgerProgramHooks.h"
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
  InstallLedgerProgramHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
}
