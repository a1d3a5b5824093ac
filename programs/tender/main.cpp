// tender: the procurement clerk's workstation: limits received from the ledger, their
// distribution over OKPD codes and the codes that are not procurements.
#include "AmbApplication.h"
#include "TenderMainForm.h"
#include "TenderProgram.h"
#include "ZakArm.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetTenderOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallTenderProgram();
  TMainForm main;
  main.show();
  return app.exec();
}
