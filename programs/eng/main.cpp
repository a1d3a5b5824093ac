// eng: the guarded objects and flats of the technical department, their equipment and states.
#include "AmbApplication.h"
#include "EngMainForm.h"
#include "EngExport.h"
#include "EngProgram.h"

int main(int argc, char** argv) {
  SetEngOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallEngProgram();
  InstallEngExport();
  TFormMain main;
  main.show();
  return app.exec();
}
