/*
 * Ties the names of the reports to the functions that open them, handing each pair to
 * RegisterSetlOpener in a single call. Every lambda ignores its int argument, and those whose
 * report takes an owner window pass Main on.
 */
#include "ReportsOpeners.h"

#include "DebAnalysForm.h"
#include "FormFltBPMy.h"
#include "GridBPObor.h"
#include "GridBPSO.h"
#include "GridBilNoPay.h"
#include "GridCreDeb.h"
#include "GridPayOfBil.h"
#include "VHour.h"
#include "VHourAgr.h"
#include "VedFlatLst.h"
#include "VedHand.h"
#include "SetlOpeners.h"

void RegisterSetlReportsOpeners() {
  RegisterSetlOpener(QStringLiteral("NGridPayOfBil"), [](QWidget* Main, int) { ShowPayOfBil(Main); });
  // The debtor and creditor lists share one function, told apart by its argument: 0 here, 1 for
  // nCreLst.
  RegisterSetlOpener(QStringLiteral("nDebLst"), [](QWidget*, int) { OpenCreDebList(0); });
  RegisterSetlOpener(QStringLiteral("nCreLst"), [](QWidget*, int) { OpenCreDebList(1); });
  RegisterSetlOpener(QStringLiteral("nDebAnalys"), [](QWidget* Main, int) { ShowDebtorAnalysis(Main); });
  RegisterSetlOpener(QStringLiteral("nVHAgr"), [](QWidget* Main, int) { ShowVHourAgr(Main); });
  RegisterSetlOpener(QStringLiteral("nVedHour"), [](QWidget* Main, int) { ShowVHour(Main); });
  RegisterSetlOpener(QStringLiteral("nVedHand"), [](QWidget* Main, int) { ShowVedHand(Main); });
  // ShowCorPayAnalysis takes no owner, so Main goes unused here and in the next three.
  RegisterSetlOpener(QStringLiteral("NBPMYCor"), [](QWidget*, int) { ShowCorPayAnalysis(); });
  RegisterSetlOpener(QStringLiteral("NGPBSO"), [](QWidget*, int) { ShowSaldoTurnover(); });
  RegisterSetlOpener(QStringLiteral("NGBPObor"), [](QWidget*, int) { ShowOborot(); });
  RegisterSetlOpener(QStringLiteral("NGBilNoPay"), [](QWidget*, int) { ShowBilNoPay(); });
  RegisterSetlOpener(QStringLiteral("nFlatLst"), [](QWidget* Main, int) { ShowVedFlatLst(Main); });
}
