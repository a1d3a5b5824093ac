// payxchg: the registry exchange with the savings bank: the bank's transfer registries read in
// net of its commission, and the payers' debts sent as the zipped saldo registry.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "GridOptions.h"
#include "LibMainHooks.h"
#include "PayxchgArm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  QApplication::setApplicationName(QStringLiteral("Обмен реестрами со Сбербанком"));
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  TMain main;
  main.show();
  return app.exec();
}
