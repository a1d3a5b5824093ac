// clr: the settlement centre's workstation: guard agreements of the regions, the exchange with
// the synchronisation server, entries and reports.
#include "AmbApplication.h"
#include "ClrArm.h"
#include "ClrMainForm.h"
#include "ClrProgram.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetClrOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallClrProgram();
  TMainForm main;
  main.show();
  return app.exec();
}
