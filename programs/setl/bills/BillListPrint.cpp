#include "BillListPrint.h"

#include "GridBil.h"

#include <QtCore/QDate>
#include <QtWidgets/QMenu>

TBillPrintChoices& BillPrintChoices() {
  static TBillPrintChoices choices{TDateTime::FromDate(QDate::currentDate())};
  return choices;
}

TBillListPrint::TBillListPrint(TGridBil* Grid) : QObject(Grid), FGrid(Grid) {}

TBillListPrint::~TBillListPrint() = default;

void TBillListPrint::UpdateVisibility(bool Legal) { (void)Legal; }
