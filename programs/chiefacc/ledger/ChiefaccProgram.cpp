#include "ChiefaccProgram.h"

#include "ChiefaccArm.h"
#include "AccReports.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "GridSetCbcAcc.h"
#include "MenuBuh.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ZakSection.h"

void InstallChiefaccProgram() {
  InstallLongHints();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  RegisterAccountReportOpeners();
  if (!FindBuhMenuOpener(QStringLiteral("nSetCbcAcc"))) {
    TBuhMenuOpener opener;
    opener.FormClass = TFormClass::Of<TGridSetCbcAcc>();
    RegisterBuhMenuOpener(QStringLiteral("nSetCbcAcc"), opener);
  }
  ChiefaccHooks::RegisterZakSection = [] {
    RegisterArmSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection"), QStringLiteral("Закупки"));
  };
}
