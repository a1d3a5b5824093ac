/*
 * Gives the procurement edit windows their common panel, the choice of centres, the quarter
 * derived from a start date, and a wrapper that hands handler errors to the application.
 */
#include "ZakWindow.h"

#include "AmbApplication.h"
#include "AmbFldLookup.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "CouSection.h"
#include "FldRec.h"

TFormZakWindow::TFormZakWindow(QWidget* Parent, const QString& Caption) : TChildFormAvto(Parent) {
  setWindowTitle(Caption);
  DesignCaption = Caption;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
}

TFormZakWindow::~TFormZakWindow() {
  delete PMain;
  PMain = nullptr;
}

void TFormZakWindow::OfferCentres(TAmbFldLookup* Centre, const TFldsRec* Rec) {
  const TFldRec* reg = Rec ? Rec->FindField(QStringLiteral("Reg")) : nullptr;
  // A missing record, a missing field and a null Reg are alike passed as 0.
  FillCouDropDown(Centre, reg && !reg->IsNull() ? reg->GetAsInteger() : 0, 1, true, true, false);
}

void TFormZakWindow::QuarterFromStart(TDateEdit* Start, TFldComboBox* Quarter) {
  TFldRec* q = GetRecord() ? GetRecord()->FindField(QStringLiteral("Q")) : nullptr;
  if (!q) return;
  const TDateTime date = Start->Date();
  // November gives (11 - 1) / 3 + 1 = 4 in whole numbers.
  const int quarter = date.IsZero() ? 0 : (date.Month() - 1) / 3 + 1;
  q->SetAsInteger(quarter);
  // Items count from 0: quarter 4 is item 3, and item 4 stands for no quarter.
  Quarter->setCurrentIndex(quarter ? quarter - 1 : 4);
}

void RunGuarded(const std::function<void()>& Body) {
  try {
    Body();
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}
