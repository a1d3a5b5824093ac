#include "ClrProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallClrProgram() {
  InstallLedgerProgramHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
}
