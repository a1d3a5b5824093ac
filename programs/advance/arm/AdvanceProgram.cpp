#include "AdvanceProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridKasOrd.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallAdvanceProgram() {
  InstallLedgerProgramHooks();
  // The cash order journal and the advance reports select each other.
  InstallKasOrdJournalHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  RegisterAccountReportOpeners();
}
