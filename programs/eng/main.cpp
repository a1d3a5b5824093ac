// eng: the guarded objects and flats of the technical department, their equipment and states.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "EngMainForm.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  SetEngOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterEngReportConfigs();
  TFormMain main;
  main.show();
  return app.exec();
}
