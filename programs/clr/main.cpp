// clr: the settlement centre's workstation: guard agreements of the regions, the exchange with
// the synchronisation server, entries and reports.
#include "AmbApplication.h"
#include "ClrArm.h"
#include "ClrMainForm.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetClrOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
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
