#pragma once
// The assets program on the demo walk's database, started as its executable starts it.
#include "AssetsArm.h"
#include "AssetsForms.h"
#include "AssetsProgram.h"
#include "AssetsSettings.h"
#include "AssetsStatements.h"
#include "FormMain.h"
#include "GridHboShpz.h"
#include "GuiTest.h"
#include "MenuWalk.h"

namespace assetstest {

// Every part installed, as the executable installs them, and the register's demo workplace "04"
// chosen at the first start; the enterprise settings an earlier start loaded (of a database that
// is gone) are read again. The main window is made after, then started by the walk.
inline void InstallDemoAssets() {
  ResetAssetsSettings();
  SetAssetsOptions();
  InstallAssetsProgram();
  InstallAssetsMovements();
  InstallAssetsStatements();
  InstallAssetsForms();
  ChooseWorkplaceHook = [](QString& Place) {
    Place = QStringLiteral("04");
    return true;
  };
}

// The demo walk's database ready and every part installed: the start's first half, before the
// main window is made; false when the database is not there.
inline bool DemoAssetsReady(amb::test::DemoWalk& Walk) {
  if (!Walk.Ready()) return false;
  InstallDemoAssets();
  return true;
}

// The start's second half: Main started by the walk; false when its workstation did not start.
inline bool DemoAssetsStarted(amb::test::DemoWalk& Walk, TFormMain& Main) {
  Walk.Start(&Main);
  return Main.Arm->Started;
}

// The workplace answer and the settings read forgotten.
inline void EndDemoAssets() {
  ChooseWorkplaceHook = nullptr;
  ResetAssetsSettings();
}

}  // namespace assetstest
