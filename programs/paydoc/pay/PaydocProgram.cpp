#include "PaydocProgram.h"

#include "AccReports.h"
#include "CntUslg.h"
#include "DbToolsHooks.h"
#include "FormBill.h"
#include "FormProv.h"
#include "GridOptions.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PaySection.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallPaydocProgram() {
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
  BONomerToResh = [] { return CngNomerToResh; };
  // Invoices choose their contract among the contracts kept here.
  BillSelectContractHook = SelectContract;
}
