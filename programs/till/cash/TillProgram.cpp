#include "TillProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridKasOrd.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallTillProgram() {
  InstallLedgerProgramHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
  // The cash order journal and the advance reports select each other.
  InstallKasOrdJournalHooks();
}
