// stor: the stock workstation: card files, stock documents, statements and the accounting menu.
#include "AmbApplication.h"
#include "FormStorMain.h"
#include "SmMenu.h"
#include "StorArm.h"
#include "StorProgram.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetStorOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallStorProgram();
  // The estimates module's sections and the windows of its menu.
  InstallEstimatesModule();
  TFormMain main;
  main.show();
  return app.exec();
}
