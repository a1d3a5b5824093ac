// chiefacc: the chief accountant's workstation "Итогар": universal accounting documents over
// the accounting menu.
#include "AmbApplication.h"
#include "ChiefaccArm.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "LibMainHooks.h"
#include "MenuMainBuh.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ZakSection.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetChiefaccOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallLongHints();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  ChiefaccHooks::RegisterZakSection = [] {
    RegisterArmSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection"), QStringLiteral("Закупки"));
  };
  TmenuMainBuh main;
  main.show();
  return app.exec();
}
