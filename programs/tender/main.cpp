// tender: the procurement clerk's workstation: limits received from the ledger, their
// distribution over OKPD codes and the codes that are not procurements.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "TenderMainForm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ZakArm.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetTenderOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallTenderHints();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  TMainForm main;
  main.show();
  return app.exec();
}
