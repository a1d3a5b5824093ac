/*
 * Connects the ledger windows, the framework hooks and the procurement section to the program
 * before a session opens.
 */
#include "ChiefaccProgram.h"

#include "LedgerProgramHooks.h"
#include "ChiefaccArm.h"
#include "AccReports.h"
#include "GridProvOper.h"
#include "GridAnIspBudSvod.h"
#include "GridSetCbcAcc.h"
#include "MenuBuh.h"
#include "ProgramStart.h"
#include "ZakSection.h"

void InstallChiefaccProgram() {
  InstallLongHints();
  InstallLedgerProgramHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  RegisterAccountReportOpeners();
  // A menu item that already has an opener keeps it, so earlier registrations win over these two.
  for (const auto& [item, form] : {std::pair{"nSetCbcAcc", TFormClass::Of<TGridSetCbcAcc>()},
                                    std::pair{"nAnIspBudSvod", TFormClass::Of<TGridAnIspBudSvod>()}})
    if (!FindBuhMenuOpener(QLatin1String(item))) {
      TBuhMenuOpener opener;
      opener.FormClass = form;
      RegisterBuhMenuOpener(QLatin1String(item), opener);
    }
  // Only stored here; TChiefaccArm::OpenSession calls it and registers the section.
  ChiefaccHooks::RegisterZakSection = [] {
    RegisterArmSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection"), QStringLiteral("Закупки"));
  };
}
