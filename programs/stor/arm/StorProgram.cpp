#include "StorProgram.h"

#include "AccReports.h"
#include "BilCustomSection.h"
#include "BilSides.h"
#include "GridBilRefs.h"
#include "StorArm.h"
#include "FormSTORImport.h"
#include "StorCardImport.h"
#include "StorBilSection.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "FormStorMain.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "GridStorCard.h"
#include "GridStorDoc.h"
#include "GridStorMoveNom.h"
#include "GridStorPrvByDoc.h"
#include "LibMainHooks.h"
#include "OfcRef.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallStorProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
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
  RegisterStorMenuOpener(QStringLiteral("nBills"), [](TFormMain*) { OpenStorBills(); });
  RegisterStorMenuOpener(QStringLiteral("nPays"), [](TFormMain*) { OpenStorPays(); });
  RegisterStorMenuOpener(QStringLiteral("nBilCfg"), [](TFormMain*) {
    if (TBilCustomSection* s = BilSectionOrNull()) s->EditSettings();
  });
}
