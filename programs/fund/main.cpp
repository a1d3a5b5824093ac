// fund: income received for the departments and its distribution over departments and
// analytics, with their reports.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "FundArm.h"
#include "GridOptions.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  TMainForm main;
  main.show();
  return app.exec();
}
