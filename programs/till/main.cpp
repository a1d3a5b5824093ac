// till: the cashier's workstation with the journal of cash orders.
#include "AmbApplication.h"
#include "KassaArm.h"
#include "MainForm.h"
#include "TillProgram.h"

int main(int argc, char** argv) {
  SetTillOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallTillProgram();
  TMainForm main;
  main.show();
  return app.exec();
}
