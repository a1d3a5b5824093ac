// till: the cashier's workstation with the journal of cash orders.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "GridKasOrd.h"
#include "FormProv.h"
#include "GridProv.h"
#include "KassaArm.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  SetTillOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The cash order journal and the advance reports select each other.
  InstallKasOrdJournalHooks();
  TMainForm main;
  main.show();
  return app.exec();
}
