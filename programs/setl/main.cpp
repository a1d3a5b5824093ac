// setl: the guard contracts, their bills and payments, the bank registries and reports.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "FormMain.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetSetlOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterSetlReportConfigs();
  TFormMain main;
  main.show();
  return app.exec();
}
