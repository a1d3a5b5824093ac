// setl: the guard contracts, their bills and payments, the bank registries and reports.
#include "AmbApplication.h"
#include "FormMain.h"
#include "SetlProgram.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetSetlOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallSetlProgram();
  TFormMain main;
  main.show();
  return app.exec();
}
