// fund: income received for the departments and its distribution over departments and
// analytics, with their reports.
#include "AmbApplication.h"
#include "FundArm.h"
#include "FundProgram.h"

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallFundProgram();
  TMainForm main;
  main.show();
  return app.exec();
}
