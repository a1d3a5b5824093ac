/*
 * Settles the copies, printer state and orientation before a bill form prints, and gives the INN
 * field width. The printer is tested only after the copy question, so a cancelled count returns
 * null without the printer error.
 */
#include "BillFormPrepare.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "Firm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"

#include <algorithm>

TRepCfg* PrepareBillForm(const QString& Name, bool BlankMode, int& Copies) {
  TRepCfg* cfg = RepCfgList().CfgByName(Name);
  // A configured count of 0 still gives one copy.
  Copies = std::max(1, BlankMode ? cfg->BlankCount : cfg->DocCount);
  if (cfg->CountFromUser || BlankMode) {
    int asked = Copies;
    if (!AskCopyCount(cfg->Caption, asked)) return nullptr;
    Copies = std::max(1, asked);
  }
  if (PrinterUnavailable()) throw EAmbError(QStringLiteral("Принтер занят"));
  PreviewPrinter()->SetOrientation(QPageLayout::Portrait);
  return cfg;
}

int FirmInnWidth() {
  // Through the current database's list: a reference kept from an earlier database would be stale.
  const int width = RefInnWidth(CurrentDatabase()->RefList().FindOrCreate(kFirmRef));
  return width > 0 ? width : 15;
}
