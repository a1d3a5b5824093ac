// assets: the fixed-asset workstation.
#include "AmbApplication.h"
#include "AssetsArm.h"
#include "AssetsForms.h"
#include "AssetsProgram.h"
#include "AssetsStatements.h"
#include "FormMain.h"
#include "GridHboShpz.h"

// SetAssetsOptions runs before the application object is constructed; the install calls follow it
// and finish before the main window is created and shown.
int main(int argc, char** argv) {
  SetAssetsOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallAssetsProgram();
  InstallAssetsMovements();
  InstallAssetsStatements();
  InstallAssetsForms();
  TFormMain main;
  main.show();
  return app.exec();
}
