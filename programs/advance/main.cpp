// advance: the accounts of accountable persons: cards, advance reports and their documents.
#include "AdvanceMainForm.h"
#include "AdvanceProgram.h"
#include "AmbApplication.h"
#include "RspArm.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetAdvanceOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallAdvanceProgram();
  TMainForm main;
  main.show();
  return app.exec();
}
