// stor: the stock workstation: card files, stock documents, statements and the accounting menu.
#include "AmbApplication.h"
#include "FormStorMain.h"
#include "SmMenu.h"
#include "StorArm.h"
#include "RepKart0504041.h"
#include "StorPrintMenu.h"
#include "StorProgram.h"
#include "StorStatementMenus.h"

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
  // The estimates module's sections and the windows of its menu.
  InstallEstimatesModule();
  // The statements of the menu.
  RegisterStorStatementMenus();
  TFormMain main;
  main.show();
  return app.exec();
}
