// stor: the stock workstation: card files, stock documents, statements and the accounting menu.
#include "AmbApplication.h"
#include "DragMet.h"
#include "FltInvenForm.h"
#include "FormVedCardOb.h"
#include "FormVedCardRest.h"
#include "GridStorAllOb.h"
#include "StorOAVed.h"
#include "VedMainBookDif.h"
#include "StorVedAp.h"
#include "VedStorWri.h"
#include "FormStorMain.h"
#include "GridStorWri.h"
#include "SmMenu.h"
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
  // The estimates module's sections and the windows of its menu.
  InstallEstimatesModule();
  RegisterStorMenuOpener(QStringLiteral("nInvenVed"), [](TFormMain*) { OpenInvenStatement(); });
  RegisterStorMenuOpener(QStringLiteral("nCardRest"), [](TFormMain*) { OpenCardRest(); });
  RegisterStorMenuReport(QStringLiteral("nDragOpis"), QStringLiteral("StorDragMetOpis"), {1, 2, 6, 7}, RunDragMetOpis);
  RegisterStorMenuReport(QStringLiteral("nDragMove"), QStringLiteral("StorDragMetMove"), {1, 2, 6, 7}, RunDragMetMove);
  RegisterStorMenuOpener(QStringLiteral("nCardOb"), [](TFormMain*) { OpenVedCardOb(); });
  RegisterStorMenuOpener(QStringLiteral("nOAVed"), [](TFormMain*) { OpenStorOAVed(); });
  RegisterStorMenuOpener(QStringLiteral("nAllOb"), [](TFormMain*) { OpenStorAllOb(); });
  RegisterStorMenuOpener(QStringLiteral("nMainBookDif"), [](TFormMain*) { OpenVedMainBookDif(); });
  RegisterStorMenuOpener(QStringLiteral("nWriJournal"), [](TFormMain*) { OpenStorWri(); });
  RegisterStorMenuOpener(QStringLiteral("nWriVed"), [](TFormMain*) { OpenVedStorWri(); });
  RegisterStorMenuOpener(QStringLiteral("nVedAp"), [](TFormMain*) { OpenStorVedAp(); });
  TFormMain main;
  main.show();
  return app.exec();
}
