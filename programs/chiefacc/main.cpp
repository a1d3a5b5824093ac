// chiefacc: the chief accountant's workstation "Итогар": universal accounting documents over
// the accounting menu.
#include "AmbApplication.h"
#include "ChiefaccArm.h"
#include "ChiefaccProgram.h"
#include "MenuMainBuh.h"
#include "Messaging.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetChiefaccOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallChiefaccProgram();
  InstallMessaging();
  TmenuMainBuh main;
  main.show();
  return app.exec();
}
