// payxchg: the registry exchange with the savings bank: the bank's transfer registries read in
// net of its commission, and the payers' debts sent as the zipped saldo registry.
#include "AmbApplication.h"
#include "PayxchgArm.h"
#include "PayxchgProgram.h"

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPayxchgProgram();
  TMain main;
  main.show();
  return app.exec();
}
