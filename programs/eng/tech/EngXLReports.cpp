/*
 * Loads the template first, because the set-up kinds must know whether it exists, and lets only
 * kinds 1 and 2 through.
 */
#include "EngXLReports.h"

#include "Prompter.h"
#include "XLObjectSimple.h"

bool EngXLReportReady(TXLObjectSimple& Report, int Kind) {
  const bool has = Report.LoadTemplate();
  if (RunXLSetupKind(Report, Kind, has)) return false;
  if (Kind != 1 && Kind != 2) return false;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return false;
  }
  return true;
}
