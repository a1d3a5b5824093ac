#include "StorProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "BilCustomSection.h"
#include "BilSides.h"
#include "GridBilRefs.h"
#include "StorArm.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FormSTORImport.h"
#include "GridCouChgRef.h"
#include "WindowActions.h"
#include "StorCardImport.h"
#include "StorBilSection.h"
#include "FormStorMain.h"
#include "GridProvOper.h"
#include "GridStorCard.h"
#include "GridStorDoc.h"
#include "GridStorMoveNom.h"
#include "GridStorPrvByDoc.h"
#include "OfcRef.h"

void InstallStorProgram() {
  InstallLedgerProgramHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  RegisterAccountReportOpeners();
  // The objects stock is written off to, shared with the asset register.
  RegisterOfcRefs();
  // The card file window of the stock core behind "Картотека".
  StorMainHooks::OpenCardFile = [](int CardDef) { OpenStorCardList(CardDef); };
  // The document journals behind "Документы".
  StorMainHooks::OpenDocJournal = [](int DocDef) { OpenStorDocJournal(DocDef); };
  RegisterStorMenuOpener(QStringLiteral("nPrvByDoc"), [](TFormMain*) { OpenStorPrvByDoc(); });
  RegisterStorMenuOpener(QStringLiteral("nMoveNom"), [](TFormMain*) { OpenStorMoveNom(); });
  // The payment window's working year is kept in stor's own section.
  SetCurrentYearSection(QStringLiteral("FormVelIni"));
  // Bills and payments of the stock documents.
  StorArmHooks::RegisterBilSection = RegisterStorBilSection;
  RegisterStorMenuOpener(QStringLiteral("nImp1C"), [](TFormMain*) { ImportStorFromExcel(); });
  RegisterStorMenuOpener(QStringLiteral("nImpFile"), [](TFormMain*) { ImportCardArchive(); });
  RegisterStorMenuOpener(QStringLiteral("nImpEnd"), [](TFormMain*) { FinishCardImport(); });
  // The matching windows of the staged references: employees may also be added as own rows.
  for (const auto& [item, no] : {std::pair{"nCouBud", 31}, std::pair{"nCouSkl", 120}, std::pair{"nCouIzm", 121}, std::pair{"nCouSbd", 10},
                                 std::pair{"nCouEmp", 3}, std::pair{"nCouPlan", 110}, std::pair{"nCouCard", 309}})
    RegisterStorMenuOpener(QLatin1String(item), [no = no](TFormMain*) {
      if (TCustomRef* ref = FindRefByNumber(no)) {
        if (no == 3) RunCouChgRef(ref, OwnCouNo(), {actAdd, actChange, actSort, actRefresh});
        else RunCouChgRef(ref, OwnCouNo(), {actChange, actSort, actRefresh});
      }
    });
  RegisterStorMenuOpener(QStringLiteral("nBills"), [](TFormMain*) { OpenStorBills(); });
  RegisterStorMenuOpener(QStringLiteral("nPays"), [](TFormMain*) { OpenStorPays(); });
  RegisterStorMenuOpener(QStringLiteral("nBilCfg"), [](TFormMain*) {
    if (TBilCustomSection* s = BilSectionOrNull()) s->EditSettings();
  });
}
