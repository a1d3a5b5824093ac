// stor: the stock workstation: card files, stock documents, statements and the accounting menu.
#include "AmbApplication.h"
#include "BilCustomSection.h"
#include "GridBilRefs.h"
#include "StorBilSection.h"
#include "FormStorMain.h"
#include "StorArm.h"
#include "RepKart0504041.h"
#include "StorPrintMenu.h"
#include "StorProgram.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetStorOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallStorProgram();
  // The print forms of stock documents behind the journals' and the document window's print items.
  InstallStorPrintForms();
  // The card form 0504041 in the card file windows.
  InstallStorStatements();
  // Bills and payments of the stock documents.
  StorArmHooks::RegisterBilSection = RegisterStorBilSection;
  RegisterStorMenuOpener(QStringLiteral("nBills"), [](TFormMain*) { OpenStorBills(); });
  RegisterStorMenuOpener(QStringLiteral("nPays"), [](TFormMain*) { OpenStorPays(); });
  RegisterStorMenuOpener(QStringLiteral("nBilCfg"), [](TFormMain*) {
    if (TBilCustomSection* s = BilSectionOrNull()) s->EditSettings();
  });
  TFormMain main;
  main.show();
  return app.exec();
}
