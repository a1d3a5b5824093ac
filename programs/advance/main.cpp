// advance: the accounts of accountable persons: cards, advance reports and their documents.
#include "AdvanceMainForm.h"
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "GridKasOrd.h"
#include "FormProv.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "RspArm.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetAdvanceOptions();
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
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  TMainForm main;
  main.show();
  return app.exec();
}
