// stor: the stock workstation: card files, stock documents, statements and the accounting menu.
#include "AmbApplication.h"
#include "DbToolsHooks.h"
#include "FormProv.h"
#include "FormStorMain.h"
#include "GridProv.h"
#include "GridStorCard.h"
#include "GridProvOper.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "StorArm.h"

int main(int argc, char** argv) {
  // The program's options come before the application object.
  SetStorOptions();
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The book of entries and the journal of operations on the accounting menu.
  RegisterEntryMenuOpeners();
  // The card file window of the stock core behind "Картотека".
  StorMainHooks::OpenCardFile = [](int CardDef) { OpenStorCardList(CardDef); };
  TFormMain main;
  main.show();
  return app.exec();
}
