/*
 * Registers the functions that open the asset statements in AssetsMainHooks::OpenReport, keyed by
 * the statement's Russian title.
 */
#include "AssetsStatements.h"

#include "FormFltAvailability.h"
#include "FormFltMoveVed.h"
#include "FormFltTurn.h"
#include "PresFormReport.h"
#include "FormMain.h"
#include "GridMFInv.h"
#include "PrInven.h"
#include "RepLoss.h"
#include "RepPresMF.h"
#include "ReportAmort.h"

void InstallAssetsStatements() {
  RegisterInvenVedCfg();
  // Taken by reference: the entries must land in the hook's own map, not in a copy. Assigning
  // through the key replaces an earlier entry, so a second call adds no duplicates. The key has to
  // match the caller's title letter for letter.
  auto& open = AssetsMainHooks::OpenReport;
  open[QStringLiteral("Инвентаризационная ведомость")] = [](TFormMain* Main) { OpenInventoryStatement(Main, false); };
  open[QStringLiteral("Инвентаризационная ведомость по архиву")] = [](TFormMain* Main) { OpenInventoryStatement(Main, true); };
  open[QStringLiteral("Оборотная ведомость")] = [](TFormMain*) { ShowTurnoverStatement(); };
  open[QStringLiteral("Ведомость износа основных средств")] = [](TFormMain*) { ShowWearStatement(); };
  // Here false stands for the card file and true for the archive; ShowAvailabilityReport below
  // makes the same choice with 0 and 1.
  open[QStringLiteral("Итоговая ведомость наличия ОС по картотеке")] = [](TFormMain*) { ShowSummaryAvailability(false); };
  open[QStringLiteral("Итоговая ведомость наличия ОС по архиву")] = [](TFormMain*) { ShowSummaryAvailability(true); };
  // True gives the receipts, false the write-offs.
  open[QStringLiteral("Ведомость движения ОС/Приход")] = [](TFormMain*) { ShowMoveStatement(true); };
  open[QStringLiteral("Ведомость движения ОС/Расход")] = [](TFormMain*) { ShowMoveStatement(false); };
  open[QStringLiteral("Анализ начисления амортизации")] = [](TFormMain*) { TReportAmort::Execute(); };
  open[QStringLiteral("Ведомость наличия ОС по картотеке")] = [](TFormMain*) { ShowAvailabilityReport(0); };
  open[QStringLiteral("Ведомость наличия ОС по архиву")] = [](TFormMain*) { ShowAvailabilityReport(1); };
  open[QStringLiteral("Ведомость наличия и движения ОС")] = [](TFormMain*) { ShowAvailabilityStatement(); };
}
