/*
 * Ties stor's menu items, by their names, to the functions that open the statements or run the
 * reports. It opens nothing itself: the callbacks run only when the registry calls them, and the
 * openers ignore the main window they are handed.
 */
#include "StorStatementMenus.h"

#include "DragMet.h"
#include "FltInvenForm.h"
#include "FormStorMain.h"
#include "FormVedCardOb.h"
#include "FormVedCardRest.h"
#include "GridStorAllOb.h"
#include "GridStorWri.h"
#include "StorOAVed.h"
#include "StorVedAp.h"
#include "VedMainBookDif.h"
#include "VedStorWri.h"

void RegisterStorStatementMenus() {
  RegisterStorMenuOpener(QStringLiteral("nInvenVed"), [](TFormMain*) { OpenInvenStatement(); });
  RegisterStorMenuOpener(QStringLiteral("nCardRest"), [](TFormMain*) { OpenCardRest(); });
  // The two precious-metal items are registered as reports, not openers: each passes a report
  // name, the list of kinds it offers and one function to run. Kind 3 is not in either list.
  RegisterStorMenuReport(QStringLiteral("nDragOpis"), QStringLiteral("StorDragMetOpis"), {1, 2, 6, 7}, RunDragMetOpis);
  RegisterStorMenuReport(QStringLiteral("nDragMove"), QStringLiteral("StorDragMetMove"), {1, 2, 6, 7}, RunDragMetMove);
  RegisterStorMenuOpener(QStringLiteral("nCardOb"), [](TFormMain*) { OpenVedCardOb(); });
  RegisterStorMenuOpener(QStringLiteral("nOAVed"), [](TFormMain*) { OpenStorOAVed(); });
  RegisterStorMenuOpener(QStringLiteral("nAllOb"), [](TFormMain*) { OpenStorAllOb(); });
  RegisterStorMenuOpener(QStringLiteral("nMainBookDif"), [](TFormMain*) { OpenVedMainBookDif(); });
  RegisterStorMenuOpener(QStringLiteral("nWriJournal"), [](TFormMain*) { OpenStorWri(); });
  RegisterStorMenuOpener(QStringLiteral("nWriVed"), [](TFormMain*) { OpenVedStorWri(); });
  RegisterStorMenuOpener(QStringLiteral("nVedAp"), [](TFormMain*) { OpenStorVedAp(); });
}
