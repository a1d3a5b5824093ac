// paydoc: payment orders, payment demands, bank statements and the treasury exchange.
#include "AmbApplication.h"
#include "CntUslg.h"
#include "DbToolsHooks.h"
#include "FormBill.h"
#include "FormProv.h"
#include "GridProv.h"
#include "GridOptions.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PaySection.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  BONomerToResh = [] { return CngNomerToResh; };
  // Invoices choose their contract among the contracts kept here.
  BillSelectContractHook = SelectContract;
  TMainForm main;
  main.show();
  return app.exec();
}
