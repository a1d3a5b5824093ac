// assets: the fixed-asset workstation.
#include "AmbApplication.h"
#include "AssetsArm.h"
#include "DbToolsHooks.h"
#include "FormMain.h"
#include "FormProv.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  SetAssetsOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  TFormMain main;
  main.show();
  return app.exec();
}
