#pragma once
#include "GridBilCustom.h"

class TFltDate;
class TFltString;

// When on, the invoice windows work as the books of purchases and sales want them: the invoice
// list titles its number filter "№ СФ".
extern bool InvoiceBookMode;

// The invoice program's list of invoices ("Счета"): the invoice list base with the filters of
// direction, kind, workplace, dates, numbers and correspondents.
class TGridBilInv : public TGridBilCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilInv(QWidget* Parent = nullptr);

  TFltDate* FltDateReg = nullptr;
  TFltString* FltNumReg = nullptr;
};
