// paydoc: payment orders, payment demands, bank statements and the treasury exchange.
#include "AmbApplication.h"
#include "MainForm.h"
#include "PaydocProgram.h"

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPaydocProgram();
  paydoc::TMainForm main;
  main.show();
  return app.exec();
}
