/*
 * Builds the invoice list window by putting its own filters on the filter object the base class
 * has already made, and adds two register printouts to the print menu. While the program loads, it
 * also registers a hook through which the statements open this same list. InvoiceBookMode is read
 * once, in the constructor, so it must be set before the window is created.
 */
#include "GridBilInv.h"

#include "BilFlt.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridSFSO.h"
#include "PrReZak.h"

#include <QtWidgets/QMenu>

bool InvoiceBookMode = false;

namespace {
// The statements' drill-down opens this program's invoice list.
const bool kStatementBillList = [] {
  // Each call makes a new window without a parent.
  NewStatementBillListHook = [] { return static_cast<TFormDataSet*>(new TGridBilInv()); };
  return true;
}();
}  // namespace

TGridBilInv::TGridBilInv(QWidget* Parent) : TGridBilCustom(Parent) {
  setObjectName(QStringLiteral("GridBilInv"));
  setWindowTitle(QStringLiteral("Счета"));
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  SetMainDateFilter(FltDateReg);
  FltNumReg = AddBilNumRegFilter(flt, QStringLiteral("Bil.NumReg"));
  if (InvoiceBookMode) FltNumReg->SetTitle(QStringLiteral("№ СФ"));
  AddBilNumTrbFilter(flt, QStringLiteral("Bil.NumTrb"));
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Bil.CodeType"));
  AddBilCorNameFilter(flt, QStringLiteral("Bil.FlgDir"));
  AddBilPayerFilter(flt, QStringLiteral("Bil."));
  AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  AddMonthFilter(flt, QStringLiteral("Bil.PMonth"));
  AddYearFilter(flt, QStringLiteral("Bil.PYear"));
  AddBilCommFilter(flt, QStringLiteral("Bil.Comm"));
  // "Неопределённые корреспонденты" stays the filter's last field.
  FltUnDef->SetIndex(FltFieldCount(flt, nullptr) - 1);
  AskFilter = true;
  // The registers of purchases follow "Печать выделенного фрагмента".
  auto* without = new TPrReZak(this);
  auto* with = new TPrReZakD(this);
  if (nPrints && without->Item) {
    const QList<QAction*> items = nPrints->actions();
    const int at = items.indexOf(nPrintSel);
    // When nPrintSel is absent or last, next is null and insertAction appends; inserting both
    // items before the same next keeps them in the order without, with.
    QAction* next = at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
    nPrints->insertAction(next, without->Item);
    nPrints->insertAction(next, with->Item);
  }
}
