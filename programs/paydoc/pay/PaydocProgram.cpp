#include "PaydocProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "CntUslg.h"
#include "FormBill.h"
#include "GridOptions.h"
#include "PaySection.h"

void InstallPaydocProgram() {
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallLedgerProgramHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
  BONomerToResh = [] { return CngNomerToResh; };
  // Invoices choose their contract among the contracts kept here.
  BillSelectContractHook = SelectContract;
}
